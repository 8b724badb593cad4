// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/frmNotify.h"
#include "dialogs/mHojas.h"
#include "platform/WindowEffects.h"
#include "tests/support/RecordingSound.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

QIcon Icono()
{
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
}

// The real flash timer would tick on its own during a slow run; the tests tick
// it by hand.
void SinTicsPropios(frmNotify& n)
{
    n.tmrFlash()->setInterval(24 * 3600 * 1000);
}

using Cierre = std::function<void(frmNotify&)>;

} // namespace

Q_DECLARE_METATYPE(Cierre)

class TestNotify : public QObject {
    Q_OBJECT
    RecordingSound m_sonido;
    std::unique_ptr<QWidget> m_principal;

private slots:
    void init();
    void cleanup();

    void underTheMainWindow();
    void inTheCornerWithoutParent();
    void flashesThreeTimesAndEndsUnflashed_data();
    void flashesThreeTimesAndEndsUnflashed();
    void closedByButtonKeysOrCloseBox_data();
    void closedByButtonKeysOrCloseBox();
    void aSecondCallWhileOpenChangesOnlyTheText();
    void aLongMessageWrapsAndIsCut();
    void whileTheUserIsInAnotherProgram();
    void inTheCornerTheWindowItSpeaksForStandsOut_data();
    void inTheCornerTheWindowItSpeaksForStandsOut();
    void builtAheadStaysHiddenThenShowsAsUsual_data();
    void builtAheadStaysHiddenThenShowsAsUsual();
    void whereNoWindowShowsWithoutTheKeyboardItWaitsForTheUser_data();
    void whereNoWindowShowsWithoutTheKeyboardItWaitsForTheUser();
    void answeredBeforeTheUserComesBackItNeverShows();
    void theWindowUnderItActivatedGivesTheKeysBack_data();
    void theWindowUnderItActivatedGivesTheKeysBack();
    void aBoxOpenedAboveItKeepsTheKeys();
    void inTheCornerByItsOwnFrame();
};

void TestNotify::init()
{
    SetApplicationActiveSource([] { return true; });
    m_principal = std::make_unique<QWidget>();
    m_principal->setWindowTitle(u"Lapsor"_s);
    m_principal->setGeometry(240, 180, 330, 280);
    m_principal->show();
}

void TestNotify::cleanup()
{
    frmNotify::Instance().Cerrar();
    m_principal.reset();
    SetApplicationActiveSource(nullptr);
    SetWindowAbilitySource(nullptr);
}

void TestNotify::underTheMainWindow()
{
    frmNotify& n = frmNotify::Instance();
    n.Mostrar(u"El lapsor Té ha finalizado."_s, QString(), m_principal.get(), Icono());
    QVERIFY(n.IsOpen());
    QVERIFY(n.tmrFlash()->isActive());
    QCOMPARE(n.tmrFlash()->interval(), 500);
    QCOMPARE(n.size(), QSize(233, 73));
    // The main window waits under it as under a modal dialog, but is not
    // disabled: that would pass on to every dialog it owns.
    QVERIFY(m_principal->isEnabled());
    QCOMPARE(n.windowModality(), Qt::WindowModal);
    QCOMPARE(n.windowHandle()->transientParent(), m_principal->windowHandle());
    QCOMPARE(n.Duena(), m_principal.get());
    QVERIFY(n.isEnabled());
    QVERIFY(n.cmdAceptar()->isEnabled());
    QVERIFY(!(n.windowFlags() & Qt::WindowStaysOnTopHint));
    QCOMPARE(n.lblMsg()->text(), u"El lapsor Té ha finalizado."_s);
    QCOMPARE(n.windowTitle(), QString());
    // With an icon the text moves right of it and keeps its right edge.
    QVERIFY(!n.imgIcon()->pixmap().isNull());
    QCOMPARE(n.lblMsg()->geometry(), QRect(33, 8, 192, 33));
    QVERIFY(qAbs(n.windowOpacity() - 224 / 255.0) < 1.0 / 255);

    QCOMPARE(n.frameGeometry().topLeft(),
             PosicionHoja(m_principal->frameGeometry(), n.frameGeometry().width()));

    QTest::mouseClick(n.cmdAceptar(), Qt::LeftButton);
    QVERIFY(!n.IsOpen());
    QCOMPARE(QGuiApplication::modalWindow(), nullptr);
    QVERIFY(!n.tmrFlash()->isActive());
}

