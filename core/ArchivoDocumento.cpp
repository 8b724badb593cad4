// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ArchivoDocumento.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Links followed at most, as the kernel does before it gives up with ELOOP.
constexpr int kMaxEnlaces = 40;

QString Frase(const char* texto)
{
    return QString::fromUtf8(texto);
}

#ifdef Q_OS_UNIX
QByteArray Nativo(const QString& ruta)
{
    return QFile::encodeName(ruta);
}

// Times are folded into one nanosecond count so that stamps compare as plain integers: 5 s and 7
// ns become 5000000007. Both the modification and the change time are kept, since a program can
// set the first back by hand but not the second.
SelloArchivo SelloDeStat(const struct stat& st)
{
    SelloArchivo s;
    s.Existe = true;
    s.Dispositivo = quint64(st.st_dev);
    s.Nodo = quint64(st.st_ino);
    s.Tamano = qint64(st.st_size);
    s.Modificado = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.Cambiado = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

QString DescribirNoRegular(mode_t modo)
{
    if (S_ISDIR(modo))
        return Frase("Es una carpeta, no un archivo.");
    if (S_ISFIFO(modo))
        return Frase("Es una tubería (FIFO), no un archivo normal.");
    if (S_ISCHR(modo) || S_ISBLK(modo))
        return Frase("Es un dispositivo, no un archivo normal.");
    if (S_ISSOCK(modo))
        return Frase("Es un socket, no un archivo normal.");
    return Frase("No es un archivo normal.");
}

// The file a path stands for once every symbolic link is followed, also when
// the last target does not exist yet (it is created there, so the link keeps
// pointing at the document). Fails with ELOOP on a loop.
bool ResolverEnlaces(const QString& ruta, QString* destino, int* error)
{
    // Works on the path text, one link per turn, because the caller needs the name of the final
    // target and not just an open file: the later rename must land on the target and leave the
    // link alone.
    QString actual = ruta;
    // The bound is inclusive: 40 turns may each follow a link and the last one only looks at where
    // they led. A chain of 41 links ends in ELOOP.
    for (int i = 0; i <= kMaxEnlaces; ++i) {
        struct stat st {};
        // Any lstat failure ends the walk as a success, not only a missing file. A path that fails
        // for another reason is handed on, and the calls that then use it report why.
        if (::lstat(Nativo(actual).constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *destino = actual;
            return true;
        }
        // Some file systems report a link size of 0, hence the fallback of 255 bytes. readlink
        // adds no terminator, so only the n bytes it returns are decoded below.
        QByteArray buf(qsizetype(st.st_size > 0 ? st.st_size : 255) + 1, Qt::Uninitialized);
        const ssize_t n = ::readlink(Nativo(actual).constData(), buf.data(), size_t(buf.size()));
        if (n < 0) {
            *error = errno;
            return false;
        }
        const QString objetivo = QFile::decodeName(buf.left(n));
        // A relative target counts from the folder of the link, not from the working folder:
        // /a/b/notas.txt pointing to ../c/n.txt becomes /a/b/../c/n.txt.
        actual = QDir::isAbsolutePath(objetivo) ? objetivo
                                                : QDir(QFileInfo(actual).path()).filePath(objetivo);
    }
    *error = ELOOP;
    return false;
}

// Returns only when every byte is written or a real error leaves its cause in errno, which the
// callers read straight afterwards.
bool EscribirTodo(int fd, const QByteArray& bytes, off_t desde)
{
    const char* p = bytes.constData();
    qsizetype resto = bytes.size();
    off_t pos = desde;
    while (resto > 0) {
        // pwrite may take fewer bytes than asked. With 10000 to write and 4096 taken, the next
        // turn sends 5904 from offset 4096. The explicit offset also ignores the descriptor's own
        // position, which LeerTodo leaves at the end of the file in GuardarEnSitio.
        const ssize_t n = ::pwrite(fd, p, size_t(resto), pos);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        pos += n;
        resto -= n;
    }
    return true;
}

bool LeerTodo(int fd, QByteArray* bytes)
{
    bytes->clear();
    char buf[65536];
    for (;;) {
        // Reads until the end is reported rather than trusting a size from stat, so a file that
        // grows or shrinks meanwhile is still read to its end. On an error the bytes gathered so
        // far stay in the buffer.
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        bytes->append(buf, n);
    }
}

mode_t MascaraDeCreacion()
{
    // The mask can only be read by setting another one, so the second call puts the old value back
    // at once.
    const mode_t m = ::umask(0);
    ::umask(m);
    return m;
}

// Writes over the file itself: its inode, links, owner and folder stay as they
// are. The old content is read first and put back if the write fails midway.
bool GuardarEnSitio(const QString& destino, const QByteArray& bytes, int* error)
{
    // Opened without O_TRUNC, which would empty the file before its old content had been read, and
    // without O_CREAT, since this road is only for a file that exists.
    const int fd = ::open(Nativo(destino).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        *error = errno;
        return false;
    }
    QByteArray viejo;
    // Nothing has been written yet, so a failed read leaves the document as it was.
    if (!LeerTodo(fd, &viejo)) {
        *error = errno;
        ::close(fd);
        return false;
    }
    // The order matters: the file is cut to length only after the new bytes are in. Writing 100
    // bytes over 250 leaves the old bytes 100 to 249 behind until ftruncate drops them. The chain
    // stops at the first failure, so errno belongs to that step.
    bool ok = EscribirTodo(fd, bytes, 0) && ::ftruncate(fd, off_t(bytes.size())) == 0 &&
              ::fdatasync(fd) == 0;
    // The cause is saved before the old content is put back, because those calls may overwrite
    // errno. Whatever comes of the restore, the caller is told of the first failure.
    if (!ok) {
        *error = errno;
        if (EscribirTodo(fd, viejo, 0) && ::ftruncate(fd, off_t(viejo.size())) == 0)
            ::fdatasync(fd);
    }
    // close can report a delayed write error. It only counts when nothing failed before, so that
    // an earlier cause is not replaced.
    if (::close(fd) != 0 && ok) {
        *error = errno;
        ok = false;
    }
    return ok;
}

// EnSitio is not an error: it tells GuardarAtomico that the document has not been touched and
// should be written in place instead.
enum class Reemplazo { Hecho, Fallo, EnSitio };

// A new name in the folder reaches the disk with the folder.
void SincronizarCarpeta(const QString& carpeta)
{
    const int fd = ::open(Nativo(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A free name for the finished file beside the document, just before the rename.
QByteArray NombreTemporal(const QFileInfo& info)
{
    static const char kLetras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray sufijo(6, 'x');
    // The letters are 62; sizeof also counts the closing zero, hence the minus one. bounded
    // excludes its upper limit, so the index stays within 0 to 61. For notas.txt the result looks
    // like .notas.txt.aB3xY9.
    for (char& c : sufijo)
        c = kLetras[QRandomGenerator::global()->bounded(int(sizeof kLetras - 1))];
    return Nativo(info.path() + QStringLiteral("/.") + info.fileName() + u'.') + sufijo;
}

// The file being written has no name until it is complete (O_TMPFILE): a kill
// in the middle of a write leaves nothing behind. Where the file system cannot
// do that, a named temporary file stands in.
int AbrirTemporal(const QFileInfo& info, QByteArray* nombre, bool* anonimo)
{
#ifdef O_TMPFILE
    // Created in the document's own folder because neither a link nor a rename can cross file
    // systems. Mode 0600 keeps others from reading the content until GuardarReemplazando sets the
    // final permissions.
    const int fd = ::open(Nativo(info.path()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        *anonimo = true;
        return fd;
    }
    // These three errors are how a kernel or file system says that it lacks O_TMPFILE. Any other,
    // such as EACCES, would also stop a named file, so it goes back to the caller in errno.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        return -1;
#endif
    *anonimo = false;
    *nombre =
        Nativo(info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    // mkostemp writes the chosen letters over the XXXXXX in the buffer itself, so afterwards
    // *nombre holds the real name, needed for the rename or the cleanup.
    return ::mkostemp(nombre->data(), O_CLOEXEC);
}

// Gives the finished anonymous file a name beside the document.
bool Nombrar(int fd, const QFileInfo& info, QByteArray* nombre)
{
#ifdef O_TMPFILE
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
    for (int intento = 0; intento < 100; ++intento) {
        *nombre = NombreTemporal(info);
        // linkat refuses a name already in use instead of replacing it, so a clash just draws
        // another name. That is also why the file is not linked straight onto the document: only
        // rename can replace it in one step.
        if (::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, nombre->constData(),
                     AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno == EEXIST)
            continue;
        // Without /proc the descriptor itself is linked (needs the capability).
        if (errno == ENOENT && ::linkat(fd, "", AT_FDCWD, nombre->constData(), AT_EMPTY_PATH) == 0)
            return true;
        return false;
    }
    // The caller takes the reason from errno, so it is set by hand once all 100 names have
    // clashed.
    errno = EEXIST;
#else
    Q_UNUSED(fd);
    Q_UNUSED(info);
    Q_UNUSED(nombre);
    // Without O_TMPFILE, AbrirTemporal gives only named files, and its caller asks for a name only
    // for anonymous ones.
    errno = ENOTSUP;
#endif
    return false;
}

// A new file beside the old one, renamed over it once complete and synced.
Reemplazo GuardarReemplazando(const QString& destino, const QByteArray& bytes,
                              const struct stat* viejo, int* error,
                              const std::function<bool(const SelloArchivo&)>& antesDeRenombrar)
{
    const QFileInfo info(destino);
    QByteArray nombre;
    bool anonimo = false;
    const int fd = AbrirTemporal(info, &nombre, &anonimo);
    if (fd < 0) {
        *error = errno;
        // A folder the program may not write, while the file itself may be.
        if (viejo && (errno == EACCES || errno == EPERM))
            return Reemplazo::EnSitio;
        return Reemplazo::Fallo;
    }
    const auto fallo = [&](Reemplazo r) {
        *error = errno;
        ::close(fd);
        if (!nombre.isEmpty())
            ::unlink(nombre.constData());
        return r;
    };
    if (viejo) {
        if (::fchmod(fd, viejo->st_mode & 07777) != 0)
            return fallo(Reemplazo::Fallo);
        if ((viejo->st_uid != ::geteuid() || viejo->st_gid != ::getegid()) &&
            ::fchown(fd, viejo->st_uid, viejo->st_gid) != 0) {
            // Replacing would hand another user's file to this one.
            return fallo(Reemplazo::EnSitio);
        }
    } else if (::fchmod(fd, 0666 & ~MascaraDeCreacion()) != 0) {
        return fallo(Reemplazo::Fallo);
    }
    // Some file systems report a lack of space or a write error only when
    // the data reaches the disk, hence the sync before the rename.
    if (!EscribirTodo(fd, bytes, 0) || ::fdatasync(fd) != 0)
        return fallo(Reemplazo::Fallo);
    if (anonimo && !Nombrar(fd, info, &nombre)) {
        nombre.clear();
        return fallo(Reemplazo::Fallo);
    }
    if (antesDeRenombrar) {
        struct stat nuevo {};
        if (::fstat(fd, &nuevo) == 0 && !antesDeRenombrar(SelloDeStat(nuevo))) {
            errno = ECANCELED;
            return fallo(Reemplazo::Fallo);
        }
    }
    if (::close(fd) != 0) {
        *error = errno;
        ::unlink(nombre.constData());
        return Reemplazo::Fallo;
    }
    if (::rename(nombre.constData(), Nativo(destino).constData()) != 0) {
        *error = errno;
        ::unlink(nombre.constData());
        return Reemplazo::Fallo;
    }
    SincronizarCarpeta(info.path());
    return Reemplazo::Hecho;
}

// Gives the complete file of fd (anonymous, or named temporal) the name
// destino, failing with EEXIST when something has that name already.
bool Enlazar(int fd, bool anonimo, QByteArray* temporal, const QByteArray& destino)
{
    if (anonimo) {
#ifdef O_TMPFILE
        const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
        if (::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, destino.constData(),
                     AT_SYMLINK_FOLLOW) == 0)
            return true;
        return errno == ENOENT &&
               ::linkat(fd, "", AT_FDCWD, destino.constData(), AT_EMPTY_PATH) == 0;
#endif
    }
    if (::link(temporal->constData(), destino.constData()) == 0)
        return true;
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
#ifdef RENAME_NOREPLACE
    // A file system without hard links may still rename without replacing.
    if (::renameat2(AT_FDCWD, temporal->constData(), AT_FDCWD, destino.constData(),
                    RENAME_NOREPLACE) == 0) {
        temporal->clear(); // it has the name now
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
#endif
    // Nor that (some network and user-space file systems): a rename to a name
    // seen free, which only another program creating it in that instant
    // could lose.
    struct stat st {};
    if (::lstat(destino.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    if (::rename(temporal->constData(), destino.constData()) != 0)
        return false;
    temporal->clear();
    return true;
}
#endif

} // namespace

QString RazonDelSistema(int error)
{
#ifdef Q_OS_UNIX
    switch (error) {
    case ENOSPC:
        return Frase("No queda espacio en el disco.");
#ifdef EDQUOT
    case EDQUOT:
        return Frase("Se ha superado la cuota de disco.");
#endif
    case EACCES:
    case EPERM:
        return Frase("Permiso denegado.");
    case EROFS:
        return Frase("El sistema de archivos es de solo lectura.");
    case ENOENT:
        return Frase("No existe el archivo o la carpeta.");
    case ENOTDIR:
        return Frase("Una parte de la ruta no es una carpeta.");
    case EISDIR:
        return Frase("Es una carpeta.");
    case ELOOP:
        return Frase("Demasiados enlaces simbólicos (quizá un bucle de enlaces).");
    case EMLINK:
        return Frase("Demasiados enlaces.");
    case ENAMETOOLONG:
        return Frase("El nombre del archivo es demasiado largo.");
    case EIO:
        return Frase("Error de entrada/salida del disco.");
    default:
        break;
    }
#endif
    // Reached by causes without a text of their own and, outside Unix, by every error number. The
    // stop is added only if the system's text lacks one.
    QString texto = QString::fromLocal8Bit(std::strerror(error));
    if (!texto.endsWith(u'.'))
        texto += u'.';
    return texto;
}

SelloArchivo SelloDe(const QString& ruta)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    // Any failure of stat, not only a missing file, gives the empty stamp. Two empty stamps
    // compare equal.
    if (::stat(Nativo(ruta).constData(), &st) != 0)
        return {};
    return SelloDeStat(st);
#else
    const QFileInfo info(ruta);
    if (!info.exists())
        return {};
    SelloArchivo s;
    s.Existe = true;
    s.Tamano = info.size();
    // Milliseconds are scaled to the nanoseconds the field holds. Device, inode and change time
    // stay 0 here, so only size and modification time can tell two versions apart.
    s.Modificado = info.lastModified().toMSecsSinceEpoch() * 1000000;
    return s;
#endif
}

bool SelloReciente(const SelloArchivo& sello)
{
    constexpr qint64 kMargen = 2'000'000'000; // ns
    // A file modified 1.5 s ago is recent, one modified 3 s ago is not. A time in the future gives
    // a negative difference and so also counts as recent, which errs towards checking the content.
    const qint64 ahora = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
    // Every write of the content moves the modification time.
    return sello.Existe && ahora - sello.Modificado < kMargen;
}

QString RutaNoUtilizable(const QString& ruta)
{
#ifdef Q_OS_UNIX
    struct stat st {};
    // stat follows links, so a link to a folder is described as a folder.
    if (::stat(Nativo(ruta).constData(), &st) == 0)
        return S_ISREG(st.st_mode) ? QString() : DescribirNoRegular(st.st_mode);
    if (errno == ELOOP)
        return RazonDelSistema(ELOOP);
    // A missing file or a folder without access is no obstacle here; the read or the save that
    // follows meets the same error and gives its reason.
    return {};
#else
    const QFileInfo info(ruta);
    return info.exists() && !info.isFile() ? Frase("No es un archivo normal.") : QString();
#endif
}

// error and sello may be null, bytes may not. When the file does not exist, neither bytes nor
// sello is touched.
ResultadoLectura LeerArchivo(const QString& ruta, QByteArray* bytes, SelloArchivo* sello,
                             QString* error)
{
#ifdef Q_OS_UNIX
    const auto fallo = [&](int e) {
        if (error)
            *error = RazonDelSistema(e);
        return ResultadoLectura::Error;
    };
    const QString noUtil = RutaNoUtilizable(ruta);
    if (!noUtil.isEmpty()) {
        if (error)
            *error = noUtil;
        return ResultadoLectura::Error;
    }
    // The path may come to name a FIFO after the check above; O_NONBLOCK keeps the open from
    // waiting for a writer that may not come.
    const int fd = ::open(Nativo(ruta).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        // A missing folder, or a file where one should be, is a document not
        // made yet: the save says why it cannot be made.
        return errno == ENOENT || errno == ENOTDIR ? ResultadoLectura::NoExiste : fallo(errno);
    struct stat st {};
    // The stamp is taken from the open descriptor, so it describes the very file being read even
    // if another is renamed over the path. It is taken before the content: a write during the read
    // then shows later as a change instead of going unnoticed.
    if (::fstat(fd, &st) != 0 || !LeerTodo(fd, bytes)) {
        const int e = errno;
        ::close(fd);
        return fallo(e);
    }
    ::close(fd);
    if (sello)
        *sello = SelloDeStat(st);
    return ResultadoLectura::Leido;
#else
    QFile file(ruta);
    if (!file.exists())
        return ResultadoLectura::NoExiste;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return ResultadoLectura::Error;
    }
    *bytes = file.readAll();
    if (sello)
        *sello = SelloDe(ruta);
    return ResultadoLectura::Leido;
#endif
}

bool GuardarAtomico(const QString& ruta, const QByteArray& bytes, QString* error,
                    SelloArchivo* sello)
{
    return GuardarAtomico(ruta, bytes, error, sello, {});
}

bool GuardarAtomico(const QString& ruta, const QByteArray& bytes, QString* error,
                    SelloArchivo* sello,
                    const std::function<bool(const SelloArchivo& nuevo)>& antesDeRenombrar)
{
#ifdef Q_OS_UNIX
    int e = 0;
    const auto fallo = [&](int numero) {
        if (error)
            *error = RazonDelSistema(numero);
        return false;
    };
    QString destino;
    if (!ResolverEnlaces(ruta, &destino, &e))
        return fallo(e);
    struct stat st {};
    const bool existe = ::stat(Nativo(destino).constData(), &st) == 0;
    if (existe && !S_ISREG(st.st_mode)) {
        if (error)
            *error = DescribirNoRegular(st.st_mode);
        return false;
    }
    // A file its owner made read-only is not replaced behind its back, though
    // the folder would allow it.
    if (existe && ::access(Nativo(destino).constData(), W_OK) != 0)
        return fallo(errno);
    const QString carpeta = QFileInfo(destino).path();
    bool enSitio = existe && (st.st_nlink > 1 || ::access(Nativo(carpeta).constData(), W_OK) != 0);
    if (!enSitio) {
        switch (GuardarReemplazando(destino, bytes, existe ? &st : nullptr, &e, antesDeRenombrar)) {
        case Reemplazo::Hecho:
            break;
        case Reemplazo::Fallo:
            return fallo(e);
        case Reemplazo::EnSitio:
            enSitio = true;
            break;
        }
    }
    if (enSitio && !GuardarEnSitio(destino, bytes, &e))
        return fallo(e);
    if (sello)
        *sello = SelloDe(destino);
    return true;
#else
    Q_UNUSED(antesDeRenombrar);
    QSaveFile file(ruta);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (sello)
        *sello = SelloDe(ruta);
    return true;
#endif
}

QString GuardarComoNuevo(const std::function<QString(int)>& nombre, const QByteArray& bytes,
                         QString* error)
{
#ifdef Q_OS_UNIX
    // Written whole and synced under a temporary name first, then given its
    // name by a link, which never replaces anything: a kill at any moment
    // leaves no empty or partial file under a name the user is told about.
    const QFileInfo info(nombre(0));
    QByteArray temporal;
    bool anonimo = false;
    const int fd = AbrirTemporal(info, &temporal, &anonimo);
    if (fd < 0) {
        if (error)
            *error = RazonDelSistema(errno);
        return {};
    }
    const auto fallo = [&](int e) {
        ::close(fd);
        if (!temporal.isEmpty())
            ::unlink(temporal.constData());
        if (error)
            *error = RazonDelSistema(e);
        return QString();
    };
    if (::fchmod(fd, 0666 & ~MascaraDeCreacion()) != 0 || !EscribirTodo(fd, bytes, 0) ||
        ::fdatasync(fd) != 0)
        return fallo(errno);
    QString usado;
    int e = EEXIST;
    for (int n = 0; n < 10000 && usado.isEmpty(); ++n) {
        const QString ruta = nombre(n);
        if (Enlazar(fd, anonimo, &temporal, Nativo(ruta)))
            usado = ruta;
        else if ((e = errno) != EEXIST)
            break;
    }
    if (usado.isEmpty())
        return fallo(e);
    if (::close(fd) != 0) {
        e = errno;
        ::unlink(Nativo(usado).constData());
        if (!temporal.isEmpty())
            ::unlink(temporal.constData());
        if (error)
            *error = RazonDelSistema(e);
        return {};
    }
    if (!temporal.isEmpty())
        ::unlink(temporal.constData());
    SincronizarCarpeta(info.path());
    return usado;
#else
    for (int n = 0; n < 10000; ++n) {
        const QString ruta = nombre(n);
        QFile f(ruta);
        if (f.exists())
            continue;
        if (!f.open(QIODevice::NewOnly) || f.write(bytes) != bytes.size() || !f.flush()) {
            if (error)
                *error = f.errorString();
            return {};
        }
        return ruta;
    }
    return {};
#endif
}

QString NombreRespaldo(const QString& ruta, int n)
{
    if (n == 0)
        return ruta + QStringLiteral(".bak");
    return ruta + u'.' + QString::number(n) + QStringLiteral(".bak");
}
