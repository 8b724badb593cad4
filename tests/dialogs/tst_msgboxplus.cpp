// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/frmMsgBoxPlus.h"
#include "dialogs/mHojas.h"
#include "dialogs/mMsgBoxPlus.h"
#include "platform/Fonts.h"
#include "platform/PictureBox.h"
#include "platform/TranslateColor.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/RecordingSound.h"

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// What a box showed, noted while it was open.
struct Vista {
    QString titulo;
    QSize cliente;
    bool icono = false;
    QRect rIcono;
    QImage imagenIcono;
    QRect msg;
    Qt::Alignment alineacion;
    // Holds the labels that had text, so an index here is not the label's index in the box.
    QList<QRect> extendidos;
    QStringList textosExtendidos;
    QStringList captions;
    QList<QRect> botones;
    QList<int> tags;
    // Position of the cancel button in botones, or -1 when the set has none.
    int cancelar = -1;
    int predeterminado = -1;
    // Caption of the focused button rather than its index; it stays empty when the focus is
    // elsewhere.
    QString foco;
    QRect panel;
    QRect linea;
    QColor colorPanel;
    QColor colorLinea;
    QColor colorFondo;
    QRect marco;
    double opacidad = 1;
};

// Has to run while the box is open: the visibility of the icon is read live and would be false
// once the box had closed.
Vista Capturar(frmMsgBoxPlus* box)
{
    Vista v;
    v.titulo = box->windowTitle();
    v.cliente = box->size();
    v.icono = box->picIcono()->isVisible();
    v.rIcono = box->picIcono()->geometry();
    v.imagenIcono = box->picIcono()->Image();
    v.msg = box->lblMsg()->geometry();
    v.alineacion = box->lblMsg()->alignment();
    for (int i = 0; i < box->lblExtendedCount(); ++i) {
        // An extended label without text counts as not shown, which lets the layout test expect an
        // empty list when no extended text is given.
        if (box->lblExtended(i)->text().isEmpty())
            continue;
        v.extendidos << box->lblExtended(i)->geometry();
        v.textosExtendidos << box->lblExtended(i)->text();
    }
    for (int i = 0; i < box->cmdButtonsCount(); ++i) {
        v.captions << box->cmdButtons(i)->text();
        v.botones << box->cmdButtons(i)->geometry();
        v.tags << box->Tag(i);
        if (box->cmdButtons(i)->isDefault())
            v.predeterminado = i;
        if (box->focusWidget() == box->cmdButtons(i))
            v.foco = box->cmdButtons(i)->text();
    }
    v.cancelar = box->BotonCancelar();
    v.panel = box->shPanel()->geometry();
    v.linea = box->linePanel()->geometry();
    v.colorPanel = box->shPanel()->palette().color(QPalette::Window);
    v.colorLinea = box->linePanel()->palette().color(QPalette::Window);
    v.colorFondo = box->palette().color(QPalette::Window);
    v.marco = box->frameGeometry();
    v.opacidad = box->windowOpacity();
    return v;
}

// Key events go to the child that holds the focus within the box, or to the box itself when no
// child has it. The window's own focusWidget() is used because it does not depend on the box being
// the active window.
QWidget* Foco(frmMsgBoxPlus* box)
{
    return box->focusWidget() ? box->focusWidget() : box;
}

using Accion = std::function<void(frmMsgBoxPlus*)>;

// Shows a message, notes what the box showed, then runs the action, which
// must close the box; returns the box's result.
int32_t Abrir(int32_t buttons, const Accion& accion, Vista* vista = nullptr,
              const QString& msg = QStringLiteral("Mensaje"), const QString& extended = {},
              const QString& caption = QStringLiteral("Prueba"), const QString& captions = {},
              QWidget* duena = nullptr)
{
    // The hook is set before MostrarMensaje is called, because that call does not return until the
    // box has been answered. The lambda may capture by reference since the locals of Abrir are
    // still alive during the call.
    dialogdriver::CuandoAbraDialogo([&](QWidget* w) {
        auto* box = qobject_cast<frmMsgBoxPlus*>(w);
        // Some other dialog is closed at once so that the test goes on to a failed comparison
        // instead of waiting on a window it cannot answer.
        if (!box) {
            w->close();
            return;
        }
        // The capture comes before the action, since the action is expected to close the box.
        if (vista)
            *vista = Capturar(box);
        accion(box);
        // Closing here gives the result 0, so an action that failed to answer shows up as a wrong
        // result and not as a hang.
        if (box->isVisible()) // an action that left it open: the test reports it
            box->close();
    });
    return MostrarMensaje(duena, msg, extended, buttons, caption, captions);
}

