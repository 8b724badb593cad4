#include "Aplicacion.h"
#include "Globales.h"
#include "mCmdLine.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lapsor"));
    Aplicacion aplicacion;
    Main(aplicacion, JoinArguments(QApplication::arguments().mid(1)));
    return QApplication::exec();
}
