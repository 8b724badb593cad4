// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/TiemposFijados.h"

#include "core/ArchivoDocumento.h"
#include "core/Blancos.h"
#include "core/Carpetas.h"
#include "core/DiarioMarcha.h"
#include "core/DocumentoTexto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr QLatin1StringView kCabecera("Lapsor tiempos fijados 1");
constexpr QLatin1StringView kExtension(".fijados");

// A name as the document gives it back may have lost the blanks around it.
bool MismaFila(const FilaParaFijar& fila, const TiempoFijadoEnArchivo& f)
{
    return fila.Tiempo == f.Tiempo && RecortarBlancos(fila.Nombre) == RecortarBlancos(f.Nombre);
}

QString Clave(QStringView tiempo, QStringView nombre)
{
    const QStringView n = RecortarBlancos(nombre);
    QString k;
    k.reserve(tiempo.size() + 1 + n.size());
    return k.append(tiempo).append(u'\t').append(n);
}

bool LeerEntero32(QStringView texto, int32_t& valor)
{
    bool ok = false;
    const qlonglong v = texto.toLongLong(&ok);
    if (!ok || v < INT32_MIN || v > INT32_MAX)
        return false;
    valor = int32_t(v);
    return true;
}

} // namespace

QByteArray EscribirTiemposFijados(const QList<TiempoFijadoEnArchivo>& fijados)
{
    QString texto = kCabecera + u'\n';
    for (const TiempoFijadoEnArchivo& f : fijados)
        texto += QString::number(f.Fila) + u'\t' + QString::number(f.Fijado) + u'\t' + f.Tiempo +
                 u'\t' + LimpiarNombre(f.Nombre) + u'\n';
    return texto.toUtf8();
}

std::optional<QList<TiempoFijadoEnArchivo>> LeerTiemposFijados(const QByteArray& bytes)
{
    const QString texto = QString::fromUtf8(bytes);
    QList<QStringView> lineas = QStringView(texto).split(u'\n');
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    if (lineas.isEmpty() || lineas.first() != kCabecera)
        return std::nullopt;
    QList<TiempoFijadoEnArchivo> fijados;
    fijados.reserve(lineas.size() - 1);
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        // The name is last and holds no TAB: four fields exactly.
        const QList<QStringView> campos = lineas[i].split(u'\t');
        TiempoFijadoEnArchivo f;
        if (campos.size() != 4 || !LeerEntero32(campos[0], f.Fila) || f.Fila < 0 ||
            !LeerEntero32(campos[1], f.Fijado))
            return std::nullopt;
        f.Tiempo = campos[2].toString();
        f.Nombre = campos[3].toString();
        fijados.append(f);
    }
    return fijados;
}

QList<int32_t> EmparejarTiemposFijados(const QList<TiempoFijadoEnArchivo>& fijados, int32_t filas,
                                       const std::function<FilaParaFijar(int32_t fila)>& fila)
{
    QList<int32_t> resultado(fijados.size(), -1);
    QList<bool> tomadas(filas, false);
    bool faltan = false;
    for (qsizetype i = 0; i < fijados.size(); ++i) {
        const int32_t p = fijados[i].Fila;
        if (p >= 0 && p < filas && !tomadas[p] && MismaFila(fila(p), fijados[i])) {
            resultado[i] = p;
            tomadas[p] = true;
        } else {
            faltan = true;
        }
    }
    if (!faltan)
        return resultado;

    // Rows by name and time, in document order: an edited document of many
    // rows is looked through once, not once per entry.
    QHash<QString, QList<int32_t>> porContenido;
    porContenido.reserve(filas);
    for (int32_t p = 0; p < filas; ++p) {
        if (tomadas[p])
            continue;
        const FilaParaFijar f = fila(p);
        porContenido[Clave(f.Tiempo, f.Nombre)].append(p);
    }
    for (qsizetype i = 0; i < fijados.size(); ++i) {
        if (resultado[i] >= 0)
            continue;
        const auto it = porContenido.find(Clave(fijados[i].Tiempo, fijados[i].Nombre));
        if (it == porContenido.end())
            continue;
        const auto libre =
            std::find_if(it->cbegin(), it->cend(), [&](int32_t p) { return !tomadas[p]; });
        if (libre != it->cend()) {
            resultado[i] = *libre;
            tomadas[*libre] = true;
        }
    }
    return resultado;
}

QString RutaTiemposFijados(const QString& rutaDocumento)
{
    return QDir(CarpetaEstado()).filePath(ClaveDeDocumento(rutaDocumento) + kExtension);
}

