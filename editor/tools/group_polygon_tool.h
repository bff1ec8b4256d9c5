// The combined polygon (id 64): closed outlines drawn one after the other, as in the complex
// fill tool, become one grouped vector curve whose largest outline is the outer contour.
#pragma once

#include "tools/outline_input_tools.h"

class CNrvTGroupPolygon : public CNrvTComplex {
public:
    explicit CNrvTGroupPolygon(CNrvEmbView* view);

    void OnKeyDown(DRAW_PARA* dp) override;

protected:
    void MakeFromOutlines(DRAW_PARA* dp) override;
};
