// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BloqueoDocumento.h"

#include "core/ArchivoDocumento.h"
#include "core/Carpetas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// What the lock file says about its holder, for the message: the process id,
// the program, the machine and the boot, one a line, as earlier versions
// wrote it (they read it to tell whether the holder still runs). A file's
// lock adds the path its holder has it open by.
QByteArray Contenido(const QString& documento = {})
{
    QByteArray c = QByteArray::number(QCoreApplication::applicationPid()) + '\n' + "lapsor\n" +
                   QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() +
                   '\n' + QSysInfo::bootUniqueId() + '\n';
    if (!documento.isEmpty())
        c += QFile::encodeName(documento).toPercentEncoding() + '\n';
    return c;
}

constexpr int kLineaDocumento = 5;

enum class Echado { Tomado, DeOtro, Quitado, Error };

// The lock of the open file, without waiting for a holder. A program sweeping
// abandoned locks holds one for a moment, between its own lock and the
// removal of the file; a holder holds it for its whole life. That moment is
// waited out (bounded), so a program starting beside another is never told
// its document is open elsewhere. Quitado: the file was removed meanwhile,
// the lock is to be made again.
Echado EcharCerrojo(int fd, int* error)
{
    constexpr int kEsperas = 50;
    for (int espera = 0;; ++espera) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return Echado::Tomado;
        *error = errno;
        if (*error == EINTR)
            continue;
        if (*error != EWOULDBLOCK)
            return Echado::Error;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_nlink == 0)
            return Echado::Quitado;
        if (espera >= kEsperas)
            return Echado::DeOtro;
        const timespec pausa{0, 1000 * 1000};
        ::nanosleep(&pausa, nullptr);
    }
}

// The path a file's lock says its holder has the file open by; empty when it
// does not say (an earlier version's lock, or one being written).
QString DocumentoQueDice(int fd)
{
    QByteArray buf(64 * 1024, Qt::Uninitialized);
    const ssize_t n = ::pread(fd, buf.data(), size_t(buf.size()), 0);
    if (n <= 0)
        return {};
    buf.truncate(n);
    const QList<QByteArray> lineas = buf.split('\n');
    if (lineas.size() <= kLineaDocumento + 1) // the line and its end
        return {};
    return QFile::decodeName(QByteArray::fromPercentEncoding(lineas[kLineaDocumento]));
}

qint64 ProcesoQueDice(int fd)
{
    char buf[64] = {};
    const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0)
        return 0;
    const QByteArrayView texto(buf, n);
    const qsizetype fin = texto.indexOf('\n');
    bool ok = false;
    const qint64 pid = (fin < 0 ? texto : texto.first(fin)).toLongLong(&ok);
    return ok && pid > 0 ? pid : 0;
}
#endif

} // namespace

BloqueoDocumento::BloqueoDocumento() = default;

BloqueoDocumento::~BloqueoDocumento()
{
    Soltar();
}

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

QString BloqueoDocumento::RutaBloqueoArchivo(quint64 dispositivo, quint64 nodo)
{
    return QDir(CarpetaBloqueos())
        .filePath(QStringLiteral("archivo-%1-%2.lock").arg(dispositivo, 0, 16).arg(nodo));
}

