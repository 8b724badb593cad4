#pragma once

#include "PictureBox.h"
#include "TranslateColor.h"
#include "cVistaBarPanel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QMenu;
class cMouseTrack;

// A drawing surface turned into a one-row command bar of picture-drawn panels:
// ordinary panels from the left end, Help panels from the right. Two looks:
// image set 1 (newer) and 18 (classic), pictures from the image holder frmRes.
class cVistaBar : public QObject {
    Q_OBJECT
public:
    explicit cVistaBar(QObject* parent = nullptr);
    ~cVistaBar() override;

    // ImgBase -1: no image set yet; TextColor kNoColor: keep the current one.
    void Create(PictureBox* pOut, int32_t ImgBase, OleColor TextColor);
    PictureBox* Out() const { return m_out; }
    void setOut(PictureBox* pOut);
    void InitImages(int32_t ImgBase);
    cVistaBarPanel* AddPanel(const QString& Caption, int32_t Icon, const QString& ToolTipText,
                             bool Arrow, const QString& Creator);
    void RemovePanel(int32_t Index);
    cVistaBarPanel* Panels(int32_t Index) const;
    int32_t PanelCount() const { return int32_t(m_panels.size()); }
    void Paint();
    void Refresh() { Paint(); }
    void Resize();
    int32_t Where(double x, double y) const;
    void MouseDown(int Button, int Shift, double x, double y);
    void MouseMove(int Button, int Shift, double x, double y);
    void MouseUp(int Button, int Shift, double x, double y);
    void MouseLeave();
    void DblClick();
    void Action(int32_t Panel);
    void Destroy();

    bool EnableHover() const { return m_enableHover; }
    void setEnableHover(bool on);
    int32_t ImgArrow() const { return m_imgArrow; }
    void setImgArrow(int32_t n);
    int32_t ImgBar() const { return m_imgBar; }
    void setImgBar(int32_t n);
    int32_t ImgButton(int Index) const;
    void setImgButton(int Index, int32_t n);
    OleColor TextColor() const { return m_textColor; }
    void setTextColor(OleColor color);
    int32_t LastClicked() const { return m_lastClicked; }

    // State the tests read.
    int32_t HotIndex() const { return m_hotIndex; }
    int32_t HotStatus() const { return m_hotStatus; }
    int32_t PopupIndex() const { return m_popupIndex; }
    int32_t PressedIndex() const { return m_pressedIndex; }
    int32_t HoverIndex() const { return m_hoverIndex; }
    cMouseTrack* MouseTracker() const { return m_mt.get(); }

signals:
    // The owner may replace the menu or set it to nullptr, which shows none.
    void BeforePopupMenu(QMenu** Menu);
    void Command(const QString& Cmd);
    // Screen position in twips (1/1440 inch).
    void Popup(const QString& ID, double x, double y, bool AlignRight);

private:
    void UpdateStatus();
    void MT_MouseLeave();
    void ShowCommandText(int32_t Panel) const;
    QImage Picture(int32_t n) const;
    QPointF ScreenPoint(double x, double y) const;

    QPointer<PictureBox> m_out;
    int32_t m_imgBar = 0;
    int32_t m_imgButton[4] = {0, 0, 0, 0};
    int32_t m_imgArrow = 0;
    OleColor m_textColor = SysColor::WindowText;
    bool m_enableHover = true;
    std::vector<std::unique_ptr<cVistaBarPanel>> m_panels;
    int32_t m_popupIndex = -1;
    int32_t m_hotIndex = -1;
    int32_t m_hotStatus = 0;
    int32_t m_lastClicked = -1;
    int32_t m_hoverIndex = -1;
    int32_t m_pressedIndex = -1;
    int16_t m_lastButton = 0;
    double m_lastX = 0;
    double m_lastY = 0;
    double m_lastWidth = -1;
    std::unique_ptr<cMouseTrack> m_mt;
};
