#pragma once

#include <QIcon>
#include <QImage>

// The hidden holder of the command bar's pictures: picRes 0..34 (image sets
// starting at 1, the newer look, and 18, the classic look) and picIconos 0..3.
// Pictures are drawn in code at the device pixel ratio asked for, so they are
// sharp on every screen; they follow the desktop palette where the look does.
class frmRes {
public:
    static void Load();
    static void Unload();
    static bool IsLoaded();
    static frmRes& Instance(); // loads on first use

    QImage picRes(int n, qreal devicePixelRatio = 1.0) const;
    QImage picIconos(int n, qreal devicePixelRatio = 1.0) const;

    // The application icon: a stopwatch face at 16, 32, 48, 256 and scalable.
    static QIcon AppIcon();
};
