// The user's thread palette in the settings store: one entry of section "PALETTE_PARA" moved
// between a COLORWAY_PARA record and the values Number[n], Color[n], Explain[n], Code[n],
// Brand[n] and SpaceType[n].
#pragma once

#include "afx.h"
#include "records/settings_access.h"
#include "records/colorway.h"

// Overlays entry n (below 256) from the store: missing numbers keep the record's values, missing
// or empty texts keep its texts; a text longer than its field is cut to fit.
void g_ReadPaletteEntry(CSettingsAccess* app, COLORWAY_PARA* entry, int n);
// Writes the six values of entry n (below 256).
void g_WritePaletteEntry(CSettingsAccess* app, COLORWAY_PARA* entry, int n);
