// SPDX-License-Identifier: GPL-3.0-or-later
// The window manager's own share of showing a new window: a bare top-level
// (a title, a utility type, no icon, no toolkit) is mapped, and the time to
// the map event of the frame the window manager puts round it is taken, as
// bench/process.sh takes it for the finish notice. What the notice's latency
// has above this figure is the program's; this much is the display's.
//
//   map_floor [count]     prints the median and the worst in milliseconds
//
// Run by bench/process.sh inside its X server; needs a window manager.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Reloj = std::chrono::steady_clock;

template <typename T>
using Respuesta = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atomo(xcb_connection_t* c, const char* nombre)
{
    const Respuesta<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(nombre)), nombre),
                              nullptr),
        &std::free);
    return r ? r->atom : XCB_NONE;
}

void IdaYVuelta(xcb_connection_t* c)
{
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace

int main(int argc, char* argv[])
{
    const int veces = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    // One connection makes the window, another watches the root, as the
    // program and the measuring script are two clients.
    xcb_connection_t* programa = xcb_connect(nullptr, nullptr);
    xcb_connection_t* testigo = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(programa) || xcb_connection_has_error(testigo)) {
        std::fputs("map_floor: no display\n", stderr);
        return 1;
    }
    const xcb_screen_t* pantalla = xcb_setup_roots_iterator(xcb_get_setup(programa)).data;
    const uint32_t subestructura = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(testigo, pantalla->root, XCB_CW_EVENT_MASK, &subestructura);
    IdaYVuelta(testigo);
    const xcb_atom_t tipo = Atomo(programa, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t utilidad = Atomo(programa, "_NET_WM_WINDOW_TYPE_UTILITY");

    std::vector<double> ms;
    for (int i = 0; i < veces; ++i) {
        const xcb_window_t ventana = xcb_generate_id(programa);
        const uint32_t valores[] = {pantalla->white_pixel,
                                    XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_create_window(programa, XCB_COPY_FROM_PARENT, ventana, pantalla->root, 500, 400, 233,
                          73, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, pantalla->root_visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, valores);
        xcb_change_property(programa, XCB_PROP_MODE_REPLACE, ventana, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, 5, "Aviso");
        xcb_change_property(programa, XCB_PROP_MODE_REPLACE, ventana, tipo, XCB_ATOM_ATOM, 32, 1,
                            &utilidad);
        IdaYVuelta(programa);
        // Everything before the map has settled, as the program's notice is
        // made a wake before it shows.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        while (xcb_generic_event_t* e = xcb_poll_for_event(testigo))
            std::free(e);

        const auto inicio = Reloj::now();
        xcb_map_window(programa, ventana);
        xcb_flush(programa);
        bool mapeada = false;
        while (!mapeada) {
            xcb_generic_event_t* e = xcb_wait_for_event(testigo);
            if (!e) {
                std::fputs("map_floor: the display went away\n", stderr);
                return 1;
            }
            mapeada = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
            std::free(e);
        }
        ms.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count());

        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        xcb_destroy_window(programa, ventana);
        IdaYVuelta(programa);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::sort(ms.begin(), ms.end());
    const double mediana =
        ms.size() % 2 ? ms[ms.size() / 2] : (ms[ms.size() / 2 - 1] + ms[ms.size() / 2]) / 2;
    std::printf("%.1f %.1f\n", mediana, ms.back());
    xcb_disconnect(testigo);
    xcb_disconnect(programa);
    return 0;
}
