// Junction merging and circle probes: where the region's boundary passes round each branch point.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine.h"

namespace cambrin {

namespace {

// Finds where the outlines pass round each branch point of the skeleton and cleans up the list of
// junctions on the way. Each junction is first merged with close ones, then probed with growing
// circles whose crossings with the outlines are stored in the junction itself. Later passes thin
// those crossings, drop junctions that are not surrounded, join junctions that share crossings,
// and finally select or order the corners. The passes depend on this order, since each reads the
// crossings and branch counts left by the one before. The engine's junction list owns its entries,
// so removing one also deletes it.
std::vector<CInterPoint> ToVector(const InterList& list) {
    std::vector<CInterPoint> v;
    v.reserve((size_t)list.GetCount());
    for (POSITION p = list.GetHeadPosition(); p;) v.push_back(list.GetNext(p));
    return v;
}

void FromVector(const std::vector<CInterPoint>& v, InterList& list) {
    list.RemoveAll();
    for (CInterPoint c : v) list.AddTail(c);
}

// The object is deleted even if the list does not hold it, so the caller must not use the pointer
// afterwards.
void RemoveJunction(JunctionList& list, SKELETONPOINT* junction) {
    POSITION at = list.Find(junction);
    if (at) list.RemoveAt(at);
    delete junction;
}

bool SamePointAndKind(const dPOINT& a, const dPOINT& b) { return g_SamePoint(a, b) && a.nType == b.nType; }

}  // namespace

// Measures to on-curve nodes only, because control points need not lie on the outline. Without any
// such node the result is the starting value 1e6.
double g_GetNearestVertexDist(const CComplexToTwain& engine, const dPOINT& p) {
    double best = 1e6;
    for (POSITION pos = engine.m_listOutline.GetHeadPosition(); pos;) {
        const SUNKENLINE* o = engine.m_listOutline.GetNext(pos);
        for (POSITION q = o->m_listPoint.GetHeadPosition(); q;) {
            const dPOINT& v = o->m_listPoint.GetNext(q);
            if (v.nType == TPOINT_CONTROL) continue;
            best = std::min(best, g_Distance(v, p));
        }
    }
    return best;
}

int MergeCloseJunctions(CComplexToTwain& engine, SKELETONPOINT* junction) {
    const double rJ = g_GetNearestVertexDist(engine, junction->ptJunction);
    std::vector<SKELETONPOINT*> group;
    for (POSITION pos = engine.m_listJunction.GetHeadPosition(); pos;) {
        SKELETONPOINT* k = engine.m_listJunction.GetNext(pos);
        if (k == junction || k->nBranch != junction->nBranch) continue;
        const double rK = g_GetNearestVertexDist(engine, k->ptJunction);
        if (g_Distance(junction->ptJunction, k->ptJunction) < 1.1 * std::max(rJ, rK)) group.push_back(k);
    }
    if (group.empty()) return 0;
    // The junction goes in last so that pop_back can take it out again before the group is
    // deleted.
    group.push_back(junction);
    // The new count is the sum of the branches less the group size: two junctions of three
    // branches give 3 + 3 - 2 = 4, three of them give 9 - 3 = 6. The point becomes the mean of all
    // points in the group.
    int branches = 0;
    double x = 0, y = 0;
    for (SKELETONPOINT* g : group) {
        branches += g->nBranch;
        x += g->ptJunction.x;
        y += g->ptJunction.y;
    }
    // The count is kept in a byte.
    junction->nBranch = (int)((unsigned)(branches - (int)group.size()) % 256u);
    junction->ptJunction.x = x / (double)group.size();
    junction->ptJunction.y = y / (double)group.size();
    group.pop_back();
    for (SKELETONPOINT* g : group) RemoveJunction(engine.m_listJunction, g);
    return 1;
}

int CrossCircleWithOutlines(CComplexToTwain& engine, SKELETONPOINT* junction, double radius) {
    DPointList circle;
    const double step = 0.03490658553988659;
    // The loop runs to i = 180, where i * step is about 6.28318540 and still within the limit.
    // That last point falls on the first one and closes the circle; without it a crossing in the
    // final gap would be lost.
    for (int i = 0; i * step <= 6.2831854; ++i) {
        const double a = i * step;
        circle.AddTail(dPOINT(junction->ptJunction.x + radius * std::cos(a), junction->ptJunction.y - radius * std::sin(a)));
    }
    junction->listInter.RemoveAll();
    for (POSITION pos = engine.m_listOutline.GetHeadPosition(); pos;) {
        const SUNKENLINE* o = engine.m_listOutline.GetNext(pos);
        const std::vector<dPOINT> pts = g_ToVector(o->m_listPoint);
        WalkOutline(pts, 0, (int)pts.size() - 1, [&](const OUTLINE_SEGMENT& seg) {
            DPointList hits;
            g_CrossTwoPolylines(seg.points, circle, hits);
            const dPOINT& s = pts[(size_t)seg.start];
            const dPOINT& e = pts[(size_t)seg.end];
            for (POSITION h = hits.GetHeadPosition(); h;) {
                CInterPoint c;
                c.nLine = o->m_nLine;
                c.nStart = seg.start;
                c.nEnd = seg.end;
                c.pt = hits.GetNext(h);
                c.nFlag = g_Distance(c.pt, s) < 1e-15 || g_Distance(c.pt, e) < 1e-15 ? 1 : 0;
                junction->listInter.AddTail(c);
            }
        });
    }
    return (int)junction->listInter.GetCount();
}

// Widens the circle until it crosses the outlines often enough. With three branches and r = 10 the
// radii are 10.1, 12.12, 14.54, 17.45 and 20.94; from four branches on they start at 12 and there
// are six tries. On 0 the crossings of the last try remain in the junction.
int ProbeJunction(CComplexToTwain& engine, SKELETONPOINT* junction, double r) {
    const int k = junction->nBranch;
    double radius = k < 4 ? r * 1.01 : r * 1.2;
    const int tries = k <= 3 ? 5 : 6;
    for (int t = 0; t < tries; ++t) {
        CrossCircleWithOutlines(engine, junction, radius);
        g_RemoveCloseInterPoints(junction->listInter);
        const int d = (int)junction->listInter.GetCount();
        // For large junctions the crossings overrule the branch count: with nBranch 6 and 10
        // crossings it becomes 5, and the test below then succeeds at once.
        if (junction->nBranch > 4 && d > 8 && d % 2 == 0) junction->nBranch = d / 2;
        // A branch is crossed on both of its sides, hence two crossings per branch and an even
        // total. A surplus is accepted here.
        if (d >= 2 * junction->nBranch && d % 2 == 0) return 1;
        radius *= 1.2;
    }
    return 0;
}

// Cuts a longer crossing list down to three that enclose the junction, then decides whether the
// junction stands. An emptied list is the signal to the caller to delete it.
void ChooseSurroundingTriangle(SKELETONPOINT* junction, CComplexToTwain& engine) {
    std::vector<CInterPoint> l = ToVector(junction->listInter);
    const dPOINT& p = junction->ptJunction;
    if (l.size() > 3) {
        // A concave corner is preferred as a fixed triangle vertex, then a crossing on a vertex;
        // the other two are searched among all remaining pairs.
        auto first = std::find_if(l.begin(), l.end(), [](const CInterPoint& c) { return c.nFlag == 2; });
        if (first == l.end()) first = std::find_if(l.begin(), l.end(), [](const CInterPoint& c) { return c.nFlag == 1; });
        if (first != l.end()) {
            const CInterPoint a = *first;
            l.erase(first);
            bool found = false;
            for (size_t i = 0; i < l.size() && !found; ++i) {
                for (size_t j = 0; j < l.size() && !found; ++j) {
                    if (i == j || !g_IsPointInTriangle(p, a.pt, l[i].pt, l[j].pt)) continue;
                    l = {a, l[i], l[j]};
                    found = true;
                }
            }
            // No pair encloses the point, so the fixed crossing is put back, now at the end, and
            // the list keeps its full length.
            if (!found) l.push_back(a);
        } else {
            // Not every triple is tried: each crossing q is combined with the two lowest other
            // indices, so q = 0 takes 1 and 2, q = 1 takes 0 and 2, and q = 3 takes 0 and 1.
            for (size_t q = 0; q < l.size(); ++q) {
                const size_t s1 = q == 0 ? 1 : 0;
                size_t s2 = 0;
                while (s2 == q || s2 == s1) ++s2;
                if (g_IsPointInTriangle(p, l[q].pt, l[s1].pt, l[s2].pt)) {
                    l = {l[q], l[s1], l[s2]};
                    break;
                }
            }
        }
    }
    CInterPoint t[3];
    for (size_t k = 0; k < 3 && k < l.size(); ++k) t[k] = l[k];
    g_SortInterPointsByStart(t, 3);
    bool keep = true;
    // Only crossings on one and the same outline can be rejected; a triple that touches several
    // outlines is kept.
    if (t[0].nLine == t[1].nLine && t[1].nLine == t[2].nLine) {
        // Example: segments 4-5, 5-6 and 6-7 make a and c true, so the junction is dropped.
        // Segments 4-5, 5-6 and 5-6 make a and b true, with the same result.
        const bool a = t[0].nEnd == t[1].nStart, b = t[2].nStart == t[1].nStart, c = t[2].nStart == t[1].nEnd,
                   s = t[0].nStart == t[1].nStart;
        if (a && (b || c))
            keep = false;  // the three lie on neighbouring segments: no junction
        else if (s && (b || c))
            keep = false;
        else if (t[0].nStart == t[2].nEnd && (b || c))
            keep = false;
        else if (t[0].nStart == 0 && t[2].nEnd == 0 && a)
            keep = false;
        else {
            // A point outside the triangle is still accepted if all three crossings lie within 1.5
            // times the distance to the nearest vertex.
            const double limit = 1.5 * g_GetNearestVertexDist(engine, p);
            const bool near = g_Distance(t[0].pt, p) <= limit && g_Distance(t[1].pt, p) <= limit &&
                              g_Distance(t[2].pt, p) <= limit;
            keep = g_IsPointInTriangle(p, t[0].pt, t[1].pt, t[2].pt) || near;
        }
    }
    if (!keep) l.clear();
    FromVector(l, junction->listInter);
}

void ReduceThreeBranchJunctions(CComplexToTwain& engine) {
    for (POSITION pos = engine.m_listJunction.GetHeadPosition(); pos;) {
        // The position is saved before stepping on, so that removing this node leaves pos on a
        // valid one.
        const POSITION at = pos;
        SKELETONPOINT* j = engine.m_listJunction.GetNext(pos);
        if (j->nBranch != 3) continue;
        ChooseSurroundingTriangle(j, engine);
        if (j->listInter.IsEmpty()) {
            engine.m_listJunction.RemoveAt(at);
            delete j;
        }
    }
}

// Joins only when exactly two crossings are shared. Two junctions with three crossings each then
// give 1 + 2 + 1 = 4, in the order own, shared, other, and the point moves halfway. The other
// junction is left unchanged for the caller to delete.
int JoinTwoJunctions(SKELETONPOINT* junction, SKELETONPOINT* other) {
    std::vector<CInterPoint> a = ToVector(junction->listInter), b = ToVector(other->listInter);
    std::vector<bool> sharedA(a.size(), false), sharedB(b.size(), false);
    std::vector<CInterPoint> shared;
    for (size_t i = 0; i < a.size(); ++i) {
        for (size_t k = 0; k < b.size(); ++k) {
            if (!SamePointAndKind(a[i].pt, b[k].pt)) continue;
            shared.push_back(a[i]);
            sharedA[i] = sharedB[k] = true;
        }
    }
    if (shared.size() != 2) return 0;
    std::vector<CInterPoint> joined;
    for (size_t i = 0; i < a.size(); ++i)
        if (!sharedA[i]) joined.push_back(a[i]);
    joined.insert(joined.end(), shared.begin(), shared.end());
    for (size_t k = 0; k < b.size(); ++k)
        if (!sharedB[k]) joined.push_back(b[k]);
    FromVector(joined, junction->listInter);
    junction->nBranch = (int)joined.size();
    junction->ptJunction.x = (junction->ptJunction.x + other->ptJunction.x) / 2;
    junction->ptJunction.y = (junction->ptJunction.y + other->ptJunction.y) / 2;
    return 1;
}

void JoinSharingJunctions(CComplexToTwain& engine) {
    JunctionList& list = engine.m_listJunction;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        SKELETONPOINT* j = list.GetAt(pos);
        bool joined = false;
        if (j->nBranch <= 3) {
            for (POSITION q = list.GetHeadPosition(); q;) {
                const POSITION at = q;
                SKELETONPOINT* k = list.GetNext(q);
                if (k == j || k->nBranch != 3 || !JoinTwoJunctions(j, k)) continue;
                // The outer position names j, which is never removed here, and its successor is
                // read only later, so k may even be the next entry.
                list.RemoveAt(at);
                delete k;
                joined = true;
                break;
            }
        }
        // A junction that joined is tried again against the whole list.
        if (!joined || j->nBranch > 3) list.GetNext(pos);
    }
}

