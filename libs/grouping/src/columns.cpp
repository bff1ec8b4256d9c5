// Region tracing and column building: the region is cut along the split lines into closed pieces
// and each piece becomes one column line of two rails and direction pairs.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "engine.h"

namespace cambrin {

namespace {

// Cuts a region and its holes along the split lines and turns the pieces into two-rail column
// lines. AssembleColumns drives the work: TraceOutlines copies the outlines into m_listLstPt,
// CollectRegions walks those copies from the split lines, and each region then goes, by its hole
// and its skeleton's junction count, to a Build method that ends in AppendColumn. The walk relies
// on nVisited in the copies, which is reset on split points before each trace. Split points also
// get bMark 100, which travels on as bSelect and later shows where a column ends.
constexpr double kTiny = 1e-15;

// With a tolerance of 1e-15 this is nearly an exact match: from 8 upwards neighbouring doubles lie
// further apart than that. Split points must therefore carry the very coordinates stored in the
// outline, not recomputed ones.
bool Equal(double ax, double ay, double bx, double by) { return std::fabs(ax - bx) < kTiny && std::fabs(ay - by) < kTiny; }

// bMark becomes bSelect here and PixelOf does the reverse, so the split mark survives the change
// between the two point types.
dPOINT PointOf(const CXT_TPoint& p) { return dPOINT(p.x, p.y, p.nType, p.bMark); }

CXT_TPoint PixelOf(const dPOINT& p) {
    CXT_TPoint t;
    t.x = p.x;
    t.y = p.y;
    t.bMark = p.bSelect;
    t.nType = p.nType;
    return t;
}

using END = COLUMN_END;

}  // namespace

// An end is a segment whose two points both carry the split mark and where the outline turns
// sharply enough at both. The result holds index pairs into o, in outline order. The pair from
// last point to first is not looked at; FallbackEnd covers it.
std::vector<COLUMN_END> g_FindMarkedEnds(const std::vector<dPOINT>& o) {
    std::vector<END> ends;
    const int n = (int)o.size();
    // The bounds keep i - 1 and i + 2 inside the list, so fewer than four points give no ends.
    for (int i = 1; i <= n - 3; ++i) {
        if (o[(size_t)i].bSelect != 100 || o[(size_t)i + 1].bSelect != 100) continue;
        // The angles are measured towards the nearest corner on each side, so curve and control
        // points in between do not affect them. With no corner on the way the search stops at the
        // first or last point.
        int before = i - 1;
        while (before > 0 && o[(size_t)before].nType != TPOINT_CORNER) --before;
        int after = i + 2;
        while (after < n - 1 && o[(size_t)after].nType != TPOINT_CORNER) ++after;
        const double sum = std::fabs(g_GetVertexAngle(o[(size_t)i], o[(size_t)before], o[(size_t)i + 1])) +
                           std::fabs(g_GetVertexAngle(o[(size_t)i + 1], o[(size_t)i], o[(size_t)after]));
        if (sum < 3.6651914291880923) {
            ends.push_back(END{i, i + 1});
            ++i;  // scanning resumes after M
        }
    }
    return ends;
}

namespace {

// Takes the closing segment, last point to first, as an end if both its points are marked. There
// is no angle test here, and end is left alone on failure.
bool FallbackEnd(const std::vector<dPOINT>& o, END& end) {
    if (o.size() < 2 || o.back().bSelect != 100 || o.front().bSelect != 100) return false;
    end = END{(int)o.size() - 1, 0};
    return true;
}

// The builders work on this normalized copy. Segment indices found later refer to o, not to the
// outline passed in. The const_cast only satisfies AddTail, which copies the elements.
void Prepared(const DPointList& outline, DPointList& o) {
    o.RemoveAll();
    o.AddTail(const_cast<DPointList*>(&outline));
    g_NormalizeOrientation(o);
}

// The caller owns the result. Curves are flattened only to measure the bounding box; m_listPoint
// keeps the control points.
SUNKENLINE* CopyOutline(const DPointList& points, int number) {
    auto* s = new SUNKENLINE;
    s->m_listPoint = points;
    s->m_nLine = number;
    DPointList flat;
    g_CurveListToPolyline(flat, points, 1);
    g_GetBoundRectOfList(flat, s->m_rcBound);
    return s;
}

void DeleteJunctions(JunctionList& list) {
    while (!list.IsEmpty()) delete list.RemoveHead();
}

}  // namespace

// ---- traced outlines --------------------------------------------------------------------

int g_MarkSplitPoint(CList<XT_LST_PT*, XT_LST_PT*>& lists, const dPOINT& p) {
    // Only the first matching point is reset and marked. Clearing nVisited lets the next trace
    // pass through a split point that an earlier region already used.
    for (POSITION l = lists.GetHeadPosition(); l;) {
        XT_LST_PT* list = lists.GetNext(l);
        for (POSITION q = list->listPoint.GetHeadPosition(); q;) {
            CXT_TPoint& t = list->listPoint.GetNext(q);
            if (Equal(t.x, t.y, p.x, p.y)) {
                t.nVisited = 0;
                t.bMark = 100;
                return 1;
            }
        }
    }
    return 0;
}

// The two outputs are written only when 1 is returned. The list and node stay owned by lists.
int g_FindOutlineNode(CList<XT_LST_PT*, XT_LST_PT*>& lists, const dPOINT& p, XT_LST_PT** list, POSITION* node) {
    for (POSITION l = lists.GetHeadPosition(); l;) {
        XT_LST_PT* candidate = lists.GetNext(l);
        for (POSITION q = candidate->listPoint.GetHeadPosition(); q;) {
            const POSITION at = q;
            const CXT_TPoint& t = candidate->listPoint.GetNext(q);
            if (Equal(t.x, t.y, p.x, p.y)) {
                *list = candidate;
                *node = at;
                return 1;
            }
        }
    }
    return 0;
}

// Looks for a hole belonging to the region just traced and moves its points into hole. It answers
// 1 for the first inner outline that fits and leaves any others untouched.
int g_CollectHole(CList<XT_LST_PT*, XT_LST_PT*>& lists, const dPOINT& p, const DPointList& traced, DPointList& hole) {
    bool onOuter = false;
    for (POSITION l = lists.GetHeadPosition(); l && !onOuter;) {
        const XT_LST_PT* list = lists.GetNext(l);
        // Line number 0 is the outer outline. A trace that ended on a hole's outline gets no hole
        // of its own.
        if (list->nLine != 0) continue;
        for (POSITION q = list->listPoint.GetHeadPosition(); q && !onOuter;) {
            const CXT_TPoint& t = list->listPoint.GetNext(q);
            onOuter = Equal(t.x, t.y, p.x, p.y);
        }
    }
    if (!onOuter) return 0;
    // The box is taken from the traced points as they are, control points included, without
    // flattening curves.
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool first = true;
    for (POSITION q = traced.GetHeadPosition(); q;) {
        const dPOINT& t = traced.GetNext(q);
        if (first) {
            minX = maxX = t.x;
            minY = maxY = t.y;
            first = false;
        }
        minX = std::min(minX, t.x);
        maxX = std::max(maxX, t.x);
        minY = std::min(minY, t.y);
        maxY = std::max(maxY, t.y);
    }
    for (POSITION l = lists.GetHeadPosition(); l;) {
        XT_LST_PT* list = lists.GetNext(l);
        if (list->nLine == 0) continue;
        bool usable = true;
        for (POSITION q = list->listPoint.GetHeadPosition(); q && usable;) {
            const CXT_TPoint& t = list->listPoint.GetNext(q);
            // One visited point rules the whole inner outline out: it is already part of a traced
            // border or was given to another region.
            usable = t.nVisited != 1 && t.x >= minX && t.x <= maxX && t.y >= minY && t.y <= maxY;
        }
        if (!usable) continue;
        for (POSITION q = list->listPoint.GetHeadPosition(); q;) {
            CXT_TPoint& t = list->listPoint.GetNext(q);
            hole.AddTail(PointOf(t));
            // Marking the points keeps the same hole from being collected for a second region.
            t.nVisited = 1;
        }
        return 1;
    }
    return 0;
}

// Gives the angle at c from the direction of f to the direction of n, in degrees up to 360. With c
// at (0,0) and f at (1,0), n at (0,-1) gives about 90 and n at (0,1) about 270.
double g_GetDirectedAngle(double fx, double fy, double cx, double cy, double nx, double ny) {
    const double ux = fx - cx, uy = fy - cy, wx = nx - cx, wy = ny - cy;
    const double c = (ux * wx + uy * wy) / std::sqrt((wx * wx + wy * wy) * (ux * ux + uy * uy));
    if (std::fabs(c) >= 1) return 180;
    const double d = std::acos(c) * 180 / 3.1415926;
    return ux * wy - uy * wx <= 0 ? d : 360 - d;
}

// Must run before each trace, because neighbouring regions share the split points. Ordinary
// outline points keep their visited flag from trace to trace.
void CComplexToTwain::MarkSplitPoints() {
    for (POSITION p = m_listSplit.GetHeadPosition(); p;) {
        const CSplitLine& s = m_listSplit.GetNext(p);
        g_MarkSplitPoint(m_listLstPt, s.interA.pt);
        g_MarkSplitPoint(m_listLstPt, s.interB.pt);
    }
}

// Returns the other end of the first split line that has p as an end. If two split lines share a
// point, their order in m_listSplit decides. On 0 partner is unchanged.
int CComplexToTwain::GetSplitPartner(const dPOINT& p, dPOINT& partner) const {
    for (POSITION q = m_listSplit.GetHeadPosition(); q;) {
        const CSplitLine& s = m_listSplit.GetNext(q);
        if (s.interA.pt.x == p.x && s.interA.pt.y == p.y) {
            partner = s.interB.pt;
            return 1;
        }
        if (std::fabs(s.interB.pt.x - p.x) <= kTiny && std::fabs(s.interB.pt.y - p.y) <= kTiny) {
            partner = s.interA.pt;
            return 1;
        }
    }
    return 0;
}

int CComplexToTwain::IsSplitPoint(const dPOINT& p) const {
    for (POSITION q = m_listSplit.GetHeadPosition(); q;) {
        const CSplitLine& s = m_listSplit.GetNext(q);
        for (const dPOINT* e : {&s.interA.pt, &s.interB.pt})
            if (std::fabs(e->x - p.x) <= kTiny && std::fabs(e->y - p.y) <= kTiny) return 1;
    }
    return 0;
}

// Each split crossing hands the trace on to the partner point: a loop in place of a call per
// crossing, which gives up once it has appended more points than all traced outlines hold.
int CComplexToTwain::TraceRegion(const dPOINT& from, const dPOINT& current, const dPOINT& target, int side,
                                 DPointList& outline, DPointList& hole) {
    // The budget is the point count of all traced outlines together. It ends a walk that keeps
    // crossing split lines without closing.
    INT_PTR budget = 0;
    for (POSITION l = m_listLstPt.GetHeadPosition(); l;) budget += m_listLstPt.GetNext(l)->listPoint.GetCount();
    INT_PTR appended = 0;
    dPOINT f = from, c = current;
    for (;;) {
        XT_LST_PT* list = nullptr;
        POSITION node = nullptr;
        if (!g_FindOutlineNode(m_listLstPt, c, &list, &node)) return 0;
        CList<CXT_TPoint, CXT_TPoint&>& pts = list->listPoint;
        auto nextOf = [&pts](POSITION p) {
            pts.GetNext(p);
            return p ? p : pts.GetHeadPosition();
        };
        auto prevOf = [&pts](POSITION p) {
            pts.GetPrev(p);
            return p ? p : pts.GetTailPosition();
        };
        const POSITION prev = prevOf(node);
        // next and prev serve only to choose the direction and to test for closure. The walk
        // itself starts at node, so a near point skipped here is still appended.
        POSITION next = nextOf(node);
        const CXT_TPoint& nx = pts.GetAt(next);
        if (std::fabs(nx.x - c.x) < 1 && std::fabs(nx.y - c.y) < 1) next = nextOf(next);
        const CXT_TPoint &pp = pts.GetAt(prev), &np = pts.GetAt(next);
        const double aPrev = g_GetDirectedAngle(f.x, f.y, c.x, c.y, pp.x, pp.y);
        const double aNext = g_GetDirectedAngle(f.x, f.y, c.x, c.y, np.x, np.y);
        // Side 1 takes the neighbour with the smaller angle from the incoming direction, side 0
        // the other one. With aNext 90 and aPrev 270, side 1 walks forward and side 0 backward.
        const bool forward = (aNext < aPrev) == (side == 1);
        // This is the usual way a region closes. For a single split line A-B the walk runs from A
        // to B, crosses back to A and finds the neighbour there already visited. The outline then
        // holds A to B, and the split line closes it. If the very first step is already used, the
        // result is 1 with an empty outline.
        if (pts.GetAt(forward ? next : prev).nVisited == 1) {
            if (!outline.IsEmpty()) g_CollectHole(m_listLstPt, c, outline, hole);
            return 1;
        }
        INT_PTR walked = 0;
        bool crossed = false;
        for (POSITION p = node; !crossed;) {
            CXT_TPoint& t = pts.GetAt(p);
            const dPOINT point = PointOf(t);
            // Reaching a target that is already visited also closes the region, but without a
            // search for a hole.
            if (t.nVisited == 1 && Equal(t.x, t.y, target.x, target.y)) {
                outline.AddTail(target);
                return 1;
            }
            dPOINT partner;
            // The first point of each walk is itself a split point. Without the walked test the
            // trace would jump straight back across the line it came from.
            if (walked > 0 && GetSplitPartner(point, partner)) {
                XT_LST_PT* ql = nullptr;
                POSITION qn = nullptr;
                if (!g_FindOutlineNode(m_listLstPt, partner, &ql, &qn)) return 0;
                // The crossing point is appended here and its partner at the start of the next
                // walk, so both ends of the split line become neighbouring marked points in the
                // outline.
                t.nVisited = 1;
                outline.AddTail(point);
                if (++appended > budget) return 0;
                f = point;
                c = partner;
                crossed = true;
                continue;
            }
            // Running into an ordinary point that was already used means this walk does not bound
            // a region of its own. The partly filled outline is left for the caller to drop.
            if (!IsSplitPoint(point) && t.nVisited != 0) return 0;
            outline.AddTail(point);
            t.nVisited = 1;
            if (++appended > budget || ++walked > pts.GetCount()) return 0;
            p = forward ? nextOf(p) : prevOf(p);
        }
    }
}

// ---- pruning -----------------------------------------------------------------------------

double g_GetNearestVertexDistance(const dPOINT& p, CList<SUNKENLINE*, SUNKENLINE*>& outlines) {
    double best = 0;
    bool found = false;
    for (POSITION o = outlines.GetHeadPosition(); o;) {
        const SUNKENLINE* s = outlines.GetNext(o);
        for (POSITION q = s->m_listPoint.GetHeadPosition(); q;) {
            const dPOINT& v = s->m_listPoint.GetNext(q);
            // Control points do not lie on the curve in general, so they do not count as vertices.
            // With no vertices at all the result is 0.
            if (v.nType == TPOINT_CONTROL) continue;
            const double d = g_Distance(v, p);
            if (!found || d < best) best = d;
            found = true;
        }
    }
    return best;
}

namespace {

// Side branches shorter than the limit are cut from the skeleton; a junction left with fewer than
// three branches goes.
void Prune(CComplexToTwain& engine, JunctionList& junctions, DPointList& skeleton,
           CList<SUNKENLINE*, SUNKENLINE*>* ringOutlines) {
    if (junctions.IsEmpty() || skeleton.IsEmpty()) return;
    WALK_PIXELS working, fresh;
    for (POSITION p = skeleton.GetHeadPosition(); p;) working.px.push_back(PixelOf(skeleton.GetNext(p)));
    working.Index();
    // Region pruning walks this copy, so cuts made for one junction do not change the walks of the
    // next. Ring pruning walks working itself, where earlier cuts count.
    if (!ringOutlines) fresh = working;  // the unchanged list, walked afresh each time
    const size_t n = working.px.size();
    for (POSITION jp = junctions.GetHeadPosition(); jp;) {
        const POSITION jat = jp;
        // The limit comes from the distance between the junction and the nearest outline vertex,
        // so wide places allow longer branches to be cut. For regions it is capped at 10: a
        // distance of 25 gives 10, a distance of 6 stays 6.
        SKELETONPOINT* j = junctions.GetNext(jp);
        const double limit = ringOutlines ? g_GetNearestVertexDistance(j->ptJunction, *ringOutlines)
                                          : std::min(g_GetNearestVertexDist(engine, j->ptJunction), 10.0);
        const int x = g_RoundHalfAway(j->ptJunction.x), y = g_RoundHalfAway(j->ptJunction.y);
        // Holds the list positions of the remaining pixels among the eight around the rounded
        // junction. Sorting them makes the branches run in skeleton order instead of grid order.
        std::vector<size_t> neighbours;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                if (!dx && !dy) continue;
                const auto found = working.at.find({(double)(x + dx), (double)(y + dy)});
                if (found == working.at.end()) continue;
                for (size_t i : found->second)
                    if (!working.gone[i]) neighbours.push_back(i);
            }
        std::sort(neighbours.begin(), neighbours.end());
        const CXT_TPoint start = PixelOf(j->ptJunction);
        for (size_t i : neighbours) {
            // A walk along an earlier neighbour of this junction may already have removed this
            // pixel.
            if (working.gone[i]) continue;
            working.px[i].nVisited = 1;
            double maxDist = 0;
            int answer;
            if (ringOutlines) {
                answer = g_WalkPixels(start, working.px[i], working, maxDist, limit, nullptr);
            } else {
                for (CXT_TPoint& t : fresh.px) t.nVisited = 0;
                answer = g_WalkPixels(start, working.px[i], fresh, maxDist, limit, nullptr);
            }
            // Only marks in working decide what goes. Pixels marked 1 are removed if the walk
            // answered nonzero; otherwise they become 2, so that the next branch's answer does not
            // touch them.
            for (size_t k = 0; k < n; ++k) {
                if (working.gone[k] || working.px[k].nVisited != 1) continue;
                if (answer)
                    working.gone[k] = 1;
                else
                    working.px[k].nVisited = 2;
            }
            // Each cut branch lowers the count. A junction with three branches that loses one
            // drops to 2 and is removed below.
            if (answer && j->nBranch > 0) --j->nBranch;
        }
        for (CXT_TPoint& t : working.px)
            if (t.nVisited == 2) t.nVisited = 0;
        // The list owns its junctions, so the entry is removed and deleted together. jp has
        // already moved on, so the loop is not disturbed. The number of junctions left later picks
        // the column builder.
        if (j->nBranch < 3) {
            junctions.RemoveAt(jat);
            delete j;
        }
    }
    // The skeleton is rebuilt from the remaining pixels in their old order, with the split marks
    // kept.
    skeleton.RemoveAll();
    for (size_t k = 0; k < n; ++k)
        if (!working.gone[k]) skeleton.AddTail(PointOf(working.px[k]));
}

}  // namespace

