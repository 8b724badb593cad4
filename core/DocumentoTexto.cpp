#include "DocumentoTexto.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// 0x80..0x9F of Windows-1252; the rest of the code page is Latin-1.
constexpr char16_t kCp1252Alto[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString Decodificar(const QByteArray& bytes)
{
    QByteArrayView data(bytes);
    if (data.startsWith("\xEF\xBB\xBF"))
        data = data.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    return DesdeWindows1252(bytes);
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

    const auto marcar = [&doc](int linea) {
        if (doc.LineaErronea == 0 || linea < doc.LineaErronea)
            doc.LineaErronea = linea;
    };

    const QString cabecera = RecortarBlancos(lineas.first());
    qsizetype n = lineas.size() - 1;
    if (EsNumeroPlano(cabecera)) {
        bool ok = false;
        const qlonglong anunciadas = cabecera.toLongLong(&ok);
        if (ok && anunciadas <= n)
            n = qsizetype(anunciadas);
        else
            marcar(1); // fewer lines than announced: read those there are
    } else {
        marcar(1);
    }
    // Lines past the announced ones are not read; a document that has some is
    // treated as damaged so that its original is kept before it is overwritten.
    for (qsizetype i = n + 1; i < lineas.size(); ++i) {
        if (!RecortarBlancos(lineas.at(i)).isEmpty()) {
            marcar(int(qMin<qsizetype>(i + 1, INT_MAX)));
            break;
        }
    }

    for (qsizetype i = 1; i <= n; ++i) {
        const QString linea = RecortarBlancos(LimpiarNombre(lineas.at(i).toString()));
        const int numero = int(qMin<qsizetype>(i + 1, INT_MAX));
        if (linea.isEmpty()) {
            marcar(numero);
            continue;
        }
        const qsizetype p = linea.indexOf(u' ');
        if (p < 0) {
            // No name after the time: keep what there is rather than lose it.
            marcar(numero);
            if (PareceTiempo(linea))
                doc.Lineas.append({linea, QString()});
            else
                doc.Lineas.append({QStringLiteral("0:00:00"), linea});
            continue;
        }
        doc.Lineas.append({linea.left(p), linea.mid(p + 1)});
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
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
