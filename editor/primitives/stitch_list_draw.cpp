// The painters of a stitch list: the four layers of the design view (flat or shaded thread,
// after the cursor, stitch points, marks), their print forms, the repeat copies, the previews
// scaled into a box and the drag preview of selected stitches.
#include <optional>
#include <vector>

#include "afxgdi.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "primitives/nrvstitch.h"
#include "primitives/stitch_draw.h"
#include "primitives/stitch_walk.h"
#include "quorith/numbers.h"
#include "quorith/polylines.h"
#include "records/draw_helpers.h"
#include "records/draw_pens.h"
#include "records/shape_painters.h"
#include "records/stitch_list_helpers.h"
#include "records/stitch_painters.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"
#include "records/shaded_thread.h"

using stitchwalk::CWalkGuard;
using stitchwalk::IsJump;
using stitchwalk::JumpRun;
using stitchwalk::JumpTrimCount;
using stitchwalk::TrackSequin;

namespace stitchdraw {

// Without a style the colour is 0, which is black. Callers pass the running colour as current, so
// a change to index 1000 leaves the thread as it is.
COLORREF PaletteColor(const CNrvStyle* style, int index, COLORREF current)
{
    if (index == 1000) return current;
    return style ? style->GetPaletteColor(index) : 0;
}

void CSegmentPen::Use(COLORREF colour, bool dotted)
{
    // m_made forces the first creation: the starting state is colour 0 and solid, so a first
    // request for solid black would otherwise match and no pen would be selected.
    if (m_made && colour == m_colour && dotted == m_dotted) return;
    // The two pens take turns because a GDI pen must not be deleted while it is selected. The
    // first call fills m_pens[1], the second m_pens[0]; the pen being remade is the one out of the
    // DC, and selecting it frees the other for the next change.
    m_cur ^= 1;
    CPen& pen = m_pens[m_cur];
    pen.DeleteObject();
    pen.CreatePen(dotted ? PS_DOT : PS_SOLID, 1, colour);
    m_sel.Pen(&pen);
    m_colour = colour;
    m_dotted = dotted;
    m_made = true;
}

void CSegmentPen::Line(CPoint a, CPoint b)
{
    m_dc->MoveTo(a);
    m_dc->LineTo(b);
}

CPoint MapPoint(const DRAW_PARA* dp, const CStitchPos& s, bool print)
{
    return print ? g_DesignToDrawPointYUp(dp, s.x, s.y) : g_DesignToDrawPoint(dp, s.x, s.y);
}

// Objects that are not visible are still passed on with visible 0: the line and point painters
// then walk the list without drawing its own stitches, which keeps the cursor flag and the nested
// chains in step.
void DrawChain(DRAW_PARA* dp, const CNrvStyle* style, int number, Layer layer)
{
    stitchwalk::WalkEmbeddedChain(
        style, number,
        [&](CNrvLink& l) {
            switch (layer) {
            case Layer::Flat: l.DrawFlat(dp); break;
            case Layer::Shaded: l.DrawShaded(dp); break;
            case Layer::AfterCursor: l.DrawAfterCursor(dp); break;
            case Layer::Points: l.DrawPoints(dp); break;
            case Layer::Marks: l.DrawMarks(dp); break;
            case Layer::PrintFlat: l.PrintFlat(dp); break;
            case Layer::PrintShaded: l.PrintShaded(dp); break;
            case Layer::PrintPoints: l.PrintPoints(dp); break;
            case Layer::PrintMarks: l.PrintMarks(dp); break;
            }
            return 0;
        },
        [&](CNrvPrimitive& o) {
            CNrvStitch* list = o.GetStitch();
            int visible = 0;
            // Relies on the order of the enum: the print layers come last, so a new screen layer
            // has to go before PrintFlat. Print tests the object's bounds against the clip
            // rectangle here, while the screen layers ask IsStitchLayerVisible.
            if (layer >= Layer::PrintFlat) {
                CRect bounds;
                o.GetBounds(bounds);
                CRect clip = dp->rcClip;
                visible = o.IsVisible() && o.IsGenerated() && g_IsRectIntersect(&bounds, &clip, 1);
            } else {
                visible = o.IsStitchLayerVisible(dp, layer == Layer::Marks ? 32 : 0);
            }
            switch (layer) {
            case Layer::Flat: list->DrawFlat(dp, visible); break;
            case Layer::Shaded: list->DrawShaded(dp, visible); break;
            case Layer::AfterCursor: list->DrawAfterCursor(dp, visible); break;
            case Layer::Points: list->DrawPoints(dp, visible); break;
            case Layer::Marks: list->DrawMarks(dp, visible); break;
            case Layer::PrintFlat: list->PrintFlat(dp, visible); break;
            case Layer::PrintShaded: list->PrintShaded(dp, visible); break;
            case Layer::PrintPoints: list->PrintPoints(dp, visible); break;
            case Layer::PrintMarks: list->PrintMarks(dp, visible); break;
            }
            return 0;
        });
}

// The flag goes one way: once the walk reaches posCursor it stays set, through embedded chains and
// the lists after them, until dp->bCursorPassed is written from outside. A null position does not
// match, so a null posCursor leaves the flag alone.
bool PassCursor(DRAW_PARA* dp, POSITION here)
{
    if (!dp->bCursorPassed && here && here == dp->posCursor) dp->bCursorPassed = 1;
    return dp->bCursorPassed != 0;
}

}  // namespace stitchdraw

