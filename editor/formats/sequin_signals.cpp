/*
 * Converts a design's stitches between feeder combination codes and runs of drop records, in both
 * directions. Preparing normalises codes and signals in a first walk, then drops needless off/on
 * pairs in a second that relies on signals already alternating. Merging counts each run back into
 * a code, and one table serves both ways because a run is as long as its mask.
 */
#include "formats/sequin_signals.h"

namespace {

bool IsJumpKind(int kind) { return kind == 2 || kind == 3 || kind == 5; }

// Combination code by feeder mask 1..15.
constexpr int kCodeByMask[16] = {0, 30, 31, 45, 32, 46, 47, 48, 33, 49, 50, 51, 52, 53, 54, 55};

// Takes codes 70 to 84 only. 70 to 76 map to entries 0 to 6 and the rest cycle through 7 to 10, so
// 84 gives 7 + 7 % 4 = 10, the last entry.
int BeadTableIndex(int code)
{
    if (code <= 76) return code - 70;
    return 7 + (code - 77) % 4;  // 77 and 81 share entry 7, 78 and 82 entry 8, ...
}

}  // namespace

int g_SequinFeederMask(int code)
{
    // Starts at 1 because entry 0 holds 0, and a stitch without a code must not match.
    for (int mask = 1; mask < 16; ++mask)
        if (kCodeByMask[mask] == code) return mask;
    return 0;
}

int g_SequinFeederCode(int mask) { return mask >= 1 && mask <= 15 ? kCodeByMask[mask] : 0; }

void g_PrepareSequinSignals(CStitchPosList& stitches, const int sequinReplace[11], const int beadReplace[11])
{
    // Codes replaced and sections expanded in one walk: each stitch needs only its own code.
    bool on = false;
    for (POSITION p = stitches.GetHeadPosition(); p;) {
        POSITION at = p;
        CStitchPos& s = stitches.GetNext(p);
        if (s.nAttrCode >= 34 && s.nAttrCode <= 44) s.nAttrCode = (BYTE)sequinReplace[s.nAttrCode - 34];
        else if (s.nAttrCode >= 70 && s.nAttrCode <= 84) s.nAttrCode = (BYTE)beadReplace[BeadTableIndex(s.nAttrCode)];
        // The signal is handled before the code, so a combination on the switching-on stitch
        // counts as inside and one on the switching-off stitch as outside.
        if (g_IsSequinOnSignal(s.nFuncCode)) {
            if (on) s.nFuncCode = 0;
            on = true;
        } else if (g_IsSequinOffSignal(s.nFuncCode)) {
            if (!on) s.nFuncCode = 0;
            on = false;
        }
        const int mask = g_SequinFeederMask(s.nAttrCode);
        if (!mask) continue;
        if (!on) {
            s.nAttrCode = 0;
            continue;
        }
        // Code 48 has mask 7, so this stitch and six inserted drops make a run of seven.
        s.nAttrCode = 30;
        CStitchPos drop(s.x, s.y);
        drop.nStitchKind = 5;
        // Inserted after the stitch and before p, so the walk never meets them.
        for (int i = 1; i < mask; ++i) at = stitches.InsertAfter(at, drop);
    }

    POSITION off = nullptr;
    bool jumped = false;
    for (POSITION p = stitches.GetHeadPosition(); p;) {
        POSITION at = p;
        const CStitchPos& s = stitches.GetNext(p);
        if (g_IsSequinOnSignal(s.nFuncCode)) {
            // GetNext has already moved p past this node, so removing both nodes keeps the walk
            // valid.
            if (off && !jumped) {
                stitches.RemoveAt(off);
                stitches.RemoveAt(at);
            }
            off = nullptr;
            continue;
        }
        if (g_IsSequinOffSignal(s.nFuncCode)) {
            off = at;
            jumped = false;
        }
        if (off && IsJumpKind(s.nStitchKind)) jumped = true;
    }
}

void g_MergeSequinDrops(std::vector<CStitchPos>& v)
{
    bool on = false;
    size_t to = 0;
    for (size_t i = 0; i < v.size();) {
        CStitchPos s = v[i++];
        if (s.nFuncCode == 9) {
            on = true;
        } else if (s.nFuncCode == 10) {
            on = false;
        }
        if (on && (s.nStitchKind == 5 || s.nStitchKind == 2)) {
            int count = 1;
            // Only kind 5 continues a run; a kind 2 starts the next one. A jump and two drops
            // count 3, which becomes code 45.
            for (; i < v.size() && v[i].nStitchKind == 5; ++i) ++count;
            s.nStitchKind = 1;
            if (count <= 15) s.nAttrCode = (BYTE)g_SequinFeederCode(count);
        }
        v[to++] = s;
    }
    v.resize(to);
}

void g_MergeSequinDrops(CStitchPosList& stitches)
{
    std::vector<CStitchPos> v;
    v.reserve((size_t)stitches.GetCount());
    for (POSITION p = stitches.GetHeadPosition(); p;) v.push_back(stitches.GetNext(p));
    g_MergeSequinDrops(v);
    stitches.RemoveAll();
    for (const CStitchPos& s : v) stitches.AddTail(s);
}
