/*
 * Changes finished fill lines in two independent passes. g_OffsetRowEnds shifts row ends along
 * their own rows, the start side before the end side, by fractions from a table or from Draw.
 * g_SplitLinesAtUserLines walks the segments of the chosen lines, has g_GetUserSplitCrossings find
 * and sort the crossings for each, and links them into the shared point list. The fill lines hold
 * nodes of that list, so points added between First and Last belong to the line at once.
 */
#include "rowends.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "common/fillgeom.h"
#include "common/stitchgeom.h"
#include "common/stitchparam.h"

namespace plorwin {

namespace {
constexpr int kTableSize = 10;
constexpr int kMaxDraws = 1000;

// One side of the row-end block.
struct Side {
    int mode;
    int count;
    const double* table;
    double high, low, spread;
    bool atStart;
};

// The kernel's repeatable generator: every side starts from the same state.
struct Draw {
    double x = 0.11;
    // Draws again while the value lies closer to the previous one than spread times the range, so
    // that neighbouring rows differ visibly; after kMaxDraws the last draw is taken as it is. From
    // x = 0.11 the first v is 14074.83, which with high 0.5 and low 0.1 gives f of about 0.186.
    double Next(double high, double low, double spread, double previous) {
        double f = 0;
        for (int n = 0; n < kMaxDraws; ++n) {
            const double v = x * 2053 + 13849;
            x = v - 65536 * std::trunc(v / 65536);
            f = x / 65536 * (high - low) + low;
            if (!((high - low) * spread > std::fabs(f - previous))) break;
        }
        return f;
    }
};

// f is a fraction of the row's present length: positive values shorten the row, negative ones
// lengthen it. As the start side is moved first, 0.25 on both sides turns a row from 0 to 100 into
// 25 to 81.25, the second step being taken from 75.
void Move(FILL_LINE& row, double f, bool atStart) {
    tagSunkenPoint& s = *PointOf(row.First);
    tagSunkenPoint& e = *PointOf(row.Last);
    if (atStart) {
        s.x += (e.x - s.x) * f;
        s.y += (e.y - s.y) * f;
    } else {
        e.x += (s.x - e.x) * f;
        e.y += (s.y - e.y) * f;
    }
}

// Mode 2 moves all rows that are not skipped. The other modes move a run of rows and then leave
// one in place, which restarts the count: with count 3, rows 1 to 3 move, row 4 stays and row 5
// begins the next run. In table mode the run is capped at kTableSize, so the index stays within
// the table.
void OffsetSide(const Side& side, LINKLIST& lines) {
    Draw random;
    const int tableCount = std::min(side.count, kTableSize);
    int i = 0;
    double w = 0;
    for (LINKNODE* n = lines.Head; n; n = n->Next) {
        FILL_LINE& row = *DataOf<FILL_LINE>(n);
        if (row.Kind == 2 || !row.First || !row.Last) continue;
        if (side.mode == 2) {
            w = random.Next(side.high, side.low, side.spread, w);
            Move(row, w, side.atStart);
        } else if (side.mode == 1) {
            if (i < side.count) {
                w = random.Next(side.high, side.low, side.spread, w);
                Move(row, w, side.atStart);
                ++i;
            } else {
                i = 0;
            }
        } else {
            if (i < tableCount) {
                Move(row, side.table[i], side.atStart);
                ++i;
            } else {
                i = 0;
            }
        }
    }
}

// At the cap of 0.3 the band refused around the previous value covers at most 0.6 of the range, so
// a redraw in Draw still has room to succeed. A negative setting means 0.1.
double Spread(double v) { return v < 0 ? 0.1 : std::min(v, 0.3); }

bool Chosen(const FILL_LINE& l) { return l.Kind == 0 || l.Kind == 7 || l.Kind == 8; }

// Crossings not yet linked into a point list are freed with it.
struct OwnedCrossings : CList<tagSunkenPoint*> {
    ~OwnedCrossings() {
        while (!IsEmpty()) delete RemoveHead();
    }
};
}  // namespace

int g_OffsetRowEnds(const FILL_PARAM& p, LINKLIST& lines) {
    const Side start{p.nSawtoothTypeA, p.nSawtoothCountA, p.dSawtoothRatioA, p.dSawtoothMaxA, p.dSawtoothMinA,
                     Spread(p.dSawtoothRandomA), true};
    const Side end{p.nSawtoothTypeB, p.nSawtoothCountB, p.dSawtoothRatioB, p.dSawtoothMaxB, p.dSawtoothMinB,
                   Spread(p.dSawtoothRandomB), false};
    if (p.bSawtoothSides == 0 || p.bSawtoothSides == 1) OffsetSide(start, lines);
    if (p.bSawtoothSides == 0 || p.bSawtoothSides == 2) OffsetSide(end, lines);
    return 1;
}

// The nodes of the list stay and have their pointers rewritten in sorted order, so ownership of
// the points does not change.
void g_SortPointPtrsByDistance(const tagSunkenPoint& p, CList<tagSunkenPoint*>& list) {
    std::vector<tagSunkenPoint*> v;
    for (POSITION pos = list.GetHeadPosition(); pos;) v.push_back(list.GetNext(pos));
    auto d = [&](const tagSunkenPoint* a) { return std::hypot(a->x - p.x, a->y - p.y); };
    std::stable_sort(v.begin(), v.end(), [&](const tagSunkenPoint* a, const tagSunkenPoint* b) { return d(a) < d(b); });
    POSITION pos = list.GetHeadPosition();
    for (tagSunkenPoint* q : v) list.GetNext(pos) = q;
}

void g_GetUserSplitCrossings(const tagSunkenPoint& p, const tagSunkenPoint& q, const CGroupLineList& splits,
                             CList<tagSunkenPoint*>& out) {
    const dPOINT a(p.x, p.y), b(q.x, q.y);
    for (POSITION pos = splits.GetHeadPosition(); pos;) {
        const GROUPLINE* line = splits.GetNext(pos);
        if (!line) continue;
        CList<dPOINT> flat;
        if (line->bKind == 1) g_FlattenCurveDPointList(line->lstPoints, 0, flat);
        const CList<dPOINT>& pts = line->bKind == 1 ? flat : line->lstPoints;
        POSITION at = pts.GetHeadPosition();
        if (!at) continue;
        dPOINT prev = pts.GetNext(at);
        while (at) {
            const dPOINT cur = pts.GetNext(at);
            dPOINT x;
            if (g_GetCrossPtOfTwoSegByLines(a, b, prev, cur, x)) {
                auto c = std::make_unique<tagSunkenPoint>(tagSunkenPoint::At(x.x, x.y));
                out.AddTail(c.get());
                c.release();  // out holds it now
            }
            prev = cur;
        }
    }
    // The sort covers the whole of out, including points the caller had put there before.
    g_SortPointPtrsByDistance(p, out);
}

void g_SplitLinesAtUserLines(const FILL_PARAM& param, LINKLIST& points, LINKLIST& lines, int alternate) {
    if (!param.bUserSplitOn || param.lstUserSplits.IsEmpty()) return;
    int inRun = 0;  // place of the line in its run of rows
    for (LINKNODE* n = lines.Head; n; n = n->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(n);
        bool chosen;
        if (param.bUserSplitAlternate == 0) {
            chosen = Chosen(l);
        } else if (!alternate) {
            chosen = l.Kind == 8;
        } else if (l.Kind == 0 || l.Kind == 7) {
            // Takes the second, fourth and further even rows of a run; a line of another Kind ends
            // the run. For Kinds 0, 0, 0, 2, 0, 0 these are the second and the sixth line.
            chosen = ++inRun % 2 == 0;
        } else {
            inRun = 0;
            chosen = false;
        }
        if (!chosen || !l.First || !l.Last) continue;
        // q is read before the insertions and becomes the next p, so new points are not split
        // again.
        for (LINKNODE* p = l.First; p && p != l.Last;) {
            LINKNODE* q = p->Next;
            if (!q) break;
            OwnedCrossings cross;
            g_GetUserSplitCrossings(*PointOf(p), *PointOf(q), param.lstUserSplits, cross);
            LINKNODE* at = p;
            // Each crossing is linked into the points before the list lets it go.
            while (!cross.IsEmpty()) {
                at = points.InsertAfter(at, cross.GetHead());
                cross.RemoveHead();
            }
            p = q;
        }
    }
}

}  // namespace plorwin
