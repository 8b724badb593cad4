// SPDX-License-Identifier: GPL-3.0-or-later
// The baseline of the five-timers figure (bench/ktimer.sh): a bare Qt window
// with five counts of seconds, each on a timer of its own started some 220 ms
// after the one before, each second drawn as a widget draws a changed text:
// its area marked for update, filled and written with drawText. The least a
// Qt widget program pays to show five seconds at five instants, on the same
// machine. Its title is "Base".
#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <array>

namespace {

constexpr int kCuentas = 5;
constexpr int kSeparacionMs = 220;
constexpr int kAltoFila = 20;

class Cuentas : public QWidget {
public:
    Cuentas()
    {
        setWindowTitle(QStringLiteral("Base"));
        resize(321, 296);
        for (int i = 0; i < kCuentas; ++i) {
            QTimer::singleShot(kSeparacionMs * i, this, [this, i] {
                auto* segundo = new QTimer(this);
                segundo->setTimerType(Qt::PreciseTimer);
                connect(segundo, &QTimer::timeout, this, [this, i] {
                    ++m_segundos[size_t(i)];
                    update(Fila(i));
                });
                segundo->start(1000);
            });
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().base());
        for (int i = 0; i < kCuentas; ++i) {
            if (!event->region().intersects(Fila(i)))
                continue;
            const int s = m_segundos[size_t(i)];
            painter.drawText(Fila(i), Qt::AlignRight | Qt::AlignVCenter,
                             QStringLiteral("%1:%2:%3 ")
                                 .arg(s / 3600)
                                 .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                                 .arg(s % 60, 2, 10, QLatin1Char('0')));
        }
    }

private:
    static QRect Fila(int i) { return QRect(200, 10 + kAltoFila * i, 100, kAltoFila); }
    std::array<int, kCuentas> m_segundos{};
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Cuentas ventana;
    ventana.show();
    return QApplication::exec();
}