const Accion kCerrar = [](frmMsgBoxPlus* box) { box->close(); };

// The key is captured by value because the returned function runs later, inside the hook set by
// Abrir.
Accion Tecla(Qt::Key key)
{
    return [key](frmMsgBoxPlus* box) { QTest::keyClick(Foco(box), key); };
}

Accion Letra(char letra)
{
    return
        [letra](frmMsgBoxPlus* box) { QTest::keyClicks(Foco(box), QString(QLatin1Char(letra))); };
}

// The index is the button's position from the left, not the answer it returns: Pulsar(0) on a
// yes/no box yields 6.
Accion Pulsar(int index)
{
    return
        [index](frmMsgBoxPlus* box) { QTest::mouseClick(box->cmdButtons(index), Qt::LeftButton); };
}

// The height of one line of wrapping text as the font lays it out (its
// ascent and descent added before rounding).
int AltoDeLinea(const QFont& font)
{
    // The sample has an accented capital and a descender, and the rectangle is far wider than the
    // text, so the result is the height of one full line. Measuring it at run time keeps the
    // expected layouts valid for either font that initTestCase accepts.
    return QFontMetrics(font)
        .boundingRect(QRect(0, 0, 300, 1000), Qt::TextWordWrap, QStringLiteral("Ág"))
        .height();
}

int Linea()
{
    return AltoDeLinea(FontTahoma(9, true));
}

int LineaExtendida()
{
    return AltoDeLinea(FontTahoma(8.25));
}

} // namespace

Q_DECLARE_METATYPE(Accion)
Q_DECLARE_METATYPE(EventSound)

class TestMsgBoxPlus : public QObject {
    Q_OBJECT
    RecordingSound m_sonido; // silent for every test
private slots:
    void initTestCase();
    void namesAreTheWireNumbers_data();
    void namesAreTheWireNumbers();
    void layout_data();
    void layout();
    void aLongMessageWrapsAndTheBoxGrowsDownward();
    void rightAlignmentFlag();
    void buttonSets_data();
    void buttonSets();
    void results_data();
    void results();
    void escapeWithoutCancelButtonDoesNothing_data();
    void escapeWithoutCancelButtonDoesNothing();
    void closeBoxGivesZeroAlsoAfterAYes();
    void aLongCaptionWidensItsButton();
    void soundByIcon_data();
    void soundByIcon();
    void iconBox();
    void hangsFromTheMainWindow();
    void eachShowingStartsFromTheDesign();
    void anInstalledAnswerReplacesTheBox();
};

// Qt Test runs this before the other test functions, and a failure here skips them. That suits the
// checks below, since the expected colours and sizes rest on what is set up here.
void TestMsgBoxPlus::initTestCase()
{
    // A fixed style with its own standard palette keeps the desktop theme out of the colours that
    // layout and iconBox compare.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(QApplication::style()->standardPalette());
    // QFontInfo reports the font really in use, not the one asked for, so a missing font stops the
    // run here with its name in the message.
    const QString familia = QFontInfo(FontTahoma(9, true)).family();
    QVERIFY2(familia == u"Liberation Sans" || familia == u"Tahoma", qPrintable(familia));
}

