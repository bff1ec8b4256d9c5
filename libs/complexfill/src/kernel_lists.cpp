/*
 * Converts, copies, measures and edits linked lists of points, together with the segments and
 * lines laid over them. A FILL_SEGMENT or FILL_LINE holds no points of its own: First and Last are
 * nodes in a separate point list, and the run is whatever the chain holds between them. A pass
 * that deletes points therefore takes both lists, and either spares the end nodes or moves First
 * and Last before it goes on. Most copying functions empty their output first, while
 * g_CopyLinkListPts, g_CopyGroupRows and g_ResamplePointList add to what is there. The stitch and
 * resampling passes at the end work on CList values instead of nodes.
 */
#include "kernel_lists.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/fillgeom.h"
#include "common/stitchparam.h"
#include "common/stitchrec.h"

namespace plorwin {

namespace {
constexpr double kEps = 1e-6;
constexpr double kPi = 3.14159265358979323846;

double Dist(const tagSunkenPoint& a, const tagSunkenPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
// Tests each axis by itself, so it accepts a square, not a circle: points 0.9e-6 apart in both x
// and y are Near although Dist gives about 1.27e-6, which is above kEps.
bool Near(const tagSunkenPoint& a, const tagSunkenPoint& b) {
    return std::fabs(a.x - b.x) < kEps && std::fabs(a.y - b.y) < kEps;
}
LINKNODE* AddCopy(LINKLIST& list, const tagSunkenPoint& p) { return list.AddTail(std::make_unique<tagSunkenPoint>(p)); }
}  // namespace

// An exact half goes down: 2.5 gives 2 and 2.51 gives 3. Negative values are cut towards zero, so
// -2.7 gives -2.
double g_RoundCount(double v) {
    double t = std::trunc(v);
    return (v - t > 0.5) ? t + 1 : t;
}

// ---- conversions and copies --------------------------------------------------------------

int g_DPointListToLinkList(const CList<dPOINT>& in, LINKLIST& out) {
    out.RemoveAllPoints();
    for (POSITION pos = in.GetHeadPosition(); pos;) AddCopy(out, tagSunkenPoint::FromDPoint(in.GetNext(pos)));
    return 1;
}

// The point at upTo is included. If upTo is null or not a position of this list, the loop runs to
// the end and copies everything.
int g_DPointListToLinkListUpTo(const CList<dPOINT>& in, POSITION upTo, LINKLIST& out) {
    out.RemoveAllPoints();
    for (POSITION pos = in.GetHeadPosition(); pos;) {
        POSITION at = pos;
        AddCopy(out, tagSunkenPoint::FromDPoint(in.GetNext(pos)));
        if (at == upTo) break;
    }
    return 1;
}

int g_StitchListToLinkList(const LINKLIST& stitches, LINKLIST& out) {
    out.RemoveAllPoints();
    for (LINKNODE* n = stitches.Head; n; n = n->Next) {
        if (auto* s = DataOf<STITCH_PT>(n)) AddCopy(out, tagSunkenPoint::FromStitch(*s));
    }
    return 1;
}

// in and out must be different lists, since out is emptied before in is read.
int g_CopyLinkList(const LINKLIST& in, LINKLIST& out) {
    out.RemoveAllPoints();
    for (LINKNODE* n = in.Head; n; n = n->Next) AddCopy(out, *PointOf(n));
    return 1;
}

// Both directions include node. Forward gives head to node; otherwise the result runs from node
// back to the head, so the order is reversed. A null node returns 0 and leaves out empty, and a
// node foreign to the list makes the forward copy take the whole list.
int g_CopyPtsOfLinkRange(const LINKLIST& in, LINKNODE* node, LINKLIST& out, int forward) {
    out.RemoveAllPoints();
    if (!node) return 0;
    if (forward) {
        for (LINKNODE* n = in.Head; n; n = n->Next) {
            AddCopy(out, *PointOf(n));
            if (n == node) break;
        }
    } else {
        for (LINKNODE* n = node; n; n = n->Prev) AddCopy(out, *PointOf(n));
    }
    return 1;
}

// Adds to out without emptying it and keeps the order of in at either end. The return value is the
// copy made last: that of the tail when appending, that of the head when inserting at the front.
// headCopy and tailCopy mean the same points in both modes; for an empty list they are left unset
// and the result is null.
LINKNODE* g_CopyLinkListPts(const LINKLIST& in, LINKLIST& out, int atFront, LINKNODE** headCopy, LINKNODE** tailCopy) {
    LINKNODE* last = nullptr;
    if (!atFront) {
        for (LINKNODE* n = in.Head; n; n = n->Next) {
            last = AddCopy(out, *PointOf(n));
            if (n == in.Head && headCopy) *headCopy = last;
            if (n == in.Tail && tailCopy) *tailCopy = last;
        }
    } else {
        // Walks backwards because each copy becomes the new head; taking a, b, c from the tail
        // gives a, b, c in front of the old points.
        for (LINKNODE* n = in.Tail; n; n = n->Prev) {
            last = out.AddHead(std::make_unique<tagSunkenPoint>(*PointOf(n)));
            if (n == in.Head && headCopy) *headCopy = last;
            if (n == in.Tail && tailCopy) *tailCopy = last;
        }
    }
    return last;
}

namespace {
// Copies of a run First..Last to the tail of points; the new segment over them.
std::unique_ptr<FILL_SEGMENT> CopyRun(const FILL_SEGMENT& s, LINKLIST& points) {
    auto seg = std::make_unique<FILL_SEGMENT>();
    seg->CutLine = s.CutLine;
    seg->Piece = s.Piece;
    for (LINKNODE* n = s.First; n; n = n->Next) {
        LINKNODE* c = AddCopy(points, *PointOf(n));
        if (!seg->First) seg->First = c;
        seg->Last = c;
        // Tested after the copy, so a run whose First and Last are the same node still yields its
        // one point.
        if (n == s.Last) break;
    }
    return seg;
}
}  // namespace

// The new segments point into outPoints, so the two lists belong together: removing nodes from
// outPoints leaves outSegments with dead ends.
int g_CopySegmentRuns(const LINKLIST& segments, LINKLIST& outPoints, LINKLIST& outSegments) {
    outPoints.RemoveAllPoints();
    outSegments.RemoveAllSegments();
    for (LINKNODE* n = segments.Head; n; n = n->Next) {
        const FILL_SEGMENT& s = *DataOf<FILL_SEGMENT>(n);
        std::unique_ptr<FILL_SEGMENT> seg = CopyRun(s, outPoints);
        seg->Kind = s.Kind;
        outSegments.AddTail(std::move(seg));
    }
    return 1;
}

// Empties neither list, so the rows of several groups can be gathered by repeated calls. Unlike
// g_CopySegmentRuns it does not carry over Kind, which stays as a new FILL_SEGMENT has it.
void g_CopyGroupRows(const FILL_GROUP& group, LINKLIST& outPoints, LINKLIST& outSegments) {
    for (LINKNODE* n = group.Rows.Head; n; n = n->Next) outSegments.AddTail(CopyRun(*DataOf<FILL_SEGMENT>(n), outPoints));
}

int g_CopyCells(const LINKLIST& in, LINKLIST& out) {
    out.RemoveAllCells();
    for (LINKNODE* n = in.Head; n; n = n->Next) out.AddTail(std::make_unique<LINK_CELL>(*DataOf<LINK_CELL>(n)));
    return 1;
}

// ---- point geometry ----------------------------------------------------------------------

int g_GetMidPointOfTwoPts(const tagSunkenPoint& a, const tagSunkenPoint& b, tagSunkenPoint& out) {
    // Writes just x and y, and each depends on its own axis alone, so out may be a or b itself.
    // g_RemoveShortStitches relies on this when it moves a kept point to the middle.
    out.x = (a.x + b.x) / 2;
    out.y = (a.y + b.y) / 2;
    return 0;
}

// The distance is not limited to the segment: from (0,0) towards (10,0), d = 15 gives (15,0) and a
// negative d lies behind p. When p and q coincide there is no direction and the result is p.
int g_GetPointAtDistance(const tagSunkenPoint& p, const tagSunkenPoint& q, double d, tagSunkenPoint& out) {
    double len = Dist(p, q);
    if (len < kEps) {
        out.x = p.x;
        out.y = p.y;
        return 1;
    }
    out.x = p.x + (q.x - p.x) * d / len;
    out.y = p.y + (q.y - p.y) * d / len;
    return 1;
}

void g_GetFootOnLine(const tagSunkenPoint& p, const tagSunkenPoint& q, const tagSunkenPoint& r, tagSunkenPoint& out) {
    double dx = q.x - p.x, dy = q.y - p.y;
    double l2 = dx * dx + dy * dy;
    if (Near(p, q) || l2 <= 0) return;
    // t is the position along pq, 0 at p and 1 at q. It is not clamped, so the foot may lie beyond
    // either end. For a line without length the function has already returned with out untouched.
    double t = ((r.x - p.x) * dx + (r.y - p.y) * dy) / l2;
    out.x = p.x + dx * t;
    out.y = p.y + dy * t;
}

void g_ProjectLineEndsToParallel(const tagSunkenPoint& a, const tagSunkenPoint& b, const tagSunkenPoint& p,
                                 tagSunkenPoint& outA, tagSunkenPoint& outB) {
    outA.x = a.x; outA.y = a.y;
    outB.x = b.x; outB.y = b.y;
    double dx = b.x - a.x, dy = b.y - a.y;
    double l2 = dx * dx + dy * dy;
    if (Near(a, b) || l2 <= 0) return;
    // The offset of p from the line ab, perpendicular to it.
    double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2;
    // With a = (0,0), b = (10,0) and p = (3,5), t is 0.3, the foot is (3,0) and the offset (0,5),
    // so the ends become (0,5) and (10,5). The length and direction of ab are kept.
    double ox = p.x - (a.x + dx * t), oy = p.y - (a.y + dy * t);
    outA.x += ox; outA.y += oy;
    outB.x += ox; outB.y += oy;
}

LINKNODE* g_GetCutLineThroughPoint(const LINKLIST& line, const tagSunkenPoint& p, LINKLIST& out) {
    out.RemoveAllPoints();
    if (!line.Head) return nullptr;
    // Starts from full copies of the end points, so their other fields reach the new line and only
    // x and y are replaced. Points between head and tail play no part.
    tagSunkenPoint a = *PointOf(line.Head), b = *PointOf(line.Tail);
    g_ProjectLineEndsToParallel(*PointOf(line.Head), *PointOf(line.Tail), p, a, b);
    AddCopy(out, a);
    return AddCopy(out, b);
}

// Returns 2 off the line, 0 on the segment or at an end, 1 on the line beyond a and -1 beyond b.
int g_GetPointPosOnSegment(const tagSunkenPoint& a, const tagSunkenPoint& b, const tagSunkenPoint& p) {
    double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    // The cross product is the distance from the line times the length of ab, so the tolerance
    // narrows with length: on a segment 100 long a point may be off by less than 1e-8.
    if (std::fabs(cross) >= kEps) return 2;
    if (Near(p, a) || Near(p, b)) return 0;
    if ((p.x - b.x) * (p.x - a.x) < 0 || (p.y - b.y) * (p.y - a.y) < 0) return 0;
    return Dist(p, a) < Dist(p, b) ? 1 : -1;
}

int g_GetCrossPtOfTwoSegPts(const tagSunkenPoint& p1, const tagSunkenPoint& p2, const tagSunkenPoint& p3,
                            const tagSunkenPoint& p4, tagSunkenPoint& out) {
    double x, y;
    if (!g_GetCrossPtOfTwoSegD(p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, p4.x, p4.y, x, y)) return 0;
    out.x = x;
    out.y = y;
    return 1;
}

double g_GetDirectionAngle(const tagSunkenPoint& p, const tagSunkenPoint& q) {
    double dx = q.x - p.x, dy = q.y - p.y;
    double len = std::hypot(dx, dy);
    if (len < kEps) return 0.0;
    // Rounding can push the quotient slightly past 1, where acos has no value; the clamp prevents
    // that. acos covers just the half turn with dy >= 0, so the next line mirrors the rest: dx = 0
    // with dy < 0 gives 2π - π/2 = 3π/2.
    double a = std::acos(std::clamp(dx / len, -1.0, 1.0));
    return dy >= 0 ? a : 2 * kPi - a;
}

// Point[0] is the lowest corner, Point[1] the highest and Point[2] the centre. An empty list
// leaves out untouched, and the result is 0 either way, so a caller must check the list itself.
int g_GetPointListBox(const LINKLIST& list, POINT_TRIPLE& out) {
    if (!list.Head) return 0;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (LINKNODE* n = list.Head; n; n = n->Next) {
        const tagSunkenPoint& p = *PointOf(n);
        x0 = std::min(x0, p.x); y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x); y1 = std::max(y1, p.y);
    }
    out.Point[0].x = x0; out.Point[0].y = y0;
    out.Point[1].x = x1; out.Point[1].y = y1;
    out.Point[2].x = (x0 + x1) / 2; out.Point[2].y = (y0 + y1) / 2;
    return 0;
}

// The turn is about the origin, not about a; a and b supply just the angle.
void g_RotatePointsByDirection(const tagSunkenPoint& a, const tagSunkenPoint& b, LINKLIST& list) {
    double al = g_GetSegmentAngle(a.x, a.y, b.x, b.y);
    double c = std::cos(al), s = std::sin(al);
    for (LINKNODE* n = list.Head; n; n = n->Next) {
        tagSunkenPoint& p = *PointOf(n);
        // Both new values are computed before either is stored, since y needs the old x.
        double x = p.x * c - p.y * s, y = p.y * c + p.x * s;
        p.x = x;
        p.y = y;
    }
}

// ---- passes ------------------------------------------------------------------------------

void g_ExtendFillLines(const FILL_PARAM& param, LINKLIST& lines) {
    g_ExtendFillLines(param.bCompensateType, param.dCompensateValue, lines);
}

// Mode 0 moves both ends, 1 moves First and 2 moves Last; other modes change nothing. The distance
// is in millimetres and the points are in tenths of a millimetre, hence the factor 10. A negative
// distance shortens the line.
void g_ExtendFillLines(int mode, double distanceMm, LINKLIST& lines) {
    const double e = distanceMm * 10;
    // Moves `from` along the line from `anchor` to length len + e; onto the anchor when the
    // line has no length.
    auto stretch = [e](tagSunkenPoint& from, const tagSunkenPoint& anchor, double len) {
        if (len < kEps) {
            from.x = anchor.x;
            from.y = anchor.y;
            return;
        }
        double f = (len + e) / len;
        from.x = anchor.x + (from.x - anchor.x) * f;
        from.y = anchor.y + (from.y - anchor.y) * f;
    };
    for (LINKNODE* n = lines.Head; n; n = n->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(n);
        if (l.Kind == 2 || !l.First || !l.Last) continue;
        tagSunkenPoint& f = *PointOf(l.First);
        tagSunkenPoint& t = *PointOf(l.Last);
        double len = Dist(f, t);
        if (mode == 0) {
            // The second stretch needs the old First. For a line from 0 to 100 with e = 5 the ends
            // become -5 and 105; measured from the moved First, the far end would land at 105.25.
            tagSunkenPoint f0 = f;
            stretch(f, t, len);
            stretch(t, f0, len);
        } else if (mode == 1) {
            stretch(f, t, len);
        } else if (mode == 2) {
            stretch(t, f, len);
        }
    }
}

void g_SortLinePoints(LINKLIST& lines) {
    for (LINKNODE* n = lines.Head; n; n = n->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(n);
        if ((l.Kind != 0 && l.Kind != 7) || !l.First || !l.Last || l.First == l.Last) continue;
        const tagSunkenPoint& f = *PointOf(l.First);
        const tagSunkenPoint& t = *PointOf(l.Last);
        // Compares along the axis with the larger extent, so steep lines sort as reliably as flat
        // ones. From (10,0) to (0,2) x is used and falls, the keys are -x, and a point at x = 7
        // comes before one at x = 3.
        bool byX = std::fabs(t.x - f.x) > std::fabs(t.y - f.y);
        bool up = byX ? t.x > f.x : t.y > f.y;
        auto key = [&](const void* d) {
            const auto* p = static_cast<const tagSunkenPoint*>(d);
            double k = byX ? p->x : p->y;
            return up ? k : -k;
        };
        // A stable sort over the inner nodes (rows may hold thousands of crossings); the records
        // move, the nodes stay.
        std::vector<LINKNODE*> inner;
        for (LINKNODE* m = l.First->Next; m && m != l.Last; m = m->Next) inner.push_back(m);
        std::vector<void*> data;
        for (LINKNODE* m : inner) data.push_back(m->Data);
        std::stable_sort(data.begin(), data.end(), [&](const void* a, const void* b) { return key(a) < key(b); });
        for (size_t i = 0; i < inner.size(); ++i) inner[i]->Data = data[i];
    }
}

// Walks each line in its sewing direction, with o as the last kept point and t as its neighbour.
// Gaps are measured from o, so a row of tiny stitches collapses into one point. With merge off, m
// = 3 and points at 0, 1, 2, 5, 7, the walk drops 1 and 2, keeps 5, then drops 5 as too close to
// the end, leaving 0 and 7.
void g_RemoveShortStitches(LINKLIST& points, LINKLIST& lines, double m, int merge) {
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(ln);
        if (l.Kind == 2 || !l.First || !l.Last) continue;
        PointOf(l.First)->Kind = 6;
        PointOf(l.Last)->Kind = 6;
        if (Near(*PointOf(l.First), *PointOf(l.Last))) continue;
        const bool fwd = l.Forward == 1;
        LINKNODE* start = fwd ? l.First : l.Last;
        LINKNODE* far = fwd ? l.Last : l.First;
        auto after = [fwd](LINKNODE* x) { return fwd ? x->Next : x->Prev; };
        LINKNODE* o = start;
        while (o != far) {
            LINKNODE* t = after(o);
            if (!t) break;
            tagSunkenPoint& op = *PointOf(o);
            tagSunkenPoint& tp = *PointOf(t);
            const bool tooShort = g_HypotBelow(op.x - tp.x, op.y - tp.y, m);
            if (t == far) {
                // On the last leg the inner point gives way, because Last or First must stay a
                // live node. If o is the start, both points are line ends and the short leg
                // remains.
                if (tooShort && o != start) {
                    if (merge && op.StitchType == tp.StitchType) g_GetMidPointOfTwoPts(op, tp, tp);
                    points.RemoveNodeAndPoint(o);
                }
                break;
            }
            if (tooShort) {
                // The later point normally goes. A point of Kind 4 instead displaces a kept point
                // of another Kind, unless that one is the start of the line. With merge, and equal
                // stitch types, the survivor moves to the middle of the two, which can shift a
                // line end as well.
                if (tp.Kind != 4 || op.Kind == 4 || o == start) {
                    if (merge && op.StitchType == tp.StitchType) g_GetMidPointOfTwoPts(op, tp, op);
                    points.RemoveNodeAndPoint(t);
                } else {
                    points.RemoveNodeAndPoint(o);
                    o = t;
                }
            } else {
                o = t;
            }
        }
    }
}

