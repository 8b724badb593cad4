// SPDX-License-Identifier: GPL-3.0-or-later
#include "BloqueoDocumento.h"

#include "Carpetas.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

BloqueoDocumento::BloqueoDocumento() = default;
BloqueoDocumento::~BloqueoDocumento() = default;

QString BloqueoDocumento::CarpetaBloqueos()
{
#ifdef Q_OS_UNIX
    // From the user's entry in the system, not from the environment: a
    // desktop session, an ssh login and a su shell of one user may each have
    // their own runtime folder, $HOME or $XDG_STATE_HOME, but the same entry.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return QDir(QFile::decodeName(pw->pw_dir))
            .filePath(QStringLiteral(".local/state/lapsor/bloqueos"));
#endif
    return QDir(CarpetaEstado()).filePath(QStringLiteral("bloqueos"));
}

QString BloqueoDocumento::RutaBloqueo(const QString& ruta)
{
    return QDir(CarpetaBloqueos()).filePath(ClaveDeDocumento(ruta) + QStringLiteral(".lock"));
}

bool BloqueoDocumento::Tomar(const QString& ruta)
{
    Soltar();
    m_otro = 0;
    QDir().mkpath(CarpetaBloqueos());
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