// Callers write the flag word and read the answer by name; the numbers are
// what every message box understands and must not move.
void TestMsgBoxPlus::namesAreTheWireNumbers_data()
{
    QTest::addColumn<int32_t>("named");
    QTest::addColumn<int32_t>("wire");
    // The parts add up bit by bit: 4 for the buttons, 32 for the icon and 256 for the default make
    // 292.
    QTest::newRow("delete question: yes/no, question, no the default")
        << (Botones::SiNo | Icono::Pregunta | PorDefecto::Segundo) << 292;
    QTest::newRow("notice: OK, information") << (Botones::Aceptar | Icono::Informacion) << 64;
    QTest::newRow("warning with OK") << (Botones::Aceptar | Icono::Aviso) << 48;
    QTest::newRow("error with OK") << (Botones::Aceptar | Icono::Error) << 16;
    QTest::newRow("own buttons with a warning") << (Botones::Propios | Icono::Aviso) << 63;
    QTest::newRow("yes/no/cancel, third the default")
        << (Botones::SiNoCancelar | PorDefecto::Tercero) << 515;
    QTest::newRow("abort/retry/ignore, first the default")
        << (Botones::AnularReintentarOmitir | PorDefecto::Primero) << 2;
    QTest::newRow("OK/cancel") << Botones::AceptarCancelar << 1;
    // Uses the highest flag as well: 5 + 768 + 524288 = 525061. The last term is 0x80000, the
    // number rightAlignmentFlag passes directly.
    QTest::newRow("retry/cancel, fourth the default, right-aligned")
        << (Botones::ReintentarCancelar | PorDefecto::Cuarto | kTextoALaDerecha) << 525061;
    QTest::newRow("answer closed") << Respuesta::Cerrado << 0;
    QTest::newRow("answer OK") << Respuesta::Aceptar << 1;
    QTest::newRow("answer cancel") << Respuesta::Cancelar << 2;
    QTest::newRow("answer abort") << Respuesta::Anular << 3;
    QTest::newRow("answer retry") << Respuesta::Reintentar << 4;
    QTest::newRow("answer ignore") << Respuesta::Omitir << 5;
    QTest::newRow("answer yes") << Respuesta::Si << 6;
    QTest::newRow("answer no") << Respuesta::No << 7;
}

void TestMsgBoxPlus::namesAreTheWireNumbers()
{
    QFETCH(int32_t, named);
    QFETCH(int32_t, wire);
    QCOMPARE(named, wire);
}

void TestMsgBoxPlus::layout_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("extended");
    QTest::addColumn<QRect>("msg");
    QTest::addColumn<QList<QRect>>("extendidos");
    // Top of the button row. With an icon the text block has a floor of 55: if lh is 15, 16 + 15 +
    // 20 = 51 is raised to 55 and the row starts at 65. Without an icon there is no floor, and the
    // same text gives 12 + 15 + 20 + 10 = 57.
    QTest::addColumn<int>("fila");

    const int lh = Linea();
    const int le = LineaExtendida();

    // The delete confirmation: question icon, "Sí"/"No", "No" the default.
    QTest::newRow("question icon, one line") << 292 << QString() << QRect(64, 16, 324, lh)
                                             << QList<QRect>{} << std::max(16 + lh + 20, 55) + 10;
    QTest::newRow("no icon: the text alone sets the row")
        << 4 << QString() << QRect(16, 12, 372, lh) << QList<QRect>{} << 12 + lh + 20 + 10;

    // The first extended line sits 12 pixels below the message and the next one 6 below the first.
    // The empty line between them in the text takes no room. Both the icon layout and the plain
    // one end at x = 388: 64 + 324 and 16 + 372.
    const QRect e0(64, 16 + lh + 12, 324, le);
    const QRect e1(64, e0.y() + le + 6, 324, le);
    QTest::newRow("two extended lines around an empty one")
        << 64 << QStringLiteral("Primera\r\n\r\nSegunda") << QRect(64, 16, 324, lh)
        << QList<QRect>{e0, e1} << std::max(e1.y() + le + 20, 55) + 10;
    // Blank lines before and after the text are dropped too, so the one label sits directly under
    // the message.
    const QRect n0(16, 12 + lh + 12, 372, le);
    QTest::newRow("one extended line, no icon")
        << 0 << QStringLiteral("\r\nSola\r\n") << QRect(16, 12, 372, lh) << QList<QRect>{n0}
        << n0.y() + le + 20 + 10;
}

