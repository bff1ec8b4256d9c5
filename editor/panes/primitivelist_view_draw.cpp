// The object list's painting: grid, header with totals, tree lines, and the visible rows, into a
// back buffer kept while the client size stays the same.
#include "panes/primitivelist_view.h"

#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include <map>
#include <tuple>

#include "globals/own_pictures.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/nrvprimitive.h"

namespace {

constexpr COLORREF kTransparent = RGB(192, 192, 192);
constexpr BYTE kSwissFamily = 0x20;  // proportional sans-serif

CNrvPrimitive* P(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

COLORREF PaneBackground(const QWidget* w)
{
    const QColor c = w->palette().color(QPalette::Window);
    return RGB(c.red(), c.green(), c.blue());
}

CString Num(int n)
{
    CString s;
    s.Format(L"%d", n);
    return s;
}

bool Meets(const CRect& a, const CRect& window)
{
    CRect out;
    return out.IntersectRect(a, window) != 0;
}

void Line(CDC* dc, int x1, int y1, int x2, int y2)
{
    dc->MoveTo(x1, y1);
    dc->LineTo(x2, y2);
}

QColor Grey(int v) { return QColor(v, v, v); }

// The drawings of the object-type and stitch-kind pictures, by picture id.
const char* PictureName(int id)
{
    switch (id) {
    case 325: return "bead-fill";
    case 358: return "vector";
    case 360: return "opposite-side-input";
    case 361: return "two-side-input";
    case 362: return "centre-input";
    case 363: return "complex-fill";
    case 364: return "run";
    case 365: return "triple-run";
    case 366: return "motif-run";
    case 367: return "back-and-forth";
    case 368: return "rope";
    case 369: return "auto-sequins";
    case 370: return "run-sequins";
    case 371: return "manual-stitch";
    case 372: return "manual-triple";
    case 373: return "manual-sequins";
    case 374: return "star";
    case 375: return "circle";
    case 376: return "ring";
    case 377: return "text";
    case 378: return "shape-polyline";
    case 379: return "shape-polygon";
    case 380: return "bitmap";
    case 630: return "satin";
    case 631: return "zigzag";
    case 632: return "tatami";
    case 633: return "e-stitch";
    case 634: return "grid-fill";
    case 635: return "motif-fill";
    case 636: return "pattern-split";
    case 637: return "straight-line";
    case 638: return "contour";
    case 639: return "vector";
    case 640:
    case 641: return "object-mixed";
    case 644: return "toothbrush";
    case 645: return "stipple";
    case 646: return "towel";
    case 647: return "simple-towel";
    case 648: return "sequin-fill";
    default: return "object-other";
    }
}

}  // namespace

QImage g_PrimitivelistBitmap(int id)
{
    static std::map<int, QImage> cache;
    auto it = cache.find(id);
    if (it != cache.end()) return it->second;
    QImage img;
    auto blank = [](int w, int h) {
        QImage i(w, h, QImage::Format_RGB32);
        i.fill(QColor(192, 192, 192));
        return i;
    };
    if (id == 642 || id == 643) {  // expander: collapsed (plus) and expanded (minus)
        img = blank(10, 10);
        QPainter p(&img);
        p.setPen(Grey(96));
        p.setBrush(Qt::white);
        p.drawRect(0, 0, 9, 9);
        p.setPen(Qt::black);
        p.drawLine(2, 4, 7, 4);
        if (id == 642) p.drawLine(4, 2, 4, 7);
    } else if (id == 349) {  // group member
        img = blank(9, 9);
        QPainter p(&img);
        p.setPen(QColor(0, 0, 160));
        p.drawRect(0, 0, 8, 8);
        p.drawRect(2, 2, 4, 4);
    } else if (id == 356) {  // locked
        img = blank(8, 8);
        QPainter p(&img);
        p.setPen(Qt::black);
        p.setBrush(QColor(200, 150, 0));
        p.drawRect(0, 3, 7, 4);
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRect(1, 0, 5, 6), 0, 180 * 16);
    } else if (id == 1009) {  // drag cursor: an arrow over a drop bar
        img = QImage(32, 32, QImage::Format_ARGB32);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        const QPoint arrow[] = {{0, 0}, {0, 16}, {4, 12}, {7, 18}, {9, 17}, {6, 11}, {11, 11}};
        p.drawPolygon(arrow, 7);
        p.fillRect(QRect(8, 22, 20, 4), QColor(0, 0, 255));
    } else {  // object types and stitch kinds: the drawings of g_PrimitivelistPicture on the grey ground
        img = g_PrimitivelistPicture(id, QColor(192, 192, 192), Qt::black);
    }
    cache[id] = img;
    return img;
}

