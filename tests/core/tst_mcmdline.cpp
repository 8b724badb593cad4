// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/mCmdLine.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Passed explicitly so that slash switches are tested on every platform. Off Windows the default
// is the dash alone.
const QString kWindowsMarkers = u"-/"_s;

QStringList Switches()
{
    QStringList out;
    // The tables count from 1 up to and including the count. A switch without a value is listed as
    // "A=", which keeps it apart from a plain text.
    for (int i = 1; i <= SwitchCount(); ++i)
        out << SwitchNames(i) + u'=' + SwitchValues(i);
    return out;
}

QStringList Arguments()
{
    QStringList out;
    for (int i = 1; i <= ArgumentCount(); ++i)
        out << GetArgument(i);
    return out;
}

QString Repeated(const QString& piece, int times)
{
    QStringList parts;
    // The piece must contain %1, which takes the running number: Repeated("-s%1", 3) gives "-s1
    // -s2 -s3".
    for (int i = 1; i <= times; ++i)
        parts << piece.arg(i);
    return parts.join(u' ');
}
} // namespace

// Checks the two ways of reading a command line: ParseCmdLine takes one text, AnalizarArgumentos a
// list that is already split. Both fill the same process-wide tables, which the helpers Switches
// and Arguments read back as lists, so a test must parse before it reads. UnirArgumentos is the
// way from a list to a text, and joinedArgumentsParseBack checks that parsing undoes it. Most
// tests name the marker characters themselves, so their results do not depend on the platform.
class TestCmdLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void tablesBeyondTheCountsAreEmpty();
    void hasSwitchIgnoresCase_data();
    void hasSwitchIgnoresCase();
    void absolutePathIsADocumentWhereSlashStartsAPath();
    void joinedArgumentsParseBack_data();
    void joinedArgumentsParseBack();
    void joinArguments_data();
    void joinArguments();
    void parseArguments_data();
    void parseArguments();
};

void TestCmdLine::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("empty") << QString() << QStringList() << QStringList();
    QTest::newRow("switch then document")
        << u"-debug notas.txt"_s << QStringList{u"DEBUG="_s} << QStringList{u"notas.txt"_s};
    // The colon in "C:\tmp\a.txt" has no meaning here, because the path does not begin with a
    // marker and so is an argument.
    QTest::newRow("slash switch, backslash path")
        << uR"(/NoAutoSave C:\tmp\a.txt)"_s << QStringList{u"NOAUTOSAVE="_s}
        << QStringList{uR"(C:\tmp\a.txt)"_s};
    QTest::newRow("colon without value") << u"-a:"_s << QStringList{u"A="_s} << QStringList();
    QTest::newRow("empty name with value") << u"-:x"_s << QStringList{u"=x"_s} << QStringList();
    // Quotes right after the colon let the value hold a blank. They are dropped from the value,
    // and reading goes on after the closing one.
    QTest::newRow("quoted value") << uR"(-a:"x y" z)"_s << QStringList{u"A=x y"_s}
                                  << QStringList{u"z"_s};
    // Without a closing quote the value runs to the end of the text, so "z" belongs to it and no
    // argument is left.
    QTest::newRow("quoted value without closing quote")
        << uR"(-a:"x y z)"_s << QStringList{u"A=x y z"_s} << QStringList();
    QTest::newRow("value ends at a blank")
        << u"-a:b c"_s << QStringList{u"A=b"_s} << QStringList{u"c"_s};
    // The blank ends the switch, so "b:c" stands alone. It has no marker and is therefore an
    // argument, colon included.
    QTest::newRow("blank before the colon")
        << u"-a b:c"_s << QStringList{u"A="_s} << QStringList{u"b:c"_s};
    // The first colon separates name and value; a later one belongs to the value.
    QTest::newRow("value holds a further colon")
        << u"-a:b:c"_s << QStringList{u"A=b:c"_s} << QStringList();
    QTest::newRow("several switches, blanks between")
        << u"-a   /b:1   -c  doc"_s << QStringList{u"A="_s, u"B=1"_s, u"C="_s}
        << QStringList{u"doc"_s};
    QTest::newRow("quoted argument with blank")
        << uR"("C:\Mis documentos\t.txt" otro)"_s << QStringList()
        << QStringList{uR"(C:\Mis documentos\t.txt)"_s, u"otro"_s};
    QTest::newRow("quote without closing")
        << uR"("sin cierre)"_s << QStringList() << QStringList{u"sin cierre"_s};
    // A closing quote ends the argument even with no blank behind it, so "c" starts the next one.
    QTest::newRow("text right after a closing quote")
        << uR"("a b"c d)"_s << QStringList() << QStringList{u"a b"_s, u"c"_s, u"d"_s};
    // An empty quoted argument takes a place of its own, which makes "doc" the second argument and
    // not the first.
    QTest::newRow("empty quoted argument")
        << uR"("" doc)"_s << QStringList() << QStringList{QString(), u"doc"_s};
    QTest::newRow("switch after an argument is an argument")
        << u"x -debug"_s << QStringList() << QStringList{u"x"_s, u"-debug"_s};
    // Switches are read from the very start of the text. A blank there is no marker, so that stage
    // ends with nothing, and "-debug" is then read as an argument.
    QTest::newRow("leading blank stops the switches")
        << u" -debug x"_s << QStringList() << QStringList{u"-debug"_s, u"x"_s};
    QTest::newRow("only the first character is the marker")
        << u"--debug"_s << QStringList{u"-DEBUG="_s} << QStringList();
    // Just the blank separates items. A tab stays in the switch name and is kept by the
    // upper-casing.
    QTest::newRow("tab is part of the text")
        << u"-a\tb c"_s << QStringList{u"A\tB="_s} << QStringList{u"c"_s};
    QTest::newRow("name upper-cased beyond ASCII")
        << u"-sueño"_s << QStringList{u"SUEÑO="_s} << QStringList();

    // The table of switches holds 20 entries. A 21st is not lost: it ends the switches and is read
    // as an argument with its marker.
    QStringList twenty;
    for (int i = 1; i <= 20; ++i)
        twenty << u"S%1="_s.arg(i);
    QTest::newRow("21 switches: the last is an argument")
        << Repeated(u"-s%1"_s, 21) << twenty << QStringList{u"-s21"_s};
    QStringList ten;
    for (int i = 1; i <= 10; ++i)
        ten << u"a%1"_s.arg(i);
    // Arguments beyond the tenth are dropped, here "a11" and "a12", unlike a surplus switch.
    QTest::newRow("12 arguments: ten are kept") << Repeated(u"a%1"_s, 12) << QStringList() << ten;
}

