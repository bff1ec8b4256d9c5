/*
 * Turns a region into tatami stitches. The region is decomposed into groups of rows, the groups
 * are put in sewing order, and that order is flattened into lines: rows, plus travel runs (Kind 2)
 * between them. Stitches are then placed along each row by the chosen style and the lines go to
 * the stitch list. A line is only a First and a Last node in one shared points list, so row ends
 * are adjusted before placement measures them. Grid styles count from one origin common to all
 * rows, while the random style follows the sewing direction.
 */
#include "tatami_fill.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ctime>
#include <vector>

#include "common/kernelguard.h"
#include "kernel_lists.h"
#include "library_frame.h"
#include "regions.h"
#include "rowends.h"
#include "scanlines.h"
#include "sewingorder.h"
#include "tatami_oneway.h"

namespace plorwin {

namespace {

constexpr double kEps = 1e-6;

std::atomic<TATAMI_SEED_SOURCE> s_seedSource{nullptr};

struct OWNED_LINES : LINKLIST {
    ~OWNED_LINES() { RemoveAllLines(); }
};

double Dist(const tagSunkenPoint& a, const tagSunkenPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

tagSunkenPoint NewPoint(double x, double y) {
    tagSunkenPoint p;
    p.Reset();
    p.StitchMark = 0;
    p.x = x;
    p.y = y;
    return p;
}

// Appends copies of first..last to points and a line over them.
FILL_LINE* AddLine(LINKLIST& points, LINKLIST& lines, const std::vector<tagSunkenPoint>& pts, BYTE kind) {
    auto* line = DataOf<FILL_LINE>(lines.AddTail(std::make_unique<FILL_LINE>()));
    line->Kind = kind;
    for (const tagSunkenPoint& p : pts) {
        LINKNODE* n = points.AddTail(std::make_unique<tagSunkenPoint>(p));
        if (!line->First) line->First = n;
        line->Last = n;
    }
    return line;
}

// A row line over copies of the row's points, its two ends cut points (stitch type 6).
FILL_LINE* AddRow(LINKLIST& points, LINKLIST& lines, const FILL_SEGMENT& row, int group, BYTE forward, BYTE edge) {
    // Copies the points, so that placing stitches later leaves the group's own rows untouched. The
    // step's number goes to CutLine and the row's own number to Piece, which picks the row's shift
    // in the grid styles.
    auto* line = DataOf<FILL_LINE>(lines.AddTail(std::make_unique<FILL_LINE>()));
    line->Kind = 0;
    for (LINKNODE* n = row.First; n; n = n->Next) {
        LINKNODE* m = points.AddTail(std::make_unique<tagSunkenPoint>(*PointOf(n)));
        if (!line->First) line->First = m;
        line->Last = m;
        if (n == row.Last) break;
    }
    if (line->First) {
        PointOf(line->First)->StitchType = 6;
        PointOf(line->Last)->StitchType = 6;
    }
    line->Forward = forward;
    line->CutLine = group;
    line->Piece = row.CutLine;
    line->RowPiece = 0;
    line->LeadIn = edge;
    return line;
}

void AddTravel(LINKLIST& points, LINKLIST& lines, const std::vector<tagSunkenPoint>& pts) {
    if (pts.empty()) return;
    FILL_LINE* line = AddLine(points, lines, pts, 2);
    line->Forward = 1;
    line->CutLine = -1;
    line->Piece = 0;
}

const tagSunkenPoint& FirstOf(const FILL_SEGMENT& row) { return *PointOf(row.First); }
const tagSunkenPoint& LastOf(const FILL_SEGMENT& row) { return *PointOf(row.Last); }

}  // namespace

// Walks the steps in sewing order and writes each step's travel before its rows. The rows are
// reversed when the group is sewn backwards, so an index into them is a sewing position, not the
// place in the group.
void g_BuildRowLines(LINKLIST& groups, double travelDistance, const LINE_END& end, int travelOffset, LINKLIST& steps,
                     LINKLIST& points, LINKLIST& lines, bool nearEnd) {
    for (LINKNODE* sn = steps.Head; sn; sn = sn->Next) {
        ORDER_STEP& step = *DataOf<ORDER_STEP>(sn);
        if (step.Travel.Head) {
            std::vector<tagSunkenPoint> travel;
            for (LINKNODE* n = step.Travel.Head; n; n = n->Next) travel.push_back(*PointOf(n));
            AddTravel(points, lines, travel);
        }
        FILL_GROUP* group = DataOf<FILL_GROUP>(step.Group);
        if (!group) continue;
        std::vector<FILL_SEGMENT*> rows;
        for (LINKNODE* n = group->Rows.Head; n; n = n->Next) rows.push_back(DataOf<FILL_SEGMENT>(n));
        if (rows.empty()) continue;
        const FILL_SEGMENT* groupFirst = rows.front();
        const FILL_SEGMENT* groupLast = rows.back();
        if (!step.Forward) std::reverse(rows.begin(), rows.end());
        const int k = (int)rows.size();
        // Rows alternate in direction: with StartAtRowStart 1, positions 0, 2, 4 run First to Last
        // and 1, 3 run back.
        auto stepDir = [&](int i) -> BYTE { return (i % 2 == 0) == (step.StartAtRowStart == 1) ? 1 : 0; };

        int e = -1;
        if (step.Group == end.Group && end.Row)
            for (int i = 0; i < k; ++i)
                if (rows[i] == DataOf<FILL_SEGMENT>(end.Row)) e = i;
        if (e < 0) {
            for (int i = 0; i < k; ++i) {
                const BYTE edge = (rows[i] == groupFirst || rows[i] == groupLast) ? 1 : 0;
                AddRow(points, lines, *rows[i], step.Number, stepDir(i), edge);
            }
            continue;
        }

        // The end group: sewn up to the turn row, then a travel over the remaining rows to the
        // group's final row, from which they are sewn back so that the end row comes last and
        // finishes at the end point's side. With nearEnd an end row that is the first row taken
        // is not sewn first: the travel leaves from the group's entry and all rows come back.
        const BYTE edge = groups.Count == 1 ? 1 : 0;
        const bool allBack = nearEnd && e == 0;
        // Five rows with e = 2 give turn = 1: rows 0 and 1 are sewn out, the travel crosses 2 and
        // 3 to reach 4, and 4, 3, 2 are sewn back.
        const int turn = e > 0 ? e - 1 : e;
        // Directions are fixed from the end row outwards. With AtFirst set, the end row runs Last
        // to First and so finishes at its First; each later row takes the opposite of the one
        // before, so the way back still alternates.
        std::vector<BYTE> dir(k);
        for (int i = 0; i < k; ++i) {
            if (i < e) dir[i] = stepDir(i);
            else if (i == e) dir[i] = end.AtFirst ? 0 : 1;
            else dir[i] = dir[i - 1] ? 0 : 1;
        }
        if (!allBack)
            for (int i = 0; i <= turn; ++i) AddRow(points, lines, *rows[i], step.Number, dir[i], edge);
        if (turn == k - 1) {  // no row after the turn row: nothing to sew back
            if (allBack) AddRow(points, lines, *rows[e], step.Number, dir[e], edge);
            continue;
        }

        std::vector<tagSunkenPoint> travel;
        const FILL_SEGMENT& turnRow = *rows[turn];
        // Where the needle is: the turn row's sewing end, or the entry of the group.
        const BYTE leave = allBack ? (stepDir(0) ? 0 : 1) : dir[turn];
        travel.push_back(leave ? LastOf(turnRow) : FirstOf(turnRow));
        BYTE flipped = leave;
        const FILL_SEGMENT* lastPassed = nullptr;
        for (int i = turn + 1; i < k - 1; ++i) {
            const tagSunkenPoint& a = FirstOf(*rows[i]);
            const tagSunkenPoint& b = LastOf(*rows[i]);
            tagSunkenPoint p = a;
            // The distance from First applies only to rows longer than it, where the point still
            // falls inside the row; the others are crossed at the middle.
            if (g_RandomSwitch != 0 && travelOffset && Dist(a, b) > travelDistance)
                g_GetPointAtDistance(a, b, travelDistance, p);
            else
                g_GetMidPointOfTwoPts(a, b, p);
            travel.push_back(p);
            flipped = flipped ? 0 : 1;
            lastPassed = rows[i];
        }
        const FILL_SEGMENT& finalRow = *rows[k - 1];
        // The travel lands where the final row's sewing starts.
        const bool finalAtLast = nearEnd ? dir[k - 1] == 0 : flipped != 0;
        const tagSunkenPoint finalEnd = finalAtLast ? LastOf(finalRow) : FirstOf(finalRow);
        travel.push_back(finalEnd);
        if (leave) travel.push_back(finalEnd);
        else if (lastPassed) travel.push_back(!nearEnd || finalAtLast ? LastOf(*lastPassed) : FirstOf(*lastPassed));
        // Ends copied from rows bring their own StitchType along, which must not turn travel
        // points into cut points.
        for (tagSunkenPoint& p : travel) p.StitchType = 0;
        AddTravel(points, lines, travel);
        // The rows after the turn row, sewn back from the final row.
        for (int i = k - 1; i > turn || (allBack && i == turn); --i)
            AddRow(points, lines, *rows[i], step.Number, dir[i], edge);
    }
}

namespace {

using Placement = TATAMI_PLACEMENT;
using RowFrame = ROW_FRAME;

bool IsRow(const FILL_LINE& l) { return l.Kind != 2; }

// The line that decides whether a row turns into another row: the next one, for the last line
// the one before.
FILL_LINE* NeighbourOf(LINKNODE* ln) {
    LINKNODE* n = ln->Next ? ln->Next : ln->Prev;
    return n ? DataOf<FILL_LINE>(n) : nullptr;
}

// Gives the position from which a row starting at M is filled, on the grid of all k * L - S. The
// sign of M needs two branches because trunc rounds towards zero. With S = 3 and L = 10, M = 25
// gives k = 1.8 and 7 + 2 * 10 = 27; M = -25 gives k = -2.2 and -20 - 3 = -23. A start less than
// 0.001 of a pitch past a grid position is used as it is. L must not be zero.
double FirstGridPosition(double M, double S, double L) {
    if (M >= 0) {
        if (M - L + S < 0) return L - S;
        const double k = (M - L + S) / L;
        return (k - std::trunc(k) < 0.001) ? M : L - S + (std::trunc(k) + 1) * L;
    }
    if (M + S > 0) return L - S;
    const double k = (M + S) / L;
    return std::fabs(k - std::trunc(k)) < 0.001 ? M : std::trunc(k) * L - S;
}

// Grid placement from R while within J (inclusive or strictly below).
void PlaceFrom(double R, bool inclusive, const RowFrame& f, const FILL_LINE& line, LINKLIST& points,
               const Placement& pl) {
    POINTS_AFTER placed(points, line.First);
    const double J = f.J;
    // Fixed steps: the same advance every time.
    const bool fixed = pl.table.empty();
    // Each advance is at least 1e-3, which keeps R moving, and guard caps the number of points a
    // single row can get.
    const double fixedStep = std::max(pl.L, 1e-3);
    int guard = 0;
    while ((inclusive ? R <= J : R < J) && ++guard < 10000000) {
        placed.Add(f.NewAt(R));
        R += fixed ? fixedStep : std::max(pl.Step(), 1e-3);
    }
}

void MarkTravel(LINKLIST& lines, BYTE endMark) {
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(ln);
        if (l.Kind != 2 || !l.First || !l.Last) continue;
        PointOf(l.First)->StitchType = endMark ? 32 : 16;
        PointOf(l.Last)->StitchType = endMark ? 32 : 16;
    }
}

void PlaceOffsetStitches(Placement& pl, LINKLIST& points, LINKLIST& lines) {
    pl.Prepare();
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(ln);
        if (!IsRow(l) || !l.First || !l.Last) continue;
        const RowFrame f(pl.origin, *PointOf(l.First), *PointOf(l.Last));
        if (!(f.J - f.M > kEps)) continue;
        const int row = l.Piece;
        // Each pair of rows moves by HA + HB and an odd row by a further HA, then whole pitches
        // are taken off. With L = 40, HA = 20 and HB = 30, rows 0 to 3 get 0, 20, 10 and 30.
        double S = std::trunc(row / 2) * (pl.HA + pl.HB) + (row % 2 != 0 ? pl.HA : 0.0);
        S -= std::trunc(S / pl.L) * pl.L;
        PlaceFrom(FirstGridPosition(f.M, S, pl.L), true, f, l, points, pl);
    }
    MarkTravel(lines, pl.endMark);
}

void PlacePatternStitches(Placement& pl, LINKLIST& points, LINKLIST& lines) {
    pl.Prepare();
    if (pl.n > 0) {
        for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
            FILL_LINE& l = *DataOf<FILL_LINE>(ln);
            if (!IsRow(l) || !l.First || !l.Last) continue;
            const RowFrame f(pl.origin, *PointOf(l.First), *PointOf(l.Last));
            if (!(f.J - f.M > kEps)) continue;
            // The pattern starts at row 1: with four columns, Piece 1 to 4 use entries 0 to 3, and
            // Piece 0 uses entry 3 as well.
            int i = l.Piece % pl.n;
            if (i <= 0) i = pl.n;
            i -= 1;
            const double S = pl.pattern[i] * pl.L;
            PlaceFrom(FirstGridPosition(f.M, S, pl.L), false, f, l, points, pl);
        }
    }
    MarkTravel(lines, pl.endMark);
}

