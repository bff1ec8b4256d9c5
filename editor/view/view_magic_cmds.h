// The design view's commands that turn clicked vector curves into stitch objects (the magic tool
// in one of its five kinds), the split knife, and the automatic overlap of the selection.
#pragma once

class CNrvEmbView;

void g_RegisterViewMagicCommands(CNrvEmbView* view);

// Puts the design model's finders, conversions and knife split behind the magic tool and the
// knife; the program does this once at its start.
void g_InstallDesignMagicOps();
