/*
 * Turns the flagged points that the foreign readers deliver into design stitches, or draws them as
 * preview bitmaps. Both routes refuse an empty list or too wide a design before they touch the
 * caller's output. The per-format previews pass their reader to a shared helper, which fills fresh
 * lists and hands them to g_DrawForeignPreview; PCS does this itself because it counts colours its
 * own way. A colour-change point is the last of its block, so the needle counter and the preview
 * pen both step on there.
 */
#include "formats/foreign_stitch.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "formats/foreign_readers.h"
#include "formats/machine_stitches.h"
#include "quorith/arrows.h"
#include "quorith/numbers.h"
#include "records/shape_painters.h"
#include "records/stitch_list_helpers.h"

// COLORREF keeps blue in the high byte, so 0xFF0000 draws blue here, unlike in the RRGGBB thread
// tables.
const COLORREF PREVIEW_PEN_TABLE[20] = {
    0x00FF00, 0xFF0000, 0x0000FF, 0x00FFFF, 0xFFFF00, 0xFF00FF, 0x009900, 0x990000, 0x000099, 0x3399FF,
    0xCC0099, 0x336699, 0xFFFFFF, 0x000000, 0xCC7EFF, 0x7ECCFF, 0xCCFF66, 0x666666, 0x669999, 0xFF7E7E,
};

namespace {

// g_FloatToInt's rounding in 64 bits, for values an int may not hold.
long long Round64(double v) { return v >= 0 ? (long long)(v + 0.500001) : (long long)(v - 0.500001); }

// Whether the points, times scale, span at most MACHINE_SPAN_MAX on each axis.
bool WithinSpan(const CMdPointList& points, double scale)
{
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (POSITION p = points.GetHeadPosition(); p;) {
        const CMdPoint& m = points.GetNext(p);
        // A later NaN would lose the comparisons in std::min and std::max and pass unnoticed, so
        // it is refused here.
        if (!std::isfinite(m.x) || !std::isfinite(m.y)) return false;
        // The bounds start from the first point, not from 0: points at x 5000 to 5100 span 100,
        // not 5100.
        if (first) {
            minX = maxX = m.x;
            minY = maxY = m.y;
            first = false;
        }
        minX = std::min(minX, m.x);
        maxX = std::max(maxX, m.x);
        minY = std::min(minY, m.y);
        maxY = std::max(maxY, m.y);
    }
    return (maxX - minX) * scale <= (double)MACHINE_SPAN_MAX && (maxY - minY) * scale <= (double)MACHINE_SPAN_MAX;
}

}  // namespace

// Compares whole values, not bits, so a combined flag such as 9 changes nothing. MD_TRIM passes
// both tests and gets kind 2 with code 25.
void g_SetForeignMoveKind(BYTE flag, CStitchPos& s)
{
    // The end record closes the design: the needle does not go down there.
    if (flag == MD_JUMP || flag == MD_JUMP_TRIM || flag == MD_TRIM || flag == MD_END) s.nStitchKind = 2;
    if (flag == MD_TRIM) s.nAttrCode = 25;
}

int g_ConvertForeignPoints(const CMdPointList& points, CStitchPosList& out)
{
    if (points.IsEmpty() || !WithinSpan(points, MACHINE_UNITS_PER_STEP)) return 0;
    CMachineStitchCollector collector;
    int needle = 0;
    // Points into the list, so GetNext must give a reference to the stored element. It is null at
    // the first point, which is therefore kept even as an end record.
    const CMdPoint* previous = nullptr;
    for (POSITION p = points.GetHeadPosition(); p;) {
        const CMdPoint& m = points.GetNext(p);
        // An end record where the needle already is adds nothing, not even a move.
        const bool still = previous && m.x == previous->x && m.y == previous->y;
        previous = &m;
        if (m.flag == MD_END && still) continue;
        CStitchPos s;
        g_SetForeignMoveKind(m.flag, s);
        if (m.flag == MD_COLOR_CHANGE) {
            // Steps before use: the first change gives needle 1, the nineteenth 19, the twentieth
            // 0.
            needle = needle >= 19 ? 0 : needle + 1;
            s.nFuncCode = 8;
            s.nNeedle = (BYTE)needle;
        }
        // Halves round away from zero, and 12.3 file units become 1230. A refusal leaves out
        // untouched, since only TakeCentred writes to it.
        if (!collector.Add(Round64(m.x * MACHINE_UNITS_PER_STEP), Round64(m.y * MACHINE_UNITS_PER_STEP), s))
            return 0;
    }
    collector.TakeCentred(out);
    return 1;
}

