// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CeldaFila.h"
#include "core/EstadoDocumento.h"
#include "core/OpcionesArranque.h"
#include "core/VidaDocumento.h"
#include "core/cLapsor.h"
#include "dialogs/Dialogos.h"
#include "mainwindow/PlanDespertar.h"
#include "widgets/commandbar/cVistaBar.h"
#include "widgets/list/cLista.h"
#include "widgets/list/cOwnerDrawnGrid.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QQueue>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class PictureBox;
struct ActivationHints;
struct OrdenExterna;
class QLabel;
class QMenu;
class QAction;
class QPushButton;
class VScrollBar;
class cGridAccessibility;

enum class Accion; // Acciones.h
struct EnMenu;
struct FilaAccion;

// The application's one window: the command bar, the list of timers with its
// header, and the big time of the selected timer beside the start/stop button.
// It shows the timer document (the rows' texts in the grid, their timers and
// slots in EstadoDocumento) and runs the wake and the command queue; the
// document's file, its saves and its journal are VidaDocumento's.
class frmMain : public QWidget, public IListaLapsors {
    Q_OBJECT
public:
    static inline const QString kTitulo = QStringLiteral("Lapsor");

    // Builds the window and opens the document the start's options name; the
    // window reads no command line. Not shown yet. Without dialogs of the
    // caller's, the real ones, owned by this window.
    explicit frmMain(const OpcionesArranque& opciones, IDialogos* dialogos = nullptr,
                     QWidget* parent = nullptr);
    ~frmMain() override;

    // The document.
    void Abrir(const QString& Archivo);
    void Guardar() { m_vida.Guardar(); }
    void EsperarEscrituras() { m_vida.EsperarEscrituras(); }
    void CrearDocumentoVacio();
    int32_t NuevoLapsor();
    int32_t ListCount() const override;
    QString List(int32_t Index) const override;
    int32_t Tiempos(int32_t Index) const override;
    void setTiempos(int32_t Index, int32_t NewValue);
    bool NoAutoSave() const { return m_vida.NoAutoSave(); }
    void setNoAutoSave(bool on) { m_vida.setNoAutoSave(on); }

    // Commands.
    void Comando(const QString& Cmd, const QString& Pars);
    void ComandoEspera(const QString& Cmd, const QString& Pars);
    void CalcularTotal();
    // A command word from outside the window (the command line of another
    // launch, the desktop): why this document cannot run it, empty when it
    // can; and the command queued as the bar's are, once checked.
    QString ComprobarOrden(const OrdenExterna& orden) const;
    void RecibirOrden(const OrdenExterna& orden);
    // The window back before the user, as the launch that asked for it may.
    void Activar(const ActivationHints& pistas);
    bool Cerrando() const { return m_cerrando; }
    QVariant OrdenarObtieneValor(int32_t Index, int16_t Metodo) const;
    // A sort of a long list is being worked out; its order is not applied yet.
    bool OrdenEnCurso() const;

    // Handlers of the window's timers and keys; public so that tests drive them.
    // tmrLapsors_Timer is the wake: it brings every running row that is due up
    // to date, finishes countdowns at zero and plans the next wake.
    void tmrLapsors_Timer();
    void tmrGuardar_Timer() { m_vida.TemporizadorGuardar(); }
    void tmrComando_Timer();
    void Form_KeyDown(int KeyCode, int Shift);

    // The wake schedule: the counter reading of the next planned wake, none
    // while no timer runs.
    std::optional<uint32_t> ProximoDespertar() const;
    // Document safety: one place marks the document changed and arms its save;
    // exits that must not wait for the user.
    void MarcarModificado();
    // A signal asked the program to end: save without asking anything, a
    // rescue copy when that fails, then close.
    void SalirPorSenal();
    // The desktop session ends: the same save, without closing.
    void GuardarFinDeSesion();
    bool GuardadoProgramado() const { return m_vida.GuardadoProgramado(); }
    int EsperaGuardado() const { return m_vida.EsperaGuardado(); }
    // What a signal's exit could not save: the rescue copy and why, for the
    // program to print and send to the desktop; empty when all was saved.
    QString AvisoDeSalida() const { return m_vida.AvisoDeSalida(); }
    // The user's own document, for a start from the desktop's menu.
    static QString DocumentoPropio();
    // The document a start opens: the first plain argument, else the user's
    // own document with the switch "personal", else none.
    static QString DocumentoDeArranque(const OpcionesArranque& opciones);

