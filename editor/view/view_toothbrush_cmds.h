// Toothbrush stitch from a picture file, on the view's command route.
#pragma once

class CNrvEmbView;

void g_RegisterViewToothBrushCommands(CNrvEmbView* view);