CBitmap* g_DrawForeignPreview(const CMdPointList& points, const CMdColorList* colours, CDC* dc, CRect rect,
                              int* colourCount, int* stitchCount)
{
    // A file that names no colour opens all the same: it is drawn with the pen table.
    if (colours && colours->IsEmpty()) colours = nullptr;
    if (points.IsEmpty() || !WithinSpan(points, MACHINE_UNITS_PER_STEP)) return nullptr;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    auto bitmap = std::make_unique<CBitmap>();
    CDC mem;
    if (!bitmap->CreateCompatibleBitmap(dc, width, height) || !mem.CreateCompatibleDC(dc)) return nullptr;
    CBitmap* oldBitmap = mem.SelectObject(bitmap.get());
    mem.FillSolidRect(0, 0, width, height, RGB(192, 192, 192));

    CList<CPoint, CPoint> all;
    for (POSITION p = points.GetHeadPosition(); p;) {
        const CMdPoint& m = points.GetNext(p);
        all.AddTail(CPoint((int)g_FloatToInt(m.x), (int)g_FloatToInt(m.y)));
    }
    // One frame from all points gives the blocks a common scale and offset; fitted one by one they
    // would lose their relative size and place.
    const CRect frame = g_GetListBoundRect(all);

    int changes = 0;
    POSITION nextColour = colours ? colours->GetHeadPosition() : nullptr;
    // GetNext leaves nextColour null after the last colour and the next call starts again: with
    // two colours, three blocks get first, second, first. Must not be called when colours is null.
    auto takeColour = [&]() {
        if (!nextColour) nextColour = colours->GetHeadPosition();
        return colours->GetNext(nextColour);
    };
    auto pen = std::make_unique<CPen>(PS_SOLID, 1, colours ? takeColour() : PREVIEW_PEN_TABLE[0]);
    CPen* oldPen = mem.SelectObject(pen.get());

    CList<CPoint, CPoint> block;
    auto drawBlock = [&]() {
        g_FitPointsToBox(width, height, frame, block);
        g_DrawPointPolyline(&mem, &block);
        block.RemoveAll();
    };
    POSITION q = all.GetHeadPosition();
    for (POSITION p = points.GetHeadPosition(); p;) {
        const CMdPoint& m = points.GetNext(p);
        block.AddTail(all.GetNext(q));
        // The change point is already in the block and ends its line; the next line starts at the
        // following point, with nothing drawn between the two.
        if (m.flag != MD_COLOR_CHANGE) continue;
        drawBlock();
        ++changes;
        auto next = std::make_unique<CPen>(PS_SOLID, 1, colours ? takeColour() : PREVIEW_PEN_TABLE[changes % 20]);
        // The new pen is selected before the move frees the old one, because a GDI object must not
        // be deleted while a DC holds it.
        mem.SelectObject(next.get());
        pen = std::move(next);
    }
    // No change closes the last block, so it is drawn here. It is empty when the final point is
    // itself a change.
    drawBlock();
    // The DC gets its own objects back first: the pen is about to be deleted, and a bitmap can be
    // selected into only one DC at a time.
    mem.SelectObject(oldPen);
    mem.SelectObject(oldBitmap);
    mem.DeleteDC();

    // With the pen table one colour and one more at each change; else the file's colours.
    *colourCount = colours ? (int)colours->GetCount() : changes + 1;
    *stitchCount = (int)points.GetCount();
    return bitmap.release();
}

namespace {

CBitmap* PenPreview(MD_READER read, const CString& path, CDC* dc, CRect rect, int* colourCount, int* stitchCount)
{
    CMdPointList points;
    if (!read(path.ToUtf8().c_str(), points)) return nullptr;
    return g_DrawForeignPreview(points, nullptr, dc, rect, colourCount, stitchCount);
}

CBitmap* ColourPreview(MD_COLOR_READER read, const CString& path, CDC* dc, CRect rect, int* colourCount,
                       int* stitchCount)
{
    CMdPointList points;
    CMdColorList colours;
    if (!read(path.ToUtf8().c_str(), points, colours)) return nullptr;
    return g_DrawForeignPreview(points, &colours, dc, rect, colourCount, stitchCount);
}

}  // namespace

CBitmap* g_GetExpPreviewBitmap(const CString& path, CDC* dc, CRect rect, int* colourCount, int* stitchCount)
{
    return PenPreview(g_ReadExpFile, path, dc, rect, colourCount, stitchCount);
}

CBitmap* g_GetPcsPreviewBitmap(const CString& path, CDC* dc, CRect rect, int* colourCount, int* stitchCount)
{
    // A file that names no colour is drawn with the pen table.
    CMdPointList points;
    CMdColorList colours;
    if (!g_ReadPcsFile(path.ToUtf8().c_str(), points, colours)) return nullptr;
    CBitmap* bitmap =
        g_DrawForeignPreview(points, colours.IsEmpty() ? nullptr : &colours, dc, rect, colourCount, stitchCount);
    // Its colour slots are a fixed palette, not the threads sewn: counted as a file without colours.
    if (bitmap) {
        *colourCount = 1;
        // Two changes give 3, even when the palette holds 16 slots.
        for (POSITION p = points.GetHeadPosition(); p;)
            if (points.GetNext(p).flag == MD_COLOR_CHANGE) ++*colourCount;
    }
    return bitmap;
}

CBitmap* g_Get10oPreviewBitmap(const CString& path, CDC* dc, CRect rect, int* colourCount, int* stitchCount)
{
    return PenPreview(g_Read10oFile, path, dc, rect, colourCount, stitchCount);
}

CBitmap* g_GetTapPreviewBitmap(const CString& path, CDC* dc, CRect rect, int* colourCount, int* stitchCount)
{
    return PenPreview(g_ReadTapFile, path, dc, rect, colourCount, stitchCount);
}

// The count is the length of the file's colour list, used or not: five colours with one change
// still give 5.
CBitmap* g_GetJefPreviewBitmap(const CString& path, CDC* dc, CRect rect, int* colourCount, int* stitchCount)
{
    return ColourPreview(g_ReadJefFile, path, dc, rect, colourCount, stitchCount);
}

CBitmap* g_GetSewPreviewBitmap(const CString& path, CDC* dc, CRect rect, int* colourCount, int* stitchCount)
{
    return ColourPreview(g_ReadSewFile, path, dc, rect, colourCount, stitchCount);
}

CBitmap* g_GetXxxPreviewBitmap(const CString& path, CDC* dc, CRect rect, int* colourCount, int* stitchCount)
{
    return ColourPreview(g_ReadXxxFile, path, dc, rect, colourCount, stitchCount);
}