void TestMsgBoxPlus::layout()
{
    QFETCH(int, buttons);
    QFETCH(QString, extended);
    QFETCH(QRect, msg);
    QFETCH(QList<QRect>, extendidos);
    QFETCH(int, fila);

    Vista v;
    Abrir(buttons, kCerrar, &v,
          QString::fromUtf8("¿Realmente desea borrar el lapsor \"Lapsor 1\"?"), extended);

    QCOMPARE(v.msg, msg);
    QCOMPARE(v.extendidos, extendidos);
    // The icon number is in bits 4 to 7. For 292 the mask leaves 32, for 4 it leaves 0 and the
    // icon must be hidden.
    QCOMPARE(v.icono, (buttons & 0xF0) != 0);
    if (v.icono)
        QCOMPARE(v.rIcono, QRect(12, 12, 33, 33));
    // Below the top of the row come 23 pixels of button and 10 of margin, so the height of the box
    // follows from fila alone.
    QCOMPARE(v.cliente, QSize(400, fila + 23 + 10));
    // The panel ends 10 pixels above the buttons, and the one-pixel line lies exactly where it
    // stops.
    QCOMPARE(v.panel, QRect(0, 0, 400, fila - 10));
    QCOMPARE(v.linea, QRect(0, fila - 10, 400, 1));
    QCOMPARE(v.botones.size(), v.captions.size());
    // The last button ends at 317 + 73 = 390, 10 short of the box's edge. The one before it starts
    // at 317 - 8 - 73 = 236.
    QCOMPARE(v.botones.last(), QRect(317, fila, 73, 23));
    if (v.botones.size() > 1)
        QCOMPARE(v.botones.at(v.botones.size() - 2), QRect(236, fila, 73, 23));

    const QPalette& p = QApplication::palette();
    QCOMPARE(v.colorPanel, p.color(QPalette::Base));
    QCOMPARE(v.colorLinea, p.color(QPalette::Dark));
    QCOMPARE(v.colorFondo, p.color(QPalette::Button));
}

void TestMsgBoxPlus::aLongMessageWrapsAndTheBoxGrowsDownward()
{
    const QString corto = QStringLiteral("Corto.");
    QString largo;
    for (int i = 0; i < 30; ++i)
        largo += QStringLiteral("palabra ");
    Vista a;
    Vista b;
    Abrir(0, kCerrar, &a, corto);
    Abrir(0, kCerrar, &b, largo);

    QCOMPARE(b.cliente.width(), 400);
    QCOMPARE(b.msg.width(), a.msg.width());
    // The extra height of the message must move the line and the buttons, and stretch the box, by
    // this same amount; a fixed position in the layout would break one of the comparisons below.
    const int crece = b.msg.height() - a.msg.height();
    QVERIFY(b.msg.height() >= 2 * Linea());
    QCOMPARE(b.cliente.height(), a.cliente.height() + crece);
    QCOMPARE(b.botones.last().y(), a.botones.last().y() + crece);
    QCOMPARE(b.linea.y(), a.linea.y() + crece);
}

void TestMsgBoxPlus::rightAlignmentFlag()
{
    Vista izquierda;
    Vista derecha;
    Abrir(64, kCerrar, &izquierda, QStringLiteral("Texto"), QStringLiteral("Uno\r\nDos"));
    Abrir(64 + 0x80000, kCerrar, &derecha, QStringLiteral("Texto"), QStringLiteral("Uno\r\nDos"));
    QVERIFY(izquierda.alineacion & Qt::AlignLeft);
    QVERIFY(derecha.alineacion & Qt::AlignRight);
    // The flag moves the text inside the labels, never the labels themselves.
    QCOMPARE(derecha.msg, izquierda.msg);
    QCOMPARE(derecha.extendidos, izquierda.extendidos);
}

