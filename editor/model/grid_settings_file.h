// The default grid of new designs, written where CNrvStyle::LoadGridSettings reads it.
#pragma once

// Spacing across and down in hundredths of the unit shown; a failed write keeps the old file.
bool g_SaveGridSettings(int spaceX, int spaceY);
