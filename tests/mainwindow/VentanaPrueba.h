#pragma once

#include "FakeDialogos.h"
#include "FakeClock.h"
#include "RecordingSound.h"
#include "frmMain.h"
#include "mCmdLine.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A main window on a document of the given lines, with its dialogs answered by
// the test, a fake clock and a recording sound.
class VentanaPrueba {
public:
    // lineas: the timer lines of the document ("0:05:00 Pasta"); switches are
    // put before the document argument ("-noautosave").
    explicit VentanaPrueba(const QStringList& lineas = {}, const QString& switches = {})
    {
        QVERIFY(dir.isValid());
        ruta = dir.filePath(QStringLiteral("lapsors.txt"));
        if (!lineas.isEmpty())
            Escribir(QString::number(lineas.size()).toUtf8() + "\r\n" +
                     lineas.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
        Abrir(switches);
    }

    // A window started without any document argument.
    static std::unique_ptr<VentanaPrueba> SinDocumento(const QString& switches = {})
    {
        auto v = std::unique_ptr<VentanaPrueba>(new VentanaPrueba(Vacia{}));
        v->Arrancar(switches.trimmed());
        return v;
    }

    void Escribir(const QByteArray& bytes)
    {
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray Leer() const
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void Abrir(const QString& switches = {})
    {
        Arrancar(QString(switches + QStringLiteral(" \"") + ruta + u'"').trimmed());
    }

    frmMain& operator*() { return *w; }
    frmMain* operator->() { return w.get(); }

    FakeClock reloj{1000000};
    RecordingSound sonido;
    FakeDialogos dialogos;
    QTemporaryDir dir;
    QString ruta;
    std::unique_ptr<frmMain> w;

private:
    struct Vacia {};
    explicit VentanaPrueba(Vacia) {}

    void Arrancar(const QString& linea)
    {
        w.reset();
        ParseCmdLine(linea);
        w = std::make_unique<frmMain>(&dialogos);
    }
};