void CComplexToTwain::PruneBranches(JunctionList& junctions, DPointList& skeleton) {
    Prune(*this, junctions, skeleton, nullptr);
}

void CComplexToTwain::PruneRingBranches(CList<SUNKENLINE*, SUNKENLINE*>& outlines, JunctionList& junctions,
                                        DPointList& skeleton) {
    Prune(*this, junctions, skeleton, &outlines);
}

// ---- columns -----------------------------------------------------------------------------

void CComplexToTwain::AppendColumn(const DPointList& rail1, const DPointList& rail2, bool reverseRail2,
                                   const DPointList& pairs) {
    // The unique_ptr holds the line until AddTail has succeeded, so an exception while copying
    // does not leak it. After release, m_listTwain holds the only pointer.
    auto line = std::make_unique<CTwainline>();
    for (POSITION p = rail1.GetHeadPosition(); p;) line->m_listRail1.AddTail(g_ToDesignPoint(rail1.GetNext(p)));
    if (reverseRail2)
        for (POSITION p = rail2.GetTailPosition(); p;) line->m_listRail2.AddTail(g_ToDesignPoint(rail2.GetPrev(p)));
    else
        for (POSITION p = rail2.GetHeadPosition(); p;) line->m_listRail2.AddTail(g_ToDesignPoint(rail2.GetNext(p)));
    for (POSITION p = pairs.GetHeadPosition(); p;) line->m_listDirection.AddTail(g_ToDesignPoint(pairs.GetNext(p)));
    m_listTwain.AddTail(line.get());
    line.release();
}