BloqueoDocumento::Toma BloqueoDocumento::TomarCerrojo(const QString& ruta, Cerrojo* cerrojo,
                                                      const SelloArchivo* archivo)
{
#ifdef Q_OS_UNIX
    const QByteArray nativa = QFile::encodeName(ruta);
    // A holder letting go removes its file before it closes it: whoever
    // locked the removed file tries again on the new one.
    for (int intento = 0; intento < 100; ++intento) {
        int fd = ::open(nativa.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EACCES) {
            // A lock file made unreadable is no holder's: it is the folder's
            // owner's to read again.
            ::chmod(nativa.constData(), 0600);
            fd = ::open(nativa.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        }
        if (fd < 0 && errno == ELOOP) {
            // A link in a lock's place is nobody's lock (none is ever made
            // so, and a link cannot be held): it goes, and the lock is made.
            struct stat st {};
            if (::lstat(nativa.constData(), &st) == 0 && S_ISLNK(st.st_mode) &&
                ::unlink(nativa.constData()) == 0)
                continue;
        }
        if (fd < 0)
            return Toma::SinBloqueo;
        int e = 0;
        const Echado echado = EcharCerrojo(fd, &e);
        if (echado == Echado::Quitado) {
            ::close(fd);
            continue;
        }
        if (echado != Echado::Tomado) {
            if (echado == Echado::Error) {
                ::close(fd);
                return Toma::SinBloqueo;
            }
            m_otro = ProcesoQueDice(fd);
            // A file's lock is keyed by its inode, which the system gives to
            // a new file once the old one is gone. A holder whose document
            // was replaced by another program still holds the old number
            // until its next look: its path no longer names this file, so
            // the lock says nothing about it.
            const QString suyo = archivo ? DocumentoQueDice(fd) : QString();
            ::close(fd);
            if (!suyo.isEmpty()) {
                const SelloArchivo s = SelloDe(suyo);
                if (!s.Existe || s.Dispositivo != archivo->Dispositivo ||
                    s.Nodo != archivo->Nodo) {
                    m_otro = 0;
                    return Toma::SinBloqueo;
                }
            }
            return Toma::DeOtro;
        }
        struct stat abierto {};
        struct stat nombrado {};
        if (::fstat(fd, &abierto) != 0 || ::stat(nativa.constData(), &nombrado) != 0 ||
            abierto.st_dev != nombrado.st_dev || abierto.st_ino != nombrado.st_ino) {
            ::close(fd);
            continue;
        }
        // Held: whatever an earlier holder left in it (nothing, after a power
        // cut; a process long gone) gives way to this program's own lines.
        const QByteArray contenido = Contenido(archivo ? m_documento : QString());
        if (::ftruncate(fd, 0) == 0)
            (void)!::pwrite(fd, contenido.constData(), size_t(contenido.size()), 0);
        cerrojo->Fd = fd;
        cerrojo->Ruta = ruta;
        return Toma::Tomado;
    }
    return Toma::SinBloqueo;
#else
    Q_UNUSED(ruta);
    Q_UNUSED(cerrojo);
    return Toma::SinBloqueo;
#endif
}

void BloqueoDocumento::SoltarCerrojo(Cerrojo* cerrojo)
{
#ifdef Q_OS_UNIX
    if (cerrojo->Fd >= 0) {
        // Removed while still held, so nobody takes a file about to vanish.
        const QByteArray nativa = QFile::encodeName(cerrojo->Ruta);
        struct stat abierto {};
        struct stat nombrado {};
        if (::fstat(cerrojo->Fd, &abierto) == 0 && ::stat(nativa.constData(), &nombrado) == 0 &&
            abierto.st_dev == nombrado.st_dev && abierto.st_ino == nombrado.st_ino)
            ::unlink(nativa.constData());
        ::close(cerrojo->Fd);
    }
#endif
    *cerrojo = Cerrojo{};
}

void BloqueoDocumento::BarrerAbandonados()
{
#ifdef Q_OS_UNIX
    const QDir carpeta(CarpetaBloqueos());
    const QStringList nombres =
        carpeta.entryList({QStringLiteral("*.lock")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& nombre : nombres) {
        // Removed the way a holder lets go: locked first, so a file that
        // someone holds, or takes meanwhile, stays.
        Cerrojo cerrojo;
        cerrojo.Ruta = carpeta.filePath(nombre);
        const QByteArray nativa = QFile::encodeName(cerrojo.Ruta);
        cerrojo.Fd = ::open(nativa.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (cerrojo.Fd < 0)
            continue;
        if (::flock(cerrojo.Fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(cerrojo.Fd);
            continue;
        }
        SoltarCerrojo(&cerrojo);
    }
#endif
}

bool BloqueoDocumento::Tomar(const QString& ruta)
{
    Soltar();
    m_otro = 0;
    m_documento = QFileInfo(ruta).absoluteFilePath();
    QDir().mkpath(CarpetaBloqueos());
    BarrerAbandonados();
    switch (TomarCerrojo(RutaBloqueo(ruta), &m_ruta)) {
    case Toma::DeOtro:
        return false;
    case Toma::SinBloqueo:
        return true; // no lock can be made here: work as without one
    case Toma::Tomado:
        break;
    }
    const SelloArchivo sello = SelloDe(ruta);
    if (!sello.Existe || SeguirArchivo(sello))
        return true;
    // The same file, open in another program under another path.
    SoltarCerrojo(&m_ruta);
    return false;
}

void BloqueoDocumento::PrepararArchivo(const SelloArchivo& nuevo)
{
    SoltarCerrojo(&m_nuevo);
    if (m_ruta.Fd < 0 || (m_archivo.Fd >= 0 && m_archivo.Dispositivo == nuevo.Dispositivo &&
                          m_archivo.Nodo == nuevo.Nodo))
        return;
    // Nobody else can reach the file yet: taken unless no lock can be made.
    if (TomarCerrojo(RutaBloqueoArchivo(nuevo.Dispositivo, nuevo.Nodo), &m_nuevo, &nuevo) ==
        Toma::Tomado) {
        m_nuevo.Dispositivo = nuevo.Dispositivo;
        m_nuevo.Nodo = nuevo.Nodo;
    }
}

bool BloqueoDocumento::SeguirArchivo(const SelloArchivo& sello)
{
    if (m_nuevo.Fd >= 0 && sello.Existe && m_nuevo.Dispositivo == sello.Dispositivo &&
        m_nuevo.Nodo == sello.Nodo) {
        SoltarCerrojo(&m_archivo);
        m_archivo = std::exchange(m_nuevo, Cerrojo{});
        return true;
    }
    // A save that failed after it was prepared: its file never took the path.
    SoltarCerrojo(&m_nuevo);
    if (!sello.Existe || m_ruta.Fd < 0)
        return true;
    if (m_archivo.Fd >= 0 && m_archivo.Dispositivo == sello.Dispositivo &&
        m_archivo.Nodo == sello.Nodo)
        return true;
    Cerrojo nuevo;
    const Toma toma =
        TomarCerrojo(RutaBloqueoArchivo(sello.Dispositivo, sello.Nodo), &nuevo, &sello);
    if (toma == Toma::DeOtro)
        return false;
    SoltarCerrojo(&m_archivo);
    if (toma == Toma::Tomado) {
        nuevo.Dispositivo = sello.Dispositivo;
        nuevo.Nodo = sello.Nodo;
        m_archivo = nuevo;
    }
    return true;
}

void BloqueoDocumento::Soltar()
{
    SoltarCerrojo(&m_nuevo);
    SoltarCerrojo(&m_archivo);
    SoltarCerrojo(&m_ruta);
}
