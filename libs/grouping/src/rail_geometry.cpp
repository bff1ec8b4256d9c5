// Rails and paths of the column builders: orientation, nearest points, end directions, end
// segments and the direction pairs across a column.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "geometry.h"

namespace cambrin {

namespace {

// Supplies the geometry that turns an outline and its skeleton path into two rails and pairs of
// points across the column. Paths are ordered and simplified, their ends give directions, and the
// directions find the end segments where the outline is cut into rails. The nearest-point
// functions build on one another, from segment to polyline to outline or rail, and the pair
// builders use them to match the two sides. Nodes and control points share one list, so index
// steps and reversals must keep each pair of controls between its two nodes.
constexpr double kTiny = 1e-15;
constexpr double kPi = 3.14159265358979323846;

bool IsControl(const dPOINT& p) { return p.nType == TPOINT_CONTROL; }

// Brings negative indices into range as well: Wrap(-1, 5) is 4. n must not be 0.
int Wrap(int i, int n) { return ((i % n) + n) % n; }

dPOINT Mid(const dPOINT& a, const dPOINT& b) { return dPOINT((a.x + b.x) / 2, (a.y + b.y) / 2); }

// The segments of an open rail: straight, or a cubic of four nodes; none closes the rail.
template <class F>
void WalkRail(const std::vector<dPOINT>& pts, F&& visit) {
    const size_t n = pts.size();
    size_t i = 0;
    while (i + 1 < n) {
        if (IsControl(pts[i + 1])) {
            // A cubic needs all four nodes in the list. Unlike a closed outline, a rail does not
            // borrow its first node, so an incomplete cubic ends the walk.
            if (i + 3 >= n) return;
            DPointList flat;
            g_CubicToPolyline(flat, pts[i], pts[i + 1], pts[i + 2], pts[i + 3]);
            visit(flat);
            i += 3;
        } else {
            visit(g_TwoPoints(pts[i], pts[i + 1]));
            i += 1;
        }
    }
}

double PieceLength(const DPointList& piece) {
    DPointList flat;
    g_CurveListToPolyline(flat, piece, 0);
    return g_GetPolylineLengthD(flat);
}

// The end node and the path point before it: the head from the front, the tail from the back.
void EndDirection(std::vector<dPOINT>& v, const DPointList& outline, dPOINT& p1, dPOINT& p2) {
    // An empty path leaves both points untouched; a single node is returned as both, which gives
    // no direction.
    if (v.empty()) return;
    if (v.size() < 2) {
        p1 = p2 = v[0];
        return;
    }
    if (v.size() == 2) {
        p2 = v[0];
        p1 = v[1];
    } else {
        dPOINT nearest;
        // The end node is dropped when it lies within 0.8 of the outline and the path bends there
        // by more than 15 degrees, the angle at v[1] being below 165. Only the vector shrinks; the
        // callers see the changed size and remove the same node from their own list.
        if (g_GetNearestOnPolyline(outline, v[0], nearest) < 0.8 &&
            g_GetVertexAngle(v[1], v[0], v[2]) < 2.879793265790643)
            v.erase(v.begin());
        p2 = v[0];
        p1 = v[1];
    }
    // An end that pokes over the outline is pulled back to just short of it.
    const std::vector<dPOINT> pts = g_ToVector(outline);
    const DPointList ray = g_TwoPoints(p1, p2);
    // The walk cannot be stopped from the visitor, so this flag makes later segments do nothing.
    // The first segment hit in outline order decides, not the one nearest to p1.
    bool done = false;
    WalkOutline(
        pts, 0, (int)pts.size() - 1,
        [&](const OUTLINE_SEGMENT& seg) {
            if (done) return;
            DPointList hits;
            g_CrossTwoPolylines(ray, seg.points, hits);
            if (hits.IsEmpty()) return;
            g_GetPointAtDistance(0.2, p1, hits.GetHead(), p2);
            done = true;
        },
        true);
}

}  // namespace

// Shoelace sum over the closed list. (0,0), (1,0), (1,1) gives +0.5 and so 0; the reverse order
// gives 1. An empty list returns 1, one or two points return 0.
int g_HasNegativeArea(const DPointList& list) {
    if (list.IsEmpty()) return 1;
    const std::vector<dPOINT> v = g_ToVector(list);
    if (v.size() < 3) return 0;
    double area = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const dPOINT& prev = v[i == 0 ? v.size() - 1 : i - 1];
        area += prev.x * v[i].y - v[i].x * prev.y;
    }
    return area / 2 < 0 ? 1 : 0;
}