void TestCmdLine::parse()
{
    QFETCH(QString, text);
    QFETCH(QStringList, switches);
    QFETCH(QStringList, arguments);
    // Replaces whatever the previous row left in the tables, so the rows may run in any order.
    ParseCmdLine(text, kWindowsMarkers);
    QCOMPARE(Switches(), switches);
    QCOMPARE(Arguments(), arguments);
}

void TestCmdLine::tablesBeyondTheCountsAreEmpty()
{
    // Fills three entries in both tables, so that the shorter line after it has something to leave
    // behind by mistake.
    ParseCmdLine(u"-a:1 -b:2 -c:3 x y z"_s, kWindowsMarkers);
    ParseCmdLine(u"-d:4 w"_s, kWindowsMarkers);
    QCOMPARE(SwitchCount(), 1);
    QCOMPARE(ArgumentCount(), 1);
    // Index 0 lies below the first entry, 2 and 3 held the old switches, and 20 is the last place.
    // Each must read as an empty text.
    for (int i : {0, 2, 3, 20}) {
        QCOMPARE(SwitchNames(i), QString());
        QCOMPARE(SwitchValues(i), QString());
    }
    // 10 is the last place for an argument, while 11 and -1 lie outside the table. They must give
    // an empty text too.
    for (int i : {0, 2, 3, 10, 11, -1})
        QCOMPARE(GetArgument(i), QString());
    // An old switch must not be found any more, whether or not its name was still in the table.
    QVERIFY(!HasSwitch(u"a"_s));
    QVERIFY(HasSwitch(u"d"_s));
}

void TestCmdLine::hasSwitchIgnoresCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("has");
    QTest::newRow("upper on the line") << u"-DEBUG"_s << u"debug"_s << true;
    QTest::newRow("mixed on the line") << u"/Debug"_s << u"debug"_s << true;
    QTest::newRow("mixed asked") << u"-noautosave"_s << u"NoAutoSave"_s << true;
    QTest::newRow("switch with a value") << u"-vista:si doc"_s << u"vista"_s << true;
    // The whole name is compared, so a longer switch that begins with the name asked for does not
    // count.
    QTest::newRow("a prefix is not the switch") << u"-debugger"_s << u"debug"_s << false;
    // The second dash belongs to the name, which is therefore "-DEBUG".
    QTest::newRow("doubled marker") << u"--debug"_s << u"debug"_s << false;
    QTest::newRow("plain argument") << u"debug"_s << u"debug"_s << false;
    // With no switches read, an empty name must not match the empty texts of unused entries.
    QTest::newRow("empty line, empty name") << QString() << QString() << false;
}