// Removes the points between two neighbouring points of stitch type 4 that have the same Copy.
// With type 4 of Copy 2, two plain points, type 4 of Copy 2, one plain point, type 4 of Copy 5,
// the first two plain points go and the third stays. Plain points before the first or after the
// last type 4 point stay too.
void g_RemoveBoundedPoints(LINKLIST& points, LINKLIST& lines) {
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(ln);
        if (l.Kind != 7 || !l.First || !l.Last || l.First == l.Last) continue;
        LINKNODE* bound = l.First;  // nearest point before that is First or of stitch type 4
        for (LINKNODE* n = l.First->Next; n && n != l.Last;) {
            // Fetched first because n may be deleted below.
            LINKNODE* next = n->Next;
            if (PointOf(n)->StitchType == 4) {
                bound = n;
            } else {
                LINKNODE* ahead = next;
                while (ahead && ahead != l.Last && PointOf(ahead)->StitchType != 4) ahead = ahead->Next;
                const tagSunkenPoint& b = *PointOf(bound);
                if (ahead && b.StitchType == 4 && PointOf(ahead)->StitchType == 4 && b.Copy == PointOf(ahead)->Copy)
                    points.RemoveNodeAndPoint(n);
            }
            n = next;
        }
    }
}

// Takes at most one point off each end, and just from lines of Kind 7 with an odd Piece. End
// points of stitch type 4 are kept.
void g_TrimShortLineEnds(LINKLIST& points, LINKLIST& lines, double m) {
    for (LINKNODE* ln = lines.Head; ln; ln = ln->Next) {
        FILL_LINE& l = *DataOf<FILL_LINE>(ln);
        if (l.Kind != 7 || l.Piece % 2 == 0 || !l.First || !l.Last) continue;
        LINKNODE* f = l.First->Next;
        if (f && f != l.Last && PointOf(l.First)->StitchType != 4 && Dist(*PointOf(l.First), *PointOf(f)) < m) {
            points.RemoveNodeAndPoint(l.First);
            // First has to move on to a live node at once: the test of the other end compares
            // against it, and this is what keeps at least two points in the line.
            l.First = f;
        }
        LINKNODE* b = l.Last->Prev;
        if (b && b != l.First && PointOf(l.Last)->StitchType != 4 && Dist(*PointOf(l.Last), *PointOf(b)) < m) {
            points.RemoveNodeAndPoint(l.Last);
            l.Last = b;
        }
    }
}

