// The painters of a connection: its path from the start point through its stitches to the end
// point, in the stitch layers of the view and in print.
#include <optional>
#include <vector>

#include "afxgdi.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/nrv_link.h"
#include "primitives/stitch_draw.h"
#include "primitives/stitch_walk.h"
#include "records/draw_para.h"
#include "records/shaded_thread.h"

using namespace stitchdraw;
using stitchwalk::IsJump;
using stitchwalk::TrackSequin;

namespace {

// The stitch pointers lead into the link itself, so a path is valid only while the link lives and
// its stitch list is unchanged.
struct PathPoint {
    const CStitchPos* stitch;
    POSITION pos;  // null for the start and end points
};

std::vector<PathPoint> LinkPath(const CNrvLink& link)
{
    std::vector<PathPoint> path;
    const CStitchPosList& l = link.m_Stitch.m_listStitch;
    path.reserve((size_t)l.GetCount() + 2);
    path.push_back({&link.m_Start, nullptr});
    for (POSITION p = l.GetHeadPosition(); p;) {
        // GetNext moves p on, so the position of this stitch is saved first. PassCursor needs it
        // later.
        const POSITION here = p;
        path.push_back({&l.GetNext(p), here});
    }
    path.push_back({&link.m_End, nullptr});
    return path;
}

// Flat paints the path for the view, AfterCursor repaints just the part the cursor has passed, and
// Print leaves the cursor out and takes its starting colour from m_nColorIndex.
enum class LinkLines { Flat, AfterCursor, Print };

void LinkLinePath(CNrvLink& link, DRAW_PARA* dp, LinkLines mode)
{
    const bool print = mode == LinkLines::Print;
    const bool highlight = mode == LinkLines::Flat && g_nWorkMode == 100 && link.m_bSelected && !link.m_bLocked;
    CDC* dc = dp->pDC;
    // Pen and background mode exist only with a device context. Without one the loop below still
    // runs, to keep the sequin and cursor state in dp up to date.
    std::optional<CSegmentPen> pen;
    std::optional<CBkModeScope> bk;
    if (dc) {
        pen.emplace(dc);
        bk.emplace(dc, TRANSPARENT);
    }
    const CNrvStyle* style = link.m_pStyle;
    // With no stitches the connection is a single line from start to end, dotted if either end has
    // stitch kind 2.
    if (!link.HasStitches()) {
        if (!dc) return;
        const bool dotted = link.m_Start.nStitchKind == 2 || link.m_End.nStitchKind == 2;
        COLORREF colour = PaletteColor(style, print ? link.m_nColorIndex : link.m_nFromColor, 0);
        if (highlight) colour = (COLORREF)g_clrSelected;
        else if (!print && dp->bCursorPassed) colour = (COLORREF)g_clrRunStitch;
        if (mode == LinkLines::AfterCursor && !dp->bCursorPassed) return;
        if (mode == LinkLines::AfterCursor) colour = (COLORREF)g_clrRunStitch;
        // During slow show, a line the cursor has passed is left out of the flat pass unless it is
        // highlighted.
        if (mode == LinkLines::Flat && dp->bCursorPassed && dp->bSlowShow && !highlight) return;
        pen->Use(colour, dotted);
        pen->Line(MapPoint(dp, link.m_Start, print), MapPoint(dp, link.m_End, print));
        return;
    }
    COLORREF thread = PaletteColor(style, print ? link.m_nColorIndex : link.m_nFromColor, 0);
    const std::vector<PathPoint> path = LinkPath(link);
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const CStitchPos& a = *path[i].stitch;
        const CStitchPos& b = *path[i + 1].stitch;
        // The sequin state lives in dp and so outlasts this link. The AfterCursor pass reads it
        // but does not change it.
        if (mode != LinkLines::AfterCursor) {
            if (a.nFuncCode == 9) dp->bSequinOn = 1;
            else if (a.nFuncCode == 10) dp->bSequinOn = 0;
        }
        // This comes before the test for dc, so the cursor is followed even when nothing is
        // painted.
        const bool passed = !print && PassCursor(dp, path[i].pos);
        // Code 8 switches the thread from this segment onwards. The present colour is passed as
        // the fallback.
        if (a.nFuncCode == 8) thread = PaletteColor(style, a.nNeedle, thread);
        if (!dc) continue;
        COLORREF colour = thread;
        if (mode == LinkLines::AfterCursor) {
            if (!passed) continue;
            colour = (COLORREF)g_clrRunStitch;
        } else if (highlight) {
            colour = (COLORREF)g_clrSelected;
        } else if (passed) {
            if (dp->bSlowShow) continue;
            colour = (COLORREF)g_clrRunStitch;
        }
        // A segment touching a jump is dotted while sequins are off. One that leaves a colour
        // change is dotted in either case.
        const bool dotted = ((IsJump(a) || IsJump(b)) && !dp->bSequinOn) || a.nFuncCode == 8;
        pen->Use(colour, dotted);
        pen->Line(MapPoint(dp, a, print), MapPoint(dp, b, print));
    }
}