using namespace stitchdraw;

namespace {

// The flat line painters of a list: screen (up to the cursor, or all in the highlight colour)
// and print (all of it).
enum class FlatMode { Screen, Print };

// Each line belongs to the stitch it leaves, so sequin mode, colour change and cursor read at s
// already govern the line from s to the next stitch. Markers neither start nor end a line; their
// chain is drawn at that point of the walk.
void FlatLines(CNrvStitch& list, DRAW_PARA* dp, int visible, FlatMode mode)
{
    const CStitchPosList& l = list.m_listStitch;
    if (l.IsEmpty()) return;
    CWalkGuard guard(&list);
    const CNrvStyle* style = list.m_pStyle;
    const bool print = mode == FlatMode::Print;
    const bool highlight = !print && g_nWorkMode == 100 && list.m_bSelected && !list.m_bLocked;
    const bool stitchEdit = !print && g_nWorkMode == 102;
    const int outputTrim = style ? style->m_bMachOutputTrim : 1;
    CDC* dc = visible ? dp->pDC : nullptr;
    std::optional<CSegmentPen> pen;
    std::optional<CBkModeScope> bk;
    if (dc) {
        pen.emplace(dc);
        bk.emplace(dc, TRANSPARENT);
    }
    COLORREF thread = PaletteColor(style, list.m_nColorIndex, 0);
    for (POSITION p = l.GetHeadPosition(); p;) {
        const POSITION here = p;
        const CStitchPos& s = l.GetNext(p);
        if (s.nEmbedObject) {
            DrawChain(dp, style, s.nEmbedObject, print ? Layer::PrintFlat : Layer::Flat);
            continue;
        }
        if (s.nFuncCode == 9) dp->bSequinOn = 1;
        else if (s.nFuncCode == 10) dp->bSequinOn = 0;
        // PassCursor has to come first in this test: it moves the shared flag, which must also
        // happen for a highlighted list, although that list is drawn past the cursor. The line
        // leaving the cursor stitch is already held back here; DrawAfterCursor paints from there.
        if (!print && PassCursor(dp, here) && !highlight) continue;
        if (!p) break;
        const CStitchPos& n = l.GetAt(p);
        if (n.nEmbedObject || !dc) {
            if (s.nFuncCode == 8) thread = PaletteColor(style, s.nNeedle, thread);
            continue;
        }
        const bool sequin = dp->bSequinOn != 0;
        bool dotted = ((IsJump(s) || IsJump(n)) && !sequin) || s.nFuncCode == 8;
        // Attribute code 25 dots the line outside sequin mode, except in a highlighted list with
        // outputTrim set: highlighted with outputTrim 1 adds no dots, with 0 it does.
        if (s.nAttrCode == 25 && !sequin && (!highlight || !outputTrim)) dotted = true;
        if (s.nFuncCode == 8) thread = PaletteColor(style, s.nNeedle, thread);
        COLORREF colour = thread;
        // A highlighted list takes the selection colour throughout. In stitch editing both ends of
        // a line must be selected, in print one selected end is enough.
        if (highlight) colour = (COLORREF)g_clrSelected;
        else if (stitchEdit && s.bSelected && n.bSelected) colour = (COLORREF)g_clrSelected;
        else if (print && (s.bSelected || n.bSelected)) colour = (COLORREF)g_clrSelected;
        pen->Use(colour, dotted);
        pen->Line(MapPoint(dp, s, print), MapPoint(dp, n, print));
    }
}

// The shaded painters. On screen a jump run the machine does not cut is one thread across;
// in print it is drawn segment by segment. A run that is a trim is never drawn.
void ShadedLines(CNrvStitch& list, DRAW_PARA* dp, int visible, bool print)
{
    const CStitchPosList& l = list.m_listStitch;
    if (l.IsEmpty()) return;
    CWalkGuard guard(&list);
    const CNrvStyle* style = list.m_pStyle;
    const int trim = JumpTrimCount(style);
    C3DView& view = g_GetShadedThreadView();
    CDC* dc = visible ? dp->pDC : nullptr;
    COLORREF shade = PaletteColor(style, list.m_nColorIndex, 0);
    view.SetShadeColor(shade);
    for (POSITION p = l.GetHeadPosition(); p;) {
        const POSITION here = p;
        const CStitchPos& s = l.GetNext(p);
        if (s.nEmbedObject) {
            DrawChain(dp, style, s.nEmbedObject, print ? Layer::PrintShaded : Layer::Shaded);
            continue;
        }
        TrackSequin(dp->bSequinOn, s);
        // The answer is ignored because shaded thread is not split at the cursor; the call still
        // moves the flag for the lists that follow.
        if (!print) PassCursor(dp, here);
        // A colour change holds also when jumps that cut the thread follow it.
        if (s.nFuncCode == 8) {
            const COLORREF c = PaletteColor(style, s.nNeedle, shade);
            if (c != shade) view.SetShadeColor(shade = c);
        }
        if (!p) break;
        POSITION to = p;
        if (IsJump(l.GetAt(p)) && !dp->bSequinOn) {
            POSITION after = nullptr;
            if (JumpRun(l, p, after) >= trim) {
                // The thread is cut: go on from the first stitch after the run.
                p = after;
                continue;
            }
            // On screen the line spans to the first stitch after the run, or to the last jump when
            // the list ends there, and the walk resumes at that point. Print keeps to at p, so the
            // run is counted again from each of its jumps. The remainder only gets shorter, so two
            // jumps under a limit of 3 give three lines and no cut.
            if (!print) {
                to = after ? after : l.GetTailPosition();
                p = to;
            }
        }
        const CStitchPos& n = l.GetAt(to);
        if (n.nEmbedObject || !dc) continue;
        // Sequins go to the far end of the line on screen and to its near end in print.
        CStitchPos at = print ? s : n;
        g_DrawStitchSequins(dp, &at, list.m_SequinInfo, 1);
        view.LineTo(dc, MapPoint(dp, s, print), MapPoint(dp, n, print));
        CStitchPos from = s;
        const POINT next{n.x, n.y};
        g_DrawStitchBead(dp, &from, &next, list.m_BeadInfo, 1);
    }
}

void Points(CNrvStitch& list, DRAW_PARA* dp, int visible, bool print)
{
    const CStitchPosList& l = list.m_listStitch;
    CWalkGuard guard(&list);
    for (POSITION p = l.GetHeadPosition(); p;) {
        const POSITION here = p;
        CStitchPos s = l.GetNext(p);
        // PassCursor is called before visibility is tested, so a hidden list advances the flag
        // too. Points past the cursor are held back only in slow show.
        const bool passed = !print && PassCursor(dp, here);
        if (visible && dp->pDC && !(dp->bSlowShow && passed)) g_DrawStitchPoint(dp, &s);
        if (s.nEmbedObject) DrawChain(dp, list.m_pStyle, s.nEmbedObject, print ? Layer::PrintPoints : Layer::Points);
    }
}

void Marks(CNrvStitch& list, DRAW_PARA* dp, int visible, bool print)
{
    if (!visible || !dp->pDC) return;
    const CStitchPosList& l = list.m_listStitch;
    CWalkGuard guard(&list);
    const CNrvStyle* style = list.m_pStyle;
    const int outputTrim = style ? style->m_bMachOutputTrim : 1;
    const int trim = JumpTrimCount(style);
    const int highlight = list.m_bSelected && g_nWorkMode == 100 ? 1 : 0;
    for (POSITION p = l.GetHeadPosition(); p;) {
        const POSITION here = p;
        CStitchPos s = l.GetNext(p);
        if (s.nEmbedObject) {
            DrawChain(dp, style, s.nEmbedObject, print ? Layer::PrintMarks : Layer::Marks);
            continue;
        }
        TrackSequin(dp->bSequinOn, s);
        const bool passed = !print && PassCursor(dp, here);
        if (dp->bSlowShow && passed) continue;
        const CStitchPos* n = p ? &l.GetAt(p) : nullptr;
        if (n && n->nStitchKind == 2 && !dp->bSequinOn && outputTrim) {
            POSITION after = nullptr;
            if (JumpRun(l, p, after) >= trim) g_DrawStitchFunctionMark(dp, CTPoint(s.x, s.y));
        }
        // In sequin mode a jump gets a sequin mark, in the colour the list starts with rather than
        // one set by a later change.
        if (IsJump(s) && dp->bSequinOn) {
            const POINT at{s.x, s.y};
            g_DrawSequinMark(dp, &at, PaletteColor(style, list.m_nColorIndex, 0), highlight);
        }
        POINT next{0, 0};
        if (n) next = POINT{n->x, n->y};
        g_DrawStitchMarks(dp, &s, n ? &next : nullptr, list.m_SequinInfo, list.m_BeadInfo, highlight, outputTrim);
    }
}

// The box previews: no sequin state, no cursor, dotted runs segment by segment.
void BoxLines(CNrvStitch& list, CDC* dc, const RECT& rcTarget, const RECT& rcSource, bool rings)
{
    if (!dc || list.m_listStitch.GetCount() < 2) return;
    // Fitting rewrites the coordinates, so it works on a copy and the design's stitches keep
    // theirs. The box is taken 5 smaller each way: 100 by 80 is fitted as 95 by 75.
    CStitchPosList copy = list.m_listStitch;
    CRect target(rcTarget);
    g_FitStitchesToBox(target.Width() - 5, target.Height() - 5, CRect(rcSource), copy);
    const CNrvStyle* style = list.m_pStyle;
    CSegmentPen pen(dc);
    CBkModeScope bk(dc, TRANSPARENT);
    COLORREF thread = PaletteColor(style, list.m_nColorIndex, 0);
    CList<CPoint, CPoint> run;
    bool runDotted = false;
    COLORREF runColour = thread;
    auto flush = [&]() {
        if (run.GetCount() > 1) {
            pen.Use(runColour, runDotted);
            g_DrawDevicePolyline(dc, &run, runDotted ? 1 : 0);
        }
        run.RemoveAll();
    };
    for (POSITION p = copy.GetHeadPosition(); p;) {
        const CStitchPos& s = copy.GetNext(p);
        if (!p) break;
        const CStitchPos& n = copy.GetAt(p);
        const bool dotted = s.nStitchKind == 2 || n.nStitchKind == 2 || s.nFuncCode == 8 || s.nAttrCode == 25;
        if (s.nFuncCode == 8) thread = PaletteColor(style, s.nNeedle, thread);
        // The old run has to be drawn before runDotted and runColour change, since flush reads
        // them by reference. The next run starts at s again, so the pieces meet: A, B with code 8,
        // C gives A-B in the old colour, then B-C dotted in the new one.
        if (!run.IsEmpty() && (dotted != runDotted || thread != runColour)) flush();
        if (run.IsEmpty()) {
            runDotted = dotted;
            runColour = thread;
            run.AddTail(CPoint(s.x, s.y));
        }
        run.AddTail(CPoint(n.x, n.y));
    }
    flush();
    if (!rings) return;
    // A second pass, so that the rings lie on top of the lines. COLORREF keeps red in its low
    // byte, which makes 0x0000FF red.
    for (POSITION p = copy.GetHeadPosition(); p;) {
        const CStitchPos& s = copy.GetNext(p);
        if (s.nAttrCode > 29) {
            const POINT at{s.x, s.y};
            g_DrawPointRings(dc, &at, 0x0000FF);
        }
    }
}

}  // namespace