    // What tests and the start-up read.
    cOwnerDrawnGrid& Grid() { return ODG; }
    const cOwnerDrawnGrid& Grid() const { return ODG; }
    cVistaBar& Bar() { return Barra; }
    const EstadoDocumento& Documento() const { return m_estado; }
    QString RutaDocumento() const { return m_vida.Ruta(); }
    int32_t FilaArrastre() const { return m_filaArrastre; }
    const QQueue<QString>& ColaComandos() const { return m_colaComandos; }
    bool ComandoActivo() const { return tmrComando.isActive(); }
    QString TextoTiempo() const;
    bool TiempoEnNegrita() const;
    QString TextoBoton() const;
    QMenu* MenuOrganizar() const { return mnuOrganizar; }
    QMenu* MenuContexto() const { return mnuContexto; }
    // The «Reiniciar» items of the two menus (frmMain_final.cpp).
    QAction* ReiniciarOrganizar() const { return m_cmdReiniciarOrganizar; }
    QAction* ReiniciarContexto() const { return m_cmdReiniciarContexto; }
    PictureBox* SuperficieBarra() const { return picBarra; }
    PictureBox* SuperficieMarco() const { return picFrame; }
    PictureBox* SuperficieCabecera() const { return picFlexBar; }
    PictureBox* SuperficieLista() const { return picList; }
    PictureBox* SuperficiePanel() const { return picPanel; }
    VScrollBar* BarraDesplazamiento() const { return scrScroll; }
    QLabel* EtiquetaTiempo() const { return lblTiempo; }
    QPushButton* BotonInicioParada() const { return cmdInicioParada; }
    QWidget* LineaBarra() const { return LineBarra; }
    QRect MarcoLista() const { return m_shFrame; }

    // Look and room (resizable window, remembered size, caption).
    // The client size the window opens with and never goes below.
    QSize TamanoInicial() const { return m_tamanoInicial; }
    // Whether the window is away, minimised: as the window system says, or as
    // the window last asked where the window system says nothing (Wayland).
    bool Minimizada() const;
    bool SoloLectura() const { return m_soloLectura; }
    // Where the window's size and screen are remembered between runs.
    static QString GrupoAjustes() { return QStringLiteral("VentanaPrincipal"); }

    // The alarm sound: snd/Alarma.wav beside the program, else in the
    // installed data folder.
    static QString RutaAlarma();
    // The image of a state cell: 1 square, 2 triangle (running), 3 two bars.
    static QImage Imagenes(int n, qreal devicePixelRatio, const QColor& color);

signals:
    // The window has saved and closed; the program may end.
    void Cerrada();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Window (building, layout, row swap).
    void Form_Load();
    void CrearControles();
    void CrearMenus();
    // The items the action table places in a menu (FilaAccion::Organizar, ::Contexto).
    void LlenarMenu(QMenu* menu, EnMenu FilaAccion::*donde);
    void Disposicion();
    void PonerBotonMinimizar();
    void IntercambiarFilas(int32_t p);
    void Minimizar();
    // Look and room.
    void PonerSoloLectura();
    void Redistribuir();
    void EscogerLetraTiempo();
    // What the first frame does not need, once it is on screen.
    void TrasPrimerCuadro();
    void RestaurarTamano();
    void GuardarTamano() const;

    // Command bar.
    void ConfigurarBarra();
    void CrearPanelTareas();
    void Barra_Command(const QString& Cmd);