void TestMsgBoxPlus::buttonSets_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("captions");
    QTest::addColumn<QStringList>("esperados");
    QTest::addColumn<QList<int>>("tags");
    QTest::addColumn<int>("cancelar");
    QTest::addColumn<int>("predeterminado");

    const QString si = QString::fromUtf8("Sí");
    // A lone OK button is also the cancel button, hence cancelar 0 and not -1.
    QTest::newRow("0 ok") << 0 << QString() << QStringList{u"Aceptar"_s} << QList<int>{1} << 0 << 0;
    // The default is stored in steps of 256 counted from zero, so 256 selects index 1 and 512
    // index 2.
    QTest::newRow("1 ok cancel, second default")
        << 1 + 256 << QString() << QStringList{u"Aceptar"_s, u"Cancelar"_s} << QList<int>{1, 2} << 1
        << 1;
    QTest::newRow("2 abort retry ignore, third default")
        << 2 + 512 << QString() << QStringList{u"Anular"_s, u"Reintentar"_s, u"Omitir"_s}
        << QList<int>{3, 4, 5} << -1 << 2;
    QTest::newRow("3 yes no cancel") << 3 << QString() << QStringList{si, u"No"_s, u"Cancelar"_s}
                                     << QList<int>{6, 7, 2} << 2 << 0;
    QTest::newRow("4 yes no, no default")
        << 292 << QString() << QStringList{si, u"No"_s} << QList<int>{6, 7} << -1 << 1;
    QTest::newRow("5 retry cancel") << 5 << QString() << QStringList{u"Reintentar"_s, u"Cancelar"_s}
                                    << QList<int>{4, 2} << 1 << 0;
    QTest::newRow("unlisted set shows ok")
        << 9 << QString() << QStringList{u"Aceptar"_s} << QList<int>{1} << 0 << 0;
    // 768 asks for index 3, but a yes/no box has just 0 and 1, so the default returns to index 0.
    QTest::newRow("default beyond the buttons falls back to the first")
        << 4 + 768 << QString() << QStringList{si, u"No"_s} << QList<int>{6, 7} << -1 << 0;
    // A leading dash marks a cancel button and is stripped from the caption. Both the first and
    // the fourth carry one, and the later wins. The empty caption still makes a button, so the
    // tags stay equal to the positions in the string.
    QTest::newRow("custom buttons by position, last dash cancels")
        << 15 + 256 << QStringLiteral("-Uno|Dos||-Cuatro")
        << QStringList{u"Uno"_s, u"Dos"_s, QString(), u"Cuatro"_s} << QList<int>{0, 1, 2, 3} << 3
        << 1;
    // With nothing to split, the box still gets one OK button, but its tag is the position 0
    // instead of the usual answer 1, and Escape has no button to press.
    QTest::newRow("custom set without captions")
        << 15 << QString() << QStringList{u"Aceptar"_s} << QList<int>{0} << -1 << 0;
}

void TestMsgBoxPlus::buttonSets()
{
    QFETCH(int, buttons);
    QFETCH(QString, captions);
    QFETCH(QStringList, esperados);
    QFETCH(QList<int>, tags);
    QFETCH(int, cancelar);
    QFETCH(int, predeterminado);

    Vista v;
    Abrir(buttons, kCerrar, &v, QStringLiteral("Mensaje"), QString(), QStringLiteral("Prueba"),
          captions);
    QCOMPARE(v.captions, esperados);
    QCOMPARE(v.tags, tags);
    QCOMPARE(v.cancelar, cancelar);
    QCOMPARE(v.predeterminado, predeterminado);
    // Opening the box must put the focus on the default button, since that is where the key
    // presses of the other tests land.
    QCOMPARE(v.foco, esperados.at(predeterminado));
    // Right-aligned from the last one, 8 pixels apart.
    int derecha = 390;
    for (int i = int(v.botones.size()) - 1; i >= 0; --i) {
        // QRect::right() is the last pixel inside, so 1 is added to get the edge: 317 + 73 = 390
        // for the last button, then 317 - 8 = 309 for the one before.
        QCOMPARE(v.botones[i].right() + 1, derecha);
        derecha = v.botones[i].left() - 8;
    }
}

// Standard sets return the fixed answer numbers, while custom sets (15) return the button's
// position counted from 0. The same key can therefore mean different results: Escape gives 2 on
// yes/no/cancel and 1 on the custom row at the end.
void TestMsgBoxPlus::results_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("captions");
    QTest::addColumn<Accion>("accion");
    QTest::addColumn<int>("resultado");

    QTest::newRow("click yes") << 292 << QString() << Pulsar(0) << 6;
    QTest::newRow("click no") << 292 << QString() << Pulsar(1) << 7;
    QTest::newRow("enter presses the default no") << 292 << QString() << Tecla(Qt::Key_Return) << 7;
    QTest::newRow("enter on ok") << 64 << QString() << Tecla(Qt::Key_Enter) << 1;
    QTest::newRow("escape presses the cancel button")
        << 3 << QString() << Tecla(Qt::Key_Escape) << 2;
    // Escape presses the lone OK here, so the result is 1; closing the window instead would give
    // 0.
    QTest::newRow("escape on a lone ok answers ok") << 0 << QString() << Tecla(Qt::Key_Escape) << 1;
    QTest::newRow("letter s answers yes") << 4 << QString() << Letra('s') << 6;
    QTest::newRow("capital N answers no") << 4 << QString() << Letra('N') << 7;
    QTest::newRow("letter c cancels") << 3 << QString() << Letra('c') << 2;
    QTest::newRow("letter o on abort retry ignore") << 2 << QString() << Letra('o') << 5;
    // Both Xa and Xb start with the typed letter; position 1 is expected, not 2.
    QTest::newRow("a shared letter presses the left button")
        << 15 << QStringLiteral("Uno|Xa|Xb") << Letra('x') << 1;
    QTest::newRow("custom button returns its position")
        << 15 << QStringLiteral("Uno|Dos|Tres") << Pulsar(2) << 2;
    QTest::newRow("custom cancel button on escape")
        << 15 << QStringLiteral("Uno|-Dos|Tres") << Tecla(Qt::Key_Escape) << 1;
}

