// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mCmdLine.h"
#include "fuzz/FuzzComun.h"

namespace {

// Parses the text, then reads the result back through the free functions: counts must stay within
// their limits, and index 0 and those past the count must read as empty.
void Comprobar(const QString& text, const QString& marcas)
{
    ParseCmdLine(text, marcas);
    const int switches = SwitchCount();
    const int argumentos = ArgumentCount();
    FUZZ_CHECK(switches >= 0 && switches <= kMaxOpciones);
    FUZZ_CHECK(argumentos >= 0 && argumentos <= kMaxArgumentos);
    FUZZ_CHECK(SwitchNames(0).isEmpty() && SwitchValues(0).isEmpty());
    FUZZ_CHECK(GetArgument(0).isEmpty());
    // Runs one past the maximum, so an index beyond the last slot is tried even when all are
    // filled.
    for (int i = switches + 1; i <= kMaxOpciones + 1; ++i)
        FUZZ_CHECK(SwitchNames(i).isEmpty() && SwitchValues(i).isEmpty());
    for (int n = argumentos + 1; n <= kMaxArgumentos + 1; ++n)
        FUZZ_CHECK(GetArgument(n).isEmpty());
    for (int n = 1; n <= argumentos; ++n)
        (void)GetArgument(n).size();
    // The answers are not compared with anything; these calls matter only for a crash or a
    // sanitizer report.
    for (int i = 1; i <= switches; ++i)
        (void)HasSwitch(SwitchNames(i));
    (void)HasSwitch(text);
    (void)HasSwitch(QStringLiteral("debug"));
}

// The bytes as an argument vector, split at NUL as the system would pass it:
// every plain argument is one element exactly as given, in order.
void ComprobarVector(const QString& text)
{
    // An empty text splits into one empty element, not into an empty list.
    const QStringList argv = text.split(QChar(u'\0'));
    AnalizarArgumentos(argv, QStringLiteral("-"));
    const int switches = SwitchCount();
    FUZZ_CHECK(switches >= 0 && switches <= kMaxOpciones && switches <= argv.size());
    for (int i = 1; i <= switches; ++i)
        FUZZ_CHECK(argv.at(i - 1).startsWith(u'-'));
    // Switches come first: for "-a", "x", "y" with one switch counted, argument 1 must be element
    // 1, "x".
    for (int n = 1; n <= ArgumentCount(); ++n)
        FUZZ_CHECK(GetArgument(n) == argv.at(switches + n - 1));
    // Whatever was not counted as a switch must be an argument, up to the limit.
    FUZZ_CHECK(ArgumentCount() == qMin<qsizetype>(kMaxArgumentos, argv.size() - switches));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const QString& text : {ComoUtf8(data, size), ComoUtf16(data, size)}) {
        Comprobar(text, QStringLiteral("-"));
        Comprobar(text, QStringLiteral("-/"));
        ComprobarVector(text);
    }
    return 0;
}
