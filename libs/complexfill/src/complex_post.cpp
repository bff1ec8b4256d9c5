/*
 * Reworks a finished stitch list in passes. Runs bracketed by marker stitches are replaced by
 * points spaced along a curve fitted through them, repeats are dropped, long moves and long sewn
 * stitches are divided, and stitches too near a neighbour are removed. Resampling takes stitches
 * to integer points at 100 times the scale, then to curve nodes, runs between corners, flattened
 * lines and back to stitches. The marker pass works on a linked list and the splitting and
 * removing passes on a vector; the copy from one to the other is what drops the repeats.
 */
#include "complex_post.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "cut_stagger.h"
#include "kernel_lists.h"
#include "quorith/angles.h"
#include "quorith/bezierfit.h"
#include "quorith/bezier.h"
#include "quorith/lines.h"
#include "quorith/polylines.h"

namespace plorwin {

namespace {

constexpr double kDegPerRad = 57.29577951308232;

double Dist(const STITCH_PT& a, const STITCH_PT& b) { return std::hypot(b.x - a.x, b.y - a.y); }
double Dist(const CTPoint& a, const CTPoint& b) { return std::hypot((double)b.x - a.x, (double)b.y - a.y); }

int Round(double v) { return (int)std::nearbyint(v); }

// One pass over the runs between two markers of the given type.
void ResampleMarkedRuns(CList<STITCH_PT>& stitches, BYTE marker, double step) {
    // Null outside a run. Markers pair off in order, first with second and third with fourth, so
    // stitches between the second and third are left alone.
    POSITION runStart = nullptr;
    CList<STITCH_PT> path;
    for (POSITION pos = stitches.GetHeadPosition(); pos;) {
        POSITION here = pos;
        STITCH_PT& s = stitches.GetNext(pos);
        if (!runStart) {
            if (s.nStitchType == marker) {
                runStart = here;
                path.AddTail(s);
            }
            continue;
        }
        path.AddTail(s);
        if (s.nStitchType != marker) continue;
        // here closes the run: drop what lies between, put the resampled path there.
        POSITION q = runStart;
        stitches.GetNext(q);
        // q moves on before its node is removed. Both marker nodes stay, which keeps runStart,
        // here and the reference s valid.
        while (q && q != here) {
            POSITION del = q;
            stitches.GetNext(q);
            stitches.RemoveAt(del);
        }
        stitches.GetAt(runStart).nStitchType = 1;
        s.nStitchType = 1;
        g_ResampleStitchPath(path, step);
        POSITION at = runStart;
        // The path comes back without its end points, as the markers still stand in the list. New
        // nodes land before here and pos is already past it, so the loop does not visit them.
        for (POSITION p = path.GetHeadPosition(); p;) at = stitches.InsertAfter(at, path.GetNext(p));
        path.RemoveAll();
        runStart = nullptr;
    }
}

bool IsProtected(const STITCH_PT& s) {
    switch (s.nFuncCode) {
    case 4: case 7: case 8: case 9: case 10: case 11: case 14: case 15: case 17: case 18: case 19: case 28: case 29:
        return g_GetStitchCode(s) != 0;
    default:
        return false;
    }
}

}  // namespace

void g_OrderComplexStitches(CTypedPtrList<CObList, CComplexline*>&, int, CStitchFillType& fill,
                            CStitchEffect& effect, CList<STITCH_PT>& stitches) {
    // Resampling runs in hundredths of a stitch unit: a length of 200 gives a step of 2000, which
    // is 20 stitch units.
    const double step = fill.m_nUnderRunLength * 10.0;
    bool tatamiUnderlay = false;
    for (const CEffectUnderlayLayer& layer : effect.m_Underlay.m_Layer)
        if (layer.m_bUse && layer.m_nType == 4) tatamiUnderlay = true;
    // Type 32 goes first: whatever lies inside such a run, type 16 markers included, has become
    // type 1 before the second pass pairs its markers.
    if (tatamiUnderlay) ResampleMarkedRuns(stitches, 32, step);
    ResampleMarkedRuns(stitches, 16, step);
}

// New stitches are built from coordinates alone, so the codes of the old inner stitches do not
// survive.
void g_ResampleStitchPath(CList<STITCH_PT>& path, double step) {
    CList<CTPoint, CTPoint> pts;
    for (POSITION p = path.GetHeadPosition(); p;) {
        const STITCH_PT& s = path.GetNext(p);
        pts.AddTail(CTPoint(Round(s.x * 100.0), Round(s.y * 100.0)));
    }
    CList<CTPoint, CTPoint> nodes;
    g_IdCurveCtrlPointBezier(pts, nodes, 0);
    CList<CTPoint, CTPoint> out;
    g_ResampleCurvePath(nodes, step, out);
    path.RemoveAll();
    for (POSITION p = out.GetHeadPosition(); p;) {
        const CTPoint& t = out.GetNext(p);
        path.AddTail(STITCH_PT(t.x / 100.0, t.y / 100.0, 1, 0));
    }
    if (!path.IsEmpty()) path.RemoveHead();
    if (!path.IsEmpty()) path.RemoveTail();
}

int g_ResampleCurvePath(CList<CTPoint, CTPoint>& in, double step, CList<CTPoint, CTPoint>& out) {
    out.RemoveAll();
    if (in.GetCount() < 2) {
        out.AddTail(&in);
        return 1;
    }
    std::vector<CRunSegment> runs;
    g_SplitPathAtCorners(in, runs);
    // Each run left after merging keeps its own end points, so a joint that is nearly straight has
    // to go before resampling or it would force a point.
    g_MergeStraightRuns(runs);
    for (CRunSegment& run : runs) {
        CList<CTPoint, CTPoint> piece;
        g_ResampleRun(run.Points, step, piece);
        // A later piece starts at the corner where the previous one ended.
        if (!out.IsEmpty() && !piece.IsEmpty()) piece.RemoveHead();
        out.AddTail(&piece);
    }
    return 0;
}

// A type 0 node is a corner and belongs to both runs it separates; types 2 and 3 stay inside a
// run. Nodes ahead of the first type 0 or 2 are skipped. Types 0,3,3,0,2,0 give the runs 0,3,3,0
// and 0,2,0.
void g_SplitPathAtCorners(CList<CTPoint, CTPoint>& in, std::vector<CRunSegment>& runs) {
    runs.clear();
    bool started = false;
    for (POSITION p = in.GetHeadPosition(); p;) {
        const CTPoint& t = in.GetNext(p);
        const bool last = p == nullptr;
        if (!started) {
            if (t.nType == 0 || t.nType == 2) {
                runs.emplace_back();
                runs.back().Points.AddTail(t);
                started = true;
            }
            continue;
        }
        if (t.nType == 0) {
            runs.back().Points.AddTail(t);
            // A corner that ends the path must not open another run of one point.
            if (!last) {
                runs.emplace_back();
                runs.back().Points.AddTail(t);
            }
        } else if (t.nType == 2 || t.nType == 3) {
            runs.back().Points.AddTail(t);
        }
    }
}

void g_MergeStraightRuns(std::vector<CRunSegment>& runs) {
    for (size_t i = 0; i + 1 < runs.size();) {
        CRunSegment& a = runs[i];
        CRunSegment& b = runs[i + 1];
        if (a.Flag || b.Flag || a.Points.GetCount() < 2 || b.Points.GetCount() < 2) {
            ++i;
            continue;
        }
        // GetPrev leaves pa on the node before the joint. The angle is taken between the nearest
        // nodes on either side, curve control nodes included; 180 degrees is straight on.
        POSITION pa = a.Points.GetTailPosition();
        CTPoint joint = a.Points.GetPrev(pa);
        const CTPoint before = a.Points.GetAt(pa);
        POSITION pb = b.Points.GetHeadPosition();
        b.Points.GetNext(pb);
        const CTPoint after = b.Points.GetAt(pb);
        if (std::fabs(g_Get3PointAngle(joint, before, after)) * kDegPerRad > 175.0) {
            // The joint is stored in both runs, so one copy goes. i stays put after the merge, and
            // the longer run is tested against its new neighbour.
            b.Points.RemoveHead();
            a.Points.AddTail(&b.Points);
            runs.erase(runs.begin() + (long)(i + 1));
        } else {
            ++i;
        }
    }
}

void g_ResampleRun(CList<CTPoint, CTPoint>& run, double step, CList<CTPoint, CTPoint>& out) {
    out.RemoveAll();
    CList<CTPoint, CTPoint> flat;
    g_TBCurveToLine(run, flat, 0);
    if (flat.IsEmpty()) return;
    const double L = g_GetPolylineLength(flat);
    const CTPoint first = flat.GetHead();
    const CTPoint last = flat.GetTail();
    int n;
    // A run shorter than step keeps just its ends if they lie more than half its length apart. One
    // that bends back further is cut in three, so that its shape is not lost. An unusable step
    // also gives just the ends.
    if (!(step > 1e-9) || L < step) {
        if (Dist(first, last) > 0.5 * L || !(step > 1e-9)) {
            out.AddTail(first);
            out.AddTail(last);
            return;
        }
        n = 3;
    } else {
        // The count is rounded up past the quotient, so the spacing stays below step: length 1000
        // at step 300 gives 4 pieces of 250.
        n = (int)(L / step) + 1;
    }
    out.AddTail(first);
    // One walk along the flattened line places all n points.
    POSITION pos = flat.GetHeadPosition();
    CTPoint a = flat.GetNext(pos);
    CTPoint b = pos ? flat.GetNext(pos) : a;
    double walked = 0.0;
    double seg = Dist(a, b);
    for (int i = 1; i <= n; ++i) {
        if (i == n) {
            out.AddTail(last);
            break;
        }
        const double target = L * i / n;
        // walked is the length up to a, and seg that from a to b. Both carry over to the next
        // target, and the test on pos stops the walk at the last segment if rounding leaves the
        // target beyond it.
        while (walked + seg < target && pos) {
            walked += seg;
            a = b;
            b = flat.GetNext(pos);
            seg = Dist(a, b);
        }
        CTPoint p = b;
        if (walked + seg > target && seg > 0.0) g_GetLineInnerPoint(a, b, p, target - walked);
        out.AddTail(p);
    }
}

void g_TakeUnrepeatedStitches(const CList<STITCH_PT>& stitches, std::vector<STITCH_PT>& out) {
    // A stitch is left out when the one after it repeats it: the last of a run of repeats stays.
    out.resize((size_t)stitches.GetCount());
    size_t w = 0;
    for (POSITION pos = stitches.GetHeadPosition(); pos;) {
        const STITCH_PT& s = stitches.GetNext(pos);
        if (pos) {
            const STITCH_PT& t = stitches.GetAt(pos);
            // The stitch type is not compared, so of two repeats with different types the later
            // one's type survives.
            if (s.nFuncCode == t.nFuncCode && s.nAttrCode == t.nAttrCode && s.nMark == t.nMark &&
                s.nCount == t.nCount && s.nLevel == t.nLevel && std::fabs(s.x - t.x) < 1e-6 &&
                std::fabs(s.y - t.y) < 1e-6)
                continue;
        }
        out[w++] = s;
    }
    out.resize(w);
}

void g_SplitLongMoves(std::vector<STITCH_PT>& stitches, double limit) {
    if (!(limit > 1e-9)) return;
    // The long moves and their piece counts first: most lists have few of them, and the list
    // then widens in place from its end.
    const size_t n = stitches.size();
    std::vector<std::pair<size_t, int>> moves;
    size_t extra = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
        const STITCH_PT& s = stitches[i];
        const STITCH_PT& t = stitches[i + 1];
        if (s.nMark != 2 && t.nMark != 2) continue;  // a sewn stitch is left to the sewn pass
        if (!g_HypotAbove(t.x - s.x, t.y - s.y, limit)) continue;
        // Pieces may reach 1.5 times limit. With limit 100, a move of 150 stays whole and one of
        // 400 becomes 3 pieces of 133.3.
        const int count = (int)std::ceil(Dist(s, t) / limit / 1.5);
        if (count < 2) continue;
        moves.emplace_back(i, count);
        extra += (size_t)(count - 1);
    }
    if (extra == 0) return;
    stitches.resize(n + extra);
    size_t to = n + extra;  // stitches [to, n + extra) are in place
    size_t from = n;        // stitches [0, from) are still where they were
    for (size_t m = moves.size(); m-- > 0;) {
        const size_t i = moves[m].first;
        const int count = moves[m].second;
        // The stitches after the move's start keep their order behind it.
        const size_t keep = from - (i + 1);
        // Working from the last move back, the gap between from and to equals the points still to
        // be added. Nothing unread is overwritten, and the gap closes at the first move, whose
        // preceding stitches never shift.
        std::move_backward(stitches.begin() + (long)(i + 1), stitches.begin() + (long)from, stitches.begin() + (long)to);
        to -= keep;
        from = i + 1;
        const STITCH_PT s = stitches[i];
        const STITCH_PT t = stitches[to];
        for (int k = count - 1; k >= 1; --k) {
            // A jump piece carries the bytes of the stitch it leaves.
            STITCH_PT p = s;
            p.x = s.x + (t.x - s.x) * k / count;
            p.y = s.y + (t.y - s.y) * k / count;
            p.nMark = 2;
            stitches[--to] = p;
        }
    }
}

