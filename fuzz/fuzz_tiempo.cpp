// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Tiempos.h"
#include "fuzz/FuzzComun.h"

#include <algorithm>
#include <cstring>

namespace {

// Hours, ":", two-digit minutes below 60, ":", two-digit seconds below 60.
bool TieneFormaDeTiempo(const QString& t)
{
    qsizetype i = t.startsWith(u'-') ? 1 : 0;
    // Without a colon indexOf gives -1, so horas falls below 1 and the text is refused. The 6 is
    // the length of ":mm:ss", which keeps the fixed indexes into resto in range.
    const qsizetype horas = t.indexOf(u':', i) - i;
    if (horas < 1 || t.size() != i + horas + 6)
        return false;
    for (qsizetype k = i; k < i + horas; ++k) {
        if (t.at(k) < u'0' || t.at(k) > u'9')
            return false;
    }
    const QString resto = t.mid(i + horas);
    // The last test refuses padded hours: "0:05:09" passes, "00:05:09" does not.
    return resto.at(0) == u':' && resto.at(3) == u':' && resto.at(1) >= u'0' &&
           resto.at(1) <= u'5' && resto.at(2) >= u'0' && resto.at(2) <= u'9' &&
           resto.at(4) >= u'0' && resto.at(4) <= u'5' && resto.at(5) >= u'0' &&
           resto.at(5) <= u'9' && (horas == 1 || t.at(i) != u'0');
}

void Comprobar(const QString& text)
{
    const int32_t t = TextoATiempo(text);
    (void)ValorEntero(text);
    (void)EsNumeroOVacio(text);
    // Holds for any text, readable or not; the round trip below is asked only of valid times.
    FUZZ_CHECK(TieneFormaDeTiempo(TiempoATexto(t)));
    if (EsTiempoValido(text))
        FUZZ_CHECK(TextoATiempo(TiempoATexto(t)) == t);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Comprobar(ComoUtf8(data, size));
    Comprobar(ComoUtf16(data, size));
    if (size >= 4) {
        int32_t ms;
        std::memcpy(&ms, data, sizeof ms);
        const QString texto = TiempoATexto(ms);
        FUZZ_CHECK(TieneFormaDeTiempo(texto));
        // Positive times are cut toward zero, countdowns toward minus infinity.
        const int64_t segundos = ms >= 0 ? ms / 1000 : -((-int64_t(ms) + 999) / 1000);
        // 1500 ms must come back as 1000, and -1500 as -2000, since (1500 + 999) / 1000 is 2.
        // INT32_MIN rounds to -2147484000, which no longer fits in 32 bits, so the expected value
        // is held at INT32_MIN.
        FUZZ_CHECK(TextoATiempo(texto) == int32_t(std::max<int64_t>(segundos * 1000, INT32_MIN)));
    }
    return 0;
}