// Builds a column whose two ends both come from the skeleton: its head and tail directions pick
// the end segments on the outline. The skeleton is put in path order in place, so the caller's
// list changes.
void CComplexToTwain::BuildSimpleColumn(DPointList& skeleton, const DPointList& outline) {
    // Clearing first keeps an early return from leaving the previous column's shapes in the
    // drawing lists.
    m_listDrawB.RemoveAll();
    m_listDrawC.RemoveAll();
    m_listDrawD.RemoveAll();
    if (skeleton.GetCount() < 2) return;
    DPointList o;
    Prepared(outline, o);
    if (g_CambrinApp().m_bKeepForDraw) m_listDrawA = outline;
    if (o.IsEmpty()) return;
    g_OrderSkeletonPath(skeleton);
    DPointList path;
    g_SimplifyPath(skeleton, 0, path);
    if (path.IsEmpty()) return;
    dPOINT p1, p2, p3, p4;
    END e1, e2;
    g_GetHeadEndDirection(path, o, p1, p2);
    g_FindEndSegment(o, p1, p2, e1.s, e1.e);
    g_GetTailEndDirection(path, o, p3, p4);
    g_FindEndSegment(o, p3, p4, e2.s, e2.e);
    DPointList rail1, rail2, pairs;
    g_SplitIntoRails(o, e1.s, e1.e, e2.s, e2.e, rail1, rail2);
    g_BuildDirectionPairsFromPath(path, rail1, rail2, pairs);
    if (g_CambrinApp().m_bKeepForDraw) {
        m_ptDrawA = p1;
        m_ptDrawB = p2;
        m_ptDrawC = p3;
        m_ptDrawD = p4;
        m_listDrawB = rail1;
        m_listDrawC = rail2;
        m_listDrawD = path;
    }
    // The check comes after the drawing data is stored, so a failed split can still be drawn.
    if (rail1.IsEmpty() || rail2.IsEmpty()) return;
    // The second rail is reversed so that both rails run the same way along the column.
    AppendColumn(rail1, rail2, true, pairs);
}