// Leaves the list with negative area. One or two points have no area and count as not negative, so
// each call reverses them.
void g_NormalizeOrientation(DPointList& list) {
    if (g_HasNegativeArea(list)) return;
    std::vector<dPOINT> v = g_ToVector(list);
    std::reverse(v.begin(), v.end());
    // If the outline closes with a cubic, reversal puts its controls in front. Nodes N0 N1 C1 C2
    // become C2 C1 N1 N0; moving the last to the front gives N0 C2 C1 N1, which starts on a node
    // again.
    if (!v.empty() && IsControl(v.front())) std::rotate(v.begin(), v.end() - 1, v.end());
    g_FromVector(v, list);
}

// Crosses the line a-b with its normal through p. The foot may lie outside the segment, and it is
// left untouched when 0 is returned.
int g_GetPerpendicularFoot(const dPOINT& a, const dPOINT& b, const dPOINT& p, dPOINT& foot) {
    double la, lb, lc;
    g_GetLineCoefOf2Points(a.x, a.y, b.x, b.y, la, lb, lc);
    // Through p along the line's normal.
    const double pa = lb, pb = -la, pc = -(lb * p.x - la * p.y);
    double x, y;
    if (g_GetCrossOfTwoLineCoef(la, lb, lc, pa, pb, pc, x, y) != 1) return 0;
    foot = dPOINT(x, y);
    return 1;
}

double g_GetNearestOnSegment(const dPOINT& p, const dPOINT& a, const dPOINT& b, dPOINT& nearest) {
    if (g_SamePoint(a, b) && a.nType == b.nType) {
        nearest = a;
        return g_Distance(p, a);
    }
    dPOINT foot;
    // The foot counts only if it lies on the segment; the last argument is the point under test.
    // Otherwise the nearer end is taken, and a on a tie.
    if (g_GetPerpendicularFoot(a, b, p, foot) && g_IsPointNearSegment(a, b, foot)) {
        nearest = foot;
        return g_Distance(p, foot);
    }
    const double da = g_Distance(p, a), db = g_Distance(p, b);
    nearest = db < da ? b : a;
    return std::min(da, db);
}

// With fewer than two points no segment is tested: the result is 1e9 and nearest keeps its old
// value. Equal distances keep the earlier segment.
double g_GetNearestOnPolyline(const DPointList& list, const dPOINT& p, dPOINT& nearest) {
    double best = 1e9;
    const std::vector<dPOINT> v = g_ToVector(list);
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        dPOINT q;
        const double d = g_GetNearestOnSegment(p, v[i + 1], v[i], q);
        if (d < best) {
            best = d;
            nearest = q;
        }
    }
    return best;
}

double g_GetNearestOnOutline(const DPointList& outline, const dPOINT& p, dPOINT& nearest, int& startNode,
                             int& endNode) {
    double best = 1e8;
    const std::vector<dPOINT> pts = g_ToVector(outline);
    WalkOutline(
        pts, 0, (int)pts.size() - 1,
        [&](const OUTLINE_SEGMENT& seg) {
            dPOINT q;
            const double d = g_GetNearestOnPolyline(seg.points, p, q);
            // The start value 1e8 lies below the 1e9 of a piece without segments, so such a piece
            // can never win. If none wins, the node indices stay as the caller set them.
            if (d < best) {
                best = d;
                nearest = q;
                startNode = seg.start;
                endNode = seg.end;
            }
        },
        true);
    return best;
}

