// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The command line tables, filled once at start by ParseCmdLine and read-only
// afterwards. Entry 0 of every table is the empty text.
inline constexpr int kMaxOpciones = 20;
inline constexpr int kMaxArgumentos = 10;

// The characters that open a switch. On Windows "-" and "/"; elsewhere only
// "-", because there an absolute path begins with "/".
QString MarcadoresDeOpcion();

void ParseCmdLine(const QString& text);
void ParseCmdLine(const QString& text, const QString& switchMarkers);
// Fills the same tables from the argument vector as the system passed it (the
// program's own name left out): the leading elements that begin with a switch
// marker are the switches (a value after the first ":"), the rest are the plain
// arguments, each exactly as given. No element is split, joined or unquoted,
// so a file name holding blanks or double quotes stays that name.
void AnalizarArgumentos(const QStringList& arguments);
void AnalizarArgumentos(const QStringList& arguments, const QString& switchMarkers);
bool HasSwitch(const QString& name);
QString GetArgument(int n);

int16_t SwitchCount();
int16_t ArgumentCount();
QString SwitchNames(int i);
QString SwitchValues(int i);

// The argument vector (without the program itself) joined into the one text that
// ParseCmdLine reads back into the same switches and arguments: an element holding
// a blank, or an empty one, is put in double quotes (a leading switch only its value).
QString UnirArgumentos(const QStringList& arguments);
QString UnirArgumentos(const QStringList& arguments, const QString& switchMarkers);
