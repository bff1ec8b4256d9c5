// The column of corner pieces sewn as one: a travel run under the rows to one end of the column,
// the rows from there to the end position, a travel run to the other end and the rows back. Also
// the steps that every row-based handler shares (side lines, side modifiers, underlay).
#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "common/fillgeom.h"
#include "fill_kinds.h"
#include "fill_passes.h"
#include "fill_state.h"
#include "row_pairing.h"
#include "section_stitches.h"
#include "side_lines.h"

namespace tessaro {

// ---- shared steps -------------------------------------------------------------------------------

void g_BuildCentricSides(const CList<dPOINT>& centre, FILL_REGION& region, double step, CList<dPOINT>& A,
                         CList<dPOINT>& B, bool rounded) {
    const double W = region.dWidth * 10.0;
    // The offset ratio divides the width between the two sides: a width of 4 with ratio 0.25 gives
    // W 40, with 10 on one side and 30 on the other.
    const double a = W * region.dOffsetRatio;
    if (rounded)
        g_GetCentricSideLines(centre, region.bClosed != 0, region, A, B, a, W - a, step);
    else
        g_GetCentricSideLines2(centre, region.bClosed != 0, A, B, a, W - a, step);
}

// Changes the paired sides in place, in a fixed sequence: stagger, gradient and compensation in
// the chosen order, sawtooth, short stitches. Each step works on what the one before it left.
void g_ApplySideModifiers(CList<dPOINT>& side1, CList<dPOINT>& side2, const FILL_PARAM& fp, const STITCH_PARAM& sp,
                          double spacing, SideModifierOrder order) {
    // Rungs fanning from one spot, or coming back to it, would punch it again and again.
    g_StaggerFannedRungEnds(side1, side2, kBunchedRungShare * g_PairingStep(fp, spacing));
    auto gradient = [&] {
        if (fp.bGradientOn) g_ApplyDensityGradient(side1, side2, fp);
    };
    auto compensation = [&] {
        // Backlash compensation needs the global switch and is left out for the E stitch; pull
        // compensation depends on its own switch alone.
        if (order != kEStitchModifiers && g_RandomSwitch != 0) g_ApplyBacklashCompensation(side1, side2, sp);
        if (fp.bCompensateOn) g_ApplyPullCompensation(side1, side2, fp);
    };
    // Only kCompensationFirst swaps the two; every other order value runs the gradient first.
    if (order == kCompensationFirst) {
        compensation();
        gradient();
    } else {
        gradient();
        compensation();
    }
    if (fp.bSawtoothOn) g_ApplySawtoothEdge(side1, side2, fp);
    // Runs last, so stitches are shortened on the edges as the other modifiers have left them. The
    // E stitch leaves it out.
    if (order != kEStitchModifiers && fp.bShortOn) g_ApplyShortStitches(side1, side2, spacing, fp);
}

void g_SewColumnUnderlay(const CList<dPOINT>& side1, const CList<dPOINT>& side2, const FILL_PARAM& fp,
                         const FILL_REGION& region, const STITCH_PARAM& sp, CList<STITCH_PT>& T, bool zigzagRows) {
    // Emptied before the switch is tested, so with the layer off the caller gets an empty list and
    // not old stitches.
    T.RemoveAll();
    if (!fp.stLayer[0].bOn) return;
    // The layers read the step the sides were paired at to lay their rows at the spacing set.
    constexpr double kUnderlayPairStep = 2.0;
    // The underlay pairs the sides afresh into its own lists, so the sides passed in keep their
    // points for the cover rows.
    CList<dPOINT> P1, P2;
    g_PairSideSections(side1, side2, P1, P2, kUnderlayPairStep);
    g_CreateSectionStitches(P1, P2, fp, region, T, kUnderlayPairStep, sp.nCommon2 / 10.0,
                            (double)(sp.nCommon1 / 10), zigzagRows);
}

// ---- paired row passes --------------------------------------------------------------------------

void g_PrepareRegionSides(tagRegionInfo& region, const FILL_PARAM& fp, const STITCH_PARAM& sp, double spacing,
                          int mode) {
    const double s = spacing * 10.0;
    // The step comes from the spacing in stitch units, and the modifiers below get that same
    // scaled value.
    const double p = g_PairingStep(fp, s);
    CList<dPOINT> A, B;
    if (mode == 1)
        g_PairSidesForZigzag(region.Side1, region.Side2, A, B, p);
    else
        g_PairSideSections(region.Side1, region.Side2, A, B, p);
    g_ApplySideModifiers(A, B, fp, sp, s, kGradientFirst);
    // The piece's sides are replaced by the paired ones. From here on point k of Side1 and point k
    // of Side2 form one row, which is how ReadPiece takes them, and positions found on the old
    // sides no longer apply.
    region.Side1.RemoveAll();
    region.Side2.RemoveAll();
    region.Side1.AddTail(&A);
    region.Side2.AddTail(&B);
}

namespace {

// One piece read as its pairs: a_k, b_k and their midpoints c_k.
struct Piece {
    // The three vectors have equal length, so one index k serves a pair and its midpoint.
    std::vector<dPOINT> a, b, c;
    bool cap = false;
    int m() const { return (int)a.size(); }
};

Piece ReadPiece(const tagRegionInfo& r) {
    Piece piece;
    piece.cap = r.Cap != 0;
    // Reading stops at the end of the shorter side; surplus points on the other have no partner
    // and are left out.
    for (POSITION p = r.Side1.GetHeadPosition(), q = r.Side2.GetHeadPosition(); p && q;) {
        const dPOINT& a = r.Side1.GetNext(p);
        const dPOINT& b = r.Side2.GetNext(q);
        piece.a.push_back(a);
        piece.b.push_back(b);
        piece.c.push_back(dPOINT((a.x + b.x) / 2, (a.y + b.y) / 2));
    }
    return piece;
}

// The state of one pass: the travel lists are built at their heads, so they end up in sewing order.
class ColumnPass {
public:
    // Holds references to the pieces and both row lists, so these must outlive the pass. Rows go
    // straight into the caller's lists, while the travel points wait in T1 and T2.
    ColumnPass(const std::vector<Piece>& pieces, CList<dPOINT>& rows1, CList<dPOINT>& rows2, int capRows, BYTE tau,
               double run)
        : P(pieces), R1(rows1), R2(rows2), n(capRows), tau(tau), run(run) {}