QImage g_PrimitivelistPicture(int id, const QColor& ground, const QColor& lines)
{
    // The drawing is laid on the pane's own ground, so that its smoothed edges blend with it; what
    // the drawing leaves bare takes the transparent grey.
    static std::map<std::tuple<int, QRgb, QRgb>, QImage> cache;
    const auto key = std::make_tuple(id, ground.rgb(), lines.rgb());
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    const QImage drawing = g_OwnPicture(QString::fromLatin1(PictureName(id)), 24, lines);
    QImage img(24, 24, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    if (!drawing.isNull()) {
        QImage laid(24, 24, QImage::Format_RGB32);
        laid.fill(ground);
        QPainter p(&laid);
        p.drawImage(0, 0, drawing);
        p.end();
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                if (qAlpha(drawing.pixel(x, y)) > 0) img.setPixel(x, y, laid.pixel(x, y));
    }
    cache[key] = img;
    return img;
}

void CPrimitivelistView::MakeTools()
{
    if (m_bToolsMade) return;
    m_penGrid.CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
    m_penBlack.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    m_penSelect.CreatePen(PS_SOLID, 2, RGB(0, 0, 255));
    m_penTree.CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    m_font.CreateFont(15, 0, 0, 0, 500, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, kSwissFamily, L"Arial");
    m_bToolsMade = true;
}

QImage CPrimitivelistView::RenderImage()
{
    const int w = std::max(1, viewport()->width()), h = std::max(1, viewport()->height());
    if (m_buffer.size() != QSize(w, h)) m_buffer = QImage(w, h, QImage::Format_RGB32);
    MakeTools();
    {
        CDC dc;
        dc.AttachImage(&m_buffer);
        dc.FillSolidRect(0, 0, w, h, PaneBackground(this));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 0));
        CFont* oldFont = dc.SelectObject(&m_font);
        const int sx = horizontalScrollBar()->value(), sy = verticalScrollBar()->value();
        dc.SetViewportOrg(-sx, -sy);
        Draw(&dc, CRect(sx, sy, sx + w, sy + h));
        dc.SetViewportOrg(0, 0);
        dc.SelectObject(oldFont);
    }
    return m_buffer;
}

void CPrimitivelistView::paintEvent(QPaintEvent*)
{
    RenderImage();
    QPainter p(viewport());
    p.drawImage(0, 0, m_buffer);
}

void CPrimitivelistView::Draw(CDC* dc, const CRect& window)
{
    DrawGrid(dc, window);
    DrawHeader(dc, window);
    DrawTreeLines(dc, window);
    int row = 1;
    for (POSITION p = m_listUnits.GetHeadPosition(); p;) DrawUnit(dc, window, m_listUnits.GetNext(p), row);
}

void CPrimitivelistView::DrawGrid(CDC* dc, const CRect& window)
{
    CPen* old = dc->SelectObject(&m_penGrid);
    const int width = std::max(window.right, m_nTotalWidth);
    for (int y : {23, 25, 48, 50}) Line(dc, 0, y, width, y);
    const int client = viewport()->height();
    const int bottom = m_nTotalHeight > client ? m_nTotalHeight : client + 1;
    for (int x : {50, 90, 130, 170, 210, 270}) Line(dc, x, 0, x, bottom);
    int m = m_nRowCount + 1;
    const int fit = (client - 50) / 36 + 1;
    if (fit >= m) m = fit;
    for (int k = 0; k < m; ++k) {
        const int y = 50 + 36 * k;
        if (Meets(CRect(0, y - 36, width, y + 1), window)) Line(dc, 0, y, width, y);
    }
    dc->SelectObject(old);
}