    // Start/stop and display.
    void IniciarParar(int32_t row);
    // Whether the caption, the big time or the button changed.
    bool ActualizarPantalla();
    void PonerEtiquetaTiempo(const QRect& lugar);

    // Actions.
    void AgregarLapsor();
    void EditarLapsor();
    void BorrarLapsor();
    void SumarTiempo();
    void RestarTiempo();
    void SumarRestar(bool restar);
    static bool PasaDeCero(int32_t antes, int32_t despues);
    bool ConfirmarPasoDeCero(int32_t fila, int32_t d, bool restar, int32_t resultado);
    void FlotarLapsor();
    void AcercaDe();
    void MostrarMenuContexto();
    void SeleccionarFila(int32_t row);
    int32_t FilaDeSlot(int32_t slot) const;

    // Input.
    void picList_MouseDown(int Button, int Shift, double x, double y);
    void picList_MouseMove(int Button, int Shift, double x, double y);
    void picList_MouseUp(int Button, int Shift, double x, double y);
    void picList_DblClick();
    void picFlexBar_MouseDown(int Button, int Shift, double x, double y);
    void picFlexBar_DblClick();
    void ODG_CellClic(int32_t Col, int32_t Row);
    QImage ODG_GetImage(int32_t Col, int32_t Row, const QString& Item) const;
    void lblTiempo_DblClick();
    void cmdInicioParada_Click();

    // Sorting (frmMain_sort.cpp): ascending by the column, descending when
    // the rows already stand ascending. A long list is ordered on a thread of
    // its own and the order applied when found (OrdenEnCurso until then).
    void OrdenarPor(int16_t column);
    void OrdenCalculado();
    void AplicarOrden(const std::vector<int32_t>& orden, int16_t columna, bool descendente);
    struct OrdenEnMarcha;
    struct TerminarOrden {
        void operator()(OrdenEnMarcha* orden) const;
    };
    std::unique_ptr<OrdenEnMarcha, TerminarOrden> m_orden;
    QList<int16_t> m_ordenesPendientes;
    // Rows' texts edited (ItemChanged): an order found for them before is stale.
    uint64_t m_edicionesLista = 0;

    // Document helpers: the rows' texts kept in step with m_estado.
    int32_t Slot(int32_t row) const { return m_estado.Slot(row); }
    const cLapsor& LapsorDeFila(int32_t row) const { return m_estado.LapsorDeFila(row); }
    // A stopped row at the end whose timer is set to the time; returns the row.
    int32_t AgregarFilaConTiempo(const QString& nombre, int32_t tiempo);
    // The row's timer and its time cell set together.
    void PonerTiempoFila(int32_t row, int32_t tiempo);
    void VaciarDocumento();
    void Avisar(const QString& msg, const QString& extendido);
    void MostrarAvisoPendiente();
    void ProgramarGuardado() { m_vida.ProgramarGuardado(); }
    QByteArray TextoDelDocumento() const;
    bool HayLapsorCorriendo() const;
    // Loading a document: room for all its rows and their timers at once.
    void ReservarFilas(qsizetype filas);

    // Keyboard and screen readers: the focus mark, the list and the bar.
    void PrepararAccesibilidad();
    // What a screen reader user must hear of a change to the selected timer,
    // said while the list has the keyboard.
    void DecirAlLector(const QString& texto);
    // Once a sort by a column is applied (descending: the rows stood
    // ascending already), the reader hears how, and which timer stays
    // selected.
    void AnunciarOrden(int16_t columna, bool descendente, bool movida);
    // Says which timer is selected and where it stands now, after what.
    void DecirFila(const QString& antes = QString());

