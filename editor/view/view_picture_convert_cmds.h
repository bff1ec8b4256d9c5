// The picture conversions of the design view: image to vector and image to stitches. Both pick a
// picture, let the user reduce its colours in a dialog, convert, and zoom to the result; long
// conversions show their progress and can be cancelled.
#pragma once

#include "afx.h"

class CNrvEmbView;

void g_RegisterViewPictureConvertCommands(CNrvEmbView* view);

// The folder of the last picture chosen by a picture command, kept for the program's run.
extern CString g_strLastImagePath;
