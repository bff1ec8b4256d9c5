/*
 * Reads motifs, line patterns and tatami offsets from the library and paints the panels' previews
 * and small pictures. The readers turn a CException into a 0 result. Both preview functions take
 * the natural size from the list's bounds first, then fit the caller's own list to the box and
 * draw it centred, so the list no longer holds its natural size afterwards. CPreviewFrame shows a
 * picture in a bordered frame, with arrows from g_LoadPanelBitmap when asked.
 */
#include "panels/pattern_preview.h"

#include <QPainter>
#include <QPainterPath>

#include "afxgdi.h"
#include "afxgdiplus.h"
#include "fendral/libraryfiles.h"
#include "quorith/numbers.h"
#include "records/draw_pens.h"
#include "records/point_list_builders.h"
#include "records/shape_painters.h"
#include "records/stitch_list_helpers.h"
#include "records/unit_conversions.h"
#include "records/utilities.h"

int g_ReadMotifStitches(CList<CStitchPos, CStitchPos>& stitches, const CString& group, const CString& name)
{
    stitches.RemoveAll();
    // The library lets a short or damaged file's exception out; here it reads as no file.
    try {
        if (g_GetMotifFile(stitches, group, name) == 1) return 1;
    } catch (CException* e) {
        e->Delete();
    }
    // A read that failed halfway may have left stitches behind; the caller gets an empty list with
    // the 0.
    stitches.RemoveAll();
    return 0;
}

// The file goes into a local list first, so a failed read leaves lines untouched and its objects
// are deleted here. On success the pointers are appended to whatever lines already holds; read
// then destroys only its nodes, and the objects belong to lines.
int g_ReadPatternLines(CTypedPtrList<CObList, CDefinedSplit*>& lines, const CString& name)
{
    CTypedPtrList<CObList, CDefinedSplit*> read;
    int ok = 0;
    try {
        ok = g_GetPatternFile(read, name);
    } catch (CException* e) {
        e->Delete();
        ok = 0;
    }
    if (ok != 1) {
        g_DeleteObListObjects(read);
        return 0;
    }
    lines.AddTail(&read);
    return 1;
}

// offsets must have 24 entries, all of them copied in and out. The library works on the copies, so
// a failed read leaves count and offsets as they were.
int g_ReadTatamiPattern(int& count, int* offsets, const CString& name)
{
    int c = count;
    int o[24];
    for (int i = 0; i < 24; ++i) o[i] = offsets[i];
    try {
        if (g_GetTatamiFile(c, o, name) != 1) return 0;
    } catch (CException* e) {
        e->Delete();
        return 0;
    }
    count = c;
    for (int i = 0; i < 24; ++i) offsets[i] = o[i];
    return 1;
}

QImage g_DrawMotifPreview(CList<CStitchPos, CStitchPos>& stitches, int width, int height, double& naturalWidth,
                          double& naturalHeight)
{
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    CRect rc = g_GetPointListRect(stitches);
    naturalWidth = g_CoordToLength(rc.Width());
    naturalHeight = g_CoordToLength(rc.Height());
    if (stitches.IsEmpty()) return image;
    const int boxW = width - 2, boxH = height - 2;
    g_FitStitchesToBox(boxW, boxH, rc, stitches);
    rc = g_GetPointListRect(stitches);
    // Half the free width, less the left edge: with boxW 98 and rc from 10 to 60, (98 + 10 - 60) /
    // 2 - 10 is 14, so the drawing runs from 24 to 74 with 24 free on each side.
    const int dx = (boxW + rc.left - rc.right) / 2 - rc.left;
    const int dy = (boxH + rc.top - rc.bottom) / 2 - rc.top;

    CDC dc;
    dc.AttachImage(&image);
    {
        CGraphicsAA g(&dc);
        g.SetSmoothing(TRUE);
        for (POSITION pos = stitches.GetHeadPosition(); pos;) {
            const CStitchPos& s = stitches.GetNext(pos);
            // GetNext has already moved pos on, so null here means s is the last stitch and starts
            // no line.
            if (!pos) break;
            const CStitchPos& n = stitches.GetAt(pos);
            g.DrawLine(0xFF008000, 1.6, s.x + dx, s.y + dy, n.x + dx, n.y + dy);
        }
    }
    // Rings at the point the line was drawn through.
    for (POSITION pos = stitches.GetHeadPosition(); pos;) {
        const CStitchPos& s = stitches.GetNext(pos);
        if (!pos) break;
        // Only points that start a segment come this far, so the last stitch gets no ring whatever
        // its code.
        if (s.nAttrCode < 30) continue;
        const POINT p{s.x + dx, s.y + dy};
        g_DrawPointRings(&dc, &p, RGB(255, 0, 0));
    }
    return image;
}

