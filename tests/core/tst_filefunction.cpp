// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FileFunction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Checks the path functions on plain texts and the existence functions on real files in a
// temporary folder. Qt Test runs initTestCase first, and the files it creates there are what
// fileExists, folderExists and relativePathsAndEmptyPath look up, so no test may remove or rename
// them. Each function ending in _data fills a table, and the function of the same name runs once
// per row. The tests of splitting and joining touch no disk, so their paths need not exist.
class TestFileFunction : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void backslashPaths_data();
    void backslashPaths();
    void slashPaths_data();
    void slashPaths();
    void folderPartAndJoinPathRoundTrip_data();
    void folderPartAndJoinPathRoundTrip();
    void platformSeparatorIsTheDefault();
    void fileExists_data();
    void fileExists();
    void folderExists_data();
    void folderExists();
    void relativePathsAndEmptyPath();

private:
    QString path(const QString& name) const { return m_dir.path() + u'/' + name; }
    // Removes the folder and its contents when the test object is destroyed, so no test has to
    // clean up.
    QTemporaryDir m_dir;
};

void TestFileFunction::initTestCase()
{
    // A failure in initTestCase keeps Qt Test from running the test functions, which would
    // otherwise report misleading misses.
    QVERIFY(m_dir.isValid());
    // The folder has to exist before the loop, because opening a file for writing does not create
    // the folders on its way.
    QVERIFY(QDir(m_dir.path()).mkdir(u"carpeta"_s));
    for (const QString& name : {u"notas.txt"_s, u".oculto"_s, u"carpeta/dentro.txt"_s}) {
        QFile f(path(name));
        // Opening for writing creates an empty file, and the destructor of f closes it. The tests
        // ask about existence, so the content does not matter.
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
}

// JoinPath, FileNamePart and FolderPart with the backslash, as on Windows.
void TestFileFunction::backslashPaths_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("joined");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("folderPart");
    QTest::newRow("folder without trailing separator")
        << uR"(C:\prog)"_s << uR"(snd\Alarma.wav)"_s << uR"(C:\prog\snd\Alarma.wav)"_s
        << u"Alarma.wav"_s << uR"(C:\prog\snd)"_s;
    QTest::newRow("folder with trailing separator")
        << uR"(C:\prog\)"_s << uR"(snd\Alarma.wav)"_s << uR"(C:\prog\snd\Alarma.wav)"_s
        << u"Alarma.wav"_s << uR"(C:\prog\snd)"_s;
    // An empty folder still gets its separator, which is why the split gives back an empty folder
    // and not a lone backslash.
    QTest::newRow("empty folder is the root")
        << QString() << u"a.txt"_s << uR"(\a.txt)"_s << u"a.txt"_s << QString();
    // With an empty name the joined text ends in the separator. FolderPart cuts before it, so the
    // drive comes back as "C:" and not as "C:\".
    QTest::newRow("drive root") << u"C:"_s << QString() << uR"(C:\)"_s << QString() << u"C:"_s;
    QTest::newRow("folder path ends in a separator")
        << uR"(C:\dir)"_s << QString() << uR"(C:\dir\)"_s << QString() << uR"(C:\dir)"_s;
    // Just the given separator cuts: the text splits at its one backslash, and the slashes stay
    // inside both parts.
    QTest::newRow("slash is no separator here")
        << u"a/b"_s << u"c/d"_s << uR"(a/b\c/d)"_s << u"c/d"_s << u"a/b"_s;
}

void TestFileFunction::backslashPaths()
{
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, joined);
    QFETCH(QString, fileName);
    QFETCH(QString, folderPart);
    // Passed explicitly so that these rows give the same results on every platform.
    const QChar sep = u'\\';
    QCOMPARE(JoinPath(folder, name, sep), joined);
    // Both splits start from the expected text and not from the result of JoinPath, so they are
    // checked on their own.
    QCOMPARE(FileNamePart(joined, sep), fileName);
    QCOMPARE(FolderPart(joined, sep), folderPart);
}

void TestFileFunction::slashPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("folderPart");
    QTest::newRow("absolute") << u"/home/ana/t.txt"_s << u"t.txt"_s << u"/home/ana"_s;
    // The last separator is the first character, so nothing is left in front of it. The folder is
    // as empty as for "abc" below, and FolderPart alone does not tell the two apart.
    QTest::newRow("in the root") << u"/t.txt"_s << u"t.txt"_s << QString();
    QTest::newRow("the root") << u"/"_s << QString() << QString();
    QTest::newRow("relative") << u"snd/Alarma.wav"_s << u"Alarma.wav"_s << u"snd"_s;
    QTest::newRow("name only") << u"abc"_s << u"abc"_s << QString();
    // Nothing follows the last separator: the name is empty, and "ana" belongs to the folder.
    QTest::newRow("trailing separator") << u"/home/ana/"_s << QString() << u"/home/ana"_s;
    QTest::newRow("backslash is part of a name")
        << uR"(/tmp/a\b.txt)"_s << uR"(a\b.txt)"_s << u"/tmp"_s;
}

