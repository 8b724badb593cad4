// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline of the start-up figure (bench/process.sh): a bare Qt window with
// a list of ten rows and nothing else, the least a toolkit window with a list
// costs from exec to the screen on the same machine. Its title is "Base".
#include <QApplication>
#include <QListWidget>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Base"));
    auto* layout = new QVBoxLayout(&window);
    auto* list = new QListWidget(&window);
    for (int i = 1; i <= 10; ++i)
        list->addItem(QStringLiteral("0:00:00 Lapsor %1").arg(i));
    layout->addWidget(list);
    window.resize(321, 296);
    window.show();
    return QApplication::exec();
}