void g_SplitLongSewnStitches(std::vector<STITCH_PT>& stitches, double maxLength) {
    if (!(maxLength > 1e-9)) return;
    CCutStagger stagger;
    std::vector<STITCH_PT> out;
    for (size_t i = 0; i < stitches.size(); ++i) {
        const STITCH_PT& s = stitches[i];
        // out stays empty until the first long stitch is found, so a list without one is neither
        // copied nor swapped.
        if (!out.empty()) out.push_back(s);
        if (i + 1 == stitches.size()) break;
        const STITCH_PT& t = stitches[i + 1];
        if (s.nMark == 2 || t.nMark == 2) continue;  // moves to or from a jump are not sewn
        if (!g_HypotAbove(t.x - s.x, t.y - s.y, maxLength)) continue;
        if (out.empty()) {
            out.reserve(stitches.size() + stitches.size() / 4);
            out.assign(stitches.begin(), stitches.begin() + (long)i + 1);
        }
        // Pieces a fifth shorter than the longest stitch leave room to stagger the cuts.
        const int count = (int)std::ceil(Dist(s, t) * 1.25 / maxLength);
        // The shift is a fraction of a piece and moves all cuts of this stitch together. At
        // maxLength 100, a length of 130 gives 2 pieces of 65; a shift of 0.25 would make them
        // 81.25 and 48.75.
        const double shift = stagger.Next(t.x - s.x, t.y - s.y, Dist(s, t) / count, maxLength);
        for (int k = 1; k < count; ++k) {
            // A sewn piece is a plain stitch of the move's own role.
            STITCH_PT p(0, 0, t.nStitchType, 1);
            const double f = (k + shift) / count;
            p.x = s.x + (t.x - s.x) * f;
            p.y = s.y + (t.y - s.y) * f;
            out.push_back(p);
        }
    }
    if (!out.empty()) stitches.swap(out);
}

