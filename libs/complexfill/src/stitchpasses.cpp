/*
 * Edits fill data around the main decomposition: stitch lists are split or thinned, travel runs
 * are tied to the rows beside them, and a direction line is turned or given extra points. The
 * functions share no state and do not call one another. A step that is not finite or not above
 * 1e-6 inserts nothing, since the loops could not advance with it; the same 1e-6 decides when two
 * points coincide.
 */
#include "stitchpasses.h"

#include <cmath>
#include <memory>

#include "common/stitchrec.h"
#include "library_frame.h"
#include "regions.h"

namespace plorwin {

namespace {
constexpr double kEps = 1e-6;

double Dist(double ax, double ay, double bx, double by) { return std::hypot(ax - bx, ay - by); }
double Dist(const tagSunkenPoint& a, const tagSunkenPoint& b) { return Dist(a.x, a.y, b.x, b.y); }
bool Usable(double step) { return std::isfinite(step) && step > kEps; }
bool TowelTurn(const STITCH_PT& s) {
    const BYTE a = g_PassStitchAttr(s.nFuncCode);
    return a == 28 || a == 29;
}
}  // namespace

// pos has already moved on to q when stitches go in behind p, so new stitches are never measured
// again. A null start does nothing. Inserted stitches take only their position from the pair;
// their other fields stay as STITCH_PT constructs them.
void g_DensifyStitchList(CList<STITCH_PT>& stitches, POSITION start, double m) {
    if (stitches.IsEmpty() || !Usable(m)) return;
    for (POSITION pos = start; pos;) {
        POSITION at = pos;
        const STITCH_PT p = stitches.GetNext(pos);
        if (!pos) break;
        const STITCH_PT q = stitches.GetAt(pos);
        const double d = Dist(p.x, p.y, q.x, q.y);
        if (!(d > m)) continue;
        // The gap d / h is always below m. With d = 25 and m = 10, h is 3.5 and k runs 1, 2, 3,
        // which puts stitches at about 7.14, 14.29 and 21.43.
        const double h = d / m + 1;
        for (double k = 1; k < h; k += 1) {
            STITCH_PT s;
            s.x = p.x;
            s.y = p.y;
            if (d >= kEps) {
                s.x = p.x + (q.x - p.x) * (k * d / h) / d;
                s.y = p.y + (q.y - p.y) * (k * d / h) / d;
            }
            at = stitches.InsertAfter(at, s);
        }
    }
}

// pos stays on p after q is removed, so p is next measured against the stitch that followed q. The
// head of the list is therefore never dropped, while the tail can be.
void g_TidyStitchList(CList<STITCH_PT>& stitches, double t, double maxLength, double step) {
    for (POSITION pos = stitches.GetHeadPosition(); pos;) {
        POSITION qpos = pos;
        stitches.GetNext(qpos);
        if (!qpos) break;
        const STITCH_PT p = stitches.GetAt(pos);
        const STITCH_PT q = stitches.GetAt(qpos);
        const double d = Dist(p.x, p.y, q.x, q.y);
        if (q.nStitchType != 6 && d < t && !TowelTurn(p) && !TowelTurn(q)) {
            stitches.RemoveAt(qpos);
            continue;
        }
        if (d > maxLength && Usable(step)) {
            // With d = 25 and step = 10, n is 3 and two copies of p go in, 8.33 apart, with p's
            // type and function code.
            const double n = std::ceil(d / step);
            if (n > 1 && std::isfinite(n)) {
                POSITION at = pos;
                for (double j = 1; j < n; j += 1) {
                    STITCH_PT s = p;
                    if (d >= kEps) {
                        s.x = p.x + (q.x - p.x) * (j * d / n) / d;
                        s.y = p.y + (q.y - p.y) * (j * d / n) / d;
                    }
                    at = stitches.InsertAfter(at, s);
                }
                pos = at;
                continue;
            }
        }
        pos = qpos;
    }
}

// A run end that coincides with the row's Last is overwritten in place. One lying elsewhere gets a
// copy of the row's First added beyond it, and the run's own First or Last moves to the new node.
// One already at the row's First is left alone.
void g_JoinRunsToRows(LINKLIST& points, LINKLIST& lines) {
    for (LINKNODE* rn = lines.Head; rn && rn->Next; rn = rn->Next) {
        FILL_LINE& r = *DataOf<FILL_LINE>(rn);
        FILL_LINE& s = *DataOf<FILL_LINE>(rn->Next);
        if (!r.First || !r.Last || !s.First || !s.Last) continue;
        if (r.Kind == 0 && s.Kind == 2) {
            if (Dist(*PointOf(r.Last), *PointOf(s.First)) <= kEps) {
                *PointOf(s.First) = *PointOf(r.First);
            } else if (Dist(*PointOf(r.First), *PointOf(s.First)) > kEps) {
                s.First = points.InsertBefore(s.First, std::make_unique<tagSunkenPoint>(*PointOf(r.First)));
            }
        } else if (r.Kind == 2 && s.Kind == 0) {
            if (Dist(*PointOf(r.Last), *PointOf(s.Last)) <= kEps) {
                *PointOf(r.Last) = *PointOf(s.First);
            } else if (Dist(*PointOf(r.Last), *PointOf(s.First)) > kEps) {
                r.Last = points.InsertAfter(r.Last, std::make_unique<tagSunkenPoint>(*PointOf(s.First)));
            }
        }
    }
    // The walk starts at the second line and stops before the last, so both neighbours exist. Only
    // the line is deleted; its points stay in the points list.
    for (LINKNODE* n = lines.Head ? lines.Head->Next : nullptr; n && n->Next;) {
        LINKNODE* next = n->Next;
        const FILL_LINE& l = *DataOf<FILL_LINE>(n);
        const FILL_LINE& before = *DataOf<FILL_LINE>(n->Prev);
        const FILL_LINE& after = *DataOf<FILL_LINE>(next);
        if (l.Kind == 2 && before.Kind == 0 && after.Kind == 0 && std::abs(before.Piece - after.Piece) == 1) {
            delete DataOf<FILL_LINE>(n);
            lines.RemoveNode(n);
        }
        n = next;
    }
}

bool g_IsMultipleOf(double a, double b) {
    if (b == 0) return false;
    const double q = a / b;
    return std::fabs(q - std::trunc(q)) <= kEps;
}

void g_RotateSegmentCopy(const LINKLIST& line, LINKLIST& out, double angle) {
    if (!line.Head) return;
    const tagSunkenPoint& a = *PointOf(line.Head);
    const tagSunkenPoint& b = *PointOf(line.Tail);
    // Both branches turn by -angle. For pi / 2, phi is 3 pi / 2 and the vector (10, 0) becomes (0,
    // -10).
    const double phi = angle < 0 ? std::fabs(angle) : 2 * g_Pi - angle;
    const double dx = b.x - a.x, dy = b.y - a.y;
    tagSunkenPoint turned = a;
    turned.x = a.x + std::cos(phi) * dx - std::sin(phi) * dy;
    turned.y = a.y + std::sin(phi) * dx + std::cos(phi) * dy;
    out.AddTail(std::make_unique<tagSunkenPoint>(a));
    out.AddTail(std::make_unique<tagSunkenPoint>(turned));
}

void g_RotateDirectionLine(const CList<dPOINT>& line, CList<dPOINT>& out, double degrees) {
    if (line.IsEmpty()) return;
    const dPOINT a = line.GetHead();
    const dPOINT b = line.GetTail();
    const double u = -degrees * g_Pi / 180.0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    dPOINT turned = a;
    turned.x = a.x + std::cos(u) * dx - std::sin(u) * dy;
    turned.y = a.y + std::sin(u) * dx + std::cos(u) * dy;
    out.AddTail(a);
    out.AddTail(turned);
}

void g_InsertPointsAtStep(double s, double o, LINKLIST& line) {
    if (!line.Head || !Usable(s) || !std::isfinite(o)) return;
    const tagSunkenPoint a = *PointOf(line.Head);
    const tagSunkenPoint b = *PointOf(line.Tail);
    const double len = Dist(a, b);
    // With s = 10, an offset of 25 leaves 5, so points land at 5, 15, 25 and on while below len;
    // an offset of -3 counts as 3.
    const double first = o > s ? o - std::trunc(o / s) * s : std::fabs(o);
    LINKNODE* at = line.Head;
    for (int k = 0;; ++k) {
        const double d = first + k * s;
        if (!(d < len)) break;
        tagSunkenPoint p = tagSunkenPoint::At(a.x, a.y);
        if (len >= kEps) {
            p.x = a.x + (b.x - a.x) * d / len;
            p.y = a.y + (b.y - a.y) * d / len;
        }
        at = line.InsertAfter(at, std::make_unique<tagSunkenPoint>(p));
    }
}

// An empty points list returns before RemoveAll, so out then keeps what it held.
void g_GetKind2ContourList(const FILL_REGION& region, const CList<dPOINT>& points, CList<dPOINT>& out) {
    if (points.IsEmpty()) return;
    out.RemoveAll();
    for (POSITION pos = region.lstContours.GetHeadPosition(); pos;) {
        const GROUP_INFO& c = region.lstContours.GetNext(pos);
        if (c.bGroupKind == 2) g_CopyDPointRange(points, c.First, c.Last, out);
    }
}

}  // namespace plorwin
