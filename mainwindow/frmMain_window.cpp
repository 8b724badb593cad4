// SPDX-License-Identifier: GPL-3.0-or-later
// Building the main window: its controls, menus and layout, the row swap
// several actions share, and closing.
#include "mainwindow/frmMain.h"

#include "core/Globales.h"
#include "core/Tiempos.h"
#include "mainwindow/Parametros.h"
#include "mainwindow/Teclas.h"
#include "platform/Fonts.h"
#include "platform/PictureBox.h"
#include "platform/ResumeNotice.h"
#include "platform/Sound.h"
#include "platform/TickCount.h"
#include "platform/VScrollBar.h"
#include "platform/WallClockWatch.h"
#include "platform/WindowEffects.h"
#include "widgets/commandbar/frmRes.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Design geometry of the window, in pixels (the design's twips / 15).
constexpr int kAnchoCliente = 321;
constexpr int kMargen = 8; // 120 twips
constexpr QRect kShFrame{8, 48, 305, 137};
constexpr QRect kPicFrame{9, 49, 303, 135};
constexpr QRect kPicFlexBar{8, 8, 289, 17};
constexpr QRect kPicList{8, 32, 265, 97};
constexpr QRect kScrScroll{280, 32, 17, 97};
constexpr QRect kPicPanel{8, 185, 305, 65};
constexpr QRect kLblTiempo{0, 8, 201, 52};
constexpr QRect kCmdInicioParada{208, 8, 97, 57};
constexpr int kBordeMarco = 1; // shFrame's border, pixels

// The widest time texts the program can show: the ends of the 32-bit range,
// and every digit at its widest (a font's digits need not share one width).
QStringList TiemposMasAnchos(const QFontMetricsF& fm)
{
    QChar ancha = u'0';
    for (char16_t d = u'1'; d <= u'9'; ++d)
        if (fm.horizontalAdvance(QChar(d)) > fm.horizontalAdvance(ancha))
            ancha = QChar(d);
    const QString dd(2, ancha);
    return {TiempoATexto(INT32_MIN), TiempoATexto(INT32_MAX),
            QStringLiteral("-%1%2:%3:%4").arg(ancha, dd, dd, dd)};
}

QSettings Ajustes()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("lapsor"),
                     QStringLiteral("lapsor"));
}

} // namespace

frmMain::frmMain(const OpcionesArranque& opciones, IDialogos* dialogos, QWidget* parent)
    : QWidget(parent), m_dialogos(dialogos), m_opciones(opciones)
{
    if (!m_dialogos) {
        m_dialogosReales = CrearDialogosReales(this, this);
        m_dialogos = m_dialogosReales.get();
    }
    Form_Load();
}

frmMain::~frmMain() = default;

