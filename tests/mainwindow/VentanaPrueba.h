// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/OpcionesArranque.h"
#include "mainwindow/Acciones.h"
#include "mainwindow/Parametros.h"
#include "mainwindow/frmMain.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeDialogos.h"
#include "tests/support/Periodos.h"
#include "tests/support/Pulsar.h"
#include "tests/support/RecordingSound.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The finish message for these names, in the order they finished, worded by
// TextoFinal: what a test that is not about the wording compares with.
inline QString MensajeFinal(const QStringList& nombres)
{
    QString texto = nombres.size() == 1
                        ? nombres.first()
                        : nombres.mid(0, nombres.size() - 1).join(TextoFinal::Coma) +
                              TextoFinal::Y + nombres.last();
    QString mensaje = (nombres.size() == 1 ? TextoFinal::Uno : TextoFinal::Varios).toString();
    return mensaje.replace(u'$', texto);
}

inline QString MensajeFinal(const QString& nombre)
{
    return MensajeFinal(QStringList{nombre});
}

// n timer lines, the i-th "0:00:ii" and named nombre followed by i.
inline QStringList FilasNumeradas(int n, const QString& nombre)
{
    QStringList lineas;
    for (int i = 0; i < n; ++i)
        lineas << QStringLiteral("0:00:%1 %2%3").arg(i, 2, 10, QLatin1Char('0')).arg(nombre).arg(i);
    return lineas;
}

// A main window on a document of the given lines, with its dialogs answered by
// the test (or the real ones), a fake clock and a recording sound.
class VentanaPrueba {
public:
    enum class Dialogos { DeLaPrueba, Reales };

