// The view's save, export, library import and start commands: how a design leaves the editor as
// files and reaches the sender program.
#pragma once

#include "afx.h"
#include "afxcoll.h"
#include "common/stitchpos.h"
#include "formats/pes_pec.h"

class CNrvEmbView;

// Puts the commands of the active view on the command route.
void g_RegisterViewFileCommands(CNrvEmbView* view);

// The library file's colour blocks as stitches (0.01 mm) and thread colours.
void g_PesBlocksToStitches(const CPesBlockList& blocks, CList<CStitchPos, CStitchPos>& stitches,
                           CList<unsigned long, unsigned long>& colours);

// A design rectangle scaled and scrolled to client pixels, widened by 32 and repainted.
void g_InvalidateViewDesignRect(CNrvEmbView* view, const RECT& rc);
