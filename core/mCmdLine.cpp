// SPDX-License-Identifier: GPL-3.0-or-later
#include "mCmdLine.h"

#include "Blancos.h"

#include <array>

namespace {

// Turns the command line, given as one text or as a vector, into process-wide tables that the
// query functions read. Each parse empties the tables, takes the leading switches, then the plain
// arguments, and drops the arguments beyond the limit. Switch names are stored in upper case, and
// HasSwitch raises the wanted name likewise, so case does not matter. JoinArguments goes the other
// way, quoting elements so that the text parser can split them again.
struct Tables {
    int16_t switchCount = 0;
    int16_t argumentCount = 0;
    // One element more than the limit, since the counts are raised before storing and entries
    // start at 1.
    std::array<QString, kMaxSwitches + 1> switchNames;
    std::array<QString, kMaxSwitches + 1> switchValues;
    std::array<QString, kMaxArguments + 1> arguments;
};

Tables& State()
{
    static Tables tables;
    return tables;
}

// Reads one item that may be quoted; s keeps what follows it.
QString TakeItem(QString& s)
{
    QString item;
    if (s.startsWith(u'"')) {
        const qsizetype q = s.indexOf(u'"', 1);
        // Without a closing quote the item runs to the end of the text.
        if (q < 0) {
            item = s.mid(1);
            s.clear();
        } else {
            item = s.mid(1, q - 1);
            s = RecortarBlancos(s.mid(q + 1)).toString();
        }
    } else {
        const qsizetype p = s.indexOf(u' ');
        if (p < 0) {
            item = s;
            s.clear();
        } else {
            item = s.left(p);
            s = RecortarBlancos(s.mid(p)).toString();
        }
    }
    return item;
}

} // namespace

QString DefaultSwitchMarkers()
{
#ifdef Q_OS_WIN
    return QStringLiteral("-/");
#else
    return QStringLiteral("-");
#endif
}

void ParseCmdLine(const QString& text)
{
    ParseCmdLine(text, DefaultSwitchMarkers());
}

void ParseCmdLine(const QString& text, const QString& switchMarkers)
{
    Tables& t = State();
    t = Tables{};
    QString s = text;

    while (!s.isEmpty() && switchMarkers.contains(s.at(0))) {
        // Another switch would be stored past the end of the tables; what is left is read as plain
        // arguments instead.
        if (t.switchCount == kMaxSwitches)
            break;
        const int n = ++t.switchCount;
        const qsizetype sp = s.indexOf(u' ');
        const qsizetype co = s.indexOf(u':');
        // The colon belongs to this switch only if it comes before the first blank. In "-a b:c"
        // the blank is at 2 and the colon at 4, so A has no value and "b:c" remains.
        if (co >= 0 && (sp < 0 || sp > co)) {
            // A value follows the colon.
            t.switchNames[n] = s.mid(1, co - 1).toUpper();
            s = s.mid(co + 1);
            t.switchValues[n] = TakeItem(s);
        } else if (sp >= 0) {
            t.switchNames[n] = s.mid(1, sp - 1).toUpper();
            s = RecortarBlancos(s.mid(sp)).toString();
        } else {
            t.switchNames[n] = s.mid(1).toUpper();
            s.clear();
        }
    }

    s = RecortarBlancos(s).toString();
    while (!s.isEmpty() && t.argumentCount < kMaxArguments)
        t.arguments[++t.argumentCount] = TakeItem(s);
}

void ParseArguments(const QStringList& arguments)
{
    ParseArguments(arguments, DefaultSwitchMarkers());
}

void ParseArguments(const QStringList& arguments, const QString& switchMarkers)
{
    Tables& t = State();
    t = Tables{};
    qsizetype i = 0;
    for (; i < arguments.size() && t.switchCount < kMaxSwitches; ++i) {
        const QString& a = arguments.at(i);
        // The first empty or unmarked element ends the switches for good; a marked one after it is
        // a plain argument.
        if (a.isEmpty() || !switchMarkers.contains(a.at(0)))
            break;
        const int n = ++t.switchCount;
        const qsizetype co = a.indexOf(u':');
        t.switchNames[n] = (co < 0 ? a.mid(1) : a.mid(1, co - 1)).toUpper();
        if (co >= 0)
            t.switchValues[n] = a.mid(co + 1);
    }
    for (; i < arguments.size() && t.argumentCount < kMaxArguments; ++i)
        t.arguments[++t.argumentCount] = arguments.at(i);
}

bool HasSwitch(const QString& name)
{
    const Tables& t = State();
    const QString wanted = name.toUpper();
    for (int i = 1; i <= t.switchCount; ++i) {
        if (t.switchNames[i] == wanted)
            return true;
    }
    return false;
}

QString GetArgument(int n)
{
    const Tables& t = State();
    if (n < 1 || n > t.argumentCount)
        return {};
    return t.arguments[n];
}

int16_t SwitchCount()
{
    return State().switchCount;
}

int16_t ArgumentCount()
{
    return State().argumentCount;
}

QString SwitchNames(int i)
{
    // The bound is the table's size, not the count: entries beyond the count are empty because
    // each parse resets the whole tables.
    return i >= 0 && i <= kMaxSwitches ? State().switchNames[i] : QString();
}

QString SwitchValues(int i)
{
    return i >= 0 && i <= kMaxSwitches ? State().switchValues[i] : QString();
}

QString JoinArguments(const QStringList& arguments)
{
    return JoinArguments(arguments, DefaultSwitchMarkers());
}

QString JoinArguments(const QStringList& arguments, const QString& switchMarkers)
{
    const auto quoted = [](QStringView text) -> QString { return u'"' + text + u'"'; };
    QStringList parts;
    parts.reserve(arguments.size());
    // Only the leading run of switches is read as switches; within it a value
    // with a blank is quoted after its colon, for quoting the whole element
    // would turn the switch into a plain argument, and so into the document path.
    bool inSwitches = true;
    for (const QString& a : arguments) {
        // Once false it stays false, as the parser never returns to switches after a plain
        // argument. Each element adds one part, so the size of parts counts the switches so far
        // and the limit falls where ParseCmdLine has it.
        inSwitches = inSwitches && parts.size() < kMaxSwitches && !a.isEmpty() &&
                     switchMarkers.contains(a.at(0));
        const qsizetype blank = a.indexOf(u' ');
        if (!a.isEmpty() && blank < 0) {
            parts.append(a);
            continue;
        }
        const qsizetype colon = a.indexOf(u':');
        // "-d:a b" becomes -d:"a b", but in "-a b:c" the blank comes first, so the element is
        // quoted whole.
        if (inSwitches && colon >= 0 && colon < blank) {
            parts.append(a.left(colon + 1) + quoted(QStringView(a).sliced(colon + 1)));
        } else {
            parts.append(quoted(a));
            // An element quoted whole begins with the quote, not a marker, so ParseCmdLine stops
            // reading switches here too.
            inSwitches = false;
        }
    }
    return parts.join(u' ');
}
