// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own texts come out in Spanish once the program installs Qt's Spanish
// catalogue, whatever locale the system and the program run in.
#include "platform/Translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Builds a new text box and menu at each call, so the texts are looked up under the locale in
// force at that moment.
QStringList TextBoxMenu()
{
    QLineEdit box;
    // The caller owns the menu, but it is also a child of the box. Declared after the box, it is
    // deleted first, so the box does not delete it again.
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList items;
    for (const QAction* a : menu->actions()) {
        // Separators have no text to compare. For the rest, anything after a tab is the shortcut
        // and is cut off: "&Copiar\tCtrl+C" gives "&Copiar".
        if (!a->isSeparator())
            items << a->text().section(u'\t', 0, 0);
    }
    return items;
}

} // namespace

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    // Runs once, ahead of all the rows, so each locale is set with the catalogue already
    // installed.
    void initTestCase() { QVERIFY(InstallSpanishQtTranslations(*qApp)); }
    void standardTexts_data();
    void standardTexts();
};

void TestTranslations::standardTexts_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("C (as the tests run)") << QLocale::c();
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
}

void TestTranslations::standardTexts()
{
    QFETCH(QLocale, locale);
    // A default-constructed QLocale is a copy of the current default, so it has to be taken before
    // setDefault().
    const QLocale previous;
    QLocale::setDefault(locale);
    QCOMPARE(TextBoxMenu(), (QStringList{u"&Deshacer"_s, u"&Rehacer"_s, u"Cor&tar"_s, u"&Copiar"_s,
                                         u"&Pegar"_s, u"Borrar"_s, u"Seleccionar todo"_s}));
    // Only NativeText goes through the translations; PortableText would give the English key name
    // under any catalogue.
    QCOMPARE(QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText), u"Suprimir"_s);
    QCOMPARE(QKeySequence(Qt::Key_Insert).toString(QKeySequence::NativeText), u"Insertar"_s);
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), u"Aceptar"_s);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), u"Cancelar"_s);
    QLocale::setDefault(previous);
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
