// Photo stitch: the picture as line art in the four printing inks. Each ink is one running-stitch
// path over parallel rows (yellow across, magenta up, cyan and black along the two diagonals);
// along a row it zigzags in square cells, more the darker the ink is there.
#include "primitives/image.h"

#include <algorithm>
#include <cmath>

#include "model/nrvstyle.h"
#include "quorith/quorith.h"
#include "records/bitmap_helpers.h"
#include "records/point_list_builders.h"
#include "zizodiviva/booleans.h"

namespace {

// Turns the display picture into four stitch paths whose density follows the ink levels under
// them. Each ink's rows are laid over the bounds, clipped to the cut region if there is one,
// filled with square cells and joined into one path. Cyan and black do this in a frame turned by
// 45 degrees, where their diagonal rows lie level; cell centres are turned back to look up
// colours, and the finished path is turned back at the end. The region passed in must already be
// in the same frame as the rows. The step of the last filled piece travels from row to row.
constexpr double kPi = 3.14159265358979323846;
constexpr BYTE kGapNode = 9;  // a point across a gap outside the cut region

// Converting to double before subtracting keeps far-apart coordinates from overflowing an int.
double Dist(const CTPoint& a, const CTPoint& b) { return std::hypot((double)b.x - a.x, (double)b.y - a.y); }

// Integer halves drop the fraction: between 3 and 4 the answer is 3.
CTPoint Mid(const CTPoint& a, const CTPoint& b) { return CTPoint((a.x + b.x) / 2, (a.y + b.y) / 2); }

CTPoint Along(CTPoint a, CTPoint b, double d)
{
    // Starting from a copy of a would carry its node kind and selection along, so both are cleared
    // below.
    CTPoint out = a;
    g_GetLineInnerPoint(a, b, out, d);
    out.nType = 0;
    out.bSelect = 0;
    return out;
}

// Cell patterns, each from P0 to P1.
enum Pattern { PAT_A, PAT_B, PAT_C, PAT_D, PAT_E, PAT_F };

void AddPattern(Pattern pat, const CTPoint P[4], std::vector<CTPoint>& pts)
{
    // P[0]-P[1] is the cell's side on the row; P[3] and P[2] lie opposite them. Patterns A to F
    // take one to six stitches, and all start at P[0] and end at P[1], so cells chain without a
    // jump. With corners (0, 0), (10, 0), (10, 10), (0, 10), pattern B runs (0, 0), (5, 10), (10,
    // 0).
    const CTPoint m01 = Mid(P[0], P[1]), m12 = Mid(P[1], P[2]), m23 = Mid(P[2], P[3]), m30 = Mid(P[3], P[0]);
    switch (pat) {
    case PAT_A: pts = {P[0], P[1]}; break;
    case PAT_B: pts = {P[0], m23, P[1]}; break;
    case PAT_C: pts = {P[0], m12, P[3], P[1]}; break;
    case PAT_D: pts = {P[0], P[2], m01, P[3], P[1]}; break;
    case PAT_E: pts = {P[0], m23, m01, m12, P[3], P[1]}; break;
    case PAT_F: pts = {P[0], m12, m30, P[2], m01, P[3], P[1]}; break;
    }
}

void AddRotated(CList<CTPoint, CTPoint>& path, CTPoint centre, double angle, CList<CTPoint, CTPoint>& out)
{
    // Turns copies, so path itself stays in its own frame; out is added to, not cleared.
    for (POSITION p = path.GetHeadPosition(); p;) {
        CTPoint pt = path.GetNext(p);
        g_RotationPoint(centre, pt, angle);
        out.AddTail(pt);
    }
}

}  // namespace

