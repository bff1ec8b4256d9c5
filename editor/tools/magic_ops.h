// The curve finders, object makers and knife split that the magic tool and the split knife use.
// The table that does the work is installed from above; until then the default one finds no
// curve, makes nothing and splits nothing.
#pragma once

#include "afx.h"
#include "afxcoll.h"
#include "common/tpoint.h"

class CNrvPrimitive;
class CNrvStyle;
struct DRAW_PARA;

class CMagicOps {
public:
    virtual ~CMagicOps() = default;
    // The curve the magic kind (1 to 5) would use at dp->pt, null for none.
    virtual CNrvPrimitive* FindCurve(int kind, CNrvStyle* style, DRAW_PARA* dp);
    // The kind's object made from the curve, one undo step; the rectangle to repaint, empty when
    // nothing was made.
    virtual RECT MakeObject(int kind, CNrvStyle* style, CNrvPrimitive* curve);
    // Splits the visible, unlocked closed and grouped curves the flattened line cuts, one undo
    // step; the rectangle to repaint, empty when nothing was cut (then no step either).
    virtual RECT SplitCurvesByKnife(CNrvStyle* style, CList<CTPoint, CTPoint>& line);
};

// The installed table; null puts the default back. Not owned.
void g_SetMagicOps(CMagicOps* ops);
CMagicOps& g_MagicOps();