void AnalyseJunctions(CComplexToTwain& engine) {
    JunctionList& list = engine.m_listJunction;
    // Runs from the tail. A merge removes only other entries, so pos stays valid, and as each
    // merge shortens the list the repeated attempts come to an end.
    for (POSITION pos = list.GetTailPosition(); pos;) {
        SKELETONPOINT* j = list.GetAt(pos);
        const double r = g_GetNearestVertexDist(engine, j->ptJunction);
        if (MergeCloseJunctions(engine, j)) continue;  // its point and count changed: again
        if (!ProbeJunction(engine, j, r)) {
            const POSITION at = pos;
            list.GetPrev(pos);
            list.RemoveAt(at);
            delete j;
            continue;
        }
        ReduceCrossingsPerOutline(engine, j, r);
        PairCrossingsToCorners(engine, j, r);
        bool allCorners = true;
        // An empty crossing list also passes as all corners and sets the branch count to 0.
        for (POSITION q = j->listInter.GetHeadPosition(); q;) allCorners &= j->listInter.GetNext(q).nFlag >= 2;
        if (allCorners) j->nBranch = (int)j->listInter.GetCount();
        list.GetPrev(pos);
    }
    // Joining comes after the reduction because it compares the thinned lists, and before the
    // corner selection because a joined junction can have four branches and then takes the other
    // route below.
    ReduceThreeBranchJunctions(engine);
    JoinSharingJunctions(engine);
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        SKELETONPOINT* j = list.GetNext(pos);
        if (j->nBranch == 3) {
            SelectCornersOfThreeBranch(j, engine);
            CompleteThreeBranch(j, engine);
        } else if (j->nBranch >= 4) {
            OrderCornersAroundJunction(j);
        }
    }
}

}  // namespace cambrin
