/*
 * Edits a finished stitch list in place while row groups keep pointing into it by POSITION. One
 * pass lays groups over pairs of plain stitches, the splitting passes insert crossings between
 * existing stitches, and the clean-up passes remove or merge inner stitches that lie too close.
 * Neighbouring groups can share an end stitch, so the clean-up gathers the ends of all groups
 * before it removes anything and keeps those nodes. Insertion leaves the old nodes in place, which
 * lets a walk hold the next old stitch while cuts are added before it.
 */
#include "row_groups.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace tessaro {

namespace {

double Dist(const STITCH_PT& a, const STITCH_PT& b) { return std::hypot(b.x - a.x, b.y - a.y); }

bool SamePlace(const STITCH_PT& a, const STITCH_PT& b) {
    return std::fabs(a.x - b.x) <= 1e-6 && std::fabs(a.y - b.y) <= 1e-6;
}

bool HasLines(const FILL_PARAM& params) { return params.bUserSplitOn && !params.lstUserSplits.IsEmpty(); }

// Inserts the crossings of a->b right after a, in order. Returns the position of b as it was.
void CutStitch(CList<STITCH_PT>& stitches, POSITION a, POSITION b, const SplitPolylines& lines) {
    const STITCH_PT& sa = stitches.GetAt(a);
    const STITCH_PT& sb = stitches.GetAt(b);
    CList<STITCH_PT> cuts;
    g_GetStitchLineCrossings(sa.x, sa.y, sb.x, sb.y, lines, cuts);
    POSITION at = a;
    // The insertion point moves on with each crossing; inserting them all directly after a would
    // reverse their order.
    for (POSITION p = cuts.GetHeadPosition(); p;) at = stitches.InsertAfter(at, cuts.GetNext(p));
}

// Group ends are what later passes and callers hold on to; the clean-up passes never remove them.
std::unordered_set<POSITION> GroupEnds(const CList<GROUP_INFO>& groups) {
    std::unordered_set<POSITION> ends;
    for (POSITION p = groups.GetHeadPosition(); p;) {
        const GROUP_INFO& g = groups.GetNext(p);
        // A null end may enter the set too, but the passes look up only positions they have walked
        // to.
        ends.insert(g.First);
        ends.insert(g.Last);
    }
    return ends;
}

}  // namespace

// Each pair shares its second stitch with the next: three type-0 stitches give (1, 2) with parity
// 0 and (2, 3) with parity 1. Another type breaks the run without flipping parity, so types 0, 0,
// 4, 0, 0 give two groups, with parity 0 and 1.
void g_AddPlainRowGroups(CList<STITCH_PT>& stitches, CList<GROUP_INFO>& groups, int part) {
    POSITION a = stitches.GetHeadPosition();
    if (part == 1 && !groups.IsEmpty()) {
        // Starting one past the last group's end leaves the stitch that joins the two parts
        // without a group. If that Last is null, nothing is added.
        a = groups.GetTail().Last;
        if (a) stitches.GetNext(a);
    }
    BYTE parity = 0;
    while (a) {
        POSITION b = a;
        stitches.GetNext(b);
        if (!b) break;
        if (stitches.GetAt(a).nStitchType == 0 && stitches.GetAt(b).nStitchType == 0) {
            GROUP_INFO g;
            g.First = a;
            g.Last = b;
            g.bGroupFlag = (BYTE)part;
            g.bGroupKind = parity;
            groups.AddTail(g);
            parity ^= 1;
        }
        a = b;
    }
}