// The ends count as on the row. Another point must lie within kEps of the line through P and Q and
// strictly inside its extent in x or y; one of them is enough because a horizontal or vertical row
// has no extent in the other.
bool OnRow(const tagSunkenPoint& X, const tagSunkenPoint& P, const tagSunkenPoint& Q) {
    auto same = [](const tagSunkenPoint& a, const tagSunkenPoint& b) {
        return std::fabs(a.x - b.x) < kEps && std::fabs(a.y - b.y) < kEps;
    };
    if (same(X, P) || same(X, Q)) return true;
    const double len = Dist(P, Q);
    if (len < kEps) return false;
    const double off = std::fabs((Q.x - P.x) * (X.y - P.y) - (Q.y - P.y) * (X.x - P.x)) / len;
    if (off >= kEps) return false;
    const bool inX = (X.x > std::min(P.x, Q.x) && X.x < std::max(P.x, Q.x));
    const bool inY = (X.y > std::min(P.y, Q.y) && X.y < std::max(P.y, Q.y));
    return inX || inY;
}

void PlaceAngleStitches(Placement& pl, LINKLIST& points, LINKLIST& lines) {
    if (pl.endMark) return;
    pl.Prepare();
    const double deg = pl.angle * 180.0 / g_Pi;
    // The shift from one row to the next that makes the splits slant: at 45 degrees and h = 2 it
    // is 2. At 0 degrees the tangent gives no usable value; there and at 90 degrees the rows stay
    // unshifted.
    double x = pl.h / std::tan(pl.angle);
    if (std::fabs(deg) < kEps || std::fabs(deg - 90.0) < kEps || !std::isfinite(x)) x = 0.0;
    // An entry of 8 or more ends the table. With the entries 0, 1, 2 and L = 30, the offsets are
    // 0, 10 and 20; fewer than two entries leave m at 1 and add no offset.
    int m = 0;
    while (m < 8 && pl.rowTable[m] < 8) ++m;
    double offsets[8] = {0};
    if (m >= 2) {
        for (int j = 0; j < m; ++j) {
            if (pl.rowTable[j] > m) pl.rowTable[j] = (BYTE)m;
            offsets[j] = std::min(pl.L, pl.rowTable[j] * pl.L / m);
        }
    } else {
        m = 1;
    }
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(ln);
        if (!IsRow(l) || !l.First || !l.Last) continue;
        const tagSunkenPoint P = *PointOf(l.First), Q = *PointOf(l.Last);
        const RowFrame f(pl.origin, P, Q);
        if (!(f.J - f.M > kEps)) continue;
        const int U = l.Piece;
        const double K = f.M + U * x;
        double R;
        if (K > 0) {
            R = pl.L - U * x;
        } else {
            const double q = K / pl.L;
            R = std::fabs(q - std::trunc(q)) < 0.001 ? f.M : std::trunc(q) * pl.L - U * x;
        }
        if (m > 1) R -= offsets[((U % m) + m) % m];
        // Fixed steps: go straight to the stretch just before the row.
        if (pl.table.empty() && R < f.M - pl.L) R += std::floor((f.M - pl.L - R) / pl.L) * pl.L;
        POINTS_AFTER placed(points, l.First);
        int guard = 0;
        while (R < f.J && ++guard < 10000000) {
            const tagSunkenPoint X = f.At(R);
            if (OnRow(X, P, Q)) placed.Add(std::make_unique<tagSunkenPoint>(X));
            R += std::max(pl.Step(), 1e-3);
        }
    }
    MarkTravel(lines, pl.endMark);
}