namespace stitchdraw {

// SetBkMode returns the mode it replaces, and the destructor puts that back; dc must not be null
// and must outlive the scope.
CBkModeScope::CBkModeScope(CDC* dc, int mode) : m_dc(dc), m_old(dc->SetBkMode(mode)) {}
CBkModeScope::~CBkModeScope() { m_dc->SetBkMode(m_old); }

}  // namespace stitchdraw

void CNrvStitch::DrawFlat(DRAW_PARA* dp, int visible)
{
    if (dp) FlatLines(*this, dp, visible, FlatMode::Screen);
}

void CNrvStitch::PrintFlat(DRAW_PARA* dp, int visible)
{
    if (dp) FlatLines(*this, dp, visible, FlatMode::Print);
}

void CNrvStitch::DrawShaded(DRAW_PARA* dp, int visible)
{
    if (dp) ShadedLines(*this, dp, visible, false);
}

void CNrvStitch::PrintShaded(DRAW_PARA* dp, int visible)
{
    if (dp) ShadedLines(*this, dp, visible, true);
}

void CNrvStitch::DrawPoints(DRAW_PARA* dp, int visible)
{
    if (dp) Points(*this, dp, visible, false);
}

void CNrvStitch::PrintPoints(DRAW_PARA* dp, int visible)
{
    if (dp) Points(*this, dp, visible, true);
}