double g_GetNearestOnRail(const DPointList& rail, const dPOINT& p, dPOINT& nearest) {
    double best = 1e8;
    WalkRail(g_ToVector(rail), [&](const DPointList& seg) {
        dPOINT q;
        const double d = g_GetNearestOnPolyline(seg, p, q);
        if (d < best) {
            best = d;
            nearest = q;
        }
    });
    return best;
}

// Looks for the nearest point whose relative position is within 0.2 of x and clear of both ends.
// With x = 0.5 only positions between 0.3 and 0.7 qualify. Each segment offers just its nearest
// point; if that falls outside the window, the segment is passed over. 1e9 means that nothing
// qualified.
double g_GetNearestInWindow(const DPointList& list, const dPOINT& p, double x, dPOINT& nearest) {
    double best = 1e9;
    const std::vector<dPOINT> v = g_ToVector(list);
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        dPOINT q;
        const double d = g_GetNearestOnSegment(p, v[i + 1], v[i], q);
        // The distance is tested first because the relative position walks the whole list again.
        if (!(d < best)) continue;
        const double c = g_GetRelativePosition(list, q);
        if (std::fabs(x - c) < 0.2 && c > 0.05 && c < 0.95) {
            best = d;
            nearest = q;
        }
    }
    return best;
}

// Gives the share of the length that lies before p, from 0 to 1. On (0,0), (10,0), (10,30) the
// point (10,15) is 15 away from the first segment, then lies on the second: (10 + 15) / 40 =
// 0.625. The first segment closer than 1 decides. A list without length, or a point far from it,
// gives 1.0, which the window tests of the callers reject.
double g_GetRelativePosition(const DPointList& list, const dPOINT& p) {
    const double total = g_GetPolylineLengthD(list);
    if (!(total > 0)) return 1.0;
    const std::vector<dPOINT> v = g_ToVector(list);
    double before = 0;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        dPOINT q;
        if (g_GetNearestOnSegment(p, v[i], v[i + 1], q) < 1) return (before + g_Distance(v[i], q)) / total;
        before += g_Distance(v[i], v[i + 1]);
    }
    return 1.0;
}

double g_GetVertexAngle(const dPOINT& v, const dPOINT& a, const dPOINT& b) {
    const double ax = a.x - v.x, ay = a.y - v.y, bx = b.x - v.x, by = b.y - v.y;
    if ((ax == 0 && ay == 0) || (bx == 0 && by == 0)) return 1e-15;
    double d = std::fabs(g_GetVectorAngle(ax, ay) - g_GetVectorAngle(bx, by));
    // Folds the difference to the smaller angle: directions of 350 and 10 degrees differ by 340,
    // which becomes 20.
    if (d > kPi) d = 2 * kPi - d;
    return d;
}

// Copies both ends and runs on past the last node: with five nodes, 3 to 1 gives 3, 4, 0, 1. Equal
// indices give one node, an index out of range gives an empty list. As out is cleared before list
// is read, the two must be different lists.
void g_CopyOutlinePiece(const DPointList& list, int from, int to, DPointList& out) {
    out.RemoveAll();
    const std::vector<dPOINT> v = g_ToVector(list);
    const int n = (int)v.size();
    if (from < 0 || to < 0 || from >= n || to >= n) return;
    for (int i = from;; i = (i + 1) % n) {
        out.AddTail(v[(size_t)i]);
        if (i == to) break;
    }
}

