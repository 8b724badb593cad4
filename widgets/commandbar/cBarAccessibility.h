// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <vector>

class QWidget;
#include "widgets/commandbar/cVistaBar.h"

// Shows a command bar to screen readers as a tool bar of push buttons, each
// named by its caption (a picture-only button by its tooltip); a drop-down
// button says it has a menu. Pressing one through the reader does what a
// click does. Qt asks for the bar surface's interface through a factory
// that finds this binding.
class cBarAccessibility : public QObject {
    Q_OBJECT
public:
    cBarAccessibility(cVistaBar& bar, const QString& name, QObject* parent = nullptr);
    ~cBarAccessibility() override;

    cVistaBar& Bar() const { return m_bar; }
    // The bar and its surface still live (the owner may be tearing them down).
    bool Alive() const { return m_barAlive && m_surface; }
    QWidget* Surface() const { return m_surface; }
    QString Name() const { return m_name; }
    // The buttons a reader sees, in screen order (panel numbers of the bar).
    std::vector<int32_t> Buttons() const;

    static cBarAccessibility* For(const QObject* surface);

private:
    void OnKeyboardFocus(int32_t Panel);

    cVistaBar& m_bar;
    QPointer<cVistaBar> m_barAlive;
    QPointer<QWidget> m_surface;
    const QObject* m_key; // the widget it was bound to, gone or not
    QString m_name;
};
