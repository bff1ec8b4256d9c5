// Cross stitch from a picture or from the selected closed curves, through the cell editor.
#pragma once

class CNrvEmbView;

void g_RegisterViewCrossStitchCommands(CNrvEmbView* view);