// One end of the column is a marked split segment; the other is found from the far end of the
// skeleton.
void CComplexToTwain::BuildColumnOneJunction(const DPointList& outline, DPointList& skeleton) {
    m_listDrawB.RemoveAll();
    m_listDrawC.RemoveAll();
    m_listDrawD.RemoveAll();
    DPointList o;
    Prepared(outline, o);
    const std::vector<dPOINT> v = g_ToVector(o);
    int marked = 0;
    for (const dPOINT& p : v) marked += p.bSelect == 100;
    // One end uses two marked points, so up to four fit two ends. From five on, both ends are
    // taken from the marks and the skeleton is not used.
    if (marked >= 5) {
        BuildColumnTwoJunctions(outline);
        return;
    }
    const std::vector<END> ends = g_FindMarkedEnds(v);
    END first, second;
    if (!ends.empty())
        second = ends.back();
    else if (!FallbackEnd(v, second))
        return;
    g_OrderSkeletonPath(skeleton);
    DPointList path;
    g_SimplifyPath(skeleton, 0, path);
    if (path.IsEmpty()) return;
    const dPOINT& endPoint = v[(size_t)second.s];
    dPOINT p1, p2;
    END found;
    // Keeps first at the path's head and second at its tail. If the tail is 80 from the marked end
    // and the head 5, the marked end becomes first and the tail supplies second. Otherwise the
    // head supplies first.
    if (g_Distance(path.GetTail(), endPoint) > g_Distance(path.GetHead(), endPoint)) {
        g_GetTailEndDirection(path, o, p1, p2);
        g_FindEndSegment(o, p1, p2, found.s, found.e);
        first = second;
        second = found;
        if (g_CambrinApp().m_bKeepForDraw) {
            m_ptDrawC = p1;
            m_ptDrawD = p2;
        }
    } else {
        g_GetHeadEndDirection(path, o, p1, p2);
        g_FindEndSegment(o, p1, p2, found.s, found.e);
        first = found;
        if (g_CambrinApp().m_bKeepForDraw) {
            m_ptDrawA = p1;
            m_ptDrawB = p2;
        }
    }
    DPointList rail1, rail2, pairs;
    g_SplitIntoRails(o, first.s, first.e, second.s, second.e, rail1, rail2);
    // The pairs are built from the rails alone; the path served only to find the free end.
    g_BuildDirectionPairsBetweenRails(rail1, rail2, pairs);
    if (g_CambrinApp().m_bKeepForDraw) {
        m_listDrawB = rail1;
        m_listDrawC = rail2;
    }
    if (rail1.IsEmpty() || rail2.IsEmpty()) return;
    AppendColumn(rail1, rail2, true, pairs);
}

