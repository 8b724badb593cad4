#include "DocumentoTexto.h"

#include "Blancos.h"

#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// 0x80..0x9F of Windows-1252; the rest of the code page is Latin-1.
constexpr char16_t kCp1252Alto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString Decodificar(const QByteArray& bytes)
{
    // The mark says nothing about the timers, whichever way the rest is read;
    // left in, it would spoil the count on line 1.
    QByteArrayView data(bytes);
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    // The mark is already gone: a second one is text, not a header to skip.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                   QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    return DesdeWindows1252(data.toByteArray());
}

bool EsNumeroPlano(QStringView s)
{
    return !s.isEmpty() &&
           std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool PareceTiempo(QStringView s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) {
        return c.isDigit() || c == u':' || c == u'.' || c == u'-';
    });
}

} // namespace

QString DesdeWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char ch : bytes) {
        const auto b = uint8_t(ch);
        *out++ = QChar(b >= 0x80 && b <= 0x9F ? kCp1252Alto[b - 0x80] : char16_t(b));
    }
    return text;
}

QString LimpiarNombre(const QString& nombre)
{
    if (!nombre.contains(u'\t') && !nombre.contains(u'\r') && !nombre.contains(u'\n'))
        return nombre;
    QString limpio = nombre;
    return limpio.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
}

DocumentoLeido LeerDocumento(const QByteArray& bytes)
{
    DocumentoLeido doc;
    QString text = Decodificar(bytes);
    // What is left of CR and TAB once the line ends are known would be part of
    // a name, where they become blanks.
    text.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    text.replace(u'\r', u' ').replace(u'\t', u' ');
    QList<QStringView> lineas = QStringView(text).split(u'\n');
    // A final line end leaves an empty piece that is no line of the document.
    while (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    if (lineas.isEmpty())
        return doc;

    const auto marcar = [&doc](qsizetype indice) {
        if (doc.LineaErronea == 0)
            doc.LineaErronea = int(qMin<qsizetype>(indice + 1, INT_MAX));
    };

    const qsizetype presentes = lineas.size() - 1;
    qsizetype anunciadas = -1;
    const QStringView cabecera = RecortarBlancos(lineas.first());
    if (EsNumeroPlano(cabecera)) {
        bool ok = false;
        const qlonglong n = cabecera.toLongLong(&ok);
        if (ok && n <= presentes)
            anunciadas = qsizetype(n);
    }
    if (anunciadas < 0)
        marcar(0);

    // Every line that holds a timer is read, also past the announced count:
    // once the count is wrong it cannot tell which lines are the real ones,
    // and the next save must not drop any of them.
    doc.Lineas.reserve(presentes);
    for (qsizetype i = 1; i <= presentes; ++i) {
        const QStringView linea = lineas.at(i);
        const QStringView recortada = RecortarBlancos(linea);
        if (recortada.isEmpty()) {
            if (i <= anunciadas)
                marcar(i);
            continue;
        }
        if (i > anunciadas)
            marcar(i);
        const qsizetype inicio = recortada.data() - linea.data();
        const qsizetype p = linea.indexOf(u' ', inicio);
        if (p >= 0) {
            // A name is the rest of the line: blanks before it are its own,
            // those at the end of the line are lost. A time followed by
            // blanks alone is how an empty name is written.
            const qsizetype fin = inicio + recortada.size();
            doc.Lineas.append({linea.sliced(inicio, p - inicio).toString(),
                               p < fin ? linea.sliced(p + 1, fin - p - 1).toString() : QString()});
            continue;
        }
        // No name after the time: keep what there is rather than lose it.
        marcar(i);
        if (PareceTiempo(recortada))
            doc.Lineas.append({recortada.toString(), QString()});
        else
            doc.Lineas.append({QStringLiteral("0:00:00"), recortada.toString()});
    }
    return doc;
}

QByteArray EscribirDocumento(const QList<LineaLapsor>& lineas)
{
    QString text = QString::number(lineas.size()) + u"\r\n";
    for (const LineaLapsor& l : lineas)
        text += l.Tiempo + u' ' + LimpiarNombre(l.Nombre) + u"\r\n";
    return text.toUtf8();
}

bool GuardarAtomico(const QString& ruta, const QByteArray& bytes, QString* error)
{
    QSaveFile file(ruta);
    const auto fallo = [&] {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fallo();
    if (file.write(bytes) != bytes.size())
        return fallo();
    // commit() flushes its buffer but ignores a failed flush, so on a full disk
    // it would put an empty file in place of the document.
    if (!file.flush())
        return fallo();
#ifdef Q_OS_UNIX
    // commit() ignores a failed sync as well; some file systems report a lack
    // of space or a write error only here.
    if (::fdatasync(file.handle()) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        return false;
    }
#endif
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
