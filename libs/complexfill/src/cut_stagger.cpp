/*
 * Lengthens no row; it adds needle points inside long stitches and offsets them by a repeating
 * pattern of five shifts. The stagger object carries the row count and a reference direction from
 * one call to the next, so rows have to be passed in sewing order. A splitting pass asks it for a
 * shift, then places the cuts between the two original points.
 */
#include "cut_stagger.h"

#include <algorithm>
#include <cmath>

#include "common/fillgeom.h"
#include "common/stitchgeom.h"

namespace plorwin {

namespace {

// Steps of up to an eighth of a piece: two steps between neighbours, one between rows up to
// three apart; the first row is cut in equal pieces.
const int kShift[5] = {0, 2, -1, 1, -2};

// An end piece grows by two steps at most: it stays within the longest stitch.
double Step(double piece, double longest) { return std::clamp((longest / piece - 1.0) / 2.0, 0.0, 0.125); }

}  // namespace

double CCutStagger::Next(double dx, double dy, double piece, double longest) {
    const double len = std::hypot(dx, dy);
    if (!(len > 0) || !(piece > 0) || !std::isfinite(len)) return 0.0;
    dx /= len;
    dy /= len;
    // Only the sign of the dot product counts. The flipped direction is what gets stored, so rows
    // sewn to and fro keep one common reference.
    const bool reversed = m_nRow > 0 && dx * m_dRefX + dy * m_dRefY < 0;
    if (reversed) dx = -dx, dy = -dy;
    m_dRefX = dx;
    m_dRefY = dy;
    // The count moves on only here, so a row rejected above uses up no shift. With piece 40 and
    // longest 48 a step is 0.1, and the second row gets 0.2.
    const double shift = kShift[m_nRow++ % 5] * Step(piece, longest);
    return reversed ? -shift : shift;
}

double CCutStagger::Again(double dx, double dy, double piece, double longest) const {
    if (m_nRow == 0) return 0.0;
    const double len = std::hypot(dx, dy);
    if (!(len > 0) || !(piece > 0) || !std::isfinite(len)) return 0.0;
    // Next has already advanced the count, hence the minus one.
    const double shift = kShift[(m_nRow - 1) % 5] * Step(piece, longest);
    return dx * m_dRefX + dy * m_dRefY < 0 ? -shift : shift;
}

namespace {

void SplitLong(CList<STITCH_PT>& stitches, double t, double l, CCutStagger& stagger, bool oneRow) {
    if (!(l > 1e-6)) return;
    POSITION pos = stitches.GetHeadPosition();
    if (!pos) return;
    bool rowShifted = false;
    POSITION prevPos = pos;
    stitches.GetNext(pos);
    while (pos) {
        const POSITION curPos = pos;
        const STITCH_PT a = stitches.GetAt(prevPos);
        // This moves pos on before anything is inserted, so new points are never split again.
        const STITCH_PT& b = stitches.GetNext(pos);
        const double len = g_DistOfTwoPtCplx(a.x, a.y, b.x, b.y);
        if (len > t) {
            const double k = g_LongStitchCuts(len, t, l);
            const bool jump = a.nMark == 2 && b.nMark == 2;
            double shift = 0.0;
            if (!jump && k >= 1) {
                const double dx = b.x - a.x, dy = b.y - a.y, piece = len / (k + 1);
                // Without oneRow each long sewn stitch counts as a row of its own.
                shift = oneRow && rowShifted ? stagger.Again(dx, dy, piece, t) : stagger.Next(dx, dy, piece, t);
                rowShifted = true;
            }
            POSITION at = prevPos;
            for (double i = 1; i <= k; i += 1) {
                STITCH_PT s;
                // With k = 2 and shift 0.25 the cuts lie at 1.25/3 and 2.25/3 of the stitch.
                s.x = a.x + (b.x - a.x) * (i + shift) / (k + 1);
                s.y = a.y + (b.y - a.y) * (i + shift) / (k + 1);
                s.nMark = jump ? 2 : 1;
                at = stitches.InsertAfter(at, s);
            }
        }
        prevPos = curPos;
    }
}

}  // namespace

void g_SplitLongStitchesStaggered(CList<STITCH_PT>& stitches, double t, double l) {
    CCutStagger stagger;
    SplitLong(stitches, t, l, stagger, false);
}

void g_SplitLongStitchesOfRow(CList<STITCH_PT>& row, double t, double l, CCutStagger& stagger) {
    SplitLong(row, t, l, stagger, true);
}

}  // namespace plorwin