void g_SplitIntoRails(const DPointList& outline, int s1, int e1, int s2, int e2, DPointList& rail1,
                      DPointList& rail2) {
    // The rails are what remains between the end segments s1-e1 and s2-e2. Both run in outline
    // order and therefore in opposite directions along the column.
    g_CopyOutlinePiece(outline, e1, s2, rail1);
    g_CopyOutlinePiece(outline, e2, s1, rail2);
    auto halves = [&outline](int s, int e, dPOINT h[7]) {
        DPointList piece;
        g_CopyOutlinePiece(outline, s, e, piece);
        // Only a cubic end has four nodes and is halved. A straight end adds nothing, so the rails
        // stop at its two corners.
        if (piece.GetCount() != 4) return false;
        const std::vector<dPOINT> c = g_ToVector(piece);
        if (!g_SplitCubicAtParam(0.5, c.data(), h)) return false;
        for (int k : {1, 2, 4, 5}) h[k].nType = TPOINT_CONTROL;
        h[3].nType = TPOINT_CORNER;
        return true;
    };
    dPOINT h[7];
    if (halves(s1, e1, h)) {
        // Added to the head in reverse, so that rail 1 begins h[3], h[4], h[5], e1, while rail 2
        // ends s1, h[1], h[2], h[3]. Both rails thus meet in the middle of the cubic.
        rail1.AddHead(h[5]);
        rail1.AddHead(h[4]);
        rail1.AddHead(h[3]);
        rail2.AddTail(h[1]);
        rail2.AddTail(h[2]);
        rail2.AddTail(h[3]);
    }
    if (halves(s2, e2, h)) {
        rail1.AddTail(h[1]);
        rail1.AddTail(h[2]);
        rail1.AddTail(h[3]);
        rail2.AddHead(h[5]);
        rail2.AddHead(h[4]);
        rail2.AddHead(h[3]);
    }
}

// Makes the closed hole start at p on its segment s-e. All other nodes are collected from e round
// to s, and the cut segment is then rebuilt about p. Indices out of range leave the hole as it
// was.
void g_RotateHoleOutline(DPointList& hole, const dPOINT& p, int s, int e) {
    DPointList a, b;
    g_CopyOutlinePiece(hole, s, e, a);
    g_CopyOutlinePiece(hole, e, s, b);
    if (a.IsEmpty() || b.IsEmpty()) return;
    if (a.GetCount() == 2) {
        // For a straight segment the list becomes p, e, ..., s, and the closing segment s-p
        // replaces the missing part.
        b.AddHead(p);
    } else if (a.GetCount() == 4) {
        const std::vector<dPOINT> c = g_ToVector(a);
        dPOINT h[7];
        if (g_SplitCubicAtPoint(c.data(), h, p)) {
            h[1].nType = h[2].nType = h[4].nType = h[5].nType = TPOINT_CONTROL;
            // The first half's controls go behind s and the second half goes before e. The list
            // then starts at the split point h[3], and the closing cubic leads from s back to it.
            b.AddTail(h[1]);
            b.AddTail(h[2]);
            b.AddHead(h[5]);
            b.AddHead(h[4]);
            b.AddHead(h[3]);
        } else {
            // Without a split the original controls go behind s. The shape is unchanged, but the
            // hole now starts at e instead of p.
            dPOINT c1 = c[1], c2 = c[2];
            c1.nType = c2.nType = TPOINT_CONTROL;
            b.AddTail(c1);
            b.AddTail(c2);
        }
    }
    hole.RemoveAll();
    hole.AddTail(&b);
}

