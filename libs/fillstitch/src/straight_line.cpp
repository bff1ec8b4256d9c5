// The straight-line fill: single stitches from side to side, each row joined to the next along the
// side where it ends, in two parts that meet at the end row.
#include <algorithm>
#include <cmath>
#include <vector>

#include "row_pairing.h"

namespace tessaro {

namespace {

// The list as stitches: its first point, then every leg in equal stitches of at most length.
void LegsToStitches(const std::vector<dPOINT>& pts, double length, CList<STITCH_PT>& out) {
    if (pts.empty()) return;
    out.AddTail(STITCH_PT(pts[0].x, pts[0].y, 0, 1));
    const bool divide = length > 1e-6 && std::isfinite(length);
    for (size_t i = 1; i < pts.size(); ++i) {
        const dPOINT &a = pts[i - 1], &b = pts[i];
        const double d = std::hypot(b.x - a.x, b.y - a.y);
        if (!(d > 1e-6)) continue;
        int n = 1;
        if (divide) {
            const double h = (d + length / 2.0) / length;
            double whole = std::trunc(h);
            if (h - whole > 0.5) whole += 1.0;
            n = std::max(1, g_CheckedRowCount(whole));
        }
        for (int k = 1; k <= n; ++k)
            out.AddTail(STITCH_PT(a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n, 0, 1));
    }
}

}  // namespace

bool g_StraightLineFirstRowOnA(const int indices[4], int n) {
    const int s = indices[0] >= 0 ? indices[0] : indices[2];
    const int e = std::clamp(indices[1] >= 0 ? indices[1] : indices[3], 0, std::max(n - 1, 0));
    const bool endOnA = indices[1] >= 0;
    const int rows = e < s ? n - e : e + 1;
    // An even count of rows ends on the side it began on.
    return (rows % 2 == 0) == endOnA;
}

void g_CreateStraightLineStitch(const int indices[4], CList<STITCH_PT>& out1, CList<STITCH_PT>& out2, double length,
                                const CList<dPOINT>& side1, const CList<dPOINT>& side2) {
    if (side1.IsEmpty() || side1.GetCount() != side2.GetCount()) return;
    std::vector<dPOINT> a, b;
    for (POSITION p = side1.GetHeadPosition(); p;) a.push_back(side1.GetNext(p));
    for (POSITION p = side2.GetHeadPosition(); p;) b.push_back(side2.GetNext(p));
    const int n = (int)a.size();
    const int s = indices[0] >= 0 ? indices[0] : indices[2];
    const int e = std::clamp(indices[1] >= 0 ? indices[1] : indices[3], 0, n - 1);

    // The first list starts where the first travel run stops: on the side from which its rows
    // reach the end row on the end's side, so the fill stops at the end.
    const bool firstOnA = g_StraightLineFirstRowOnA(indices, n);
    std::vector<dPOINT> first;
    auto addRow = [&](std::vector<dPOINT>& list, int row, bool fromA) {
        list.push_back(fromA ? a[row] : b[row]);
        list.push_back(fromA ? b[row] : a[row]);
    };
    std::vector<int> firstRows, secondRows;
    if (e < s) {
        for (int i = n - 1; i >= e; --i) firstRows.push_back(i);
        for (int j = 0; j < e; ++j) secondRows.push_back(j);
    } else {
        for (int j = 0; j <= e; ++j) firstRows.push_back(j);
        for (int i = n - 1; i > e; --i) secondRows.push_back(i);
    }
    bool onA = firstOnA;
    for (int row : firstRows) {
        addRow(first, row, onA);
        onA = !onA;
    }
    // The second list ends on the side where the first stopped, so it closes on the first's last
    // point; its alternation is counted back from there.
    std::vector<dPOINT> second;
    if (!secondRows.empty()) {
        const bool endOnA = (firstRows.size() % 2 == 0) == firstOnA;
        const size_t m = secondRows.size();
        for (size_t k = 0; k < m; ++k) {
            // The row just before the end row ends on endOnA; each earlier one on the other side.
            const bool rowEndsOnA = ((m - 1 - k) % 2 == 0) == endOnA;
            addRow(second, secondRows[k], !rowEndsOnA);
        }
        second.push_back(first.back());
    }
    CList<STITCH_PT> r1, r2;
    LegsToStitches(first, length, r1);
    LegsToStitches(second, length, r2);
    out1.AddTail(&r1);
    out2.AddTail(&r2);
}

}  // namespace tessaro