void TestCmdLine::hasSwitchIgnoresCase()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(bool, has);
    ParseCmdLine(text, kWindowsMarkers);
    QCOMPARE(HasSwitch(name), has);
}

// Where paths begin with "/", a slash must not open a switch: an absolute
// document path would otherwise be taken for one and the timers never saved.
void TestCmdLine::absolutePathIsADocumentWhereSlashStartsAPath()
{
    // With the dash as the only marker, the slash ends the switches and the path becomes the first
    // argument.
    ParseCmdLine(u"-noautosave /home/ana/t.txt"_s, u"-"_s);
    QCOMPARE(Switches(), QStringList{u"NOAUTOSAVE="_s});
    QCOMPARE(GetArgument(1), u"/home/ana/t.txt"_s);

    // The same with the path at the very start, where a slash marker would have made it a switch.
    ParseCmdLine(u"/home/ana/t.txt"_s, u"-"_s);
    QCOMPARE(SwitchCount(), 0);
    QCOMPARE(GetArgument(1), u"/home/ana/t.txt"_s);

#ifndef Q_OS_WIN
    QCOMPARE(MarcadoresDeOpcion(), u"-"_s);
    // Parses without naming the markers, so this goes through the default checked in the line
    // before.
    ParseCmdLine(u"/home/ana/t.txt -debug"_s);
    QCOMPARE(GetArgument(1), u"/home/ana/t.txt"_s);
#else
    QCOMPARE(MarcadoresDeOpcion(), u"-/"_s);
#endif
}

// The program's argument vector is joined into one text and read back by
// ParseCmdLine; what the user passed must come back as the same items.
void TestCmdLine::joinedArgumentsParseBack_data()
{
    QTest::addColumn<QStringList>("argv");
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("plain") << QStringList{u"-debug"_s, u"/home/ana/t.txt"_s}
                           << QStringList{u"DEBUG="_s} << QStringList{u"/home/ana/t.txt"_s};
    // Joined, the second element is put in quotes, so its blank does not split it on the way back.
    QTest::newRow("document with blanks")
        << QStringList{u"-vista"_s, u"/home/ana/Mis notas.txt"_s, u"otro"_s}
        << QStringList{u"VISTA="_s} << QStringList{u"/home/ana/Mis notas.txt"_s, u"otro"_s};
    // Joined, this reads -titulo:"Mi lista". Quotes around the whole element would hide the marker
    // and make it an argument.
    QTest::newRow("switch value with a blank")
        << QStringList{u"-titulo:Mi lista"_s, u"notas.txt"_s} << QStringList{u"TITULO=Mi lista"_s}
        << QStringList{u"notas.txt"_s};
    // Written as a pair of quotes; without them the element would vanish and "notas.txt" would
    // move up to first place.
    QTest::newRow("empty element keeps its place")
        << QStringList{QString(), u"notas.txt"_s} << QStringList()
        << QStringList{QString(), u"notas.txt"_s};
    // The argument "x" ends the switches, so the last element has to come back whole and not as a
    // name with a value.
    QTest::newRow("argument with a colon and a blank after switches")
        << QStringList{u"-debug"_s, u"x"_s, u"-y:a b"_s} << QStringList{u"DEBUG="_s}
        << QStringList{u"x"_s, u"-y:a b"_s};
    // A name cannot hold a blank in the text form, so "-a b" can come back unchanged only as an
    // argument. That ends the switches, and "-c:d e" has to follow as an argument as well.
    QTest::newRow("switch name with a blank ends the switches")
        << QStringList{u"-a b"_s, u"-c:d e"_s} << QStringList()
        << QStringList{u"-a b"_s, u"-c:d e"_s};
}

void TestCmdLine::joinedArgumentsParseBack()
{
    QFETCH(QStringList, argv);
    QFETCH(QStringList, switches);
    QFETCH(QStringList, arguments);
    // Both calls need the same markers, since joining must judge what is a switch just as parsing
    // will.
    ParseCmdLine(UnirArgumentos(argv, u"-"_s), u"-"_s);
    QCOMPARE(Switches(), switches);
    QCOMPARE(Arguments(), arguments);
}

