/*
 * Turns tatami row lines into needle points for the mode that sews the even rows one way and uses
 * the odd rows as the way back. Joining moves the ends of the odd rows, so it has to run before
 * points are placed on them. The style then decides where points fall: on a grid or at random
 * lengths along the row, where rotated needle lines cross it, or where a pattern on a cut line
 * projects onto it. Grid, crossing and pattern points are linked into the shared point list behind
 * a row's first node or before its last.
 */
#include "tatami_oneway.h"

#include "scanlines.h"
#include "stitchpasses.h"

namespace plorwin {

namespace {

constexpr double kEps = 1e-6;
constexpr double kPi = 3.141592653589793;
constexpr double kSteepLimit = 0.17364817766693036;  // below this the needle lines lie at 170 degrees
constexpr double kSteepAngle = 2.9670597283903604;

double Dist(const tagSunkenPoint& a, const tagSunkenPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

bool NearWhole(double v) { return std::fabs(v - std::round(v)) < kEps; }

struct Ends {
    tagSunkenPoint* start;
    tagSunkenPoint* end;
};
// Sewing start and end of a line: first and last point when it runs forward.
Ends SewingEnds(const FILL_LINE& l) {
    // The ends are addresses into the point list, so writing through them moves the row itself.
    return l.Forward == 1 ? Ends{PointOf(l.First), PointOf(l.Last)} : Ends{PointOf(l.Last), PointOf(l.First)};
}

bool Usable(const FILL_LINE& l) { return l.First && l.Last; }

// The first row after node, other lines skipped.
LINKNODE* NextRow(LINKNODE* n) {
    for (n = n ? n->Next : nullptr; n; n = n->Next)
        if (g_IsRowLine(*DataOf<FILL_LINE>(n))) return n;
    return nullptr;
}

// Where the line through p and q crosses the line through k perpendicular to g-h; false when
// they are parallel.
bool FootOnLine(const tagSunkenPoint& p, const tagSunkenPoint& q, const tagSunkenPoint& k, const tagSunkenPoint& g,
                const tagSunkenPoint& h, tagSunkenPoint& out) {
    const double ux = h.x - g.x, uy = h.y - g.y;
    const double dx = q.x - p.x, dy = q.y - p.y;
    // With u the direction g-h and d the direction p-q, the wanted point p + t * d satisfies u .
    // (p + t * d - k) = 0, which gives t below. The factor is not limited to 0..1, so the result
    // may lie beyond p or q.
    const double den = ux * dx + uy * dy;
    const double scale = std::hypot(ux, uy) * std::hypot(dx, dy);
    // The comparison is scaled by both lengths, so it judges the angle and not the size;
    // coinciding points give scale 0 and are refused too.
    if (!(scale > 0) || std::fabs(den) <= kEps * scale) return false;
    // Example: p (0,0), q (100,0), k (30,20) and g-h along (10,10) give t = 500 / 1000 = 0.5 and
    // the point (50,0).
    const double t = (ux * (k.x - p.x) + uy * (k.y - p.y)) / den;
    out = p;
    out.x = p.x + t * dx;
    out.y = p.y + t * dy;
    return std::isfinite(out.x) && std::isfinite(out.y);
}

tagSunkenPoint Plain(double x, double y) {
    tagSunkenPoint p;
    p.Reset();
    p.StitchMark = 0;
    p.x = x;
    p.y = y;
    return p;
}

// The needle-line direction and spacing of one angle.
void NeedleLines(double angle, double L, double& spacing, double& turn) {
    // Angles of zero, 90 degrees and whole multiples of 180 use the stitch length itself as
    // spacing. Zero and the multiples are turned by 90 degrees at the end, because needle lines
    // parallel to the rows would not cross them.
    const bool square = std::fabs(angle - kPi / 2) < kEps || std::fabs(angle) < kEps || NearWhole(angle / kPi);
    if (square) {
        spacing = L;
    } else {
        // Replaced before turn is set, so that spacing and turn belong to the same angle.
        if (angle < kSteepLimit) angle = kSteepAngle;
        // The sine keeps the crossings one stitch apart along the row: at 30 degrees and L = 40
        // the lines lie 20 apart, and 20 / sin 30 is 40 again.
        spacing = std::fabs(std::sin(angle)) * L;
    }
    turn = (std::fabs(angle) < kEps || NearWhole(angle / kPi)) ? kPi / 2 : angle;
}

}  // namespace

// Walks the rows in triples p, q, s and overwrites only the ends of q. s then becomes the p of the
// next triple: of rows 0 to 4, row 1 is fitted between 0 and 2, then row 3 between 2 and 4.
void g_JoinReturnRows(LINKLIST& lines) {
    for (LINKNODE* pn = lines.Head; pn;) {
        FILL_LINE& p = *DataOf<FILL_LINE>(pn);
        if (!g_IsRowLine(p) || p.Piece % 2 != 0 || !Usable(p)) {
            pn = pn->Next;
            continue;
        }
        // The middle row: the next line, or every second one after it until a row.
        LINKNODE* qn = pn->Next;
        while (qn && !g_IsRowLine(*DataOf<FILL_LINE>(qn)) && qn->Next && qn->Next->Next) qn = qn->Next->Next;
        if (!qn) break;
        FILL_LINE& q = *DataOf<FILL_LINE>(qn);
        // A row that does not adjoin p, or has no line behind it, keeps its ends, and the search
        // goes on behind it.
        if (std::abs(q.Piece - p.Piece) != 1 || !qn->Next) {
            pn = qn->Next;
            continue;
        }
        LINKNODE* sn = NextRow(qn);
        if (!sn) sn = lines.Tail;
        FILL_LINE& s = *DataOf<FILL_LINE>(sn);
        // One step from q and two from p means that the indexes run on in one direction, up or
        // down, and that s is not back at p's index.
        if (std::abs(s.Piece - q.Piece) == 1 && std::abs(s.Piece - p.Piece) == 2 && s.Forward == p.Forward &&
            Usable(q) && Usable(s)) {
            const Ends pe = SewingEnds(p), qe = SewingEnds(q), se = SewingEnds(s);
            qe.start->x = pe.end->x;
            qe.start->y = pe.end->y;
            qe.end->x = se.start->x;
            qe.end->y = se.start->y;
        }
        pn = sn;
    }
}

void g_PlaceOneWayStitches(TATAMI_PLACEMENT& pl, LINKLIST& points, LINKLIST& lines) {
    // Fills the table of random step factors. The return rows draw from the same table without
    // preparing it again, so they depend on this pass having run.
    pl.Prepare();
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(ln);
        if (!g_IsRowLine(l) || l.Piece % 2 != 0 || !Usable(l)) continue;
        const ROW_FRAME f(pl.origin, *PointOf(l.First), *PointOf(l.Last));
        if (!(f.J - f.M > kEps)) continue;
        // The shift alternates between half a stitch and none. With L = 40, row 0 gives 20, row 2
        // gives 60 + 20 = 80 and so 0 after the reduction, and row 4 gives 140 and so 20.
        double S = std::trunc(l.Piece / 2) * 1.5 * pl.L + 0.5 * pl.L;
        S -= std::trunc(S / pl.L) * pl.L;
        // The gathered points enter the list when this object is destroyed at the end of the loop
        // pass, in rising R and so from First to Last.
        POINTS_AFTER placed(points, l.First);
        double R = g_FirstGridPosition(f.M, S, pl.L);
        // R stops short of J, so no needle point is put on the row's last point. The smallest step
        // of 0.001 and the guard end the loop even when the step is zero.
        for (int guard = 0; R < f.J && guard < 10000000; ++guard) {
            std::unique_ptr<tagSunkenPoint> p = f.NewAt(R);
            // The mark by which the return rows recognise a needle point on the following row.
            p->Kind = kOneWayNeedle;
            placed.Add(std::move(p));
            R += std::max(pl.Step(), 1e-3);
        }
    }
    g_MarkTravelEnds(lines, pl.endMark);
}

void g_PlaceReturnRowStitches(TATAMI_PLACEMENT& pl, double a, LINKLIST& points, LINKLIST& lines) {
    if (pl.endMark) return;
    for (LINKNODE* yn = lines.Head; yn; yn = yn->Next) {
        FILL_LINE& Y = *DataOf<FILL_LINE>(yn);
        if (!g_IsRowLine(Y) || Y.Piece % 2 == 0 || !Usable(Y)) continue;
        LINKNODE* xn = NextRow(yn);
        if (!xn) continue;
        const FILL_LINE& X = *DataOf<FILL_LINE>(xn);
        if (!Usable(X) || std::abs(X.Piece - Y.Piece) != 1 || !X.First->Next) continue;
        // The node behind the next row's first one is its first needle point, provided the even
        // rows are already placed. If that row received none, the kind test fails and this return
        // row stays without points.
        const tagSunkenPoint G = *PointOf(X.First->Next);
        if (G.Kind != kOneWayNeedle) continue;
        const tagSunkenPoint P = *PointOf(Y.First), Q = *PointOf(Y.Last);
        const tagSunkenPoint& H = Q;
        tagSunkenPoint K = G;
        if (Dist(G, H) >= kEps) g_GetPointAtDistance(G, H, a, K);
        tagSunkenPoint X0;
        // FootOnLine also refuses a row of zero length, so lenY below is not zero.
        if (!FootOnLine(P, Q, K, G, H, X0)) continue;  // parallel: no return points

        // Positions along the row from its first point, made from X0 toward each end.
        std::vector<double> along;
        const double lenY = Dist(P, Q);
        // X0 as a distance from P along the row, negative or above lenY when the foot lies
        // outside. With lenY = 100 and a fixed step of 40, x0 = 30 yields 30 and 70, while x0 =
        // -30 yields -30, 10, 50 and 90, of which the first is dropped by the row test.
        const double x0 = ((X0.x - P.x) * (Q.x - P.x) + (X0.y - P.y) * (Q.y - P.y)) / lenY;
        along.push_back(x0);
        const double toFirst = Dist(X0, P), toLast = Dist(X0, Q);
        const double dirFirst = x0 > 0 ? -1.0 : 1.0, dirLast = x0 < lenY ? 1.0 : -1.0;
        for (double sum = std::max(pl.Step(), 1e-3), k = 0; sum <= toFirst && k < 1e7; sum += std::max(pl.Step(), 1e-3), ++k)
            along.push_back(x0 + dirFirst * sum);
        for (double sum = std::max(pl.Step(), 1e-3), k = 0; sum <= toLast && k < 1e7; sum += std::max(pl.Step(), 1e-3), ++k)
            along.push_back(x0 + dirLast * sum);
        // The positions were made outward from X0 in two runs; the list needs them from First to
        // Last.
        std::sort(along.begin(), along.end());
        POINTS_AFTER placed(points, Y.First);
        for (double d : along) {
            const tagSunkenPoint p = Plain(P.x + (Q.x - P.x) * d / lenY, P.y + (Q.y - P.y) * d / lenY);
            if (g_IsPointOnRow(p, P, Q)) placed.Add(std::make_unique<tagSunkenPoint>(p));
        }
    }
}

void g_PlaceRandomStitchesOneWay(TATAMI_PLACEMENT& pl, LINKLIST& points, LINKLIST& lines) {
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(ln);
        // The flag is overwritten for good: after this call SewingEnds reports First as the start
        // of each row.
        if (g_IsRowLine(l)) l.Forward = 1;
    }
    g_PlaceRandomRowStitches(pl, points, lines);
}

