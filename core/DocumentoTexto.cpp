#include "DocumentoTexto.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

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

QString RecortarBlancos(QStringView s)
{
    qsizetype first = 0, last = s.size();
    while (first < last && s.at(first) == u' ')
        ++first;
    while (last > first && s.at(last - 1) == u' ')
        --last;
    return s.mid(first, last - first).toString();
}

bool EsNumeroPlano(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

bool PareceTiempo(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s) {
        if (!(c.isDigit() || c == u':' || c == u'.' || c == u'-'))
            return false;
    }
    return true;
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
    QString limpio = nombre;
    for (QChar& c : limpio) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    }
    return limpio;
}

DocumentoLeido LeerDocumento(const QByteArray& bytes)
{
    DocumentoLeido doc;
    const QString text = Decodificar(bytes);
    QList<QStringView> lineas = QStringView(text).split(u'\n');
    for (QStringView& l : lineas) {
        if (l.endsWith(u'\r'))
            l.chop(1);
    }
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
    const QString cabecera = RecortarBlancos(lineas.first());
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
    for (qsizetype i = 1; i <= presentes; ++i) {
        const QString linea = LimpiarNombre(lineas.at(i).toString());
        qsizetype inicio = 0, fin = linea.size();
        while (inicio < fin && linea.at(inicio) == u' ')
            ++inicio;
        while (fin > inicio && linea.at(fin - 1) == u' ')
            --fin;
        if (inicio == fin) {
            if (i <= anunciadas)
                marcar(i);
            continue;
        }
        if (i > anunciadas)
            marcar(i);
        const qsizetype p = linea.indexOf(u' ', inicio);
        if (p >= 0) {
            // A name is the rest of the line: blanks before it are its own,
            // those at the end of the line are lost. A time followed by
            // blanks alone is how an empty name is written.
            const QString nombre = p < fin ? linea.mid(p + 1, fin - p - 1) : QString();
            doc.Lineas.append({linea.mid(inicio, p - inicio), nombre});
            continue;
        }
        // No name after the time: keep what there is rather than lose it.
        marcar(i);
        const QString resto = linea.mid(inicio, fin - inicio);
        if (PareceTiempo(resto))
            doc.Lineas.append({resto, QString()});
        else
            doc.Lineas.append({QStringLiteral("0:00:00"), resto});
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
