// What the vector file readers share: the checked conversion of a coordinate into design units
// and reading a whole file.
#pragma once

#include <cstddef>
#include <vector>

#include "afx.h"

// The largest vector file taken (256 MiB); a larger one is refused unread.
constexpr size_t VECTOR_FILE_MAX_SIZE = 268435456;

// Design coordinates that a vector file may give, either side of zero.
constexpr double VECTOR_COORD_LIMIT = 1000000000.0;

// v rounded by the design's rule into out; 0 (out untouched) when v is not finite or lies
// beyond +-1,000,000,000 design units.
int g_VectorCoordToInt(double v, int& out);

// The whole file at path (UTF-8 on disk); 0 when it cannot be opened or read whole, or is too large.
int g_ReadVectorFile(const CString& path, std::vector<char>& out);
