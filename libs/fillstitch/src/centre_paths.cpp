// A section's start and end rows and the two travel paths through its middle that lead to the first
// row of each part, for the default kinds and the zigzag, tatami and straight-line kinds.
#include <cmath>
#include <vector>

#include "fill_state.h"
#include "row_pairing.h"

namespace tessaro {

namespace {

std::vector<dPOINT> ToVector(const CList<dPOINT>& list) {
    std::vector<dPOINT> v;
    v.reserve((size_t)list.GetCount());
    for (POSITION p = list.GetHeadPosition(); p;) v.push_back(list.GetNext(p));
    return v;
}

double Dist(const dPOINT& a, const dPOINT& b) { return std::hypot(b.x - a.x, b.y - a.y); }
dPOINT Mid(const dPOINT& a, const dPOINT& b) { return dPOINT((a.x + b.x) / 2.0, (a.y + b.y) / 2.0); }

// Nearest point of a side; on a tie the lower index stays.
int Nearest(const std::vector<dPOINT>& side, const dPOINT& p, double& best) {
    int at = 0;
    best = Dist(side[0], p);
    for (size_t i = 1; i < side.size(); ++i) {
        const double d = Dist(side[i], p);
        if (d < best) {
            best = d;
            at = (int)i;
        }
    }
    return at;
}

// Nearest rows to start and end, a tie going to side B; a closed section whose four nearest rows
// are all 0 ends on its last row.
void FindEnds(const std::vector<dPOINT>& A, const std::vector<dPOINT>& B, bool closed, int indices[4],
              const dPOINT& start, const dPOINT& end) {
    const int n = (int)A.size();
    double dsA, deA, dsB, deB;
    const int sA = Nearest(A, start, dsA), eA0 = Nearest(A, end, deA);
    const int sB = Nearest(B, start, dsB), eB0 = Nearest(B, end, deB);
    int eA = eA0, eB = eB0;
    if (closed && sA == 0 && eA0 == 0 && sB == 0 && eB0 == 0) eA = eB = n - 1;
    if (dsB > dsA) indices[0] = sA;
    else indices[2] = sB;
    if (deB > deA) indices[1] = eA;
    else indices[3] = eB;
}

struct Section {
    std::vector<dPOINT> A, B;
    int n = 0, s = -1, e = -1;
    bool startOnA = false, endOnA = false;

    void Read(const int indices[4]) {
        s = indices[0] != -1 ? indices[0] : indices[2];
        e = indices[1] != -1 ? indices[1] : indices[3];
        startOnA = indices[0] != -1;
        endOnA = indices[1] != -1;
    }
    const std::vector<dPOINT>& StartSide() const { return startOnA ? A : B; }
    const std::vector<dPOINT>& StartOther() const { return startOnA ? B : A; }
    const std::vector<dPOINT>& EndSide() const { return endOnA ? A : B; }
    const std::vector<dPOINT>& Opposite() const { return endOnA ? B : A; }
};

bool ReadSection(const CList<dPOINT>& sideA, const CList<dPOINT>& sideB, Section& sec) {
    if (sideA.IsEmpty() || sideA.GetCount() != sideB.GetCount()) return false;
    sec.A = ToVector(sideA);
    sec.B = ToVector(sideB);
    sec.n = (int)sec.A.size();
    return true;
}

bool EndsMeet(const Section& sec) {
    return Dist(sec.A.front(), sec.A.back()) < 10.0 && Dist(sec.B.front(), sec.B.back()) < 10.0;
}

// How a row's travel point is placed: the row's midpoint, or b in from one side when random
// variation and the offset switch are both on.
struct PathPoint {
    int offsetSwitch = 0;
    double b = 0.0;
    int towards = 0;  // 0 midpoint, 1 from A towards B, 2 from B towards A

