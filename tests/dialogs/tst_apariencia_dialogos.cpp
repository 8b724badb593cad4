// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs as the user sees them, read from their pixels at 1x and 2x: the
// edit dialog's separator, a message whose words are wider than the box, and
// the box's icons at the screen's resolution.
#include "dialogs/cBotonFlecha.h"
#include "dialogs/frmEditaLapsor.h"
#include "dialogs/frmMsgBoxPlus.h"
#include "dialogs/mMsgBoxPlus.h"
#include "platform/TranslateColor.h"
#include "tests/support/DialogDriver.h"
#include "tests/support/SurfaceLook.h"

#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace {

QImage Captura(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The colour of logical pixel (x, y) when all its device pixels share it.
QColor Pixel(const QImage& image, int x, int y)
{
    const int s = int(std::lround(image.devicePixelRatio()));
    const QRgb first = image.pixel(x * s, y * s);
    for (int dy = 0; dy < s; ++dy)
        for (int dx = 0; dx < s; ++dx)
            if (image.pixel(x * s + dx, y * s + dy) != first)
                return QColor();
    return QColor(first);
}

// How much ink a picture holds: the darkness of every pixel against the
// background, summed, in logical pixels.
double Tinta(const QImage& image, const QColor& fondo)
{
    double total = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c(image.pixel(x, y));
            total += std::max(0, fondo.lightness() - c.lightness());
        }
    const qreal s = image.devicePixelRatio();
    return total / (s * s);
}

// The background of a picture of text: its most common colour.
QColor ColorMasComun(const QImage& image)
{
    QHash<QRgb, int> cuenta;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++cuenta[image.pixel(x, y)];
    QRgb mas = 0;
    int veces = -1;
    for (auto it = cuenta.cbegin(); it != cuenta.cend(); ++it)
        if (it.value() > veces) {
            veces = it.value();
            mas = it.key();
        }
    return QColor(mas);
}

// The same text on one unbroken line, as wide as it needs.
double TintaDeUnaLinea(const QString& texto, const QFont& font, const QColor& tinta,
                       const QColor& fondo, qreal dpr)
{
    const QFontMetrics fm(font);
    QImage image(QSize(fm.horizontalAdvance(texto) + 20, fm.height() + 4) * dpr,
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
    image.fill(fondo);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(tinta);
    p.drawText(QPointF(10, 2 + fm.ascent()), texto);
    p.end();
    return Tinta(image, fondo);
}

// Whether an image at 2x is more than a 1x picture with each pixel doubled.
bool TieneDetalleDeDispositivo(const QImage& image)
{
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb a = image.pixel(x, y);
            if (image.pixel(x + 1, y) != a || image.pixel(x, y + 1) != a ||
                image.pixel(x + 1, y + 1) != a)
                return true;
        }
    return false;
}

} // namespace

class TestAparienciaDialogos : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void separadorDelDialogoDeEdicion();
    void flechaEnOscuroConElColorDelBoton();
    void mensajeConPalabraMasAnchaQueLaCaja_data();
    void mensajeConPalabraMasAnchaQueLaCaja();
    void iconosALaResolucionDeLaPantalla_data();
    void iconosALaResolucionDeLaPantalla();
};

void TestAparienciaDialogos::initTestCase()
{
    SurfaceLook::Pin();
}

void TestAparienciaDialogos::separadorDelDialogoDeEdicion()
{
    frmEditaLapsor dialogo;
    dialogo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialogo));
    const QImage image = Captura(&dialogo);
    QCOMPARE(image.devicePixelRatio(), qApp->devicePixelRatio());
    const int y = dialogo.linePanel()->y();
    QCOMPARE(y, dialogo.Shape1()->y());
    // The whole row is the shadow colour, the strip below it the button face.
    const QColor linea = TranslateColor(SysColor::BtnShadow);
    const QColor franja = TranslateColor(SysColor::BtnFace);
    for (int x : {0, 10, dialogo.width() / 2, dialogo.width() - 1}) {
        QCOMPARE(Pixel(image, x, y), linea);
        QCOMPARE(Pixel(image, x, y + 1), franja);
    }
    QCOMPARE(Pixel(image, 10, y - 1), TranslateColor(SysColor::Window));
}

void TestAparienciaDialogos::flechaEnOscuroConElColorDelBoton()
{
    const QColor claro(0xF0, 0xF0, 0xF0);
    QPalette oscura = SurfaceLook::Palette();
    oscura.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    oscura.setColor(QPalette::ButtonText, claro);
    QApplication::setPalette(oscura);
    cBotonFlecha boton;
    boton.resize(21, 21);
    boton.show();
    QVERIFY(QTest::qWaitForWindowExposed(&boton));
    const QImage image = Captura(&boton);
    const QPoint esquina = cBotonFlecha::Flecha(boton.size(), false).at(0);
    // The middle of its top row, and its tip, in the caption's colour.
    QCOMPARE(Pixel(image, esquina.x() + 3, esquina.y()), claro);
    QCOMPARE(Pixel(image, esquina.x() + 3, esquina.y() + 1), claro);
    // At 2x each device row is one device pixel narrower a side: the top row
    // is whole, the next loses its two ends.
    const int s = int(std::lround(image.devicePixelRatio()));
    const QRgb c = claro.rgb();
    QCOMPARE(image.pixel(esquina.x() * s, esquina.y() * s), c);
    QCOMPARE(image.pixel(esquina.x() * s + 7 * s - 1, esquina.y() * s), c);
    QVERIFY(image.pixel(esquina.x() * s, esquina.y() * s + 1) != c);
    QCOMPARE(image.pixel(esquina.x() * s + 1, esquina.y() * s + 1), c);
    QApplication::setPalette(SurfaceLook::Palette());
}

