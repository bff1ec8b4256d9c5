// The upkeep of a column's direction lines while its rails change, the overlap adjustment of the
// automatic overlap command, and the reversal of the column.
#include <algorithm>
#include <cmath>
#include <vector>

#include "globals/settings.h"
#include "primitives/oppoiste.h"
#include "primitives/overlap_para.h"
#include "quorith/quorith.h"
#include "records/unit_conversions.h"

namespace {

std::vector<CTPoint> ToVector(const CList<CTPoint, CTPoint>& list)
{
    std::vector<CTPoint> v;
    v.reserve((size_t)list.GetCount());
    for (POSITION p = list.GetHeadPosition(); p;) v.push_back(list.GetNext(p));
    return v;
}

void FromVector(CList<CTPoint, CTPoint>& list, const std::vector<CTPoint>& v)
{
    list.RemoveAll();
    for (const CTPoint& p : v) list.AddTail(p);
}

// Builds a new point from the coordinates alone, so the node kind and selection of the source
// point aren't carried along.
CTPoint Plain(const CTPoint& p) { return CTPoint(p.x, p.y); }

double Length(const std::vector<CTPoint>& poly)
{
    double s = 0.0;
    for (size_t i = 0; i + 1 < poly.size(); ++i) s += g_DistOfTwoPoint(poly[i], poly[i + 1]);
    return s;
}

// Refits a rail to a polyline: arcs in automatic-curve mode, cubic curves otherwise.
void Refit(CList<CTPoint, CTPoint>& rail, const std::vector<CTPoint>& poly)
{
    // A polyline of fewer than two points has no direction to fit, so the rail keeps its old
    // shape. ChangeHead can leave such an empty polyline behind.
    if (poly.size() < 2) return;
    CList<CTPoint, CTPoint> pts;
    FromVector(pts, poly);
    rail.RemoveAll();
    g_IdCurveCtrlPoint(pts, rail, g_bShapeOperateMode, 0);
}


// A rail cut at its nodes into flattened pieces (piece k + 1 is node segment k + 1), with their
// lengths and bounds, so that many lines can be placed on one rail without flattening it again.
struct RailPieces {
    std::vector<std::vector<CTPoint>> pieces;
    std::vector<double> lengths;
    std::vector<CRect> boxes;

    explicit RailPieces(const CList<CTPoint, CTPoint>& rail)
    {
        CList<CTPoint, CTPoint> work;
        for (POSITION p = rail.GetHeadPosition(); p;) {
            const CTPoint& q = rail.GetNext(p);
            const bool anchor = q.nType == TPOINT_CORNER || q.nType == TPOINT_SMOOTH;
            work.AddTail(q);
            // A piece ends at a node, never at a control point, and the first node only opens the
            // first piece. The closing node is added again below to start the next one. A rail of
            // node, two controls, node, node gives two pieces: a curve and a straight line.
            if (!anchor || work.GetCount() == 1) continue;
            CList<CTPoint, CTPoint> flat;
            g_TBCurveToLine(work, flat, 0);
            pieces.push_back(ToVector(flat));
            lengths.push_back(Length(pieces.back()));
            boxes.push_back(flat.IsEmpty() ? CRect() : g_GetListBoundRect(flat));
            work.RemoveAll();
            work.AddTail(q);
        }
    }