    // lineas: the timer lines of the document ("0:05:00 Pasta"); the window
    // starts with the options given, opening the test's document.
    explicit VentanaPrueba(const QStringList& lineas = {}, const OpcionesArranque& opciones = {},
                           Dialogos cuales = Dialogos::DeLaPrueba)
        : m_dialogosReales(cuales == Dialogos::Reales)
    {
        QVERIFY(dir.isValid());
        ruta = dir.filePath(QStringLiteral("lapsors.txt"));
        if (!lineas.isEmpty())
            Escribir(QString::number(lineas.size()).toUtf8() + "\r\n" +
                     lineas.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
        Abrir(opciones);
    }

    // A window started without any document argument.
    static std::unique_ptr<VentanaPrueba> SinDocumento(const OpcionesArranque& opciones = {})
    {
        auto v = std::unique_ptr<VentanaPrueba>(new VentanaPrueba(Vacia{}));
        v->Arrancar(opciones);
        return v;
    }

    void Escribir(const QByteArray& bytes)
    {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // What the window handed its disk writer is on disk, as it is once the
    // window's loop has run; Leer waits for it first.
    void EsperarDisco() const
    {
        if (w)
            w->EsperarEscrituras();
    }
    QByteArray Leer() const
    {
        EsperarDisco();
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A new window on the test's document, as a start naming it would open.
    void Abrir(OpcionesArranque opciones = {})
    {
        opciones.Documento = ruta;
        Arrancar(opciones);
    }

    frmMain& operator*() { return *w; }
    frmMain* operator->() { return w.get(); }

    // The rows as the document writes them, "time name", in display order.
    QStringList Filas() const
    {
        QStringList filas;
        for (int32_t i = 0; i < w->ListCount(); ++i)
            filas << w->Grid().Cell(Columna::Tiempo, i) + u' ' + w->Grid().Cell(Columna::Nombre, i);
        return filas;
    }

    QStringList Nombres() const
    {
        QStringList nombres;
        for (int32_t i = 0; i < w->ListCount(); ++i)
            nombres << w->List(i);
        return nombres;
    }

    // The rows whose running marker is set.
    QList<int> Corriendo() const
    {
        QList<int> filas;
        for (int32_t i = 0; i < w->ListCount(); ++i) {
            if (!w->Grid().Cell(Columna::Estado, i).isEmpty())
                filas << i;
        }
        return filas;
    }

    int Seleccion() const { return w->Grid().ODL.ListIndex(); }
    void Seleccionar(int fila) { w->Grid().ODL.setListIndex(fila); }

    // Runs the command queue as its 1 ms timer would, until the timer stops
    // itself; returns the number of ticks.
    int Drenar()
    {
        int ticks = 0;
        while (w->ComandoActivo() && ticks < 100) {
            w->tmrComando_Timer();
            ++ticks;
        }
        return ticks;
    }

    // The item of one of the window's menus, by its caption (the key shown
    // after a tab left aside).
    static QAction* Item(QMenu* menu, const QString& caption)
    {
        for (QAction* a : menu->actions()) {
            if (a->text().section(u'\t', 0, 0) == caption)
                return a;
        }
        qWarning("no menu item %s", qPrintable(caption));
        return nullptr;
    }
    // The item the action table places in a menu of the window.
    QAction* Item(Accion accion, EnMenu FilaAccion::*donde) const
    {
        QMenu* menu = donde == &FilaAccion::Organizar ? w->MenuOrganizar() : w->MenuContexto();
        return Item(menu, (FilaDe(accion).*donde).Caption.toString());
    }

    // A double-click as the window system delivers it: a press and its
    // release, then a double-click event in place of the second press.
    static void DobleClic(QWidget* w, Qt::MouseButton boton, QPoint pos)
    {
        QTest::mousePress(w, boton, {}, pos);
        QTest::mouseRelease(w, boton, {}, pos);
        QTest::mouseDClick(w, boton, {}, pos);
        QTest::mouseRelease(w, boton, {}, pos);
    }

    // Forgets what the dialogs recorded and notes the rows, so that Efectos()
    // tells what one step did.
    void Marcar()
    {
        dialogos.Ediciones.clear();
        dialogos.Mensajes.clear();
        dialogos.Menus.clear();
        m_filas = Filas();
        m_corriendo = Corriendo();
        m_seleccion = Seleccion();
        m_minimizada = w->isMinimized();
        m_cierres = cierres;
    }

    // What the user was shown and what changed since Marcar(): "editar
    // <caption>", "mensaje <caption>", "menu contexto", "menu organizar",
    // "minimizada", "cerrada", and "filas", "corriendo", "seleccion" with their
    // new values when they changed.
    QStringList Efectos() const
    {
        QStringList efectos;
        for (const FakeDialogos::Edicion& e : dialogos.Ediciones)
            efectos << QStringLiteral("editar ") + e.Caption;
        for (const FakeDialogos::Mensaje& m : dialogos.Mensajes)
            efectos << QStringLiteral("mensaje ") + m.Caption;
        for (const FakeDialogos::Menu& m : dialogos.Menus) {
            efectos << (m.Menu == w->MenuContexto()    ? QStringLiteral("menu contexto")
                        : m.Menu == w->MenuOrganizar() ? QStringLiteral("menu organizar")
                                                       : QStringLiteral("menu otro"));
        }
        if (w->isMinimized() && !m_minimizada)
            efectos << QStringLiteral("minimizada");
        if (cierres != m_cierres)
            efectos << QStringLiteral("cerrada");
        if (Filas() != m_filas)
            efectos << QStringLiteral("filas ") + Filas().join(QStringLiteral(", "));
        if (Corriendo() != m_corriendo) {
            QStringList filas;
            for (int f : Corriendo())
                filas << QString::number(f);
            efectos << QStringLiteral("corriendo ") + filas.join(u',');
        }
        if (Seleccion() != m_seleccion)
            efectos << QStringLiteral("seleccion ") + QString::number(Seleccion());
        return efectos;
    }

    // Presses the key the window's key table binds to the action, so a
    // binding changed there changes what the test presses.
    void Pulsar(Accion accion) { ::Pulsar(*w, accion); }

    FakeClock reloj{1000000};
    RecordingSound sonido;
    FakeDialogos dialogos;
    QTemporaryDir dir;
    QString ruta;
    std::unique_ptr<frmMain> w;
    int cierres = 0; // times the window said it closed

private:
    struct Vacia {};
    explicit VentanaPrueba(Vacia) {}

    void Arrancar(const OpcionesArranque& opciones)
    {
        w.reset();
        w = std::make_unique<frmMain>(opciones, m_dialogosReales ? nullptr : &dialogos);
        QObject::connect(w.get(), &frmMain::Cerrada, [this] { ++cierres; });
    }

    bool m_dialogosReales = false;
    QStringList m_filas;
    QList<int> m_corriendo;
    int m_seleccion = -1;
    bool m_minimizada = false;
    int m_cierres = 0;
};