void TestAparienciaDialogos::mensajeConPalabraMasAnchaQueLaCaja_data()
{
    QTest::addColumn<QString>("msg");
    QTest::addColumn<QString>("extendido");
    const QString nombre = QStringLiteral("Superextraordinariamente") + QString(46, u'W');
    QVERIFY(nombre.size() == 70);
    QTest::newRow("a 70-character name without blanks")
        << QStringLiteral("¿Realmente desea borrar el lapsor \"%1\"?").arg(nombre) << QString();
    QTest::newRow("a long path in the extended text")
        << QStringLiteral("No se ha podido guardar el documento.")
        << QStringLiteral("No se ha podido escribir «/home/usuario/") + QString(90, u'x') +
               QStringLiteral(".txt»: no queda espacio.");
}

void TestAparienciaDialogos::mensajeConPalabraMasAnchaQueLaCaja()
{
    QFETCH(QString, msg);
    QFETCH(QString, extendido);
    bool visto = false;
    dialogdriver::CuandoAbraDialogo([&](QWidget* w) {
        auto* box = qobject_cast<frmMsgBoxPlus*>(w);
        QVERIFY(box);
        QLabel* label = extendido.isEmpty() ? box->lblMsg() : box->lblExtended(0);
        const QString texto = extendido.isEmpty() ? msg : extendido;
        QCOMPARE(label->text(), texto);
        // Inside the box, and more than one line tall.
        QVERIFY(label->geometry().right() < box->width());
        QVERIFY(label->height() >= 2 * QFontMetrics(label->font()).height());
        QVERIFY(label->geometry().bottom() < box->cmdButtons(0)->y());
        // Every character drawn: as much ink as the text on one unbroken line.
        const QImage image = Captura(label);
        const QColor fondo = ColorMasComun(image);
        const double enLaCaja = Tinta(image, fondo);
        const double entera =
            TintaDeUnaLinea(texto, label->font(), label->palette().color(QPalette::WindowText),
                            fondo, image.devicePixelRatio());
        QVERIFY2(std::abs(enLaCaja - entera) <= 0.04 * entera,
                 qPrintable(QStringLiteral("%1 of %2").arg(enLaCaja).arg(entera)));
        visto = true;
        box->close();
    });
    MostrarMensaje(msg, extendido, 4 + 32, QStringLiteral("Lapsor"), QString());
    QVERIFY(visto);
}

void TestAparienciaDialogos::iconosALaResolucionDeLaPantalla_data()
{
    QTest::addColumn<int>("icono");
    QTest::newRow("critical") << 1;
    QTest::newRow("question") << 2;
    QTest::newRow("warning") << 3;
    QTest::newRow("information") << 4;
}

void TestAparienciaDialogos::iconosALaResolucionDeLaPantalla()
{
    QFETCH(int, icono);
    const qreal dpr = qApp->devicePixelRatio();
    const QImage image = frmMsgBoxPlus::ImagenIcono(icono, 32, dpr);
    QCOMPARE(image.size(), QSize(32, 32) * dpr);
    QCOMPARE(image.devicePixelRatio(), dpr);
    if (dpr >= 2)
        QVERIFY(TieneDetalleDeDispositivo(image));
    // Opaque in its middle, clear in its corner; the four differ.
    QCOMPARE(qAlpha(image.pixel(image.width() / 2, image.height() / 2)), 255);
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QVERIFY(image != frmMsgBoxPlus::ImagenIcono(icono % 4 + 1, 32, dpr));
    QVERIFY(frmMsgBoxPlus::ImagenIcono(0, 32, dpr).isNull());
    QVERIFY(frmMsgBoxPlus::ImagenIcono(5, 32, dpr).isNull());

    // The box shows that very picture.
    bool visto = false;
    dialogdriver::CuandoAbraDialogo([&](QWidget* w) {
        auto* box = qobject_cast<frmMsgBoxPlus*>(w);
        QVERIFY(box);
        const QImage mostrado = box->picIcono()->Image();
        QCOMPARE(mostrado.devicePixelRatio(), dpr);
        const int c = int(16 * dpr);
        QCOMPARE(QColor(mostrado.pixel(c, c)), QColor(image.pixel(c, c)));
        visto = true;
        box->close();
    });
    MostrarMensaje(QStringLiteral("Mensaje"), QString(), icono << 4, QStringLiteral("Lapsor"),
                   QString());
    QVERIFY(visto);
}

QTEST_MAIN(TestAparienciaDialogos)
#include "tst_apariencia_dialogos.moc"
