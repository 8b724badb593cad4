// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DiarioMarcha.h"
#include "fuzz/FuzzComun.h"

#include <QByteArray>

namespace {

// Whatever reads as a journal writes back to one that reads to the same
// journal, and writes again to the same bytes: nothing a field holds is lost
// or shifts a field.
void IdaYVuelta(const Diario& diario)
{
    const QByteArray escrito = EscribirDiario(diario);
    const std::optional<Diario> releido = LeerDiario(escrito);
    FUZZ_CHECK(releido.has_value());
    FUZZ_CHECK(*releido == diario);
    FUZZ_CHECK(EscribirDiario(*releido) == escrito);
}

// Any text as a path and any text as a name, UTF-16 units as they come
// (halves of pairs, controls, TABs, line breaks, backslashes included).
Diario DeTextos(const QString& texto)
{
    const qsizetype mitad = texto.size() / 2;
    Diario d;
    d.Documento = texto.first(mitad);
    d.Escrito = texto.size();
    d.Arranque = texto.sliced(mitad).left(8);
    d.Sellos = {texto.left(3)};
    const QString nombre = texto.sliced(mitad);
    d.Entradas = {{-5, 7, {FilaParaDiario(0, nombre, texto.left(4))}}};
    return d;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses: a journal's bytes to read, or texts to write.
    if (data[0] & 1) {
        const Diario d = DeTextos(ComoUtf16(data + 1, size - 1));
        IdaYVuelta(d);
        const std::optional<Diario> leido = LeerDiario(EscribirDiario(d));
        FUZZ_CHECK(leido && leido->Documento == d.Documento);
        return 0;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const std::optional<Diario> diario = LeerDiario(bytes);
    if (!diario)
        return 0;
    for (const EntradaDiario& e : diario->Entradas) {
        FUZZ_CHECK(e.Versiones.size() == diario->Sellos.size());
        for (const FilaDiario& f : e.Versiones) {
            FUZZ_CHECK(f.Fila >= -1);
            // A name is kept whole only when it is short.
            FUZZ_CHECK(!f.Huella.isEmpty() || f.Nombre.size() <= kNombreEntero);
        }
    }
    IdaYVuelta(*diario);
    return 0;
}
