// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <vector>

class PictureBox;
class QLabel;
class QPushButton;

// The message box behind MostrarMensaje: a window-coloured panel with icon and
// texts over a strip of buttons, laid out in pixels as it loads. One window is
// made for each message.
class frmMsgBoxPlus final : public QDialog {
    Q_OBJECT
public:
    explicit frmMsgBoxPlus(QWidget* owner = nullptr);
    ~frmMsgBoxPlus() override;

    // Shows the box modally and returns the result code of the button pressed,
    // 0 when it was closed without one.
    int32_t Mostrar(const QString& Msg, const QString& Extended, int32_t Buttons,
                    const QString& Caption, const QString& ButtonCaptions);

    // The box being shown, or nullptr.
    static frmMsgBoxPlus* Actual();
    // The box's icon 1 critical, 2 question, 3 warning, 4 information, side x
    // side pixels at the device pixel ratio: the desktop theme's where it has
    // one, else drawn here at that scale. Null for any other number.
    static QImage ImagenIcono(int32_t icono, int side, qreal devicePixelRatio);

    int32_t Resultado() const { return m_Resultado; }

    // The laid-out controls.
    PictureBox* picIcono() const { return m_picIcono; }
    QLabel* lblMsg() const { return m_lblMsg; }
    QLabel* lblExtended(int Index) const;
    int lblExtendedCount() const { return int(m_lblExtended.size()); }
    QPushButton* cmdButtons(int Index) const;
    int cmdButtonsCount() const { return int(m_botones.size()); }
    int32_t Tag(int Index) const;    // the result code a button returns
    int BotonCancelar() const;       // index of the button Escape presses, -1 for none
    int BotonPredeterminado() const; // index of the button Enter presses
    QWidget* shPanel() const { return m_shPanel; }
    QWidget* linePanel() const { return m_linePanel; }

public slots:
    void cmdButtons_Click(int Index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Boton {
        QPushButton* boton;
        int32_t tag;
        bool cancelar;
    };

    void Form_Load();
    bool Form_KeyPress(const QString& text);
    void picIcono_Paint();
    void LlenarBotones(int32_t conjunto);
    void CrearBotones(const QString& list);
    void AgregarBoton(const QString& caption, int32_t tag, bool cancelar);
    void ColocarTextos(int izquierda, bool derecha);
    void ColocarBotones(int filaBotones);
    void Posicionar();

    QString m_Msg;
    QString m_Extended;
    int32_t m_Buttons = 0;
    QString m_Caption;
    QString m_ButtonCaptions;
    int32_t m_Resultado = 0;

    int32_t m_icono = 0; // picIcono's tag
    int m_predeterminado = 0;

    PictureBox* m_picIcono = nullptr;
    QLabel* m_lblMsg = nullptr;
    std::vector<QLabel*> m_lblExtended;
    std::vector<Boton> m_botones;
    QWidget* m_shPanel = nullptr;
    QWidget* m_linePanel = nullptr;
};