// Each step takes, of the pixels left, the first in list order within 1 of the path's end, or
// else the nearest (the first on ties). The ones within 1 are found through a table of unit cells;
// only a jump to a far pixel looks at all that are left.
void g_OrderSkeletonPath(DPointList& pixels) {
    std::vector<dPOINT> rest;
    for (POSITION p = pixels.GetHeadPosition(); p;) {
        const dPOINT& px = pixels.GetNext(p);
        // Pixels with a select value of 3 or more are left out and so vanish from the caller's
        // list.
        if (px.bSelect < 3) rest.push_back(px);
    }
    std::vector<dPOINT> path;
    if (!rest.empty()) {
        // NaN and infinity go to cell 0, since converting them to an integer is undefined.
        auto cellOf = [](double v) { return std::isfinite(v) ? (long long)std::floor(v) : 0LL; };
        std::map<std::pair<long long, long long>, std::vector<size_t>> cells;
        for (size_t i = 0; i < rest.size(); ++i) cells[{cellOf(rest[i].x), cellOf(rest[i].y)}].push_back(i);
        std::vector<bool> taken(rest.size(), false);
        size_t start = 0;
        // The path starts at the first pixel with select value 1, or at the first pixel if there
        // is none.
        for (size_t i = 0; i < rest.size(); ++i)
            if (rest[i].bSelect == 1) {
                start = i;
                break;
            }
        path.reserve(rest.size());
        path.push_back(rest[start]);
        taken[start] = true;
        for (size_t left = rest.size() - 1; left > 0; --left) {
            const dPOINT& last = path.back();
            size_t best = rest.size();
            const long long cx = cellOf(last.x), cy = cellOf(last.y);
            // Two points at most 1 apart differ by at most one cell on each axis, so nine cells
            // are enough. The test i < best restores list order across the cells.
            for (long long dx = -1; dx <= 1; ++dx)
                for (long long dy = -1; dy <= 1; ++dy) {
                    const auto found = cells.find({cx + dx, cy + dy});
                    if (found == cells.end()) continue;
                    for (size_t i : found->second)
                        if (!taken[i] && i < best && g_Distance(rest[i], last) <= 1) best = i;
                }
            if (best == rest.size()) {
                // The nearest, ring by ring of cells: a pixel r + 1 cells away lies farther than r.
                double bestDist = 0;
                auto consider = [&](size_t i) {
                    if (taken[i]) return;
                    const double d = g_Distance(rest[i], last);
                    if (best == rest.size() || d < bestDist || (d == bestDist && i < best)) {
                        best = i;
                        bestDist = d;
                    }
                };
                bool done = false;
                for (long long r = 0; r <= 64 && !done; ++r) {
                    for (long long dx = -r; dx <= r; ++dx)
                        for (long long dy = -r; dy <= r; ++dy) {
                            if (std::max(std::llabs(dx), std::llabs(dy)) != r) continue;
                            const auto found = cells.find({cx + dx, cy + dy});
                            if (found == cells.end()) continue;
                            for (size_t i : found->second) consider(i);
                        }
                    // A hit in ring r is final only if its distance is at most r. With a best of
                    // 1.4 after ring 1, ring 2 must still be searched, as it may hold a pixel 1.1
                    // away; after ring 2 the result stands.
                    done = best != rest.size() && bestDist <= (double)r;
                }
                // Past 64 rings every remaining pixel is compared, which bounds the search when
                // pixels lie very far apart.
                if (!done)
                    for (size_t i = 0; i < rest.size(); ++i) consider(i);
            }
            path.push_back(rest[best]);
            taken[best] = true;
        }
    }
    g_FromVector(path, pixels);
    g_NormalizeOrientation(pixels);
}

void g_SimplifyPath(const DPointList& path, int closed, DPointList& out) {
    std::vector<dPOINT> v = g_ToVector(path);
    // The repeated first node lets the last corner be tested too. It stays in the output, and the
    // first node itself is never removed.
    if (closed && !v.empty()) v.push_back(v.front());
    size_t i = 1;
    while (i + 1 < v.size()) {
        const dPOINT &prev = v[i - 1], &p = v[i], &next = v[i + 1];
        const bool corners = !IsControl(prev) && !IsControl(p) && !IsControl(next);
        // The value is twice the area of the triangle of the three nodes. Between (0,0) and (20,0)
        // a node at (10,0.2) gives 4 and is removed, while (10,0.3) gives 6 and stays. Nodes
        // beside a control point are kept, so cubics remain whole.
        if (corners &&
            std::fabs((prev.x - p.x) * (next.y - p.y) - (next.x - p.x) * (prev.y - p.y)) < 5) {
            v.erase(v.begin() + (std::ptrdiff_t)i);
            // Removing a node gives its predecessor a new neighbour, so the predecessor is tested
            // again.
            if (i > 1) --i;
        } else {
            ++i;
        }
    }
    g_FromVector(v, out);
}

void g_GetHeadEndDirection(DPointList& path, const DPointList& outline, dPOINT& p1, dPOINT& p2) {
    std::vector<dPOINT> v = g_ToVector(path);
    const size_t before = v.size();
    EndDirection(v, outline, p1, p2);
    // The helper works on a copy and drops at most the end node; the same node is removed here to
    // keep the caller's path in step.
    if (v.size() != before) path.RemoveHead();
}

