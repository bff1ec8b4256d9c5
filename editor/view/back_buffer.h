// The back buffer the design view and the side canvases paint into.
#pragma once

#include <QImage>
#include <QSize>

#include "afxgdi.h"

// Attaches dc to the frame's shared back buffer when it is large enough for need, else to own,
// which grows (white) to need.
void g_AttachBackBuffer(CDC& dc, QImage& own, const QSize& need);
