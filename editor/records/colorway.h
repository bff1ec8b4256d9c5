// One thread palette entry of a design, copied and stored as its 124 raw bytes.
#pragma once

#include "afx.h"

#include <cstddef>

struct COLORWAY_PARA {
    int Number;         // the entry's index, 0 to 255
    char Code[16];      // thread code, ANSI, zero-terminated
    char Brand[32];     // thread brand, ANSI, zero-terminated
    char Explain[64];   // description, ANSI, zero-terminated
    COLORREF Color;     // 0x00bbggrr
    int SpaceType;      // kept with the entry and in the settings
};

static_assert(sizeof(COLORWAY_PARA) == 124, "COLORWAY_PARA is stored as 124 raw bytes");
static_assert(offsetof(COLORWAY_PARA, Code) == 4 && offsetof(COLORWAY_PARA, Brand) == 20 &&
                  offsetof(COLORWAY_PARA, Explain) == 52 && offsetof(COLORWAY_PARA, Color) == 116 &&
                  offsetof(COLORWAY_PARA, SpaceType) == 120,
              "COLORWAY_PARA field offsets are a file format");