int g_PlaceNeedleLineStitches(TATAMI_PLACEMENT& pl, LINKLIST& direction, LINKLIST& outer, LINKLIST& points,
                              LINKLIST& lines) {
    if (!direction.Head || !outer.Head || !points.Head || !lines.Head) return -1;
    // Only the leading entries below 8 count; the first larger one ends the table.
    int m = 0;
    while (m < 8 && pl.rowTable[m] < 8) ++m;
    double offsets[8] = {0};
    if (m >= 2) {
        // Each entry is a share of the stitch in m parts, capped at a full stitch: with L = 40 and
        // the entries 0, 2, 1, 3 the offsets are 0, 20, 10 and 30. A single entry shifts nothing.
        for (int j = 0; j < m; ++j) offsets[j] = std::min(pl.L, std::min<int>(pl.rowTable[j], m) * pl.L / m);
    } else {
        m = 1;
    }

    double spacing = 0, turn = 0;
    NeedleLines(pl.angle, pl.L, spacing, turn);
    OWNED_POINTS needleDir, cutPoints;
    OWNED_SEGMENTS cutSegments;
    g_RotateSegmentCopy(direction, needleDir, turn);
    ROTATED_BOX box;
    g_InitRectPointRecord(box);
    g_FitDirectionLineToContour(outer, needleDir, box);
    if (pl.endMark) return 1;
    if (!(spacing > kEps) || needleDir.Count < 2) {
        g_MarkTravelEnds(lines, 0);
        return 1;
    }
    g_CutParallelLines(cutPoints, cutSegments, spacing, 0.0, needleDir, box);

    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(ln);
        if (!g_IsRowLine(l) || !Usable(l)) continue;
        const tagSunkenPoint P = *PointOf(l.First), Q = *PointOf(l.Last);
        CList<tagSunkenPoint> crossings;
        for (LINKNODE* sn = cutSegments.Head; sn; sn = sn->Next) {
            const FILL_SEGMENT& seg = *DataOf<FILL_SEGMENT>(sn);
            if (!seg.First || !seg.Last) continue;
            tagSunkenPoint x;
            if (g_GetCrossPtOfTwoSegPts(P, Q, *PointOf(seg.First), *PointOf(seg.Last), x) == 1)
                crossings.AddTail(Plain(x.x, x.y));
        }
        if (crossings.IsEmpty()) continue;
        // Crossings arrive in the order of the needle lines; sorting makes the head the one
        // nearest to P and lets the insertion below run forward.
        g_SortPointsByDistance(P, crossings);
        if (m > 1 && l.RowPiece == 0) {
            // The second remainder keeps the index in range for negative pieces: with m = 4, piece
            // -1 gives 3.
            const double off = offsets[((l.Piece % m) + m) % m];
            if (off > kEps) {
                // Moved away from the row's first point, kept only while still on the row.
                tagSunkenPoint& nearest = crossings.GetHead();
                const double len = Dist(P, Q);
                const tagSunkenPoint moved =
                    Plain(nearest.x + (Q.x - P.x) / len * off, nearest.y + (Q.y - P.y) / len * off);
                if (len >= kEps && g_IsPointOnRow(moved, P, Q)) nearest = moved;
            }
        }
        LINKNODE* at = l.First;
        for (POSITION p = crossings.GetHeadPosition(); p;)
            at = points.InsertAfter(at, std::make_unique<tagSunkenPoint>(crossings.GetNext(p)));
    }
    g_MarkTravelEnds(lines, 0);
    return 1;
}