void TestMsgBoxPlus::results()
{
    QFETCH(int, buttons);
    QFETCH(QString, captions);
    QFETCH(Accion, accion);
    QFETCH(int, resultado);
    QCOMPARE(Abrir(buttons, accion, nullptr, QStringLiteral("Mensaje"), QString(),
                   QStringLiteral("Prueba"), captions),
             resultado);
}

void TestMsgBoxPlus::escapeWithoutCancelButtonDoesNothing_data()
{
    QTest::addColumn<int>("buttons");
    QTest::newRow("yes no") << 4;
    QTest::newRow("abort retry ignore") << 2;
}

void TestMsgBoxPlus::escapeWithoutCancelButtonDoesNothing()
{
    QFETCH(int, buttons);
    bool sigueAbierto = false;
    const int32_t r = Abrir(buttons, [&](frmMsgBoxPlus* box) {
        QTest::keyClick(Foco(box), Qt::Key_Escape);
        // Noted inside the action, because Abrir closes whatever is still open afterwards. The
        // result 0 alone would not tell whether Escape or close() had ended the box.
        sigueAbierto = box->isVisible();
        box->close();
    });
    QVERIFY(sigueAbierto);
    QCOMPARE(r, 0);
}

void TestMsgBoxPlus::closeBoxGivesZeroAlsoAfterAYes()
{
    const int32_t pregunta = Botones::SiNo | Icono::Pregunta | PorDefecto::Segundo;
    // Answering yes first gives the next showing an earlier result it could wrongly repeat;
    // closing must still report 0 and not 6.
    QCOMPARE(Abrir(pregunta, Letra('s')), Respuesta::Si);
    QCOMPARE(Abrir(pregunta, kCerrar), Respuesta::Cerrado);
    // even where a cancel button exists
    QCOMPARE(Abrir(Botones::SiNoCancelar, kCerrar), Respuesta::Cerrado);
}

void TestMsgBoxPlus::aLongCaptionWidensItsButton()
{
    const QString largo = QStringLiteral("Guardar todos los cambios");
    Vista v;
    Abrir(15, kCerrar, &v, QStringLiteral("Mensaje"), QString(), QString(),
          largo + QStringLiteral("|Sí|Reintentar"));
    const QFontMetrics fm(FontTahoma(8.25));
    // A button is as wide as its caption plus 20 pixels, but no narrower than 73, so a caption up
    // to 53 pixels wide leaves the size unchanged.
    QCOMPARE(v.botones[0].width(), fm.horizontalAdvance(largo) + 20);
    QCOMPARE(v.botones[1].width(), 73);
    // "Reintentar" keeps 73 unless it is wider than 53 pixels in this font.
    const int reintentar = fm.horizontalAdvance(QStringLiteral("Reintentar"));
    QCOMPARE(v.botones[2].width(), 73 - 20 < reintentar ? reintentar + 20 : 73);
    QCOMPARE(v.botones[0].right() + 1, v.botones[1].left() - 8);
}

void TestMsgBoxPlus::soundByIcon_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<EventSound>("sonido");
    QTest::newRow("error") << 16 << EventSound::SystemHand;
    QTest::newRow("question") << 32 << EventSound::SystemQuestion;
    QTest::newRow("warning") << 48 << EventSound::SystemExclamation;
    QTest::newRow("information") << 64 << EventSound::SystemAsterisk;
    // No icon and an icon number outside the four known ones share the default sound.
    QTest::newRow("no icon") << 0 << EventSound::Default;
    QTest::newRow("unlisted icon") << 80 << EventSound::Default;
}

void TestMsgBoxPlus::soundByIcon()
{
    QFETCH(int, buttons);
    QFETCH(EventSound, sonido);
    // The recorder is a member shared by the whole test object, so it still holds the sounds of
    // earlier boxes until it is cleared.
    m_sonido.events.clear();
    Abrir(buttons, kCerrar);
    // Comparing the whole list also catches a sound played twice.
    QCOMPARE(m_sonido.events, QList<EventSound>{sonido});
    QVERIFY(m_sonido.files.isEmpty());
}