void CNrvStitch::DrawMarks(DRAW_PARA* dp, int visible)
{
    if (dp) Marks(*this, dp, visible, false);
}

void CNrvStitch::PrintMarks(DRAW_PARA* dp, int visible)
{
    if (dp) Marks(*this, dp, visible, true);
}

// Paints the part DrawFlat held back, beginning with the line that leaves the cursor stitch, in
// one fixed colour. It finds the cursor by its own walk, so dp->bCursorPassed must be clear when
// the pass begins; left set from an earlier pass, it would have the whole list painted.
void CNrvStitch::DrawAfterCursor(DRAW_PARA* dp, int visible)
{
    if (!dp || m_listStitch.IsEmpty()) return;
    CWalkGuard guard(this);
    const bool highlight = g_nWorkMode == 100 && m_bSelected && !m_bLocked;
    const int outputTrim = m_pStyle ? m_pStyle->m_bMachOutputTrim : 1;
    // FlatLines has drawn a highlighted list in full, so here such a list is walked without a DC,
    // just for the cursor and its embedded chains.
    CDC* dc = visible && !highlight ? dp->pDC : nullptr;
    std::optional<CSegmentPen> pen;
    std::optional<CBkModeScope> bk;
    if (dc) {
        pen.emplace(dc);
        bk.emplace(dc, TRANSPARENT);
    }
    for (POSITION p = m_listStitch.GetHeadPosition(); p;) {
        const POSITION here = p;
        const CStitchPos& s = m_listStitch.GetNext(p);
        if (s.nEmbedObject) {
            DrawChain(dp, m_pStyle, s.nEmbedObject, Layer::AfterCursor);
            continue;
        }
        if (!PassCursor(dp, here) || !p || !dc) continue;
        const CStitchPos& n = m_listStitch.GetAt(p);
        if (n.nEmbedObject) continue;
        const bool sequin = dp->bSequinOn != 0;
        const bool dotted = ((IsJump(s) || IsJump(n)) && !sequin) || s.nFuncCode == 8 ||
                            (s.nAttrCode == 25 && !sequin && !outputTrim);
        pen->Use((COLORREF)g_clrRunStitch, dotted);
        pen->Line(MapPoint(dp, s, false), MapPoint(dp, n, false));
    }
}