    // The finish of a countdown.
    void FinalizarLapsor(int32_t row);
    void NotificarFinal(const QString& mensaje, const QString& mensajeEscritorio);
    // Restarting a finished countdown from the time it was set to, kept
    // in the state folder between runs.
    void AnotarInicio(int32_t row);
    // The user set the row's time (edit, add or subtract, total).
    void FijarDeNuevo(int32_t row);
    bool PuedeReiniciar(int32_t row) const;
    void ReiniciarLapsor();
    // The «Reiniciar» item of a menu, enabled as the menu opens.
    void OfrecerReiniciar(QMenu* menu, QAction* action);

    // Every dialog of the window goes through this door. The modal ones run a
    // nested event loop under which the window's timers keep firing: while one
    // is open no queued command starts, and a row drag ends there, since the
    // button's release goes to the dialog.
    class DialogosVentana final : public IDialogos {
    public:
        explicit DialogosVentana(frmMain& w) : m_w(w) {}
        void EditaLapsor(QString& Nombre, int32_t& Tiempo, bool& Cancelar, const QString& Caption,
                         bool BloquearNombre, bool EditarTiempo, bool SumarRestar) override;
        int32_t MostrarMensaje(const QString& Msg, const QString& Extended, int32_t Buttons,
                               const QString& Caption, const QString& ButtonCaptions) override;
        void MensajeSencillo(const QString& Msg) override;
        void Notificar(const QString& Msg, const QString& Caption, QWidget* Parent,
                       const QIcon& Icon) override;
        QAction* MostrarMenu(QMenu* Menu, const QPoint& globalPos) override;
        void CerrarNotificacion() override;
        void NotificarEscritorio(const QString& Msg) override;
        bool NotificacionAbierta() const override;
        void PrepararNotificacion(QWidget* Parent, const QIcon& Icon) override;
        QString ElegirArchivoParaGuardar(const QString& Caption, const QString& Inicio) override;

    private:
        class Abierto;
        frmMain& m_w;
    };
    IDialogos& Dialogos() { return m_dialogosVentana; }
    // Starts the drain when nothing holds it back (an empty queue too, when asked).
    void ReanudarComandos(bool aunqueVacia);
    // What a key, a command word, a menu item or a bar button asks for (Acciones.h).
    void Actuar(Accion accion);

    // Controls.
    PictureBox* picBarra = nullptr;
    QWidget* LineBarra = nullptr;
    PictureBox* picFrame = nullptr;
    PictureBox* picFlexBar = nullptr;
    PictureBox* picList = nullptr;
    VScrollBar* scrScroll = nullptr;
    PictureBox* picPanel = nullptr;
    QLabel* lblTiempo = nullptr;
    QPushButton* cmdInicioParada = nullptr;
    QTimer tmrLapsors;
    QTimer tmrComando;
    QMenu* mnuOrganizar = nullptr;
    QMenu* mnuContexto = nullptr;
    QRect m_shFrame;
    // Look and room.
    QSize m_tamanoInicial;
    int m_altoMarcoInicial = 0;
    QString m_titulo = kTitulo;
    bool m_soloLectura = false;

    cOwnerDrawnGrid ODG;
    cVistaBar Barra;

    // The document: its rows' timers, and its life on disk (VidaDocumento),
    // which reads and sets the rows and asks the user through these two.
    class FilasVentana final : public IFilasDocumento {
    public:
        explicit FilasVentana(frmMain& w) : m_w(w) {}
        int32_t Filas() const override;
        QString TextoFila(int32_t fila) const override;
        bool EnMarcha(int32_t fila) const override;
        bool HayCorriendo() const override;
        QByteArray Texto() const override;
        void Vaciar() override;
        void Reservar(qsizetype filas) override;
        void AgregarLeida(QStringView tiempo, QStringView nombre) override;
        void Leidas() override;
        void CrearFilaInicial() override;
        void SeguirContando(int32_t fila, int32_t tiempo, int32_t tiempoPrevio,
                            int32_t tiempoInicio) override;
        void Restaurados() override;