void g_GetTailEndDirection(DPointList& path, const DPointList& outline, dPOINT& p1, dPOINT& p2) {
    std::vector<dPOINT> v = g_ToVector(path);
    // Reversed, the tail looks like a head and the same helper serves both ends.
    std::reverse(v.begin(), v.end());
    const size_t before = v.size();
    EndDirection(v, outline, p1, p2);
    if (v.size() != before) path.RemoveTail();
}

void g_FindEndSegment(const DPointList& outline, const dPOINT& p1, const dPOINT& p2, int& s, int& e) {
    const std::vector<dPOINT> pts = g_ToVector(outline);
    const int n = (int)pts.size();
    if (n == 0) return;
    dPOINT hit;
    int s0 = 0, e0 = 0;
    // The segment nearest to p1 is the fallback for the case that none of the rays below meets the
    // outline.
    g_GetNearestOnOutline(outline, p1, hit, s0, e0);
    // Rays from p1 beyond p2 are tried with growing extensions, so a short reach wins over an
    // outline part farther away.
    for (int m = 10; m <= 50; m += 10) {
        dPOINT far = p2;
        g_GetExtendedPoint(m, far, p1, p2);
        const DPointList ray = g_TwoPoints(p1, far);
        bool found = false;
        WalkOutline(
            pts, 0, n - 1,
            [&](const OUTLINE_SEGMENT& seg) {
                if (found) return;
                DPointList hits;
                g_CrossTwoPolylines(ray, seg.points, hits);
                if (hits.IsEmpty()) return;
                found = true;
                hit = hits.GetHead();
                s0 = seg.start;
                e0 = seg.end;
            },
            true);
        if (found) break;
    }
    s = s0;
    e = e0;
    DPointList piece;
    g_CopyOutlinePiece(outline, s0, e0, piece);
    if (piece.GetCount() != 2 && piece.GetCount() != 4) return;
    const double length = PieceLength(piece);
    // Share of the segment before the hit, with a straight distance over the flattened length. A
    // hit 6 from the start of a segment of length 40 gives 0.15, so the previous segment is tried;
    // above 0.8 it is the next one.
    const double d = length > 0 ? g_Distance(pts[(size_t)s0], hit) / length : 0.0;
    if (d < 0.2) {
        // Control points are stepped over so that both indices name real nodes, and the piece
        // between them is a whole segment.
        int k = Wrap(s0 - 1, n);
        while (k != s0 && IsControl(pts[(size_t)k])) k = Wrap(k - 1, n);
        s = k;
        e = s0;
    } else if (d > 0.8) {
        int k = Wrap(e0 + 1, n);
        while (k != e0 && IsControl(pts[(size_t)k])) k = Wrap(k + 1, n);
        s = e0;
        e = k;
    }
    if (s == s0 || e == e0) return;

    // The segment found first may serve better than its neighbour.
    DPointList moved;
    g_CopyOutlinePiece(outline, s, e, moved);
    const INT_PTR oc = piece.GetCount(), nc = moved.GetCount();
    const bool oCubic = oc == 4, oStraight = oc == 2, nCubic = nc == 4, nStraight = nc == 2;
    const double oLen = length, nLen = PieceLength(moved);
    auto marked = [](const dPOINT& p) { return p.bSelect == 100; };
    auto angleAt = [&](int k) {
        return std::fabs(g_GetVertexAngle(pts[(size_t)k], pts[(size_t)Wrap(k - 1, n)], pts[(size_t)Wrap(k + 1, n)]));
    };
    // Between two cubics the shorter wins. A cubic gives way to a straight neighbour only if the
    // angles at that neighbour's ends add up to within 30 degrees of 180: 90 and 90 pass, 90 and
    // 135 do not.
    bool keepOld;
    if (oCubic && nCubic)
        keepOld = nLen > oLen;
    else if (oCubic && nStraight)
        keepOld = !(std::fabs(angleAt(s) + angleAt(e) - kPi) < 0.5235987755982988);
    else if (oCubic)
        keepOld = true;
    else if (!oStraight || !nStraight)
        keepOld = true;
    else {
        const bool oMarked = marked(pts[(size_t)s0]) && marked(pts[(size_t)e0]);
        const bool nMarked = marked(pts[(size_t)s]) || marked(pts[(size_t)e]);
        // Between two straight segments the shorter wins, and equal lengths take the neighbour. If
        // both old ends are marked, the neighbour also needs a marked end to replace it.
        keepOld = oMarked ? (!nMarked || nLen > oLen) : nLen > oLen;
    }
    if (keepOld) {
        s = s0;
        e = e0;
    }
}