SplitPolylines g_FlattenSplitLines(const CList<GROUPLINE*>& lines) {
    SplitPolylines flat;
    for (POSITION p = lines.GetHeadPosition(); p;) {
        const GROUPLINE* line = lines.GetNext(p);
        if (!line) continue;
        const bool closed = line->bKind == 1;
        CList<dPOINT> pts;
        g_FlattenCurveDPointList(line->lstPoints, closed ? 1 : 0, pts);
        std::vector<dPOINT> poly;
        poly.reserve((size_t)pts.GetCount() + 1);
        for (POSITION q = pts.GetHeadPosition(); q;) poly.push_back(pts.GetNext(q));
        // A closed line of only two points is left open, because the closing segment would retrace
        // the first and each crossing would be found twice.
        if (closed && poly.size() > 2) {
            const dPOINT& f = poly.front();
            const dPOINT& l = poly.back();
            if (std::fabs(f.x - l.x) > 1e-6 || std::fabs(f.y - l.y) > 1e-6) poly.push_back(f);
        }
        if (poly.size() >= 2) flat.push_back(std::move(poly));
    }
    return flat;
}

void g_GetStitchLineCrossings(double ax, double ay, double bx, double by, const SplitPolylines& lines,
                              CList<STITCH_PT>& out) {
    const dPOINT a(ax, ay), b(bx, by);
    struct Cut {
        double dist;
        dPOINT at;
    };
    std::vector<Cut> cuts;
    for (const auto& poly : lines) {
        for (size_t i = 0; i + 1 < poly.size(); ++i) {
            dPOINT x;
            if (g_GetSegmentCrossing(a, b, poly[i], poly[i + 1], x)) cuts.push_back({std::hypot(x.x - ax, x.y - ay), x});
        }
    }
    // Cuts are gathered line by line, so crossings found at 70 and then 30 from a have to become
    // 30, 70 before they can be inserted along the stitch. Equal distances keep the order of the
    // lines.
    std::stable_sort(cuts.begin(), cuts.end(), [](const Cut& l, const Cut& r) { return l.dist < r.dist; });
    for (const Cut& c : cuts) out.AddTail(STITCH_PT(c.at.x, c.at.y, 0, 1));
}

void g_SplitRowGroupsAtLines(const FILL_PARAM& params, CList<STITCH_PT>& stitches, CList<GROUP_INFO>& groups) {
    if (!HasLines(params)) return;
    const SplitPolylines lines = g_FlattenSplitLines(params.lstUserSplits);
    for (POSITION g = groups.GetHeadPosition(); g;) {
        const GROUP_INFO& group = groups.GetNext(g);
        if (params.bUserSplitAlternate && group.bGroupKind != 1) continue;
        POSITION a = group.First;
        // A null Last, or one that does not follow First, does not stop this walk; it then runs to
        // the end of the list.
        while (a && a != group.Last) {
            POSITION b = a;
            stitches.GetNext(b);
            if (!b) break;
            CutStitch(stitches, a, b, lines);
            // b was taken before the cut, so the walk steps over the new crossings and does not
            // test the pieces against the lines again.
            a = b;
        }
    }
}

void g_SplitStitchesAtLines(const FILL_PARAM& params, CList<STITCH_PT>& stitches) {
    if (!HasLines(params)) return;
    const SplitPolylines lines = g_FlattenSplitLines(params.lstUserSplits);
    POSITION a = stitches.GetHeadPosition();
    if (params.bUserSplitAlternate && a) stitches.GetNext(a);
    while (a) {
        POSITION b = a;
        stitches.GetNext(b);
        if (!b) break;
        CutStitch(stitches, a, b, lines);
        a = b;
        // With five stitches, 2-3 is cut, 3-4 is passed over and 4-5 is cut. Cuts do not upset
        // this count, since b is a node of the old list.
        if (params.bUserSplitAlternate) stitches.GetNext(a);
    }
}