    dPOINT operator()(const Section& sec, int j) const {
        const dPOINT &a = sec.A[j], &bp = sec.B[j];
        if (towards != 0 && Dist(a, bp) > b && g_RandomSwitch != 0 && offsetSwitch != 0) {
            dPOINT p;
            if (towards == 1) g_GetPointToward(a, bp, b, p);
            else g_GetPointToward(bp, a, b, p);
            return dPOINT(p.x, p.y);
        }
        return Mid(a, bp);
    }
};

// The travel points of rows from .. to, walked in one direction only: a range that is empty in that
// direction adds nothing, so a start or end next to the far row runs straight to the far point.
void AddRowsUp(CList<dPOINT>& path, const Section& sec, const PathPoint& point, int from, int to) {
    for (int j = from; j <= to; ++j) path.AddTail(point(sec, j));
}
void AddRowsDown(CList<dPOINT>& path, const Section& sec, const PathPoint& point, int from, int to) {
    for (int j = from; j >= to; --j) path.AddTail(point(sec, j));
}

void DropHead(CList<dPOINT>& list) {
    if (!list.IsEmpty()) list.RemoveHead();
}
void DropTail(CList<dPOINT>& list) {
    if (!list.IsEmpty()) list.RemoveTail();
}

void AppendTravel(const CList<dPOINT>& points, CList<STITCH_PT>& out) { g_DPointListToStitches(points, 3, out, 1); }

CList<dPOINT> ResampleWhole(const CList<dPOINT>& path, double step) {
    CList<dPOINT> out;
    if (!path.IsEmpty()) g_ResamplePolylineByStep(path, out, step);
    return out;
}

// The travels before each part's rows: the first leads from the start to where the first part's
// rows begin, on the side opposite the end (a start already across from it only crosses its own
// row); the second from the end side's point e to the far row the second part begins on.
// With to given, the first leads there instead (where an underlay begins), still through the middle.
void FirstTravel(const Section& sec, const PathPoint& point, CList<dPOINT>& first, const dPOINT* to = nullptr) {
    const int n = sec.n, s = sec.s, e = sec.e;
    const dPOINT startV = sec.StartSide()[s];
    if (e < s && s < n - 1) {
        first.AddTail(startV);
        AddRowsUp(first, sec, point, s + 1, n - 2);
        first.AddTail(to ? *to : sec.Opposite()[n - 1]);
    } else if (e >= s && s > 0) {
        first.AddTail(startV);
        AddRowsDown(first, sec, point, s - 1, 1);
        first.AddTail(to ? *to : sec.Opposite()[0]);
    } else if (sec.startOnA == sec.endOnA) {
        first.AddTail(startV);
        first.AddTail(to ? *to : sec.StartOther()[s]);
    }
}
void SecondTravel(const Section& sec, const PathPoint& point, CList<dPOINT>& second) {
    const int n = sec.n, s = sec.s, e = sec.e;
    if (e < s && e > 0) {
        second.AddTail(sec.EndSide()[e]);
        AddRowsDown(second, sec, point, e - 1, 1);
        second.AddTail(sec.EndSide()[0]);
    } else if (e >= s && e < n - 1) {
        second.AddTail(sec.EndSide()[e]);
        AddRowsUp(second, sec, point, e + 1, n - 2);
        second.AddTail(sec.EndSide()[n - 1]);
    }
}

}  // namespace

void g_FindSectionEndIndices(const CList<dPOINT>& sideA, const CList<dPOINT>& sideB, BYTE closed, int indices[4],
                             dPOINT start, dPOINT end) {
    Section sec;
    if (!ReadSection(sideA, sideB, sec)) return;
    FindEnds(sec.A, sec.B, closed != 0, indices, start, end);
    if (!closed) return;
    sec.Read(indices);
    const int n = sec.n;
    int s = sec.s, e = sec.e;
    if (s == 0 && e == 0) e = n - 1;
    if (s == n - 1 && e == n - 1) s = 0;
    if (s == e && s == n - 2) s = 0;
    indices[sec.startOnA ? 0 : 2] = s;
    indices[sec.endOnA ? 1 : 3] = e;
}

void g_ResampleEndSegments(const CList<dPOINT>& polyline, CList<dPOINT>& out, double step) {
    const std::vector<dPOINT> p = ToVector(polyline);
    if (p.size() < 2) return;
    CList<dPOINT> result;
    auto piece = [&](size_t from, size_t to) {
        CList<dPOINT> in, divided;
        for (size_t k = from; k <= to; ++k) in.AddTail(p[k]);
        g_ResamplePolylineByStep(in, divided, step);
        DropTail(result);  // the joint appears once
        result.AddTail(&divided);
    };
    const size_t n = p.size();
    piece(0, 1);
    if (n >= 3) {
        piece(1, n - 2);
        piece(n - 2, n - 1);
    }
    for (POSITION pos = result.GetHeadPosition(); pos;) result.GetNext(pos).nType = 3;
    out.AddTail(&result);
}

void g_BuildSectionCentrePath(const CList<dPOINT>& sideA, const CList<dPOINT>& sideB, BYTE closed, int offsetSwitch,
                              BYTE sawtoothOn, int sawtoothSide, CList<STITCH_PT>& path1, CList<STITCH_PT>& path2,
                              int indices[4], dPOINT start, dPOINT end, double step, double offset,
                              const dPOINT* firstTo) {
    Section sec;
    if (!ReadSection(sideA, sideB, sec)) return;
    const BYTE isClosed = closed ? closed : (EndsMeet(sec) ? 1 : 0);
    g_FindSectionEndIndices(sideA, sideB, isClosed, indices, start, end);
    sec.Read(indices);

    PathPoint point{offsetSwitch, offset, 1};
    if (sawtoothOn) point.towards = sawtoothSide == 1 ? 2 : sawtoothSide == 2 ? 1 : 0;

    CList<dPOINT> first, second;
    FirstTravel(sec, point, first, firstTo);
    SecondTravel(sec, point, second);

    CList<dPOINT> r1, r2;
    g_ResampleEndSegments(first, r1, step);
    g_ResampleEndSegments(second, r2, step);
    DropTail(r1);
    DropTail(r2);
    DropHead(r2);
    AppendTravel(r1, path1);
    AppendTravel(r2, path2);
}

void g_BuildTatamiCentrePath(const CList<dPOINT>& sideA, const CList<dPOINT>& sideB, const FILL_REGION& region,
                             int offsetSwitch, CList<STITCH_PT>& path1, CList<STITCH_PT>& path2, int indices[4],
                             double step, double offset) {
    Section sec;
    if (!ReadSection(sideA, sideB, sec)) return;
    const BYTE isClosed = region.bClosed ? region.bClosed : (EndsMeet(sec) ? 1 : 0);
    g_FindSectionEndIndices(sideA, sideB, isClosed, indices, region.ptStart, region.ptEnd);
    sec.Read(indices);
    const int s = sec.s, e = sec.e;
    const PathPoint point{offsetSwitch, offset, 1};

    // Each path ends where its part's first row begins, so no row sews back over it: the first
    // part's rows start on the side opposite the end, the second part's on the end side. A start
    // already on that point needs no path; an end on a far row leaves no second part to lead to.
    CList<dPOINT> first, second;
    FirstTravel(sec, point, first);
    SecondTravel(sec, point, second);

    CList<dPOINT> r1, r2;
    g_ResampleEndSegments(first, r1, step);
    g_ResampleEndSegments(second, r2, step);
    DropTail(r1);
    if (e < s && e > 0) DropTail(r2);
    if (e != s) DropHead(r2);
    AppendTravel(r1, path1);
    AppendTravel(r2, path2);
}

void g_BuildZigzagCentrePath(const CList<dPOINT>& sideA, const CList<dPOINT>& sideB, BYTE closed, int offsetSwitch,
                             int indices[4], CList<STITCH_PT>& path1, CList<STITCH_PT>& path2, dPOINT cornerB,
                             dPOINT start, dPOINT end, double step, double offset) {
    Section sec;
    if (!ReadSection(sideA, sideB, sec) || sec.n == 1) return;
    FindEnds(sec.A, sec.B, closed != 0, indices, start, end);
    sec.Read(indices);
    const int n = sec.n, s = sec.s;
    const bool singleExtreme = s == sec.e && (s == 0 || s == n - 1);
    // A closed section with both ends on row 0 travels all the way round; its rows still end on 0.
    const int e = closed && s == 0 && sec.e == 0 ? n - 1 : sec.e;
    const auto &A = sec.A, &B = sec.B;
    const PathPoint point{offsetSwitch, offset, 1};
    const dPOINT bc(cornerB.x, cornerB.y);

    CList<dPOINT> first;
    bool dropFirstTail = false;
    if (e < s) {
        if (s <= n - 2) {
            first.AddTail(sec.StartSide()[s]);
            AddRowsUp(first, sec, point, s + 1, n - 2);
            first.AddTail(A[n - 1]);
        } else if (!sec.startOnA) {
            first.AddTail(B[n - 1]);
            first.AddTail(A[n - 1]);
            dropFirstTail = true;
        }
    } else {
        if (s >= 2) {
            first.AddTail(sec.StartSide()[s]);
            AddRowsDown(first, sec, point, s - 1, 1);
            first.AddTail(A[0]);
        } else if (s == 1) {
            first.AddTail(A[0]);
        } else if (!sec.startOnA && path1.IsEmpty()) {
            first.AddTail(bc);
            first.AddTail(A[0]);
            dropFirstTail = true;
        }
    }

    CList<dPOINT> second;
    bool dropSecondHead = false, dropSecondTail = false;
    if (e < s) {
        if (e >= 1) {
            second.AddTail(sec.EndSide()[e]);
            AddRowsDown(second, sec, point, e - 1, 1);
            second.AddTail(A[0]);
            dropSecondHead = dropSecondTail = true;
        } else if (!sec.endOnA) {
            second.AddTail(A[0]);
            second.AddTail(bc);
        }
    } else if (singleExtreme && e == 0) {
        AddRowsUp(second, sec, point, 0, n - 2);
        second.AddTail(A[n - 1]);
        dropSecondHead = dropSecondTail = true;
    } else if (e <= n - 2) {
        // e = n - 2 follows the same rule: the inner points from the end vertex to A[n - 1].
        second.AddTail(sec.EndSide()[e]);
        AddRowsUp(second, sec, point, e + 1, n - 2);
        second.AddTail(A[n - 1]);
        dropSecondHead = dropSecondTail = true;
    } else if (!sec.endOnA) {
        second.AddTail(A[n - 1]);
        second.AddTail(B[n - 1]);
        dropSecondHead = true;
    }

    CList<dPOINT> r1 = ResampleWhole(first, step), r2 = ResampleWhole(second, step);
    if (dropFirstTail) DropTail(r1);
    if (dropSecondHead) DropHead(r2);
    if (dropSecondTail) DropTail(r2);
    AppendTravel(r1, path1);
    AppendTravel(r2, path2);
}

void g_BuildStraightCentrePath(const CList<dPOINT>& sideA, const CList<dPOINT>& sideB, const FILL_REGION& region,
                               CList<STITCH_PT>& path1, CList<STITCH_PT>& path2, int indices[4], double step) {
    Section sec;
    if (!ReadSection(sideA, sideB, sec)) return;
    FindEnds(sec.A, sec.B, region.bClosed != 0, indices, region.ptStart, region.ptEnd);
    sec.Read(indices);
    const int n = sec.n, s = sec.s, e = sec.e;
    const PathPoint point;
    const auto& startSide = sec.StartSide();
    const auto& endSide = sec.EndSide();
    const int far1 = e < s ? n - 1 : 0, far2 = e < s ? 0 : n - 1;

    // The first part's rows begin on the side from which they reach the end on its own side; a start
    // on the far row crosses it when that is the other side.
    const bool firstOnA = g_StraightLineFirstRowOnA(indices, n);
    CList<dPOINT> first;
    if (s != far1) {
        first.AddTail(startSide[s]);
        if (e < s)
            AddRowsUp(first, sec, point, s + 1, n - 2);
        else
            AddRowsDown(first, sec, point, s - 1, 1);
    } else if (firstOnA != sec.startOnA) {
        first.AddTail(startSide[s]);
    }
    first.AddTail((firstOnA ? sec.A : sec.B)[far1]);

    // The first part ends on the end vertex. The second, when rows lie beyond the end row, begins on
    // the far row on the side its alternation counts back to from there.
    const int m = e < s ? e : n - 1 - e;
    CList<dPOINT> second;
    if (m > 0) {
        const bool xOnA = (m % 2 == 0) == sec.endOnA;
        second.AddTail(endSide[e]);
        if (e < s)
            AddRowsDown(second, sec, point, e - 1, 1);
        else
            AddRowsUp(second, sec, point, e + 1, n - 2);
        second.AddTail((xOnA ? sec.A : sec.B)[far2]);
    }

    CList<dPOINT> r1 = ResampleWhole(first, step), r2 = ResampleWhole(second, step);
    DropTail(r1);
    DropHead(r2);
    DropTail(r2);
    AppendTravel(r1, path1);
    AppendTravel(r2, path2);
}

}  // namespace tessaro
