// Glyph templates: a decoded glyph stream read into cells of paths, then placed with its box's
// top-left corner at the origin, y down, and written out as CCharCell records.
#pragma once

#include "glyphor/charcell.h"

#include <vector>

// Parses the stream (its end byte included) and appends the cells that have outlines to cells;
// p1 and p2 receive the character box corners. Returns the number of cells appended; error is
// set when the stream is damaged (the caller then drops the glyph).
int BuildCharCells(const std::vector<BYTE>& stream, CList<CCharCell, CCharCell>& cells, CPoint& p1, CPoint& p2,
                   bool& error);