std::optional<int32_t> TiemposFijados::Fijado(int32_t slot) const
{
    const auto it = m_fijados.constFind(slot);
    if (it == m_fijados.cend())
        return std::nullopt;
    return *it;
}

void TiemposFijados::AlIniciar(int32_t slot, int32_t tiempo)
{
    if (slot > 0 && !m_fijados.contains(slot))
        m_fijados.insert(slot, tiempo);
}

void TiemposFijados::Olvidar(int32_t slot)
{
    m_fijados.remove(slot);
}

void TiemposFijados::Vaciar()
{
    m_fijados.clear();
}

void TiemposFijados::Cargar(const QString& rutaDocumento, int32_t filas, const LectorFilas& fila)
{
    Vaciar();
    m_rutaEscrita.clear();
    m_escrito.clear();
    // Read as the journal is: a FIFO, a link, a device or a file larger than
    // this document could need is never read, so opening a document never
    // blocks or fills the memory. Such an entry holds no set time of ours:
    // it is removed (a link itself, not what it names), so the next save can
    // write the file in its place.
    const QString ruta = RutaTiemposFijados(rutaDocumento);
    QByteArray bytes;
    const qint64 tope = TopeDiario(filas, QFileInfo(rutaDocumento).size());
    const LecturaDiario lectura = LeerArchivoDiario(ruta, tope, &bytes);
    if (lectura == LecturaDiario::NoUtilizable)
        QFile::remove(ruta);
    if (lectura != LecturaDiario::Leida)
        return;
    const std::optional<QList<TiempoFijadoEnArchivo>> fijados = LeerTiemposFijados(bytes);
    if (!fijados)
        return; // damaged: rewritten at the next save with what is known then
    // What is on disk now, so that a save that would write the same again
    // writes nothing.
    m_rutaEscrita = ruta;
    m_escrito = bytes;
    const QList<int32_t> filasHalladas =
        EmparejarTiemposFijados(*fijados, filas, [&fila](int32_t p) {
            const Fila f = fila(p);
            return FilaParaFijar{f.Tiempo, f.Nombre};
        });
    for (qsizetype i = 0; i < fijados->size(); ++i) {
        if (filasHalladas[i] >= 0)
            m_fijados.insert(fila(filasHalladas[i]).Slot, (*fijados)[i].Fijado);
    }
}

bool EscribirArchivoFijados(const QString& ruta, const QByteArray& bytes, QString* error)
{
    if (bytes.isEmpty()) {
        if (QFile::exists(ruta) && !QFile::remove(ruta)) {
            if (error)
                *error = QStringLiteral("No se ha podido borrar «%1».")
                             .arg(QDir::toNativeSeparators(ruta));
            return false;
        }
        return true;
    }
    const QString carpeta = QFileInfo(ruta).absolutePath();
    if (!QDir().mkpath(carpeta)) {
        if (error)
            *error = QStringLiteral("No se ha podido crear la carpeta «%1».")
                         .arg(QDir::toNativeSeparators(carpeta));
        return false;
    }
    return GuardarAtomico(ruta, bytes, error);
}

bool TiemposFijados::Guardar(const QString& rutaDocumento, int32_t filas, const LectorFilas& fila,
                             QString* error, const Escritura& escribir)
{
    const QString ruta = RutaTiemposFijados(rutaDocumento);
    QList<TiempoFijadoEnArchivo> fijados;
    // Timers deleted since are forgotten here: their slots never come back.
    QHash<int32_t, int32_t> vivos;
    if (!m_fijados.isEmpty()) {
        for (int32_t p = 0; p < filas; ++p) {
            const Fila f = fila(p);
            const auto it = m_fijados.constFind(f.Slot);
            if (it == m_fijados.cend())
                continue;
            vivos.insert(f.Slot, *it);
            // Only a countdown can be restarted; the others need no line.
            if (*it < 0)
                fijados.append({p, f.Tiempo.toString(), f.Nombre.toString(), *it});
        }
    }
    m_fijados.swap(vivos);

    // None to keep: no file left behind for the next start to match.
    const QByteArray bytes = fijados.isEmpty() ? QByteArray() : EscribirTiemposFijados(fijados);
    if (m_rutaEscrita == ruta && m_escrito == bytes)
        return true;
    if (!(escribir ? escribir(ruta, bytes, error) : EscribirArchivoFijados(ruta, bytes, error)))
        return false;
    m_rutaEscrita = ruta;
    m_escrito = bytes;
    return true;
}