// Segment of a crossing is the number of the base point it follows. The crossings must come sorted
// by it, and in order within a segment, or both the insertion places and the new numbers go wrong.
// Afterwards the nodes of target between first and end are replaced by the enlarged base, and the
// end nodes themselves stay.
void g_SpliceCrossingsIntoRun(LINKLIST& base, LINKLIST& crossings, LINKLIST& target, LINKNODE* first, LINKNODE* end) {
    if (!base.IndexValid) base.BuildIndex();
    // The index stays as built: anchors are found by their number before the insertions.
    std::vector<LINKNODE*> anchors(base.Index);
    LINKNODE* chainAnchor = nullptr;
    LINKNODE* chainLast = nullptr;
    int k = 0;
    for (LINKNODE* n = crossings.Head; n; n = n->Next) {
        tagSunkenPoint& q = *PointOf(n);
        LINKNODE* anchor = (q.Segment >= 0 && q.Segment < (int)anchors.size()) ? anchors[(size_t)q.Segment] : nullptr;
        if (!anchor) continue;
        // Further crossings on the same segment go behind the previous copy; placed directly after
        // the anchor they would end up reversed.
        LINKNODE* after = (anchor == chainAnchor) ? chainLast : anchor;
        LINKNODE* copy = base.InsertAfter(after, std::make_unique<tagSunkenPoint>(q));
        chainAnchor = anchor;
        chainLast = copy;
        // Turns the segment number into the position in the enlarged list: the k copies already
        // inserted push it back and the copy itself follows its anchor. Crossings on segments 0, 0
        // and 2 get 1, 2 and 5.
        q.Segment += k + 1;
        q.Link = copy;
        ++k;
    }
    if (!first || !end || !base.Head) return;
    while (first->Next && first->Next != end) target.RemoveNodeAndPoint(first->Next);
    *PointOf(first) = *PointOf(base.Head);
    *PointOf(end) = *PointOf(base.Tail);
    // From here Link of each base point names its node in target, which the last loop needs.
    PointOf(base.Head)->Link = first;
    PointOf(base.Tail)->Link = end;
    LINKNODE* at = first;
    for (LINKNODE* b = base.Head->Next; b && b != base.Tail; b = b->Next) {
        at = target.InsertAfter(at, std::make_unique<tagSunkenPoint>(*PointOf(b)));
        PointOf(b)->Link = at;
        PointOf(at)->Link = at;
    }
    for (LINKNODE* n = crossings.Head; n; n = n->Next) {
        tagSunkenPoint& q = *PointOf(n);
        // Until now Link named the copy in base; one more step through that copy leads to the node
        // in target. With the early return above, Link keeps naming the copy in base.
        if (q.Link) q.Link = PointOf(q.Link)->Link;
    }
}