void frmMain::Form_Load()
{
    setWindowTitle(m_titulo);
    // The program's start-up has drawn it already; a window built alone draws its own.
    setWindowIcon(QApplication::windowIcon().isNull() ? frmRes::AppIcon()
                                                      : QApplication::windowIcon());
    setFont(FontTahoma(8.25));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    CrearControles();
    CrearMenus();

    m_filaArrastre = -1;
    m_vida.setNoAutoSave(m_opciones.NoAutoSave);
    // The run's start instants are re-based on the wall clock as set now.
    m_vida.VigilarReloj([this] {
        if (!findChild<WallClockWatch*>(QString(), Qt::FindDirectChildrenOnly))
            connect(new WallClockWatch(this), &WallClockWatch::Set, this,
                    &frmMain::DiarioMarchaCambiada);
    });
    m_colaComandos.clear();
    PonerBotonMinimizar();
    // Where the window system says nothing of it (Wayland), a request to
    // minimise is what tells the caption and the finish that the window is
    // away.
    TrackMinimized(this, [this] { ActualizarPantalla(); });
    MutePropertyEchoWhileIconic(this);
    ConfigurarBarra();
    Barra.setDebugMode(m_opciones.ModoDepuracion);
    Barra.setMessageRunner([this](const QString& texto) { Dialogos().MensajeSencillo(texto); });

    ODG.Init(picFrame, picFlexBar, picList, scrScroll);
    ODG.setCellFinder(&FilaLapsor::Tramo);
    ODG.AddColum(QString(), 2, picFlexBar->height(), 2, false);
    ODG.AddColum(QStringLiteral("Lapsor"), 0, 1, 1, true);
    // At least the design's width; wide enough for every time and for the
    // caption, as they are drawn.
    const QStringList tiempos = TiemposMasAnchos(QFontMetricsF(picList->font()));
    ODG.AddColum(QStringLiteral("Tiempo"), 1,
                 std::max(picList->TextWidth(Columna::MuestraTiempo.toString()),
                          ODG.TextColumnWidth(QStringLiteral("Tiempo"), tiempos)),
                 1, false);
    ODG.AddLastColum();
    ODG.AlternateColor = SysColor::Light3D;
    ODG.FB.SetBevelWidth(1);
    ODG.FixHeight();
    Disposicion();
    PrepararAccesibilidad();
    EscogerLetraTiempo();

    qApp->installEventFilter(this);

    connect(&tmrLapsors, &QTimer::timeout, this, &frmMain::tmrLapsors_Timer);
    connect(&tmrComando, &QTimer::timeout, this, &frmMain::tmrComando_Timer);
    // The wake is armed for the next instant something shown changes, and
    // not at all while no timer runs; a finish is due to the millisecond.
    tmrLapsors.setSingleShot(true);
    tmrLapsors.setTimerType(Qt::PreciseTimer);
    connect(&ODG.ODL, &cOwnerDrawnList::ItemChanged, this, &frmMain::ODL_ItemChanged);
    connect(&ODG.ODL, &cOwnerDrawnList::Click, this, &frmMain::ActualizarPantalla);
    // Only what is seen is woken for; a row out of view is brought up to date
    // as it is read.
    ODG.ODL.setRefresher([this](int32_t fila) { RefrescarFila(fila); });
    connect(&ODG.ODL, &cOwnerDrawnList::Click, this, &frmMain::VistaCambiada);
    connect(&ODG.ODL, &cOwnerDrawnList::ViewChanged, this, &frmMain::VistaCambiada);
    connect(&ODG.ODL, &cOwnerDrawnList::CountChanged, this, &frmMain::VistaCambiada);
    tmrComando.setInterval(kDrenarComandos);

    const QString documento = DocumentoDeArranque(m_opciones);
    if (!documento.isEmpty())
        Abrir(documento);
    else
        CrearDocumentoVacio();
    m_vida.AvisarDiariosSinDocumento();
    RestaurarTamano();
}