void TestCmdLine::joinArguments_data()
{
    QTest::addColumn<QStringList>("argv");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << QStringList() << QString();
    // Elements that need no quotes get none, and one blank is put between them.
    QTest::newRow("blank-free elements as they are")
        << QStringList{u"-debug"_s, u"a.txt"_s} << u"-debug a.txt"_s;
    QTest::newRow("element with a blank quoted")
        << QStringList{u"Mis notas.txt"_s} << uR"("Mis notas.txt")"_s;
    QTest::newRow("empty element quoted") << QStringList{QString(), u"x"_s} << uR"("" x)"_s;
    QTest::newRow("leading switch: only its value quoted")
        << QStringList{u"-t:a b"_s} << uR"(-t:"a b")"_s;
}

void TestCmdLine::joinArguments()
{
    QFETCH(QStringList, argv);
    QFETCH(QString, text);
    QCOMPARE(UnirArgumentos(argv, u"-"_s), text);
}

void TestCmdLine::parseArguments_data()
{
    QTest::addColumn<QStringList>("argv");
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QStringList>("arguments");
    const QStringList none;
    // Quotes have no meaning in a list that is already split, so they stay in the name and the
    // blanks do not cut it.
    QTest::newRow("a name with a double quote and a blank is that name")
        << QStringList{u"my \"doc\" x.txt"_s} << none << QStringList{u"my \"doc\" x.txt"_s};
    QTest::newRow("quotes around a name are part of it")
        << QStringList{u"\"a b\""_s} << none << QStringList{u"\"a b\""_s};
    // No blanks are skipped or trimmed here, unlike in ParseCmdLine, where a leading blank is
    // passed over.
    QTest::newRow("blanks at the ends are kept")
        << QStringList{u" notas.txt "_s} << none << QStringList{u" notas.txt "_s};
    QTest::newRow("switches, then the document")
        << QStringList{u"-debug"_s, u"-NoAutoSave"_s, u"/home/ana/t.txt"_s}
        << QStringList{u"DEBUG="_s, u"NOAUTOSAVE="_s} << QStringList{u"/home/ana/t.txt"_s};
    // The value runs to the end of the element, blank included, without any quotes.
    QTest::newRow("a value is all after the first colon")
        << QStringList{u"-a:b:c d"_s, u"x"_s} << QStringList{u"A=b:c d"_s} << QStringList{u"x"_s};
    QTest::newRow("empty value, empty name")
        << QStringList{u"-a:"_s, u"-:x"_s} << QStringList{u"A="_s, u"=x"_s} << none;
    // Marker, name and value are cut from a single character, which leaves name and value empty.
    // It still counts as a switch, so "x" is the first argument.
    QTest::newRow("a lone marker is a switch without a name")
        << QStringList{u"-"_s, u"x"_s} << QStringList{u"="_s} << QStringList{u"x"_s};
    QTest::newRow("a double marker is part of the name")
        << QStringList{u"--debug"_s} << QStringList{u"-DEBUG="_s} << none;
    QTest::newRow("switches only before the first argument")
        << QStringList{u"x"_s, u"-debug"_s} << none << QStringList{u"x"_s, u"-debug"_s};
    QTest::newRow("an empty element is an empty argument")
        << QStringList{QString(), u"notas.txt"_s} << none << QStringList{QString(), u"notas.txt"_s};
    QTest::newRow("an absolute path is an argument")
        << QStringList{u"/tmp/a b.txt"_s} << none << QStringList{u"/tmp/a b.txt"_s};
    // The limits are those of ParseCmdLine: after S1 to S20 the element "-s21" becomes an
    // argument, with its dash and in its own case.
    QStringList veintiuno, switches, diez;
    for (int i = 1; i <= 21; ++i)
        veintiuno << u"-s%1"_s.arg(i);
    for (int i = 1; i <= 20; ++i)
        switches << u"S%1="_s.arg(i);
    QTest::newRow("the 21st switch is an argument")
        << veintiuno << switches << QStringList{u"-s21"_s};
    QStringList doce;
    for (int i = 1; i <= 12; ++i)
        doce << u"a%1"_s.arg(i);
    // The expected list is "a1" to "a10"; the last two elements are dropped.
    QTest::newRow("ten arguments at most") << doce << none << doce.mid(0, 10);
}

// Where the system passes the arguments split, each one is taken as it is:
// nothing is joined into a text and read back, which once turned
// «my "doc" x.txt» into «my ».
void TestCmdLine::parseArguments()
{
    QFETCH(QStringList, argv);
    QFETCH(QStringList, switches);
    QFETCH(QStringList, arguments);
    // Fills the tables that ParseCmdLine fills, so the same helpers read the result.
    AnalizarArgumentos(argv, u"-"_s);
    QCOMPARE(Switches(), switches);
    QCOMPARE(Arguments(), arguments);
}

QTEST_GUILESS_MAIN(TestCmdLine)
#include "tst_mcmdline.moc"
