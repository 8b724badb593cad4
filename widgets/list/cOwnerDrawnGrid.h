// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/CeldaFila.h"
#include "platform/TranslateColor.h"
#include "widgets/list/CFlexBar.h"
#include "widgets/list/cOwnerDrawnList.h"

#include <QImage>
#include <QObject>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

class PictureBox;
class VScrollBar;

// Rows of TAB-separated cells under a header, with a vertical scroll bar, laid
// out on a frame surface holding a header surface, a list surface and the bar.
// Columns are header panels of FB; rows are items of ODL. Columns count from 1,
// rows from 0.
class cOwnerDrawnGrid : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxColumns = 100;

    explicit cOwnerDrawnGrid(QObject* parent = nullptr);

    CFlexBar FB;
    OleColor CellBorder = kNoColor;
    OleColor CellSelection = SysColor::HighlightText;
    OleColor CellSelectionBackground = SysColor::Highlight;
    OleColor AlternateColor = kNoColor;
    cOwnerDrawnList ODL;

    // ColType: 1 text, 2 image (GetImage), any other drawn by the owner (PaintCell).
    void AddColum(const QString& Caption, int16_t Align, double Width, int16_t ColType,
                  bool Autosize);
    void AddLastColum();
    void AddRow(const QString& Item, int32_t Pos = -1, int32_t ItemData = 0);
    void AddRow(QString&& Item, int32_t Pos = -1, int32_t ItemData = 0);
    QString Cell(int32_t Col, int32_t Row) const;
    void setCell(int32_t Col, int32_t Row, const QString& NewValue);
    // Writes a cell of a row that has it, as the owner's own refresh does:
    // no allocation when the length stays, no ItemChanged, and only that
    // cell drawn again.
    void UpdateCell(int32_t Col, int32_t Row, QStringView NewValue);
    // How the cells of a row are found, for reading and for writing one. The
    // default walks from the row's start; an owner whose rows hold one long
    // cell sets a finder that goes round it.
    using CellFinder = TramoCelda (*)(QStringView Row, int32_t Col);
    void setCellFinder(CellFinder finder) { m_findCell = finder; }
    void Clear();
    void FixHeight();
    void Init(PictureBox* picFrame, PictureBox* picFlexBar, PictureBox* picList,
              VScrollBar* scScroll);
    void MouseDownList(double x, double y);
    void PaintFlexBar();
    void PaintList();
    void ResizeFrame();
    void ScrollChange();
    void Where(double x, double y, int32_t& Row, int32_t& Col) const;

    int16_t ColType(int32_t Col) const;

    // The whole text of the text cell under (x, y) of the list when its cell
    // shows it cut, else empty: what the cell's tooltip says.
    QString CutCellText(double x, double y) const;
    // The narrowest width, in whole pixels, at which a text column shows each
    // of the texts and its caption uncut, measured as the cells and the
    // header draw them.
    double TextColumnWidth(const QString& caption, const QStringList& texts) const;

    // The picture of an image cell, asked for as the cell is drawn; a null
    // image leaves the cell empty. A callback the owner sets, not a signal,
    // because the grid uses its answer.
    using ImageSource = std::function<QImage(int32_t Col, int32_t Row, const QString& Item)>;
    void setGetImage(ImageSource source) { m_getImage = std::move(source); }
    QImage GetImage(int32_t Col, int32_t Row, const QString& Item) const
    {
        return m_getImage ? m_getImage(Col, Row, Item) : QImage();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void CellClic(int32_t Col, int32_t Row);
    void PaintCell(PictureBox* Output, int32_t Col, int32_t Row, const QString& Item, double X0,
                   double Y0, double XF, double YF, int16_t ColType, int16_t Align);

private:
    // One cell being drawn: its column, row and rectangle (x, y, w, h).
    struct CellBox {
        PictureBox* Output;
        int32_t Col;
        int32_t Row;
        double x;
        double y;
        double w;
        double h;
        bool Selected;
    };

    void DrawCell(const CellBox& box, QStringView cell);
    void PaintTextCell(const CellBox& box, QStringView cell);
    void PaintImageCell(const CellBox& box, const QString& cell);
    void PaintOwnerCell(const CellBox& box, const QString& cell);
    void ODL_PaintRow(PictureBox* Output, double X0, double XF, double Y0, int32_t Index,
                      bool Selected);
    void ODL_UpdateScrollBar(int32_t ScrollMax);
    // The cell drawn again, holding text now.
    void PaintOneCell(int32_t Col, int32_t Row, QStringView text);
    OleColor RowBackground(int32_t Row, bool Selected, const PictureBox* Output) const;
    double SnapToPixels(double v) const;
    // The room a text cell of width w leaves for its text.
    double TextRoom(double w) const;
    // How many characters of a text cell of width w are measured at most.
    static qsizetype PaintReach(double w);
    // A cell of a row, no copy; empty when the row has no such cell.
    QStringView CellView(int32_t Col, int32_t Row) const;

    CellFinder m_findCell = &TramoDeCelda;
    PictureBox* m_picFrame = nullptr;
    PictureBox* m_picFlexBar = nullptr;
    PictureBox* m_picList = nullptr;
    VScrollBar* m_scScroll = nullptr;
    std::array<int16_t, kMaxColumns + 1> m_colTypes{};
    ImageSource m_getImage;
};