void TestNotify::inTheCornerWithoutParent()
{
    frmNotify& n = frmNotify::Instance();
    n.Mostrar(u"El lapsor Horno ha finalizado."_s, u"Aviso"_s, nullptr, QIcon());
    SinTicsPropios(n);
    QVERIFY(n.IsOpen());
    QCOMPARE(n.windowModality(), Qt::NonModal);
    // In the corner it must not take the keyboard from another program.
    QVERIFY(n.testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(n.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(n.windowTitle(), u"Aviso"_s);
    QVERIFY(qAbs(n.windowOpacity() - 224 / 255.0) < 1.0 / 255);
    QVERIFY(n.imgIcon()->pixmap().isNull());
    QCOMPARE(n.lblMsg()->geometry(), QRect(8, 8, 217, 33));

    const QRect area = WorkArea(&n);
    QCOMPARE(n.frameGeometry().bottomRight(), area.bottomRight());

    // Nothing flashes, but the ticks are still counted and end at six.
    for (int i = 0; i < 6; ++i)
        n.tmrFlash_Timer();
    QCOMPARE(n.ContadorParpadeo(), 6);
    QVERIFY(!n.tmrFlash()->isActive());
    QVERIFY(!IsWindowFlashed(m_principal.get()));
    n.Cerrar();
    QVERIFY(!n.IsOpen());
}

void TestNotify::flashesThreeTimesAndEndsUnflashed_data()
{
    QTest::addColumn<int>("tics");
    QTest::newRow("closed after one toggle") << 1;
    QTest::newRow("closed after two toggles") << 2;
    QTest::newRow("closed after three toggles") << 3;
    QTest::newRow("all six toggles") << 6;
    QTest::newRow("ticks after the sixth change nothing") << 8;
}

void TestNotify::flashesThreeTimesAndEndsUnflashed()
{
    QFETCH(int, tics);
    frmNotify& n = frmNotify::Instance();
    n.Mostrar(u"Fin"_s, QString(), m_principal.get(), Icono());
    SinTicsPropios(n);
    for (int i = 1; i <= tics && n.tmrFlash()->isActive(); ++i) {
        n.tmrFlash_Timer();
        QCOMPARE(IsWindowFlashed(m_principal.get()), i % 2 == 1);
    }
    QCOMPARE(int(n.ContadorParpadeo()), std::min(tics, 6));
    QCOMPARE(n.tmrFlash()->isActive(), tics < 6);
    n.Cerrar();
    QVERIFY(!IsWindowFlashed(m_principal.get()));
    QVERIFY(m_principal->isEnabled());
}

void TestNotify::closedByButtonKeysOrCloseBox_data()
{
    QTest::addColumn<Cierre>("cierre");
    QTest::newRow("enter") << Cierre([](frmNotify& n) {
        QTest::keyClick(n.focusWidget() ? n.focusWidget() : &n, Qt::Key_Return);
    });
    QTest::newRow("escape") << Cierre([](frmNotify& n) {
        QTest::keyClick(n.focusWidget() ? n.focusWidget() : &n, Qt::Key_Escape);
    });
    QTest::newRow("close box") << Cierre([](frmNotify& n) { n.close(); });
}

void TestNotify::closedByButtonKeysOrCloseBox()
{
    QFETCH(Cierre, cierre);
    frmNotify& n = frmNotify::Instance();
    n.Mostrar(u"Fin"_s, QString(), m_principal.get(), QIcon());
    SinTicsPropios(n);
    n.tmrFlash_Timer();
    QVERIFY(IsWindowFlashed(m_principal.get()));
    cierre(n);
    QVERIFY(!n.IsOpen());
    QVERIFY(m_principal->isEnabled());
    QVERIFY(!IsWindowFlashed(m_principal.get()));
}

void TestNotify::aSecondCallWhileOpenChangesOnlyTheText()
{
    frmNotify& n = frmNotify::Instance();
    n.Mostrar(u"El lapsor Uno ha finalizado."_s, QString(), m_principal.get(), QIcon());
    SinTicsPropios(n);
    n.tmrFlash_Timer();
    const QPoint donde = n.pos();

    QWidget otra;
    otra.show();
    n.Mostrar(u"Los lapsores Uno y Dos han finalizado."_s, u"Otro"_s, &otra, Icono());
    QVERIFY(n.IsOpen());
    QCOMPARE(n.lblMsg()->text(), u"Los lapsores Uno y Dos han finalizado."_s);
    QCOMPARE(n.windowTitle(), QString());
    QVERIFY(n.imgIcon()->pixmap().isNull());
    QCOMPARE(n.lblMsg()->geometry(), QRect(8, 8, 217, 33));
    QCOMPARE(n.pos(), donde);
    QCOMPARE(n.Parent(), m_principal.get());
    QCOMPARE(n.ContadorParpadeo(), 1);
    QCOMPARE(n.windowHandle()->transientParent(), m_principal->windowHandle());

    n.Cerrar();
    QVERIFY(!IsWindowFlashed(m_principal.get()));
    QVERIFY(!IsWindowFlashed(&otra));

    // Once closed, the next call is a fresh one.
    n.Mostrar(u"El lapsor Dos ha finalizado."_s, QString(), nullptr, QIcon());
    QCOMPARE(n.lblMsg()->text(), u"El lapsor Dos ha finalizado."_s);
    QCOMPARE(n.ContadorParpadeo(), 0);
    QCOMPARE(n.Duena(), nullptr);
}

void TestNotify::aLongMessageWrapsAndIsCut()
{
    QString largo = u"El lapsor "_s;
    for (int i = 0; i < 20; ++i)
        largo += u"muy largo "_s;
    largo += u"ha finalizado."_s;
    frmNotify& n = frmNotify::Instance();
    n.Mostrar(largo, QString(), m_principal.get(), QIcon());
    QVERIFY(n.lblMsg()->wordWrap());
    QCOMPARE(n.lblMsg()->font().pointSizeF(), 6.75);
    QVERIFY(n.lblMsg()->heightForWidth(n.lblMsg()->width()) > 33);
    QCOMPARE(n.lblMsg()->geometry(), QRect(8, 8, 217, 33));
    QCOMPARE(n.size(), QSize(233, 73));
}

namespace {
bool g_activa = false;
}

void TestNotify::whileTheUserIsInAnotherProgram()
{
    g_activa = false;
    SetApplicationActiveSource([] { return g_activa; });
    frmNotify& n = frmNotify::Instance();
    n.Mostrar(u"El lapsor Horno ha finalizado."_s, QString(), m_principal.get(), Icono());
    SinTicsPropios(n);
    // Qt activates a modal window as it shows it: the keys the user types in
    // the other program would answer it unseen.
    QVERIFY(n.testAttribute(Qt::WA_ShowWithoutActivating));
    QCOMPARE(n.windowModality(), Qt::NonModal);
    QVERIFY(DemandsAttention(m_principal.get()));
    // A further finish keeps asking.
    n.Mostrar(u"Los lapsores Horno y Té han finalizado."_s, QString(), m_principal.get(), Icono());
    QVERIFY(DemandsAttention(m_principal.get()));

    // Back in Lapsor, the main window waits under the notice again.
    g_activa = true;
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QVERIFY(!DemandsAttention(m_principal.get()));
    QTRY_COMPARE(n.windowModality(), Qt::WindowModal);
    QVERIFY(n.IsOpen());
    QCOMPARE(QGuiApplication::modalWindow(), n.windowHandle());
    QCOMPARE(n.lblMsg()->text(), u"Los lapsores Horno y Té han finalizado."_s);

    // Away again and answered: nothing is left asking for attention.
    g_activa = false;
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    QVERIFY(DemandsAttention(m_principal.get()));
    n.Cerrar();
    QVERIFY(!DemandsAttention(m_principal.get()));
}

void TestNotify::inTheCornerTheWindowItSpeaksForStandsOut_data()
{
    QTest::addColumn<bool>("principal");
    QTest::newRow("the main window passed: it stands out") << true;
    QTest::newRow("none passed: nothing to point at") << false;
}

// The main window is off screen at the finish (minimised): the notice waits
// in the corner and the task bar shows which window it is about.
void TestNotify::inTheCornerTheWindowItSpeaksForStandsOut()
{
    QFETCH(bool, principal);
    g_activa = false;
    SetApplicationActiveSource([] { return g_activa; });
    frmNotify& n = frmNotify::Instance();
    n.Mostrar(u"El lapsor Horno ha finalizado."_s, QString(), nullptr, QIcon(),
              principal ? m_principal.get() : nullptr);
    SinTicsPropios(n);
    QCOMPARE(n.Parent(), nullptr);
    QCOMPARE(n.frameGeometry().bottomRight(), WorkArea(m_principal.get()).bottomRight());
    QCOMPARE(DemandsAttention(m_principal.get()), principal);
    n.Cerrar();
    QVERIFY(!DemandsAttention(m_principal.get()));
}

void TestNotify::builtAheadStaysHiddenThenShowsAsUsual_data()
{
    QTest::addColumn<bool>("builtForOwner");
    QTest::addColumn<bool>("shownWithOwner");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("withoutActivating");
    QTest::newRow("under the window, Lapsor active") << true << true << true << false;
    QTest::newRow("under the window, another program active") << true << true << false << true;
    QTest::newRow("in the corner") << false << false << true << true;
    QTest::newRow("built for the window, shown in the corner") << true << false << true << true;
    QTest::newRow("built for the corner, shown under the window") << false << true << true << false;
}

void TestNotify::builtAheadStaysHiddenThenShowsAsUsual()
{
    QFETCH(bool, builtForOwner);
    QFETCH(bool, shownWithOwner);
    QFETCH(bool, active);
    QFETCH(bool, withoutActivating);
    g_activa = active;
    SetApplicationActiveSource([] { return g_activa; });
    frmNotify n;
    n.Preparar(builtForOwner ? m_principal.get() : nullptr, Icono());
    QVERIFY(!n.isVisible());
    QVERIFY(n.windowHandle());
    QVERIFY(!n.windowHandle()->isVisible());
    QVERIFY(!n.IsOpen());
    QCOMPARE(QGuiApplication::modalWindow(), nullptr);

    QWidget* const owner = shownWithOwner ? m_principal.get() : nullptr;
    n.Mostrar(u"El lapsor Té ha finalizado."_s, QString(), owner, Icono());
    SinTicsPropios(n);
    QVERIFY(n.IsOpen());
    // What Qt reads as it maps the window, whatever it was built for.
    QCOMPARE(n.windowHandle()->property("_q_showWithoutActivating").toBool(), withoutActivating);
    QCOMPARE(n.testAttribute(Qt::WA_ShowWithoutActivating), withoutActivating);
    QCOMPARE(n.windowModality(), withoutActivating ? Qt::NonModal : Qt::WindowModal);
    QCOMPARE(bool(n.windowFlags() & Qt::WindowStaysOnTopHint), !shownWithOwner);
    QCOMPARE(n.windowHandle()->transientParent(), owner ? m_principal->windowHandle() : nullptr);
    QVERIFY(!n.imgIcon()->pixmap().isNull());
    QCOMPARE(n.lblMsg()->text(), u"El lapsor Té ha finalizado."_s);
    if (shownWithOwner)
        QCOMPARE(n.frameGeometry().topLeft(),
                 PosicionHoja(m_principal->frameGeometry(), n.frameGeometry().width()));
    else
        QCOMPARE(n.frameGeometry().bottomRight(), WorkArea(&n).bottomRight());
    n.Cerrar();
    QVERIFY(!n.IsOpen());
}

namespace {

// As under Wayland: no window is shown without taking the keyboard, none is
// placed, and the window system says nothing of a minimised window.
bool Compositor(WindowAbility)
{
    return false;
}

// Each showing of the notice, with the modality it was mapped with.
class Mapeos : public QObject {
public:
    explicit Mapeos(QWidget* w) { w->installEventFilter(this); }
    QList<Qt::WindowModality> Modalidades;
    int Ocultaciones = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            Modalidades.append(static_cast<QWidget*>(o)->windowModality());
        else if (e->type() == QEvent::Hide)
            ++Ocultaciones;
        return false;
    }
};

} // namespace

void TestNotify::whereNoWindowShowsWithoutTheKeyboardItWaitsForTheUser_data()
{
    QTest::addColumn<bool>("onScreen");     // the main window at the finish
    QTest::addColumn<bool>("backOnScreen"); // and when the user comes back
    QTest::newRow("the main window on screen") << true << true;
    QTest::newRow("minimised, then restored by the user") << false << true;
    QTest::newRow("still minimised when the user comes back") << false << false;
}

// The user types in another program: a notice mapped now would take their
// keys. It waits unmapped, and shows once they are back, with its modality
// from its one showing.
void TestNotify::whereNoWindowShowsWithoutTheKeyboardItWaitsForTheUser()
{
    QFETCH(bool, onScreen);
    QFETCH(bool, backOnScreen);
    SetWindowAbilitySource(&Compositor);
    g_activa = false;
    SetApplicationActiveSource([] { return g_activa; });
    TrackMinimized(m_principal.get());
    if (!onScreen)
        MinimizeWindow(m_principal.get());
    frmNotify& n = frmNotify::Instance();
    Mapeos mapeos(&n);
    QWidget* const parent = onScreen ? m_principal.get() : nullptr;
    n.Mostrar(u"El lapsor Horno ha finalizado."_s, QString(), parent, Icono(), m_principal.get());
    QVERIFY(n.IsOpen());
    QVERIFY(n.EnEspera());
    QVERIFY(!n.isVisible());
    // A further finish joins it, still unmapped.
    n.Mostrar(u"Los lapsores Horno y Té han finalizado."_s, QString(), parent, Icono(),
              m_principal.get());
    QVERIFY(!n.isVisible());
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    QCoreApplication::processEvents();
    QVERIFY(!n.isVisible());

    if (backOnScreen && !onScreen) {
        m_principal->setWindowState(Qt::WindowNoState);
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(m_principal.get(), &activate);
    }
    g_activa = true;
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QTRY_VERIFY(n.isVisible());
    SinTicsPropios(n);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QCoreApplication::processEvents();
    QVERIFY(!n.EnEspera());
    QCOMPARE(n.lblMsg()->text(), u"Los lapsores Horno y Té han finalizado."_s);
    QCOMPARE(n.Parent(), backOnScreen ? m_principal.get() : nullptr);
    QCOMPARE(n.windowHandle()->transientParent(),
             backOnScreen ? m_principal->windowHandle() : nullptr);
    const auto modal = backOnScreen ? Qt::WindowModal : Qt::NonModal;
    QCOMPARE(mapeos.Modalidades, QList<Qt::WindowModality>{modal});
    QCOMPARE(mapeos.Ocultaciones, 0);
    n.Cerrar();
    QVERIFY(!n.IsOpen());
}

void TestNotify::answeredBeforeTheUserComesBackItNeverShows()
{
    SetWindowAbilitySource(&Compositor);
    g_activa = false;
    SetApplicationActiveSource([] { return g_activa; });
    frmNotify& n = frmNotify::Instance();
    n.Mostrar(u"El lapsor Horno ha finalizado."_s, QString(), m_principal.get(), Icono());
    QVERIFY(n.EnEspera());
    n.Cerrar(); // the main window closed meanwhile
    QVERIFY(!n.IsOpen());
    g_activa = true;
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    QCoreApplication::processEvents();
    QVERIFY(!n.isVisible());
    QVERIFY(!n.IsOpen());
}

void TestNotify::theWindowUnderItActivatedGivesTheKeysBack_data()
{
    QTest::addColumn<bool>(
        "bajoLaVentana"); // else in the corner, the window minimised at the finish
    QTest::addColumn<int>("tecla");
    for (const bool bajo : {true, false}) {
        const char* donde = bajo ? "under the window" : "in the corner";
        QTest::addRow("%s, Enter", donde) << bajo << int(Qt::Key_Return);
        QTest::addRow("%s, Escape", donde) << bajo << int(Qt::Key_Escape);
        QTest::addRow("%s, Space", donde) << bajo << int(Qt::Key_Space);
    }
}

// The user clicks the list under the notice, or brings the main window back
// while the notice waits in the corner: the window system makes the main
// window active, and the keys must still answer the notice.
void TestNotify::theWindowUnderItActivatedGivesTheKeysBack()
{
    QFETCH(bool, bajoLaVentana);
    QFETCH(int, tecla);
    frmNotify& n = frmNotify::Instance();
    n.Mostrar(u"El lapsor Té ha finalizado."_s, QString(),
              bajoLaVentana ? m_principal.get() : nullptr, Icono(), m_principal.get());
    SinTicsPropios(n);
    QVERIFY(QTest::qWaitForWindowExposed(&n));

    m_principal->windowHandle()->requestActivate();
    QCoreApplication::processEvents();
    QTRY_COMPARE(QGuiApplication::focusWindow(), n.windowHandle());
    QCOMPARE(QApplication::activeWindow(), &n);
    QWidget* foco = QApplication::focusWidget();
    QVERIFY(foco && foco->window() == &n);
    QTest::keyClick(foco, Qt::Key(tecla));
    QTRY_VERIFY(!n.IsOpen());
}

// A message box opened while the notice waits (a save that failed) stands
// above it: the notice does not take the keys from it.
void TestNotify::aBoxOpenedAboveItKeepsTheKeys()
{
    frmNotify& n = frmNotify::Instance();
    n.Mostrar(u"El lapsor Té ha finalizado."_s, QString(), m_principal.get(), Icono());
    SinTicsPropios(n);
    QVERIFY(QTest::qWaitForWindowActive(&n));

    QDialog caja;
    caja.setWindowModality(Qt::ApplicationModal);
    caja.show();
    caja.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&caja));
    QCoreApplication::processEvents();
    QCOMPARE(QApplication::activeWindow(), &caja);
    caja.close();
    QVERIFY(n.IsOpen());
}

// Minimised main window: before the window system has framed the notice
// its frame is a guess (a window on screen already lends its own, thicker
// than a tool window's on most desktops). Once framed it is placed again by
// its own frame, its bottom right corner on the work area's.
void TestNotify::inTheCornerByItsOwnFrame()
{
    frmNotify n;
    n.Mostrar(u"El lapsor Horno ha finalizado."_s, QString(), nullptr, QIcon(), m_principal.get());
    SinTicsPropios(n);
    // Where a borrowed frame four pixels too tall would have put it.
    n.move(n.pos() - QPoint(0, 4));
    QVERIFY(n.frameGeometry().bottomRight() != WorkArea(m_principal.get()).bottomRight());
    QTRY_COMPARE(n.frameGeometry().bottomRight(), WorkArea(m_principal.get()).bottomRight());
    n.Cerrar();
}

QTEST_MAIN(TestNotify)
#include "tst_frmnotify.moc"
