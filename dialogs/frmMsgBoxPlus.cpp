// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/frmMsgBoxPlus.h"

#include "dialogs/Diseno.h"
#include "dialogs/mHojas.h"
#include "dialogs/mMsgBoxPlus.h"
#include "platform/Fonts.h"
#include "platform/PictureBox.h"
#include "platform/Sound.h"
#include "platform/WindowEffects.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Builds, shows and answers a modal message box from a message, extra lines and a flag word.
// Mostrar stores the request, Form_Load turns it into colours, icon, buttons, texts and a fixed
// size, and exec() then waits for an answer. Clicks, typed letters and Escape all end in
// cmdButtons_Click, which records the button's tag in m_Resultado and closes the box. Texts are
// measured and painted by the same layout helper, so the measured heights place what is really
// drawn. The box on display is kept in g_actual, which is put back when a nested box ends.
constexpr int kAnchoCliente = 400;
constexpr int kAnchoBoton = 73;
constexpr int kAltoBoton = 23;
constexpr int kLadoIcono = 33;
constexpr int kMargenIcono = 12;

QPointer<frmMsgBoxPlus> g_actual;

// Lays the text out at the width: between words where it can, anywhere in a
// word wider than the width (a long name without blanks, a long path), so no
// part of it is ever left beyond the box's edge. Returns the height.
qreal DisponerTexto(QTextLayout& layout, const QString& text, const QFont& font, qreal width,
                    Qt::Alignment alignment)
{
    // A Windows line end is replaced as a pair before the lone line feeds; the other way round, a
    // stray carriage return would stay in the text. QTextLayout breaks a line at the line
    // separator but does not do so at a plain line feed.
    QString t = text;
    t.replace(QLatin1String("\r\n"), QChar(QChar::LineSeparator));
    t.replace(QLatin1Char('\n'), QChar(QChar::LineSeparator));
    layout.setText(t);
    layout.setFont(font);
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set before the height is read, because it decides which characters
        // fall on this line, and with them the line's height and where the next one starts.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

// A plain-text label that wraps as DisponerTexto does; QLabel itself only
// breaks between words.
class EtiquetaMensaje final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Replaces QLabel's painting altogether and lays the text out again on every paint, with the
    // same font, width and alignment that AltoTexto measured with. A change to one side only would
    // make the lines break differently from the height reserved for them.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(foregroundRole()));
        QTextLayout layout;
        DisponerTexto(layout, text(), font(), contentsRect().width(), alignment());
        layout.draw(&painter, contentsRect().topLeft());
    }
};

// The height the label takes for its text at its width; an empty label keeps
// the height of one line.
int AltoTexto(const QLabel* label, const QString& text)
{
    // Measures at the label's current width and alignment, so the caller has to set both first.
    QTextLayout layout;
    const qreal alto =
        DisponerTexto(layout, text, label->font(), label->width(), label->alignment());
    // Rounded up, as a fraction of a pixel dropped here could cut the foot of the last line.
    return std::max(int(std::ceil(alto)), QFontMetrics(label->font()).height());
}

