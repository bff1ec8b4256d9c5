// The picture editor: a raster picture the user cleans up before it becomes stitches: pick a
// colour, paint single pixels, flood-fill an area, crop to a rectangle, with snapshots that the
// host dialog undoes and redoes. Units are 1/25400 inch; the picture is centred on
// (5,000,000, 5,000,000).
#pragma once

#include <QImage>

#include "afx.h"
#include "common/tpoint.h"
#include "view/side_scroll_view.h"

// One snapshot of the picture, owned by the list that holds it.
struct UNREDO_Image {
    UNREDO_Image() = default;
    ~UNREDO_Image() { delete pBitmap; }
    UNREDO_Image(const UNREDO_Image&) = delete;
    UNREDO_Image& operator=(const UNREDO_Image&) = delete;

    QImage* pBitmap = nullptr;  // 32-bit ARGB copy at the picture's size and resolution
    float fDpiX = 96.0f;
    float fDpiY = 96.0f;
    RECT rcBound{0, 0, 0, 0};
    CList<CTPoint, CTPoint> Outline{10};
};

class CFreeImageView : public CSideScrollView {
    Q_OBJECT
public:
    enum { TOOL_NONE = 0, TOOL_PICK = 1, TOOL_PEN = 2, TOOL_FILL = 3, TOOL_CROP = 4 };
    // Each snapshot list keeps at most this many; the oldest goes first.
    static constexpr int kMaxSnapshots = 40;

    explicit CFreeImageView(QWidget* parent = nullptr);
    ~CFreeImageView() override;

    // A picture that cannot be read (or is too large to hold) leaves the outline empty and shows nothing.
    void LoadPicture(const CString& path);
    int SetToolMode(int mode);
    int GetToolMode() const { return m_nToolMode; }
    void PushUndo();
    void PushRedo();
    // The picture over white, as an RGB32 image; null when there is no picture.
    QImage GetHBitmap() const;
    COLORREF GetPaintColor() const { return m_clrPaint; }
    void UpdateBoundRect();

    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;

    QImage* m_pBitmap = nullptr;
    float m_fDpiX = 72.0f;
    float m_fDpiY = 72.0f;
    CList<CTPoint, CTPoint> m_Outline{10};
    CRect m_rcBound;
    CList<UNREDO_Image*, UNREDO_Image*> m_UndoList{10};
    CList<UNREDO_Image*, UNREDO_Image*> m_RedoList{10};

Q_SIGNALS:
    // After a colour pick: the tool now current, for the host to re-check its buttons.
    void toolChanged(int tool);

protected:
    void OnDraw(CDC* dc) override;
    int ToolCursorId() const override;

private:
    void ReadResolution();
    void DrawPicture(DRAW_PARA* dp);
    void DrawTrackRect(DRAW_PARA* dp);
    // The picture pixel under a unit point; false outside the picture.
    bool PixelAt(const CTPoint& pt, int& col, int& row) const;
    void PickColor(const CTPoint& pt);
    void FloodFillAt(const CTPoint& pt);
    void CropToRect(const CRect& rc);
    UNREDO_Image* MakeSnapshot() const;
    void SetPicture(QImage* picture);

    CString m_strPath;
    int m_nToolMode = TOOL_NONE;
    int m_nPrevToolMode = TOOL_NONE;
    COLORREF m_clrPaint = 0xFFFFFF;
    QRgb m_argbPaint = 0xFF000000;
    CTPoint m_ptTrackStart;
    CTPoint m_ptTrackEnd;
    int m_nTrackClicks = 0;
};
