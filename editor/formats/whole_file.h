// Whether a machine file is whole as far as its format can tell (its marks, its end record), by
// its extension: the one check that opening a file and the open dialog's preview both make.
#pragma once

#include <vector>

#include "afx.h"

// ext: the extension without its dot, in any case. A format with nothing to tell by (EXP, XXX,
// HUS, VIP) and a file that is no machine file count as whole.
bool g_IsWholeMachineData(const CString& ext, const std::vector<BYTE>& bytes);
// The same for the file at path; false when a machine file cannot be read.
bool g_IsWholeMachineFile(const CString& path);