// Sets the WindowText role, which EtiquetaMensaje reads back through foregroundRole() when it
// paints.
void PintarTexto(QLabel* label, const QColor& color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QLabel* CrearEtiqueta(QWidget* parent, const QFont& font)
{
    auto* label = new EtiquetaMensaje(parent);
    label->setFont(font);
    // A name typed by the user is shown as it is, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Our own icons, for a desktop whose theme has none: a disc or a warning
// triangle with its mark, drawn at the device's resolution.
QImage DibujarIcono(int32_t icono, int side, qreal dpr)
{
    // The image is allocated in device pixels and then told its ratio, so the painter works in
    // logical ones: side 32 at ratio 2 gives 64 x 64 pixels, still drawn as 32 x 32.
    QImage image(QSize(side, side) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on the shapes use a 32-unit grid whatever the side; a side of 48 scales each unit
    // by 1.5.
    p.scale(side / 32.0, side / 32.0);
    const QRectF disco(1, 1, 30, 30);
    QColor fondo;
    QString marca;
    switch (icono) {
    case 1:
        fondo = QColor(0xD3, 0x2F, 0x2F);
        break;
    case 2:
        fondo = QColor(0x1E, 0x63, 0xB8);
        marca = QStringLiteral("?");
        break;
    case 3:
        fondo = QColor(0xF2, 0xB7, 0x05);
        marca = QStringLiteral("!");
        break;
    default:
        fondo = QColor(0x1E, 0x63, 0xB8);
        marca = QStringLiteral("i");
        break;
    }
    p.setPen(QPen(fondo.darker(130), 1));
    p.setBrush(fondo);
    if (icono == 3) {
        QPainterPath triangulo;
        triangulo.moveTo(16, 2);
        triangulo.lineTo(30.5, 29.5);
        triangulo.lineTo(1.5, 29.5);
        triangulo.closeSubpath();
        p.drawPath(triangulo);
    } else {
        p.drawEllipse(disco);
    }
    const QColor tinta = icono == 3 ? QColor(0x20, 0x20, 0x20) : QColor(Qt::white);
    // The critical icon has no letter: its cross is two round-capped strokes, and the text drawing
    // below is skipped.
    if (icono == 1) {
        p.setPen(QPen(tinta, 3.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10.5, 10.5), QPointF(21.5, 21.5));
        p.drawLine(QPointF(21.5, 10.5), QPointF(10.5, 21.5));
        return image;
    }
    QFont letra(QStringLiteral("Liberation Sans"));
    letra.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    letra.setBold(true);
    letra.setPixelSize(icono == 3 ? 18 : 22);
    p.setFont(letra);
    p.setPen(tinta);
    // The warning mark is centred in a lower rectangle, y 9 to 29, because the triangle is only
    // wide enough for it towards its base.
    p.drawText(icono == 3 ? QRectF(1, 9, 30, 20) : disco, Qt::AlignCenter, marca);
    return image;
}

struct BotonDeConjunto {
    int32_t codigo; // the result, which also names the caption
    bool cancelar;
};

// The standard button sets, left to right; an unlisted set is a lone "Aceptar".
std::vector<BotonDeConjunto> BotonesDeConjunto(int32_t conjunto)
{
    using namespace Respuesta;
    // The second value marks the button Escape presses. The sets without a mark leave Escape
    // without effect, while the lone Aceptar is marked, so Escape there returns its code.
    switch (conjunto) {
    case Botones::AceptarCancelar:
        return {{Aceptar, false}, {Cancelar, true}};
    case Botones::AnularReintentarOmitir:
        return {{Anular, false}, {Reintentar, false}, {Omitir, false}};
    case Botones::SiNoCancelar:
        return {{Si, false}, {No, false}, {Cancelar, true}};
    case Botones::SiNo:
        return {{Si, false}, {No, false}};
    case Botones::ReintentarCancelar:
        return {{Reintentar, false}, {Cancelar, true}};
    default:
        return {{Aceptar, true}};
    }
}

EventSound SonidoDeIcono(int32_t icono)
{
    switch (icono) {
    case 1:
        return EventSound::SystemHand;
    case 2:
        return EventSound::SystemQuestion;
    case 3:
        return EventSound::SystemExclamation;
    case 4:
        return EventSound::SystemAsterisk;
    default:
        return EventSound::Default;
    }
}

} // namespace

frmMsgBoxPlus::frmMsgBoxPlus(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint)
{
    setFont(FontTahoma(8.25));

    m_shPanel = CrearRelleno(this, {}, {});
    m_linePanel = CrearRelleno(this, {}, {});

    m_picIcono = new PictureBox(this);
    m_picIcono->setFixedSize(kLadoIcono, kLadoIcono);
    m_picIcono->hide();
    connect(m_picIcono, &PictureBox::Paint, this, &frmMsgBoxPlus::picIcono_Paint);

    m_lblMsg = CrearEtiqueta(this, FontTahoma(9, true));
    // The first extra label is made here so that index 0 exists before any text is known:
    // Form_Load colours it and tests its text without checking the count.
    m_lblExtended.push_back(CrearEtiqueta(this, font()));
}

frmMsgBoxPlus::~frmMsgBoxPlus() = default;

frmMsgBoxPlus* frmMsgBoxPlus::Actual()
{
    // A QPointer clears itself when the box is destroyed, so callers get nullptr rather than a
    // stale address.
    return g_actual.data();
}

QLabel* frmMsgBoxPlus::lblExtended(int Index) const
{
    return Index >= 0 && Index < lblExtendedCount() ? m_lblExtended[size_t(Index)] : nullptr;
}

QPushButton* frmMsgBoxPlus::cmdButtons(int Index) const
{
    return Index >= 0 && Index < cmdButtonsCount() ? m_botones[size_t(Index)].boton : nullptr;
}

int32_t frmMsgBoxPlus::Tag(int Index) const
{
    return Index >= 0 && Index < cmdButtonsCount() ? m_botones[size_t(Index)].tag : 0;
}

int frmMsgBoxPlus::BotonCancelar() const
{
    // When several buttons carry the mark, the last one is the cancel button.
    for (int i = cmdButtonsCount() - 1; i >= 0; --i)
        if (m_botones[size_t(i)].cancelar)
            return i;
    return -1;
}

int frmMsgBoxPlus::BotonPredeterminado() const
{
    return m_predeterminado;
}

// Meant to be called once for each box: Form_Load appends its buttons to m_botones and nothing
// empties that list.
int32_t frmMsgBoxPlus::Mostrar(const QString& Msg, const QString& Extended, int32_t Buttons,
                               const QString& Caption, const QString& ButtonCaptions)
{
    m_Msg = Msg;
    m_Extended = Extended;
    m_Buttons = Buttons;
    m_Caption = Caption;
    m_ButtonCaptions = ButtonCaptions;
    // This 0 is what comes back when the box closes without cmdButtons_Click having run.
    m_Resultado = 0;
    // What a screen reader says as the box opens: the message, then the rest.
    setAccessibleDescription(
        Extended.isEmpty() ? Msg : Msg + u'\n' + QString(Extended).replace(u"\r\n"_s, u"\n"_s));

    Form_Load();
    QPointer<frmMsgBoxPlus> self(this);
    // A box can open while another is still up, so the earlier one is remembered and becomes
    // current again after exec(). Being a QPointer, it turns null if that box is destroyed
    // meanwhile.
    QPointer<frmMsgBoxPlus> anterior = g_actual;
    g_actual = this;
    exec();
    g_actual = anterior;
    // The owner may have taken the box with it while it was open.
    return self ? m_Resultado : 0;
}

// The order matters: the buttons must exist before the default index can be checked, the texts
// must be placed before the button row is known, and the row decides the height of the panel and
// of the box.
void frmMsgBoxPlus::Form_Load()
{
    const QColor fondo = TranslateColor(ColorFondo());
    PintarRelleno(this, fondo);
    QPalette botones = palette();
    botones.setColor(QPalette::Button, fondo);
    setPalette(botones);
    PintarTexto(m_lblMsg, TranslateColor(ColorTexto()));
    PintarTexto(m_lblExtended[0], TranslateColor(ColorTexto()));
    PintarRelleno(m_shPanel, TranslateColor(ColorPanel()));
    PintarRelleno(m_linePanel, TranslateColor(ColorLinea()));
    m_picIcono->setBackColor(ColorPanel());

    // The flag word is read as bits, so no field of it can come out negative.
    const auto flags = uint32_t(m_Buttons);
    const auto conjunto = int32_t(flags & uint32_t(Botones::Mascara));
    // Each field is masked and shifted down to a small number: 0x30 in the icon field gives 3, the
    // warning, and 0x100 in the default field gives 1, the second button.
    m_icono = int32_t((flags & uint32_t(Icono::Mascara)) >> 4);
    const auto predeterminado = int((flags & uint32_t(PorDefecto::Mascara)) >> 8);
    const bool derecha = (flags & uint32_t(kTextoALaDerecha)) != 0;

    int izquierda = 16;
    int arriba = 12;
    if (m_icono != 0) {
        m_picIcono->move(kMargenIcono, kMargenIcono);
        m_picIcono->show();
        m_picIcono->Refresh();
        // With an icon the texts start further right: the icon covers x 12 to 45, which leaves 19
        // pixels before the text at 64.
        izquierda = 64;
        arriba = 16;
    } else {
        m_picIcono->hide();
    }
    m_lblMsg->move(izquierda, arriba);

    LlenarBotones(conjunto);
    // A default beyond the last button falls back to the first: 3 with two buttons becomes 0.
    // Every path of LlenarBotones adds at least one button, so the index is valid from here on.
    m_predeterminado = predeterminado > cmdButtonsCount() - 1 ? 0 : predeterminado;
    const int n = cmdButtonsCount();
    for (int i = 0; i < n; ++i)
        cmdButtons(i)->setDefault(i == m_predeterminado);
    // Tab order starts at the default button and wraps round: with three buttons and default 1 the
    // links are 1 to 2 and 2 to 0.
    for (int k = 0; k + 1 < n; ++k)
        setTabOrder(cmdButtons((m_predeterminado + k) % n),
                    cmdButtons((m_predeterminado + k + 1) % n));
    cmdButtons(m_predeterminado)->setFocus();

    ColocarTextos(izquierda, derecha);

    // An empty first extra label means there is no extra text at all, since ColocarTextos drops
    // blank lines; its reserved line height is then not counted.
    const QLabel* ultimo = m_lblExtended[0]->text().isEmpty() ? m_lblMsg : m_lblExtended.back();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. Example with an icon: a
    // message ending at y 30 asks for 50, the icon ends at 45 and asks for 55, so 55 wins. The
    // panel is then 55 high, the buttons stand at 65 and the box is 65 + 23 + 10 = 98 high.
    int filaBotones = ultimo->geometry().bottom() + 1 + 20;
    if (m_icono != 0)
        filaBotones = std::max(filaBotones, m_picIcono->geometry().bottom() + 1 + 10);
    filaBotones += 10;
    ColocarBotones(filaBotones);

    const int alto = filaBotones + kAltoBoton + 10;
    setFixedSize(kAnchoCliente, alto);
    const int altoPanel = filaBotones - 10;
    m_shPanel->setGeometry(0, 0, kAnchoCliente, altoPanel);
    // Sent to the back so that the panel never covers the icon and the texts, which are its
    // siblings and not its children.
    m_shPanel->lower();
    m_linePanel->setGeometry(0, altoPanel, kAnchoCliente, 1);
    m_linePanel->show();

    setWindowTitle(m_Caption.isEmpty() ? QStringLiteral("Lapsor") : m_Caption);
    // Played before Mostrar reaches exec(), which does not return until the box closes.
    Sound().PlayEvent(SonidoDeIcono(m_icono));
    Posicionar();
}

// Stacks the labels downwards, each placed from the bottom edge of the one before. The usable
// width is 400 - 16 - 12 = 372 without an icon and 400 - 64 - 12 = 324 with one.
void frmMsgBoxPlus::ColocarTextos(int izquierda, bool derecha)
{
    const Qt::Alignment alineacion = (derecha ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
    const int ancho = kAnchoCliente - izquierda - 12;

    m_lblMsg->setAlignment(alineacion);
    // The width goes in first because AltoTexto measures at the label's own width; the second
    // resize then sets the height.
    m_lblMsg->resize(ancho, m_lblMsg->height());
    m_lblMsg->setText(m_Msg);
    m_lblMsg->resize(ancho, AltoTexto(m_lblMsg, m_Msg));

    // Only CR LF starts a new label; a lone line feed stays inside its label and breaks the line
    // there. Blank pieces are removed, so two texts with an empty line between them take two
    // labels, not three.
    QStringList lineas = m_Extended.split(QStringLiteral("\r\n"));
    lineas.removeAll(QString());
    QLabel* anterior = m_lblMsg;
    int separacion = 12;
    // Runs at least once, so that the first label is placed and given its text even when there is
    // no extra text.
    for (int i = 0; i < std::max<int>(1, int(lineas.size())); ++i) {
        if (i >= lblExtendedCount()) {
            m_lblExtended.push_back(CrearEtiqueta(this, font()));
            // Form_Load coloured only the first label, so labels added here copy its palette.
            m_lblExtended.back()->setPalette(m_lblExtended[0]->palette());
        }
        QLabel* label = m_lblExtended[size_t(i)];
        const QString texto = i < lineas.size() ? lineas[i] : QString();
        label->setAlignment(alineacion);
        label->setGeometry(izquierda, anterior->geometry().bottom() + 1 + separacion, ancho, 0);
        label->setText(texto);
        label->resize(ancho, AltoTexto(label, texto));
        label->show();
        anterior = label;
        separacion = 6;
    }
}

// Fills m_botones from left to right. In the standard sets the tag is the result code, which also
// selects the caption; in the caller's own list the tag is the position.
void frmMsgBoxPlus::LlenarBotones(int32_t conjunto)
{
    if (conjunto == Botones::Propios) {
        CrearBotones(m_ButtonCaptions.isEmpty() ? TextosBotones(1) : m_ButtonCaptions);
        return;
    }
    for (const BotonDeConjunto& b : BotonesDeConjunto(conjunto))
        AgregarBoton(TextosBotones(b.codigo), b.codigo, b.cancelar);
}

void frmMsgBoxPlus::CrearBotones(const QString& list)
{
    // "Guardar|-Salir" gives Guardar with tag 0 and Salir with tag 1, the latter marked as cancel.
    // Only the first dash is taken off, so a caption can start with a dash by having two. An empty
    // list still yields one piece.
    const QStringList piezas = list.split(QLatin1Char('|'));
    for (int i = 0; i < piezas.size(); ++i) {
        QString pieza = piezas[i];
        const bool cancelar = pieza.startsWith(QLatin1Char('-'));
        if (cancelar)
            pieza.remove(0, 1);
        AgregarBoton(pieza, i, cancelar);
    }
}

void frmMsgBoxPlus::AgregarBoton(const QString& caption, int32_t tag, bool cancelar)
{
    auto* boton = new QPushButton(caption, this);
    boton->setAutoDefault(true);
    boton->resize(kAnchoBoton, kAltoBoton);
    // A key press goes to the focused button first, so the box has to filter it there to catch
    // letters.
    boton->installEventFilter(this);
    // Read before the push_back, so it equals the button's place in m_botones. The click handler
    // keeps this number, so entries must not be reordered or removed afterwards.
    const int index = cmdButtonsCount();
    connect(boton, &QPushButton::clicked, this, [this, index] { cmdButtons_Click(index); });
    m_botones.push_back({boton, tag, cancelar});
}

void frmMsgBoxPlus::ColocarBotones(int filaBotones)
{
    const QFontMetrics fm(font());
    // Starts 8 too far right because the loop takes a gap of 8 off before every button, leaving
    // the last one 10 from the edge. Two buttons of 73 land at x 317 and 236.
    int derecha = kAnchoCliente - 10 + 8;
    for (int i = cmdButtonsCount() - 1; i >= 0; --i) {
        QPushButton* boton = cmdButtons(i);
        const int texto = fm.horizontalAdvance(boton->text());
        // A caption of up to 53 pixels keeps the standard 73; a wider one gets 10 on each side, so
        // 60 gives 80.
        const int ancho = kAnchoBoton - 20 < texto ? texto + 20 : kAnchoBoton;
        const int izquierda = derecha - 8 - ancho;
        boton->setGeometry(izquierda, filaBotones, ancho, kAltoBoton);
        boton->show();
        derecha = izquierda;
    }
}

void frmMsgBoxPlus::Posicionar()
{
    ColocarComoHoja(this);
}

QImage frmMsgBoxPlus::ImagenIcono(int32_t icono, int side, qreal devicePixelRatio)
{
    static const char* const kNombres[] = {"dialog-error", "dialog-question", "dialog-warning",
                                           "dialog-information"};
    // Besides refusing unknown icons, this keeps icono - 1 inside the name table, whose order
    // follows the icon numbers.
    if (icono < 1 || icono > 4 || side <= 0)
        return {};
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const QString nombre = QString::fromLatin1(kNombres[icono - 1]);
    if (QIcon::hasThemeIcon(nombre)) {
        const QImage tema = QIcon::fromTheme(nombre).pixmap(QSize(side, side), dpr).toImage();
        // A theme without this size scales its nearest one: only a picture
        // with every device pixel is as sharp as ours.
        if (tema.size() == QSize(side, side) * dpr)
            return tema;
    }
    return DibujarIcono(icono, side, dpr);
}

void frmMsgBoxPlus::picIcono_Paint()
{
    m_picIcono->Cls();
    if (m_icono == 0)
        return;
    // The pixel ratio is read at each paint, so the picture suits the screen the box is on at that
    // moment.
    const QImage icono = ImagenIcono(m_icono, 32, m_picIcono->devicePixelRatioF());
    if (!icono.isNull())
        m_picIcono->PaintPicture(icono, 0, 0);
}

void frmMsgBoxPlus::cmdButtons_Click(int Index)
{
    // The slot is public and also called from the keyboard code, so an index outside the list is
    // ignored and the box stays open.
    if (Index < 0 || Index >= cmdButtonsCount())
        return;
    // Stored before accept() ends the loop in exec(), after which Mostrar reads it.
    m_Resultado = Tag(Index);
    accept();
}

bool frmMsgBoxPlus::Form_KeyPress(const QString& text)
{
    // Enter, Tab and Escape arrive as control characters below 0x20; refusing them here leaves
    // them to the normal key handling.
    if (text.isEmpty() || text.at(0).unicode() < 0x20)
        return false;
    const QString letra = text.left(1).toLower();
    for (int i = 0; i < cmdButtonsCount(); ++i) {
        // Case is ignored and the leftmost match wins: with captions Si and No, typing "n" or "N"
        // answers No.
        if (cmdButtons(i)->text().toLower().startsWith(letra)) {
            cmdButtons_Click(i);
            return true;
        }
    }
    return false;
}

void frmMsgBoxPlus::keyPressEvent(QKeyEvent* event)
{
    // Caught before QDialog sees it, because QDialog would reject the box and Mostrar would return
    // 0 instead of the cancel button's code.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Without a cancel button Escape does nothing: the box wants an answer.
        if (const int cancelar = BotonCancelar(); cancelar >= 0)
            cmdButtons_Click(cancelar);
        event->accept();
        return;
    }
    // Shift is left out on purpose of the test, so capitals still choose a button, while Ctrl and
    // Alt combinations pass on as shortcuts.
    const bool conAtajo = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (!conAtajo && Form_KeyPress(event->text())) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmMsgBoxPlus::eventFilter(QObject* watched, QEvent* event)
{
    // The box sees typed letters before its buttons do.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool conAtajo = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        // Returning true stops the key here, as the box is already closing with that answer.
        // Unmatched keys, such as Enter or a space, go on to the button itself.
        if (!conAtajo && Form_KeyPress(key->text()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
