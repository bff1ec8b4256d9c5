// Outline vertex insertion: every corner point becomes a vertex of its outline, so that split
// lines and columns can cut there.
#include <algorithm>
#include <vector>

#include "engine.h"

namespace cambrin {

namespace {

// Splits the cubic from vertex i through i + 1, i + 2 to vertex `end` at the corner point; the
// corner node becomes vertex i + 3.
void InsertIntoCubic(std::vector<dPOINT>& v, int i, int end, const CInterPoint& c, BYTE select) {
    // The last point comes from `end` rather than i + 3, so that a cubic closing the outline can
    // finish at vertex 0.
    const dPOINT q[4] = {v[(size_t)i], v[(size_t)i + 1], v[(size_t)i + 2], v[(size_t)end]};
    double t;
    dPOINT s[7];
    // When either step fails the outline stays as it was, without the new vertex.
    if (!g_GetCubicParamOfPoint(c.pt, q, 1.0, t) || !g_SplitCubicAtParam(t, q, s)) return;
    // The two old controls take the outer split points s[1] and s[5], and the three new nodes go
    // between them. With i = 4 the result is s[1] at 5, s[2] at 6, the corner at 7, s[4] at 8 and
    // s[5] at 9.
    v[(size_t)i + 1].x = s[1].x;
    v[(size_t)i + 1].y = s[1].y;
    v[(size_t)i + 2].x = s[5].x;
    v[(size_t)i + 2].y = s[5].y;
    v[(size_t)i + 2].nType = TPOINT_CONTROL;
    // The corner keeps the coordinates of c.pt instead of the computed split point, because
    // ReindexCornerPoint later looks for them with a tolerance of 1e-15.
    const dPOINT inserted[3] = {dPOINT(s[2].x, s[2].y, TPOINT_CONTROL), dPOINT(c.pt.x, c.pt.y, TPOINT_CORNER, select),
                                dPOINT(s[4].x, s[4].y, TPOINT_CONTROL)};
    v.insert(v.begin() + i + 2, inserted, inserted + 3);
}

}  // namespace

// Regroups the crossings by outline, sorts each group by start index and refills the junction's
// own list. A crossing whose nLine matches no outline is dropped.
void CComplexToTwain::SortJunctionCrossings(const CComplexToTwain& engine, SKELETONPOINT* junction) {
    std::vector<std::vector<CInterPoint>> buckets;
    std::vector<int> numbers;
    for (POSITION p = engine.m_listOutline.GetHeadPosition(); p;) {
        numbers.push_back(engine.m_listOutline.GetNext(p)->m_nLine);
        buckets.emplace_back();
    }
    for (POSITION p = junction->listInter.GetHeadPosition(); p;) {
        const CInterPoint& c = junction->listInter.GetNext(p);
        for (size_t k = 0; k < numbers.size(); ++k)
            if (numbers[k] == c.nLine) {
                buckets[k].push_back(c);
                break;
            }
    }
    // Outline number order; a bucket's outline sits at the position of its number after the
    // construction's renumbering.
    std::vector<size_t> order(buckets.size());
    // Positions are sorted instead of the buckets, so numbers and buckets stay aligned: numbers 2,
    // 0, 1 give the order 1, 2, 0.
    for (size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return numbers[a] < numbers[b]; });
    junction->listInter.RemoveAll();
    for (size_t k : order) {
        g_SortInterPointsByStart(buckets[k].data(), (int)buckets[k].size());
        for (CInterPoint& c : buckets[k]) junction->listInter.AddTail(c);
    }
}

// Works on a copy: with an unknown outline or no matching vertex the corner comes back unchanged.
CInterPoint ReindexCornerPoint(const CComplexToTwain& engine, const CInterPoint& corner) {
    CInterPoint c = corner;
    const SUNKENLINE* o = g_FindOutline(engine, c.nLine);
    if (!o) return c;
    int k = 0;
    for (POSITION p = o->m_listPoint.GetHeadPosition(); p; ++k) {
        const dPOINT& v = o->m_listPoint.GetNext(p);
        if (g_Distance(v, c.pt) < 1e-15) {
            // Equal start and end indices say that the corner is on a vertex, no longer between
            // two.
            c.nStart = c.nEnd = k;
            if (c.nFlag == 0) c.nFlag = 1;
            c.pt = v;
            break;
        }
    }
    return c;
}

void InsertCornerVertices(CComplexToTwain& engine) {
    // Corners of all junctions are gathered here, since several junctions may cut one outline and
    // the insertion order must hold across them. The junctions' own lists keep their order.
    SKELETONPOINT scratch;
    for (POSITION p = engine.m_listJunction.GetHeadPosition(); p;) {
        const SKELETONPOINT* j = engine.m_listJunction.GetNext(p);
        for (POSITION q = j->listInter.GetHeadPosition(); q;) {
            CInterPoint c = j->listInter.GetNext(q);
            scratch.listInter.AddTail(c);
        }
    }
    CComplexToTwain::SortJunctionCrossings(engine, &scratch);
    // From the tail, so that within one outline the higher indices go first and the lower stay valid.
    for (POSITION p = scratch.listInter.GetTailPosition(); p;) {
        const CInterPoint& c = scratch.listInter.GetPrev(p);
        if (c.nFlag != 0) continue;
        SUNKENLINE* o = g_FindOutline(engine, c.nLine);
        if (!o) continue;
        std::vector<dPOINT> v = g_ToVector(o->m_listPoint);
        const int n = (int)v.size(), i = c.nStart, e = c.nEnd;
        if (i < 0 || i >= n) continue;
        // A straight edge takes the corner between its two vertices.
        if (e == i + 1 && e < n) {
            v.insert(v.begin() + i + 1, dPOINT(c.pt.x, c.pt.y, TPOINT_CORNER, c.pt.bSelect));
        } else if (e != 0 && e != i + 1) {
            // Any other segment that does not end at vertex 0 must be a cubic, with exactly two
            // controls between its ends.
            if (e != i + 3 || e >= n) continue;
            InsertIntoCubic(v, i, e, c, c.pt.bSelect);
        } else if (e == 0 && i == n - 1) {
            // The closing edge runs from the last vertex to vertex 0, so appending puts the corner
            // on it and shifts no index.
            v.push_back(dPOINT(c.pt.x, c.pt.y, TPOINT_CORNER, c.pt.bSelect));
        } else if (e == 0) {
            // A closing cubic has its controls at i + 1 and i + 2 and ends at vertex 0, so both
            // controls must exist.
            if (i + 2 >= n) continue;
            InsertIntoCubic(v, i, 0, c, 1);
        } else {
            continue;
        }
        g_FromVector(v, o->m_listPoint);
    }
    // Insertions have shifted the indices, so they are looked up again only after the last one.
    for (POSITION p = engine.m_listJunction.GetHeadPosition(); p;) {
        SKELETONPOINT* j = engine.m_listJunction.GetNext(p);
        for (POSITION q = j->listInter.GetHeadPosition(); q;) {
            CInterPoint& c = j->listInter.GetNext(q);
            const CInterPoint r = ReindexCornerPoint(engine, c);
            c.nLine = r.nLine;
            c.nStart = r.nStart;
            c.nEnd = r.nEnd;
            c.pt = r.pt;
            // A nonzero flag on every corner makes a second run of this function skip them all.
            c.nFlag = r.nFlag != 0 ? r.nFlag : 1;
        }
    }
}

}  // namespace cambrin