    // The first crossing of the segment a-b with the rail, in rail order.
    bool FirstCrossing(CTPoint a, CTPoint b, CTPoint& out) const
    {
        // Compares bounds first, so that only pieces near the segment have their chords tested.
        // First means first along the rail, not nearest to a.
        const CRect ab(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
        for (size_t k = 0; k < pieces.size(); ++k) {
            const CRect& r = boxes[k];
            if (r.right < ab.left || r.left > ab.right || r.bottom < ab.top || r.top > ab.bottom) continue;
            const std::vector<CTPoint>& v = pieces[k];
            for (size_t i = 0; i + 1 < v.size(); ++i) {
                CTPoint x;
                if (g_GetCrossPtOfTwoLine(a, b, v[i], v[i + 1], x)) {
                    out = CTPoint(x.x, x.y);
                    return true;
                }
            }
        }
        return false;
    }

    // The node segment and fraction of a point within 10 units of the rail.
    SEGMENT_POS Locate(const CTPoint& p) const
    {
        // The hit is turned into a share of the piece's length. With chords of 30 and 70, a hit 20
        // into the second gives (30 + 20) / 100 = 0.5. A point on a node shared by two pieces is
        // given to the earlier one, with a fraction of about 1. Segments count from 1, and segment
        // 0 means that nothing was near.
        const double tol = 10.0;
        for (size_t k = 0; k < pieces.size(); ++k) {
            const CRect& r = boxes[k];
            if (p.x < r.left - tol || p.x > r.right + tol || p.y < r.top - tol || p.y > r.bottom + tol) continue;
            const std::vector<CTPoint>& v = pieces[k];
            double s = 0.0;
            for (size_t i = 0; i + 1 < v.size(); ++i) {
                CTPoint hit;
                if (g_FixPointAtline(p, v[i], v[i + 1], hit, tol)) {
                    const double len = lengths[k] > 0 ? lengths[k] : 1.0;
                    return SEGMENT_POS{(s + g_DistOfTwoPoint(v[i], hit)) / len, (int)k + 1};
                }
                s += g_DistOfTwoPoint(v[i], v[i + 1]);
            }
        }
        return SEGMENT_POS{0.0, 0};
    }

    // The point of a segment position; false when the rail has no such segment.
    bool PointAt(const SEGMENT_POS& pos, CTPoint& out) const
    {
        if (pos.segment < 1 || (size_t)pos.segment > pieces.size()) return false;
        const std::vector<CTPoint>& v = pieces[(size_t)pos.segment - 1];
        if (v.empty()) return false;
        // Fractions next to 0 or 1 return the end node itself, so a line that sat on a node stays
        // exactly on it.
        if (std::fabs(pos.fraction - 1) < 1e-4) {
            out = Plain(v.back());
            return true;
        }
        out = Plain(v.front());
        if (std::fabs(pos.fraction) < 1e-4) return true;
        // Reverses Locate by walking the chords. If the piece with chords of 30 and 70 is now 200
        // long, fraction 0.5 asks for 100 units along it. Rounding may use up the chords before
        // the target is reached, and then the last point is returned.
        double target = pos.fraction * lengths[(size_t)pos.segment - 1];
        for (size_t i = 0; i + 1 < v.size(); ++i) {
            CTPoint a = v[i], b = v[i + 1];
            const double len = g_DistOfTwoPoint(a, b);
            if (len >= target) {
                CTPoint q;
                g_GetLineInnerPoint(a, b, q, target);
                out = Plain(q);
                return true;
            }
            target -= len;
        }
        out = Plain(v.back());
        return true;
    }
};

// Lengthens (d > 0) or shortens (d < 0) the polyline at its head by |d| along the line.
void ChangeHead(std::vector<CTPoint>& poly, double d)
{
    if (poly.size() < 2 || d == 0.0) return;
    if (d > 0) {
        CTPoint p1 = poly[1], p0 = poly[0], out;
        g_GetLineExtendPoint(p1, p0, out, d);
        poly.insert(poly.begin(), Plain(out));
        return;
    }
    // Walks until the length passed reaches k, then puts the new head s - k back from the far end
    // of that chord. With points at 0, 10 and 20 and a trim of 12, s is 20 in the second chord, so
    // the head lands 8 before 20, at 12. The points at 0 and 10 are dropped.
    const double k = -d;
    double s = 0.0;
    for (size_t i = 0; i + 1 < poly.size(); ++i) {
        CTPoint a = poly[i], b = poly[i + 1];
        s += g_DistOfTwoPoint(a, b);
        if (s >= k) {
            CTPoint out;
            g_GetLineInnerPoint(b, a, out, s - k);
            poly.erase(poly.begin(), poly.begin() + (long)i + 1);
            poly.insert(poly.begin(), Plain(out));
            return;
        }
    }
    // The trim is longer than the line, so nothing remains.
    poly.clear();
}

void ChangeTail(std::vector<CTPoint>& poly, double d)
{
    std::reverse(poly.begin(), poly.end());
    ChangeHead(poly, d);
    std::reverse(poly.begin(), poly.end());
}

// a moved k away from b (k > 0) or k towards b, never past it (k < 0).
CTPoint MoveFrom(CTPoint a, CTPoint b, double k)
{
    CTPoint out;
    if (k > 0) {
        g_GetLineExtendPoint(b, a, out, k);
    } else {
        const double d = g_DistOfTwoPoint(a, b);
        // The limit stops a at b when the move is longer than the gap: with the points 5 apart, k
        // = -8 moves a by 5.
        g_GetLineInnerPoint(a, b, out, std::min(-k, d));
    }
    return Plain(out);
}

}  // namespace

// ---- Direction lines --------------------------------------------------------------------------

void CNrvColumnBase::ExtendDirectionLines()
{
    CList<CTPoint, CTPoint> out;
    const int pairs = (int)m_listDirLines.GetCount() / 2;
    POSITION p = m_listDirLines.GetHeadPosition();
    for (int k = 0; k < pairs; ++k) {
        CTPoint a = m_listDirLines.GetNext(p), b = m_listDirLines.GetNext(p);
        // Each call adds the overhang to the lines as they stand, so a second call lengthens them
        // again. FitDirectionLinesToRails, by contrast, measures from the rails and doesn't build
        // up.
        g_ExtrendLine(a, b, m_nOverhang, m_nOverhang);
        out.AddTail(a);
        out.AddTail(b);
    }
    m_listDirLines.RemoveAll();
    m_listDirLines.AddTail(&out);
}

// Puts each line back on the rails by geometry, without segment numbers, so it also works after
// nodes were deleted and the numbering has changed.
void CNrvColumnBase::FitDirectionLinesToRails()
{
    CList<CTPoint, CTPoint> pa, pb, out;
    g_TBCurveToLine(m_listRail1, pa, 0);
    g_TBCurveToLine(m_listRail2, pb, 0);
    // Without a flattened rail there is nothing to fit to, so the lines are kept rather than lost.
    if (pa.IsEmpty() || pb.IsEmpty()) return;
    const int pairs = (int)m_listDirLines.GetCount() / 2;
    POSITION p = m_listDirLines.GetHeadPosition();
    for (int k = 0; k < pairs; ++k) {
        const CTPoint e1 = m_listDirLines.GetNext(p), e2 = m_listDirLines.GetNext(p);
        CTPoint c1, c2;
        // A line that no longer meets a rail is tied to it again at the point of the rail found
        // for its own end: e1 for rail 1, e2 for rail 2.
        if (g_IntLineOfPolyline(e1, e2, pa, c1) == 0) g_FixPointAtPolyline(pa, e1, c1);
        if (g_IntLineOfPolyline(e1, e2, pb, c2) == 0) g_FixPointAtPolyline(pb, e2, c2);
        c1 = Plain(c1);
        c2 = Plain(c2);
        g_ExtrendLine(c1, c2, m_nOverhang, m_nOverhang);
        out.AddTail(c1);
        out.AddTail(c2);
    }
    m_listDirLines.RemoveAll();
    m_listDirLines.AddTail(&out);
}

// Records two entries per direction line, rail 1 then rail 2, and must run while rails and lines
// still fit together. The entries hold only as long as the nodes keep their number and order, as
// they do in a drag.
void CNrvColumnBase::BuildScaleSegments()
{
    m_listScaleSegments.RemoveAll();
    const RailPieces pa(m_listRail1), pb(m_listRail2);
    const int pairs = (int)m_listDirLines.GetCount() / 2;
    POSITION p = m_listDirLines.GetHeadPosition();
    for (int k = 0; k < pairs; ++k) {
        const CTPoint e1 = m_listDirLines.GetNext(p), e2 = m_listDirLines.GetNext(p);
        for (const RailPieces* rail : {&pa, &pb}) {
            CTPoint c;
            m_listScaleSegments.AddTail(rail->FirstCrossing(e1, e2, c) ? rail->Locate(c) : SEGMENT_POS{0.0, 0});
        }
    }
}

void CNrvColumnBase::LinesFromSegments(CList<CTPoint, CTPoint>& out, CList<CTPoint, CTPoint>& rail1,
                                       CList<CTPoint, CTPoint>& rail2)
{
    // out is emptied before m_listDirLines is read for the old lines, so the two must not be the
    // same list. RebuildDirectionLinesFromSegments therefore builds into a local list and copies
    // it back.
    out.RemoveAll();
    const RailPieces pa(rail1), pb(rail2);
    const int pairs = (int)m_listScaleSegments.GetCount() / 2;
    POSITION sp = m_listScaleSegments.GetHeadPosition();
    POSITION lp = m_listDirLines.GetHeadPosition();
    for (int k = 0; k < pairs; ++k) {
        const SEGMENT_POS s1 = m_listScaleSegments.GetNext(sp), s2 = m_listScaleSegments.GetNext(sp);
        CTPoint old1, old2;
        bool haveOld = false;
        // The old lines are walked in step with the segments, one pair per round, even when they
        // aren't needed. Otherwise a later line would be handed the wrong old ends.
        if (lp) {
            old1 = m_listDirLines.GetNext(lp);
            if (lp) {
                old2 = m_listDirLines.GetNext(lp);
                haveOld = true;
            }
        }
        CTPoint c1, c2;
        // A line that missed a rail when the segments were taken stays where it is.
        if (!pa.PointAt(s1, c1) || !pb.PointAt(s2, c2)) {
            if (haveOld) {
                out.AddTail(old1);
                out.AddTail(old2);
            }
            continue;
        }
        g_ExtrendLine(c1, c2, SEGMENT_LINE_OVERHANG, SEGMENT_LINE_OVERHANG);
        out.AddTail(c1);
        out.AddTail(c2);
    }
}

void CNrvColumnBase::RebuildDirectionLinesFromSegments()
{
    CList<CTPoint, CTPoint> out;
    LinesFromSegments(out, m_listRail1, m_listRail2);
    m_listDirLines.RemoveAll();
    m_listDirLines.AddTail(&out);
}

void CNrvColumnBase::BuildDirectionLinesFromSegments(CList<CTPoint, CTPoint>& out, CList<CTPoint, CTPoint>& rail1,
                                                     CList<CTPoint, CTPoint>& rail2)
{
    LinesFromSegments(out, rail1, rail2);
}

// ---- Overlap adjustment -----------------------------------------------------------------------

void CNrvColumnBase::RebuildStructure(const OVERLAP_PARA& rec)
{
    if (m_listRail1.IsEmpty() || m_listRail2.IsEmpty()) return;
    // Taken before any change, to tell at the end whether the start and end points were sitting on
    // these rail ends.
    const CTPoint firstA = m_listRail1.GetHead(), lastB = m_listRail2.GetTail();
    CList<CTPoint, CTPoint> flat;
    g_TBCurveToLine(m_listRail1, flat, 0);
    std::vector<CTPoint> pa = ToVector(flat);
    g_TBCurveToLine(m_listRail2, flat, 0);
    std::vector<CTPoint> pb = ToVector(flat);
    if (pa.size() < 2 || pb.size() < 2) return;

    // The record holds hundredths of the unit that g_LengthToCoord converts, so 150 stands for 1.5
    // units. Positive values lengthen the column and negative ones trim it.
    double head = g_LengthToCoord(rec.nHead / 100.0), tail = g_LengthToCoord(rec.nTail / 100.0);
    // Trims that would use a rail up leave this column's ends as they are.
    const double trim = (head < 0 ? -head : 0.0) + (tail < 0 ? -tail : 0.0);
    // Both trims are added up and compared with the shorter rail. Trims of 2 and 3 units on a rail
    // of 4 are both dropped, while a lengthening at the other end would still be applied.
    if (trim > 0 && trim >= std::min(Length(pa), Length(pb))) {
        head = std::max(head, 0.0);
        tail = std::max(tail, 0.0);
    }
    if (head != 0.0) {
        ChangeHead(pa, head);
        Refit(m_listRail1, pa);
        ChangeHead(pb, head);
        Refit(m_listRail2, pb);
    }
    if (tail != 0.0) {
        ChangeTail(pa, tail);
        Refit(m_listRail1, pa);
        g_TBCurveToLine(m_listRail2, flat, 0);
        pb = ToVector(flat);
        ChangeTail(pb, tail);
        Refit(m_listRail2, pb);
    }

    if (rec.nSideA != 0 || rec.nSideB != 0) {
        CList<CTPoint, CTPoint> fa, fb, sa, sb;
        g_TBCurveToLine(m_listRail1, fa, 0);
        g_TBCurveToLine(m_listRail2, fb, 0);
        // Samples the two rails as matching pairs, so that a point on one side can be moved along
        // the line to its partner. Both sides use these samples, so side B is measured from rail 1
        // as it was before side A moved it.
        g_OppoisteStitchLibrary.GetTwoEdgePoint(fa, fb, 0.4, sa, sb);
        const std::vector<CTPoint> va = ToVector(sa), vb = ToVector(sb);
        // Pairing goes by index, so points beyond the shorter list have no partner and are left
        // out.
        const size_t n = std::min(va.size(), vb.size());
        const double dA = g_LengthToCoord(std::abs(rec.nSideA) / 100.0) * (rec.nSideA < 0 ? -1 : 1);
        const double dB = g_LengthToCoord(std::abs(rec.nSideB) / 100.0) * (rec.nSideB < 0 ? -1 : 1);
        if (rec.nSideA != 0 && n >= 2) {
            std::vector<CTPoint> moved;
            for (size_t i = 0; i < n; ++i) moved.push_back(MoveFrom(va[i], vb[i], dA));
            Refit(m_listRail1, moved);
            for (POSITION p = m_listDirLines.GetHeadPosition(); p;) {
                CTPoint& e1 = m_listDirLines.GetNext(p);
                if (!p) break;
                const CTPoint e2 = m_listDirLines.GetNext(p);
                // The end on rail 1 moves by the same distance as the rail, so the line still
                // reaches over it after the column gets wider or narrower.
                e1 = MoveFrom(e1, e2, dA);
            }
        }
        if (rec.nSideB != 0 && n >= 2) {
            std::vector<CTPoint> moved;
            for (size_t i = 0; i < n; ++i) moved.push_back(MoveFrom(vb[i], va[i], dB));
            Refit(m_listRail2, moved);
            for (POSITION p = m_listDirLines.GetHeadPosition(); p;) {
                const CTPoint e1 = m_listDirLines.GetNext(p);
                if (!p) break;
                CTPoint& e2 = m_listDirLines.GetNext(p);
                e2 = MoveFrom(e2, e1, dB);
            }
        }
    }

    const double near = g_LengthToCoord(1.0);
    // The start follows the head of rail 1 only if it was within one unit of the old head and
    // wasn't placed by hand. The end point does the same with the tail of rail 2.
    if (!m_bStartFixed && g_DistOfTwoPoint(firstA, m_ptStart) < near) m_ptStart = m_listRail1.GetHead();
    if (!m_bEndFixed && g_DistOfTwoPoint(lastB, m_ptEnd) < near) m_ptEnd = m_listRail2.GetTail();
    Regenerate();
}

// ---- Reversal ---------------------------------------------------------------------------------

void CNrvColumnBase::ReverseDirection()
{
    // The two points change places, so sewing starts where it used to end. The lists below are
    // turned round to run the same way.
    SetStartEndPoints(m_ptEnd, m_ptStart);
    for (CList<CTPoint, CTPoint>* l : {&m_listRail1, &m_listRail2, &m_listDirLines}) {
        // Reversing the whole list keeps each control point between the same two nodes and each
        // direction-line end next to its partner.
        std::vector<CTPoint> v = ToVector(*l);
        std::reverse(v.begin(), v.end());
        FromVector(*l, v);
    }
    // The existing stitches are turned round as well, in place of a call to Regenerate.
    m_Stitch.Reverse();
}
