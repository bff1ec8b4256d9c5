// The colour pick's hand-back to the sequin and bead settings dialogs of a view: the colour goes
// into the pending entry (first or second sequin colour, or the bead colour) and the dialog opens
// again over the pending table as it stands.
#pragma once

#include "afx.h"

class CNrvEmbView;

void PickSequinColorA(CNrvEmbView& view, COLORREF colour);
void PickSequinColorB(CNrvEmbView& view, COLORREF colour);
void PickBeadColor(CNrvEmbView& view, COLORREF colour);
