// The flexible split: rows straightened along the mid line, the pattern marked on the straightened
// rows, and the marks carried back onto the stitches as needle points.
#include <cmath>
#include <vector>

#include "flexible_split.h"

namespace tessaro {

namespace {

// Adds needle points to a finished fill where its rows cross a tiled pattern. g_ApplyFlexibleSplit
// averages the two side lines into a mid line, g_StraightenRows copies the rows into a frame
// measured along it, g_LayFlexPattern marks the crossings on those copies, and
// g_InsertFlexNeedlePoints carries the marks back by their fraction along the row. The steps share
// the point list S and the entries G, whose positions point into S, so S must outlive G and keep
// its nodes. The stitches are changed in the last step alone.
constexpr double kPi = 3.14159265358979323846;
constexpr double kEps = 1e-6;
constexpr BYTE kMarked = 10;

bool Agree(const dPOINT& a, const dPOINT& b) { return std::fabs(a.x - b.x) <= kEps && std::fabs(a.y - b.y) <= kEps; }
double Len(const dPOINT& a, const dPOINT& b) { return std::hypot(b.x - a.x, b.y - a.y); }
dPOINT At(const CList<STITCH_PT>& l, POSITION p) {
    const STITCH_PT& s = l.GetAt(p);
    return dPOINT(s.x, s.y);
}

// The row's stitch positions from First to Last; empty when Last is not reached.
std::vector<POSITION> RowPositions(const CList<STITCH_PT>& stitches, const GROUP_INFO& row) {
    std::vector<POSITION> out;
    if (!row.First || !row.Last) return out;
    for (POSITION p = row.First; p;) {
        out.push_back(p);
        if (p == row.Last) return out;
        stitches.GetNext(p);
    }
    out.clear();
    return out;
}

}  // namespace

void g_CopyBoundingBox(dPOINT to[3], const dPOINT from[3]) {
    for (int k = 0; k < 3; ++k) to[k] = from[k];
}

void g_BuildMidLine(const CList<dPOINT>& side1, const CList<dPOINT>& side2, CList<dPOINT>& out) {
    POSITION a = side1.GetHeadPosition(), b = side2.GetHeadPosition();
    // The walk ends with the shorter side; surplus points of the longer one have no partner and
    // add nothing.
    while (a && b) {
        const dPOINT& p = side1.GetNext(a);
        const dPOINT& q = side2.GetNext(b);
        out.AddTail(dPOINT((p.x + q.x) / 2, (p.y + q.y) / 2));
    }
}

// Keeps the distance r from the row's start and the angle between the row and the point, and
// applies both to the copy, which is taken as vertical: gamma is straight up or straight down. A
// point 5 along the row from a[0] lands 5 above b[0] when the copy runs up. a[2] is overwritten
// too, turned about a[0].
void g_MapPointByRowFrame(dPOINT a[3], dPOINT b[3]) {
    const double r = Len(a[0], a[2]);
    const double alpha = g_GetDirectionAngle(a[0], a[1]), beta = g_GetDirectionAngle(a[0], a[2]);
    const double gamma = b[1].y > b[0].y ? kPi / 2 : 3 * kPi / 2;
    const double theta = gamma - alpha + beta;
    a[2] = dPOINT(a[0].x + r * std::cos(theta), a[0].y + r * std::sin(theta));
    b[2] = dPOINT(b[0].x + r * std::cos(theta), b[0].y + r * std::sin(theta));
}

void g_StraightenRows(const CList<STITCH_PT>& stitches, const CList<GROUP_INFO>& rows, const CList<dPOINT>& mid,
                      CList<dPOINT>& S, CList<GROUP_INFO>& G) {
    std::vector<dPOINT> M;
    for (POSITION p = mid.GetHeadPosition(); p;) M.push_back(mid.GetNext(p));
    if (rows.IsEmpty() || M.size() < 2) return;
    const GROUP_INFO& first = rows.GetHead();
    if (!first.First || !first.Last) return;

    // Which way round the rows run against the mid line.
    const dPOINT P0 = At(stitches, first.First), Q0 = At(stitches, first.Last);
    double a1 = g_GetDirectionAngle(P0, M[1]), a2 = g_GetDirectionAngle(P0, Q0);
    if (a1 - a2 > kPi)
        a1 = 2 * kPi - a1;
    else if (a2 - a1 > kPi)
        a2 = 2 * kPi - a2;
    // Decided once, from the first row, for the whole call. Together with a row's bGroupFlag it
    // chooses which half of the row gets positive y.
    const bool F = a2 <= a1;

    dPOINT frameA[2], frameB[2];  // the current main row in the fill and its copy
    POSITION frameLast = nullptr;
    // Set while a connecting row ends on the start of the next main row: that point has no node in
    // S yet, so the entry waits for it.
    bool pending = false;
    POSITION pendingFirst = nullptr;

    auto addEntry = [&](POSITION f, POSITION l, BYTE kind) {
        GROUP_INFO g;
        g.First = f;
        g.Last = l;
        g.bGroupKind = kind;
        G.AddTail(g);
    };
    auto mapped = [&](const dPOINT& t) {
        // Local arrays, because g_MapPointByRowFrame overwrites a[2] and the frame has to serve
        // further points.
        dPOINT a[3] = {frameA[0], frameA[1], t}, b[3] = {frameB[0], frameB[1], dPOINT()};
        g_MapPointByRowFrame(a, b);
        return b[2];
    };

    for (POSITION rp = rows.GetHeadPosition(); rp;) {
        const GROUP_INFO& row = rows.GetNext(rp);
        const std::vector<POSITION> pts = RowPositions(stitches, row);
        if (pts.empty()) continue;
        const dPOINT P = At(stitches, pts.front()), Q = At(stitches, pts.back());

        if (row.bGroupKind == 0) {
            // Where the row crosses the mid line, and the mid line's length up to there.
            double u = 0;
            bool found = false;
            dPOINT X;
            for (size_t k = 0; k + 1 < M.size() && !found; ++k) {
                const double a1l = Q.y - P.y, b1l = P.x - Q.x, c1l = a1l * P.x + b1l * P.y;
                const double a2l = M[k + 1].y - M[k].y, b2l = M[k].x - M[k + 1].x, c2l = a2l * M[k].x + b2l * M[k].y;
                const double det = a1l * b2l - a2l * b1l;
                if (det != 0.0) {
                    const dPOINT x((c1l * b2l - c2l * b1l) / det, (a1l * c2l - a2l * c1l) / det);
                    if (g_IsOnFlexSegment(x, P, Q) && g_IsOnFlexSegment(x, M[k], M[k + 1])) {
                        // u already holds the lengths of the mid line segments passed. With
                        // segments of 30 and 40 and a crossing 10 into the second, u becomes 40,
                        // the x of the whole copy.
                        u += Len(M[k], x);
                        X = x;
                        found = true;
                        break;
                    }
                }
                u += Len(M[k], M[k + 1]);
            }
            if (!found) continue;

            dPOINT C((P.x + Q.x) / 2, (P.y + Q.y) / 2);
            const double sP = ((row.bGroupFlag == 1) != F) ? 1.0 : -1.0;
            POSITION firstPos = nullptr, lastPos = nullptr;
            for (POSITION sp : pts) {
                const dPOINT T = At(stitches, sp);
                bool onP = Agree(T, P) || Agree(T, C);
                if (!onP) {
                    const double cross = (C.x - P.x) * (T.y - P.y) - (C.y - P.y) * (T.x - P.x);
                    const bool inX = (T.x > P.x && T.x < C.x) || (T.x < P.x && T.x > C.x);
                    const bool inY = (T.y > P.y && T.y < C.y) || (T.y < P.y && T.y > C.y);
                    onP = std::fabs(cross) <= kEps && (inX || inY);
                }
                // Points on the half from P to C get the sign sP, the others the opposite. For a
                // row (0,0)-(0,40) crossed at (0,20) with sP = 1, the stitch at (0,10) gets y = 10
                // and the one at (0,35) gets y = -15.
                const double s = onP ? sP : -sP;
                lastPos = S.AddTail(dPOINT(u, s * Len(T, X)));
                if (!firstPos) {
                    firstPos = lastPos;
                    // The waiting connecting row now has its last node. Its entry goes in before
                    // this main row's, which keeps G in row order.
                    if (pending) addEntry(pendingFirst, firstPos, 1);
                    pending = false;
                }
            }
            addEntry(firstPos, lastPos, 0);
            frameA[0] = P;
            frameA[1] = Q;
            frameB[0] = S.GetAt(firstPos);
            frameB[1] = S.GetAt(lastPos);
            frameLast = lastPos;
            continue;
        }

        // A connecting row rides on the frame of the main row before it.
        pending = false;
        POSITION firstPos = nullptr, lastPos = nullptr;
        const GROUP_INFO* next = rp ? &rows.GetAt(rp) : nullptr;
        for (size_t k = 0; k < pts.size(); ++k) {
            const dPOINT T = At(stitches, pts[k]);
            // A start that coincides with the end of the main row before reuses that row's node,
            // so the shared point is stored once.
            if (k == 0 && frameLast && Agree(T, frameA[1])) {
                firstPos = frameLast;
                continue;
            }
            // The shared end is not added here, as the next main row will add it. Without a first
            // node there is nothing to wait for, so pending stays false.
            if (k + 1 == pts.size() && next && next->First && Agree(T, At(stitches, next->First))) {
                pending = firstPos != nullptr;
                pendingFirst = firstPos;
                break;
            }
            lastPos = S.AddTail(mapped(T));
            if (!firstPos) firstPos = lastPos;
        }
        if (!pending && firstPos && lastPos) addEntry(firstPos, lastPos, 1);
    }
}

void g_InsertFlexNeedlePoints(CList<STITCH_PT>& stitches, const CList<GROUP_INFO>& rows, const dPOINT box[3],
                              const CList<dPOINT>& S, const CList<GROUP_INFO>& G) {
    // Both lists are walked in step, so entry n of G is taken as the copy of row n.
    POSITION rp = rows.GetHeadPosition(), gp = G.GetHeadPosition();
    while (rp && gp) {
        const GROUP_INFO& row = rows.GetNext(rp);
        const GROUP_INFO& copy = G.GetNext(gp);
        if (!row.First || !row.Last || !copy.First || !copy.Last) continue;
        const dPOINT P = At(stitches, row.First), Q = At(stitches, row.Last);
        const dPOINT A = S.GetAt(copy.First), B = S.GetAt(copy.Last);
        POSITION cur = row.First, tp = copy.First;
        while (cur && tp && !(cur == row.Last && tp == copy.Last)) {
            const bool lastCopy = tp == copy.Last;
            const dPOINT& T = S.GetNext(tp);
            // An unmarked copy point stands for a stitch and moves cur on; a marked one leaves cur
            // in place. A copy of point, mark, point therefore puts the needle point between the
            // two stitches, which relies on the run being sorted along the row.
            if (T.bSelect != kMarked) {
                const bool lastStitch = cur == row.Last;
                stitches.GetNext(cur);
                if (lastStitch) break;
            } else {
                double t;
                // t is the mark's fraction along the copy, taken from y for the vertical copies of
                // main rows. With A.y = 20, B.y = -20 and T.y = 10, t is 0.25, and for a row
                // (100,50)-(180,50) the needle point is (120,50).
                if (std::fabs(A.x - B.x) > kEps)
                    t = (T.x - A.x) / (B.x - A.x);
                else if (std::fabs(A.y - B.y) > kEps)
                    t = (T.y - A.y) / (B.y - A.y);
                else
                    t = NAN;  // a copy without length carries nothing
                const dPOINT N(P.x + (Q.x - P.x) * t, P.y + (Q.y - P.y) * t);
                const bool keep = std::isfinite(t) && !(std::fabs(N.x) < kEps) && !(std::fabs(N.y) < kEps) &&
                                  box[0].x < N.x && N.x < box[1].x && box[0].y < N.y && N.y < box[1].y &&
                                  g_IsOnFlexSegment(N, P, Q);
                // Inserting before cur leaves the existing nodes alone, so the positions in rows
                // stay valid, and successive marks end up in the order they are read.
                if (keep) stitches.InsertBefore(cur, STITCH_PT(N.x, N.y, 5, 1));
            }
            if (lastCopy) break;
        }
    }
}

void g_ApplyFlexibleSplit(const CList<dPOINT>& side1, const CList<dPOINT>& side2, const FILL_PARAM& params,
                          CList<STITCH_PT>& stitches, const CList<GROUP_INFO>& rows) {
    if (rows.IsEmpty()) return;
    CList<dPOINT> both(side1);
    both.AddTail(const_cast<CList<dPOINT>*>(&side2));
    dPOINT box[3];
    // This box is in the fill's own coordinates and limits the needle points; the tiling takes its
    // own box from S.
    g_GetBoundBoxOfDPointList(both, box);

    CList<dPOINT> mid;
    g_BuildMidLine(side1, side2, mid);
    // With fewer than two points the mid line has no segment to measure along, and the stitches
    // stay as they were.
    if (mid.GetCount() < 2) return;

    CList<dPOINT> S;
    CList<GROUP_INFO> G;
    g_StraightenRows(stitches, rows, mid, S, G);
    if (G.IsEmpty()) return;
    g_LayFlexPattern(S, G, params);
    g_InsertFlexNeedlePoints(stitches, rows, box, S, G);
}

}  // namespace tessaro