// Points from A toward B at random steps, each inserted after the previous one in sewing order.
// Returns the node of the last point placed (at when none).
LINKNODE* PlaceRandomStretch(const tagSunkenPoint& A, const tagSunkenPoint& B, LINKNODE* at, bool forward,
                             LINKLIST& points, const Placement& pl, double c, double d) {
    const double len = Dist(A, B);
    if (!(len > pl.L)) return at;
    // With L = 40 and r = 0.5, c and d are both 20, so a draw of 16384 gives a step of 30.
    auto step = [&] { return std::max(g_KernelRand() / 32768.0 * c + d, 1e-3); };
    double D = step();
    if (pl.Lmin > len - D) D = len - pl.Lmin;
    while (D < len) {
        tagSunkenPoint p = A;
        g_GetPointAtDistance(A, B, D, p);
        const tagSunkenPoint np = NewPoint(p.x, p.y);
        // The points list keeps row order, so a row sewn backwards needs each new point in front
        // of the previous one.
        at = forward ? points.InsertAfter(at, std::make_unique<tagSunkenPoint>(np)) : points.InsertBefore(at, std::make_unique<tagSunkenPoint>(np));
        if (pl.L >= len - D) break;
        D += step();
        // Leaves at least Lmin before B: with len = 100 and Lmin = 10, a D of 95 becomes 90.
        // Because L is not below Lmin, the test above then ends the loop.
        if (pl.Lmin > len - D) D = len - pl.Lmin;
    }
    return at;
}