    private:
        frmMain& m_w;
    };
    class UsuarioVentana final : public IUsuarioDocumento {
    public:
        explicit UsuarioVentana(frmMain& w) : m_w(w) {}
        Conservar PreguntarCambioExterno(const QString& ruta, bool borrado) override;
        bool PreguntarSeguirContando(const QStringList& nombres) override;
        TrasFallo PreguntarFalloAlCerrar(const QString& ruta, const QString& error,
                                         const QString& rescate,
                                         const QString& errorRescate) override;
        QString ElegirOtroSitio(const QString& carpeta, const QString& nombre) override;
        void Avisar(const QString& msg, const QString& extendido) override;
        void AvisarAhora(const QString& msg, const QString& extendido, bool error) override;
        void AvisarLuego(const QString& msg, const QString& extendido) override;
        void MostrarAvisos() override;
        void SoloLectura() override;

    private:
        frmMain& m_w;
    };
    EstadoDocumento m_estado;
    FilasVentana m_filasVentana{*this};
    UsuarioVentana m_usuarioVentana{*this};
    VidaDocumento m_vida{m_estado, m_filasVentana, m_usuarioVentana};

    // The wake (frmMain_tick.cpp): the plan says when and which rows; the
    // window writes them, notes their times, and finishes what reached zero.
    // Row numbers in the plan are valid for one generation of the list; any
    // start, stop, move or edit of a running timer makes the next wake make
    // the plan anew.
    void PlanificarDeNuevo();
    void RehacerPlan(uint32_t ahora);
    void ArmarDespertar(uint32_t ahora);
    void ODL_ItemChanged(int32_t Index);
    // The one place a running row's time cell is written.
    void EscribirTiempoFila(int32_t fila, int32_t tiempo);
    // Only what the user can see is woken for: the rows in view, the selected
    // row (the big time, the minimised caption), and every countdown's zero.
    // A running row out of view has its text brought up to date when it is
    // read (drawn, saved, asked for), and a change of what is in view makes
    // the plan anew.
    bool FilaALaVista(int32_t fila) const;
    void RefrescarFila(int32_t fila);
    void VistaCambiada();
    PlanDespertar m_plan;
    bool m_refrescando = false;
    std::vector<std::pair<int32_t, int32_t>> m_finales; // row, slot
    bool m_planSucio = true;
    uint64_t m_generacionPlan = 0;
    uint32_t m_proximoDespertar = 0;

    QList<std::pair<QString, QString>> m_avisos; // message, extended text

    QQueue<QString> m_colaComandos;
    bool m_ejecutandoComando = false;
    int m_dialogosAbiertos = 0;
    int32_t m_filaArrastre = -1;
    int16_t m_botonCabecera = 0;
    double m_xCabecera = 0;
    bool m_cerrando = false;
    bool m_primerCuadro = false; // painted once

    IDialogos* m_dialogos = nullptr;
    DialogosVentana m_dialogosVentana{*this};

    // The start (frmMain_window.cpp): what the command line asked, and the
    // real dialogs when the caller brought none, owned by and hanging from
    // this window.
    OpcionesArranque m_opciones;
    std::unique_ptr<IDialogos> m_dialogosReales;

    // The finish of a countdown (frmMain_final.cpp): the timers the open
    // notice names, in the order they finished. The times they were set to
    // are the document's (VidaDocumento::Fijados).
    QList<std::pair<int32_t, QString>> m_finalizados; // slot, name
    QAction* m_cmdReiniciarOrganizar = nullptr;
    QAction* m_cmdReiniciarContexto = nullptr;

    // The running-state journal: a start or stop is noted in it.
    void DiarioMarchaCambiada() { m_vida.MarchaCambiada(); }

    // The moments between a countdown's zero and its notice on screen
    // (frmMain_final.cpp): the notice is built a wake ahead, and the journal
    // of the wake's finishes is written once, after their notices.
    void PrepararAvisoFinal();
    bool m_enFinales = false;
    cGridAccessibility* m_tablaLector = nullptr;
    bool m_finalArmado = false; // the planned wake finishes a countdown
};
