// What the design window shows and how: the show switches, the background scheme, hiding,
// the fitting zooms, the text split, the simulation and the screen calibration.
#pragma once

class CNrvEmbView;

void g_RegisterViewDisplayCommands(CNrvEmbView* view);

// The calibration's result: the real-size zoom from the dialog's computed and the measured width,
// the measured sizes in hundredths of a millimetre.
void g_ApplyScreenCalibration(double computedWidth, double measuredWidth, double measuredHeight);
