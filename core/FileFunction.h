// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

// The separator of the platform's paths: the backslash on Windows, "/" elsewhere.
QChar SeparadorDeRuta();

QString JoinPath(const QString& folder, const QString& name);
QString JoinPath(const QString& folder, const QString& name, QChar separator);
bool FileExists(const QString& path);
bool FolderExists(const QString& path);
QString FileNamePart(const QString& path);
QString FileNamePart(const QString& path, QChar separator);
QString FolderPart(const QString& path);
QString FolderPart(const QString& path, QChar separator);