void CPrimitivelistView::DrawHeader(CDC* dc, const CRect&)
{
    struct Title {
        CRect box;
        int textId;  // 0: the number sign
    };
    const Title titles[] = {{CRect(0, 4, 50, 23), 56000},
                            {CRect(90, 4, 130, 23), 0},
                            {CRect(130, 4, 170, 23), 56001},
                            {CRect(170, 4, 210, 23), 56002},
                            {CRect(210, 4, 270, 23), 56003}};
    for (const Title& t : titles) {
        CRect box = t.box;
        const CString text = t.textId ? g_LoadResString(t.textId) : CString(L"#");
        // A title wider than its column is written smaller rather than cut.
        CFont smaller;
        CFont* old = nullptr;
        for (int height = 14; dc->GetTextExtent(text).cx > box.Width() - 4 && height >= 9; --height) {
            if (old) dc->SelectObject(old);
            smaller.DeleteObject();
            smaller.CreateFont(height, 0, 0, 0, 500, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, kSwissFamily, L"Arial");
            old = dc->SelectObject(&smaller);
        }
        dc->DrawText(text, &box, DT_CENTER | DT_SINGLELINE);
        if (old) dc->SelectObject(old);
    }
    const int totals[][3] = {{0, 50, m_nUnitCount}, {90, 130, m_nObjectCount}, {210, 270, m_nStitchTotal}};
    for (const auto& t : totals) {
        CRect box(t[0], 31, t[1], 56);
        dc->DrawText(Num(t[2]), &box, DT_CENTER | DT_SINGLELINE);
    }
}

void CPrimitivelistView::DrawTreeLines(CDC* dc, const CRect& window)
{
    CPen* old = dc->SelectObject(&m_penTree);
    auto expanderOf = [](const CDrawItemUnitRect* row) {
        if (!row->m_rcExpander.IsRectEmpty()) return row->m_rcExpander;
        const int r = row->m_nRow;
        return CRect(5, 36 * r + 27, 15, 36 * r + 37);
    };
    auto isHeader = [](const CDrawItemUnitRect* row) { return row->m_nKind != CDrawItemUnitRect::KIND_OBJECT; };
    std::vector<CDrawItemUnitRect*> rows;
    for (POSITION p = m_listRows.GetHeadPosition(); p;) rows.push_back(m_listRows.GetNext(p));
    const CDrawItemUnitRect* prevHeader = nullptr;
    for (size_t i = 0; i < rows.size(); ++i) {
        const CDrawItemUnitRect* row = rows[i];
        const int r = row->m_nRow;
        if (isHeader(row)) {
            if (prevHeader) {
                const CRect a = expanderOf(prevHeader), b = expanderOf(row);
                CRect u;
                u.UnionRect(a, b);
                if (Meets(u, window)) Line(dc, a.CenterPoint().x - 1, a.CenterPoint().y, b.CenterPoint().x - 1, b.CenterPoint().y);
            }
            prevHeader = row;
            if (Meets(CRect(10, 36 * r + 30, 51, 36 * r + 32), window)) {
                Line(dc, 10, 36 * r + 31, 30, 36 * r + 31);
                if (row->m_nKind != CDrawItemUnitRect::KIND_HEADER) Line(dc, 30, 36 * r + 31, 50, 36 * r + 31);
            }
            const CColorPrimitiveUnit* u = row->m_pUnit;
            if (u->m_bExpandable && u->m_bExpanded && u->m_listOwn.GetCount() >= 2) {
                const int last = r + (int)u->m_listOwn.GetCount() - 1;
                if (Meets(CRect(48, 36 * r + 32, 50, 36 * last + 33), window)) Line(dc, 49, 36 * r + 32, 49, 36 * last + 32);
            }
            if (!u->m_listContinued.IsEmpty()) {
                if (Meets(CRect(29, 36 * r + 14, 51, 36 * r + 35), window)) Line(dc, 29, 36 * r + 34, 50, 36 * r + 14);
                for (size_t j = i; j-- > 0;) {
                    if (rows[j]->m_nKind == CDrawItemUnitRect::KIND_HEADER) continue;
                    const int c = rows[j]->m_nRow;
                    if (Meets(CRect(49, 36 * c + 32, 69, 36 * c + 52), window)) Line(dc, 68, 36 * c + 32, 49, 36 * c + 51);
                    if (r - c >= 2 && Meets(CRect(48, 36 * c + 51, 50, 36 * r + 16), window))
                        Line(dc, 49, 36 * c + 51, 49, 36 * r + 15);
                    break;
                }
            }
        }
        if (row->m_nKind != CDrawItemUnitRect::KIND_HEADER && Meets(CRect(49, 36 * r + 30, 72, 36 * r + 32), window))
            Line(dc, 49, 36 * r + 31, 71, 36 * r + 31);
    }
    dc->SelectObject(old);
}