// Places points at equal distances along the path, measured around its corners; the corners
// themselves are not kept. A path without length yields just its first point.
void g_ResamplePointList(const CList<tagSunkenPoint>& in, CList<tagSunkenPoint>& out, double s) {
    if (in.IsEmpty()) return;
    out.AddTail(in.GetHead());
    double total = 0;
    POSITION pos = in.GetHeadPosition();
    const tagSunkenPoint* prev = &in.GetNext(pos);
    while (pos) {
        const tagSunkenPoint* p = &in.GetNext(pos);
        total += Dist(*prev, *p);
        prev = p;
    }
    if (!(total > 0)) return;
    const tagSunkenPoint& end = in.GetTail();
    // The added 0.1667 makes fractions above about one third round up. A length of 10 with s = 4
    // gives 2.67, so 3 steps of 3.33; a length of 9 gives 2.42, so 2 steps of 4.5. A spacing of
    // about zero leaves one step.
    double n = (s > kEps) ? std::max(1.0, g_RoundCount(total / s + 0.1667)) : 1.0;
    const double step = total / n;
    // The walk stands at (cx, cy) on the segment that ends at the vertex `next`.
    pos = in.GetHeadPosition();
    in.GetNext(pos);
    const tagSunkenPoint* next = pos ? &in.GetNext(pos) : nullptr;
    double cx = in.GetHead().x, cy = in.GetHead().y;
    auto distToNext = [&] { return std::hypot(next->x - cx, next->y - cy); };
    for (double j = 1; j <= n; j += 1) {
        // The last point is taken from the input, so rounding collected over the steps cannot
        // shift the end.
        if (j == n) {
            out.AddTail(end);
            break;
        }
        // What is left of the step carries on past each vertex, so a step may span several short
        // segments.
        double rem = step;
        while (next && rem > distToNext()) {
            rem -= distToNext();
            cx = next->x;
            cy = next->y;
            next = pos ? &in.GetNext(pos) : nullptr;
        }
        // Rounding can use up the path before the last step; repeating the end point keeps the
        // count at n + 1.
        if (!next) {
            out.AddTail(end);
            cx = end.x;
            cy = end.y;
            continue;
        }
        double d = distToNext();
        // Copying the previous output point hands the fields of the first input point, other than
        // x and y, down to the inner points.
        tagSunkenPoint p = out.GetTail();
        p.x = cx + (next->x - cx) * (d > 0 ? rem / d : 0);
        p.y = cy + (next->y - cy) * (d > 0 ? rem / d : 0);
        out.AddTail(p);
        cx = p.x;
        cy = p.y;
    }
}

