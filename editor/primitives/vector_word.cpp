/*
 * Turns one character into closed cubic contours in design units. The DC overload of CreateOutline
 * fetches the glyph and passes it to the other overload, which scales, flips and converts each
 * contour and then has RecalcBounds refresh the rectangles. The finished lines are the caller's to
 * delete.
 */
#include "primitives/vector_word.h"

#include "afxgdi.h"
#include "quorith/quorith.h"

IMPLEMENT_SERIAL(CVectorWord, CObject, VERSIONABLE_SCHEMA | 0)

CVectorWord::CVectorWord() = default;

CVectorWord::CVectorWord(CDC*, int ch) : m_nChar(ch) {}

CVectorWord::~CVectorWord() { m_listLine.RemoveAll(); }

void CVectorWord::CreateOutline(CDC* dc, CTPoint origin)
{
    GLYPH_OUTLINE glyph;
    // No usable font: no contours (the failed query is never taken for a size).
    if (!GetGlyphOutlineContours(dc, (UINT)(m_nChar & 0xFFFF), glyph)) glyph.contours.clear();
    CreateOutline(glyph, origin);
    m_bFallbackFace = glyph.bFallback;
}

void CVectorWord::CreateOutline(const GLYPH_OUTLINE& glyph, CTPoint origin)
{
    // Drops the pointers without deleting the lines, so the caller must already have taken over
    // those of an earlier call.
    m_listLine.RemoveAll();
    m_bFallbackFace = glyph.bFallback;
    for (const std::vector<GLYPH_POINT>& contour : glyph.contours) {
        CList<CTPoint, CTPoint> pts;
        for (const GLYPH_POINT& g : contour) {
            // With origin (1000, 2000), font point (5, 7) lands on (1500, 1300).
            const int x = (int)g_FloatToInt(origin.x + 100.0 * g.x);
            const int y = (int)g_FloatToInt(origin.y - 100.0 * g.y);
            pts.AddTail(CTPoint(x, y, g.nKind));
        }
        if (pts.IsEmpty()) continue;
        CComplexline* line = new CComplexline;
        g_QBezierToTBezier(pts, line->m_listPoint);
        line->m_bHole = 0;
        line->m_bClosed = 1;
        line->m_rcBound = g_FlatLineBounds(line->m_listPoint);
        m_listLine.AddTail(line);
    }
    RecalcBounds();
}

void CVectorWord::RecalcBounds()
{
    // A word without contours ends with this default rectangle.
    CRect u;
    for (POSITION p = m_listLine.GetHeadPosition(); p;) {
        CComplexline* line = m_listLine.GetNext(p);
        line->m_rcBound = line->m_listPoint.IsEmpty() ? CRect() : g_GetListBoundRect(line->m_listPoint);
        u.UnionRect(&u, &line->m_rcBound);
    }
    m_rcBound = u;
}