    const std::vector<Piece>& P;
    CList<dPOINT>& R1;
    CList<dPOINT>& R2;
    std::deque<dPOINT> T1, T2;
    const int n;
    const BYTE tau;
    const double run;

    // Row k in the order of its list: rows1 run a -> b when tau is 0, rows2 the other way.
    void Row(CList<dPOINT>& L, const Piece& r, int k) {
        // With tau 0, rows1 get a then b and rows2 get b then a; with tau 1 both are reversed. The
        // list is recognised by its address, so L has to be R1 or R2 itself and not a copy.
        const bool aFirst = (&L == &R1) == (tau == 0);
        L.AddTail(aFirst ? r.a[k] : r.b[k]);
        L.AddTail(aFirst ? r.b[k] : r.a[k]);
    }
    void RowBA(CList<dPOINT>& L, const Piece& r, int k) {
        // Puts b before a whatever the list or tau; only Backward uses it, for the start piece and
        // the pieces between start and end.
        L.AddTail(r.b[k]);
        L.AddTail(r.a[k]);
    }
    // The side point of pair k on the far side of the end point's side.
    const dPOINT& FarSide(const Piece& r, int k) const { return tau == 0 ? r.b[k] : r.a[k]; }
    // The other end of the pair from FarSide. By the code, FarSide gives b for tau 0 and a for tau
    // 1, which is the point an end location with that Side names; this one gives the opposite
    // point.
    const dPOINT& NearSide(const Piece& r, int k) const { return tau == 0 ? r.a[k] : r.b[k]; }