void LinkShaded(CNrvLink& link, DRAW_PARA* dp, bool print)
{
    const CStitchPosList& l = link.m_Stitch.m_listStitch;
    C3DView& view = g_GetShadedThreadView();
    view.SetShadeColor(PaletteColor(link.m_pStyle, print ? link.m_nColorIndex : link.m_nFromColor, 0));
    // Hidden stitch lines turn off the painting, not the walk: the sequin and cursor state are
    // still followed through the stitches.
    CDC* dc = dp->bShowStitchLines ? dp->pDC : nullptr;
    if (l.IsEmpty()) {
        if (dc) view.LineTo(dc, MapPoint(dp, link.m_Start, print), MapPoint(dp, link.m_End, print));
        return;
    }
    int jumps = 0;
    for (POSITION p = l.GetHeadPosition(); p;) {
        const BYTE k = l.GetNext(p).nStitchKind;
        if (k == 2 || k == 3 || k == 5) ++jumps;
    }
    // Once the jumps reach the trim count, the thread counts as cut and the jump segments are not
    // painted. With a count of 3, two jumps are still drawn and three are not.
    const bool cut = jumps >= stitchwalk::JumpTrimCount(link.m_pStyle);
    const std::vector<PathPoint> path = LinkPath(link);
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const CStitchPos& a = *path[i].stitch;
        const CStitchPos& b = *path[i + 1].stitch;
        // The start point is not part of the stitch list, so it is left out of the sequin
        // tracking.
        if (i > 0) TrackSequin(dp->bSequinOn, a);
        if (!print) PassCursor(dp, path[i].pos);
        if (!dc) continue;
        bool draw;
        // The first and last segments are judged by their inner stitch alone, so the kinds of the
        // start and end points do not matter. In a cut path of start, three jumps and end, all
        // four segments are left out.
        if (i == 0) draw = !(cut && (IsJump(b) || b.nStitchKind == 5));
        else if (i + 2 == path.size()) draw = !(cut && IsJump(a));
        else draw = !((IsJump(a) || IsJump(b)) && cut);
        if (draw) view.LineTo(dc, MapPoint(dp, a, print), MapPoint(dp, b, print));
    }
}

// dp is tested first, so the callers may pass null.
bool Shows(CNrvLink& link, DRAW_PARA* dp) { return dp && link.IsShown() && dp->bShowLinks; }

}  // namespace

void CNrvLink::DrawFlat(DRAW_PARA* dp)
{
    if (!Shows(*this, dp) || !dp->bShowStitchLines) return;
    if (dp->bShow3D) {
        DrawShaded(dp);
        return;
    }
    // The ends are brought up to date before the walk, since they are the first and last points of
    // the path.
    UpdateEnds();
    LinkLinePath(*this, dp, LinkLines::Flat);
}

void CNrvLink::PrintFlat(DRAW_PARA* dp)
{
    if (!Shows(*this, dp) || !dp->bShowStitchLines) return;
    LinkLinePath(*this, dp, LinkLines::Print);
}

void CNrvLink::DrawAfterCursor(DRAW_PARA* dp)
{
    if (!Shows(*this, dp) || !dp->bShowStitchLines) return;
    LinkLinePath(*this, dp, LinkLines::AfterCursor);
}

void CNrvLink::DrawShaded(DRAW_PARA* dp)
{
    // Hidden stitch lines are not tested here, because LinkShaded deals with them itself and must
    // still walk the stitches.
    if (Shows(*this, dp)) LinkShaded(*this, dp, false);
}

void CNrvLink::PrintShaded(DRAW_PARA* dp)
{
    if (Shows(*this, dp)) LinkShaded(*this, dp, true);
}

void CNrvLink::DrawPoints(DRAW_PARA* dp)
{
    // The markers sit on the link's own stitches, so a link without stitches has none to show.
    if (Shows(*this, dp) && dp->bShowStitchPoints && HasStitches()) m_Stitch.DrawPoints(dp, 1);
}

void CNrvLink::PrintPoints(DRAW_PARA* dp)
{
    if (Shows(*this, dp) && dp->bShowStitchPoints && HasStitches()) m_Stitch.PrintPoints(dp, 1);
}

void CNrvLink::DrawMarks(DRAW_PARA* dp)
{
    if (Shows(*this, dp) && dp->bShowFunctionCodes && HasStitches()) m_Stitch.DrawMarks(dp, 1);
}

void CNrvLink::PrintMarks(DRAW_PARA* dp)
{
    if (Shows(*this, dp) && dp->bShowFunctionCodes && HasStitches()) m_Stitch.PrintMarks(dp, 1);
}
