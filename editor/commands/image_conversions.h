// The picture conversions that build objects: image to vector (filled group curves, one per
// traced region) and image to stitches (satin columns and tatami fills), both placed at the
// picture's print size centred on the design origin and recorded as one undo step.
#pragma once

#include <vector>

#include "afx.h"
#include "afxcoll.h"
#include "image/image_progress.h"

class CNrvPGroupCurve;
class CNrvPrimitive;
class CNrvStyle;
class fipWinImage;

// The rectangle the traced shapes fill: the print size from the picture's resolution, or 100
// design units per pixel where the picture states no usable resolution. Bottom-left at the
// traced origin.
RECT g_PictureTargetRect(const fipWinImage& picture);
// Unites a rectangle (normalised first) into another; empty ones count for nothing.
void g_UniteTracedRect(RECT& into, const RECT& r);
// The whole picture as the tracing lays it out: 100 design units a pixel, bottom-left at the
// traced origin. Placed by this frame, each shape keeps its size and place in the picture
// whichever colours were traced.
RECT g_PictureTraceFrame(const fipWinImage& picture);
// Scales the shape as if U's top-right corner were dragged to T's, then centres T on the origin.
void g_PlaceTracedShape(CNrvPrimitive* shape, const RECT& U, const RECT& T);

// Traces every colour into regions and makes one deselected group curve per region, filled and
// outlined in its colour, in colour and region order; their stored bounds are united into U.
// False (nothing made) when cancelled through progress.
bool g_TraceToGroupCurves(CNrvStyle& style, const fipWinImage& picture, CList<COLORREF, COLORREF>& colours,
                          std::vector<CNrvPGroupCurve*>& curves, std::vector<COLORREF>& curveColours, RECT& U,
                          const ImageProgressFn& progress);

// The bounds of the new objects; empty when none were made. A cancel through progress leaves the
// design and its undo list as they were.
RECT ImageToVector(CNrvStyle& style, fipWinImage picture, CList<COLORREF, COLORREF>& colours,
                   const ImageProgressFn& progress = {});
RECT ImageToStitches(CNrvStyle& style, fipWinImage picture, CList<COLORREF, COLORREF>& colours,
                     const ImageProgressFn& progress = {});
