// SPDX-License-Identifier: GPL-3.0-or-later
// A sound library of the system's interface that plays nothing: it keeps, in
// order, what it was asked (tst_sound_carga reads it by lapsor_falsa_registro),
// so that the backend's loading of the library can be seen.
#include <canberra.h>

#include <cstdarg>
#include <cstring>
#include <mutex>
#include <string>

struct ca_context {
    bool abierto = false;
};

namespace {

std::mutex g_mutex;
std::string g_registro;

void Anotar(const std::string& linea)
{
    const std::lock_guard lock(g_mutex);
    g_registro += linea + ';';
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) const char* lapsor_falsa_registro()
{
    static std::string copia;
    const std::lock_guard lock(g_mutex);
    copia = g_registro;
    return copia.c_str();
}

__attribute__((visibility("default"))) void lapsor_falsa_borrar()
{
    const std::lock_guard lock(g_mutex);
    g_registro.clear();
}

int ca_context_create(ca_context** c)
{
    *c = new ca_context;
    Anotar("create");
    return CA_SUCCESS;
}

int ca_context_open(ca_context* c)
{
    c->abierto = true;
    Anotar("open");
    return CA_SUCCESS;
}

int ca_context_destroy(ca_context* c)
{
    delete c;
    Anotar("destroy");
    return CA_SUCCESS;
}

int ca_context_change_props(ca_context*, ...)
{
    Anotar("props");
    return CA_SUCCESS;
}

// The file or the event asked for, as "play ID file=…" or "play ID event=…".
int ca_context_play(ca_context* c, uint32_t id, ...)
{
    if (!c->abierto)
        return CA_ERROR_STATE;
    std::string linea = "play " + std::to_string(id);
    va_list args;
    va_start(args, id);
    while (const char* clave = va_arg(args, const char*)) {
        const char* valor = va_arg(args, const char*);
        if (std::strcmp(clave, CA_PROP_MEDIA_FILENAME) == 0)
            linea += std::string(" file=") + valor;
        else if (std::strcmp(clave, CA_PROP_EVENT_ID) == 0)
            linea += std::string(" event=") + valor;
    }
    va_end(args);
    Anotar(linea);
    return CA_SUCCESS;
}

int ca_context_cancel(ca_context*, uint32_t id)
{
    Anotar("cancel " + std::to_string(id));
    return CA_SUCCESS;
}

} // extern "C"