QImage g_DrawPatternPreview(CTypedPtrList<CObList, CDefinedSplit*>& lines, int width, int height,
                            double& naturalWidth, double& naturalHeight)
{
    // An empty list gives a null image, which CPreviewFrame does not draw, and leaves the natural
    // sizes unwritten; the motif preview returns a white image instead.
    if (lines.IsEmpty()) return QImage();
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    CRect rc = g_GetSplitListBoundRect(lines);
    naturalWidth = g_CoordToLength(rc.Width());
    naturalHeight = g_CoordToLength(rc.Height());
    const int boxW = width - 2, boxH = height - 2;
    g_FitSplitListToBox(boxW, boxH, rc, lines);
    rc = g_GetSplitListBoundRect(lines);
    const int dx = (boxW + rc.left - rc.right) / 2 - rc.left;
    const int dy = (boxH + rc.top - rc.bottom) / 2 - rc.top;

    CDC dc;
    dc.AttachImage(&image);
    CPen local(PS_SOLID, 1, RGB(0, 153, 0));
    CPen* old = dc.SelectObject(g_penPreview.GetSafeHandle() ? &g_penPreview : &local);
    for (POSITION pos = lines.GetHeadPosition(); pos;) {
        CDefinedSplit* line = lines.GetNext(pos);
        if (!line || line->m_listPoint.IsEmpty()) continue;
        CList<CTPoint, CTPoint> pts;
        pts.AddTail(&line->m_listPoint);
        // The closing point goes into the copy, not into the caller's line: a closed A, B, C is
        // drawn as A, B, C, A.
        if (line->m_bClosed != 0) pts.AddTail(pts.GetHead());
        POSITION p = pts.GetHeadPosition();
        const CTPoint& first = pts.GetNext(p);
        dc.MoveTo(first.x + dx, first.y + dy);
        while (p) {
            const CTPoint& next = pts.GetNext(p);
            dc.LineTo(next.x + dx, next.y + dy);
        }
    }
    // local is destroyed before dc, so dc must let go of it first.
    dc.SelectObject(old);
    return image;
}

namespace {

const QColor kKey(192, 192, 192);

QImage ReturnStitchPicture(int kind)
{
    QImage img(24, 22, QImage::Format_RGB32);
    img.fill(kKey);
    QPainter p(&img);
    p.setPen(QColor(0, 0, 128));
    // Tatami rows, then the way back: straight along the rows, along the border, or across.
    for (int y = 4; y <= 16; y += 4) p.drawLine(3, y, 20, y);
    p.setPen(QPen(QColor(200, 0, 0), 2));
    if (kind == 0) p.drawLine(3, 18, 20, 18);
    else if (kind == 1) p.drawLine(21, 3, 21, 18), p.drawLine(21, 18, 3, 18);
    else p.drawLine(20, 3, 3, 18);
    return img;
}

QImage TextureModePicture(int mode)
{
    QImage img(32, 32, QImage::Format_RGB32);
    img.fill(kKey);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0, 0, 128));
    for (int x = 4; x < 30; x += 4) p.drawLine(x, 3, x, 29);
    p.setPen(QPen(QColor(0, 153, 0), 1.5));
    p.drawEllipse(QPointF(16, 16), 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(mode == 0 ? QColor(200, 0, 0) : (mode == 1 ? QColor(0, 0, 200) : QColor(0, 0, 0)));
    // The needle points where the rows cross the pattern line.
    for (int x = 8; x <= 24; x += 8) {
        const double r = mode == 2 ? 1.5 : 2.5;
        p.drawEllipse(QPointF(x, mode == 1 ? 16 : 7), r, r);
    }
    return img;
}

QImage SizeArrow(bool vertical)
{
    QImage img(vertical ? 9 : 92, vertical ? 92 : 9, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(QColor(0, 0, 255));
    if (vertical) {
        p.drawLine(4, 0, 4, 91);
        p.drawLine(0, 4, 4, 0), p.drawLine(8, 4, 4, 0);
        p.drawLine(0, 87, 4, 91), p.drawLine(8, 87, 4, 91);
    } else {
        p.drawLine(0, 4, 91, 4);
        p.drawLine(4, 0, 0, 4), p.drawLine(4, 8, 0, 4);
        p.drawLine(87, 0, 91, 4), p.drawLine(87, 8, 91, 4);
    }
    return img;
}

}  // namespace

QImage g_LoadPanelBitmap(unsigned id)
{
    // The ids run against the kinds: 180 is kind 0, 178 is kind 2. Pictures are painted anew on
    // each call; an unknown id gives a null image.
    switch (id) {
    case 180: return ReturnStitchPicture(0);
    case 179: return ReturnStitchPicture(1);
    case 178: return ReturnStitchPicture(2);
    case 211: return TextureModePicture(0);
    case 212: return TextureModePicture(1);
    case 213: return TextureModePicture(2);
    case 350: return SizeArrow(true);
    case 351: return SizeArrow(false);
    default: return QImage();
    }
}

CPreviewFrame::CPreviewFrame(int frameWidth, int frameHeight, bool arrows, QWidget* parent)
    : QWidget(parent), m_nFrameWidth(frameWidth), m_nFrameHeight(frameHeight), m_bArrows(arrows)
{
    // 5 is the gap and 9 the arrow's thickness, matching paintEvent and SizeArrow: a 100 by 100
    // frame makes a widget of 114 by 114.
    const int extra = arrows ? 5 + 9 : 0;
    setFixedSize(frameWidth + extra, frameHeight + extra);
}

void CPreviewFrame::paintEvent(QPaintEvent*)
{
    QImage canvas(size(), QImage::Format_RGB32);
    canvas.fill(palette().color(QPalette::Window));
    {
        CDC dc;
        dc.AttachImage(&canvas);
        const CRect frame(0, 0, m_nFrameWidth, m_nFrameHeight);
        dc.FillSolidRect(&frame, RGB(255, 255, 255));
        CBrush grey(RGB(192, 192, 192));
        dc.FrameRect(&frame, &grey);
    }
    QPainter p(&canvas);
    // Nothing scales the picture to the frame: for an even margin of 4 it must be 8 smaller than
    // the frame each way.
    if (m_bShowBitmap && !m_image.isNull()) p.drawImage(4, 4, m_image);
    if (m_bArrows) {
        p.drawImage(m_nFrameWidth + 5, 0, g_LoadPanelBitmap(350));
        p.drawImage(0, m_nFrameHeight + 5, g_LoadPanelBitmap(351));
    }
    p.end();
    QPainter(this).drawImage(0, 0, canvas);
}