void TestMsgBoxPlus::iconBox()
{
    const QColor panel = QApplication::palette().color(QPalette::Base);
    // True as soon as one pixel differs from the panel colour, meaning that something was drawn
    // over the background.
    auto pintado = [&](const QImage& image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != panel)
                    return true;
        return false;
    };
    Vista pregunta;
    Vista desconocido;
    Abrir(32, kCerrar, &pregunta);
    Abrir(80, kCerrar, &desconocido);
    QVERIFY(pregunta.icono);
    QVERIFY(pintado(pregunta.imagenIcono));
    // An icon number without a system icon keeps the box and the text's place.
    QVERIFY(desconocido.icono);
    // Needed before the next check: a null image has no pixels to visit, so pintado would return
    // false for it and the test would pass without an image.
    QVERIFY(!desconocido.imagenIcono.isNull());
    QVERIFY(!pintado(desconocido.imagenIcono));
    QCOMPARE(desconocido.msg.topLeft(), QPoint(64, 16));
}

void TestMsgBoxPlus::hangsFromTheMainWindow()
{
    QWidget main;
    main.setGeometry(200, 150, 300, 240);
    main.show();
    Vista v;
    Abrir(Botones::Aceptar | Icono::Informacion, kCerrar, &v, QStringLiteral("Mensaje"), QString(),
          QString(), QString(), &main);

    // An empty caption falls back to this title.
    QCOMPARE(v.titulo, u"Lapsor"_s);
    const QRect owner = main.frameGeometry();
    // The box is 400 wide inside; the difference between the owner's frame and its contents adds
    // the window borders, which depend on the platform.
    QCOMPARE(v.marco.width(), 400 + (owner.width() - main.width()));
    // With equal borders the box is 100 pixels wider than its owner, so it should stand out 50 on
    // each side.
    QCOMPARE(owner.left() - v.marco.left(), v.marco.right() - owner.right());
    QCOMPARE(v.marco.top(), owner.top() + 24);
    QVERIFY(qAbs(v.opacidad - 224 / 255.0) < 1.0 / 255);
}

void TestMsgBoxPlus::eachShowingStartsFromTheDesign()
{
    Vista grande;
    Vista pequena;
    // The larger box goes first, so that a button, extended line or title left over from it would
    // show in the second one.
    Abrir(15, kCerrar, &grande, QStringLiteral("Uno"), QStringLiteral("a\r\nb\r\nc"), QString(),
          QStringLiteral("A|B|C|D"));
    Abrir(0, kCerrar, &pequena, QStringLiteral("Dos"));
    QCOMPARE(grande.captions.size(), 4);
    QCOMPARE(grande.extendidos.size(), 3);
    QCOMPARE(pequena.captions, QStringList{u"Aceptar"_s});
    QVERIFY(pequena.extendidos.isEmpty());
    QCOMPARE(pequena.titulo, u"Prueba"_s);
}

void TestMsgBoxPlus::anInstalledAnswerReplacesTheBox()
{
    QString visto;
    int32_t botones = 0;
    // The handler gets the message, the flag word and the caption, and what it returns becomes the
    // result of MostrarMensaje with no box to answer.
    SetRespuestaMensaje([&](const QString& msg, int32_t buttons, const QString& caption) {
        visto = msg + u'|' + caption;
        botones = buttons;
        return 6;
    });
    const int32_t r = MostrarMensaje(QStringLiteral("¿Seguro?"), QString(), 292,
                                     QStringLiteral("Eliminar lapsor"), QString());
    // Removed before the comparisons, because a failing QCOMPARE leaves the function at once. The
    // handler refers to locals of this test, and if it stayed installed, later calls would use it
    // after they were gone.
    SetRespuestaMensaje(nullptr);
    QCOMPARE(r, 6);
    QCOMPARE(visto, QStringLiteral("¿Seguro?|Eliminar lapsor"));
    QCOMPARE(botones, 292);
    QVERIFY(!frmMsgBoxPlus::Actual());
    // Back to the real box.
    QCOMPARE(Abrir(0, kCerrar), 0);
}

QTEST_MAIN(TestMsgBoxPlus)
#include "tst_msgboxplus.moc"
