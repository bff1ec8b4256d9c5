/*
 * Turns a motif into stitches: the figure is cleaned, scaled to the set size and repeated along
 * parallel rows that keep to the region. g_CreateMotifStitch prepares the figure and splits long
 * stitches at the end, while g_LayMotifFill does the work between. It decomposes the region,
 * orders the row groups, turns that order into FILL_LINE records, sets anchors on the uncut lines
 * and puts a clipped copy at each anchor. Point lists own the points, and lines and segments only
 * hold node pointers into them, so a list must outlive the lines that refer to it.
 */
#include "motif_fill.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "common/fillgeom.h"
#include "common/stitchparam.h"
#include "common/stitchrec.h"
#include "contour_index.h"
#include "cut_stagger.h"
#include "contour_walks.h"
#include "hole_order.h"
#include "kernel_lists.h"
#include "motif_lines.h"
#include "regions.h"
#include "row_anchors.h"
#include "sewingorder.h"

namespace plorwin {

namespace {
// The limit below which a length counts as zero, in kernel units, so far under anything that can
// be sewn.
constexpr double kEps = 1e-6;
constexpr double kPi = 3.14159265358979323846;
double Dist(const tagSunkenPoint& a, const tagSunkenPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The destructor removes the line records, whose First and Last point into a separate point list.
// Declared after that list, the lines go first.
struct OwnedLines : LINKLIST {
    ~OwnedLines() { RemoveAllLines(); }
};
struct OwnedSteps : LINKLIST {
    ~OwnedSteps() { g_FreeContourRecords(*this); }
};
struct OwnedStitches : LINKLIST {
    ~OwnedStitches() {
        for (LINKNODE* n = Head; n; n = n->Next) delete DataOf<STITCH_PT>(n);
        RemoveAll();
    }
};

// Starts inside out, so the box of an empty list meets no finite box and holds no point, and empty
// contours need no separate test.
struct Box {
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    void Add(double x, double y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    // The comparisons are strict, so boxes that only touch do meet, and a copy that just touches a
    // contour is still tested against it.
    bool Meets(const Box& o) const { return !(o.x0 > x1 || o.x1 < x0 || o.y0 > y1 || o.y1 < y0); }
    bool Holds(double x, double y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};
Box BoxOf(const LINKLIST& l) {
    Box b;
    for (LINKNODE* n = l.Head; n; n = n->Next) b.Add(PointOf(n)->x, PointOf(n)->y);
    return b;
}

// The region's contours as one clipping of copies reads them: boxes and edge indexes made once.
struct ClipContours {
    // The contours are held by reference and their boxes and indexes are taken in the constructor,
    // so the lists must outlive this object and stay unchanged while it is in use.
    const LINKLIST& outer;
    const LINKLIST* holes;
    int holeCount;
    Box ob;
    std::vector<Box> hb;
    CONTOUR_INDEX outerIndex;
    std::vector<CONTOUR_INDEX> holeIndex;

    ClipContours(const LINKLIST& o, const LINKLIST* h, int count)
        : outer(o), holes(h), holeCount(count), ob(BoxOf(o)), outerIndex(o) {
        for (int i = 0; i < holeCount; ++i) {
            hb.push_back(BoxOf(holes[i]));
            holeIndex.emplace_back(holes[i]);
        }
    }
};

void ClipCopy(LINKLIST& copy, const ClipContours& cc, LINKLIST& out);

// Moves the points by dist across the rows, towards the upper side of the box they were laid in.
void MoveAcross(LINKLIST& points, const ROTATED_BOX& box, double dist) {
    const tagSunkenPoint& lower = box.Point[kBoxLowerLeft];
    const tagSunkenPoint& upper = box.Point[kBoxUpperLeft];
    const double len = Dist(lower, upper);
    // A box without height gives no direction to move in and would divide by zero, so the points
    // stay where they are.
    if (len < kEps) return;
    const double dx = (upper.x - lower.x) * dist / len, dy = (upper.y - lower.y) * dist / len;
    for (LINKNODE* n = points.Head; n; n = n->Next) {
        PointOf(n)->x += dx;
        PointOf(n)->y += dy;
    }
}

// A straight stitch of the laid fill (a join between copies or lines, a lead to the outline)
// that passes over a hole goes round it along the hole's contour, as the copies themselves are
// clipped: left straight, the split of long stitches would sew penetrations into the hole.
void KeepStitchesOutOfHoles(const LINKLIST& outer, const LINKLIST* holes, int holeCount, CList<STITCH_PT>& stitches) {
    if (holeCount <= 0 || stitches.GetCount() < 2) return;
    std::vector<Box> boxes;
    std::vector<CONTOUR_INDEX> index;
    int most = 0;
    for (int i = 0; i < holeCount; ++i) {
        boxes.push_back(BoxOf(holes[i]));
        index.emplace_back(holes[i]);
        most = std::max(most, index.back().Edges());
    }
    // One pair of buffers serves all the holes, so it is sized by the hole with the most edges.
    std::vector<dPOINT> cross((size_t)most);
    std::vector<int> edges((size_t)most);
    for (POSITION p = stitches.GetHeadPosition(); p;) {
        // GetNext moves p on to the end of this stitch, so a and b are neighbours and p is b's
        // position, the place for the later insertion. Both are copies.
        const STITCH_PT a = stitches.GetNext(p);
        if (!p) break;
        const STITCH_PT b = stitches.GetAt(p);
        if (a.nMark == 2 || b.nMark == 2) continue;
        Box seg;
        seg.Add(a.x, a.y);
        seg.Add(b.x, b.y);
        for (int i = 0; i < holeCount; ++i) {
            if (index[(size_t)i].Empty() || !seg.Meets(boxes[(size_t)i])) continue;
            int count = 0;
            // Passing over a hole takes a way in and a way out, so fewer than two crossings leave
            // the stitch straight.
            if (!index[(size_t)i].SegmentCrossings(dPOINT(a.x, a.y), dPOINT(b.x, b.y), cross.data(), edges.data(), count) ||
                count < 2)
                continue;
            std::vector<tagSunkenPoint> at;
            for (int k = 0; k < count; ++k) at.push_back(tagSunkenPoint::At(cross[(size_t)k].x, cross[(size_t)k].y));
            // Sorted by distance from a, neighbouring crossings bound successive stretches of the
            // stitch, and the way round comes out in sewing order.
            std::sort(at.begin(), at.end(), [&](const tagSunkenPoint& u, const tagSunkenPoint& v) {
                return std::hypot(u.x - a.x, u.y - a.y) < std::hypot(v.x - a.x, v.y - a.y);
            });
            std::vector<STITCH_PT> round;
            // Each added point takes b's remaining fields but no function or attribute code, so
            // whatever b carries still happens once, at b.
            auto put = [&](double x, double y) {
                STITCH_PT t = b;
                t.x = x;
                t.y = y;
                t.nFuncCode = 0;
                t.nAttrCode = 0;
                round.push_back(t);
            };
            for (size_t k = 0; k + 1 < at.size(); ++k) {
                const tagSunkenPoint& u = at[k];
                const tagSunkenPoint& v = at[k + 1];
                // Only stretches longer than 0.1 mm whose middle is inside the hole are led round.
                // With crossings at 20, 30, 50 and 60 along the stitch over a notched hole, the
                // middles 25 and 55 are inside and get a walk, while 40 lies in the notch and
                // stays straight.
                if (Dist(u, v) <= 1.0 || index[(size_t)i].Position((u.x + v.x) / 2, (u.y + v.y) / 2) != 1) continue;
                put(u.x, u.y);
                OWNED_POINTS walk;
                // Contours are numbered with the outline as 0, so the hole at index i is contour i
                // + 1.
                g_WalkContourBetweenPoints(outer, holes, holeCount, i + 1, u, v, walk);
                for (LINKNODE* n = walk.Head; n; n = n->Next) put(PointOf(n)->x, PointOf(n)->y);
                put(v.x, v.y);
            }
            if (round.empty()) continue;
            // The way round goes in before b; the pass goes on from b.
            for (const STITCH_PT& t : round) stitches.InsertBefore(p, t);
            break;
        }
    }
}

// Tells whether a stitch with this function code stays as it is in the motif. For the listed codes
// g_CleanMotifStitches drops the stitch or turns it into a plain one.
bool IsTypeCodeKept(BYTE t) {
    switch (t) {
    case 4: case 7: case 8: case 9: case 10: case 11: case 14: case 15: case 17: case 18: case 19: case 28: case 29:
        return false;
    default: return true;
    }
}

// Appends copies of the row's points to the list, which then owns them, and gives back the first
// and last new nodes. An empty row leaves both null, which callers must test before making a line.
LINKNODE* CopyRow(const FILL_SEGMENT& row, LINKLIST& points, LINKNODE*& first) {
    first = nullptr;
    LINKNODE* last = nullptr;
    for (LINKNODE* n = row.First; n; n = n->Next) {
        last = points.AddTail(std::make_unique<tagSunkenPoint>(*PointOf(n)));
        if (!first) first = last;
        // The row is a stretch between two nodes, so the walk has to end at Last and not at the
        // end of the chain.
        if (n == row.Last) break;
    }
    return last;
}

// Lays one copy per anchor, in anchor order, and joins what is left of them after clipping. The
// points handed over in collected form one continuous run.
void PlaceCopies(const MOTIF_PLACEMENT& pl, const ClipContours& cc, const std::vector<tagSunkenPoint>& anchors,
                 const Box& tb, LINKLIST& collected) {
    const double cx = (tb.x0 + tb.x1) / 2, cy = (tb.y0 + tb.y1) / 2;
    int copyNo = 0;
    tagSunkenPoint prevEnd;
    bool havePrev = false;
    for (const tagSunkenPoint& a : anchors) {
        OWNED_POINTS copy;
        for (LINKNODE* n = pl.Template->Head; n; n = n->Next)
            copy.AddTail(std::make_unique<tagSunkenPoint>(*PointOf(n)));
        // With setting 2 every second copy is mirrored about the middle of the template. This
        // comes before the shift to the anchor because cx and cy are in the template's own frame.
        // The left-right mirror also reverses the points: a figure running from x 0 to 10 would
        // otherwise run from 10 to 0, against its neighbours.
        if (copyNo % 2 == 1) {
            if (pl.FlipRows == 2) g_MirrorPoints(0, cy, 1, cy, copy, 0);
            if (pl.FlipColumns == 2) g_MirrorPoints(cx, 0, cx, 1, copy, 1);
        }
        for (LINKNODE* n = copy.Head; n; n = n->Next) {
            PointOf(n)->x += a.x;
            PointOf(n)->y += a.y;
        }
        OWNED_POINTS clipped;
        ClipCopy(copy, cc, clipped);
        // Copies that are clipped away entirely are counted too, so whether a copy is mirrored
        // depends on its place among the anchors and not on how many are visible before it.
        ++copyNo;
        if (!clipped.Head) continue;
        const tagSunkenPoint& first = *PointOf(clipped.Head);
        // Two copies cut by the same contour are joined along it when the gap is over 3.5 mm.
        // Shorter gaps, and ends on different contours or on none, get a straight stitch.
        if (havePrev && prevEnd.Contour >= 0 && prevEnd.Contour == first.Contour && Dist(prevEnd, first) > 35) {
            OWNED_POINTS walk;
            g_WalkContourBetweenPoints(*pl.Outer, pl.Holes, pl.HoleCount, first.Contour, prevEnd, first, walk);
            // The points themselves change owner: the data goes into the new list, then the
            // emptied node leaves the old one, so nothing is copied or freed twice.
            while (walk.Head) {
                collected.AddTail(walk.Head->Data);
                walk.RemoveNode(walk.Head);
            }
        }
        // Kept by value, because the point is about to move to the other list.
        prevEnd = *PointOf(clipped.Tail);
        havePrev = true;
        while (clipped.Head) {
            collected.AddTail(clipped.Head->Data);
            clipped.RemoveNode(clipped.Head);
        }
    }
}
}  // namespace

// ---- the motif -----------------------------------------------------------------------------

void g_CopyMotifStitches(const CList<STITCH_PT>& source, CList<STITCH_PT>& target) {
    // Source and target must be different lists, since emptying the target first would lose the
    // source.
    target.RemoveAll();
    for (POSITION p = source.GetHeadPosition(); p;) target.AddTail(source.GetNext(p));
}

// Makes the motif fit for repeating. The first stitch becomes plain whatever its codes, and later
// ones keep their codes, become plain or, when they would lie on the stitch before, are removed.
void g_CleanMotifStitches(CList<STITCH_PT>& stitches) {
    POSITION pos = stitches.GetHeadPosition();
    if (!pos) return;
    STITCH_PT& first = stitches.GetNext(pos);
    first.nFuncCode = 0;
    first.nAttrCode = 0;
    first.nMark = 1;
    first.nCount = 1;
    STITCH_PT prev = first;
    while (pos) {
        // The position is saved because GetNext moves pos on, which also keeps the loop valid when
        // this stitch is removed.
        POSITION at = pos;
        STITCH_PT& s = stitches.GetNext(pos);
        if (g_PassFunction(s.nAttrCode, true) == 0 && IsTypeCodeKept(s.nFuncCode)) {
            prev = s;
            continue;
        }
        // prev is the last stitch that stayed, so a whole run of such stitches on one spot
        // disappears.
        if (std::hypot(s.x - prev.x, s.y - prev.y) < kEps) {
            stitches.RemoveAt(at);
            continue;
        }
        s.nFuncCode = 0;
        s.nAttrCode = 0;
        s.nMark = 1;
        s.nCount = 1;
        prev = s;
    }
}

// Stretches the motif's box to W by H with its lower corner (x0, y0) fixed. With x from 2 to 6 and
// W = 10, x = 4 becomes 2 + 2 * 10 / 4 = 7.
void g_ScaleMotif(CList<STITCH_PT>& stitches, double W, double H) {
    if (stitches.IsEmpty()) return;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (POSITION p = stitches.GetHeadPosition(); p;) {
        const STITCH_PT& s = stitches.GetNext(p);
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    const double w = x1 - x0, h = y1 - y0;
    for (POSITION p = stitches.GetHeadPosition(); p;) {
        STITCH_PT& s = stitches.GetNext(p);
        // A motif flat in one direction cannot be stretched that way, so it is moved to the middle
        // of the wanted size: a level line at y = 3 with H = 8 goes to y = 7.
        s.x = w < kEps ? s.x + (W - w) / 2 : x0 + (s.x - x0) * W / w;
        s.y = h < kEps ? s.y + (H - h) / 2 : y0 + (s.y - y0) * H / h;
    }
}

void g_MirrorPoints(double a, double b, double c, double d, LINKLIST& points, int reverse) {
    // An upright line has no intercept with the y axis, and the division by c - a below would
    // fail, so it is handled apart.
    if (std::fabs(a - c) < kEps) {
        for (LINKNODE* n = points.Head; n; n = n->Next) PointOf(n)->x = 2 * a - PointOf(n)->x;
    } else {
        const double len = std::hypot(c - a, d - b);
        // Rounding can push the quotient just past 1, where acos gives no number. acos covers only
        // half a turn, so lines running downwards take the other half.
        double t = std::acos(std::clamp((c - a) / len, -1.0, 1.0));
        if (d - b < 0) t = 2 * kPi - t;
        // f is where the line meets the y axis, and the points are mirrored about a line at angle
        // t through that height. For the line through (0, 5) and (1, 5), t = 0 and f = 5, so (3,
        // 2) becomes (3, 8).
        const double f = (b * c - d * a) / (c - a);
        const double c2 = std::cos(2 * t), s2 = std::sin(2 * t);
        for (LINKNODE* n = points.Head; n; n = n->Next) {
            tagSunkenPoint& p = *PointOf(n);
            const double x = p.x, y = p.y;
            p.x = x * c2 + y * s2 - f * s2;
            p.y = x * s2 - y * c2 + f * c2 + f;
        }
    }
    // Only the data pointers are turned round. The nodes keep their places, so a node pointer held
    // elsewhere refers to another point afterwards.
    if (reverse) {
        std::vector<void*> data;
        for (LINKNODE* n = points.Head; n; n = n->Next) data.push_back(n->Data);
        std::reverse(data.begin(), data.end());
        size_t i = 0;
        for (LINKNODE* n = points.Head; n; n = n->Next) n->Data = data[i++];
    }
}

// ---- rows of the order ---------------------------------------------------------------------

void g_GroupRowsToLines(const ORDER_STEP& step, LINKNODE* firstRow, LINKNODE* stopRow, int forward, LINKLIST& points,
                        LINKLIST& lines) {
    // Lays the rows from firstRow to stopRow, that one included, or to the end of the group when
    // stopRow is null. Successive rows run in opposite directions.
    const LINKNODE* g = step.Group;
    int entry = step.InHole;
    // A step that enters and leaves at the same hole does not name the far side of its rows, so
    // g_GetExitHole finds it, given the lines laid so far.
    int exit = step.InHole == step.OutHole ? g_GetExitHole(step.InHole, const_cast<LINKNODE*>(g), lines) : step.OutHole;
    int i = 0;
    for (LINKNODE* rn = firstRow; rn; rn = forward ? rn->Next : rn->Prev, ++i) {
        const FILL_SEGMENT& row = *DataOf<FILL_SEGMENT>(rn);
        LINKNODE* first = nullptr;
        LINKNODE* last = CopyRow(row, points, first);
        if (first) {
            auto l = std::make_unique<FILL_LINE>();
            l->First = first;
            l->Last = last;
            l->Kind = 0;
            // The direction alternates from the step's starting side: rows 0, 1, 2 get 1, 0, 1
            // when the step starts at a row start, and 0, 1, 0 otherwise.
            l->Forward = (step.StartAtRowStart && i % 2 == 0) || (!step.StartAtRowStart && i % 2 == 1) ? 1 : 0;
            // The numbers change places here: the line's CutLine is the step number, its Piece the
            // row's cut line and its RowPiece the row's piece. Later steps depend on this.
            l->CutLine = step.Number;
            l->Piece = row.CutLine;
            l->RowPiece = row.Piece;
            l->EntryHole = entry;
            l->ExitHole = exit;
            lines.AddTail(std::move(l));
            // The next row is sewn the other way, so it enters where this one left.
            std::swap(entry, exit);
        }
        if (rn == stopRow) break;
    }
}

// Writes the rows of each step as lines in sewing order. An even number of rows ends on the side
// where it began, so a group visited twice keeps one row for the way back: of four rows the first
// visit lays three and ends on the far side, and the later visit returns on the fourth.
void g_HoleOrderToLines(const LINKLIST& order, LINKLIST& points, LINKLIST& lines) {
    for (LINKNODE* sn = order.Head; sn; sn = sn->Next) {
        const ORDER_STEP& s = *DataOf<ORDER_STEP>(sn);
        if (!s.Group) continue;
        const FILL_GROUP& g = *DataOf<FILL_GROUP>(s.Group);
        if (!g.Rows.Head) continue;
        int refs = 0;
        const ORDER_STEP* earlier = nullptr;
        for (LINKNODE* m = order.Head; m; m = m->Next) {
            if (DataOf<ORDER_STEP>(m)->Group != s.Group) continue;
            ++refs;
            // Finds the first step on the same group that comes before this one in the order. If
            // there is none, this is the first visit.
            if (!earlier && m != sn) {
                for (LINKNODE* k = m->Next; k; k = k->Next)
                    if (k == sn) earlier = DataOf<ORDER_STEP>(m);
            }
        }
        const bool fwd = s.Forward == 1;
        // An odd number of rows crosses the group by itself, and a group visited once has no later
        // step to leave a row to, so all rows are laid here.
        if (g.Rows.Count % 2 != 0 || refs < 2) {
            g_GroupRowsToLines(s, fwd ? g.Rows.Head : g.Rows.Tail, nullptr, fwd, points, lines);
        } else if (earlier) {
            // The row left over is at the end where the earlier visit stopped, so that visit's
            // direction picks it. It runs against that visit's first row and enters at the hole
            // where that visit left.
            const FILL_SEGMENT& row = *DataOf<FILL_SEGMENT>(earlier->Forward == 1 ? g.Rows.Tail : g.Rows.Head);
            LINKNODE* first = nullptr;
            LINKNODE* last = CopyRow(row, points, first);
            if (!first) continue;
            auto l = std::make_unique<FILL_LINE>();
            l->First = first;
            l->Last = last;
            l->Forward = earlier->StartAtRowStart ? 0 : 1;
            l->CutLine = s.Number;
            l->Piece = row.CutLine;
            l->RowPiece = row.Piece;
            l->EntryHole = earlier->OutHole;
            l->ExitHole = g_GetExitHole(s.InHole, s.Group, lines);
            lines.AddTail(std::move(l));
        } else if (fwd) {
            // The count is even and not zero here, so there are at least two rows and Tail->Prev
            // exists. The last row is left for the return.
            g_GroupRowsToLines(s, g.Rows.Head, g.Rows.Tail->Prev, 1, points, lines);
        } else {
            g_GroupRowsToLines(s, g.Rows.Tail, g.Rows.Head->Next, 0, points, lines);
        }
    }
}

// ---- placement -----------------------------------------------------------------------------

void g_LayMotifAnchors(double step, LINKLIST& points, LINKLIST& segments) {
    // The new lines are built aside, because the segments being read point into the list that is
    // replaced at the end.
    OWNED_POINTS newPoints;
    OWNED_SEGMENTS newSegments;
    int c = 0;
    for (LINKNODE* sn = segments.Head; sn; sn = sn->Next, ++c) {
        const FILL_SEGMENT& seg = *DataOf<FILL_SEGMENT>(sn);
        OWNED_POINTS copy;
        for (LINKNODE* n = seg.First; n; n = n->Next) {
            copy.AddTail(std::make_unique<tagSunkenPoint>(*PointOf(n)));
            if (n == seg.Last) break;
        }
        g_LayRowAnchors(step, 0, 1, copy, c % 2 == 0);
        // A segment is added even when its line received no anchors, and the numbers are carried
        // over because g_PlaceMotifsOnOrderLines finds lines by CutLine.
        auto ns = std::make_unique<FILL_SEGMENT>();
        ns->Kind = seg.Kind;
        ns->CutLine = seg.CutLine;
        ns->Piece = seg.Piece;
        while (copy.Head) {
            LINKNODE* m = newPoints.AddTail(copy.Head->Data);
            if (!ns->First) ns->First = m;
            ns->Last = m;
            copy.RemoveNode(copy.Head);
        }
        newSegments.AddTail(std::move(ns));
    }
    points.RemoveAllPoints();
    segments.RemoveAllSegments();
    g_CopySegmentRuns(newSegments, points, segments);
}

namespace {
// Puts the crossings with the contours into the copy first, then keeps the points that are neither
// outside the outline nor inside a hole. The copy itself gains the crossing points, so it serves
// for one clipping only.
void ClipCopy(LINKLIST& copy, const ClipContours& cc, LINKLIST& out) {
    if (!copy.Head) return;
    const LINKLIST& outer = cc.outer;
    const LINKLIST* holes = cc.holes;
    const int holeCount = cc.holeCount;
    // Contours whose boxes miss the copy's cannot cross it nor hold its points.
    const Box cb = BoxOf(copy);
    const Box& ob = cc.ob;
    const std::vector<Box>& hb = cc.hb;
    if (cb.Meets(ob)) g_InsertPolygonCrossings(cc.outerIndex, copy, 0);
    for (int i = 0; i < holeCount; ++i)
        if (cb.Meets(hb[(size_t)i])) g_InsertPolygonCrossings(cc.holeIndex[(size_t)i], copy, i + 1);
    // The box test spares most edge searches. Only a clear inside drops a point at a hole and only
    // a negative result at the outline, so the crossings, which lie on a contour, are not lost.
    auto inHole = [&](double x, double y, int i) {
        return hb[(size_t)i].Holds(x, y) && cc.holeIndex[(size_t)i].Position(x, y) == 1;
    };
    auto outside = [&](double x, double y) { return !ob.Holds(x, y) || cc.outerIndex.Position(x, y) < 0; };
    for (LINKNODE* n = copy.Head; n; n = n->Next) {
        const tagSunkenPoint& p = *PointOf(n);
        bool keep = !outside(p.x, p.y);
        for (int i = 0; keep && i < holeCount; ++i) keep = !inHole(p.x, p.y, i);
        if (!keep) continue;
        // The last kept point need not have been this one's neighbour in the copy, as dropped
        // points may lie between them. When both lie on one contour, the middle of the straight
        // stitch shows whether it leaves the region.
        if (out.Tail) {
            const tagSunkenPoint& q = *PointOf(out.Tail);
            if (q.Contour >= 0 && q.Contour == p.Contour && q.Contour <= holeCount) {
                const double mx = (p.x + q.x) / 2, my = (p.y + q.y) / 2;
                // For a hole, contour number 2 means index 1, hence the minus one.
                const bool leaves = outside(mx, my) || (p.Contour > 0 && inHole(mx, my, p.Contour - 1));
                if (leaves) {
                    OWNED_POINTS walk;
                    g_WalkContourBetweenPoints(outer, holes, holeCount, p.Contour, q, p, walk);
                    while (walk.Head) {
                        out.AddTail(walk.Head->Data);
                        walk.RemoveNode(walk.Head);
                    }
                }
            }
        }
        out.AddTail(std::make_unique<tagSunkenPoint>(p));
    }
}
}  // namespace

// Indexes the contours for this one copy. For many copies over the same region, build one
// ClipContours and share it, as g_PlaceMotifsOnOrderLines does.
void g_ClipMotifCopy(LINKLIST& copy, const LINKLIST& outer, const LINKLIST* holes, int holeCount, LINKLIST& out) {
    if (!copy.Head) return;
    ClipCopy(copy, ClipContours(outer, holes, holeCount), out);
}

void g_PlaceMotifsOnOrderLines(const MOTIF_PLACEMENT& pl, const LINKLIST& uncutPoints, const LINKLIST& uncutSegments,
                               const LINKLIST& orderLines, LINKLIST& points, LINKLIST& lines) {
    if (!pl.Template || !pl.Template->Head || !uncutPoints.Head || !uncutSegments.Head || !orderLines.Head) return;
    // The box is taken before mirroring and still holds afterwards, because a mirror about its own
    // middle leaves it unchanged.
    Box tb = BoxOf(*pl.Template);
    const double cx = (tb.x0 + tb.x1) / 2, cy = (tb.y0 + tb.y1) / 2;
    // With setting 1 all copies are alike, so the template itself is mirrored once. It stays
    // mirrored for the caller, and a second call with the same template would turn it back.
    if (pl.FlipRows == 1) g_MirrorPoints(0, cy, 1, cy, *pl.Template, 0);
    if (pl.FlipColumns == 1) g_MirrorPoints(cx, 0, cx, 1, *pl.Template, 1);
    // Without an outline the empty list stands in, every point then counts as outside and no copy
    // is kept. It has to outlive cc, which refers to it.
    const LINKLIST none;
    const ClipContours cc(pl.Outer ? *pl.Outer : none, pl.Holes, pl.HoleCount);
    // One output line per order line, empty where no copy falls in the piece: the contour runs
    // pair the two lists line by line.
    for (LINKNODE* ln = orderLines.Head; ln; ln = ln->Next) {
        const FILL_LINE& ol = *DataOf<FILL_LINE>(ln);
        auto owned = std::make_unique<FILL_LINE>();
        FILL_LINE* l = owned.get();
        l->Kind = ol.Kind;
        l->Forward = ol.Forward;
        l->CutLine = ol.CutLine;
        l->Piece = ol.Piece;
        l->RowPiece = ol.RowPiece;
        l->LeadIn = ol.LeadIn;
        lines.AddTail(std::move(owned));
        if (ol.Kind != 0 || !ol.First) continue;
        // The cut line number comes from the point, because the line's own CutLine holds the step
        // number.
        const int cut = PointOf(ol.First)->CutLine;
        const FILL_SEGMENT* uncut = nullptr;
        for (LINKNODE* sn = uncutSegments.Head; sn && !uncut; sn = sn->Next)
            if (DataOf<FILL_SEGMENT>(sn)->CutLine == cut) uncut = DataOf<FILL_SEGMENT>(sn);
        if (!uncut) continue;
        std::vector<tagSunkenPoint> anchors;
        // Points of Type 11 separate the pieces of the uncut line, and the first of them opens
        // piece 0. For RowPiece 1 the sequence mark, A, mark, B, C, mark yields B and C.
        int marks = -1;
        for (LINKNODE* n = uncut->First; n; n = n->Next) {
            const tagSunkenPoint& p = *PointOf(n);
            if (p.Type == 11) {
                // The line's last anchor, past its end, is also the mark that closes the last
                // piece: it is that piece's, or the copies stop one step short of the far end.
                if (marks == ol.RowPiece && p.StitchType == 10) anchors.push_back(p);
                ++marks;
                if (marks > ol.RowPiece) break;
            } else if (marks == ol.RowPiece && p.StitchType == 10) {
                anchors.push_back(p);
            }
            if (n == uncut->Last) break;
        }
        OWNED_POINTS collected;
        PlaceCopies(pl, cc, anchors, tb, collected);
        // The points list takes over the points, and the line only notes the first and last node
        // of its stretch.
        while (collected.Head) {
            LINKNODE* m = points.AddTail(collected.Head->Data);
            if (!l->First) l->First = m;
            l->Last = m;
            collected.RemoveNode(collected.Head);
        }
    }
}

// ---- the engine ----------------------------------------------------------------------------

void g_LayMotifFill(const tagSunkenPoint& start, const tagSunkenPoint& end, const STITCH_PARAM& sp,
                    const LINKLIST& motif, CList<STITCH_PT>& out, const CList<dPOINT>& rp, const FILL_REGION& region) {
    OWNED_POINTS templ;
    g_StitchListToLinkList(motif, templ);
    if (!templ.Head) return;
    const double pitch = 10.0 * sp.dMotifSpacingV;
    // A row spacing of zero would never advance, so 0.5 mm is used instead.
    const double p = pitch < kEps ? 5.0 : pitch;
    const double q = 10.0 * sp.dMotifHeight;

    DECOMPOSE_INPUT in;
    in.Spacing = p;
    in.SecondStart = q;
    in.Start = start;
    in.End = end;
    FILL_DECOMPOSITION laidOut;
    g_DecomposeRegion(kDecomposeMotif, region, rp, in, laidOut);
    if (!laidOut.Outer.Head || laidOut.Direction.Count < 2) return;

    // The figure in the rows' frame: how far it reaches above and below its first point.
    OWNED_POINTS dir;
    // The calls below work on their own copies of the direction line, so the one in laidOut stays
    // as decomposed.
    g_CopyLinkList(laidOut.Direction, dir);
    g_MoveFigureToRow(templ, dir);
    ROTATED_BOX tbox;
    g_InitRectPointRecord(tbox);
    OWNED_POINTS dir2;
    g_CopyLinkList(laidOut.Direction, dir2);
    g_FitDirectionLineToContour(templ, dir2, tbox);
    double d1 = 0, d2 = 0;
    g_GetBoxSideDistances(tbox, templ, d1, d2);

    // A region lower than one row of copies gets no line of either family across it (the first
    // lies on its edge): one row is cut along its middle, its copies' middles on that line.
    const double across = Dist(laidOut.Box.Point[kBoxUpperLeft], laidOut.Box.Point[kBoxLowerLeft]);
    // With p = 50 and a region 30 high, both families start at 15. The next line would lie at 65,
    // beyond the region, so exactly one row results.
    const bool oneRow = across < p;
    FILL_DECOMPOSITION centred;
    if (oneRow) {
        in.FirstStart = in.SecondStart = across / 2;
        g_DecomposeRegion(kDecomposeMotif, region, rp, in, centred);
    }
    FILL_DECOMPOSITION& d = oneRow ? centred : laidOut;
    if (!d.Outer.Head || !d.Groups.Head) return;
    g_MergeSingleLinkedGroups(d.Groups);
    g_BuildHolePaths(d.Groups);
    g_BuildGroupMidPaths(d.Groups, 0, 10.0);
    // Has to come before the ordering, which starts from NearEnd, and before the finishing, which
    // takes both ends.
    g_FindNearestLineEnds(start, end, d.Groups, d.NearStart, d.NearEnd);
    // The steps point to nodes of d.Groups, so the decomposition must outlive them.
    // g_HoleOrderToLines copies the row points and ends that tie for the lines.
    OwnedSteps order;
    g_OrderGroupsAroundHoles(d.Groups, d.NearEnd, order);
    // The lead-in and lead-out run from and to the nearest row ends themselves.
    const LINE_END& from = d.NearStart;
    const LINE_END& to = d.NearEnd;
    g_FinishHoleOrder(d.Outer, d.Holes, d.HoleCount, from, to, d.Groups, order);
    OWNED_POINTS orderPoints;
    OwnedLines orderLines;
    g_HoleOrderToLines(order, orderPoints, orderLines);

    // the placement along the uncut lines
    const double step = 10.0 * sp.dMotifSpacingH;
    // From here CutPointsB holds anchors in place of the plain lines. The crossings are marked
    // afterwards, among the anchors, so that each anchor can be assigned to a piece.
    g_LayMotifAnchors(step, d.CutPointsB, d.CutSegmentsB);
    g_PrepareContours(d.Outer, d.Holes, p, d.HoleCount);
    if (d.Outer.Head) d.Outer.BuildIndex();
    for (int i = 0; i < d.HoleCount; ++i)
        if (d.Holes[i].Head) d.Holes[i].BuildIndex();
    g_MarkLineCrossings(d.Outer, d.Holes, d.HoleCount, d.CutPointsB, d.CutSegmentsB);
    g_AddGapMidpoints(d.CutPointsB, d.CutSegmentsB);
    // The shift comes after the marking, so the pieces are still those of the line itself. With d1
    // = 30 and d2 = 10 the anchors move 10 down, and the copies reach 20 to either side of the
    // line.
    if (oneRow)
        MoveAcross(d.CutPointsB, d.Box, (d2 - d1) / 2);  // a copy reaches d1 up and d2 down from its anchor
    else
        g_ShiftLines(d1, d.CutPointsB, d.CutSegmentsB, d2, &d.Box);

    MOTIF_PLACEMENT pl;
    pl.Template = &templ;
    pl.Outer = &d.Outer;
    pl.Holes = d.Holes;
    pl.HoleCount = d.HoleCount;
    // Both settings read alike: 1 mirrors every copy, 2 every second one, and other values none.
    pl.FlipRows = sp.bMotifArrangeH;
    pl.FlipColumns = sp.bMotifArrangeV;
    OWNED_POINTS points;
    OwnedLines lines;
    g_PlaceMotifsOnOrderLines(pl, d.CutPointsB, d.CutSegmentsB, orderLines, points, lines);
    // Needs orderLines and lines to match one for one, which is why the placement adds a line even
    // where no copy fell.
    g_AddContourRunsBetweenLines(d.Outer, d.Holes, d.HoleCount, orderLines, points, lines);
    g_AddOuterLeadInOut(d.Outer, d.Holes, d.HoleCount, from, to, points, lines);
    // A list of its own, so the two passes below see this fill alone and not stitches already in
    // out. They follow the leads, because a lead can cross a hole as well.
    CList<STITCH_PT> laid;
    g_LinesToStitchListKeep(lines, laid);
    KeepStitchesOutOfHoles(d.Outer, d.Holes, d.HoleCount, laid);
    // A copy's corner reaching less than 0.5 mm in is no figure: travel out to it and back goes.
    g_LeaveOutCrowdedTravel(d.Outer, d.Holes, d.HoleCount, 0.05, 5.0, 0.0, laid);
    out.AddTail(&laid);
}

// Entry point of the motif fill. It returns 0 in every case, so an unsupported mode or an empty
// motif shows only in that no stitches are added.
int g_CreateMotifStitch(const CList<dPOINT>& rp, const FILL_REGION& region, const FILL_PARAM& fp,
                        const STITCH_PARAM& sp, CList<STITCH_PT>& out) {
    const tagSunkenPoint start = tagSunkenPoint::FromDPoint(region.ptStart);
    const tagSunkenPoint end = tagSunkenPoint::FromDPoint(region.ptEnd);
    if (sp.bMotifMode != 0 && sp.bMotifMode != 1) return 0;
    CList<STITCH_PT> motif;
    // Cleaning and scaling change the stitches, so they work on a copy and the caller's settings
    // stay as they were.
    g_CopyMotifStitches(sp.lstMotifStitches, motif);
    g_CleanMotifStitches(motif);
    g_ScaleMotif(motif, 10 * sp.dMotifWidth, 10 * sp.dMotifHeight);
    OwnedStitches link;
    // The engine takes a list of records, so the stitches are copied once more, and link frees
    // them when the function ends.
    for (POSITION p = motif.GetHeadPosition(); p;) link.AddTail(std::make_unique<STITCH_PT>(motif.GetNext(p)));
    g_LayMotifFill(start, end, sp, link, out, rp, region);
    // The copies are alike: equal pieces would cut every copy at the same places.
    g_SplitLongStitchesStaggered(out, fp.bJumpMaxStitch10, fp.bJumpLength10);
    return 0;
}

}  // namespace plorwin
