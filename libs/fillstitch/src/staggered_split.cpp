// Automatic split of long satin rows. The first cut of each long row moves in a six-row rhythm
// (base, 3 base, 3 base, base, 5 base, 5 base before the regular cut) so that the added needle
// points do not line up across the fill; a short row starts the rhythm again.
#include <algorithm>
#include <cmath>
#include <vector>

#include "afx.h"
#include "common/fillgeom.h"
#include "common/stitchgeom.h"
#include "fill_passes.h"

namespace tessaro {

namespace {

const double kMaxPieces = 1e8;  // more points than any list here can hold
const int kRhythm[6] = {1, 3, 3, 1, 5, 5};

double Dist(double ax, double ay, double bx, double by) { return g_DistOfTwoPtFill(ax, ay, bx, by); }

// The integer part of q, plus 1 when the fraction is above one half.
int RoundedPieces(double q) {
    if (q > kMaxPieces) AfxThrowMemoryException();
    const double whole = std::floor(q);
    return (int)whole + (q - whole > 0.5 ? 1 : 0);
}

}  // namespace

void g_SplitLongRowsStaggered(CList<STITCH_PT>& stitches, const CList<GROUP_INFO>& rows, double maxLength,
                              double minLength) {
    if (stitches.IsEmpty()) return;
    bool longMinimum = false;
    if (minLength > maxLength) {
        maxLength = minLength;
        longMinimum = true;
    }
    if (!(maxLength > 1e-6)) return;  // no length to split at
    const double half = maxLength * 0.5;

    int i = 0;
    bool inRun = false;
    double base = 0;
    for (POSITION g = rows.GetHeadPosition(); g;) {
        const GROUP_INFO& row = rows.GetNext(g);
        if (!row.First || !row.Last) continue;
        const STITCH_PT p = stitches.GetAt(row.First);
        const STITCH_PT q = stitches.GetAt(row.Last);
        const double len = Dist(p.x, p.y, q.x, q.y);
        if (!(len > maxLength)) {
            i = 0;
            inRun = false;
            continue;
        }
        const double r = longMinimum ? len - half : len + half;
        const int n = RoundedPieces(r / maxLength);
        if (i == 0 && !inRun) {
            inRun = true;
            base = len / (n * 20.0);
        }
        double offset = kRhythm[i] * base;
        const double piece = len / n;
        if (offset > piece) offset = len / (n * 20.0);
        if (n == 2 && minLength > piece - offset) offset = 0;

        POSITION at = row.First;
        double prevX = p.x, prevY = p.y;
        for (int j = 1; j < n; ++j) {
            const double f = (j * piece - offset) / len;
            const double x = p.x + (q.x - p.x) * f, y = p.y + (q.y - p.y) * f;
            if (Dist(prevX, prevY, x, y) > minLength && Dist(x, y, q.x, q.y) > minLength)
                at = stitches.InsertAfter(at, STITCH_PT(x, y, 0, 1));
            prevX = x;
            prevY = y;
        }
        i = (i + 1) % 6;
    }
}

namespace {

// Shifts of the cuts, in steps of up to an eighth of a piece: two steps between neighbours, one
// between rows up to three apart; the first row is cut in equal pieces.
const int kCutShift[5] = {0, 2, -1, 1, -2};

// An end piece grows by two steps at most, so it stays within the longest stitch t.
double CutStep(double piece, double t) { return std::clamp((t / piece - 1.0) / 2.0, 0.0, 0.125); }

}  // namespace

void g_SplitLongRowStitchesStaggered(CList<STITCH_PT>& stitches, const CList<GROUP_INFO>& rows, double t, double l) {
    if (!(l > 1e-6)) return;
    size_t n = 0;
    double refX = 0, refY = 0;
    for (POSITION g = rows.GetHeadPosition(); g;) {
        const GROUP_INFO& row = rows.GetNext(g);
        if (!row.First || !row.Last || row.First == row.Last) continue;
        // Last has to follow First, or it is no row of this list.
        std::vector<POSITION> at;
        for (POSITION pos = row.First; pos; stitches.GetNext(pos)) {
            at.push_back(pos);
            if (pos == row.Last) break;
        }
        if (at.back() != row.Last) continue;
        int shiftIndex = -1;
        for (size_t i = 1; i < at.size(); ++i) {
            const STITCH_PT a = stitches.GetAt(at[i - 1]), b = stitches.GetAt(at[i]);
            const double len = g_DistOfTwoPtCplx(a.x, a.y, b.x, b.y);
            if (!(len > t) || (a.nMark == 2 && b.nMark == 2)) continue;
            const double k = g_LongStitchCuts(len, t, l);
            if (k < 1) continue;
            const double dx = (b.x - a.x) / len, dy = (b.y - a.y) / len;
            if (shiftIndex < 0) {
                // The shifts lie along the rows' common direction: a row that runs against the
                // one before is measured from its far end.
                const bool reversed = n > 0 && dx * refX + dy * refY < 0;
                refX = reversed ? -dx : dx;
                refY = reversed ? -dy : dy;
                shiftIndex = (int)(n++ % 5);
            }
            double shift = kCutShift[shiftIndex] * CutStep(len / (k + 1), t);
            if (dx * refX + dy * refY < 0) shift = -shift;
            POSITION after = at[i - 1];
            for (double j = 1; j <= k; j += 1)
                after = stitches.InsertAfter(after, STITCH_PT(a.x + (b.x - a.x) * (j + shift) / (k + 1),
                                                              a.y + (b.y - a.y) * (j + shift) / (k + 1), 0, 1));
        }
    }
}

}  // namespace tessaro