void g_PushApart(dPOINT& a, dPOINT& b) {
    // Both points are copied first, because the first call overwrites b while the second still
    // needs the old one.
    const dPOINT a0 = a, b0 = b;
    g_GetExtendedPoint(5, b, a0, b0);
    g_GetExtendedPoint(5, a, b0, a0);
}

void g_BuildDirectionPairsFromPath(const DPointList& path, const DPointList& rail1, const DPointList& rail2,
                                   DPointList& out) {
    bool havePrev = false;
    dPOINT prev;
    for (POSITION p = path.GetHeadPosition(); p;) {
        const dPOINT& pt = path.GetNext(p);
        if (IsControl(pt)) continue;
        // Only steps longer than 20 give a pair, and short steps are not added up. Nodes at 0, 15
        // and 40 on a line give one pair, taken at the middle 27.5 of the second step.
        if (havePrev && g_Distance(prev, pt) > 20) {
            const dPOINT m = Mid(prev, pt);
            dPOINT a, b;
            g_GetNearestOnRail(rail1, m, a);
            g_GetNearestOnRail(rail2, m, b);
            g_PushApart(a, b);
            out.AddTail(a);
            out.AddTail(b);
        }
        prev = pt;
        havePrev = true;
    }
}

void g_BuildDirectionPairsBetweenRails(const DPointList& rail1, const DPointList& rail2, DPointList& out) {
    DPointList f1, f2;
    g_CurveListToPolyline(f1, rail1, 0);
    g_CurveListToPolyline(f2, rail2, 0);
    std::vector<dPOINT> r2 = g_ToVector(f2);
    // The rails run in opposite directions round the outline. Reversing the flattened rail 2 makes
    // equal relative positions on f1 and f2 lie opposite each other.
    std::reverse(r2.begin(), r2.end());
    g_FromVector(r2, f2);
    // The shorter rail guides, rail 2 on a tie, and its corners decide where pairs are made.
    const bool alongRail1 = g_GetPolylineLengthD(f2) > g_GetPolylineLengthD(f1);
    // Corners of the guiding rail (rail 2 from its end backwards).
    std::vector<dPOINT> corners;
    for (const dPOINT& p : g_ToVector(alongRail1 ? rail1 : rail2))
        if (!IsControl(p)) corners.push_back(p);
    if (!alongRail1) std::reverse(corners.begin(), corners.end());
    for (size_t i = 1; i < corners.size(); ++i) {
        if (!(g_Distance(corners[i - 1], corners[i]) > 20)) continue;
        const dPOINT m = Mid(corners[i - 1], corners[i]);
        dPOINT a, b;
        double h, found;
        if (alongRail1) {
            // The middle of the chord is first moved onto the guiding rail. Its relative position
            // there then limits the search on the other rail, so a bend in the column cannot pull
            // the partner to a distant part.
            g_GetNearestOnRail(rail1, m, a);
            h = g_GetRelativePosition(f1, a);
            found = g_GetNearestInWindow(f2, a, h, b);
        } else {
            g_GetNearestOnRail(rail2, m, b);
            h = g_GetRelativePosition(f2, b);
            found = g_GetNearestInWindow(f1, b, h, a);
        }
        // Pairs close to the ends of the guiding rail are skipped, and 1e9 means that the other
        // rail had no point in the window. This check must precede the push, as one of the points
        // is unset in that case.
        if (!(h > 0.05 && h < 0.95) || !(found < 1e9)) continue;
        g_PushApart(a, b);
        out.AddTail(a);
        out.AddTail(b);
    }
}

}  // namespace cambrin
