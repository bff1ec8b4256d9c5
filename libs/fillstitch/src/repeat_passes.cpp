// Repeats: stitches sewn several times back and forth to make them heavier. The copies are new
// nodes inserted after the stretch they repeat and keep every byte of the records they copy.
#include <vector>

#include "fill_passes.h"

namespace tessaro {

namespace {

// Back-and-forth pairs that make a stretch sewn an odd number of times, at least n.
int PairCount(int n) {
    const int passes = n % 2 ? n : n + 1;
    return (passes - 1) / 2;
}

// Inserts after b the pairs (a, b); returns the position of the last inserted b.
POSITION RepeatSegment(CList<STITCH_PT>& stitches, POSITION b, int pairs) {
    POSITION a = b;
    stitches.GetPrev(a);
    const STITCH_PT first = stitches.GetAt(a), second = stitches.GetAt(b);
    for (int i = 0; i < pairs; ++i) {
        b = stitches.InsertAfter(b, first);
        b = stitches.InsertAfter(b, second);
    }
    return b;
}

// Walks the segments; with skipJoins the segment from a repeated one to the next is left alone.
void RepeatSegments(CList<STITCH_PT>& stitches, int n, bool skipJoins) {
    if (n < 2) return;
    const int pairs = PairCount(n);
    POSITION pos = stitches.GetHeadPosition();
    if (!pos) return;
    stitches.GetNext(pos);
    while (pos) {
        POSITION last = RepeatSegment(stitches, pos, pairs);
        pos = last;
        stitches.GetNext(pos);  // the next record that was in the list before
        if (skipJoins && pos) stitches.GetNext(pos);
    }
}

}  // namespace

void g_RepeatStitchGroups(CList<STITCH_PT>& stitches, const CList<GROUP_INFO>& rows, int k, int n) {
    if (n < 2) return;
    const int pairs = PairCount(n);
    int index = 0, lastRepeated = 0;
    // Every row is copied before anything is inserted: rows that share an end stitch would
    // otherwise copy the repeats of the row before them as well, growing without bound.
    std::vector<std::pair<POSITION, std::vector<STITCH_PT>>> repeats;
    for (POSITION g = rows.GetHeadPosition(); g; ++index) {
        const GROUP_INFO& row = rows.GetNext(g);
        if (index > 0 && index - lastRepeated <= k) continue;
        if (!row.First || !row.Last) continue;
        lastRepeated = index;

        std::vector<STITCH_PT> copies;
        bool closed = false;
        for (POSITION p = row.First; p;) {
            POSITION at = p;
            copies.push_back(stitches.GetNext(p));
            if (at == row.Last) {
                closed = true;
                break;
            }
        }
        if (!closed) continue;  // the row's last stitch does not follow its first
        repeats.emplace_back(row.Last, std::move(copies));
    }
    for (const auto& [last, copies] : repeats) {
        POSITION at = last;
        const int c = (int)copies.size();
        for (int i = 0; i < pairs; ++i) {
            for (int j = c - 2; j >= 0; --j) at = stitches.InsertAfter(at, copies[j]);
            for (int j = 1; j < c; ++j) at = stitches.InsertAfter(at, copies[j]);
        }
    }
}

void g_RepeatEveryStitchSegment(CList<STITCH_PT>& stitches, int n) { RepeatSegments(stitches, n, false); }

void g_RepeatAlternateSegments(CList<STITCH_PT>& stitches, int k, int n) { RepeatSegments(stitches, n, k == 0); }

}  // namespace tessaro