void PlaceRandomStitches(Placement& pl, LINKLIST& points, LINKLIST& lines) {
    g_KernelSrand(g_TatamiSeed());
    double c = pl.r * pl.L, d = pl.L - c;
    // Raises the shortest step to Lmin while the longest stays at L: with L = 40, r = 0.9 and Lmin
    // = 10, c goes from 36 to 30 and d from 4 to 10.
    if (pl.Lmin > d) {
        c = pl.L - pl.Lmin;
        d = pl.Lmin;
    }
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(ln);
        if (!IsRow(l) || !l.First || !l.Last) continue;
        const bool fwd = l.Forward == 1;
        LINKNODE* a = fwd ? l.First : l.Last;
        LINKNODE* b = fwd ? l.Last : l.First;
        const tagSunkenPoint A = *PointOf(a), B = *PointOf(b);
        if (Dist(A, B) < 1.0) continue;
        PlaceRandomStretch(A, B, a, fwd, points, pl, c, d);
        if (!ln->Next) continue;
        const FILL_LINE& next = *DataOf<FILL_LINE>(ln->Next);
        if (!next.First || !next.Last) continue;
        const tagSunkenPoint N = *PointOf(next.Forward == 1 ? next.First : next.Last);
        if (Dist(B, N) < 1.0) continue;
        // The gap to the next line gets stitches too. They become part of this row: its sewing end
        // moves to the last one placed, which is l.Last forwards and l.First backwards.
        LINKNODE* last = PlaceRandomStretch(B, N, b, fwd, points, pl, c, d);
        if (last != b) (fwd ? l.Last : l.First) = last;
    }
    MarkTravel(lines, pl.endMark);
}

