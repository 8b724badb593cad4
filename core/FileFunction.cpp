// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FileFunction.h"

#include <QDir>
#include <QFileInfo>

QChar SeparadorDeRuta()
{
#ifdef Q_OS_WIN
    return u'\\';
#else
    return u'/';
#endif
}

namespace {

// A pattern matches as a plain path would: on Windows any file, hidden and system
// ones too, by name in any case; elsewhere regular files only (not a device, a
// socket or a dangling link) and by the exact name.
QDir::Filters FiltroDePatron()
{
#ifdef Q_OS_WIN
    return QDir::Files | QDir::Hidden | QDir::System;
#else
    return QDir::Files | QDir::Hidden | QDir::CaseSensitive;
#endif
}

} // namespace

QString JoinPath(const QString& folder, const QString& name)
{
    return JoinPath(folder, name, SeparadorDeRuta());
}

QString JoinPath(const QString& folder, const QString& name, QChar separator)
{
    if (folder.endsWith(separator))
        return folder + name;
    return folder + separator + name;
}

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const bool pattern = path.contains(u'*') || path.contains(u'?');
    if (!pattern)
        return QFileInfo(path).isFile();
    QString folder = FolderPart(path);
    if (folder.isEmpty() && path.startsWith(SeparadorDeRuta()))
        folder = SeparadorDeRuta();
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    return !dir.entryList({FileNamePart(path)}, FiltroDePatron()).isEmpty();
}

bool FolderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString FileNamePart(const QString& path)
{
    return FileNamePart(path, SeparadorDeRuta());
}

QString FileNamePart(const QString& path, QChar separator)
{
    const qsizetype p = path.lastIndexOf(separator);
    return p < 0 ? path : path.mid(p + 1);
}

QString FolderPart(const QString& path)
{
    return FolderPart(path, SeparadorDeRuta());
}

QString FolderPart(const QString& path, QChar separator)
{
    const qsizetype p = path.lastIndexOf(separator);
    return p < 0 ? QString() : path.left(p);
}