void g_RemoveShortStitches(std::vector<STITCH_PT>& stitches, double minimum) {
    // c is the stitch in hand, n the one after it that is still in the list. Everything before c
    // is settled and moves down over what went.
    const size_t size = stitches.size();
    if (size == 0) return;
    size_t w = 0, c = 0, n = 1;
    const auto keep = [&](size_t i) {
        if (w != i) stitches[w] = stitches[i];
        ++w;
    };
    while (n < size) {
        const STITCH_PT& cs = stitches[c];
        const STITCH_PT& ns = stitches[n];
        if (!g_HypotBelow(ns.x - cs.x, ns.y - cs.y, minimum)) {
            keep(c);
            c = n++;
            continue;
        }
        const bool c6 = cs.nStitchType == 6, n6 = ns.nStitchType == 6;
        if (c6 && n6) {
            keep(c);
            // Of two close type 6 stitches the second goes only if a stitch of another type
            // follows. That one is then taken in hand without being measured against c.
            if (n + 1 < size && stitches[n + 1].nStitchType != 6) {
                c = n + 1;  // n goes
                n += 2;
            } else {
                c = n++;
            }
        } else if (!c6 && n6) {
            // The type 6 stitch wins over a plain one before it, unless that one is protected, in
            // which case both stay.
            if (IsProtected(cs)) keep(c);
            c = n++;
        } else if (IsProtected(ns)) {
            keep(c);
            c = n++;
        } else {
            // c stays in hand and is measured against the next stitch. With minimum 5 and plain
            // stitches at 0, 3 and 6, the one at 3 goes and the one at 6 stays.
            ++n;  // n goes
        }
    }
    keep(c);
    stitches.resize(w);
}

}  // namespace plorwin
