// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <vector>

class IListaLapsors;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class cBotonFlecha;

// The modal dialog in which a timer's name and a time are typed: for a new
// timer, an edit, and adding or subtracting time. It checks what was typed and
// hands name and time back; it changes no timer itself.
class frmEditaLapsor final : public QDialog {
    Q_OBJECT
public:
    static frmEditaLapsor& Instance();

    explicit frmEditaLapsor(QWidget* owner = nullptr);
    ~frmEditaLapsor() override;

    // Nombre and Tiempo come back changed unless Cancelar comes back true; with
    // BloquearNombre the name is shown read-only and not returned. An empty
    // Caption gives "Editar lapsor". The dialog hangs from Duena as a sheet and
    // its drop-down offers the timers of Lista (not owned, read while it is
    // open); without them it is placed by the window system and offers none.
    void Mostrar(QString& Nombre, int32_t& Tiempo, bool& Cancelar, const QString& Caption,
                 bool BloquearNombre, bool EditarTiempo, bool SumarRestar, QWidget* Duena = nullptr,
                 IListaLapsors* Lista = nullptr);
    // The timers the drop-down offers while the dialog is open.
    IListaLapsors* ListaLapsors() const { return m_lista; }

    QLabel* Labels(int Index) const;
    QLineEdit* txtNombre() const { return m_txtNombre; }
    QLineEdit* txtTiempo() const { return m_txtTiempo; }
    QPushButton* cmdLista() const;
    QPushButton* cmdMasMenos() const { return m_cmdMasMenos; }
    QPushButton* cmdCancelar() const { return m_cmdCancelar; }
    QPushButton* cmdAceptar() const { return m_cmdAceptar; }
    QWidget* Shape1() const { return m_Shape1; }
    QWidget* linePanel() const { return m_linePanel; }
    QAction* cmdBorrar() const { return m_cmdBorrar; }
    QAction* cmdLapsors(int Index) const;
    int cmdLapsorsCount() const { return int(m_cmdLapsors.size()); }

public slots:
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    void cmdBorrar_Click();
    void cmdLapsors_Click(int Index);
    void cmdMasMenos_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void cmdLista_MouseDown(Qt::MouseButton Button);
    void cmdLista_MouseUp();
    bool SeleccionaAlEntrar(Qt::FocusReason reason);
    void txtNombre_GotFocus();
    void txtTiempo_GotFocus();
    bool txtTiempo_KeyDown(int KeyCode);
    void AbrirLista();
    void Avisar(const QString& mensaje, QLineEdit* caja);
    void EnfocarTiempo();
    void PonerTiempo(const QString& texto);

    bool m_Cancelar = true;
    QString m_Caption;
    QString m_Nombre;
    int32_t m_Tiempo = 0;
    bool m_BloquearNombre = false;
    bool m_EditarTiempo = false;
    bool m_SumarRestar = false;
    bool m_enfoqueInicial = false; // the first focus-in of a showing selects, whatever its reason
    IListaLapsors* m_lista = nullptr;

    QLabel* m_Labels[2] = {};
    QLineEdit* m_txtNombre = nullptr;
    QLineEdit* m_txtTiempo = nullptr;
    cBotonFlecha* m_cmdLista = nullptr;
    QPushButton* m_cmdMasMenos = nullptr;
    QPushButton* m_cmdCancelar = nullptr;
    QPushButton* m_cmdAceptar = nullptr;
    QWidget* m_Shape1 = nullptr;
    QWidget* m_linePanel = nullptr;
    QMenu* m_mnuLapsors = nullptr;
    QAction* m_cmdBorrar = nullptr;
    std::vector<QAction*> m_cmdLapsors;
};