// Only odd rows move, so even rows keep their ends. An end closer than d to either end of the
// neighbour goes inwards by d, or to the middle when the row is not longer than 3 * d. With d =
// 10, a row of 40 can shrink to 20, while one of 24 can collapse to its midpoint. P0 and Q0 hold
// the old ends, so that moving P does not affect the test or the target for Q.
void PullBackRowEnds(LINKLIST& lines, double d) {
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(ln);
        if (!IsRow(l) || l.Piece % 2 == 0 || !l.First || !l.Last) continue;
        const FILL_LINE* N = NeighbourOf(ln);
        if (!N || !IsRow(*N) || !N->First || !N->Last) continue;
        tagSunkenPoint& P = *PointOf(l.First);
        tagSunkenPoint& Q = *PointOf(l.Last);
        const tagSunkenPoint& n0 = *PointOf(N->First);
        const tagSunkenPoint& n1 = *PointOf(N->Last);
        const tagSunkenPoint P0 = P, Q0 = Q;
        const double G = Dist(P0, Q0);
        tagSunkenPoint mid = P0;
        g_GetMidPointOfTwoPts(P0, Q0, mid);
        if (d > std::min(Dist(P0, n0), Dist(P0, n1))) {
            tagSunkenPoint to = P0;
            if (3 * d < G) g_GetPointAtDistance(P0, Q0, d, to);
            else to = mid;
            P.x = to.x;
            P.y = to.y;
        }
        if (d > std::min(Dist(Q0, n0), Dist(Q0, n1))) {
            tagSunkenPoint to = Q0;
            if (3 * d < G) g_GetPointAtDistance(Q0, P0, d, to);
            else to = mid;
            Q.x = to.x;
            Q.y = to.y;
        }
    }
}

