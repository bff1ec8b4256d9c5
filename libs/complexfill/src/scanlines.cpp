#include "scanlines.h"

#include <cmath>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "common/stitchparam.h"
#include "common/fillgeom.h"
#include "common/stitchgeom.h"
#include "common/stitchrec.h"
#include "gradient.h"
#include "kernel_lists.h"
#include "library_frame.h"
#include "regions.h"

namespace plorwin {

namespace {
constexpr double kEps = 1e-6;

double Dist(const tagSunkenPoint& a, const tagSunkenPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
bool Same(const tagSunkenPoint& a, const tagSunkenPoint& b) {
    return std::fabs(a.x - b.x) <= kEps && std::fabs(a.y - b.y) <= kEps;
}
tagSunkenPoint XY(double x, double y) {
    tagSunkenPoint p;
    p.x = x;
    p.y = y;
    return p;
}
bool Usable(double step) { return std::isfinite(step) && step > kEps; }

// Moves the whole content of from into to (to must be empty).
void MoveList(LINKLIST& from, LINKLIST& to) {
    to.Head = from.Head;
    to.Tail = from.Tail;
    to.Count = from.Count;
    to.IndexValid = 0;
    from.Head = from.Tail = nullptr;
    from.Count = 0;
    from.IndexValid = 0;
}

// Copies First..Last of a run to the tail of out; returns the first and last new nodes.
std::pair<LINKNODE*, LINKNODE*> CopyRun(LINKNODE* first, LINKNODE* last, LINKLIST& out) {
    LINKNODE* a = nullptr;
    LINKNODE* b = nullptr;
    for (LINKNODE* n = first; n; n = n->Next) {
        b = out.AddTail(std::make_unique<tagSunkenPoint>(*PointOf(n)));
        if (!a) a = b;
        if (n == last) break;
    }
    return {a, b};
}

void AddCell(LINKLIST& cells, LINKNODE* group) {
    auto c = std::make_unique<LINK_CELL>();
    c->Group = group;
    cells.AddTail(std::move(c));
}

// Crossings of W with the outer contour and then every hole, each tagged with its contour.
// Returns false when the outer contour gives none (the line is dropped).
bool CrossRegion(LINKLIST& outer, LINKLIST* holes, int holeCount, const LINKLIST& work, int contourNumber,
                 int cutLine, LINKLIST& crossings) {
    g_CutContourByLine(outer, work, crossings, contourNumber);
    if (!crossings.Head) return false;
    for (LINKNODE* n = crossings.Head; n; n = n->Next) {
        PointOf(n)->StitchType = 6;
        PointOf(n)->CutLine = cutLine;
        PointOf(n)->Contour = 0;
    }
    for (int j = 0; holes && j < holeCount; ++j) {
        LINKNODE* before = crossings.Tail;
        g_CutContourByLine(holes[j], work, crossings, contourNumber);
        for (LINKNODE* n = before ? before->Next : crossings.Head; n; n = n->Next) {
            PointOf(n)->StitchType = 6;
            PointOf(n)->CutLine = cutLine;
            PointOf(n)->Contour = j + 1;
        }
    }
    outer.BuildIndex();
    for (int j = 0; holes && j < holeCount; ++j)
        if (holes[j].Head) holes[j].BuildIndex();
    return true;
}

// The consecutive pairs of a crossing list; a last point without partner is left out.
std::vector<std::pair<LINKNODE*, LINKNODE*>> PairsOf(const LINKLIST& list) {
    std::vector<std::pair<LINKNODE*, LINKNODE*>> v;
    for (LINKNODE* n = list.Head; n && n->Next; n = n->Next->Next) v.emplace_back(n, n->Next);
    return v;
}

void AddRow(FILL_GROUP& g, const tagSunkenPoint& a, const tagSunkenPoint& b, int cutLine, int piece) {
    auto seg = std::make_unique<FILL_SEGMENT>();
    seg->First = g.Points.AddTail(std::make_unique<tagSunkenPoint>(a));
    seg->Last = g.Points.AddTail(std::make_unique<tagSunkenPoint>(b));
    seg->CutLine = cutLine;
    seg->Piece = piece;
    g.Rows.AddTail(std::move(seg));
}

// A group not yet in a group list frees the records its own lists hold with itself.
struct GROUP_DELETE {
    void operator()(FILL_GROUP* g) const {
        g_FreeGroupRecords(*g);
        delete g;
    }
};
using OWNED_GROUP = std::unique_ptr<FILL_GROUP, GROUP_DELETE>;

OWNED_GROUP NewGroup(int number, const tagSunkenPoint& a, const tagSunkenPoint& b, int cutLine, int piece) {
    OWNED_GROUP g(new FILL_GROUP);
    g->Number = number;
    g->Visited = 0;
    AddRow(*g, a, b, cutLine, piece);
    return g;
}

bool NumberNeighbours(const tagSunkenPoint& a, const tagSunkenPoint& b) {
    return a.Contour == b.Contour && std::abs(a.Number - b.Number) == 1;
}

void MidPaths(LINKLIST& groups, bool random, double t) {
    for (LINKNODE* gn = groups.Head; gn; gn = gn->Next) {
        FILL_GROUP& g = *DataOf<FILL_GROUP>(gn);
        g.EdgeA.RemoveAllPoints();
        g.EdgeB.RemoveAllPoints();
        const int count = g.Rows.Count;
        int v = 0;
        for (LINKNODE* rn = g.Rows.Tail; rn; rn = rn->Prev, ++v) {
            const FILL_SEGMENT& row = *DataOf<FILL_SEGMENT>(rn);
            const tagSunkenPoint& s = *PointOf(row.First);
            const tagSunkenPoint& e = *PointOf(row.Last);
            g.EdgeA.AddHead(std::make_unique<tagSunkenPoint>(s));
            g.EdgeA.AddTail(std::make_unique<tagSunkenPoint>(e));
            tagSunkenPoint m = XY((s.x + e.x) / 2, (s.y + e.y) / 2);
            const double u = Dist(s, e);
            if (random && u > t) {
                m = u < kEps ? XY(s.x, s.y) : XY(s.x + (e.x - s.x) * t / u, s.y + (e.y - s.y) * t / u);
            }
            g.EdgeB.AddTail(std::make_unique<tagSunkenPoint>(m));
            if (v == 0) {
                g.Corners[6] = s;
                g.Corners[7] = e;
                g.Corners[3] = m;
            }
            if (v == count - 1) {
                g.Corners[4] = s;
                g.Corners[5] = e;
                g.Corners[2] = m;
            }
            if (v == count / 2) g.Corners[1] = m;
        }
        if (g.Points.Head) g.EdgeA.AddTail(std::make_unique<tagSunkenPoint>(*PointOf(g.Points.Head)));
    }
}
}  // namespace

// ---- region, direction line and box --------------------------------------------------------

int g_CountRegionHoles(const FILL_REGION& region) {
    int n = 0;
    for (POSITION pos = region.lstContours.GetHeadPosition(); pos;)
        if (region.lstContours.GetNext(pos).bGroupKind == 1) ++n;
    return n;
}

void g_GetKind2Contours(const FILL_REGION& region, const CList<dPOINT>& points, LINKLIST& out) {
    if (points.IsEmpty()) return;
    out.RemoveAllPoints();
    for (POSITION pos = region.lstContours.GetHeadPosition(); pos;) {
        const GROUP_INFO& c = region.lstContours.GetNext(pos);
        if (c.bGroupKind != 2) continue;
        out.RemoveAllPoints();
        for (POSITION p = c.First; p;) {
            POSITION at = p;
            const dPOINT& d = points.GetNext(p);
            out.AddTail(std::make_unique<tagSunkenPoint>(tagSunkenPoint::FromDPoint(d)));
            if (at == c.Last) break;
        }
    }
}

void g_InitRectPointRecord(ROTATED_BOX& box) {
    for (tagSunkenPoint& p : box.Point) p = tagSunkenPoint();
}

void g_RotatePointList(const LINKLIST& in, LINKLIST& out, double angle) {
    out.RemoveAll();
    const double c = std::cos(angle), s = std::sin(angle);
    for (LINKNODE* n = in.Head; n; n = n->Next) {
        tagSunkenPoint p = *PointOf(n);
        const double x = p.x * c + p.y * s, y = p.y * c - p.x * s;
        p.x = x;
        p.y = y;
        out.AddTail(std::make_unique<tagSunkenPoint>(p));
    }
}

void g_SetBoxFromExtents(double x0, double y0, double x1, double y1, tagSunkenPoint& upperLeft,
                         tagSunkenPoint& lowerRight, tagSunkenPoint& centre) {
    upperLeft.x = x0;
    upperLeft.y = y1;
    lowerRight.x = x1;
    lowerRight.y = y0;
    centre.x = (x0 + x1) / 2;
    centre.y = (y0 + y1) / 2;
}

void g_GetBoxOfPointList(const LINKLIST& list, tagSunkenPoint& upperLeft, tagSunkenPoint& lowerRight,
                         tagSunkenPoint& centre) {
    if (!list.Head) return;
    double x0 = PointOf(list.Head)->x, x1 = x0, y0 = PointOf(list.Head)->y, y1 = y0;
    for (LINKNODE* n = list.Head; n; n = n->Next) {
        const tagSunkenPoint& p = *PointOf(n);
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    g_SetBoxFromExtents(x0, y0, x1, y1, upperLeft, lowerRight, centre);
}

void g_RotateBoxBack(const tagSunkenPoint& ul, const tagSunkenPoint& lr, const tagSunkenPoint& centre,
                     ROTATED_BOX& box, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double xy[5][2] = {{ul.x, ul.y}, {ul.x, lr.y}, {lr.x, ul.y}, {lr.x, lr.y}, {centre.x, centre.y}};
    for (int i = 0; i < 5; ++i) {
        box.Point[i].x = xy[i][0] * c - xy[i][1] * s;
        box.Point[i].y = xy[i][1] * c + xy[i][0] * s;
    }
}

void g_FitDirectionLineToContour(const LINKLIST& outer, LINKLIST& direction, ROTATED_BOX& box) {
    if (!outer.Head || !direction.Head) return;
    double a = g_GetDirectionAngle(*PointOf(direction.Head), *PointOf(direction.Tail));
    bool folded = false;
    if (a * 180.0 / g_Pi > 180.0) {
        a -= g_Pi;
        folded = true;
    }
    tagSunkenPoint ul, lr, c;
    g_GetTurnedFlatBox(outer, a, ul, lr, c);
    g_RotateBoxBack(ul, lr, c, box, a);

    direction.RemoveAllPoints();
    tagSunkenPoint s = folded ? box.Point[kBoxUpperLeft] : box.Point[kBoxLowerLeft];
    tagSunkenPoint e = folded ? box.Point[kBoxUpperRight] : box.Point[kBoxLowerRight];
    tagSunkenPoint s2 = s, e2 = e;
    g_GetPointAtDistance(s, e, -5, s2);
    g_GetPointAtDistance(e, s2, -5, e2);
    direction.AddTail(std::make_unique<tagSunkenPoint>(XY(s2.x, s2.y)));
    direction.AddTail(std::make_unique<tagSunkenPoint>(XY(e2.x, e2.y)));
}

// ---- cut-line layers -----------------------------------------------------------------------

void g_AddCutLineAt(LINKLIST& points, LINKLIST& segments, double v, int number, const LINKLIST& direction,
                    const ROTATED_BOX& box) {
    if (!direction.Head) return;
    const tagSunkenPoint& ll = box.Point[kBoxLowerLeft];
    const tagSunkenPoint& ul = box.Point[kBoxUpperLeft];
    tagSunkenPoint p = ll;
    g_GetPointAtDistance(ll, ul, v, p);
    // The direction line moved parallel through p.
    const tagSunkenPoint& from = *PointOf(direction.Head);
    const tagSunkenPoint& to = *PointOf(direction.Tail);
    auto a = std::make_unique<tagSunkenPoint>(from);
    auto b = std::make_unique<tagSunkenPoint>(to);
    g_ProjectLineEndsToParallel(from, to, p, *a, *b);
    auto seg = std::make_unique<FILL_SEGMENT>();
    seg->First = points.AddTail(std::move(a));
    seg->Last = points.AddTail(std::move(b));
    seg->CutLine = number;
    seg->Piece = 0;
    seg->Kind = 0;
    seg->Valid = 1;
    segments.AddTail(std::move(seg));
}

void g_CutParallelLines(LINKLIST& points, LINKLIST& segments, double spacing, double offset,
                        const LINKLIST& direction, const ROTATED_BOX& box) {
    if (!Usable(spacing) || !std::isfinite(offset)) return;
    const double h = Dist(box.Point[kBoxUpperLeft], box.Point[kBoxLowerLeft]);
    const double len = h + offset - 4;
    double n = g_RoundCount(len / spacing);
    if (!(n >= 1)) n = 1;
    if (n > kMaxCutLines) return;
    const double d = len / n;
    for (double k = 0; k <= n; k += 1) g_AddCutLineAt(points, segments, 2 + offset + k * d, (int)k, direction, box);
}

void g_CutParallelLinesByStep(LINKLIST& points, LINKLIST& segments, double spacing, double second, int flag,
                              const LINKLIST& direction, const ROTATED_BOX& box) {
    double step = spacing;
    if (!flag && std::fabs(second) > kEps) step = std::fabs(second);
    if (!Usable(step) || !std::isfinite(spacing) || !std::isfinite(second)) return;
    const double h = Dist(box.Point[kBoxUpperLeft], box.Point[kBoxLowerLeft]);
    if (!((h + 2 * spacing + second) / step <= kMaxCutLines)) return;
    for (int k = 0;; ++k) {
        const double v = -spacing + k * step;
        if (!(v < h + spacing + second)) break;
        g_AddCutLineAt(points, segments, v, k, direction, box);
    }
}

void g_CutParallelLinesFromOffset(LINKLIST& points, LINKLIST& segments, double start, double step,
                                  const LINKLIST& direction, const ROTATED_BOX& box) {
    if (!Usable(step) || !std::isfinite(start)) return;
    const double h = Dist(box.Point[kBoxUpperLeft], box.Point[kBoxLowerLeft]);
    if (!(h / step <= kMaxCutLines)) return;
    for (int k = 0;; ++k) {
        const double v = start + k * step;
        if (!(v < h + start)) break;
        g_AddCutLineAt(points, segments, v, k, direction, box);
    }
}

void g_CutParallelLinesFromFifth(LINKLIST& points, LINKLIST& segments, double spacing, const LINKLIST& direction,
                                 const ROTATED_BOX& box) {
    if (!Usable(spacing)) return;
    const double h = Dist(box.Point[kBoxUpperLeft], box.Point[kBoxLowerLeft]);
    if (h <= 0.2 * spacing || !(h / spacing <= kMaxCutLines)) return;
    for (int k = 0;; ++k) {
        const double v = 0.2 * spacing + k * spacing;
        if (k > 0 && !(v < h)) break;
        g_AddCutLineAt(points, segments, v, k, direction, box);
    }
}

// ---- cutting by the region -----------------------------------------------------------------

namespace {
// Line after line: the way for lines the sweep does not take.
void CutScanLinesOneByOne(LINKLIST& outer, LINKLIST* holes, int holeCount, LINKLIST& points, LINKLIST& segments) {
    OWNED_POINTS newPoints;
    OWNED_SEGMENTS newSegments;
    int m = 0;
    for (LINKNODE* sn = segments.Head; sn; sn = sn->Next) {
        const FILL_SEGMENT& seg = *DataOf<FILL_SEGMENT>(sn);
        OWNED_POINTS work, x;
        CopyRun(seg.First, seg.Last, work);
        if (CrossRegion(outer, holes, holeCount, work, m, m, x)) {
            g_SortCrossingsAlongLine(work, x);
            g_PairCrossings(x, outer, holes, holeCount);
            if (x.Head) {
                auto [a, b] = CopyRun(x.Head, x.Tail, newPoints);
                auto s = std::make_unique<FILL_SEGMENT>();
                s->First = a;
                s->Last = b;
                s->CutLine = m;
                s->Kind = seg.Kind;
                s->Piece = seg.Piece;
                newSegments.AddTail(std::move(s));
                ++m;
            }
        }
        x.RemoveAllPoints();
        work.RemoveAllPoints();
    }
    points.RemoveAllPoints();
    segments.RemoveAllSegments();
    MoveList(newPoints, points);
    MoveList(newSegments, segments);
}
}  // namespace

namespace {
// A closed polygon array with its edges filed by height, so that a point test looks only at the
// edges level with the point. The answers are g_IsPointInPolygonD's: the edges it skips can
// neither hold the point nor cross its ray.
class IndexedPolygon {
public:
    explicit IndexedPolygon(std::vector<dPOINT> poly) : poly_(std::move(poly)) {
        const int n = (int)poly_.size() - 1;
        if (n <= 0) return;
        double lo = poly_[0].y, hi = poly_[0].y;
        for (const dPOINT& p : poly_) {
            lo = std::min(lo, p.y);
            hi = std::max(hi, p.y);
        }
        const int buckets = std::max(1, n);
        y0_ = lo;
        step_ = (hi - lo) / buckets;
        if (!(step_ > 0) || !std::isfinite(step_)) return;
        // The edges of every height band one after the other, each band's in edge order.
        std::vector<int> first((size_t)buckets + 1, 0);
        std::vector<std::pair<int, int>> spans((size_t)n);
        size_t filed = 0;
        for (int i = 0; i < n; ++i) {
            const auto [a, b] = spans[(size_t)i] = Span(i);
            filed += (size_t)(b - a + 1);
            // Long edges over many heights: the plain walk is as good.
            if (filed > 16 * (size_t)n + 1024) return;
            for (int k = a; k <= b; ++k) ++first[(size_t)k + 1];
        }
        for (size_t k = 1; k < first.size(); ++k) first[k] += first[k - 1];
        edges_.resize(filed);
        std::vector<int> at(first.begin(), first.end() - 1);
        for (int i = 0; i < n; ++i) {
            const auto [a, b] = spans[(size_t)i];
            for (int k = a; k <= b; ++k) edges_[(size_t)at[(size_t)k]++] = i;
        }
        first_ = std::move(first);
    }
    bool Empty() const { return poly_.empty(); }
    bool Contains(double x, double y) const {
        const int n = (int)poly_.size() - 1;
        if (first_.empty()) return g_IsPointInPolygonD(x, y, n, poly_.data()) != 0;
        const size_t band = (size_t)Bucket(y);
        const int* from = edges_.data() + first_[band];
        const int* to = edges_.data() + first_[band + 1];
        for (const int* e = from; e != to; ++e) {
            const dPOINT& p = poly_[(size_t)*e];
            const dPOINT& q = poly_[(size_t)*e + 1];
            if (g_IsPointOnSegmentD(x, y, p.x, p.y, q.x, q.y)) return true;
        }
        bool inside = false;
        for (const int* e = from; e != to; ++e) {
            const int i = *e;
            const dPOINT& pj = poly_[(size_t)i + 1];
            const dPOINT& pk = poly_[(size_t)i];
            if ((y < pj.y) != (y < pk.y) && x < (pk.x - pj.x) * (y - pj.y) / (pk.y - pj.y) + pj.x) inside = !inside;
        }
        return inside;
    }

private:
    static constexpr double kMargin = 1e-5;
    // The bands before the index is made: one per edge.
    int Bands() const { return first_.empty() ? std::max(1, (int)poly_.size() - 1) : (int)first_.size() - 1; }
    int Bucket(double y) const {
        const double b = std::floor((y - y0_) / step_);
        const int bands = Bands();
        return b < 0 ? 0 : b >= (double)bands ? bands - 1 : (int)b;
    }
    // The bands edge i lies over, with a margin.
    std::pair<int, int> Span(int i) const {
        const double ya = poly_[(size_t)i].y, yb = poly_[(size_t)i + 1].y;
        return {Bucket(std::min(ya, yb) - kMargin), Bucket(std::max(ya, yb) + kMargin)};
    }
    std::vector<dPOINT> poly_;
    std::vector<int> first_;  // band k's edges: edges_[first_[k]] up to edges_[first_[k + 1]]
    std::vector<int> edges_;
    double y0_ = 0, step_ = 0;
};

// The contours' polygons without their cut points, for the midpoint tests of one cutting: cut
// points are the only points cutting adds, so these stay the same throughout.
struct RegionPolygons {
    IndexedPolygon outer;
    std::vector<IndexedPolygon> holes;
    bool hasOuter = false;

    RegionPolygons(const LINKLIST& o, const LINKLIST* h, int holeCount)
        : outer(PolygonWithoutCuts(o)), hasOuter(o.Head != nullptr) {
        for (int j = 0; h && j < holeCount; ++j) holes.emplace_back(PolygonWithoutCuts(h[j]));
    }
    static std::vector<dPOINT> PolygonWithoutCuts(const LINKLIST& contour) {
        std::vector<dPOINT> poly;
        for (LINKNODE* n = contour.Head; n; n = n->Next)
            if (PointOf(n)->Kind != 6) poly.emplace_back(PointOf(n)->x, PointOf(n)->y);
        if (!poly.empty()) poly.push_back(poly.front());
        return poly;
    }
    // As g_IsMidpointOutsideRegion.
    int MidpointOutside(const tagSunkenPoint& a, const tagSunkenPoint& b) const {
        if (!hasOuter) return -1;
        const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        if (outer.Empty() || !outer.Contains(mx, my)) return 1;
        for (const auto& h : holes)
            if (!h.Empty() && h.Contains(mx, my)) return 1;
        return 0;
    }
};

template <class Outside>
void PairCrossingsWith(LINKLIST& x, bool hasOuter, const Outside& outside) {
    // Coinciding neighbours merge; the walk restarts after every merge.
    for (bool again = true; again;) {
        again = false;
        for (LINKNODE* n = x.Head; n && n->Next; n = n->Next) {
            if (Same(*PointOf(n), *PointOf(n->Next))) {
                x.RemoveNodeAndPoint(n);
                again = true;
                break;
            }
        }
    }
    if (x.Head && hasOuter) {
        if (x.Count == 1) {
            x.RemoveNodeAndPoint(x.Head);
        } else {
            bool gap = false;  // the first stretch counts as a pair
            for (LINKNODE* n = x.Head; n && n->Next;) {
                if (gap && outside(*PointOf(n), *PointOf(n->Next)) == 0) {
                    // Two inside stretches meet at n: it bounds both.
                    PointOf(n)->Type = 7;
                    n = x.InsertAfter(n, std::make_unique<tagSunkenPoint>(*PointOf(n)));
                    gap = false;
                }
                n = n->Next;
                gap = !gap;
            }
        }
    }
    for (LINKNODE* n = x.Head; n;) {
        LINKNODE* m = n->Next;
        if (!m) {
            x.RemoveNodeAndPoint(n);
            break;
        }
        LINKNODE* next = m->Next;
        if (outside(*PointOf(n), *PointOf(m)) == 1) {
            x.RemoveNodeAndPoint(n);
            x.RemoveNodeAndPoint(m);
        }
        n = next;
    }
}

// Cuts parallel lines met in order of their distance along the normal by the contours, as
// g_CutContourByLine does line after line, without walking every edge for every line: each
// edge of the contour as it was on entry is tested only while the lines pass over it. A line
// meets an edge between the cut points earlier lines left on it, which all lie behind the
// line, so only the edge's foremost piece is tested, with the very end points the whole
// polygon walk would use; the crossings keep the walk's order and edge numbers, and their
// twins go into the contour at the same places.
class ContourSweep {
public:
    // Nx, Ny: the unit normal, turned so that the lines' distances grow.
    ContourSweep(LINKLIST& contour, double nx, double ny) : contour_(contour), nx_(nx), ny_(ny) {
        for (LINKNODE* n = contour.Head; n; n = n->Next) vertex_.push_back(n);
        const size_t n = vertex_.size();
        edges_.resize(n);
        // The edges by their near end, sorted with the keys beside the numbers.
        std::vector<std::pair<double, size_t>> byLo(n);
        for (size_t i = 0; i < n; ++i) {
            const double a = Along(*PointOf(vertex_[i]));
            const double b = Along(*PointOf(vertex_[(i + 1) % n]));
            edges_[i].lo = std::min(a, b);
            edges_[i].hi = std::max(a, b);
            edges_[i].forward = b >= a;
            byLo[i] = {edges_[i].lo, i};
        }
        std::sort(byLo.begin(), byLo.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        order_.reserve(n);
        for (const auto& e : byLo) order_.push_back(e.second);
        fenwick_.assign(n + 1, 0);
    }

    double Along(const tagSunkenPoint& p) const { return p.x * nx_ + p.y * ny_; }

    // Crossings of the line a-b at distance v to the tail of crossings (edge order); returns
    // whether there were any. Their twins go into the contour.
    bool Cut(const tagSunkenPoint& a, const tagSunkenPoint& b, double v, int number, LINKLIST& crossings) {
        while (next_ < order_.size() && edges_[order_[next_]].lo <= v + kMargin) active_.push_back(order_[next_++]);
        hits_.clear();
        for (size_t k = 0; k < active_.size();) {
            const size_t e = active_[k];
            if (edges_[e].hi < v - kMargin) {
                active_[k] = active_.back();
                active_.pop_back();
                continue;
            }
            ++k;
            Edge& ed = edges_[e];
            // Lines come in growing distance: the earlier cut points lie at the edge's rear.
            LINKNODE* from = ed.forward && ed.latest ? ed.latest : vertex_[e];
            LINKNODE* to = !ed.forward && ed.latest ? ed.latest : Wrap(e);
            const tagSunkenPoint& p = *PointOf(from);
            const tagSunkenPoint& q = *PointOf(to);
            double ox, oy;
            if (!g_GetCrossPtOfTwoSegD(a.x, a.y, b.x, b.y, p.x, p.y, q.x, q.y, ox, oy)) continue;
            hits_.push_back({e, ox, oy});
        }
        if (hits_.empty()) return false;
        std::sort(hits_.begin(), hits_.end(), [](const Hit& l, const Hit& r) { return l.edge < r.edge; });
        // Edge numbers first, as the walk numbers them before any twin of this line goes in.
        numbers_.clear();
        for (const Hit& h : hits_) {
            const Edge& ed = edges_[h.edge];
            numbers_.push_back((int)h.edge + Before(h.edge) + (ed.forward ? ed.twins : 0));
        }
        for (size_t i = 0; i < hits_.size(); ++i) {
            const Hit& h = hits_[i];
            Edge& ed = edges_[h.edge];
            tagSunkenPoint c = tagSunkenPoint::At(h.x, h.y);
            c.Kind = 0;
            c.Edge = numbers_[i];
            c.Segment = 0;
            crossings.AddTail(std::make_unique<tagSunkenPoint>(c));
            c.Kind = 6;
            c.CutLine = number;
            LINKNODE* after = ed.forward && ed.latest ? ed.latest : vertex_[h.edge];
            ed.latest = contour_.InsertAfter(after, std::make_unique<tagSunkenPoint>(c));
            ++ed.twins;
            Add(h.edge);
        }
        return true;
    }

private:
    // Far beyond the crossing test's own tolerance, far below any row spacing.
    static constexpr double kMargin = 1e-4;
    struct Edge {
        double lo = 0, hi = 0;
        bool forward = true;
        // The twin of the latest line, the piece's end nearest the lines still to come, and
        // how many twins the edge holds.
        LINKNODE* latest = nullptr;
        int twins = 0;
    };
    struct Hit {
        size_t edge;
        double x, y;
    };
    // The closing edge runs from the last node back to the first.
    LINKNODE* Wrap(size_t e) const { return vertex_[(e + 1) % vertex_.size()]; }
    int Before(size_t e) const {
        int s = 0;
        for (size_t i = e; i > 0; i -= i & (~i + 1)) s += fenwick_[i];
        return s;
    }
    void Add(size_t e) {
        for (size_t i = e + 1; i < fenwick_.size(); i += i & (~i + 1)) ++fenwick_[i];
    }

    LINKLIST& contour_;
    double nx_, ny_;
    std::vector<LINKNODE*> vertex_;
    std::vector<Edge> edges_;
    std::vector<size_t> order_;
    std::vector<size_t> active_;
    size_t next_ = 0;
    std::vector<int> fenwick_;
    std::vector<Hit> hits_;
    std::vector<int> numbers_;
};

// The sweep's conditions: every line has two points, all lie parallel, and their distances
// along the normal grow (or all fall) by clearly more than the crossing tolerance. Gives the
// normal turned so that the distances grow.
bool SweepNormal(const std::vector<const FILL_SEGMENT*>& lines, double& nx, double& ny) {
    const FILL_SEGMENT* first = lines.empty() ? nullptr : lines.front();
    if (!first || !first->First || !first->Last) return false;
    const tagSunkenPoint& a = *PointOf(first->First);
    const tagSunkenPoint& b = *PointOf(first->Last);
    const double len = Dist(a, b);
    if (!(len > 1.0)) return false;
    nx = -(b.y - a.y) / len;
    ny = (b.x - a.x) / len;
    double last = 0;
    int sign = 0;
    bool started = false;
    for (const FILL_SEGMENT* line : lines) {
        const FILL_SEGMENT& seg = *line;
        if (!seg.First || !seg.Last || seg.First->Next != seg.Last) return false;
        const tagSunkenPoint& p = *PointOf(seg.First);
        const tagSunkenPoint& q = *PointOf(seg.Last);
        const double l = Dist(p, q);
        if (!(l > 1.0)) return false;
        // Parallel: the far end keeps the start's distance.
        const double vp = p.x * nx + p.y * ny, vq = q.x * nx + q.y * ny;
        if (!(std::fabs(vp - vq) < 1e-7 * l)) return false;
        if (started) {
            const double d = vp - last;
            const int s = d > 0.01 ? 1 : d < -0.01 ? -1 : 0;
            if (s == 0 || (sign != 0 && s != sign)) return false;
            sign = s;
        }
        last = vp;
        started = true;
    }
    if (sign < 0) {
        nx = -nx;
        ny = -ny;
    }
    return true;
}

std::vector<const FILL_SEGMENT*> LinesOf(const LINKLIST& segments) {
    std::vector<const FILL_SEGMENT*> v;
    for (LINKNODE* n = segments.Head; n; n = n->Next) v.push_back(DataOf<FILL_SEGMENT>(n));
    return v;
}

// The region's contours cut by lines that SweepNormal took, one line after the other, as
// g_CutOneLineByRegion cuts them.
class RegionSweep {
public:
    RegionSweep(LINKLIST& outer, LINKLIST* holes, int holeCount, double nx, double ny)
        : outer_(outer), holes_(holes), holeCount_(holeCount), polygons_(outer, holes, holeCount),
          outerSweep_(outer, nx, ny) {
        for (int j = 0; holes && j < holeCount; ++j) holeSweeps_.push_back(std::make_unique<ContourSweep>(holes[j], nx, ny));
    }
    // Crossings gets the line's paired crossings; the twins in the contours get contourNumber,
    // the crossings cutLine. False when the outer contour gives no crossing.
    bool Cut(const FILL_SEGMENT& line, int contourNumber, int cutLine, LINKLIST& crossings) {
        const tagSunkenPoint& a = *PointOf(line.First);
        const tagSunkenPoint& b = *PointOf(line.Last);
        const double v = outerSweep_.Along(a);
        if (!outerSweep_.Cut(a, b, v, contourNumber, crossings)) return false;
        cut_ = true;
        for (LINKNODE* n = crossings.Head; n; n = n->Next) {
            PointOf(n)->StitchType = 6;
            PointOf(n)->CutLine = cutLine;
            PointOf(n)->Contour = 0;
        }
        for (int j = 0; j < (int)holeSweeps_.size(); ++j) {
            LINKNODE* before = crossings.Tail;
            holeSweeps_[(size_t)j]->Cut(a, b, v, contourNumber, crossings);
            for (LINKNODE* n = before ? before->Next : crossings.Head; n; n = n->Next) {
                PointOf(n)->StitchType = 6;
                PointOf(n)->CutLine = cutLine;
                PointOf(n)->Contour = j + 1;
            }
        }
        g_SortCrossingsAlongRun(line.First, line.Last, crossings);
        PairCrossingsWith(crossings, true,
                          [&](const tagSunkenPoint& p, const tagSunkenPoint& q) { return polygons_.MidpointOutside(p, q); });
        return true;
    }
    // The indexes as cutting line by line leaves them. Rebuilding allocates, so it is done here,
    // where a failure can throw, and not in the destructor.
    void Finish() {
        outer_.BuildIndex();
        for (int j = 0; cut_ && holes_ && j < holeCount_; ++j)
            if (holes_[j].Head) holes_[j].BuildIndex();
        finished_ = true;
    }
    // Left unfinished by a failure: the indexes are marked stale and rebuilt when next asked for.
    ~RegionSweep() {
        if (finished_) return;
        outer_.IndexValid = 0;
        for (int j = 0; holes_ && j < holeCount_; ++j) holes_[j].IndexValid = 0;
    }

private:
    LINKLIST& outer_;
    LINKLIST* holes_;
    int holeCount_;
    RegionPolygons polygons_;
    ContourSweep outerSweep_;
    std::vector<std::unique_ptr<ContourSweep>> holeSweeps_;
    bool cut_ = false;
    bool finished_ = false;
};
}  // namespace

void g_PairCrossings(LINKLIST& x, const LINKLIST& outer, const LINKLIST* holes, int holeCount) {
    PairCrossingsWith(x, outer.Head != nullptr, [&](const tagSunkenPoint& a, const tagSunkenPoint& b) {
        return g_IsMidpointOutsideRegion(outer, holes, holeCount, a, b);
    });
}

void g_PairCrossingsBy(LINKLIST& x, bool hasOuter,
                       const std::function<int(const tagSunkenPoint&, const tagSunkenPoint&)>& outside) {
    PairCrossingsWith(x, hasOuter, outside);
}

void g_CutScanLinesByRegion(LINKLIST& outer, LINKLIST* holes, int holeCount, LINKLIST& points, LINKLIST& segments) {
    double nx = 0, ny = 0;
    if (!outer.Head || !SweepNormal(LinesOf(segments), nx, ny)) {
        CutScanLinesOneByOne(outer, holes, holeCount, points, segments);
        return;
    }
    OWNED_POINTS newPoints;
    OWNED_SEGMENTS newSegments;
    {
        RegionSweep sweep(outer, holes, holeCount, nx, ny);
        int m = 0;
        for (LINKNODE* sn = segments.Head; sn; sn = sn->Next) {
            OWNED_POINTS x;
            if (!sweep.Cut(*DataOf<FILL_SEGMENT>(sn), m, m, x) || !x.Head) continue;
            // The line's record, its kind and piece kept, goes over to its pieces.
            std::unique_ptr<FILL_SEGMENT> s(DataOf<FILL_SEGMENT>(sn));
            sn->Data = nullptr;
            s->First = x.Head;
            s->Last = x.Tail;
            g_AppendList(x, newPoints);
            s->CutLine = m;
            s->Valid = 1;
            newSegments.AddTail(std::move(s));
            ++m;
        }
        sweep.Finish();
    }
    points.RemoveAllPoints();
    segments.RemoveAllSegments();
    MoveList(newPoints, points);
    MoveList(newSegments, segments);
}

void g_CutOneLineByRegion(LINKLIST& outer, LINKLIST* holes, int holeCount, const FILL_SEGMENT& line, int number,
                          LINKLIST& work, LINKLIST& crossings) {
    work.RemoveAllPoints();
    crossings.RemoveAllPoints();
    CopyRun(line.First, line.Last, work);
    if (!CrossRegion(outer, holes, holeCount, work, line.CutLine, number, crossings)) return;
    g_SortCrossingsAlongLine(work, crossings);
    g_PairCrossings(crossings, outer, holes, holeCount);
}

double g_GetPairsLength(const LINKLIST& crossings) {
    double sum = 0;
    for (auto [a, b] : PairsOf(crossings)) sum += Dist(*PointOf(a), *PointOf(b));
    return sum;
}

void g_CutLinePairsByRegion(const LINKLIST& segmentsA, const LINKLIST& segmentsB, LINKLIST& outer, LINKLIST* holes,
                            int holeCount, LINKLIST& outPointsA, LINKLIST& outSegmentsA, LINKLIST& outPointsB,
                            LINKLIST& outSegmentsB) {
    int i = 0;
    for (LINKNODE *na = segmentsA.Head, *nb = segmentsB.Head; na && nb; na = na->Next, nb = nb->Next, ++i) {
        OWNED_POINTS workA, xa, workB, xb;
        g_CutOneLineByRegion(outer, holes, holeCount, *DataOf<FILL_SEGMENT>(na), i, workA, xa);
        g_CutOneLineByRegion(outer, holes, holeCount, *DataOf<FILL_SEGMENT>(nb), i, workB, xb);
        if (xa.Head || xb.Head) {
            bool pickA = xa.Count > xb.Count ||
                         (xa.Count == xb.Count && g_GetPairsLength(xa) >= g_GetPairsLength(xb));
            const LINKLIST& x = pickA ? xa : xb;
            const LINKLIST& w = pickA ? workA : workB;
            auto add = [&](const LINKLIST& from, LINKLIST& pts, LINKLIST& segs) {
                auto s = std::make_unique<FILL_SEGMENT>();
                if (from.Head) {
                    auto [a, b] = CopyRun(from.Head, from.Tail, pts);
                    s->First = a;
                    s->Last = b;
                }
                s->CutLine = i;
                s->Kind = pickA ? 1 : 0;
                segs.AddTail(std::move(s));
            };
            add(x, outPointsA, outSegmentsA);
            add(w, outPointsB, outSegmentsB);
        }
        workA.RemoveAllPoints();
        workB.RemoveAllPoints();
        xa.RemoveAllPoints();
        xb.RemoveAllPoints();
    }
}

// ---- numbering and groups ------------------------------------------------------------------

void g_NumberSpecialVertices(const LINKLIST& outer, const LINKLIST* holes, int holeCount, LINKLIST& points) {
    if (!points.Head) return;
    std::vector<_tagPtsInfo> info;
    auto collect = [&](const LINKLIST& contour, int number) {
        for (LINKNODE* n = contour.Head; n; n = n->Next) {
            const tagSunkenPoint& p = *PointOf(n);
            if (p.Kind != 6) continue;
            _tagPtsInfo e;
            e.Contour = number;
            e.CutLine = p.CutLine;
            e.x = p.x;
            e.y = p.y;
            e.Type = p.Type;
            e.Kind = 6;
            info.push_back(e);
        }
    };
    collect(outer, 0);
    for (int j = 0; holes && j < holeCount; ++j) collect(holes[j], j + 1);

    // The points of each (cut line, contour) in list order: the first match is the one a search
    // from the head would find.
    struct KEYED {
        int CutLine, Contour;
        tagSunkenPoint* Point;
        bool operator<(const KEYED& o) const { return CutLine != o.CutLine ? CutLine < o.CutLine : Contour < o.Contour; }
    };
    std::vector<KEYED> byKey;
    byKey.reserve((size_t)points.Count);
    for (LINKNODE* n = points.Head; n; n = n->Next) byKey.push_back({PointOf(n)->CutLine, PointOf(n)->Contour, PointOf(n)});
    // Cut lines come in order, each with its contours in order, unless holes mix in.
    if (!std::is_sorted(byKey.begin(), byKey.end())) std::stable_sort(byKey.begin(), byKey.end());

    // Where each cut line's points start, when the cut lines are numbered densely enough for a
    // table: the search then looks only at one line's points.
    std::vector<int> lineStart;
    long firstLine = 0, lines = 0;
    if (!byKey.empty()) {
        firstLine = byKey.front().CutLine;
        lines = (long)byKey.back().CutLine - firstLine + 1;
        if (lines <= 4 * (long)byKey.size() + 16) {
            lineStart.assign((size_t)lines + 1, 0);
            for (const KEYED& k : byKey) ++lineStart[(size_t)(k.CutLine - firstLine) + 1];
            for (size_t i = 1; i < lineStart.size(); ++i) lineStart[i] += lineStart[i - 1];
        }
    }

    int number = 0;
    for (const _tagPtsInfo& e : info) {
        auto lo = byKey.begin(), hi = byKey.end();
        if (!lineStart.empty()) {
            const long l = (long)e.CutLine - firstLine;
            if (l < 0 || l >= lines) continue;
            hi = byKey.begin() + lineStart[(size_t)l + 1];
            lo = byKey.begin() + lineStart[(size_t)l];
        }
        const auto [from, to] = std::equal_range(lo, hi, KEYED{e.CutLine, e.Contour, nullptr});
        bool doubled = false;
        for (auto it = from; it != to; ++it) {
            tagSunkenPoint* p = it->Point;
            if (std::fabs(p->x - e.x) > kEps || std::fabs(p->y - e.y) > kEps) continue;
            p->Number = number++;
            if (doubled || p->Type != 7) break;
            doubled = true;
        }
    }
}

namespace {
// A run of a point list: from first up to end (end itself left out; null: to the list's end).
struct POINT_RUN {
    LINKNODE* first = nullptr;
    LINKNODE* end = nullptr;
};
POINT_RUN RunOf(const FILL_SEGMENT& s) {
    if (!s.First) return {};
    return {s.First, s.Last ? s.Last->Next : nullptr};
}
bool InRun(const LINKNODE* n, const POINT_RUN& r) { return n && n != r.end; }

// The consecutive pairs of a run; a last point without partner is left out.
template <class F>
void ForEachPair(const POINT_RUN& r, F f) {
    for (LINKNODE* n = r.first; InRun(n, r) && InRun(n->Next, r); n = n->Next->Next) f(n, n->Next);
}

// The groups the pieces of the lines so far went to: the previous line's in piece order, and
// how many lines had pieces. Rows stop at the first line without a piece: the lines after it
// find no previous row.
struct ROW_GROUP_NODES {
    int rows = 0;
    std::vector<LINKNODE*> previous;
    std::vector<LINKNODE*> current;
    std::vector<std::pair<LINKNODE*, LINKNODE*>> previousPieces;
};

void OpenFirstRowGroups(const POINT_RUN& pieces, ROW_GROUP_NODES& rows, LINKLIST& groups, int& counter) {
    int k = 0;
    ForEachPair(pieces, [&](LINKNODE* a, LINKNODE* b) {
        LINKNODE* gn = groups.AddTail(NewGroup(counter, *PointOf(a), *PointOf(b), 0, k++));
        rows.current.push_back(gn);
    });
    if (k > 0) ++rows.rows;
}

// A line's pieces join the group of the previous line's piece whose ends are their number
// neighbours, else open a group linked to every previous piece they touch.
void AddRowToGroups(const POINT_RUN& pieces, const POINT_RUN& previous, int line, ROW_GROUP_NODES& rows,
                    LINKLIST& groups, int& counter) {
    if (line - 1 >= rows.rows) return;
    const std::vector<LINKNODE*>& prevRow = rows.previous;
    auto prevGroup = [&](size_t k) { return k < prevRow.size() ? prevRow[k] : nullptr; };
    auto& prevPieces = rows.previousPieces;
    prevPieces.clear();
    ForEachPair(previous, [&](LINKNODE* a, LINKNODE* b) { prevPieces.emplace_back(a, b); });
    int n = 0;
    for (LINKNODE* c = pieces.first; InRun(c, pieces);) {
        while (InRun(c, pieces) && PointOf(c)->StitchType != 6) c = c->Next;
        if (!InRun(c, pieces)) break;
        LINKNODE* d = c->Next;
        while (InRun(d, pieces) && PointOf(d)->StitchType != 6) d = d->Next;
        if (!InRun(d, pieces)) break;
        const tagSunkenPoint& pc = *PointOf(c);
        const tagSunkenPoint& pd = *PointOf(d);
        LINKNODE* target = nullptr;
        if (!(pc.Type == 7 && pd.Type == 7)) {
            for (size_t k = 0; k < prevPieces.size(); ++k) {
                const tagSunkenPoint& g = *PointOf(prevPieces[k].first);
                const tagSunkenPoint& h = *PointOf(prevPieces[k].second);
                if (NumberNeighbours(pc, g) && NumberNeighbours(pd, h)) {
                    target = prevGroup(k);
                    break;
                }
            }
        }
        if (target) {
            AddRow(*DataOf<FILL_GROUP>(target), pc, pd, line, n);
        } else {
            ++counter;
            target = groups.AddTail(NewGroup(counter, pc, pd, line, n));
            FILL_GROUP& fresh = *DataOf<FILL_GROUP>(target);
            for (size_t k = 0; k < prevPieces.size(); ++k) {
                const tagSunkenPoint& g = *PointOf(prevPieces[k].first);
                const tagSunkenPoint& h = *PointOf(prevPieces[k].second);
                if (!g_DoPiecesOverlap(pc, pd, g, h) && !NumberNeighbours(pc, g) && !NumberNeighbours(pd, h)) continue;
                LINKNODE* gn = prevGroup(k);
                if (!gn) continue;
                AddCell(DataOf<FILL_GROUP>(gn)->Next, target);
                AddCell(fresh.Prev, gn);
            }
        }
        rows.current.push_back(target);
        ++n;
        c = d->Next;
    }
    if (n > 0) ++rows.rows;
}
}  // namespace

void g_BuildGroupsFromSegments(const LINKLIST& segments, LINKLIST& groups) {
    ROW_GROUP_NODES rows;
    POINT_RUN previous;
    int counter = 0;
    int i = 0;
    for (LINKNODE* sn = segments.Head; sn; sn = sn->Next, ++i) {
        const POINT_RUN run = RunOf(*DataOf<FILL_SEGMENT>(sn));
        rows.current.clear();
        if (i == 0)
            OpenFirstRowGroups(run, rows, groups, counter);
        else
            AddRowToGroups(run, previous, i, rows, groups, counter);
        // A line without pieces leaves the previous row as it was (no later line reaches it).
        if (!rows.current.empty()) std::swap(rows.previous, rows.current);
        previous = run;
    }
}

void g_RemoveIsolatedGroups(LINKLIST& groups) {
    for (LINKNODE* gn = groups.Tail; gn && groups.Count >= 2;) {
        LINKNODE* before = gn->Prev;
        FILL_GROUP* g = DataOf<FILL_GROUP>(gn);
        if (!g->Prev.Head && !g->Next.Head) {
            g_FreeGroupRecords(*g);
            groups.RemoveNode(gn);
            delete g;
        }
        gn = before;
    }
}

void g_BuildGroupMidPaths(LINKLIST& groups, int flag, double distance) {
    MidPaths(groups, g_RandomSwitch != 0 && flag != 0, distance);
}

void g_BuildGroupMidPaths2(LINKLIST& groups) { MidPaths(groups, false, 0.0); }

void g_FreeFillGroups(LINKLIST& groups) {
    for (LINKNODE* n = groups.Head; n; n = n->Next) g_FreeGroupRecords(*DataOf<FILL_GROUP>(n));
    groups.RemoveAllGroups();
}

// ---- the decomposition of one engine -------------------------------------------------------

FILL_DECOMPOSITION::~FILL_DECOMPOSITION() {
    g_FreeFillGroups(Groups);
    CutPoints.RemoveAllPoints();
    CutSegments.RemoveAllSegments();
    CutPointsB.RemoveAllPoints();
    CutSegmentsB.RemoveAllSegments();
    Direction.RemoveAllPoints();
    Outer.RemoveAllPoints();
    for (int i = 0; Holes && i < HoleCount; ++i) Holes[i].RemoveAllPoints();
    g_DeleteHoleListArray(Holes);
}

namespace {
enum Layer { kParallel, kByStep, kTwoFamilies, kFifth };
struct EngineRow {
    Layer layer;
    bool gradient;  // takes the gradient positions when the fill has them on
    bool merge;
    bool removeIsolated;
    int midPaths;   // 0 plain midpoints, 1 from the input, 2 flag 0 and distance 10
    bool clearRandom;
};

EngineRow RowOf(DECOMPOSE_ENGINE e) {
    switch (e) {
    case kDecomposeSatin: return {kParallel, true, true, false, 1, false};
    case kDecomposeTatami: return {kParallel, true, true, true, 1, false};
    case kDecomposeEStitch: return {kParallel, true, true, true, 1, false};
    case kDecomposeGrid: return {kParallel, false, false, true, 1, false};
    case kDecomposeMotif: return {kTwoFamilies, false, false, false, 2, false};
    case kDecomposePatternSplit: return {kByStep, true, true, true, 1, false};
    case kDecomposeKind15: return {kParallel, false, false, false, 0, false};
    case kDecomposeUnderlayRows: return {kParallel, false, true, true, 1, true};
    case kDecomposeZigzagUnderlay: return {kParallel, false, true, true, 2, false};
    }
    return {kParallel, false, false, false, 0, false};
}

// Clears the library's random switch for one pass and puts it back on every exit.
struct RandomSwitchOff {
    int saved;
    bool active;
    explicit RandomSwitchOff(bool on) : saved(g_RandomSwitch), active(on) {
        if (active) g_RandomSwitch = 0;
    }
    ~RandomSwitchOff() {
        if (active) g_RandomSwitch = saved;
    }
};
}  // namespace

void g_DecomposeRegion(DECOMPOSE_ENGINE engine, const FILL_REGION& region, const CList<dPOINT>& points,
                       const DECOMPOSE_INPUT& in, FILL_DECOMPOSITION& out) {
    const EngineRow row = RowOf(engine);
    RandomSwitchOff randomOff(row.clearRandom);

    out.HoleCount = g_CountRegionHoles(region);
    if (out.HoleCount > 0) out.Holes = new LINKLIST[out.HoleCount];
    g_GetRegionContours(region, points, out.Outer, out.Holes);
    if (out.Outer.Head) out.Outer.BuildIndex();
    for (int i = 0; i < out.HoleCount; ++i)
        if (out.Holes[i].Head) out.Holes[i].BuildIndex();

    if (in.Direction)
        g_DPointListToLinkList(*in.Direction, out.Direction);
    else
        g_GetKind2Contours(region, points, out.Direction);
    g_InitRectPointRecord(out.Box);
    g_FitDirectionLineToContour(out.Outer, out.Direction, out.Box);
    if (!out.Outer.Head || out.Direction.Count < 2) return;

    if (row.layer == kTwoFamilies) {
        OWNED_POINTS ptsA, ptsB;
        OWNED_SEGMENTS segsA, segsB;
        g_CutParallelLinesFromOffset(ptsA, segsA, in.FirstStart, in.Spacing, out.Direction, out.Box);
        g_CutParallelLinesFromOffset(ptsB, segsB, in.SecondStart, in.Spacing, out.Direction, out.Box);
        g_CutLinePairsByRegion(segsA, segsB, out.Outer, out.Holes, out.HoleCount, out.CutPoints, out.CutSegments,
                               out.CutPointsB, out.CutSegmentsB);
    } else {
        if (row.gradient && in.Param && in.Param->bGradientOn == 1) {
            double f = in.GradientStart >= 0 ? in.GradientStart : in.Spacing;
            g_GetStepPositionsOfSeg(out.Direction, out.Box, *in.Param, f, out.CutPoints, out.CutSegments);
        } else if (row.layer == kByStep) {
            g_CutParallelLinesByStep(out.CutPoints, out.CutSegments, in.Spacing, in.Second, in.StepFlag,
                                     out.Direction, out.Box);
        } else if (row.layer == kFifth) {
            g_CutParallelLinesFromFifth(out.CutPoints, out.CutSegments, in.Spacing, out.Direction, out.Box);
        } else {
            g_CutParallelLines(out.CutPoints, out.CutSegments, in.Spacing, 0.0, out.Direction, out.Box);
        }
        g_CutScanLinesByRegion(out.Outer, out.Holes, out.HoleCount, out.CutPoints, out.CutSegments);
    }
    g_NumberSpecialVertices(out.Outer, out.Holes, out.HoleCount, out.CutPoints);
    g_BuildGroupsFromSegments(out.CutSegments, out.Groups);
    if (row.merge) g_MergeSingleLinkedGroups(out.Groups);
    if (row.removeIsolated) g_RemoveIsolatedGroups(out.Groups);
    if (row.midPaths == 0)
        g_BuildGroupMidPaths2(out.Groups);
    else if (row.midPaths == 2)
        g_BuildGroupMidPaths(out.Groups, 0, 10.0);
    else
        g_BuildGroupMidPaths(out.Groups, in.MidFlag, in.MidDistance);
    g_FindNearestLineEnds(in.Start, in.End, out.Groups, out.NearStart, out.NearEnd);
}

}  // namespace plorwin