// Both ends come from split marks, so no skeleton is needed. The first two marked ends are used
// and later ones ignored; with only one, the closing segment has to serve as the second.
void CComplexToTwain::BuildColumnTwoJunctions(const DPointList& outline) {
    m_listDrawB.RemoveAll();
    m_listDrawC.RemoveAll();
    m_listDrawD.RemoveAll();
    DPointList o;
    Prepared(outline, o);
    const std::vector<dPOINT> v = g_ToVector(o);
    const std::vector<END> ends = g_FindMarkedEnds(v);
    if (ends.empty()) return;
    END first = ends[0], second;
    if (ends.size() >= 2)
        second = ends[1];
    else if (!FallbackEnd(v, second))
        return;
    DPointList rail1, rail2, pairs;
    g_SplitIntoRails(o, first.s, first.e, second.s, second.e, rail1, rail2);
    g_BuildDirectionPairsBetweenRails(rail1, rail2, pairs);
    if (g_CambrinApp().m_bKeepForDraw) {
        m_listDrawB = rail1;
        m_listDrawC = rail2;
    }
    if (rail1.IsEmpty() || rail2.IsEmpty()) return;
    AppendColumn(rail1, rail2, true, pairs);
}

// Builds one closed column with the outer outline as rail 1 and the hole as rail 2. Line number 0
// goes to the outer rail, and any other number to the hole.
void CComplexToTwain::BuildRingColumn(CList<SUNKENLINE*, SUNKENLINE*>& outlines, DPointList& skeleton) {
    m_listDrawB.RemoveAll();
    m_listDrawC.RemoveAll();
    m_listDrawD.RemoveAll();
    DPointList o1, o2;
    for (POSITION p = outlines.GetHeadPosition(); p;) {
        SUNKENLINE* s = outlines.GetNext(p);
        (s->m_nLine == 0 ? o1 : o2).AddTail(&s->m_listPoint);
    }
    g_NormalizeOrientation(o1);
    g_NormalizeOrientation(o2);
    if (o1.IsEmpty() || o2.IsEmpty()) return;
    // The hole starts at its point nearest to the outer outline's first point.
    const dPOINT h = o1.GetHead();
    // Starting both rails close together keeps the pairs from running slantwise around the ring.
    dPOINT start;
    int s = 0, e = 0;
    g_GetNearestOnOutline(o2, h, start, s, e);
    m_ptDrawE = start;
    g_RotateHoleOutline(o2, start, s, e);
    for (DPointList* l : {&o1, &o2}) {
        // Repeating the first point at the end closes each rail. It is left out when the tail is a
        // control point and the head is neither corner nor smooth. This has to follow the
        // rotation, or the repeated point would end up inside the list.
        const BYTE headKind = l->GetHead().nType;
        if (!(l->GetTail().nType == TPOINT_CONTROL && headKind != TPOINT_CORNER && headKind != TPOINT_SMOOTH))
            l->AddTail(l->GetHead());
    }
    g_OrderSkeletonPath(skeleton);
    DPointList path;
    if (!skeleton.IsEmpty()) {
        dPOINT q;
        int ss = 0, se = 0;
        g_GetNearestOnOutline(skeleton, h, q, ss, se);
        std::vector<dPOINT> loop = g_ToVector(skeleton);
        // The skeleton is turned to start near the same place as the rails. With ten points and se
        // 4 the order becomes 4 to 9, then 0 to 3. An index of 0 or past the end leaves it as it
        // is.
        if (se > 0 && se < (int)loop.size()) std::rotate(loop.begin(), loop.begin() + se, loop.end());
        DPointList rotated;
        g_FromVector(loop, rotated);
        g_SimplifyPath(rotated, 1, path);
    }
    DPointList pairs;
    g_BuildDirectionPairsFromPath(path, o1, o2, pairs);
    if (g_CambrinApp().m_bKeepForDraw) {
        m_listDrawB = o1;
        m_listDrawC = o2;
        m_listDrawD = path;
    }
    // The hole is not reversed: unlike the two halves of a split outline, both rings are already
    // taken as running the same way.
    AppendColumn(o1, o2, false, pairs);
}