void frmMain::CrearControles()
{
    picBarra = new PictureBox(this);
    picBarra->setGeometry(0, 0, kAnchoCliente, 33);
    picBarra->setFocusPolicy(Qt::NoFocus);

    LineBarra = new QWidget(this);
    LineBarra->setBackgroundRole(QPalette::Dark);
    LineBarra->setAutoFillBackground(true);

    picFrame = new PictureBox(this);
    picFrame->setGeometry(kPicFrame);
    picFrame->setBackColor(SysColor::Window);
    picFrame->setForeColor(SysColor::WindowText);
    picFrame->setFocusPolicy(Qt::StrongFocus);
    picFrame->setAccessibleName(QStringLiteral("Lapsors"));

    picFlexBar = new PictureBox(picFrame);
    picFlexBar->setGeometry(kPicFlexBar);
    picFlexBar->setFocusPolicy(Qt::NoFocus);

    picList = new PictureBox(picFrame);
    picList->setGeometry(kPicList);
    picList->setBackColor(SysColor::Window);
    picList->setForeColor(SysColor::WindowText);
    picList->setFocusPolicy(Qt::NoFocus);

    scrScroll = new VScrollBar(picFrame);
    scrScroll->setGeometry(kScrScroll);
    scrScroll->setFocusPolicy(Qt::NoFocus);

    picPanel = new PictureBox(this);
    picPanel->setGeometry(kPicPanel);
    picPanel->setFocusPolicy(Qt::NoFocus);

    lblTiempo = new QLabel(QStringLiteral("0:00:00"), picPanel);
    PonerEtiquetaTiempo(kLblTiempo);
    lblTiempo->setAlignment(Qt::AlignCenter);
    lblTiempo->setFont(FontTahoma(32.25, true));
    lblTiempo->setAttribute(Qt::WA_TranslucentBackground);
    lblTiempo->installEventFilter(this);

    cmdInicioParada = new QPushButton(QStringLiteral("Inicio"), picPanel);
    cmdInicioParada->setGeometry(kCmdInicioParada);
    cmdInicioParada->setFont(FontTahoma(18));
    cmdInicioParada->setAutoDefault(false);

    // Tab order of the design: the list frame first, then the button.
    setTabOrder(picFrame, cmdInicioParada);

    connect(picFrame, &PictureBox::Resize, this, [this] { ODG.ResizeFrame(); });
    connect(picFlexBar, &PictureBox::Paint, this, [this] { ODG.PaintFlexBar(); });
    connect(picList, &PictureBox::Paint, this, [this] { ODG.PaintList(); });
    connect(scrScroll, &VScrollBar::Change, this, [this] { ODG.ScrollChange(); });
    connect(scrScroll, &VScrollBar::Scroll, this, [this] { ODG.ScrollChange(); });
    connect(picList, &PictureBox::MouseDown, this, &frmMain::picList_MouseDown);
    connect(picList, &PictureBox::MouseMove, this, &frmMain::picList_MouseMove);
    connect(picList, &PictureBox::MouseUp, this, &frmMain::picList_MouseUp);
    connect(picList, &PictureBox::DblClick, this, &frmMain::picList_DblClick);
    connect(picFlexBar, &PictureBox::MouseDown, this, &frmMain::picFlexBar_MouseDown);
    connect(picFlexBar, &PictureBox::DblClick, this, &frmMain::picFlexBar_DblClick);
    connect(&ODG, &cOwnerDrawnGrid::CellClic, this, &frmMain::ODG_CellClic);
    ODG.setGetImage([this](int32_t Col, int32_t Row, const QString& Item) {
        return ODG_GetImage(Col, Row, Item);
    });
    connect(cmdInicioParada, &QPushButton::clicked, this, &frmMain::cmdInicioParada_Click);
    picList->installEventFilter(this);
}

void frmMain::CrearMenus()
{
    mnuOrganizar = new QMenu(this);
    LlenarMenu(mnuOrganizar, &FilaAccion::Organizar);
    mnuContexto = new QMenu(this);
    LlenarMenu(mnuContexto, &FilaAccion::Contexto);
}

void frmMain::LlenarMenu(QMenu* menu, EnMenu FilaAccion::*donde)
{
    for (int puesto = 1; const FilaAccion* fila = FilaEnPuesto(donde, puesto); ++puesto) {
        const EnMenu& item = fila->*donde;
        const bool visible = !(item.Forma & kOculto);
        if (item.Forma & kSeparado)
            menu->addSeparator()->setVisible(visible);
        // An item shows its key after a tab, in the names Spanish keyboards
        // print on their keys. Only shown: the window's key table does the
        // work, so a key pressed with the menu open never runs an item behind
        // the user's back.
        const QStringView tecla = TeclaEnMenu(fila->Hace);
        QAction* action =
            menu->addAction(tecla.isEmpty() ? item.Caption.toString()
                                            : item.Caption.toString() + u'\t' + tecla.toString());
        action->setVisible(visible);
        const QString palabra = fila->Palabra.toString();
        connect(action, &QAction::triggered, this, [this, palabra] { ComandoEspera(palabra, {}); });
        if (fila->Hace == Accion::Reiniciar)
            OfrecerReiniciar(menu, action);
    }
}

void frmMain::Disposicion()
{
    // The design's layout is the smallest the window gets; a larger window
    // gives the room to the list (more rows, a wider name column), while the
    // lower panel stays under it with its button at the right.
    const int hb = picBarra->height();
    m_altoMarcoInicial = picFrame->height() + 2 * kBordeMarco;
    m_tamanoInicial =
        QSize(kAnchoCliente, hb + kMargen + 3 + m_altoMarcoInicial + kPicPanel.height() + kMargen);
    setMinimumSize(m_tamanoInicial);
    resize(m_tamanoInicial);
    Redistribuir();
}

