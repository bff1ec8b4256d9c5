// The small pictures the controls draw, by resource id: 177 the scalable-font mark of the font
// list (one 15-pixel image), 255-284 the sequin fill styles 0-29 (32 x 17, on white, so each is its
// own mask), 292-297 the copy toolbar's pictures (16 x 16), 320-324 the lettering baselines 0-4
// (40 x 20, on white, so each is its own mask), 645/646 the start and end point anchors over
// the design (94 x 90, active and inactive). Light grey RGB(192, 192, 192) is the
// transparent colour of the drawn ones. An unknown id gives a null image.
#pragma once

#include <QImage>

QImage g_LoadBitmapResource(unsigned id);