void CNrvStitch::DrawRepeats(DRAW_PARA* dp, int visible)
{
    if (!dp || !m_pStyle || dp->bSlowShow || m_listStitch.IsEmpty()) return;
    // The copies are decoration: the walk state of the paint stays as the list itself left it.
    const int passed = dp->bCursorPassed, sequinOn = dp->bSequinOn;
    CWalkGuard guard(this);
    // An odd count gives the grid a middle cell, where the list itself lies: 2 becomes 3, 4
    // becomes 5, 3 stays. A count of 0 becomes 1, which is that middle cell alone and gives no
    // copy in that direction.
    auto odd = [](int n) { return n % 2 == 0 ? n + 1 : n; };
    const int nx = odd(m_pStyle->m_nRepeatCountX), ny = odd(m_pStyle->m_nRepeatCountY);
    const int sx = (int)g_FloatToInt(g_LengthToCoord(m_pStyle->m_nRepeatSpaceX / 100.0));
    const int sy = (int)g_FloatToInt(g_LengthToCoord(m_pStyle->m_nRepeatSpaceY / 100.0));
    const int offset = m_pStyle->m_nRepeatColorOffset;
    CDC* dc = visible ? dp->pDC : nullptr;
    std::optional<CSegmentPen> pen;
    std::optional<CBkModeScope> bk;
    if (dc) {
        pen.emplace(dc);
        bk.emplace(dc, TRANSPARENT);
    }
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            if (i == nx / 2 && j == ny / 2) continue;
            // With nx at 3, i runs 0, 1, 2 and ox is -sx, 0, sx, so the copies lie evenly on both
            // sides of the list.
            const int ox = (i - nx / 2) * sx, oy = (j - ny / 2) * sy;
            int sequin = 0;
            COLORREF thread = PaletteColor(m_pStyle, m_nColorIndex + offset, 0);
            for (POSITION p = m_listStitch.GetHeadPosition(); p;) {
                const CStitchPos& s = m_listStitch.GetNext(p);
                if (s.nEmbedObject) {
                    // The embedded chain stays where it is.
                    DrawChain(dp, m_pStyle, s.nEmbedObject, Layer::Flat);
                    continue;
                }
                if (s.nFuncCode == 9) sequin = 1;
                else if (s.nFuncCode == 10) sequin = 0;
                if (s.nFuncCode == 8) thread = PaletteColor(m_pStyle, s.nNeedle + offset, thread);
                if (!p || !dc) continue;
                const CStitchPos& n = m_listStitch.GetAt(p);
                if (n.nEmbedObject) continue;
                const bool dotted =
                    ((IsJump(s) || IsJump(n)) && !sequin) || (s.nAttrCode == 25 && !sequin) || s.nFuncCode == 8;
                pen->Use(thread, dotted);
                pen->Line(g_DesignToDrawPoint(dp, s.x + ox, s.y + oy), g_DesignToDrawPoint(dp, n.x + ox, n.y + oy));
            }
        }
    // The chains drawn above run the ordinary flat painters, which move both flags; the saved
    // values keep the lists painted next unaffected.
    dp->bCursorPassed = passed;
    dp->bSequinOn = sequinOn;
}