// The first walk measures from the last kept stitch K, not from the direct neighbour, so a run of
// tiny stitches is thinned rather than lost. The second comes back from L, which the first never
// measures against. With threshold 5 and stitches at 0, 3, 6, 20 and 23, the first walk drops 3
// and the second drops 20.
void g_DropShortGroupStitches(CList<STITCH_PT>& stitches, CList<GROUP_INFO>& groups, double threshold) {
    const std::unordered_set<POSITION> ends = GroupEnds(groups);
    for (POSITION g = groups.GetHeadPosition(); g;) {
        const GROUP_INFO& group = groups.GetNext(g);
        const POSITION F = group.First, L = group.Last;
        if (!F || !L) continue;
        POSITION K = F;
        POSITION n = F;
        stitches.GetNext(n);
        while (n && n != L) {
            // The neighbour is read first, because RemoveAt destroys the node that n stands on.
            POSITION next = n;
            stitches.GetNext(next);
            if (!ends.count(n) && Dist(stitches.GetAt(n), stitches.GetAt(K)) <= threshold)
                stitches.RemoveAt(n);
            else
                K = n;
            n = next;
        }
        n = L;
        stitches.GetPrev(n);
        while (n && n != F) {
            POSITION prev = n;
            stitches.GetPrev(prev);
            if (ends.count(n) || Dist(stitches.GetAt(n), stitches.GetAt(L)) > threshold) break;
            stitches.RemoveAt(n);
            n = prev;
        }
    }
}

// The walk holds a stitch a and folds close followers into it, so a can move and the next distance
// is taken from its new place. Group ends keep their nodes, but their coordinates may change. A
// distance equal to the threshold counts as far here, though as close in g_DropShortGroupStitches.
void g_MergeCloseGroupStitches(CList<STITCH_PT>& stitches, CList<GROUP_INFO>& groups, double threshold) {
    const std::unordered_set<POSITION> ends = GroupEnds(groups);
    for (POSITION g = groups.GetHeadPosition(); g;) {
        const GROUP_INFO& group = groups.GetNext(g);
        if (!group.First || !group.Last) continue;
        if (SamePlace(stitches.GetAt(group.First), stitches.GetAt(group.Last))) continue;
        const bool backwards = group.bGroupKind == 1;
        const POSITION nearEnd = backwards ? group.Last : group.First;
        const POSITION farEnd = backwards ? group.First : group.Last;
        // p is a copy, so stepping leaves the caller's a where it is.
        auto step = [&](POSITION p) {
            if (backwards)
                stitches.GetPrev(p);
            else
                stitches.GetNext(p);
            return p;
        };
        POSITION a = nearEnd;
        while (a) {
            POSITION b = step(a);
            if (!b) break;
            STITCH_PT& sa = stitches.GetAt(a);
            STITCH_PT& sb = stitches.GetAt(b);
            const bool close = Dist(sa, sb) < threshold;
            if (b == farEnd) {
                // The far end has to survive, so here a is the one removed. With equal types at 27
                // and 30 and a threshold of 5, the end moves to 28.5; with different types it
                // stays at 30.
                if (close && a != nearEnd && !ends.count(a)) {
                    if (sa.nStitchType == sb.nStitchType) {
                        sb.x = (sa.x + sb.x) / 2;
                        sb.y = (sa.y + sb.y) / 2;
                    }
                    stitches.RemoveAt(a);
                }
                break;
            }
            if (!close) {
                a = b;
            } else if (sb.nStitchType == 4 && sa.nStitchType != 4 && a != nearEnd) {
                // The type-4 stitch takes over without being moved; an a that is itself a group
                // end stays beside it.
                if (!ends.count(a)) stitches.RemoveAt(a);
                a = b;
            } else if (ends.count(b)) {
                // This stitch is an end of some group and cannot be folded into a, so the walk
                // goes on from it.
                a = b;
            } else {
                // With threshold 5 and equal types at 10, 13 and 15, a moves to 11.5 and then to
                // 13.25. With different types a keeps its place, and b is removed either way.
                if (sa.nStitchType == sb.nStitchType) {
                    sa.x = (sa.x + sb.x) / 2;
                    sa.y = (sa.y + sb.y) / 2;
                }
                stitches.RemoveAt(b);
            }
        }
    }
}

}  // namespace tessaro
