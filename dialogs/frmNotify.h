#pragma once

#include <QDialog>
#include <QIcon>
#include <QPointer>
#include <QString>

#include <cstdint>

class QLabel;
class QPushButton;
class QTimer;

// The small window that says a countdown has finished. Under a visible main
// window it hangs from its title bar, keeps it disabled and flashes it three
// times; without one it waits, always on top, in the corner of the desktop.
// It is never modal, so the timers go on while it is open.
class frmNotify final : public QDialog {
    Q_OBJECT
public:
    static frmNotify& Instance();

    frmNotify();
    ~frmNotify() override;

    // While the window is open a further call only brings it forward: text,
    // caption, icon, placement and the flashing stay those of the first call.
    void Mostrar(const QString& Msg, const QString& Caption, QWidget* Parent, const QIcon& Icon);

    bool IsOpen() const;
    void Cerrar();

    int16_t ContadorParpadeo() const { return m_ContadorParpadeo; }
    QWidget* Parent() const { return m_Parent.data(); }
    QLabel* imgIcon() const { return m_imgIcon; }
    QLabel* lblMsg() const { return m_lblMsg; }
    QPushButton* cmdAceptar() const { return m_cmdAceptar; }
    QTimer* tmrFlash() const { return m_tmrFlash; }

public slots:
    void cmdAceptar_Click();
    void tmrFlash_Timer();

protected:
    void done(int result) override;

private:
    void Form_Load();
    void Form_Unload();
    void ColocarBajoPadre();
    void ColocarEnEsquina();
    void HacerTranslucida();

    QString m_Msg;
    QString m_Caption;
    QPointer<QWidget> m_Parent;
    QIcon m_Icon;
    int16_t m_ContadorParpadeo = 0;

    QLabel* m_imgIcon = nullptr;
    QLabel* m_lblMsg = nullptr;
    QPushButton* m_cmdAceptar = nullptr;
    QTimer* m_tmrFlash = nullptr;
};
