// The section decoder of HUS and VIP files: LZH with static Huffman blocks (a 1024-byte window,
// 511 character/length codes of which 510 ends the data, 15 position codes).
#pragma once

#include <cstddef>
#include <memory>

#include "afx.h"

// Expands inSize compressed bytes into out, which holds outSize bytes. Bytes past outSize are
// dropped and the expansion stops once out is full; reads past the compressed bytes give zero
// bits, and the fifth such read ends the expansion. 1 when out was filled; 0 when the data ends
// sooner, when code lengths do not form a code or run past their arrays, or for a window
// parameter other than 10.
int g_ExpandHusData(const BYTE* in, BYTE* out, size_t inSize, size_t outSize, int windowBits);

// The expansion into a new buffer of outSize bytes; null when it cannot be allocated or the
// expansion fails.
std::unique_ptr<BYTE[]> g_ExpandHusDataAlloc(const BYTE* in, size_t inSize, size_t outSize);
