// Tiling of the flexible split pattern in the straightened frame and the marking of its crossings
// with the straightened rows.
#include <cmath>
#include <vector>

#include "flexible_split.h"

namespace tessaro {

namespace {

// Lays copies of a line pattern over the straightened rows and adds a marked point to the point
// list where a pattern line meets a row. g_LayFlexPattern flattens the pattern, scales it to the
// tile size and steps tile positions across the bounding box of the rows; its place step moves the
// pattern there and tests it against the rows. Row entries hold list positions that must stay
// valid throughout, so marks are inserted as new nodes after a row's first node, and sorting moves
// values, not nodes. Two pattern types test against stretched rows instead.
constexpr double kEps = 1e-6;
constexpr BYTE kMarked = 10;
constexpr BYTE kLineEnd = 255;

bool Agree(const dPOINT& a, const dPOINT& b) { return std::fabs(a.x - b.x) <= kEps && std::fabs(a.y - b.y) <= kEps; }

// Distance of p from the line through a and b (a and b apart).
double LineDistance(const dPOINT& a, const dPOINT& b, const dPOINT& p) {
    double dx = b.x - a.x, dy = b.y - a.y;
    return std::fabs(dx * (p.y - a.y) - dy * (p.x - a.x)) / std::hypot(dx, dy);
}

// Marks go in directly after F, so several marks of one row stand in reverse order until
// g_SortRunAlongRow runs. If F is also the last node of the row before, the mark belongs to the
// row starting at F.
void InsertMark(CList<dPOINT>& S, POSITION F, const dPOINT& p) { S.InsertAfter(F, dPOINT(p.x, p.y, 0, kMarked)); }

// Calls f(t0, t1) for every segment of the tile's lines (a point with flag1 255 ends a line).
template <class Fn>
void ForEachTileSegment(const CList<dPOINT>& tile, Fn&& f) {
    POSITION p = tile.GetHeadPosition();
    while (p) {
        const dPOINT& t0 = tile.GetNext(p);
        if (!p) break;
        if (t0.bSelect != kLineEnd) f(t0, tile.GetAt(p));
    }
}

}  // namespace

bool g_IsOnFlexSegment(const dPOINT& x, const dPOINT& a, const dPOINT& b) {
    if (Agree(x, a) || Agree(x, b)) return true;
    double cross = (b.x - a.x) * (x.y - a.y) - (b.y - a.y) * (x.x - a.x);
    // The cross product is not divided by the length, so the allowed distance from the line is
    // kEps over the segment's length, 1e-8 for a length of 100. The negated comparison also
    // rejects NaN.
    if (!(std::fabs(cross) <= kEps)) return false;
    const bool inX = (x.x > a.x && x.x < b.x) || (x.x < a.x && x.x > b.x);
    const bool inY = (x.y > a.y && x.y < b.y) || (x.y < a.y && x.y > b.y);
    return inX || inY;
}

// Solves both line equations a*x + b*y = c by Cramer's rule. For (0,0)-(4,0) and (2,-1)-(2,3), b1
// = -4, a2 = 4 and c2 = 8, the other terms are 0, det is 16 and the crossing is (32/16, 0) = (2,
// 0). out is also written when the lines cross outside the segments, so callers must go by the
// result.
int g_IntersectSegments(const dPOINT& p1, const dPOINT& p2, const dPOINT& q1, const dPOINT& q2, dPOINT& out) {
    if (std::fmax(p1.x, p2.x) < std::fmin(q1.x, q2.x) || std::fmax(q1.x, q2.x) < std::fmin(p1.x, p2.x) ||
        std::fmax(p1.y, p2.y) < std::fmin(q1.y, q2.y) || std::fmax(q1.y, q2.y) < std::fmin(p1.y, p2.y))
        return 1;
    const double a1 = p2.y - p1.y, b1 = p1.x - p2.x, c1 = a1 * p1.x + b1 * p1.y;
    const double a2 = q2.y - q1.y, b2 = q1.x - q2.x, c2 = a2 * q1.x + b2 * q1.y;
    const double det = a1 * b2 - a2 * b1;
    // det is zero for parallel lines and also when a segment is a single point. Points are sorted
    // out first because LineDistance would divide by zero on a segment without length.
    if (det == 0.0) {
        const bool pPoint = a1 == 0.0 && b1 == 0.0, qPoint = a2 == 0.0 && b2 == 0.0;
        bool same;
        if (pPoint && qPoint)
            same = Agree(p1, q1);
        else if (pPoint)
            same = LineDistance(q1, q2, p1) <= kEps;
        else
            same = LineDistance(p1, p2, q1) <= kEps;
        return same ? -1 : 1;
    }
    dPOINT x((c1 * b2 - c2 * b1) / det, (a1 * c2 - a2 * c1) / det);
    out = x;
    return g_IsOnFlexSegment(x, p1, p2) && g_IsOnFlexSegment(x, q1, q2) ? 0 : 1;
}

// Cheap tests come first, the four edges last. For the box (0,0)-(10,10), the segment
// (-5,5)-(5,20) gets as far as the edges, but its line is already at y = 12.5 where x = 0, so it
// meets none and the result is 1.
int g_SegmentMissesBox(const dPOINT box[3], const dPOINT& p, const dPOINT& q) {
    const dPOINT& lo = box[0];
    const dPOINT& hi = box[1];
    if ((p.x < lo.x && q.x < lo.x) || (p.x > hi.x && q.x > hi.x) || (p.y < lo.y && q.y < lo.y) ||
        (p.y > hi.y && q.y > hi.y))
        return 1;
    auto inside = [&](const dPOINT& a) { return a.x >= lo.x && a.x <= hi.x && a.y >= lo.y && a.y <= hi.y; };
    if (inside(p) || inside(q)) return 0;
    const dPOINT c[4] = {dPOINT(lo.x, lo.y), dPOINT(hi.x, lo.y), dPOINT(hi.x, hi.y), dPOINT(lo.x, hi.y)};
    for (int k = 0; k < 4; ++k) {
        dPOINT x;
        if (g_IntersectSegments(p, q, c[k], c[(k + 1) % 4], x) != 1) return 0;
    }
    return 1;
}

// An insertion sort of the values over unchanged nodes, so positions held in the row entries stay
// usable. The axis with the larger extent is the key: from F at y = -5 to L at y = 5, the run -5,
// 3, -1 becomes -5, -1, 3.
void g_SortRunAlongRow(CList<dPOINT>& list, POSITION F, POSITION L) {
    if (!F || !L) return;
    const dPOINT f = list.GetAt(F), l = list.GetAt(L);
    const double dx = l.x - f.x, dy = l.y - f.y;
    const bool byX = std::fabs(dx) > std::fabs(dy);
    const bool ascending = byX ? dx > 0 : dy > 0;
    std::vector<POSITION> nodes;
    for (POSITION p = F; p && p != L;) {
        nodes.push_back(p);
        list.GetNext(p);
    }
    std::vector<dPOINT> v;
    v.reserve(nodes.size());
    for (POSITION p : nodes) v.push_back(list.GetAt(p));
    auto key = [&](const dPOINT& d) { return byX ? d.x : d.y; };
    for (size_t i = 1; i < v.size(); ++i) {
        dPOINT x = v[i];
        size_t j = i;
        while (j > 0 && (ascending ? key(v[j - 1]) > key(x) : key(v[j - 1]) < key(x))) {
            v[j] = v[j - 1];
            --j;
        }
        v[j] = x;
    }
    for (size_t i = 0; i < nodes.size(); ++i) list.SetAt(nodes[i], v[i]);
}

void g_MarkRowCrossings(CList<dPOINT>& S, const CList<dPOINT>& tile, POSITION F, POSITION L) {
    const dPOINT r0 = S.GetAt(F), r1 = S.GetAt(L);
    ForEachTileSegment(tile, [&](const dPOINT& t0, const dPOINT& t1) {
        // A pattern segment without length that lies on the row would come back as -1 from
        // g_IntersectSegments and be marked at both ends; handled here it gives one mark.
        if (Agree(t0, t1)) {
            if (g_IsOnFlexSegment(t0, r0, r1)) InsertMark(S, F, t0);
            return;
        }
        dPOINT x;
        switch (g_IntersectSegments(r0, r1, t0, t1, x)) {
        case 0: InsertMark(S, F, x); break;
        case -1:
            // A pattern line along the row: its ends that lie on the row become marks.
            if (g_IsOnFlexSegment(t0, r0, r1)) InsertMark(S, F, t0);
            if (g_IsOnFlexSegment(t1, r0, r1)) InsertMark(S, F, t1);
            break;
        default: break;
        }
    });
    g_SortRunAlongRow(S, F, L);
}

void g_MarkStretchedRowCrossings(CList<dPOINT>& S, const CList<dPOINT>& tile, POSITION F, POSITION L, dPOINT v1,
                                 dPOINT v2) {
    const dPOINT f = S.GetAt(F), l = S.GetAt(L);
    // Maps v1 -> v2 onto f -> l axis by axis. With f.y = -20, l.y = 20, v1.y = -100 and v2.y =
    // 100, a crossing at y = 50 goes to -20 + 40 * 150 / 200 = 10. An axis on which v1 and v2
    // agree keeps its coordinate, as the division would be by zero.
    auto carry = [&](const dPOINT& x) {
        dPOINT c = x;
        if (std::fabs(v1.x - v2.x) > kEps) c.x = f.x + (l.x - f.x) * (x.x - v1.x) / (v2.x - v1.x);
        if (std::fabs(v1.y - v2.y) > kEps) c.y = f.y + (l.y - f.y) * (x.y - v1.y) / (v2.y - v1.y);
        return c;
    };
    auto insertCarried = [&](const dPOINT& x) {
        dPOINT c = carry(x);
        if (g_IsOnFlexSegment(c, v1, v2)) InsertMark(S, F, c);
    };
    ForEachTileSegment(tile, [&](const dPOINT& t0, const dPOINT& t1) {
        if (Agree(t0, t1)) {
            if (g_IsOnFlexSegment(t0, v1, v2)) insertCarried(t0);
            return;
        }
        dPOINT x;
        switch (g_IntersectSegments(v1, v2, t0, t1, x)) {
        case 0: insertCarried(x); break;
        case -1:
            insertCarried(t0);
            insertCarried(t1);
            break;
        default: break;
        }
    });
    g_SortRunAlongRow(S, F, L);
}

// ---- the pattern --------------------------------------------------------------------------------

namespace {

constexpr int kMaxHalvings = 16;

struct Piece {
    dPOINT p0, c1, c2, p3;
};

dPOINT Mid(const dPOINT& a, const dPOINT& b, BYTE kind) { return dPOINT((a.x + b.x) / 2, (a.y + b.y) / 2, kind, 0); }

// Halves a piece while it is long, or long and bent, then appends its end; the left half is
// finished before the right one, as a scan that resumes at the halved piece would.
void Refine(const Piece& c, int depth, std::vector<dPOINT>& out) {
    const double d = std::hypot(c.p3.x - c.p0.x, c.p3.y - c.p0.y);
    bool halve = false;
    if (d > 60.0 && depth < kMaxHalvings) {
        if (d > 200.0) {
            halve = true;
        } else {
            // Compares the curve's point at t = 1/2 with the middle of the chord. For (0,0),
            // (0,8), (100,8), (100,0) that point is (50, 6), which is 6 from (50, 0) and over the
            // limit of 4, so the piece is halved.
            const double hx = (c.p0.x + 3 * c.c1.x + 3 * c.c2.x + c.p3.x) / 8, hy = (c.p0.y + 3 * c.c1.y + 3 * c.c2.y + c.p3.y) / 8;
            halve = std::hypot(hx - (c.p0.x + c.p3.x) / 2, hy - (c.p0.y + c.p3.y) / 2) > 4.0;
        }
    }
    if (!halve) {
        out.push_back(c.p3);
        return;
    }
    // De Casteljau's construction at t = 1/2: M lies on the curve and both halves share it, so
    // they join without a gap.
    const dPOINT H = Mid(c.c1, c.c2, 3);
    const dPOINT L1 = Mid(c.p0, c.c1, 3), R2 = Mid(c.c2, c.p3, 3);
    const dPOINT L2 = Mid(L1, H, 3), R1 = Mid(H, R2, 3);
    const dPOINT M = Mid(L2, R1, 2);
    Refine({c.p0, L1, L2, M}, depth + 1, out);
    Refine({M, R1, R2, c.p3}, depth + 1, out);
}

}  // namespace

void g_FlattenBezierAdaptive(const CList<dPOINT>& chain, CList<dPOINT>& out) {
    out.RemoveAll();
    std::vector<dPOINT> pts;
    for (POSITION p = chain.GetHeadPosition(); p;) pts.push_back(chain.GetNext(p));
    if (pts.empty()) return;
    std::vector<dPOINT> kept{pts[0]};
    size_t i = 0;
    // Neighbouring pieces share a point, hence the step of 3; one or two points left after the
    // last full piece are dropped.
    for (; i + 3 < pts.size(); i += 3) Refine({pts[i], pts[i + 1], pts[i + 2], pts[i + 3]}, 0, kept);
    for (const dPOINT& q : kept) out.AddTail(q);
}

void g_FlattenPatternLines(const SPLIT_SET& set, CList<dPOINT>& out) {
    CList<dPOINT> gathered;
    g_CollectIndexRanges(set.lstLines, set.lstPoints, gathered);
    std::vector<dPOINT> g;
    for (POSITION p = gathered.GetHeadPosition(); p;) g.push_back(gathered.GetNext(p));
    out.RemoveAll();
    size_t i = 0;
    while (i < g.size()) {
        const dPOINT& p = g[i];
        const bool cubic = p.nType == 1 || p.nType == 2;
        // A cubic needs its two controls and its end within the same line.
        const bool complete = cubic && i + 3 < g.size() && g[i].bSelect != kLineEnd &&
                              g[i + 1].bSelect != kLineEnd && g[i + 2].bSelect != kLineEnd;
        // The start of an incomplete cubic is kept as a plain point with its flag, so the line
        // still passes through it and still ends where it should.
        if (p.nType == 0 || (cubic && !complete)) {
            out.AddTail(dPOINT(p.x, p.y, 0, p.bSelect));
            ++i;
            continue;
        }
        if (!cubic) {
            ++i;
            continue;
        }
        CList<dPOINT> piece, flat, refined;
        for (size_t k = 0; k < 4; ++k) piece.AddTail(g[i + k]);
        g_FlattenBezierChain(piece, flat);
        g_FlattenBezierAdaptive(flat, refined);
        out.AddTail(&refined);
        // If that end is a plain point, the second visit appends it with its own bSelect, so a 255
        // there ends the line.
        i += 3;  // the end point is visited again
    }
}

void g_LayFlexPattern(CList<dPOINT>& S, const CList<GROUP_INFO>& G, const FILL_PARAM& params) {
    const double w = params.dFlexSizeX * 10, h = params.dFlexSizeY * 10;
    const double rowSp = params.dFlexRowSpacing * 10, colSp = params.dFlexColSpacing * 10;
    const double rowOff = params.dFlexRowOffset * 10, colOff = params.dFlexColOffset * 10;
    // Spacings and sizes under 0.1 mm lay nothing: the tiling would not end in reasonable time.
    for (double v : {w, h, rowSp, colSp})
        if (!(v >= 1.0) || !std::isfinite(v)) return;
    if (!std::isfinite(rowOff) || !std::isfinite(colOff)) return;

    dPOINT boxS[3];
    // Taken before the first mark is made, so the tile grid does not shift as S grows.
    g_GetBoundBoxOfDPointList(S, boxS);
    const dPOINT lo = boxS[0], hi = boxS[1];

    CList<dPOINT> pattern;
    g_FlattenPatternLines(params.stFlex, pattern);
    if (pattern.IsEmpty()) return;
    dPOINT pbox[3];
    g_GetBoundBoxOfCurveList(pattern, pbox);
    const double cx = pbox[2].x, cy = pbox[2].y;
    // A pattern without width or height keeps that axis as it is.
    const double fx = pbox[1].x - pbox[0].x > 0 ? w / (pbox[1].x - pbox[0].x) : 1.0;
    const double fy = pbox[1].y - pbox[0].y > 0 ? h / (pbox[1].y - pbox[0].y) : 1.0;
    std::vector<dPOINT> base;
    for (POSITION p = pattern.GetHeadPosition(); p;) {
        dPOINT q = pattern.GetNext(p);
        // Scaling about the centre leaves cx and cy valid. With a pattern width of 20 and w = 50,
        // fx is 2.5 and a point 10 right of cx ends up 25 right of it.
        q.x = (q.x - cx) * fx + cx;
        q.y = (q.y - cy) * fy + cy;
        base.push_back(q);
    }
    if (!std::isfinite(fx) || !std::isfinite(fy)) return;
    const dPOINT baseLo((pbox[0].x - cx) * fx + cx, (pbox[0].y - cy) * fy + cy);
    const dPOINT baseHi((pbox[1].x - cx) * fx + cx, (pbox[1].y - cy) * fy + cy);
    const double baseCy = cy;
    // Types 0 and 1 lay one line of tiles, 2 and 3 a grid; 1 and 3 also stretch the rows. Values
    // above 3 count as 3.
    const int type = params.stFlex.bType > 3 ? 3 : params.stFlex.bType;
    const bool stretched = type == 1 || type == 3;

    std::vector<const GROUP_INFO*> rows;
    for (POSITION p = G.GetHeadPosition(); p;) rows.push_back(&G.GetNext(p));

    CList<dPOINT> tile;
    auto place = [&](double x0, double yc) {
        const double mx = x0 - baseLo.x, my = yc - baseCy;
        dPOINT tbox[3] = {dPOINT(baseLo.x + mx, baseLo.y + my), dPOINT(baseHi.x + mx, baseHi.y + my),
                          dPOINT(cx + mx, cy + my)};
        if (!(lo.x < tbox[1].x && lo.y < tbox[1].y && tbox[0].x < hi.x && tbox[0].y < hi.y)) return;
        tile.RemoveAll();
        for (const dPOINT& q : base) tile.AddTail(dPOINT(q.x + mx, q.y + my, q.nType, q.bSelect));
        for (size_t k = 0; k < rows.size(); ++k) {
            const GROUP_INFO& g = *rows[k];
            if (!g.First || !g.Last) continue;
            const dPOINT A = S.GetAt(g.First), B = S.GetAt(g.Last);
            if (!stretched) {
                if (g_SegmentMissesBox(tbox, A, B) == 0) g_MarkRowCrossings(S, tile, g.First, g.Last);
                continue;
            }
            dPOINT v1, v2;
            if (g.bGroupKind == 0) {
                // A main row is drawn out over the full height of the box in its own direction;
                // carrying the crossings back then squeezes that height into the row.
                v1 = B.y > A.y ? dPOINT(A.x, lo.y) : dPOINT(A.x, hi.y);
                v2 = B.y > A.y ? dPOINT(B.x, hi.y) : dPOINT(B.x, lo.y);
            } else {
                // The heights are derived from the entry before and the entry after, so a
                // connecting row at either end of G gets no marks here.
                if (k == 0 || k + 1 >= rows.size() || !rows[k - 1]->First || !rows[k - 1]->Last) continue;
                const dPOINT Pp = S.GetAt(rows[k - 1]->First), Qp = S.GetAt(rows[k - 1]->Last);
                const double H = std::fabs(Pp.y - Qp.y);
                double y1;
                if (Agree(A, Qp)) {
                    y1 = B.y > A.y ? lo.y : hi.y;
                } else {
                    // The start keeps its share of the previous row's height, measured from that
                    // row's last point. With H = 40, A 10 away from Qp, a box from -50 to 50 and B
                    // above A, t is 0.25 and y1 is -25.
                    const double t = H > 0 ? std::fabs(Qp.y - A.y) / H : 0.0;
                    y1 = B.y > A.y ? lo.y + (hi.y - lo.y) * t : hi.y - (hi.y - lo.y) * t;
                }
                double y2;
                const GROUP_INFO& next = *rows[k + 1];
                if (next.First && Agree(B, S.GetAt(next.First))) {
                    y2 = y1 > B.y ? lo.y : hi.y;
                } else {
                    const double t = H > 0 ? std::fabs(Pp.y - B.y) / H : 0.0;
                    y2 = y1 > B.y ? lo.y + (hi.y - lo.y) * t : hi.y - (hi.y - lo.y) * t;
                }
                v1 = dPOINT(A.x, y1);
                v2 = dPOINT(B.x, y2);
            }
            if (g_SegmentMissesBox(tbox, v1, v2) == 0) g_MarkStretchedRowCrossings(S, tile, g.First, g.Last, v1, v2);
        }
    };

    const double ycMid = (lo.y + hi.y) / 2;
    if (type == 0 || type == 1) {
        for (double i = 0;; i += 1) {
            const double x0 = lo.x + i * colSp;
            if (x0 >= hi.x) break;
            place(x0, ycMid - i * colOff);
        }
        return;
    }

    // Grid: rows of tiles from below box S up to past its top (the column offset drops the tiles
    // of a row as they go right), each row from the left edge to the right.
    double j = 0;
    if (ycMid > lo.y + h / 2) {
        // Starts with a tile row whose bottom edge is at or below lo.y. With lo.y = -100, ycMid =
        // 0, h = 40 and rowSp = 50, ceil(80 / 50) gives j = -2 and a centre at -100. The loops
        // below correct j where rounding put it off.
        j = -std::ceil((ycMid - lo.y - h / 2) / rowSp);
        while (j < 0 && ycMid + (j + 1) * rowSp <= lo.y + h / 2) j += 1;
        while (ycMid + j * rowSp > lo.y + h / 2) j -= 1;
    }
    // With a positive colOff, a row that starts above the box can still drop into it further
    // right. For a box 500 wide, colSp = 50 and colOff = 5 the drop is 50, so the limit rises by
    // 50.
    const double yEnd = hi.y + h / 2 + (hi.x - lo.x) * colOff / colSp;
    for (;; j += 1) {
        const double yj = ycMid + j * rowSp;
        if (yj >= yEnd || !std::isfinite(yj)) break;
        if (yj <= lo.y - h / 2) continue;
        const double base0 = lo.x + j * rowOff;
        double i = 0;
        if (base0 > lo.x) {
            // A row shifted to the right needs columns with negative i to cover the left edge:
            // lo.x = 0, colSp = 50 and base0 = 70 give i = -2 and x0 = -30.
            i = -std::ceil((base0 - lo.x) / colSp);
            while (i < 0 && base0 + (i + 1) * colSp <= lo.x) i += 1;
            while (base0 + i * colSp > lo.x) i -= 1;
        }
        // Tiles that end left of box S are skipped without a walk over each.
        const double skipTo = std::floor((lo.x - w - base0) / colSp) - 1;
        // i jumps but keeps counting from base0, because the vertical drop i * colOff depends on
        // it. The test on x0 in the loop drops columns that still end left of the box.
        if (skipTo > i) i = skipTo;
        for (;; i += 1) {
            const double x0 = base0 + i * colSp;
            if (x0 >= hi.x || !std::isfinite(x0)) break;
            if (x0 <= lo.x - w) continue;
            place(x0, yj - i * colOff);
        }
    }
}

}  // namespace tessaro
