#include "BloqueoDocumento.h"

#include "Carpetas.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

BloqueoDocumento::BloqueoDocumento() = default;
BloqueoDocumento::~BloqueoDocumento() = default;

QString BloqueoDocumento::RutaBloqueo(const QString& ruta)
{
    QString carpeta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (carpeta.isEmpty())
        carpeta = QDir::tempPath();
    return QDir(carpeta).filePath(QStringLiteral("lapsor-") + ClaveDeDocumento(ruta) +
                                  QStringLiteral(".lock"));
}

bool BloqueoDocumento::Tomar(const QString& ruta)
{
    Soltar();
    m_otro = 0;
    auto lock = std::make_unique<QLockFile>(RutaBloqueo(ruta));
    // Only a dead holder makes a lock stale, never its age: a program may keep
    // its document open for weeks.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return true;
    }
    if (lock->error() != QLockFile::LockFailedError)
        return true; // no lock can be made here: work as without one
    qint64 pid = 0;
    QString host, app;
    if (lock->getLockInfo(&pid, &host, &app))
        m_otro = pid;
    return false;
}

void BloqueoDocumento::Soltar()
{
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}