void PlaceByStyle(BYTE style, Placement& pl, LINKLIST& points, LINKLIST& lines) {
    switch (style) {
    case 0: PlaceOffsetStitches(pl, points, lines); break;
    case 1: PlaceAngleStitches(pl, points, lines); break;
    case 2: PlacePatternStitches(pl, points, lines); break;
    case 3:
        if (pl.r != 0) PlaceRandomStitches(pl, points, lines);
        else PlaceOffsetStitches(pl, points, lines);
        break;
    default: break;
    }
}

}  // namespace

void g_SetTatamiSeedSource(TATAMI_SEED_SOURCE source) { s_seedSource.store(source); }

// The pointer is read once, so the test and the call use the same source even if another thread
// replaces it in between. The clock counts whole seconds, so without a source two fills within one
// second can share a seed.
unsigned int g_TatamiSeed() {
    const TATAMI_SEED_SOURCE source = s_seedSource.load();
    return source ? source() : static_cast<unsigned int>(std::time(nullptr));
}

bool g_IsRowLine(const FILL_LINE& l) { return IsRow(l); }
double g_FirstGridPosition(double M, double S, double L) { return FirstGridPosition(M, S, L); }
void g_PlaceGridFrom(double R, bool inclusive, const ROW_FRAME& f, const FILL_LINE& line, LINKLIST& points,
                     const TATAMI_PLACEMENT& pl) {
    PlaceFrom(R, inclusive, f, line, points, pl);
}
void g_MarkTravelEnds(LINKLIST& lines, BYTE endMark) { MarkTravel(lines, endMark); }
bool g_IsPointOnRow(const tagSunkenPoint& X, const tagSunkenPoint& P, const tagSunkenPoint& Q) { return OnRow(X, P, Q); }
void g_PlaceRandomRowStitches(TATAMI_PLACEMENT& pl, LINKLIST& points, LINKLIST& lines) {
    PlaceRandomStitches(pl, points, lines);
}
void g_PullBackRowEnds(LINKLIST& lines, double d) { PullBackRowEnds(lines, d); }