void frmMain::Redistribuir()
{
    if (m_tamanoInicial.isEmpty())
        return;
    const int dw = std::max(0, width() - m_tamanoInicial.width());
    const int dh = std::max(0, height() - m_tamanoInicial.height());
    const int hb = picBarra->height();
    picBarra->setGeometry(0, 0, kAnchoCliente + dw, hb);
    LineBarra->setGeometry(0, hb, kAnchoCliente + dw, 1);

    m_shFrame = kShFrame;
    m_shFrame.moveTop(hb + kMargen + 3);
    m_shFrame.setWidth(kShFrame.width() + dw);
    m_shFrame.setHeight(m_altoMarcoInicial + dh);
    picFrame->setGeometry(AjustarAMarco(m_shFrame, kBordeMarco, 0));

    picPanel->setGeometry(kPicPanel.x(), m_shFrame.top() + m_shFrame.height(),
                          kPicPanel.width() + dw, kPicPanel.height());
    PonerEtiquetaTiempo(kLblTiempo.adjusted(0, 0, dw, 0));
    cmdInicioParada->setGeometry(kCmdInicioParada.translated(dw, 0));
    update();
}

void frmMain::PonerEtiquetaTiempo(const QRect& lugar)
{
    // Of a fixed size, a label's new text does not post its parent a request
    // to lay out again: the big time changes every second.
    lblTiempo->setFixedSize(lugar.size());
    lblTiempo->move(lugar.topLeft());
}

void frmMain::EscogerLetraTiempo()
{
    // One type for every time: the design's, made smaller in quarter points
    // only as far as the widest time needs to fit the label at its design
    // width. Every size measured loads a font of its own, so the size is
    // found from the design size's widths (text grows with its size) and
    // only the sizes beside it are measured.
    constexpr qreal kPuntos = 32.25, kMinimo = 8, kPaso = 0.25;
    QFont font = FontTahoma(kPuntos, true);
    const QStringList tiempos = TiemposMasAnchos(QFontMetricsF(font));
    const auto ancho = [&](qreal puntos) {
        QFont f = font;
        f.setPointSizeF(puntos);
        const QFontMetricsF fm(f);
        qreal mayor = 0;
        for (const QString& t : tiempos)
            mayor = std::max(mayor, fm.horizontalAdvance(t));
        return mayor;
    };
    const qreal hueco = kLblTiempo.width();
    qreal puntos = kPuntos;
    if (const qreal disenado = ancho(kPuntos); disenado > hueco) {
        const qreal estimado = kPuntos * hueco / disenado;
        puntos = std::max(kMinimo, kPuntos - std::ceil((kPuntos - estimado) / kPaso) * kPaso);
        while (puntos > kMinimo && ancho(puntos) > hueco)
            puntos -= kPaso;
        while (puntos + kPaso < kPuntos && ancho(puntos + kPaso) <= hueco)
            puntos += kPaso;
    }
    font.setPointSizeF(puntos);
    lblTiempo->setFont(font);
}

void frmMain::TrasPrimerCuadro()
{
    // After a resume every row is brought up to date at once; without the
    // notice the next wake would still come, at most a second late.
    connect(new ResumeNotice(this), &ResumeNotice::Resumed, this, &frmMain::PlanificarDeNuevo);
    // The first alarm finds the sound library loaded.
    PreloadSystemSound();
}

void frmMain::PonerSoloLectura()
{
    m_soloLectura = true;
    m_titulo = kTitulo + QStringLiteral(" (solo lectura)");
    if (!Minimizada())
        setWindowTitle(m_titulo);
}

void frmMain::RestaurarTamano()
{
    QSettings ajustes = Ajustes();
    ajustes.beginGroup(GrupoAjustes());
    const QSize guardado = ajustes.value(QStringLiteral("tamano")).toSize();
    const QString nombrePantalla = ajustes.value(QStringLiteral("pantalla")).toString();
    ajustes.endGroup();
    if (!guardado.isValid())
        return;
    QScreen* pantalla = nullptr;
    for (QScreen* s : QGuiApplication::screens())
        if (s->name() == nombrePantalla)
            pantalla = s;
    // With one screen, or the screen gone, where it opens is the window
    // manager's choice; on a desktop of several, in the middle of its own,
    // where the window system lets a window choose.
    const bool colocar =
        pantalla && QGuiApplication::screens().size() > 1 && WindowSystemCan(WindowAbility::Place);
    if (!pantalla)
        pantalla = QGuiApplication::primaryScreen();
    QSize tamano = guardado.expandedTo(m_tamanoInicial);
    if (pantalla)
        tamano = tamano.boundedTo(pantalla->availableGeometry().size()).expandedTo(m_tamanoInicial);
    resize(tamano);
    if (colocar) {
        const QRect area = pantalla->availableGeometry();
        move(area.center() - QPoint(tamano.width() / 2, tamano.height() / 2));
    }
}

