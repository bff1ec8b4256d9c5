// The pattern repeat split: the user's pattern repeated over a finished row fill, with a needle
// point wherever a row crosses a pattern line.
#include "pattern_split.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <unordered_map>

#include "common/fillgeom.h"
#include "fill_kinds.h"
#include "row_pairing.h"

namespace tessaro {

namespace {

constexpr BYTE kSeparator = 255;
// Marks the anchors of odd lattice rows; even rows use kSeparator. Points of a copy can't be
// mistaken for either, because Plain gives flattened points type 0.
constexpr BYTE kOddAnchor = 1;
constexpr BYTE kSplitPoint = 4;
// Instance numbers run 0 to 254, so they fit a BYTE; the copy laid 255 places after another has
// the same number again.
constexpr int kInstanceCount = 255;
constexpr double kTrimDistance = 121.0;

// Drops the type and select bytes, so a curve's node kind cannot later be read as an odd anchor or
// a separator.
dPOINT Plain(const dPOINT& p) { return dPOINT(p.x, p.y); }

// Walks a copied line, replacing every cubic piece by its 22 flattened points.
void FlattenLine(const std::vector<dPOINT>& in, CList<dPOINT>& out) {
    size_t i = 0;
    while (i < in.size()) {
        const dPOINT& p = in[i];
        // A curve needs its start and three more points; without them the start falls through and
        // is copied plainly. With two joined curves over seven points, the first takes 0 to 3,
        // finds type 3 at point 4 and steps on to 3, so that the second can take 3 to 6.
        if ((p.nType == 1 || p.nType == 2) && i + 3 < in.size()) {
            CList<dPOINT> curve;
            g_FlattenCubicBezier(p, in[i + 1], in[i + 2], in[i + 3], curve);
            for (POSITION pos = curve.GetHeadPosition(); pos;) out.AddTail(Plain(curve.GetNext(pos)));
            // A joined curve starts again at this one's end point.
            i = i + 4 < in.size() && in[i + 4].nType == 3 ? i + 3 : i + 4;
        } else {
            out.AddTail(Plain(p));
            ++i;
        }
    }
}

// Boxes hold the minimum corner at 0 and the maximum at 1. Boxes that only touch count as meeting,
// so a crossing on the edge is still tested.
bool BoxesMeet(const dPOINT a[2], const dPOINT b[2]) {
    return a[0].x <= b[1].x && b[0].x <= a[1].x && a[0].y <= b[1].y && b[0].y <= a[1].y;
}

template <class P>
void GrowBox(dPOINT box[2], const P& p, bool first) {
    // The first point sets both corners; without it the box would also include whatever the
    // corners held before.
    if (first) {
        box[0] = box[1] = dPOINT(p.x, p.y);
        return;
    }
    box[0].x = std::min(box[0].x, p.x);
    box[0].y = std::min(box[0].y, p.y);
    box[1].x = std::max(box[1].x, p.x);
    box[1].y = std::max(box[1].y, p.y);
}

// The crossing of the lines through p-q and s-e (Cramer's rule); false when they are parallel.
bool LineCrossing(const dPOINT& p, const dPOINT& q, const STITCH_PT& s, const STITCH_PT& e, double& x, double& y) {
    // Solves p + t(q - p) = s + u(e - s) for t alone. With p (0,0), q (10,0), s (4,-5) and e
    // (4,5), det is -100 and t is 0.4, which gives (4,0). Since t is not limited to 0..1, the
    // caller has to test the segments first.
    const double a1 = q.x - p.x, b1 = -(e.x - s.x), c1 = s.x - p.x;
    const double a2 = q.y - p.y, b2 = -(e.y - s.y), c2 = s.y - p.y;
    const double det = a1 * b2 - b1 * a2;
    if (std::fabs(det) < 1e-12) return false;
    const double t = (c1 * b2 - b1 * c2) / det;
    x = p.x + t * a1;
    y = p.y + t * a2;
    return std::isfinite(x) && std::isfinite(y);
}

std::vector<POSITION> RowPositions(const CList<STITCH_PT>& stitches, const GROUP_INFO& row) {
    std::vector<POSITION> out;
    // Collects the positions from First to Last, both included. A null First, or a Last that is
    // not reached before the list ends, gives an empty result, which callers use to pass the row
    // over.
    for (POSITION pos = row.First; pos;) {
        out.push_back(pos);
        if (pos == row.Last) return out;
        stitches.GetNext(pos);
    }
    return {};  // Last does not follow First: not a row of this list
}

}  // namespace

void g_BuildPatternPolyline(const SPLIT_SET& set, CList<dPOINT>& out) {
    std::vector<dPOINT> points;
    points.reserve((size_t)set.lstPoints.GetCount());
    for (POSITION pos = set.lstPoints.GetHeadPosition(); pos;) points.push_back(set.lstPoints.GetNext(pos));
    for (POSITION pos = set.lstLines.GetHeadPosition(); pos;) {
        const GROUP_INDEX& line = set.lstLines.GetNext(pos);
        if (line.First < 0 || line.First > line.Last || line.Last >= (int)points.size()) continue;
        // Last is inclusive, hence the + 1. Working on a copy lets a closing point be added
        // without changing the pattern set.
        std::vector<dPOINT> copy(points.begin() + line.First, points.begin() + line.Last + 1);
        // A line of kind 1 is closed by repeating its first point, so four corners give five
        // points and four segments. This has to come before flattening, so that a last curve can
        // use the repeated point as its end.
        if (line.Kind == 1) copy.push_back(copy.front());
        CList<dPOINT> flat;
        FlattenLine(copy, flat);
        // Leaving here before a separator is added keeps separators strictly between two lines,
        // with none doubled or trailing.
        if (flat.IsEmpty()) continue;
        if (!out.IsEmpty()) {
            // The separator takes the position of the previous line's last point. Its type is what
            // counts: the split skips both the segment into it and the one out of it, so two lines
            // are not joined by a false pattern line.
            dPOINT sep = Plain(out.GetTail());
            sep.nType = kSeparator;
            out.AddTail(sep);
        }
        out.AddTail(&flat);
    }
}

void g_ScalePatternPolyline(CList<dPOINT>& poly, double X, double Y) {
    if (poly.IsEmpty()) return;
    // The box as a curve list: each separator starts a curve through the first three points of
    // the line after it.
    dPOINT box[3];
    g_GetBoundBoxOfCurveList(poly, box);
    const double x0 = box[0].x, y0 = box[0].y, w = box[1].x - box[0].x, h = box[1].y - box[0].y;
    // An extent under 1e-6 keeps factor 1, which avoids a division by almost zero.
    const double fx = w < 1e-6 ? 1.0 : X / w, fy = h < 1e-6 ? 1.0 : Y / h;
    for (POSITION pos = poly.GetHeadPosition(); pos;) {
        dPOINT& p = poly.GetNext(pos);
        // The last term is zero when the width was scaled, since fx * w is then X. For an upright
        // line with w 0 and X 50 it adds 25, the middle of the cell.
        p.x = x0 + (p.x - x0) * fx + (X - fx * w) / 2;
        p.y = y0 + (p.y - y0) * fy + (Y - fy * h) / 2;
    }
}

// Lays R rows of J + 1 anchors and puts a copy of the polyline behind each anchor. Rows step
// upwards along the direction from A to the box's top left corner, while the row and column
// offsets shear the lattice.
std::vector<PatternRow> g_LayPatternGrid(const CList<dPOINT>& poly, const CList<STITCH_PT>& stitches,
                                         const STITCH_PARAM& sp) {
    std::vector<PatternRow> rows;
    const double X = sp.dPatternSizeX * 10.0, Y = sp.dPatternSizeY * 10.0;
    const double rs = sp.dPatternRowSpacing * 10.0, cs = sp.dPatternColSpacing * 10.0;
    const double ro = sp.dPatternRowOffset * 10.0, co = sp.dPatternColOffset * 10.0;
    // Spacings and cells below a tenth of a millimetre would lay absurdly many copies.
    if (!(X >= 1.0 && Y >= 1.0 && rs >= 1.0 && cs >= 1.0) || !std::isfinite(ro) || !std::isfinite(co)) return rows;
    if (poly.IsEmpty() || stitches.IsEmpty()) return rows;
    dPOINT box[3];
    g_GetBoundBoxOfDPointList(stitches, box);
    const double x0 = box[0].x, y0 = box[0].y, y1 = box[1].y;
    const double W = box[1].x - x0;
    // Written as a negated comparison so that a NaN width is refused as well.
    if (!(W > 1e-6) || !std::isfinite(W)) return rows;

    // The row offset is capped at the fill width. It is the total shift spread over all rows, and
    // rowEnd grows by its size so that shifted rows have columns in reserve.
    const double m = std::min(W, ro);
    const dPOINT A(x0 - X / 2, y0);
    const double rowEnd = x0 + W + std::fabs(m);
    // Whole row spacings are taken out of the column offset and its sign is kept: with rs 30, an
    // offset of 70 leaves 10 and -70 leaves -10.
    const double cop = co - std::trunc(co / rs) * rs;
    const dPOINT T(x0, y1);
    // X is at least 1 here, so A lies at least 0.5 left of T and D cannot be zero in the divisions
    // below.
    const double D = std::hypot(T.x - A.x, T.y - A.y);
    // The drift in y that the column offset builds up across the width. Columns move to smaller y
    // when cop is positive, so extra rows are needed at the top; when it is negative the start S
    // is moved back by the drift instead. The length grows by it in both cases.
    const double e = (W / cs + 1.0) * cop;
    const double ux = (T.x - A.x) / D, uy = (T.y - A.y) / D;
    const dPOINT S = cop >= 0 ? A : dPOINT(A.x - ux * std::fabs(e), A.y - uy * std::fabs(e));
    const double length = D + std::fabs(e);
    if (!(length > 0.0)) return rows;

    const int R = g_CheckedRowCount(std::ceil(length / rs) + 1.0);
    const double rowLength = rowEnd - A.x;
    const int J = g_CheckedRowCount(std::ceil(rowLength / cs));
    // Called for its check only: this is the total number of points, anchors included, worked out
    // in double so that the product cannot overflow an int.
    g_CheckedRowCount((double)R * (J + 1) * (double)(poly.GetCount() + 1));

    std::vector<dPOINT> copy;
    // Offsets are taken from the first pattern point, so the first point of every copy falls
    // exactly on its anchor. The type is kept, so separators survive in the copies.
    const dPOINT origin = poly.GetHead();
    for (POSITION pos = poly.GetHeadPosition(); pos;) {
        const dPOINT& p = poly.GetNext(pos);
        copy.push_back(dPOINT(p.x - origin.x, p.y - origin.y, p.nType, 0));
    }

    int instance = 0;
    for (int g = 0; g < R; ++g) {
        const double py = S.y + g * rs * uy;
        PatternRow row;
        for (int j = 0; j <= J; ++j) {
            // Row g moves left by g * m / R: with m 50 and R 5 the shifts are 0, 10, 20, 30 and
            // 40. Column j moves down by j * cop.
            const dPOINT anchor(A.x + j * cs - g * m / R, py - j * cop, g % 2 == 0 ? kSeparator : kOddAnchor, 0);
            // Taken before the anchor is pushed, so after the loop it is the index of the last
            // anchor.
            row.last = row.points.size();
            row.points.push_back(anchor);
            for (const dPOINT& c : copy) row.points.push_back(dPOINT(anchor.x + c.x, anchor.y + c.y, c.nType, (BYTE)instance));
            // The counter runs on across rows, so neighbouring rows do not both start at 0.
            if (++instance == kInstanceCount) instance = 0;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void g_SplitGroupsByPattern(CList<STITCH_PT>& stitches, CList<GROUP_INFO>& rows,
                            const std::vector<PatternRow>& pattern) {
    std::vector<std::array<dPOINT, 2>> boxes;
    for (const PatternRow& r : pattern) {
        std::array<dPOINT, 2> b;
        // The box stops at the last anchor, the same range the crossing loop reads, so the unused
        // last copy does not widen it.
        for (size_t i = 0; i <= r.last && i < r.points.size(); ++i) GrowBox(b.data(), r.points[i], i == 0);
        boxes.push_back(b);
    }
    for (POSITION rp = rows.GetHeadPosition(); rp;) {
        GROUP_INFO& row = rows.GetNext(rp);
        // Reset before any early exit, so a row that is passed over does not keep a mark from an
        // earlier run.
        row.Split = 0;
        const std::vector<POSITION> at = RowPositions(stitches, row);
        if (at.empty()) continue;
        dPOINT box[2];
        for (size_t i = 0; i < at.size(); ++i) GrowBox(box, stitches.GetAt(at[i]), i == 0);
        // Crossings are taken on the straight line from the first to the last stitch; inner
        // stitches only widen the box used for the quick test.
        const STITCH_PT s = stitches.GetAt(row.First), e = stitches.GetAt(row.Last);
        for (size_t k = 0; k < pattern.size(); ++k) {
            if (!BoxesMeet(box, boxes[k].data())) continue;
            const PatternRow& pr = pattern[k];
            // Each pattern row starts again behind the first stitch, so its points land in front
            // of those from earlier pattern rows. The row is therefore out of order until
            // g_SortRowStitches has run.
            POSITION insertAfter = row.First;
            for (size_t i = 0; i < pr.last; ++i) {
                const dPOINT &p = pr.points[i], &q = pr.points[i + 1];
                // Segments that touch an anchor or a separator only link copies or lines and are
                // no part of the pattern.
                if (p.nType == kOddAnchor || p.nType == kSeparator || q.nType == kOddAnchor ||
                    q.nType == kSeparator)
                    continue;
                double cx, cy;
                if (!g_GetCrossPtOfTwoSegD(p.x, p.y, q.x, q.y, s.x, s.y, e.x, e.y, cx, cy)) continue;
                // Overwrites cx and cy, so the stitch is placed by Cramer's rule. It also refuses
                // a row whose two ends coincide, because det is then 0.
                if (!LineCrossing(p, q, s, e, cx, cy)) continue;
                STITCH_PT split(cx, cy, kSplitPoint, 1);
                // Both ends of the segment belong to one copy, so either would give the number
                // that g_DropStitchesInsideElements compares later.
                split.nCopy = q.bSelect;
                insertAfter = stitches.InsertAfter(insertAfter, split);
                row.Split = 1;
            }
        }
    }
}

void g_SortRowStitches(CList<STITCH_PT>& stitches, const CList<GROUP_INFO>& rows) {
    for (POSITION rp = rows.GetHeadPosition(); rp;) {
        const GROUP_INFO& row = rows.GetNext(rp);
        const std::vector<POSITION> at = RowPositions(stitches, row);
        // With fewer than four stitches there is at most one inner stitch and nothing to order.
        if (at.size() < 4) continue;
        const STITCH_PT &f = stitches.GetAt(row.First), &l = stitches.GetAt(row.Last);
        const double dx = l.x - f.x, dy = l.y - f.y;
        // Stitches are compared on the axis along which the row runs further; equal extents use y.
        // A row from (0,0) to (100,20) is ordered by rising x.
        const bool byX = std::fabs(dx) > std::fabs(dy);
        const bool ascending = byX ? dx > 0 : dy > 0;
        auto key = [&](const STITCH_PT& s) { return byX ? s.x : s.y; };
        auto before = [&](const STITCH_PT& a, const STITCH_PT& b) {
            return ascending ? key(a) < key(b) : key(a) > key(b);
        };
        std::vector<STITCH_PT> v;
        for (size_t i = 1; i + 1 < at.size(); ++i) v.push_back(stitches.GetAt(at[i]));
        // The bytes after the type, the count and the level stay with their place; everything
        // else moves with the stitch, and the stitch being placed takes all of its bytes.
        for (size_t i = 1; i < v.size(); ++i) {
            // A copy is needed, since the shifting below overwrites v[i].
            const STITCH_PT k = v[i];
            size_t j = i;
            while (j > 0 && before(k, v[j - 1])) {
                STITCH_PT& to = v[j];
                const STITCH_PT& from = v[j - 1];
                to.x = from.x;
                to.y = from.y;
                to.nStitchType = from.nStitchType;
                to.nAttrCode = from.nAttrCode;
                to.nFuncCode = from.nFuncCode;
                to.nMark = from.nMark;
                to.nCopy = from.nCopy;
                --j;
            }
            v[j] = k;
        }
        // Values are written back into the same list positions. No node moves, so the First and
        // Last held by the rows stay valid.
        for (size_t i = 1; i + 1 < at.size(); ++i) stitches.SetAt(at[i], v[i - 1]);
    }
}

void g_TrimSplitRowEnds(CList<STITCH_PT>& stitches, CList<GROUP_INFO>& rows) {
    // A stitch that also bounds another row stays, so no row is left on a removed stitch.
    std::unordered_map<POSITION, int> bounds;
    for (POSITION rp = rows.GetHeadPosition(); rp;) {
        const GROUP_INFO& g = rows.GetNext(rp);
        // Counts how many row ends rest on each stitch; a stitch shared by two rows gets 2 and is
        // not removable.
        ++bounds[g.First];
        ++bounds[g.Last];
    }
    auto near = [&](POSITION a, POSITION b) {
        const STITCH_PT &p = stitches.GetAt(a), &q = stitches.GetAt(b);
        return g_DistOfTwoPtFill(p.x, p.y, q.x, q.y) < kTrimDistance;
    };
    auto removable = [&](POSITION pos) { return stitches.GetAt(pos).nStitchType != kSplitPoint && bounds[pos] == 1; };
    int index = 0;
    for (POSITION rp = rows.GetHeadPosition(); rp; ++index) {
        GROUP_INFO& row = rows.GetNext(rp);
        // Rows count from 0, so the second, fourth and so on are handled, and of those only the
        // ones that were split.
        if (index % 2 == 0 || row.Split != 1 || !row.First || !row.Last || row.First == row.Last) continue;
        // The neighbours come from the whole stitch list, so the one before the first stitch lies
        // outside this row. At the very start of the list there is none, and the stitch stays.
        POSITION first = row.First, after = first, before = first;
        stitches.GetNext(after);
        stitches.GetPrev(before);
        if (after && after != row.Last && before && removable(first) && near(before, after)) {
            stitches.RemoveAt(first);
            bounds.erase(first);
            // The row is moved onto the next stitch and that stitch is counted as a bound, so the
            // end check below and later rows see the new state. In a row of three whose first is
            // dropped, the middle becomes First and the last stitch then stays.
            row.First = after;
            ++bounds[after];
        }
        POSITION last = row.Last;
        before = after = last;
        stitches.GetPrev(before);
        stitches.GetNext(after);
        if (before && before != row.First && after && removable(last) && near(before, after)) {
            stitches.RemoveAt(last);
            bounds.erase(last);
            row.Last = before;
            ++bounds[before];
        }
    }
}

void g_DropStitchesInsideElements(CList<STITCH_PT>& stitches, const CList<GROUP_INFO>& rows) {
    for (POSITION rp = rows.GetHeadPosition(); rp;) {
        const GROUP_INFO& row = rows.GetNext(rp);
        if (row.Split != 1) continue;
        const std::vector<POSITION> at = RowPositions(stitches, row);
        const size_t n = at.size();
        if (n < 3) continue;
        // For each stitch, the copy number of the nearest split point strictly before and strictly
        // after it, or -1 for none. Two sweeps fill them; each stores the value before looking at
        // the stitch itself.
        std::vector<int> prev(n, -1), next(n, -1);
        int last = -1;
        for (size_t i = 0; i < n; ++i) {
            prev[i] = last;
            const STITCH_PT& s = stitches.GetAt(at[i]);
            if (s.nStitchType == kSplitPoint) last = s.nCopy;
        }
        last = -1;
        for (size_t i = n; i-- > 0;) {
            next[i] = last;
            const STITCH_PT& s = stitches.GetAt(at[i]);
            if (s.nStitchType == kSplitPoint) last = s.nCopy;
        }
        // The ends are left out so that First and Last stay valid. Between two points of copy 7 a
        // stitch goes; between copies 7 and 8 it stays. The numbers were gathered beforehand, so
        // removals do not affect later tests.
        for (size_t i = 1; i + 1 < n; ++i) {
            if (stitches.GetAt(at[i]).nStitchType == kSplitPoint) continue;
            if (prev[i] >= 0 && prev[i] == next[i]) stitches.RemoveAt(at[i]);
        }
    }
}

// The order matters: splitting leaves points out of sequence, and both trimming and dropping read
// neighbours, so sorting has to come between. When no lattice can be laid, each row's Split byte
// is 0 and the last two steps change nothing, though the sort still runs.
void g_SplitRowsByPattern(CList<STITCH_PT>& stitches, CList<GROUP_INFO>& rows, const STITCH_PARAM& sp) {
    CList<dPOINT> poly;
    g_BuildPatternPolyline(sp.stPattern, poly);
    g_ScalePatternPolyline(poly, sp.dPatternSizeX * 10.0, sp.dPatternSizeY * 10.0);
    const std::vector<PatternRow> pattern = g_LayPatternGrid(poly, stitches, sp);
    g_SplitGroupsByPattern(stitches, rows, pattern);
    g_SortRowStitches(stitches, rows);
    g_TrimSplitRowEnds(stitches, rows);
    if (sp.bPatternShape == 1) g_DropStitchesInsideElements(stitches, rows);
}

}  // namespace tessaro