namespace {

// Junctions of one rendering, deleted with it.
struct LocalJunctions {
    JunctionList list;
    // Pruning takes junctions off the list before deleting them, so only the remaining ones are
    // freed here, also when an exception passes through.
    ~LocalJunctions() { DeleteJunctions(list); }
};

}  // namespace

// Renders a skeleton for this piece alone and prunes it; the junctions still left choose the
// builder. The outline stays owned by the caller, and pDC may be null.
void CComplexToTwain::GroupRegion(CIDC2* pDC, SUNKENLINE* outline) {
    ++m_nRender;
    CList<SUNKENLINE*, SUNKENLINE*> local;
    local.AddTail(outline);
    LocalJunctions junctions;
    DPointList skeleton;
    RenderSkeleton(pDC ? pDC->pDC : nullptr, local, junctions.list, skeleton);
    PruneBranches(junctions.list, skeleton);
    switch (junctions.list.GetCount()) {
        case 0: BuildSimpleColumn(skeleton, outline->m_listPoint); break;
        case 1: BuildColumnOneJunction(outline->m_listPoint, skeleton); break;
        case 2: BuildColumnTwoJunctions(outline->m_listPoint); break;
        default: break;  // more than two junctions: no column
    }
}

// Unlike GroupRegion, this builds a ring column whatever number of junctions is left. The
// junctions matter only for pruning.
void CComplexToTwain::GroupRingRegion(CList<SUNKENLINE*, SUNKENLINE*>& outlines, CIDC2* pDC) {
    ++m_nRender;
    LocalJunctions junctions;
    DPointList skeleton;
    RenderSkeleton(pDC ? pDC->pDC : nullptr, outlines, junctions.list, skeleton);
    PruneRingBranches(outlines, junctions.list, skeleton);
    BuildRingColumn(outlines, skeleton);
}