void frmMain::GuardarTamano() const
{
    const QSize tamano =
        (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) &&
                normalGeometry().isValid()
            ? normalGeometry().size()
            : size();
    if (!tamano.isValid() || tamano.width() < m_tamanoInicial.width() ||
        tamano.height() < m_tamanoInicial.height())
        return;
    QSettings ajustes = Ajustes();
    ajustes.beginGroup(GrupoAjustes());
    ajustes.setValue(QStringLiteral("tamano"), tamano);
    // The screen only where it can be given back: elsewhere the one saved by
    // a session that could stays.
    if (screen() && WindowSystemCan(WindowAbility::Place))
        ajustes.setValue(QStringLiteral("pantalla"), screen()->name());
    ajustes.endGroup();
    ajustes.sync();
}

void frmMain::PonerBotonMinimizar()
{
    // A customised frame offers no minimize box by itself. Setting window flags on
    // a shown window re-creates it, so only add what is missing.
    const Qt::WindowFlags wanted = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    if (windowFlags() != wanted)
        setWindowFlags(wanted);
}

void frmMain::IntercambiarFilas(int32_t p)
{
    m_estado.Intercambiar(p);
    cOwnerDrawnList& list = ODG.ODL;
    const QString texto = list.List(p);
    const int32_t dato = list.ItemData(p);
    list.setList(p, list.List(p + 1));
    list.setItemData(p, list.ItemData(p + 1));
    list.setList(p + 1, texto);
    list.setItemData(p + 1, dato);

    const int32_t sel = list.ListIndex();
    if (sel == p)
        list.setListIndex(p + 1);
    else if (sel == p + 1)
        list.setListIndex(p);
    else
        return;
    list.MakeVisible(-1);
}

void frmMain::Minimizar()
{
    MinimizeWindow(this);
}

bool frmMain::Minimizada() const
{
    return IsWindowMinimized(this);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // Closing is never refused; a save that fails is reported first.
    event->accept();
    if (m_cerrando)
        return;
    m_cerrando = true;
    tmrLapsors.stop();
    tmrComando.stop();
    Dialogos().CerrarNotificacion();
    GuardarTamano();
    m_vida.Cerrar();
    Barra.Destroy();
    Finalizar();
    emit Cerrada();
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Redistribuir();
    ActualizarPantalla();
}

void frmMain::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        ActualizarPantalla();
        VistaCambiada();
    }
}

void frmMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    VistaCambiada();
    if (!m_avisos.isEmpty() || m_vida.DiarioPorPreguntar())
        WhenPlaced(this, this, [this] { MostrarAvisoPendiente(); });
}

void frmMain::paintEvent(QPaintEvent* event)
{
    if (!std::exchange(m_primerCuadro, true))
        QTimer::singleShot(0, this, &frmMain::TrasPrimerCuadro);
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(m_shFrame.adjusted(0, 0, -1, -1));
}

QImage frmMain::Imagenes(int n, qreal devicePixelRatio, const QColor& color)
{
    if (n < 1 || n > 3)
        return {};
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Asked for at every repaint of a running row: drawn once per look.
    static QHash<QString, QImage> cache;
    const QString clave = QStringLiteral("%1/%2/%3").arg(n).arg(dpr).arg(color.rgba());
    if (const auto it = cache.constFind(clave); it != cache.constEnd())
        return *it;
    QImage image(QSize(16, 16) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    switch (n) {
    case 1: // stopped: a filled square
        painter.drawRect(QRectF(4, 4, 8, 8));
        break;
    case 2: { // running: a right-pointing triangle
        const QPointF triangle[3] = {{5, 3.5}, {12, 8}, {5, 12.5}};
        painter.drawPolygon(triangle, 3);
        break;
    }
    case 3: // paused: two vertical bars
        painter.drawRect(QRectF(4, 4, 3, 8));
        painter.drawRect(QRectF(9, 4, 3, 8));
        break;
    }
    painter.end();
    cache.insert(clave, image);
    return image;
}
