// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Carpetas.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

namespace {

// A base directory from its variable; relative values are invalid and ignored,
// as the base-directory rules say.
QString Base(const char* variable, const char* porDefecto)
{
    const QString valor = qEnvironmentVariable(variable);
    if (!valor.isEmpty() && QDir::isAbsolutePath(valor))
        return valor;
    return QDir::home().filePath(QString::fromLatin1(porDefecto));
}

} // namespace

QString CarpetaEstado()
{
    return QDir(Base("XDG_STATE_HOME", ".local/state")).filePath(QStringLiteral("lapsor"));
}

QString CarpetaDatos()
{
    return QDir(Base("XDG_DATA_HOME", ".local/share")).filePath(QStringLiteral("lapsor"));
}

QString RutaCanonica(const QString& ruta)
{
    const QFileInfo info(ruta);
    // canonicalFilePath gives an empty string for a path that does not exist, so a document not
    // yet saved takes the way through its folder below.
    if (info.exists())
        return info.canonicalFilePath();
    const QString carpeta = QFileInfo(info.absolutePath()).canonicalFilePath();
    // With the folder missing too, links stay unresolved, so the result may differ once the folder
    // exists.
    return carpeta.isEmpty() ? info.absoluteFilePath() : QDir(carpeta).filePath(info.fileName());
}

QString ClaveDeDocumento(const QString& ruta)
{
    const QByteArray clave =
        QCryptographicHash::hash(RutaCanonica(ruta).toUtf8(), QCryptographicHash::Sha256).toHex();
    // Keeps 32 of the 64 digits, 128 bits. RutaDiario names journals by this key: changing the
    // hash, the cut or RutaCanonica would leave journals already written unfound.
    return QString::fromLatin1(clave.left(32));
}