// Every split line is traced from both sides; a region met twice is kept once.
void CComplexToTwain::CollectRegions() {
    for (int side : {1, 0}) {
        for (POSITION p = m_listSplit.GetHeadPosition(); p;) {
            const CSplitLine& split = m_listSplit.GetNext(p);
            MarkSplitPoints();
            auto outline = std::make_unique<DPointList>();
            auto hole = std::make_unique<DPointList>();
            const int closed = TraceRegion(split.interB.pt, split.interA.pt, split.interB.pt, side, *outline, *hole);
            // The trace answers 1 with an empty outline if its first step was already used, so
            // this case has to be sorted out before closed is looked at.
            if (outline->IsEmpty()) continue;
            const std::vector<dPOINT> mine = g_ToVector(*outline);
            bool duplicate = false;
            for (POSITION r = m_listRegion.GetHeadPosition(); r && !duplicate;) {
                const XT_REGION_OUTLINE* region = m_listRegion.GetNext(r);
                // Two regions count as the same if they have equally many points and each point of
                // the new one, with its type, occurs in the old one. Order is ignored, since the
                // same border may be traced from another split line.
                if (region->pOutline->GetCount() != (INT_PTR)mine.size()) continue;
                const std::vector<dPOINT> theirs = g_ToVector(*region->pOutline);
                duplicate = std::all_of(mine.begin(), mine.end(), [&theirs](const dPOINT& a) {
                    return std::any_of(theirs.begin(), theirs.end(), [&a](const dPOINT& b) {
                        return g_SamePoint(a, b) && a.nType == b.nType;
                    });
                });
            }
            if (duplicate || !closed) continue;
            auto region = std::make_unique<XT_REGION_OUTLINE>();
            // Type 1 is a plain region, type 2 one with a hole; AssembleColumns chooses the ring
            // path by it. pHole is allocated in both cases.
            region->nType = hole->IsEmpty() ? 1 : 2;
            region->pOutline = outline.get();
            region->pHole = hole.get();
            // The list takes the region first, and only then are the three pointers released. If
            // AddTail throws, they are still freed.
            m_listRegion.AddTail(region.get());
            region.release();
            outline.release();
            hole.release();
        }
    }
}