void CPrimitivelistView::DrawBitmap(CDC* dc, int id, int x, int y)
{
    const bool marker = id == 642 || id == 643 || id == 349 || id == 356 || id == 1009;
    QImage pic = marker ? g_PrimitivelistBitmap(id)
                        : g_PrimitivelistPicture(id, palette().color(QPalette::Window), palette().color(QPalette::WindowText));
    CDC src;
    src.AttachImage(&pic);
    dc->TransparentBlt(x, y, pic.width(), pic.height(), &src, 0, 0, pic.width(), pic.height(), kTransparent);
}

void CPrimitivelistView::DrawUnit(CDC* dc, const CRect& window, CColorPrimitiveUnit* u, int& row)
{
    const int r = row, b = 36 * r + 50;
    if (u->m_bExpandable) DrawBitmap(dc, u->m_bExpanded ? 643 : 642, 5, b - 23);
    const CRect swatch(20, b - 30, 44, b - 6);
    if (Meets(swatch, window)) {
        if (u->m_bImageGroup) DrawBitmap(dc, 380, swatch.left, swatch.top);
        else if (u->m_bVectorGroup) DrawBitmap(dc, 639, swatch.left, swatch.top);
        else {
            const COLORREF c = m_pStyle->GetPaletteColor(u->m_nColorIndex);
            dc->FillSolidRect(&swatch, c);
            float light = 0.5868f * GetGValue(c) + 0.2992f * GetRValue(c) + 0.114f * GetBValue(c);
            const int l = std::max(0, (int)light);
            const COLORREF oldText = dc->SetTextColor(l >= 128 ? RGB(0, 0, 0) : RGB(255, 255, 255));
            CRect box = swatch;
            dc->DrawText(Num(u->m_nColorIndex + 1), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            dc->SetTextColor(oldText);
        }
        if (g_nWorkMode == 100 && IsUnitSelected(u)) {
            CPen* old = dc->SelectObject(&m_penSelect);
            CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
            dc->Rectangle(swatch.left - 1, swatch.top - 1, swatch.right + 1, swatch.bottom + 1);
            dc->SelectObject(oldBrush);
            dc->SelectObject(old);
        }
    }
    if (u->m_bExpandable && u->m_bExpanded) {
        for (POSITION p = u->m_listOwn.GetHeadPosition(); p;) DrawObjectRow(dc, window, P(u->m_listOwn.GetNext(p)), row++);
    } else if (u->m_bExpandable) {
        DrawCollapsedUnit(dc, window, u, row++);
    } else if (!u->m_listOwn.IsEmpty()) {
        DrawObjectRow(dc, window, P(u->m_listOwn.GetHead()), row++);
    } else {
        ++row;
    }
}

void CPrimitivelistView::DrawThumbnail(CDC* dc, CNrvPrimitive* obj, int r)
{
    const COLORREF bg = PaneBackground(this);
    CDC mem;
    mem.CreateCompatibleDC(dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(dc, 32, 32);
    CBitmap* old = mem.SelectObject(&bmp);
    mem.FillSolidRect(0, 0, 32, 32, bg);
    obj->DrawToDC(&mem, CRect(0, 0, 32, 32));
    dc->TransparentBlt(56, 36 * r + 18, 32, 32, &mem, 0, 0, 32, 32, bg);
    mem.SelectObject(old);
    if (obj->IsSelected() && g_nWorkMode == 100) {
        CPen* oldPen = dc->SelectObject(&m_penSelect);
        CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(53, 36 * r + 17, 88, 36 * r + 48);
        dc->SelectObject(oldBrush);
        dc->SelectObject(oldPen);
    }
}

void CPrimitivelistView::DrawObjectRow(CDC* dc, const CRect& window, CNrvPrimitive* obj, int r)
{
    if (!Meets(CRect(0, 36 * r + 14, std::max(window.right, 270), 36 * r + 50), window)) return;
    DrawThumbnail(dc, obj, r);
    CRect num(92, 36 * r + 14, 128, 36 * r + 50);
    dc->DrawText(Num(obj->GetListOrdinal()), &num, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    DrawBitmap(dc, GetObjectIconId(obj), 138, 36 * r + 20);
    if (!obj->IsVisible()) {
        CPen* old = dc->SelectObject(&m_penBlack);
        for (int x = 138; x <= 163; x += 5) Line(dc, x, 36 * r + 20, x, 36 * r + 44);
        dc->SelectObject(old);
    }
    if (!obj->IsTopLevel()) DrawBitmap(dc, 349, 130, 36 * r + 14);
    if (obj->IsLocked()) DrawBitmap(dc, 356, 162, 36 * r + 42);
    if (obj->GetKind() == PRIM_KIND_EMBROIDERY) {
        DrawBitmap(dc, GetStitchIconId(obj), 178, 36 * r + 20);
        CRect box(211, 36 * r + 20, 269, 36 * r + 44);
        dc->DrawText(Num(obj->IsGenerated() ? obj->GetStitchCount() : 0), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

void CPrimitivelistView::DrawCollapsedUnit(CDC* dc, const CRect& window, CColorPrimitiveUnit* u, int r)
{
    if (!Meets(CRect(0, 36 * r + 14, std::max(window.right, 270), 36 * r + 50), window)) return;
    std::vector<CNrvPrimitive*> objs;
    for (POSITION p = u->m_listOwn.GetHeadPosition(); p;) objs.push_back(P(u->m_listOwn.GetNext(p)));
    if (objs.empty()) return;
    for (CNrvPrimitive* o : objs)
        if (o->HasColorChanges()) {
            DrawThumbnail(dc, o, r);
            break;
        }
    CRect num(92, 36 * r + 14, 128, 36 * r + 50);
    const int first = objs.front()->GetListOrdinal(), last = objs.back()->GetListOrdinal();
    if (objs.size() == 1) {
        dc->DrawText(Num(first), &num, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else if (first > 10 || last > 10) {
        CRect top = num, bottom = num;
        top.bottom -= 12;
        bottom.top += 12;
        dc->DrawText(Num(first) + L"-", &top, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dc->DrawText(Num(last), &bottom, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else {
        dc->DrawText(Num(first) + L"-" + Num(last), &num, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    bool sameType = true, allHidden = true, allLocked = true, allMembers = true, sameStitch = true;
    int stitches = 0;
    for (CNrvPrimitive* o : objs) {
        sameType = sameType && GetObjectIconId(o) == GetObjectIconId(objs.front());
        sameStitch = sameStitch && GetStitchIconId(o) == GetStitchIconId(objs.front());
        allHidden = allHidden && !o->IsVisible();
        allLocked = allLocked && o->IsLocked();
        allMembers = allMembers && !o->IsTopLevel();
        stitches += o->IsGenerated() ? o->GetStitchCount() : 0;
    }
    DrawBitmap(dc, sameType ? GetObjectIconId(objs.front()) : 640, 138, 36 * r + 20);
    if (allHidden) {
        CPen* old = dc->SelectObject(&m_penBlack);
        for (int x = 138; x <= 163; x += 5) Line(dc, x, 36 * r + 20, x, 36 * r + 44);
        dc->SelectObject(old);
    }
    if (allLocked) DrawBitmap(dc, 356, 162, 36 * r + 42);
    if (allMembers) DrawBitmap(dc, 349, 130, 36 * r + 14);
    if (!u->m_bImageGroup && !u->m_bVectorGroup) {
        DrawBitmap(dc, sameStitch ? GetStitchIconId(objs.front()) : 641, 178, 36 * r + 20);
        CRect box(211, 36 * r + 20, 269, 36 * r + 44);
        dc->DrawText(Num(stitches), &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}
