#include "FuzzComun.h"
#include "mCmdLine.h"

namespace {

void Comprobar(const QString& text, const QString& marcas)
{
    ParseCmdLine(text, marcas);
    const int switches = SwitchCount();
    const int argumentos = ArgumentCount();
    FUZZ_CHECK(switches >= 0 && switches <= kMaxSwitches);
    FUZZ_CHECK(argumentos >= 0 && argumentos <= kMaxArguments);
    FUZZ_CHECK(SwitchNames(0).isEmpty() && SwitchValues(0).isEmpty());
    FUZZ_CHECK(GetArgument(0).isEmpty());
    for (int i = switches + 1; i <= kMaxSwitches + 1; ++i)
        FUZZ_CHECK(SwitchNames(i).isEmpty() && SwitchValues(i).isEmpty());
    for (int n = argumentos + 1; n <= kMaxArguments + 1; ++n)
        FUZZ_CHECK(GetArgument(n).isEmpty());
    for (int n = 1; n <= argumentos; ++n)
        (void)GetArgument(n).size();
    for (int i = 1; i <= switches; ++i)
        (void)HasSwitch(SwitchNames(i));
    (void)HasSwitch(text);
    (void)HasSwitch(QStringLiteral("debug"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const QString& text : {ComoUtf8(data, size), ComoUtf16(data, size)}) {
        Comprobar(text, QStringLiteral("-"));
        Comprobar(text, QStringLiteral("-/"));
    }
    return 0;
}