void CNrvPImage::MakePhotoStitchLines(int a, CObList& out)
{
    if (a <= 0) return;
    CList<CTPoint, CTPoint> region;
    GetCutRegion(region);
    const CRect& b = m_rcBound;
    // Must be the same centre, computed the same way, as in MakeTurnedLines; otherwise the turned
    // region and the turned rows would not lie over each other.
    const CTPoint c((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    const double theta = kPi * 45 / 180;

    auto* yellow = new CComplexline;
    MakeYellowLines(a, region, yellow->m_listPoint);
    out.AddTail(yellow);
    auto* magenta = new CComplexline;
    MakeMagentaLines(a, region, magenta->m_listPoint);
    out.AddTail(magenta);
    CList<CTPoint, CTPoint> turned;
    turned.AddTail(&region);
    g_RotatePointList(c, turned, -theta);
    auto* cyan = new CComplexline;
    MakeCyanLines(a, turned, cyan->m_listPoint);
    out.AddTail(cyan);
    // Black starts again from the unturned region rather than turning cyan's copy on, so rounding
    // from the first turn does not add up.
    turned.RemoveAll();
    turned.AddTail(&region);
    g_RotatePointList(c, turned, theta);
    auto* black = new CComplexline;
    MakeBlackLines(a, turned, black->m_listPoint);
    out.AddTail(black);
}

void CNrvPImage::GetCutRegion(CList<CTPoint, CTPoint>& out)
{
    out.RemoveAll();
    if (!m_bCutLine || m_lstCutLine.IsEmpty()) return;
    CList<CTPoint, CTPoint> flat;
    g_TBCurveToLine(m_lstCutLine, flat, 1);
    if (flat.IsEmpty()) return;
    const CRect& b = m_rcBound;
    CList<CTPoint, CTPoint> box;
    box.AddTail(CTPoint(b.left, b.top));
    box.AddTail(CTPoint(b.right, b.top));
    box.AddTail(CTPoint(b.right, b.bottom));
    box.AddTail(CTPoint(b.left, b.bottom));
    CTypedPtrList<CObList, CComplexline*> parts;
    g_ShapeIntersect(flat, 1, box, 1, parts);
    while (!parts.IsEmpty()) {
        // The records from the intersection are owned here and deleted once their points are
        // copied.
        CComplexline* part = parts.RemoveHead();
        out.RemoveAll();
        out.AddTail(&part->m_listPoint);
        delete part;
    }
}

void CNrvPImage::MakeYellowLines(int a, CList<CTPoint, CTPoint>& region, CList<CTPoint, CTPoint>& out)
{
    out.RemoveAll();
    if (a <= 0) return;
    const CRect& b = m_rcBound;
    // A picture lower than the spacing still gets its two edge rows.
    const int n = std::max(1, (b.bottom - b.top) / a);
    // The spacing is stretched so that the last row lands on the top edge: height 105 with a = 10
    // gives n = 10, a step of 10.5 and 11 rows.
    const double step = (double)(b.bottom - b.top) / n;
    std::vector<std::pair<CTPoint, CTPoint>> rows;
    for (int i = 0; i <= n; ++i) {
        CTPoint s = Along(CTPoint(b.left, b.bottom), CTPoint(b.left, b.top), i * step);
        CTPoint e = Along(CTPoint(b.right, b.bottom), CTPoint(b.right, b.top), i * step);
        // Every other row runs backwards, so each row starts on the side where the one before it
        // ended.
        if (i % 2) std::swap(s, e);
        rows.emplace_back(s, e);
    }
    // Yellow lies in the design frame already, so centre and angle are not used for it.
    FillAndJoinRows(INK_YELLOW, a, rows, region, out, CTPoint(0, 0), 0);
}

void CNrvPImage::MakeMagentaLines(int a, CList<CTPoint, CTPoint>& region, CList<CTPoint, CTPoint>& out)
{
    out.RemoveAll();
    if (a <= 0) return;
    const CRect& b = m_rcBound;
    // As for yellow with the axes exchanged: rows start at the left edge and the even ones run
    // upwards. At least one interval also keeps the division below from dividing by zero.
    const int n = std::max(1, (b.right - b.left) / a);
    const double step = (double)(b.right - b.left) / n;
    std::vector<std::pair<CTPoint, CTPoint>> rows;
    for (int i = 0; i <= n; ++i) {
        CTPoint s = Along(CTPoint(b.left, b.bottom), CTPoint(b.right, b.bottom), i * step);
        CTPoint e = Along(CTPoint(b.left, b.top), CTPoint(b.right, b.top), i * step);
        if (i % 2) std::swap(s, e);
        rows.emplace_back(s, e);
    }
    FillAndJoinRows(INK_MAGENTA, a, rows, region, out, CTPoint(0, 0), 0);
}

void CNrvPImage::MakeCyanLines(int a, CList<CTPoint, CTPoint>& region, CList<CTPoint, CTPoint>& out)
{
    MakeTurnedLines(INK_CYAN, a, region, out);
}

void CNrvPImage::MakeBlackLines(int a, CList<CTPoint, CTPoint>& region, CList<CTPoint, CTPoint>& out)
{
    MakeTurnedLines(INK_BLACK, a, region, out);
}

void CNrvPImage::MakeTurnedLines(Ink ink, int a, CList<CTPoint, CTPoint>& region, CList<CTPoint, CTPoint>& out)
{
    out.RemoveAll();
    if (a <= 0) return;
    const CRect& b = m_rcBound;
    const CTPoint c((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    const double theta = kPi * 45 / 180;
    // Cyan rows lie in the frame turned by -45 degrees, black in the one turned by +45.
    const double turn = ink == INK_CYAN ? -theta : theta;
    CTPoint corners[4] = {CTPoint(b.left, b.top), CTPoint(b.right, b.top), CTPoint(b.right, b.bottom),
                          CTPoint(b.left, b.bottom)};
    // In the ink's frame the bounds stand on a corner like a diamond, and the rows become
    // horizontal lines through it.
    for (CTPoint& p : corners) g_RotationPoint(c, p, turn);
    CTPoint lowest = corners[0], highest = corners[0], left = corners[0], right = corners[0];
    for (const CTPoint& p : corners) {
        if (p.y > lowest.y) lowest = p;
        if (p.y < highest.y) highest = p;
        if (p.x < left.x) left = p;
        if (p.x > right.x) right = p;
    }
    const int top = highest.y, bottom = lowest.y;
    // Bounds of 100 by 100 make a diamond about 141 high; with a = 10 that is n = 14, so 15 rows,
    // of which the first and last are single corner points.
    const int n = std::max(1, (bottom - top) / a);
    const double step = (double)(bottom - top) / n;
    std::vector<std::pair<CTPoint, CTPoint>> rows;
    for (int i = 0; i <= n; ++i) {
        CTPoint s, e;
        if (i == 0) {
            s = e = lowest;
        } else if (i == n) {
            s = e = highest;
        } else {
            const int y = g_FloatToInt(bottom - i * step);
            // The probe line reaches one spacing past both side corners, so that it properly
            // crosses the diamond's sides instead of ending on them.
            const CTPoint r0(left.x - a, y), r1(right.x + a, y);
            // y grows downwards, so a row at or below the left corner ends on the lower left side,
            // and one above it on the upper left side. The right end is chosen by its own corner,
            // since in a non-square picture the two lie at different heights.
            if (y >= left.y) g_GetCrossPtOfTwoLine(r0, r1, lowest, left, s);
            else g_GetCrossPtOfTwoLine(r0, r1, left, highest, s);
            if (y >= right.y) g_GetCrossPtOfTwoLine(r0, r1, lowest, right, e);
            else g_GetCrossPtOfTwoLine(r0, r1, right, highest, e);
            s.nType = e.nType = 0;
        }
        if (i % 2) std::swap(s, e);
        rows.emplace_back(s, e);
    }
    CList<CTPoint, CTPoint> path;
    // Filling gets the reverse turn because it must find the colour of a cell in the design, while
    // the path stays in the ink's frame until the next line turns it back.
    FillAndJoinRows(ink, a, rows, region, path, c, -turn);
    AddRotated(path, c, -turn, out);
}

void CNrvPImage::FillAndJoinRows(Ink ink, int a, std::vector<std::pair<CTPoint, CTPoint>>& rows,
                                 CList<CTPoint, CTPoint>& region, CList<CTPoint, CTPoint>& path, CTPoint centre,
                                 double angle)
{
    // The machine's maximum stitch length bounds the joins that are split, its value taken as
    // design units as it stands (1210 by default).
    const double M = m_pStyle ? m_pStyle->m_nMachMaxStitch : 1210;
    const double joinMax = 1.5 * a;
    // Lives across the rows: filling sets it to its latest step, and FillRow compares gaps with
    // it.
    double s = a;
    for (int j = 0; j < (int)rows.size(); ++j) {
        CList<CTPoint, CTPoint> rowPts;
        // Without a region, or with cutting switched off, a row is filled over its full length.
        if (region.IsEmpty() || !m_bCutLine) {
            rowPts.AddTail(rows[j].first);
            rowPts.AddTail(rows[j].second);
        } else {
            ClipLineToRegion(rows[j].first, rows[j].second, region, rowPts);
        }
        CList<CTPoint, CTPoint> T;
        FillRow(ink, a, j, region, rowPts, T, s, centre, angle);
        if (!path.IsEmpty() && !T.IsEmpty() && m_bCutLine) {
            const CTPoint from = path.GetTail(), to = T.GetHead();
            const double d = Dist(from, to);
            // With a = 10 the limit is 15, so a join of 40 gives k = 2 + 1 = 3 and two added
            // points, at 13.3 and 26.7. Joins of M or longer stay in one piece.
            if (d > joinMax && d < M) {
                // No joining stitch longer than one and a half spacings.
                const int k = (int)(d / joinMax) + 1;
                for (int i = 1; i < k; ++i) path.AddTail(Along(from, to, i * d / k));
            }
        }
        path.AddTail(&T);
    }
}

void CNrvPImage::FillRow(Ink ink, int a, int row, CList<CTPoint, CTPoint>& region, CList<CTPoint, CTPoint>& rowPts,
                         CList<CTPoint, CTPoint>& out, double& s, CTPoint centre, double angle)
{
    out.RemoveAll();
    if (rowPts.GetCount() < 2) return;
    // Two points are either an uncut row or one that crosses the region exactly twice; both are
    // filled from end to end without an inside test.
    if (rowPts.GetCount() == 2) {
        const CTPoint A = rowPts.GetHead(), B = rowPts.GetTail();
        const double d = Dist(A, B);
        const bool turned = ink == INK_CYAN || ink == INK_BLACK;
        // The first two diagonal rows sit at the tip of the diamond and give one point each. Row 1
        // runs backwards, so its end B is on the side where row 2 starts.
        if (turned && (row == 0 || row == 1)) {
            out.AddTail(CTPoint(row == 0 ? A : B));
            return;
        }
        if (!turned && row == 0) {
            // The first row of yellow and magenta is plain running stitches.
            const int m = std::max(1, (int)d / a);
            s = d / m;
            for (int i = 0; i <= m; ++i) out.AddTail(Along(A, B, i * s));
            return;
        }
        FillCells(ink, a, A, B, out, s, centre, angle);
        return;
    }
    // A row cut by the region: pieces inside get cells, gaps outside get marked points.
    POSITION p = rowPts.GetHeadPosition();
    CTPoint A = rowPts.GetNext(p);
    while (p) {
        const CTPoint B = rowPts.GetNext(p);
        // Neighbouring crossings enclose a piece that is wholly inside or wholly outside, so its
        // midpoint decides for all of it.
        const CTPoint mid = Mid(A, B);
        if (g_IsPointInPolygon(region, CPoint(mid.x, mid.y))) {
            FillCells(ink, a, A, B, out, s, centre, angle);
        } else {
            const double d = Dist(A, B);
            if (d > s) {
                // A gap gets at least four steps: 30 with a = 10 becomes four of 7.5, while 60
                // becomes six of 10. A itself is left out, and the last marked point falls on B.
                int m = (int)d / a;
                double step;
                if (m < 4) {
                    m = 4;
                    step = d * 0.25;
                } else {
                    step = d / m;
                }
                for (int i = 1; i <= m; ++i) {
                    CTPoint q = Along(A, B, i * step);
                    q.nType = kGapNode;
                    out.AddTail(q);
                }
            }
        }
        A = B;
    }
}

void CNrvPImage::FillCells(Ink ink, int a, CTPoint A, CTPoint B, CList<CTPoint, CTPoint>& out, double& s,
                           CTPoint centre, double angle)
{
    A.nType = B.nType = 0;
    const double d = Dist(A, B);
    // A piece shorter than the spacing is one straight stitch.
    const int m = std::max(1, (int)d / a);
    // Handed back to the caller as well as used here: it is both the cell's length along the row
    // and its depth.
    s = d / m;
    CTPoint cur = A;
    std::vector<CTPoint> pts;
    for (int i = 1; i <= m; ++i) {
        // Measured from A each time, not from the cell before, so rounding does not build up along
        // the row.
        const CTPoint Q = Along(A, B, i * s);
        CTPoint P[4] = {cur, Q, Q, cur};
        if (ink == INK_MAGENTA) {
            // Cells reach back towards the row laid before: to the left for magenta, downwards for
            // the others. From the first row they would reach outside the bounds.
            P[2] = CTPoint(g_FloatToInt(Q.x - s), Q.y);
            P[3] = CTPoint(g_FloatToInt(Q.x - s), cur.y);
        } else {
            P[2] = CTPoint(Q.x, g_FloatToInt(Q.y + s));
            P[3] = CTPoint(cur.x, g_FloatToInt(Q.y + s));
        }
        Pattern pat = PAT_A;
        // The first and last cell of a piece stay straight, so a piece of one or two cells has no
        // zigzag at all.
        if (i != 1 && i != m) {
            CTPoint mid((P[0].x + P[2].x) / 2, (P[0].y + P[2].y) / 2);
            // GetColorAt takes design points, so a centre in a turned frame is turned back first.
            if (ink == INK_CYAN || ink == INK_BLACK) g_RotationPoint(centre, mid, angle);
            int level[4] = {0, 0, 0, 0};
            g_ColorToCmyk8(GetColorAt(mid.x, mid.y), &level[0], &level[1], &level[2], &level[3]);
            // The ink's number is the index here, so the enum must keep the order of the four
            // outputs above. The clamp keeps the level within the nine table entries.
            const int v = std::clamp(level[ink], 0, 8);
            // The inks differ at the same level: level 1 is a straight stitch for cyan but pattern
            // B for the rest, and level 7 is E for the others but F for black. The
            // plain-light-black setting affects only black's level 1.
            static const Pattern kYellowMagenta[9] = {PAT_A, PAT_B, PAT_B, PAT_C, PAT_C, PAT_D, PAT_E, PAT_E, PAT_F};
            static const Pattern kCyan[9] = {PAT_A, PAT_A, PAT_A, PAT_C, PAT_C, PAT_D, PAT_E, PAT_E, PAT_F};
            static const Pattern kBlack[9] = {PAT_A, PAT_B, PAT_B, PAT_C, PAT_D, PAT_D, PAT_E, PAT_F, PAT_F};
            if (ink == INK_CYAN) pat = kCyan[v];
            else if (ink == INK_BLACK) pat = v == 1 && m_bPlainLightBlack ? PAT_A : kBlack[v];
            else pat = kYellowMagenta[v];
        }
        AddPattern(pat, P, pts);
        // The row's last point is this cell's P0 already; it keeps its node kind.
        size_t first = out.IsEmpty() ? 0 : 1;
        for (size_t k = first; k < pts.size(); ++k) out.AddTail(pts[k]);
        cur = Q;
    }
}

int CNrvPImage::ClipLineToRegion(CTPoint start, CTPoint end, CList<CTPoint, CTPoint>& region,
                                 CList<CTPoint, CTPoint>& out)
{
    out.RemoveAll();
    // The region is clipped to the bounds, so its sides can touch a row's ends; the longer line
    // crosses them clearly. Distances below are measured from the moved start, which leaves the
    // order along the row unchanged.
    g_ExtrendLine(start, end, 100, 100);
    std::vector<CTPoint> hits;
    POSITION p = region.GetHeadPosition();
    if (!p) return 0;
    // Sides are taken between neighbours in the list; none is added from the last point back to
    // the first.
    CTPoint prev = region.GetNext(p);
    while (p) {
        const CTPoint cur = region.GetNext(p);
        CTPoint x;
        if (g_GetCrossPtOfTwoLine(prev, cur, start, end, x)) hits.push_back(CTPoint(x.x, x.y));
        prev = cur;
    }
    // Of two equal crossings in a row, the first goes.
    std::vector<CTPoint> kept;
    // A row through a corner meets both sides there and reports the point twice, which would make
    // a piece of no length.
    for (size_t i = 0; i < hits.size(); ++i)
        if (i + 1 >= hits.size() || hits[i + 1].x != hits[i].x || hits[i + 1].y != hits[i].y) kept.push_back(hits[i]);
    // Nearest to the start first; of equally near ones the latest in the list.
    while (!kept.empty()) {
        size_t best = 0;
        double bestD = Dist(start, kept[0]);
        for (size_t i = 1; i < kept.size(); ++i) {
            const double d = Dist(start, kept[i]);
            if (d <= bestD) {
                best = i;
                bestD = d;
            }
        }
        out.AddTail(kept[best]);
        kept.erase(kept.begin() + (long)best);
    }
    return (int)out.GetCount();
}