void TestFileFunction::slashPaths()
{
    QFETCH(QString, path);
    QFETCH(QString, fileName);
    QFETCH(QString, folderPart);
    QCOMPARE(FileNamePart(path, u'/'), fileName);
    QCOMPARE(FolderPart(path, u'/'), folderPart);
}

// An empty folder stands for the root, so splitting a path and joining its parts
// gives the path again, at the root too.
void TestFileFunction::folderPartAndJoinPathRoundTrip_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QChar>("sep");
    QTest::newRow("slash, nested") << u"/home/ana/t.txt"_s << QChar(u'/');
    QTest::newRow("slash, root") << u"/t.txt"_s << QChar(u'/');
    QTest::newRow("backslash, drive") << uR"(C:\t.txt)"_s << QChar(u'\\');
    QTest::newRow("backslash, root") << uR"(\t.txt)"_s << QChar(u'\\');
}

void TestFileFunction::folderPartAndJoinPathRoundTrip()
{
    QFETCH(QString, path);
    QFETCH(QChar, sep);
    // This holds for paths that contain a separator. A bare "abc" has an empty folder part and
    // would be joined as "/abc", so the table has no such row.
    QCOMPARE(JoinPath(FolderPart(path, sep), FileNamePart(path, sep), sep), path);
}

void TestFileFunction::platformSeparatorIsTheDefault()
{
#ifdef Q_OS_WIN
    QCOMPARE(SeparadorDeRuta(), QChar(u'\\'));
#else
    QCOMPARE(SeparadorDeRuta(), QChar(u'/'));
#endif
    // The expected texts are built from the platform's own separator, so the four comparisons
    // below hold on each system.
    const QString sep(SeparadorDeRuta());
    QCOMPARE(JoinPath(u"prog"_s, u"snd"_s), u"prog"_s + sep + u"snd"_s);
    // A folder that already ends in the separator must not get a second one.
    QCOMPARE(JoinPath(u"prog"_s + sep, u"snd"_s), u"prog"_s + sep + u"snd"_s);
    QCOMPARE(FileNamePart(u"a"_s + sep + u"b"_s), u"b"_s);
    QCOMPARE(FolderPart(u"a"_s + sep + u"b"_s), u"a"_s);
}

void TestFileFunction::fileExists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("a file") << u"notas.txt"_s << true;
    QTest::newRow("a hidden file") << u".oculto"_s << true;
    QTest::newRow("a file in a folder") << u"carpeta/dentro.txt"_s << true;
    // A folder gives false here and true in folderExists, so the two functions are not
    // interchangeable.
    QTest::newRow("a folder does not count") << u"carpeta"_s << false;
    QTest::newRow("missing") << u"falta.txt"_s << false;
    QTest::newRow("missing folder on the way") << u"no/notas.txt"_s << false;
    // The last part of the path may be a pattern, and one matching file is enough: "*.txt" finds
    // notas.txt.
    QTest::newRow("pattern matching a file") << u"*.txt"_s << true;
    QTest::newRow("pattern with ?") << u"nota?.txt"_s << true;
    QTest::newRow("pattern matching a hidden file") << u".ocul*"_s << true;
    QTest::newRow("pattern in a folder") << u"carpeta/*"_s << true;
    // The one match is carpeta, and folders do not count for patterns either.
    QTest::newRow("pattern matching only a folder") << u"carp*"_s << false;
    QTest::newRow("pattern matching nothing") << u"*.wav"_s << false;
    QTest::newRow("pattern in a missing folder") << u"no/*"_s << false;
#ifndef Q_OS_WIN
    // Left out on Windows, where file names are compared without regard to case.
    QTest::newRow("pattern keeps the name's case") << u"NOTAS.*"_s << false;
#endif
}

void TestFileFunction::fileExists()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QCOMPARE(FileExists(path(name)), exists);
}

void TestFileFunction::folderExists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("a folder") << u"carpeta"_s << true;
    QTest::newRow("a file does not count") << u"notas.txt"_s << false;
    QTest::newRow("missing") << u"falta"_s << false;
}

void TestFileFunction::folderExists()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    QCOMPARE(FolderExists(path(name)), exists);
}

void TestFileFunction::relativePathsAndEmptyPath()
{
    // The current folder belongs to the whole process, so it is saved here and put back before
    // anything is verified.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    // The results are kept for later because a failing QVERIFY leaves the function at once, and
    // the current folder would then stay inside the temporary one.
    const bool plain = FileExists(u"notas.txt"_s);
    const bool pattern = FileExists(u"*.txt"_s);
    const bool folder = FolderExists(u"carpeta"_s);
    QVERIFY(QDir::setCurrent(before));
    QVERIFY(plain);
    QVERIFY(pattern);
    QVERIFY(folder);
    QVERIFY(!FileExists(QString()));
    QVERIFY(!FolderExists(QString()));
}

QTEST_GUILESS_MAIN(TestFileFunction)
#include "tst_filefunction.moc"
