// Helpers shared by the parameter records' Serialize.
#pragma once

#include "afx.h"

namespace nrv_params {

// A version this record can read: 0 to its current one.
inline bool IsKnownVersion(int version, int current) { return version >= 0 && version <= current; }

inline void StoreInts(CArchive& ar, const int* values, int count)
{
    for (int i = 0; i < count; ++i) ar << values[i];
}

inline void LoadInts(CArchive& ar, int* values, int count)
{
    for (int i = 0; i < count; ++i) ar >> values[i];
}

}  // namespace nrv_params
