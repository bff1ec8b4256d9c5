// Toothbrush stitch: a flat-colour picture sampled on a grid, the samples of each chosen colour
// put into one manual stitch path, all of it one undo step.
#pragma once

#include "afx.h"
#include "afxcoll.h"
#include "image/image_progress.h"

class CNrvStyle;

// The last stitch length and density (row spacing) of the command, in hundredths of a millimetre;
// kept while the program runs.
extern int g_nToothBrushLength;
extern int g_nToothBrushDensity;
// Threads that order colours side by side; results are gathered in colour order, so the count
// changes the time only.
extern int g_nToothBrushThreads;

// Shortest step the sampling takes, in hundredths of a millimetre: a step that rounds to 0 would
// never advance.
constexpr int TOOTHBRUSH_MIN_STEP = 10;
// More samples than this are refused before any is made.
constexpr long long TOOTHBRUSH_MAX_SAMPLES = 4194304;
// Message box: the picture would give more samples than that.
constexpr UINT IDS_TOOTHBRUSH_TOO_MANY_SAMPLES = 61781;

enum class ToothBrushResult { Done, Cancelled, TooManySamples };

// Samples the picture file (placed as the picture object would be, centred on the design origin)
// every length units across and density units down, both in hundredths of a millimetre, and makes
// one manual stitch object per colour of the list that has samples, in list order. Every colour
// enters the palette. out: the bounds of the new objects. A cancel through progress, or too many
// samples, leaves design, palette and undo list as they were.
ToothBrushResult g_ToothBrushStitch(CNrvStyle& style, const CString& path, CList<COLORREF, COLORREF>& colours,
                                    int length, int density, RECT& out, const ImageProgressFn& progress = {});
