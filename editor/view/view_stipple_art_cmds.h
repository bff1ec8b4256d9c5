// The stipple art command of the design view.
#pragma once

class CNrvEmbView;

void g_RegisterViewStippleArtCommands(CNrvEmbView* view);
