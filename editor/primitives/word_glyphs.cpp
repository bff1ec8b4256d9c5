/*
 * Builds a character's strokes either from a TrueType outline or from the cells of a letter font,
 * reaching both through the function table g_WordGlyphSources. On the TrueType path, contours
 * become curves placed around a common origin, and the build mode then turns each into a run or a
 * centre fill, or groups them with their holes and splits each group into columns with two rails.
 * On the letter path, each cell supplies the two rails of one column directly. Both builders
 * append to m_listParts without clearing it, set the metric points, and mark the character empty
 * when there is nothing to draw.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "glyphor/letters.h"
#include "ostrel/column_split.h"
#include "primitives/centric.h"
#include "primitives/oppoiste.h"
#include "primitives/run_object.h"
#include "primitives/word.h"
#include "quorith/arrows.h"
#include "quorith/bezier.h"
#include "quorith/flatten.h"
#include "quorith/numbers.h"
#include "quorith/polylines.h"
#include "records/draw_para.h"

// The builders below call fonts and segmentation only through this table. It is not const, so an
// entry can be replaced without touching them, provided the replacement keeps the same ownership:
// SplitColumns hands over columns that the caller deletes.
WORD_GLYPH_SOURCES g_WordGlyphSources = {
    [](CString name) { return g_SetFontPathNameLet(name); },
    [](UINT code) { return g_IsCharAtLib(code); },
    [](UINT code, CList<CCharCell, CCharCell>& cells, CPoint& p1, CPoint& p2) {
        return g_GetCharPath(code, cells, p1, p2);
    },
    [](CDC* dc, UINT code, GLYPH_OUTLINE& out) { return GetGlyphOutlineContours(dc, code, out); },
    [](CTypedPtrList<CObList, CComplexline*>& outlines, int flag, CTypedPtrList<CObList, CTwainline*>& out) {
        return g_GetSplitOstrelOfWord(outlines, flag, out);
    },
};

namespace {

// Glyph coordinates are offset by this amount on both axes. For TrueType glyphs the baseline
// therefore lies at y = kOrigin.
constexpr int kOrigin = 6000000;

// Thai characters the letter fonts treat apart: the blank, the first tone mark and the vowel
// whose strokes that tone mark borrows.
constexpr int kSpace = 32;
constexpr int kThaiBlank = 3584;
constexpr int kThaiToneMark = 3656;
constexpr int kThaiVowel = 3637;

int Round(double v)
{
    return (int)g_FloatToInt(v);
}

// The box drawn for a character the font does not have: an outline with a hole.
void PlaceholderGlyph(CList<CCharCell, CCharCell>& cells, CPoint& p1, CPoint& p2)
{
    // Clearing first drops whatever an unsuccessful lookup may have left in the list.
    cells.RemoveAll();
    CCharCell cell;
    CCharPath outer, inner;
    for (POINT p : {POINT{0, 0}, POINT{5000, 0}, POINT{5000, 8000}, POINT{0, 8000}, POINT{0, 0}})
        outer.m_listPoint.AddTail(CTPoint(p.x, p.y));
    for (POINT p : {POINT{1000, 1000}, POINT{4000, 1000}, POINT{4000, 7000}, POINT{1000, 7000}, POINT{1000, 1000}})
        inner.m_listPoint.AddTail(CTPoint(p.x, p.y));
    cell.m_listPath.AddTail(outer);
    cell.m_listPath.AddTail(inner);
    // The points come in pairs, outer corner then inner corner. BuildFromLetterFont drops the
    // first and last pair, so the two on the right side, from (5000,0) and from (5000,8000),
    // remain as direction lines.
    for (POINT p : {POINT{0, 0}, POINT{1000, 1000}, POINT{5000, 0}, POINT{4000, 1000}, POINT{5000, 8000},
                    POINT{4000, 7000}, POINT{0, 8000}, POINT{1000, 7000}})
        cell.m_listDirPoint.AddTail(p);
    cells.AddTail(cell);
    p1 = CPoint(0, 8000);
    p2 = CPoint(5000, 8000);
}

void MovedCopy(const CList<CTPoint, CTPoint>& in, CList<CTPoint, CTPoint>& out, int dx, int dy)
{
    // The target is emptied before the source is read, so in and out must be different lists.
    // Point types are carried over unchanged.
    out.RemoveAll();
    for (POSITION p = in.GetHeadPosition(); p;) {
        CTPoint q = in.GetNext(p);
        q.x += dx;
        q.y += dy;
        out.AddTail(q);
    }
}

void Reverse(CList<CTPoint, CTPoint>& l)
{
    CList<CTPoint, CTPoint> r;
    for (POSITION p = l.GetTailPosition(); p;) r.AddTail(l.GetPrev(p));
    l.RemoveAll();
    for (POSITION p = r.GetHeadPosition(); p;) l.AddTail(r.GetNext(p));
}

double RectArea(const CRect& rc)
{
    // The product is taken in double because design sizes can overflow an int: 100000 by 100000 is
    // already 10^10. fabs keeps a rectangle with swapped edges from giving a negative area.
    return std::fabs((double)rc.Width() * (double)rc.Height());
}

}  // namespace

void CNrvPWord::ConvertGlyphOutline(const GLYPH_OUTLINE& glyph, CObList& out)
{
    // RemoveAll does not delete the objects, so out should hold nothing that still needs freeing.
    // The outlines added below belong to the caller.
    out.RemoveAll();
    for (const std::vector<GLYPH_POINT>& contour : glyph.contours) {
        CList<CTPoint, CTPoint> pts;
        // Units are scaled by 100 and y is flipped, since font y grows upward and design y
        // downward. A point at (12.5, 7) becomes (6001250, 5999300).
        for (const GLYPH_POINT& g : contour)
            pts.AddTail(CTPoint(Round(100.0 * g.x + kOrigin), Round(kOrigin - 100.0 * g.y), g.nKind));
        if (pts.IsEmpty()) continue;
        CComplexline* line = new CComplexline;
        line->m_bClosed = 1;
        line->m_bHole = 0;
        g_QBezierToTBezier(pts, line->m_listPoint);
        CList<CTPoint, CTPoint> flat;
        // The bounds come from a flattened copy, because control points may lie outside the curve
        // and would make the box too large. The stored list stays curved.
        if (!line->m_listPoint.IsEmpty()) g_TBCurveToLine(line->m_listPoint, flat, 1);
        line->m_rcBound = g_GetListBoundRect(flat);
        out.AddTail(line);
    }
}

void CNrvPWord::BuildFromTrueTypeGlyph(DRAW_PARA* dp)
{
    GLYPH_OUTLINE glyph;
    CObList outlines;
    // A failed query builds an empty character rather than a glyph from garbage.
    if (dp && dp->pDC && g_WordGlyphSources.GetGlyphOutline(dp->pDC, (UINT)(WORD)m_nCharCode, glyph))
        ConvertGlyphOutline(glyph, outlines);
    if (outlines.IsEmpty()) {
        m_bEmpty = 1;
        return;
    }

    if (m_nBuildMode == WORD_BUILD_RUNS || m_nBuildMode == WORD_BUILD_CENTRE_FILLS) {
        int runKind = 40;
        // Stitch types 20 to 25 map to run kinds 40 to 45 in order, and anything else falls back
        // to 40.
        switch (m_outline.m_nStitchType) {
        case 20: runKind = 40; break;
        case 21: runKind = 41; break;
        case 22: runKind = 42; break;
        case 23: runKind = 43; break;
        case 24: runKind = 44; break;
        case 25: runKind = 45; break;
        default: runKind = 40; break;
        }
        // Each outline is taken off the list and deleted at the end of its turn, whether or not it
        // produced a part.
        while (!outlines.IsEmpty()) {
            CComplexline* line = static_cast<CComplexline*>(outlines.RemoveHead());
            if (!line->m_listPoint.IsEmpty()) {
                CNrvPrimitive* part = nullptr;
                if (m_nBuildMode == WORD_BUILD_RUNS) {
                    part = new CNrvPRun(m_pOwner, line->m_listPoint, runKind, 1);
                    part->SetColorIndex(m_nColorIndex);
                    part->SetOutlineType(m_outline);
                } else {
                    part = new CNrvPCentric(m_pOwner, line->m_listPoint, 1);
                    part->SetColorIndex(m_nColorIndex);
                    part->SetFillType(m_fill);
                }
                part->SetEffect(m_effect);
                part->SetStartEndPoints(line->m_listPoint.GetHead(), line->m_listPoint.GetTail());
                part->RecalcBounds();
                m_listParts.AddTail(part);
            }
            delete line;
        }
    } else {
        // Columns: each pass takes the largest outline left with the outlines inside it (its
        // holes) and lets the segmentation split that group into columns.
        std::vector<CComplexline*> pool;
        for (POSITION p = outlines.GetHeadPosition(); p;) pool.push_back(static_cast<CComplexline*>(outlines.GetNext(p)));
        outlines.RemoveAll();
        // Every pass that goes on removes at least one outline from the pool, so the starting
        // count is enough passes even if no outline contains another.
        const size_t passes = pool.size();
        for (size_t pass = 0; pass < passes && !pool.empty(); ++pass) {
            size_t chosen = pool.size();
            double best = 0.0;
            for (size_t i = 0; i < pool.size(); ++i) {
                const double area = RectArea(pool[i]->m_rcBound);
                if (area > best) {
                    best = area;
                    chosen = i;
                }
            }
            // Nothing left has a positive area, so chosen still holds its out-of-range start
            // value. The remaining outlines are freed after the loop.
            if (chosen == pool.size()) break;
            CComplexline* outer = pool[chosen];
            pool.erase(pool.begin() + (std::ptrdiff_t)chosen);
            CList<CTPoint, CTPoint> outerFlat;
            g_TBCurveToLine(outer->m_listPoint, outerFlat, 1);
            CTypedPtrList<CObList, CComplexline*> group;
            group.AddTail(outer);
            for (size_t i = 0; i < pool.size();) {
                CComplexline* inner = pool[i];
                CList<CTPoint, CTPoint> innerFlat;
                g_TBCurveToLine(inner->m_listPoint, innerFlat, 1);
                CRect rcInner = inner->m_rcBound, rcOuter = outer->m_rcBound;
                // The cheap rectangle test runs first and spares most polyline tests. Containment
                // is checked against the outer outline alone, so an outline nested within a hole
                // joins the same group.
                if (g_IsRectInRect(&rcInner, &rcOuter) && g_IsPolylineInPolyline(innerFlat, outerFlat, 0)) {
                    // Adding at the head keeps the outer outline last: inner outlines A and then B
                    // give the order B, A, outer.
                    group.AddHead(inner);
                    pool.erase(pool.begin() + (std::ptrdiff_t)i);
                } else {
                    // After an erase the next outline has slid into position i, so the index
                    // advances only when nothing was removed.
                    ++i;
                }
            }
            CTypedPtrList<CObList, CTwainline*> columns;
            g_WordGlyphSources.SplitColumns(group, 1, columns);
            while (!columns.IsEmpty()) {
                CTwainline* tw = columns.RemoveHead();
                // A column needs both rails.
                if (!tw->m_listRail1.IsEmpty() && !tw->m_listRail2.IsEmpty()) {
                    auto* part = new CNrvPOppoiste(m_pOwner, tw->m_listRail1, tw->m_listRail2, 0);
                    part->SetColorIndex(m_nColorIndex);
                    part->SetFillType(m_fill);
                    part->SetEffect(m_effect);
                    part->SetDirectionLines(tw->m_listDirection);
                    part->SetStartEndPoints(tw->m_listRail1.GetHead(), tw->m_listRail2.GetTail());
                    part->RecalcBounds();
                    m_listParts.AddTail(part);
                }
                delete tw;
            }
            while (!group.IsEmpty()) delete group.RemoveHead();
        }
        for (CComplexline* line : pool) delete line;
    }

    // The bounds must be fresh here, because the metric points take their left and right ends from
    // them and run along the baseline.
    RecalcRect();
    m_ptMetricStart.x = m_rcBounds.left;
    m_ptMetricStart.y = kOrigin;
    m_ptMetricEnd.x = m_rcBounds.right;
    m_ptMetricEnd.y = kOrigin;
}

void CNrvPWord::BuildFromLetterFont(DRAW_PARA*, int prevCode)
{
    // The font is selected before anything else because the later lookups pass only a character
    // code.
    g_WordGlyphSources.SetFontPathNameLet(m_letterPara.m_strFont);
    // Blanks leave before the metric points are set, so this method does not touch them for an
    // empty character.
    if (m_nCharCode == kSpace || m_nCharCode == kThaiBlank) {
        m_bEmpty = 1;
        return;
    }
    CList<CCharCell, CCharCell> cells;
    CPoint m1(0, 0), m2(0, 0);
    if (g_WordGlyphSources.IsCharAtLib((UINT)m_nCharCode)) {
        g_WordGlyphSources.GetCharPath((UINT)m_nCharCode, cells, m1, m2);
        if (cells.IsEmpty()) PlaceholderGlyph(cells, m1, m2);
    } else {
        PlaceholderGlyph(cells, m1, m2);
    }
    m_ptMetricStart.x = kOrigin + m1.x;
    m_ptMetricStart.y = kOrigin + m1.y;
    m_ptMetricEnd.x = kOrigin + m2.x;
    m_ptMetricEnd.y = kOrigin + m2.y;
    m_bEmpty = 0;

    CList<CTPoint, CTPoint> dirLines;  // kept from cell to cell when a cell has none
    for (POSITION pc = cells.GetHeadPosition(); pc;) {
        CCharCell& cell = cells.GetNext(pc);
        if (!cell.m_listDirPoint.IsEmpty()) {
            dirLines.RemoveAll();
            for (POSITION p = cell.m_listDirPoint.GetHeadPosition(); p;) {
                const POINT& q = cell.m_listDirPoint.GetNext(p);
                // The font's points are relative to the glyph origin, so direction lines get the
                // same offset as the rails.
                dirLines.AddTail(CTPoint(q.x + kOrigin, q.y + kOrigin, TPOINT_CORNER));
            }
            // The first and last pairs are the stroke's own ends, not direction lines.
            for (int k = 0; k < 2 && !dirLines.IsEmpty(); ++k) dirLines.RemoveHead();
            for (int k = 0; k < 2 && !dirLines.IsEmpty(); ++k) dirLines.RemoveTail();
        }
        CList<CTPoint, CTPoint> railA, railB;
        // With two or more paths the first and last are the rails, and any between them are not
        // used.
        if (cell.m_listPath.GetCount() >= 2) {
            MovedCopy(cell.m_listPath.GetHead().m_listPoint, railA, kOrigin, kOrigin);
            MovedCopy(cell.m_listPath.GetTail().m_listPoint, railB, kOrigin, kOrigin);
        } else if (cell.m_listPath.GetCount() == 1 && m_nCharCode != kThaiToneMark) {
            const CList<CTPoint, CTPoint>& path = cell.m_listPath.GetHead().m_listPoint;
            // A single path runs around the whole stroke and is cut in two, at the last direction
            // index if there is one, otherwise at half its point count. Eight corner points
            // without an index give split = 4, four points for each rail. Control points do not
            // advance the count.
            const int split = !cell.m_listDirIndex.IsEmpty() ? cell.m_listDirIndex.GetTail()
                                                             : (int)path.GetCount() / 2;
            int onCurvePassed = 0;
            for (POSITION p = path.GetHeadPosition(); p;) {
                CTPoint q = path.GetNext(p);
                const bool onCurve = q.nType == TPOINT_CORNER || q.nType == TPOINT_SMOOTH;
                q.x += kOrigin;
                q.y += kOrigin;
                (onCurvePassed < split ? railA : railB).AddTail(q);
                if (onCurve) ++onCurvePassed;
            }
            // The second half of the path runs back towards the start, so it is reversed to make
            // both rails run the same way.
            Reverse(railB);
        } else if (cell.m_listPath.GetCount() == 1) {
            // This tone mark is drawn with the strokes of the vowel it sits over, moved left.
            CList<CCharCell, CCharCell> vowel;
            CPoint v1(0, 0), v2(0, 0);
            if (g_WordGlyphSources.IsCharAtLib(kThaiVowel) &&
                g_WordGlyphSources.GetCharPath(kThaiVowel, vowel, v1, v2) && !vowel.IsEmpty() &&
                !vowel.GetHead().m_listPath.IsEmpty()) {
                // The difference between the two end metrics lines the vowel up with the mark's
                // own end before the extra 1000 to the left. With v2.x = 3000 and m2.x = 2500, dx
                // is 500 and a vowel point at x = 3000 lands at kOrigin + 1500.
                const int dx = v2.x - m2.x, dy = v2.y - m2.y;
                const CCharCell& vc = vowel.GetHead();
                MovedCopy(vc.m_listPath.GetHead().m_listPoint, railA, kOrigin - dx - 1000, kOrigin - dy);
                MovedCopy(vc.m_listPath.GetTail().m_listPoint, railB, kOrigin - dx - 1000, kOrigin - dy);
            } else {
                MovedCopy(cell.m_listPath.GetHead().m_listPoint, railA, kOrigin, kOrigin);
                MovedCopy(cell.m_listPath.GetHead().m_listPoint, railB, kOrigin, kOrigin);
            }
        }
        // A cell without paths, or whose split left a rail empty, makes no column.
        if (railA.IsEmpty() || railB.IsEmpty()) continue;
        auto* part = new CNrvPOppoiste(m_pOwner, railA, railB, 0);
        part->SetColorIndex(m_nColorIndex);
        part->SetFillType(m_fill);
        part->SetEffect(m_effect);
        part->SetDirectionLines(dirLines);
        // As in the TrueType columns, the stroke starts at the head of the first rail and ends at
        // the tail of the second, so both must be non-empty by now.
        part->SetStartEndPoints(railA.GetHead(), railB.GetTail());
        part->RecalcBounds();
        m_listParts.AddTail(part);
    }

    // Raised tone marks over an upper vowel sit higher by 1.2 times the last stroke's height.
    const bool toneMark = m_nCharCode >= 3656 && m_nCharCode <= 3659;
    static const int kUpperVowels[] = {3633, 3635, 3636, 3637, 3638, 3639, 3655, 3660, 3661, 3662};
    const bool afterUpper = std::find(std::begin(kUpperVowels), std::end(kUpperVowels), prevCode) != std::end(kUpperVowels);
    // The list must hold a stroke, since its last one supplies the height.
    if (toneMark && afterUpper && !m_listParts.IsEmpty()) {
        RECT rc;
        m_listParts.GetTail()->GetBounds(rc);
        // Only the metric points move, down the y axis, while the strokes stay where they are and
        // so lie higher relative to them. A last stroke 1000 high gives a lift of 1200, taking a
        // metric y of 6008000 to 6009200.
        const int lift = Round(1.2 * (rc.bottom - rc.top));
        m_ptMetricStart.y += lift;
        m_ptMetricEnd.y += lift;
    }
}
