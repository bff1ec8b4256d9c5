// The side-line builder: the prepared centre line walked point by point, joints cleaned, closed
// lines closed, shared midpoints marked, and the result handed out with its corner marks.
#include <cmath>
#include <vector>

#include "fill_dispatch.h"
#include "side_lines.h"

namespace tessaro {

namespace {

constexpr double kQuarter = 3.14159265358979323846 / 2.0;

bool Agree(const dPOINT& p, const dPOINT& q) { return std::fabs(p.x - q.x) <= 1e-6 && std::fabs(p.y - q.y) <= 1e-6; }

double Dist(const dPOINT& p, const dPOINT& q) { return std::hypot(q.x - p.x, q.y - p.y); }

// Closes a work list of a closed line: the joint at the start goes to the end, and the line ends
// where it starts.
void CloseWorkList(CList<dPOINT>& s) {
    if (s.IsEmpty()) return;
    if (s.GetCount() > 1 && Agree(s.GetTail(), s.GetHead())) s.RemoveTail();
    // At most one turn: a list without a key point is left in its order.
    for (INT_PTR n = s.GetCount(); n > 0; --n) {
        const dPOINT p = s.RemoveHead();
        s.AddTail(p);
        if (p.bSelect == 0) break;
    }
    if (!Agree(s.GetTail(), s.GetHead())) s.AddTail(s.GetHead());
}

// Trims one closed side where its start and end overlap.
void CloseLoop(CList<dPOINT>& list) {
    std::vector<dPOINT> S;
    for (POSITION p = list.GetHeadPosition(); p;) S.push_back(list.GetNext(p));
    const size_t n = S.size();
    const size_t half = n / 2;
    for (size_t i = 0; i < half && i + 1 < n; ++i) {
        const dPOINT &s0 = S[i], &s1 = S[i + 1];
        size_t j = (i == 0 && Agree(S[n - 1], S[0])) ? 1 : 0;
        for (; j < half && j + 2 <= n; ++j) {
            const dPOINT &e0 = S[n - 1 - j], &e1 = S[n - 2 - j];
            if (Agree(s0, e0) || Agree(s0, e1) || Agree(s1, e0) || Agree(s1, e1)) return;
            dPOINT x;
            if (!g_GetSegmentCrossing(s0, s1, e0, e1, x)) continue;
            std::vector<dPOINT> kept;
            const dPOINT X(x.x, x.y);
            kept.push_back(X);
            if (n >= (i + 1) + (j + 1)) kept.insert(kept.end(), S.begin() + (long)(i + 1), S.end() - (long)(j + 1));
            kept.push_back(X);
            CList<dPOINT> fresh;
            for (const dPOINT& p : kept) fresh.AddTail(p);
            list.RemoveAll();
            list.AddTail(&fresh);
            return;
        }
    }
}

// One run of a side from the cursor to the next key point: its midpoint and the length after it.
struct Run {
    POSITION mid = nullptr;
    double after = 0.0;
    POSITION end = nullptr;  // the key point that ends it; null when the side ran out
};

Run WalkRun(CList<dPOINT>& s, POSITION cursor) {
    Run r;
    POSITION p = cursor;
    while (p) {
        POSITION next = p;
        const dPOINT& P = s.GetNext(next);
        if (!next) return r;
        const dPOINT& N = s.GetAt(next);
        if (r.mid) r.after += Dist(P, N);
        if (N.bSelect == 0) {
            r.end = next;
            return r;
        }
        if (!r.mid && N.bSelect == 1) r.mid = next;
        p = next;
    }
    return r;
}

void Output(const CList<dPOINT>& work, CList<dPOINT>& out) {
    for (POSITION p = work.GetHeadPosition(); p;) {
        const bool firstPoint = p == work.GetHeadPosition();
        const dPOINT& q = work.GetNext(p);
        if (firstPoint)
            out.AddTail(dPOINT(q.x, q.y, q.nType, 0));
        else
            out.AddTail(dPOINT(q.x, q.y, 0, q.bSelect == 0 && p ? 4 : 0));
    }
}

void BuildSides(const CList<dPOINT>& centre, bool closed, CList<dPOINT>& side1, CList<dPOINT>& side2, double a,
                double b, double step, bool& built) {
    built = false;
    CList<dPOINT> L;
    g_PrepareCentreLine(centre, closed, step, L);
    if (L.GetCount() < 2) return;
    std::vector<dPOINT> P;
    for (POSITION p = L.GetHeadPosition(); p;) P.push_back(L.GetNext(p));
    const size_t n = P.size();

    CList<dPOINT> sideB, sideA;
    if (closed)
        g_JoinSidesAtVertex(sideB, sideA, P[n - 1], P[0], P[1], a, b);
    else
        g_OffsetSidesAtPoint(sideB, sideA, P[0], P[1], a, b);
    for (size_t i = 1; i + 1 < n; ++i) {
        if (P[i].bSelect == 0)
            g_JoinSidesAtVertex(sideB, sideA, P[i - 1], P[i], P[i + 1], a, b);
        else
            g_OffsetSidesAtPoint(sideB, sideA, P[i], P[i + 1], a, b);
    }
    const dPOINT& V = P[n - 2];
    const dPOINT& C = P[n - 1];
    if (!closed) {
        const double t = g_GetDirAngle(V, C);
        sideB.AddTail(dPOINT(C.x + b * std::cos(t + kQuarter), C.y + b * std::sin(t + kQuarter)));
        sideA.AddTail(dPOINT(C.x + a * std::cos(t - kQuarter), C.y + a * std::sin(t - kQuarter)));
    } else {
        if (C.bSelect == 0)
            g_JoinSidesAtVertex(sideB, sideA, V, C, P[0], a, b);
        else
            g_OffsetSidesAtPoint(sideB, sideA, C, P[0], a, b);
        CloseWorkList(sideB);
        CloseWorkList(sideA);
    }
    g_CleanSideJoints(sideB, sideA, closed);
    if (closed) g_CloseSideLoops(sideB, sideA);
    g_MarkPairedMidpoints(sideB, sideA, 0.5);

    CList<dPOINT> out1, out2;
    Output(sideA, out1);
    Output(sideB, out2);
    side1.AddTail(&out1);
    side2.AddTail(&out2);
    built = true;
}

}  // namespace

void g_CloseSideLoops(CList<dPOINT>& sideB, CList<dPOINT>& sideA) {
    CloseLoop(sideB);
    CloseLoop(sideA);
}

void g_MarkPairedMidpoints(CList<dPOINT>& sideB, CList<dPOINT>& sideA, double ratio) {
    if (ratio > 1.0) return;
    POSITION cb = sideB.GetHeadPosition(), ca = sideA.GetHeadPosition();
    while (cb && ca) {
        const Run rb = WalkRun(sideB, cb), ra = WalkRun(sideA, ca);
        if (rb.after > 0 && ra.after > 0 && ratio == 0.5 && rb.end && ra.end) {
            sideB.GetAt(rb.mid).bSelect = 0;
            sideA.GetAt(ra.mid).bSelect = 0;
        }
        cb = rb.end;
        ca = ra.end;
    }
}

void g_GetCentricSideLines(const CList<dPOINT>& centre, bool closed, FILL_REGION& region, CList<dPOINT>& side1,
                           CList<dPOINT>& side2, double a, double b, double step) {
    CList<dPOINT> s1, s2;
    bool built = false;
    BuildSides(centre, closed, s1, s2, a, b, step, built);
    if (!built) return;
    g_RoundCentricSides(s1, s2, region);
    side1.AddTail(&s1);
    side2.AddTail(&s2);
}

void g_GetCentricSideLines2(const CList<dPOINT>& centre, bool closed, CList<dPOINT>& side1, CList<dPOINT>& side2,
                            double a, double b, double step) {
    bool built = false;
    BuildSides(centre, closed, side1, side2, a, b, step, built);
}

namespace {
// The display export and the centre-input handlers reach the builder through the routine table.
[[maybe_unused]] const bool g_SideLinesInstalled = (g_FillRoutines().sideLines = g_GetCentricSideLines, true);
}  // namespace

}  // namespace tessaro
