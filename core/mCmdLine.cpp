// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mCmdLine.h"

#include "core/Blancos.h"

#include <array>

namespace {

// Splits a command line into its leading switches and the plain arguments after them, and keeps
// both in one table shared by the whole program. Each parse, from a single string or from a list,
// replaces that table, so the lookups answer for the latest parse and find nothing before the
// first. UnirArgumentos goes the other way, quoting a list by the rules ParseCmdLine reads.
// Entries count from 1, slot 0 stays empty, and switch names are held in upper case.
struct Tablas {
    int16_t switchCount = 0;
    int16_t argumentCount = 0;
    std::array<QString, kMaxOpciones + 1> switchNames;
    std::array<QString, kMaxOpciones + 1> switchValues;
    std::array<QString, kMaxArgumentos + 1> arguments;
};

Tablas& LasTablas()
{
    static Tablas tables;
    return tables;
}

// Reads one item that may be quoted; s keeps what follows it.
QString TomarElemento(QString& s)
{
    QString item;
    // Quotes count only at the start of an item: "a b" c yields a b and leaves c, while a quote
    // further in is an ordinary character. An unclosed quote takes all the remaining text.
    if (s.startsWith(u'"')) {
        const qsizetype q = s.indexOf(u'"', 1);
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

QString MarcadoresDeOpcion()
{
#ifdef Q_OS_WIN
    return QStringLiteral("-/");
#else
    return QStringLiteral("-");
#endif
}

void ParseCmdLine(const QString& text)
{
    ParseCmdLine(text, MarcadoresDeOpcion());
}

void ParseCmdLine(const QString& text, const QString& switchMarkers)
{
    Tablas& t = LasTablas();
    t = Tablas{};
    QString s = text;

    while (!s.isEmpty() && switchMarkers.contains(s.at(0))) {
        // With the table full, the remaining switches are read as plain arguments.
        if (t.switchCount == kMaxOpciones)
            break;
        const int n = ++t.switchCount;
        const qsizetype sp = s.indexOf(u' ');
        const qsizetype co = s.indexOf(u':');
        // The colon belongs to this switch only when it comes before the first blank. In -a x:y it
        // is part of the next item, so A gets no value; -f:"a b" c gives F the value a b and
        // leaves c.
        if (co >= 0 && (sp < 0 || sp > co)) {
            // A value follows the colon.
            t.switchNames[n] = s.mid(1, co - 1).toUpper();
            s = s.mid(co + 1);
            t.switchValues[n] = TomarElemento(s);
        } else if (sp >= 0) {
            t.switchNames[n] = s.mid(1, sp - 1).toUpper();
            s = RecortarBlancos(s.mid(sp)).toString();
        } else {
            t.switchNames[n] = s.mid(1).toUpper();
            s.clear();
        }
    }

    s = RecortarBlancos(s).toString();
    // Arguments beyond the limit are dropped.
    while (!s.isEmpty() && t.argumentCount < kMaxArgumentos)
        t.arguments[++t.argumentCount] = TomarElemento(s);
}

void AnalizarArgumentos(const QStringList& arguments)
{
    AnalizarArgumentos(arguments, MarcadoresDeOpcion());
}

void AnalizarArgumentos(const QStringList& arguments, const QString& switchMarkers)
{
    Tablas& t = LasTablas();
    t = Tablas{};
    qsizetype i = 0;
    for (; i < arguments.size() && t.switchCount < kMaxOpciones; ++i) {
        const QString& a = arguments.at(i);
        // The elements arrive already separated, so blanks and quotes in them are kept as they
        // are. The first element that is empty or has no marker ends the switches; later ones are
        // arguments even with a marker.
        if (a.isEmpty() || !switchMarkers.contains(a.at(0)))
            break;
        const int n = ++t.switchCount;
        // The first colon splits, so a value may hold more of them: -f:x:y gives F the value x:y.
        const qsizetype co = a.indexOf(u':');
        t.switchNames[n] = (co < 0 ? a.mid(1) : a.mid(1, co - 1)).toUpper();
        if (co >= 0)
            t.switchValues[n] = a.mid(co + 1);
    }
    for (; i < arguments.size() && t.argumentCount < kMaxArgumentos; ++i)
        t.arguments[++t.argumentCount] = arguments.at(i);
}

bool HasSwitch(const QString& name)
{
    const Tablas& t = LasTablas();
    const QString wanted = name.toUpper();
    for (int i = 1; i <= t.switchCount; ++i) {
        if (t.switchNames[i] == wanted)
            return true;
    }
    return false;
}

QString GetArgument(int n)
{
    const Tablas& t = LasTablas();
    // The empty result also stands for an argument that is itself empty; ArgumentCount tells the
    // two apart.
    if (n < 1 || n > t.argumentCount)
        return {};
    return t.arguments[n];
}

int16_t SwitchCount()
{
    return LasTablas().switchCount;
}

int16_t ArgumentCount()
{
    return LasTablas().argumentCount;
}

QString SwitchNames(int i)
{
    // The bound is the array's size, not the number of switches read, so an unused slot gives an
    // empty string.
    return i >= 0 && i <= kMaxOpciones ? LasTablas().switchNames[i] : QString();
}

QString SwitchValues(int i)
{
    return i >= 0 && i <= kMaxOpciones ? LasTablas().switchValues[i] : QString();
}

QString UnirArgumentos(const QStringList& arguments)
{
    return UnirArgumentos(arguments, MarcadoresDeOpcion());
}

QString UnirArgumentos(const QStringList& arguments, const QString& switchMarkers)
{
    const auto quoted = [](QStringView text) -> QString { return u'"' + text + u'"'; };
    QStringList parts;
    parts.reserve(arguments.size());
    // Only the leading run of switches is read as switches; within it a value
    // with a blank is quoted after its colon, for quoting the whole element
    // would turn the switch into a plain argument, and so into the document path.
    bool inSwitches = true;
    for (const QString& a : arguments) {
        // Each pass adds one part, so the size of parts is the number of elements before this one,
        // and the run of switches ends at the same limit as in ParseCmdLine.
        inSwitches = inSwitches && parts.size() < kMaxOpciones && !a.isEmpty() &&
                     switchMarkers.contains(a.at(0));
        const qsizetype blank = a.indexOf(u' ');
        // An empty element goes on to be written as a pair of quotes; bare, it would vanish
        // between the blanks.
        if (!a.isEmpty() && blank < 0) {
            parts.append(a);
            continue;
        }
        const qsizetype colon = a.indexOf(u':');
        // -f:a b becomes -f:"a b". With the blank before the colon, as in -a b:c, the whole
        // element is quoted.
        if (inSwitches && colon >= 0 && colon < blank) {
            parts.append(a.left(colon + 1) + quoted(QStringView(a).sliced(colon + 1)));
        } else {
            parts.append(quoted(a));
            // ParseCmdLine stops reading switches at an opening quote, so what follows must be
            // quoted as plain arguments too.
            inSwitches = false;
        }
    }
    return parts.join(u' ');
}