    // Up to n - 1 half rows into the cap, from the second-to-last pair towards the first.
    void HalfRows(CList<dPOINT>& L, const Piece& r) {
        if (n <= 1) return;
        // Each half row goes from the side to the middle of its pair. With n 3 and six pairs,
        // pairs 4 and 3 get one; a short cap simply stops at pair 0.
        for (int k = r.m() - 2, left = n - 1; k >= 0 && left > 0; --k, --left) {
            L.AddTail(FarSide(r, k));
            L.AddTail(r.c[k]);
        }
    }
    void Centre(std::deque<dPOINT>& T, const Piece& r) {
        const dPOINT &f = r.c.front(), &l = r.c.back();
        // A cap adds a single travel point, halfway between the middles of its first and last
        // pairs, where a plain piece adds the middle of each pair.
        T.push_front(dPOINT((f.x + l.x) / 2, (f.y + l.y) / 2));
    }
    // The run down the cap's middle from first to last, resampled; its two ends are left out.
    void Run(CList<dPOINT>& L, const Piece& r, const dPOINT& first, const dPOINT& last, bool dropLastFirst) {
        CList<dPOINT> R, S;
        R.AddTail(first);
        // The middles are taken from the second-to-last pair down to the second, so the run leads
        // back to pair 0, where the cap's rows then begin.
        for (int k = r.m() - 2; k >= 1; --k) R.AddTail(r.c[k]);
        R.AddTail(last);
        g_ResamplePolylineByStep(R, S, run);
        if (dropLastFirst) {
            // Either branch takes one point from each end, so a resampled run of two points or
            // fewer adds nothing. The emptiness tests cover a list that runs out after the first
            // removal.
            if (!S.IsEmpty()) S.RemoveTail();
            if (!S.IsEmpty()) S.RemoveHead();
        } else {
            if (!S.IsEmpty()) S.RemoveHead();
            if (!S.IsEmpty()) S.RemoveTail();
        }
        L.AddTail(&S);
    }
    void ForwardRun(CList<dPOINT>& L, const Piece& r, const dPOINT* emptyStart = nullptr) {
        // The run carries on from the last point sewn, usually the end of the half rows. With
        // nothing in the list it takes the start handed in, or else begins at the same point where
        // it ends.
        const dPOINT first = !L.IsEmpty() ? L.GetTail() : emptyStart ? *emptyStart : NearSide(r, 0);
        Run(L, r, first, NearSide(r, 0), false);
    }
    void BackwardRun(CList<dPOINT>& L, const Piece& r) {
        const int l = r.m() - 1;
        // The same test as in Row, so the run starts from the point that Row would put first for
        // the last pair. Unlike ForwardRun it does not look at the tail of the list.
        const bool a = (&L == &R1) == (tau == 0);
        Run(L, r, a ? r.a[l] : r.b[l], tau == 0 ? r.b[0] : r.a[0], true);
    }
};

// Serves a start at or before the end. With three plain pieces, start pair 2 and end pair 5 of
// piece 1, travel 1 leads back to piece 0, rows1 cover piece 0 and piece 1 up to pair 5, travel 2
// leads out to the last pair of piece 2, and rows2 return through piece 2 down to pair 5.
void Forward(ColumnPass& s, const SIDE_LOCATION& start, const SIDE_LOCATION& end, int p, int q) {
    const std::vector<Piece>& P = s.P;
    const int N = (int)P.size(), Rs = start.Region, Re = end.Region;
    const BYTE sigma = start.Side;
    int i = 0;
    if (Rs != 0) {
        const Piece& r = P[0];
        for (int k = 0; k < r.m(); ++k) s.Row(s.R1, r, k);
        // The first point pushed ends up last in the travel. It is the point where row 0 in rows1
        // begins, so the travel ends where the rows start.
        s.T1.push_front(s.NearSide(r, 0));
        for (int k = 1; k < r.m(); ++k) s.T1.push_front(r.c[k]);
        i = 1;
    }
    for (; i < Rs; ++i) {
        const Piece& r = P[i];
        if (r.cap) {
            // A cap gets its half rows first and then the run back to pair 0, because its full
            // rows are laid from the first pair to the last.
            s.HalfRows(s.R1, r);
            s.Centre(s.T1, r);
            s.ForwardRun(s.R1, r);
        }
        for (int k = 0; k < r.m(); ++k) s.Row(s.R1, r, k);
        if (!r.cap)
            for (int k = 0; k < r.m(); ++k) s.T1.push_front(r.c[k]);
    }
    {
        const Piece& r = P[Rs];
        const int m = r.m();
        if (r.cap) {
            // When start and end share this cap, the half rows are added to rows2 further down
            // instead.
            if (Rs != Re) s.HalfRows(s.R1, r);
            s.Centre(s.T1, r);
            s.ForwardRun(s.R1, r);
        }
        s.Row(s.R1, r, 0);
        for (int k = 1; k < p; ++k) {
            s.Row(s.R1, r, k);
            if (!r.cap) s.T1.push_front(r.c[k]);
        }
        // Pushed last, so the travel begins at the start location: side 1 is the a side, side 0
        // the b side.
        s.T1.push_front(sigma == 1 ? r.a[p] : r.b[p]);
        if (Rs == Re) {
            for (int k = p; k <= q; ++k) s.Row(s.R1, r, k);
        } else {
            for (int k = p; k < m; ++k) s.Row(s.R1, r, k);
            // Pieces between start and end get rows but no travel points, since travel 1 leads
            // from the start the other way.
            for (int j = Rs + 1; j < Re; ++j) {
                const Piece& t = P[j];
                if (t.cap) {
                    s.HalfRows(s.R1, t);
                    s.ForwardRun(s.R1, t);
                }
                for (int k = 0; k < t.m(); ++k) s.Row(s.R1, t, k);
            }
            const Piece& e = P[Re];
            if (!e.cap)
                for (int k = 0; k <= q; ++k) s.Row(s.R1, e, k);
            else
                for (int k = e.m() - 1; k >= q; --k) s.Row(s.R1, e, k);
        }
    }
    // Starts at the far end of the column, as rows2 come back from there. The middles go to the
    // front of T2, so the travel reads the opposite way, outwards from the end position.
    for (int j = N - 1; j > Re; --j) {
        const Piece& r = P[j];
        if (!r.cap) {
            for (int k = r.m() - 1; k >= 0; --k) {
                s.Row(s.R2, r, k);
                s.T2.push_front(r.c[k]);
            }
        } else {
            s.HalfRows(s.R2, r);
            s.Centre(s.T2, r);
            s.ForwardRun(s.R2, r);
            for (int k = 0; k < r.m(); ++k) s.Row(s.R2, r, k);
        }
    }
    const Piece& e = P[Re];
    const int m = e.m();
    if (!e.cap) {
        for (int k = m - 1; k >= q; --k) {
            s.Row(s.R2, e, k);
            s.T2.push_front(e.c[k]);
        }
        // FarSide names the point of the end location, so travel 2 starts there. When q is the
        // last pair, this piece gives only that pair's middle.
        if (m - q >= 2) s.T2.push_front(s.FarSide(e, q));
    } else {
        if (Re == Rs) s.HalfRows(s.R2, e);
        if (Re != Rs) {
            // Used only while rows2 are still empty, which is so when no piece follows the end;
            // the run then starts at the last pair.
            const dPOINT lastPair = s.NearSide(e, m - 1);
            s.ForwardRun(s.R2, e, &lastPair);
            for (int k = 0; k <= q; ++k) s.Row(s.R2, e, k);
        }
        for (int k = m - 1; k >= q; --k) {
            if (Re == Rs) s.Row(s.R2, e, k);
            s.T2.push_front(e.c[k]);
        }
        // The middle of pair q was pushed last; it is exchanged for the side point of the same
        // pair, where the end lies.
        if (!s.T2.empty()) s.T2.pop_front();
        s.T2.push_front(s.FarSide(e, q));
    }
}

// Serves a start that lies after the end, and works as the mirror of Forward: travel 1 leads to
// the last piece, rows1 come back down to pair q, travel 2 leads to the first piece and rows2
// climb up to q.
void Backward(ColumnPass& s, const SIDE_LOCATION& start, const SIDE_LOCATION& end, int p, int q) {
    const std::vector<Piece>& P = s.P;
    const int N = (int)P.size(), Rs = start.Region, Re = end.Region;
    const BYTE sigma = start.Side;
    int i = N - 1;
    if (Rs != N - 1) {
        const Piece& r = P[N - 1];
        const int m = r.m();
        if (!r.cap) {
            s.Row(s.R1, r, m - 1);
            // The second-to-last point of rows1 is the first point of the row just added, so the
            // travel ends where the rows begin.
            s.T1.push_front(s.R1.GetAt(s.R1.FindIndex(s.R1.GetCount() - 2)));
            for (int k = m - 2; k >= 0; --k) {
                s.Row(s.R1, r, k);
                s.T1.push_front(r.c[k]);
            }
        } else {
            s.HalfRows(s.R1, r);
            s.BackwardRun(s.R1, r);
            for (int k = 0; k < m; ++k) s.Row(s.R1, r, k);
        }
        i = N - 2;
    }
    for (; i > Rs; --i) {
        const Piece& r = P[i];
        if (!r.cap) {
            for (int k = r.m() - 1; k >= 0; --k) {
                s.Row(s.R1, r, k);
                s.T1.push_front(r.c[k]);
            }
        } else {
            s.HalfRows(s.R1, r);
            s.Centre(s.T1, r);
            s.BackwardRun(s.R1, r);
            for (int k = 0; k < r.m(); ++k) s.Row(s.R1, r, k);
        }
    }
    {
        const Piece& r = P[Rs];
        const int m = r.m();
        const dPOINT& startPoint = sigma == 1 ? r.a[p] : r.b[p];
        // With start and end in one piece the rows stop at the end pair; otherwise they run to
        // pair 0 and the pieces below continue.
        const int stop = Rs == Re ? q : 0;
        if (!r.cap) {
            for (int k = m - 1; k >= p; --k) {
                s.RowBA(s.R1, r, k);
                s.T1.push_front(r.c[k]);
            }
            // The loop ran at least once, as p is a valid pair, and left the middle of pair p in
            // front. It gives way to the start point on the side of that pair. With nine pairs, p
            // 6 and q 2, the rows go 8 to 6 and then 5 to 2.
            if (!s.T1.empty()) s.T1.pop_front();
            s.T1.push_front(startPoint);
            for (int k = p - 1; k >= stop; --k) s.RowBA(s.R1, r, k);
        } else {
            if (Rs == Re) s.HalfRows(s.R1, r);
            s.Centre(s.T1, r);
            if (Rs == Re) {
                for (int k = m - 1; k >= q; --k) s.RowBA(s.R1, r, k);
            } else {
                s.BackwardRun(s.R1, r);
                for (int k = 0; k < m; ++k) s.RowBA(s.R1, r, k);
            }
            s.T1.push_front(startPoint);
        }
    }
    if (Rs != Re) {
        for (int j = Rs - 1; j > Re; --j) {
            const Piece& r = P[j];
            if (r.cap) {
                s.HalfRows(s.R1, r);
                s.BackwardRun(s.R1, r);
                for (int k = 0; k < r.m(); ++k) s.RowBA(s.R1, r, k);
            } else {
                for (int k = r.m() - 1; k >= 0; --k) s.RowBA(s.R1, r, k);
            }
        }
        const Piece& e = P[Re];
        // Rows1 stop at pair q from above and rows2 reach it from below, so the end pair is in
        // both lists.
        for (int k = e.m() - 1; k >= q; --k) s.Row(s.R1, e, k);
    }
    int j = 0;
    if (Re != 0) {
        const Piece& r = P[0];
        if (!r.cap) {
            s.Row(s.R2, r, 0);
            // As for travel 1: the first point of the row just added becomes the last point of
            // travel 2, where rows2 start.
            s.T2.push_front(s.R2.GetAt(s.R2.FindIndex(s.R2.GetCount() - 2)));
            for (int k = 1; k < r.m(); ++k) {
                s.Row(s.R2, r, k);
                s.T2.push_front(r.c[k]);
            }
        } else {
            s.HalfRows(s.R2, r);
            s.Centre(s.T2, r);
            s.BackwardRun(s.R2, r);
            for (int k = 0; k < r.m(); ++k) s.Row(s.R2, r, k);
        }
        j = 1;
    }
    for (; j < Re; ++j) {
        const Piece& r = P[j];
        if (!r.cap) {
            for (int k = 0; k < r.m(); ++k) {
                s.Row(s.R2, r, k);
                s.T2.push_front(r.c[k]);
            }
        } else {
            s.HalfRows(s.R2, r);
            s.Centre(s.T2, r);
            s.BackwardRun(s.R2, r);
            for (int k = 0; k < r.m(); ++k) s.Row(s.R2, r, k);
        }
    }
    const Piece& e = P[Re];
    if (e.cap) {
        if (Rs != Re) s.HalfRows(s.R2, e);
        s.Centre(s.T2, e);
        s.BackwardRun(s.R2, e);
    }
    for (int k = 0; k <= q; ++k) {
        s.Row(s.R2, e, k);
        s.T2.push_front(e.c[k]);
    }
    // Pushing at the front leaves the earliest point at the back, so this takes off the end of
    // travel 2 at the head of the column. With the end on pair 0 of a plain first piece, only the
    // side point added next remains.
    if (!s.T2.empty()) s.T2.pop_back();
    s.T2.push_front(s.FarSide(e, q));
}

// The pieces that hold at least one pair, and a location moved onto them.
int Remap(const std::vector<int>& kept, int region) {
    // kept is in rising order, so the first entry not below region is the next piece with rows.
    // With 0, 2 and 3 kept, region 1 gives index 1 and region 5 gives the last, index 2. An empty
    // list would give -1, so callers rule that out first.
    for (int i = 0; i < (int)kept.size(); ++i)
        if (kept[i] >= region) return i;
    return (int)kept.size() - 1;
}

}  // namespace

void g_BuildRegionRows(const CList<tagRegionInfo*>& regions, CList<dPOINT>& travel1, CList<dPOINT>& travel2,
                       CList<dPOINT>& rows1, CList<dPOINT>& rows2, double capOverlapRows, double runLengthParam,
                       SIDE_LOCATION start, SIDE_LOCATION end) {
    // A piece without a pair has no rows and no middle: it is passed over, and a location on it
    // moves to the next piece that has rows.
    std::vector<Piece> pieces;
    std::vector<int> kept;
    // Counts null and empty records too, because the locations number the pieces by their place in
    // the original list.
    int index = 0;
    for (POSITION pos = regions.GetHeadPosition(); pos; ++index) {
        const tagRegionInfo* r = regions.GetNext(pos);
        if (!r) continue;
        Piece piece = ReadPiece(*r);
        if (piece.m() == 0) continue;
        pieces.push_back(std::move(piece));
        kept.push_back(index);
    }
    if (pieces.empty()) return;
    auto place = [&](SIDE_LOCATION& at) {
        const int i = Remap(kept, at.Region);
        // The old position belonged to a piece that was passed over, so the new piece is entered
        // at its first pair.
        if (kept[i] != at.Region) at.Position = 0;
        at.Region = i;
        // Forward and Backward index the pairs with this position unchecked, so it has to be a
        // valid pair by now.
        at.Position = std::clamp(at.Position, 0, pieces[i].m() - 1);
    };
    place(start);
    place(end);

    const double b = runLengthParam / 10.0;
    // Limited before the cast, because converting a double beyond the range of int is undefined. A
    // value that is not finite counts as 0, and 2.7 becomes 2, which gives one half row.
    const double ct = std::isfinite(capOverlapRows) ? std::clamp(capOverlapRows, -1e6, 1e6) : 0.0;
    ColumnPass pass(pieces, rows1, rows2, (int)std::trunc(ct), end.Side, b);
    // Compares the moved locations, so it must follow both place calls. Start and end on the same
    // pair count as forward.
    const bool forward =
        start.Region < end.Region || (start.Region == end.Region && start.Position <= end.Position);
    if (forward)
        Forward(pass, start, end, start.Position, end.Position);
    else
        Backward(pass, start, end, start.Position, end.Position);

    CList<dPOINT> T1, T2;
    for (const dPOINT& t : pass.T1) T1.AddTail(t);
    for (const dPOINT& t : pass.T2) T2.AddTail(t);
    CList<dPOINT> r1, r2;
    g_ResamplePolylineByStep(T1, r1, b);
    g_ResamplePolylineByStep(T2, r2, b);
    // Travel 1 keeps its first point, the start position, and loses its last, next to where rows1
    // begin. Travel 2 loses both ends, since rows sit on either side of it, so two points or fewer
    // add nothing.
    if (!r1.IsEmpty()) r1.RemoveTail();
    if (!r2.IsEmpty()) r2.RemoveHead();
    if (!r2.IsEmpty()) r2.RemoveTail();
    travel1.AddTail(&r1);
    travel2.AddTail(&r2);
}

// Prepares every piece, finds start and end on the prepared sides, then builds rows and travels
// and turns them into stitches. The records are used without a null test, so each has to be
// present. M and N receive the two row passes, K and L the travels that precede them.
void g_SewRegionColumn(CList<tagRegionInfo*>& regions, const FILL_REGION& region, const FILL_PARAM& fp,
                       const STITCH_PARAM& sp, double spacing, int mode, bool dropLastRowPoint, CList<dPOINT>* E,
                       CList<dPOINT>* F, ColumnStitches& col) {
    for (POSITION pos = regions.GetHeadPosition(); pos;) {
        tagRegionInfo* r = regions.GetNext(pos);
        g_PrepareRegionSides(*r, fp, sp, spacing, mode);
        if (E) g_AppendDPointList(r->Side1, *E, 1);
        if (F) g_AppendDPointList(r->Side2, *F, 1);
    }
    SIDE_LOCATION X, Y;
    // Has to wait until all pieces are prepared: the positions it returns are taken as pair
    // numbers, and preparing replaces the side points.
    g_FindRegionStartEnd(region.ptStart, region.ptEnd, regions, X, Y);
    CList<dPOINT> G, H, I, J;
    g_BuildRegionRows(regions, G, H, I, J, fp.dCapOverlapRows, (double)sp.nCommon1, X, Y);
    // Touches only the second row pass, and only before the turns are added, so the point dropped
    // is the end of the very last row.
    if (dropLastRowPoint && !J.IsEmpty()) J.RemoveTail();
    g_EmitRowsWithTurns(I, sp, col.M);
    g_EmitRowsWithTurns(J, sp, col.N);
    g_DPointListToStitches(G, 3, col.K, 1);
    g_DPointListToStitches(H, 3, col.L, 1);
}

}  // namespace tessaro
