#include "DocumentoTexto.h"
#include "FuzzComun.h"

#include <QByteArray>

namespace {

bool SinSeparadores(const QString& s)
{
    return !s.contains(u'\t') && !s.contains(u'\r') && !s.contains(u'\n');
}

// Line 1 as the document has it, without the blanks, TABs and CRs around it;
// when the document reads cleanly it is plain digits, the same bytes in either
// encoding.
QByteArray PrimeraLinea(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const qsizetype fin = bytes.indexOf('\n');
    QByteArray linea = fin < 0 ? bytes : bytes.left(fin);
    const auto blanco = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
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

    if (doc.LineaErronea == 0) {
        const QByteArray primera = PrimeraLinea(bytes);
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
