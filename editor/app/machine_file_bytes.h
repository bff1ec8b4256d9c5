// DST, DSB and DSZ files of a design made and read in memory, as saving and opening them do.
#pragma once

#include <vector>

#include "afx.h"

class CNrvStyle;

enum class TajimaFormat { Dst, Dsb, Dsz };

// The whole file of the design, its header named after path; false (bytes empty) for a design
// without stitches, whose file the readers would refuse.
bool g_MakeTajimaFile(CNrvStyle* style, TajimaFormat format, const CString& path, std::vector<BYTE>& bytes);

// The file's stitches added to the style as objects, in the style's import mode; false when the
// file is damaged or holds no stitch (nothing added).
bool g_AddTajimaFile(CNrvStyle* style, TajimaFormat format, const std::vector<BYTE>& bytes);