// Works on copies, so the flags set by tracing do not reach m_listOutline. The line number is
// carried along because g_CollectHole tells outer outline from hole by it.
void CComplexToTwain::TraceOutlines() {
    for (POSITION p = m_listOutline.GetHeadPosition(); p;) {
        const SUNKENLINE* o = m_listOutline.GetNext(p);
        if (o->m_listPoint.IsEmpty()) continue;
        auto traced = std::make_unique<XT_LST_PT>();
        traced->nLine = o->m_nLine;
        for (POSITION q = o->m_listPoint.GetHeadPosition(); q;) {
            CXT_TPoint t = PixelOf(o->m_listPoint.GetNext(q));
            traced->listPoint.AddTail(t);
        }
        m_listLstPt.AddTail(traced.get());
        traced.release();
    }
}

void CComplexToTwain::AssembleColumns(CIDC2* pDC) {
    TraceOutlines();
    // Without split lines the whole shape is one column: a single outline is built from the
    // existing skeleton, two outlines form a ring. Any other number of outlines gives no column.
    if (m_listSplit.IsEmpty()) {
        if (m_listOutline.GetCount() == 1)
            BuildSimpleColumn(m_listSkeleton, m_listOutline.GetHead()->m_listPoint);
        else if (m_listOutline.GetCount() == 2)
            GroupRingRegion(m_listOutline, pDC);
        return;
    }

    CollectRegions();
    const INT_PTR count = m_listRegion.GetCount();
    for (POSITION p = m_listRegion.GetHeadPosition(); p;) {
        const XT_REGION_OUTLINE* region = m_listRegion.GetNext(p);
        // The copies belong to this pass of the loop, while the builders only borrow them. The
        // numbers 0 and 1 are what BuildRingColumn sorts the two rails by.
        std::unique_ptr<SUNKENLINE> outer(CopyOutline(*region->pOutline, 0));
        if (region->nType == 2) {
            std::unique_ptr<SUNKENLINE> inner(CopyOutline(*region->pHole, 1));
            CList<SUNKENLINE*, SUNKENLINE*> pair;
            pair.AddTail(outer.get());
            pair.AddTail(inner.get());
            GroupRingRegion(pair, pDC);
        } else if (count == 1) {
            BuildSimpleColumn(m_listSkeleton, outer->m_listPoint);
        } else {
            GroupRegion(pDC, outer.get());
        }
    }
    // The regions own their point lists and are needed only up to here; the finished columns stay
    // in m_listTwain.
    while (!m_listRegion.IsEmpty()) {
        XT_REGION_OUTLINE* r = m_listRegion.RemoveHead();
        delete r->pOutline;
        delete r->pHole;
        delete r;
    }
}

}  // namespace cambrin