// Splits legs longer than 1.5 times l into equal parts shorter than l. With l = 10 a leg of 15
// stays whole, 16 gets one new stitch and two legs of 8, and 25 gets two and three legs of 8.33.
void g_SplitStitchesOver(CList<STITCH_PT>& stitches, double l) {
    if (!(l > kEps) || stitches.GetCount() < 3) return;
    POSITION prevPos = stitches.GetHeadPosition();
    stitches.GetNext(prevPos);  // the leg from the first stitch is never split
    POSITION pos = prevPos;
    stitches.GetNext(pos);
    while (pos) {
        POSITION curPos = pos;
        STITCH_PT a = stitches.GetAt(prevPos);
        const STITCH_PT b = stitches.GetNext(pos);
        double len = std::hypot(b.x - a.x, b.y - a.y);
        if (len > 1.5 * l) {
            double k = std::floor(len / l);
            POSITION at = prevPos;
            for (double i = 1; i <= k; i += 1) {
                STITCH_PT s(a.x + (b.x - a.x) * i / (k + 1), a.y + (b.y - a.y) * i / (k + 1), 0, 1);
                at = stitches.InsertAfter(at, s);
            }
        }
        // Goes on from the old end of the leg, not from an inserted stitch, so new legs are not
        // examined again.
        prevPos = curPos;
    }
}

void g_SortPointsByDistance(const tagSunkenPoint& p, CList<tagSunkenPoint>& list) {
    std::vector<tagSunkenPoint> v;
    for (POSITION pos = list.GetHeadPosition(); pos;) v.push_back(list.GetNext(pos));
    // A stable sort gives the same order as the two-way bubble sort: equal distances keep theirs.
    std::stable_sort(v.begin(), v.end(),
                     [&](const tagSunkenPoint& a, const tagSunkenPoint& b) { return Dist(p, a) < Dist(p, b); });
    size_t i = 0;
    // Values are written back into the existing nodes, so a POSITION held by a caller stays valid
    // but may now give another point.
    for (POSITION pos = list.GetHeadPosition(); pos; ++i) list.GetNext(pos) = v[i];
}

}  // namespace plorwin
