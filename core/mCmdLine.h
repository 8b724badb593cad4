#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// The command line tables, filled once at start by ParseCmdLine and read-only
// afterwards. Entry 0 of every table is the empty text.
inline constexpr int kMaxSwitches = 20;
inline constexpr int kMaxArguments = 10;

// The characters that open a switch. On Windows "-" and "/"; elsewhere only
// "-", because there an absolute path begins with "/".
QString DefaultSwitchMarkers();

void ParseCmdLine(const QString& text);
void ParseCmdLine(const QString& text, const QString& switchMarkers);
bool HasSwitch(const QString& name);
QString GetArgument(int n);

int16_t SwitchCount();
int16_t ArgumentCount();
QString SwitchNames(int i);
QString SwitchValues(int i);

// The argument vector (without the program itself) joined into the one text that
// ParseCmdLine reads back into the same switches and arguments: an element holding
// a blank, or an empty one, is put in double quotes (a leading switch only its value).
QString JoinArguments(const QStringList& arguments);
QString JoinArguments(const QStringList& arguments, const QString& switchMarkers);