int g_PlacePatternLineStitches(TATAMI_PLACEMENT& pl, LINKLIST& direction, LINKLIST& outer, LINKLIST& points,
                               LINKLIST& lines) {
    // n must also not exceed kMaxColumns, the size of the local pattern array.
    if (!direction.Head || !outer.Head || !points.Head || !lines.Head || pl.n <= 0) return -1;
    double pattern[TATAMI_PATTERN::kMaxColumns];
    for (int i = 0; i < pl.n; ++i) pattern[i] = pl.pattern[i] * pl.L;

    OWNED_POINTS fitted, cutPoints;
    OWNED_SEGMENTS cutSegments;
    g_CopyLinkList(direction, fitted);
    ROTATED_BOX box;
    g_InitRectPointRecord(box);
    g_FitDirectionLineToContour(outer, fitted, box);
    if (pl.h > kEps && fitted.Count >= 2) g_CutParallelLines(cutPoints, cutSegments, pl.h, 0.0, fitted, box);

    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(ln);
        if (!g_IsRowLine(l) || !Usable(l)) continue;
        const int f = l.Piece;
        const FILL_SEGMENT* cut = nullptr;
        for (LINKNODE* sn = cutSegments.Head; sn && !cut; sn = sn->Next) {
            const FILL_SEGMENT* seg = DataOf<FILL_SEGMENT>(sn);
            // Rows and cut lines are matched by index alone, and the first segment with both ends
            // is taken.
            if (seg->CutLine == f && seg->First && seg->Last) cut = seg;
        }
        if (!cut) continue;  // no cut line of this index: no points
        const tagSunkenPoint A = *PointOf(cut->First), B = *PointOf(cut->Last);
        OWNED_POINTS scratch;
        scratch.AddTail(std::make_unique<tagSunkenPoint>(A));
        scratch.AddTail(std::make_unique<tagSunkenPoint>(B));
        // The pattern is laid on the whole cut line instead of the row, so the row's own ends do
        // not shift it. The column is chosen by the row index, repeating every n rows.
        g_InsertPointsAtStep(pl.L, pattern[((f % pl.n) + pl.n) % pl.n], scratch);
        const tagSunkenPoint P = *PointOf(l.First), Q = *PointOf(l.Last);
        // The ends of the cut line only carried the pattern and are left out.
        for (LINKNODE* wn = scratch.Head->Next; wn && wn != scratch.Tail; wn = wn->Next) {
            tagSunkenPoint x;
            if (!FootOnLine(P, Q, *PointOf(wn), A, B, x)) continue;
            // Inserting before Last keeps the points in their order from A to B.
            if (g_IsPointOnRow(x, P, Q)) points.InsertBefore(l.Last, std::make_unique<tagSunkenPoint>(Plain(x.x, x.y)));
        }
    }
    g_MarkTravelEnds(lines, pl.endMark);
    return 1;
}

void g_PlaceOneWayRows(LINKLIST& direction, LINKLIST& outer, BYTE style, TATAMI_PLACEMENT& pl, LINKLIST& points,
                       LINKLIST& lines) {
    switch (style) {
    case 1: g_PlaceNeedleLineStitches(pl, direction, outer, points, lines); break;
    case 2: g_PlacePatternLineStitches(pl, direction, outer, points, lines); break;
    case 0:
    case 3:
        if (style == 3 && pl.r != 0) {
            g_PlaceRandomStitchesOneWay(pl, points, lines);
        } else {
            // The even rows have to come first: the return rows measure from their needle points
            // and use their step table.
            g_PlaceOneWayStitches(pl, points, lines);
            g_PlaceReturnRowStitches(pl, pl.L - pl.HA, points, lines);
        }
        break;
    default: break;
    }
}

}  // namespace plorwin
