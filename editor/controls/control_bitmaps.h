// The small pictures the controls draw, by resource id: 177 the scalable-font mark of the font
// list (one 15-pixel image), 255-284 the thirty sequin styles (32 x 17), 292-297 the copy
// toolbar's pictures (16 x 16). Light grey RGB(192, 192, 192) is their transparent colour. An
// unknown id gives a null image.
#pragma once

#include <QImage>

QImage g_LoadBitmapResource(unsigned id);