void g_PlaceRowStitches(LINKLIST& direction, LINKLIST& outer, TATAMI_PATTERN& tatami, const POINT_TRIPLE& box, BYTE endMark,
                        LINKLIST& points, LINKLIST& lines) {
    if (!lines.Head) return;
    Placement pl;
    pl.L0 = tatami.bTatamiStitchLen10;
    pl.Lmin = tatami.dTatamiMinStitch * 10.0;
    // The working length must be at least Lmin: the random style ends its loop only when the
    // stretch left over, which it keeps at Lmin or more, fits into L.
    pl.L = pl.L0 > pl.Lmin ? pl.L0 : pl.Lmin;
    pl.r = std::clamp(std::isfinite(tatami.dTatamiRandom) ? tatami.dTatamiRandom : 0.0, 0.0, 1.0);
    pl.HA = (1 - tatami.dTatamiOffsetA) * pl.L0;
    pl.HB = (1 - tatami.dTatamiOffsetB) * pl.L0;
    // Must equal the spacing the rows were decomposed with, as the angle style turns it into a
    // shift per row. A dTatamiSpacing of 0.4 gives 2.
    pl.h = tatami.dTatamiSpacing * 10.0 * 0.5;
    pl.n = tatami.ColumnCount();
    for (int i = 0; i < pl.n; ++i) pl.pattern[i] = tatami.dTatamiPattern[i];
    pl.angle = tatami.dTatamiSplitAngle;
    std::copy(tatami.bTatamiRowOrder, tatami.bTatamiRowOrder + 8, pl.rowTable);
    pl.endMark = endMark;
    // The largest x and smallest y of the box. All rows measure from this corner, so their grids
    // line up across groups.
    pl.origin = NewPoint(box.Point[1].x, box.Point[0].y);

    // A working length that never advances places nothing.
    const bool place = pl.L > kEps && std::isfinite(pl.L);
    switch (tatami.bTatamiReturnMode) {
    case 0:
        PullBackRowEnds(lines, pl.Lmin);
        if (place) PlaceByStyle(tatami.bTatamiOffsetMode, pl, points, lines);
        break;
    case 1:
        // Both ends of an odd row beside another row are only marked; the nodes must stay, because
        // placement takes the row's extent from them.
        for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
            FILL_LINE& l = *DataOf<FILL_LINE>(ln);
            if (!IsRow(l) || l.Piece % 2 == 0 || !l.First || !l.Last) continue;
            const FILL_LINE* N = NeighbourOf(ln);
            if (!N || !IsRow(*N)) continue;
            PointOf(l.First)->Deleted = 1;
            PointOf(l.Last)->Deleted = 1;
        }
        if (place) PlaceByStyle(tatami.bTatamiOffsetMode, pl, points, lines);
        break;
    case 2:
        g_JoinReturnRows(lines);
        if (place) g_PlaceOneWayRows(direction, outer, tatami.bTatamiOffsetMode, pl, points, lines);
        break;
    default:
        break;
    }
    g_RemoveShortStitches(points, lines, pl.Lmin, 0);
}

// Changes how the first group is entered, and only if that group holds the start row. Needs the
// root and the connections already built, as travel paths are made from them again, and must run
// before the steps are turned into lines.
void g_StartNearStartPoint(FILL_DECOMPOSITION& dec, SEWING_ORDER& order) {
    if (!order.Order.Head) return;
    ORDER_STEP& first = *DataOf<ORDER_STEP>(order.Order.Head);
    const FILL_GROUP* g = DataOf<FILL_GROUP>(first.Group);
    if (!g || !g->Rows.Head || first.Group != dec.NearStart.Group) return;
    if (!order.Order.Head->Next) {
        // One group: its rows are taken from the end the start row lies nearer to.
        int index = 0;
        for (const LINKNODE* n = g->Rows.Head; n && n != dec.NearStart.Row; n = n->Next) ++index;
        // With ten rows, index 3 gives 6 < 9 and the rows run forwards; index 7 gives 14 and they
        // run backwards. A start row exactly in the middle, such as index 4 of nine, keeps the
        // direction already chosen.
        const BYTE forward = 2 * index < g->Rows.Count - 1 ? 1 : 0;
        if (2 * index != g->Rows.Count - 1 && forward != first.Forward) {
            first.Forward = forward;
            first.Travel.RemoveAllPoints();
            g_BuildTravelPaths(dec.NearStart, order.Root, order.Order, dec.Groups, order.Connections);
        }
    }
    const LINKNODE* entry = first.Forward == 1 ? g->Rows.Head : g->Rows.Tail;
    BYTE atStart = 1;  // a lead-in ends at the entry row's first point
    if (entry == dec.NearStart.Row) {
        // Started on the entry row itself: no lead-in along it.
        atStart = dec.NearStart.AtFirst;
        first.Travel.RemoveAllPoints();
    } else if (!first.Travel.Head) {
        const FILL_SEGMENT* row = DataOf<FILL_SEGMENT>(entry);
        atStart = Dist(dec.NearStart.Point, *PointOf(row->First)) <= Dist(dec.NearStart.Point, *PointOf(row->Last)) ? 1 : 0;
    }
    if (first.StartAtRowStart == atStart) return;
    first.StartAtRowStart = atStart;
    // Entering at the other end also flips the side where the first group finishes, so the later
    // travels are rebuilt. The first step's own lead-in is saved here and put back afterwards in
    // place of whatever the rebuild gives it.
    std::vector<tagSunkenPoint> leadIn;
    for (LINKNODE* n = first.Travel.Head; n; n = n->Next) leadIn.push_back(*PointOf(n));
    for (LINKNODE* n = order.Order.Head; n; n = n->Next) DataOf<ORDER_STEP>(n)->Travel.RemoveAllPoints();
    g_BuildTravelPaths(dec.NearStart, order.Root, order.Order, dec.Groups, order.Connections);
    first.Travel.RemoveAllPoints();
    for (const tagSunkenPoint& p : leadIn) first.Travel.AddTail(std::make_unique<tagSunkenPoint>(p));
}

