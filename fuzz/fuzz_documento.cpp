// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DocumentoTexto.h"
#include "fuzz/FuzzComun.h"

#include <QByteArray>

namespace {

bool SinSeparadores(const QString& s)
{
    return !s.contains(u'\t') && !s.contains(u'\r') && !s.contains(u'\n');
}

// Line 1 as the document has it, without the blanks, TABs and CRs around it;
// when the document reads cleanly it is plain digits, the same characters in
// every encoding (UTF-16 after its mark, UTF-8 or Windows-1252 otherwise).
// Lines end at LF when there is any, else at CR.
QString PrimeraLinea(const QByteArray& bytes)
{
    QString texto;
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool alto = bytes.startsWith("\xFE\xFF");
        for (qsizetype i = 2; i + 1 < bytes.size(); i += 2) {
            const auto a = uint8_t(bytes[i]), b = uint8_t(bytes[i + 1]);
            texto += QChar(char16_t(alto ? (a << 8 | b) : (b << 8 | a)));
        }
    } else {
        texto = QString::fromLatin1(bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes);
    }
    const QChar fin = texto.contains(u'\n') ? QChar(u'\n') : QChar(u'\r');
    const qsizetype donde = texto.indexOf(fin);
    QString linea = donde < 0 ? texto : texto.left(donde);
    const auto blanco = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r'; };
    while (!linea.isEmpty() && blanco(linea.front()))
        linea.remove(0, 1);
    while (!linea.isEmpty() && blanco(linea.back()))
        linea.chop(1);
    return linea;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const DocumentoLeido doc = LeerDocumento(bytes);
    for (const LineaLapsor& l : doc.Lineas) {
        FUZZ_CHECK(SinSeparadores(l.Tiempo) && SinSeparadores(l.Nombre));
        FUZZ_CHECK(!l.Tiempo.isEmpty());
    }
    FUZZ_CHECK(doc.LineaErronea >= 0);
    // Every time that is kept reads as a time.
    for (const LineaLapsor& l : doc.Lineas)
        FUZZ_CHECK(TiempoLegible(l.Tiempo));

    if (doc.LineaErronea == 0) {
        const QString primera = PrimeraLinea(bytes);
        if (primera.isEmpty()) {
            FUZZ_CHECK(doc.Lineas.isEmpty());
        } else {
            bool ok = false;
            FUZZ_CHECK(primera.toLongLong(&ok) == doc.Lineas.size() && ok);
        }
    }

    // Whatever was read saves to a document that reads back cleanly to the
    // same timers, and saves again to the same bytes.
    const QByteArray escrito = EscribirDocumento(doc.Lineas);
    const DocumentoLeido releido = LeerDocumento(escrito);
    FUZZ_CHECK(releido.LineaErronea == 0);
    FUZZ_CHECK(releido.Lineas == doc.Lineas);
    FUZZ_CHECK(EscribirDocumento(releido.Lineas) == escrito);
    return 0;
}
