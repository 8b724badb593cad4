// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up, exec to the window's first frame, of several programs taken
// in turns within one run, so that each figure has the same machine under it:
//
//   arranque ROUNDS -- PROGRAM [ARGS...] [-- PROGRAM [ARGS...]]...
//
// Each round starts every program once, in the order given. A start is timed
// from just before the exec to two events an X client sees: the map of the
// top-level window the window manager shows (its frame's map on the root),
// and the first drawing into a window that carries the program's process id
// (_NET_WM_PID), that is its first frame. Then the program is sent SIGTERM and
// waited for. Prints, per program, the median and range of both figures and
// the first frame's ratio to the first program's. Needs a window manager and
// the damage extension; run inside an X server of its own (bench/process.sh
// runs it so).
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Reloj = std::chrono::steady_clock;

template <typename T> using Respuesta = std::unique_ptr<T, decltype(&std::free)>;

constexpr auto kPlazo = std::chrono::seconds(20);
constexpr auto kReposo = std::chrono::milliseconds(400);

struct Medida {
    double mapa = 0;
    double cuadro = 0;
};

struct Programa {
    std::vector<char*> argv;
    std::vector<double> mapas;
    std::vector<double> cuadros;
};

class Testigo {
public:
    Testigo() : m_c(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_c))
            return;
        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(m_c, &xcb_damage_id);
        if (!damage || !damage->present)
            return;
        m_eventoDamage = damage->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(
            m_c, xcb_damage_query_version(m_c, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        m_raiz = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        const uint32_t mascara = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_raiz, XCB_CW_EVENT_MASK, &mascara);
        m_pid = Atomo("_NET_WM_PID");
        IdaYVuelta();
        m_listo = true;
    }
    ~Testigo() { xcb_disconnect(m_c); }

    bool Listo() const { return m_listo; }

    void Vaciar()
    {
        while (xcb_generic_event_t* e = xcb_poll_for_event(m_c))
            std::free(e);
        for (xcb_damage_damage_t d : m_danos)
            xcb_damage_destroy(m_c, d);
        m_danos.clear();
        IdaYVuelta();
    }

    std::optional<Medida> Arrancar(Programa& p)
    {
        Vaciar();
        const auto inicio = Reloj::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, p.argv[0], nullptr, nullptr, p.argv.data(), environ) != 0) {
            std::fprintf(stderr, "arranque: cannot start %s\n", p.argv[0]);
            return std::nullopt;
        }
        std::optional<double> mapa, cuadro;
        const auto ms = [&] {
            return std::chrono::duration<double, std::milli>(Reloj::now() - inicio).count();
        };
        while ((!mapa || !cuadro) && Reloj::now() - inicio < kPlazo) {
            xcb_generic_event_t* e = xcb_poll_for_event(m_c);
            if (!e) {
                if (xcb_connection_has_error(m_c))
                    break;
                int estado = 0;
                if (waitpid(pid, &estado, WNOHANG) == pid) {
                    pid = 0;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(100));
                continue;
            }
            const uint8_t tipo = e->response_type & 0x7f;
            if (tipo == XCB_CREATE_NOTIFY) {
                // Every new top-level is watched from its birth, before it
                // can draw anything: which is the program's is told later.
                const auto* c = reinterpret_cast<xcb_create_notify_event_t*>(e);
                const xcb_damage_damage_t d = xcb_generate_id(m_c);
                xcb_damage_create(m_c, d, c->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                m_danos.push_back(d);
                xcb_flush(m_c);
            } else if (tipo == XCB_MAP_NOTIFY) {
                const auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
                if (!mapa && !m->override_redirect)
                    mapa = ms();
            } else if (tipo == m_eventoDamage && !cuadro) {
                const double t = ms();
                const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(e);
                if (PidDe(d->drawable) == uint32_t(pid))
                    cuadro = t;
            }
            std::free(e);
        }
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        if (!mapa || !cuadro) {
            std::fprintf(stderr, "arranque: %s showed no window\n", p.argv[0]);
            return std::nullopt;
        }
        return Medida{*mapa, *cuadro};
    }

private:
    xcb_atom_t Atomo(const char* nombre)
    {
        const Respuesta<xcb_intern_atom_reply_t> r(
            xcb_intern_atom_reply(
                m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(nombre)), nombre), nullptr),
            &std::free);
        return r ? r->atom : XCB_NONE;
    }

    uint32_t PidDe(xcb_window_t ventana)
    {
        const Respuesta<xcb_get_property_reply_t> r(
            xcb_get_property_reply(
                m_c, xcb_get_property(m_c, 0, ventana, m_pid, XCB_ATOM_CARDINAL, 0, 1), nullptr),
            &std::free);
        if (!r || xcb_get_property_value_length(r.get()) != 4)
            return 0;
        return *static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
    }

    void IdaYVuelta()
    {
        std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr));
    }

    xcb_connection_t* m_c;
    xcb_window_t m_raiz = XCB_NONE;
    xcb_atom_t m_pid = XCB_NONE;
    uint8_t m_eventoDamage = 0;
    std::vector<xcb_damage_damage_t> m_danos;
    bool m_listo = false;
};

double Mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    if (v.empty())
        return 0;
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string Rango(const std::vector<double>& v)
{
    if (v.empty())
        return "-";
    const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.1f..%.1f", *lo, *hi);
    return texto;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4 || std::strcmp(argv[2], "--") != 0) {
        std::fputs("usage: arranque ROUNDS -- PROGRAM [ARGS...] [-- PROGRAM [ARGS...]]...\n",
                   stderr);
        return 2;
    }
    const int rondas = std::max(1, std::atoi(argv[1]));
    std::vector<Programa> programas;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            programas.emplace_back();
            continue;
        }
        programas.back().argv.push_back(argv[i]);
    }
    for (Programa& p : programas) {
        if (p.argv.empty()) {
            std::fputs("arranque: an empty program\n", stderr);
            return 2;
        }
        p.argv.push_back(nullptr);
    }
    Testigo testigo;
    if (!testigo.Listo()) {
        std::fputs("arranque: no display with the damage extension\n", stderr);
        return 1;
    }
    for (int r = 0; r < rondas; ++r)
        for (Programa& p : programas) {
            if (const std::optional<Medida> m = testigo.Arrancar(p)) {
                p.mapas.push_back(m->mapa);
                p.cuadros.push_back(m->cuadro);
            }
            std::this_thread::sleep_for(kReposo);
        }
    const double base = Mediana(programas.front().cuadros);
    std::printf("%24s %24s %7s  %s\n", "exec to map, ms", "exec to first frame, ms", "ratio",
                "program (median, range)");
    for (const Programa& p : programas) {
        std::string nombre;
        for (char* const* a = p.argv.data(); *a; ++a) {
            if (!nombre.empty())
                nombre += ' ';
            nombre += *a;
        }
        char mapa[64], cuadro[64];
        std::snprintf(mapa, sizeof mapa, "%.1f (%s)", Mediana(p.mapas), Rango(p.mapas).c_str());
        std::snprintf(cuadro, sizeof cuadro, "%.1f (%s)", Mediana(p.cuadros),
                      Rango(p.cuadros).c_str());
        std::printf("%24s %24s %6.2fx  %s\n", mapa, cuadro,
                    base > 0 ? Mediana(p.cuadros) / base : 0.0, nombre.c_str());
    }
    return 0;
}