// Appends the underlay and then the rows to stitches. Ordering comes before the connections, and
// both before the first step is adjusted, since each stage reads what the earlier ones filled.
// When the decomposition yields no groups, an underlay already sewn stays in the list.
void g_CreateTatamiFill(CList<dPOINT>& outline, FILL_REGION& region, CList<dPOINT>& outline2, FILL_REGION& region2,
                        FILL_PARAM& fill, STITCH_PARAM& stitch, CList<STITCH_PT>& stitches) {
    TATAMI_PATTERN& tatami = stitch.TatamiPattern;
    const double h = tatami.dTatamiSpacing * 10.0 * 0.5;
    if (!(h > kEps)) return;  // no row spacing, no fill (and no underlay)

    POINT_TRIPLE box;
    g_InitPointTriple(box);
    box.Point[0].x = region.ptMin.x;
    box.Point[0].y = region.ptMin.y;
    box.Point[1].x = region.ptMax.x;
    box.Point[1].y = region.ptMax.y;
    box.Point[2].x = region.ptCentre.x;
    box.Point[2].y = region.ptCentre.y;

    if (fill.UnderlayOn) g_UnderlayEngine()(outline2, region2, fill, stitch, stitches);
    // If the list holds stitches, from the underlay or from before the call, the rows start from
    // the last of them. This changes region.ptStart for the caller too.
    if (!stitches.IsEmpty()) {
        region.ptStart.x = stitches.GetTail().x;
        region.ptStart.y = stitches.GetTail().y;
    }

    DECOMPOSE_INPUT in;
    in.Spacing = h;
    in.Param = &fill;
    in.MidFlag = stitch.nCommon3;
    in.MidDistance = stitch.nCommon2 / 10.0;
    in.Start = tagSunkenPoint::FromDPoint(region.ptStart);
    in.End = tagSunkenPoint::FromDPoint(region.ptEnd);
    FILL_DECOMPOSITION dec;
    g_DecomposeRegion(kDecomposeTatami, region, outline, in, dec);
    if (!dec.Groups.Head) return;

    SEWING_ORDER order;
    g_OrderGroups(dec.Groups, dec.NearStart, dec.NearEnd, order.Order, order.Root,
                  tatami.bTatamiReturnMode == 2 ? 3 : 4);
    g_BuildGroupConnections(order.Root, dec.NearStart, order.Connections, dec.Groups, order.Order);
    g_StartNearStartPoint(dec, order);

    // lines is declared after points and so is destroyed first, while the nodes it refers to still
    // exist.
    OWNED_POINTS points;
    OWNED_LINES lines;
    // The fill finishes at the end row's end nearest the end point, where the next object's
    // connection starts.
    g_BuildRowLines(dec.Groups, in.MidDistance, dec.NearEnd, stitch.nCommon3, order.Order, points, lines, true);
    if (fill.bSawtoothOn) g_OffsetRowEnds(fill, lines);
    if (fill.bCompensateOn) g_ExtendFillLines(fill, lines);
    g_PlaceRowStitches(dec.Direction, dec.Outer, tatami, box, 0, points, lines);
    g_SplitLinesAtUserLines(fill, points, lines, 1);
    g_LinesToStitchList(lines, stitches);
}

}  // namespace plorwin