void CNrvStitch::DrawInRect(CDC* dc, const RECT& rcTarget, const RECT& rcSource)
{
    BoxLines(*this, dc, rcTarget, rcSource, false);
}

void CNrvStitch::DrawToBox(CDC* dc, const RECT& rcTarget, const RECT& rcSource)
{
    BoxLines(*this, dc, rcTarget, rcSource, true);
}

// Drawn with XOR, so a second call with the same dx and dy wipes the preview again, provided the
// picture beneath has not changed. Only selected stitches move: a line with one selected end
// stretches between the moved and the resting point, and a line with none is left out.
void CNrvStitch::DrawDragPreview(DRAW_PARA* dp, int dx, int dy)
{
    if (!dp || !dp->pDC || m_listStitch.GetCount() < 2) return;
    CDC* dc = dp->pDC;
    CPen pen;
    // Over the plain background the XOR cancels out, bg ^ (bg ^ c) = c, and the line shows in the
    // run stitch colour.
    g_CreateStylePen(pen, 0, 1, (COLORREF)(g_clrWorkViewBkColor ^ g_clrRunStitch));
    CDcSelection sel(dc);
    sel.Pen(&pen);
    sel.Rop(R2_XORPEN);
    auto moved = [&](const CStitchPos& s) {
        return s.bSelected ? g_DesignToDrawPoint(dp, s.x + dx, s.y + dy) : g_DesignToDrawPoint(dp, s.x, s.y);
    };
    POSITION p = m_listStitch.GetHeadPosition();
    const CStitchPos* prev = &m_listStitch.GetNext(p);
    while (p) {
        const CStitchPos& s = m_listStitch.GetNext(p);
        if (prev->bSelected || s.bSelected) {
            dc->MoveTo(moved(*prev));
            dc->LineTo(moved(s));
        }
        prev = &s;
    }
}
