// Sequin and bead signals between the design's stitch codes and the record runs of machine files:
// a feeder combination travels as a run of jump-type records as long as its feeder mask.
#pragma once

#include <vector>

#include "afx.h"
#include "common/stitchpos.h"

inline bool g_IsSequinOnSignal(int code) { return code == 9 || code == 11 || code == 19; }
inline bool g_IsSequinOffSignal(int code) { return code == 10 || code == 12 || code == 20; }

// The feeder mask (A 1, B 2, C 4, D 8) of a combination code (30-33, 45-55), else 0.
int g_SequinFeederMask(int code);
// The combination code of a mask 1..15, else 0.
int g_SequinFeederCode(int mask);

// Before writing: sequin and bead codes become the combinations of the two replace tables (11
// entries each), each combination inside an on/off section becomes a drop (code 30) followed by
// mask - 1 drops without movement (kind 5), combinations outside are cleared, redundant signals
// lose their code, and off/on pairs with no jump between them go. Linear in the list.
void g_PrepareSequinSignals(CStitchPosList& stitches, const int sequinReplace[11], const int beadReplace[11]);

// After reading: inside a sequin-on section each run of a jump or drop and the drops without
// movement after it becomes one stitch carrying the combination of the run's length.
void g_MergeSequinDrops(CStitchPosList& stitches);
void g_MergeSequinDrops(std::vector<CStitchPos>& stitches);
