// Two tools that change no object: the ruler, which reads distance and direction between two
// design points beside the pointer and in the status bar, and the colour pick, which takes the
// colour the window shows under the pointer into the palette or back into the sequin or bead
// settings that asked for it.
#pragma once

#include "afx.h"
#include "tools/nrvtool.h"

class CNrvTRuler : public CNrvTool {
public:
    explicit CNrvTRuler(CNrvEmbView* view) : CNrvTool(view) {}

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    int IsInputBusy() override { return 0; }
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnLButtonUp(DRAW_PARA*) override {}
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnRButtonUp(DRAW_PARA*) override {}
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    // The read-outs of the segment from r to p: distance in the length unit and the direction
    // from r to p in degrees.
    static CString FormatDistance(CTPoint r, CTPoint p);
    static CString FormatAngle(CTPoint r, CTPoint p);

    int IsMeasuring() const { return m_bMeasuring; }
    CTPoint GetStart() const { return m_ptStart; }

private:
    void Measure(DRAW_PARA* dp, CTPoint p);
    void DrawLine(DRAW_PARA* dp);

    int m_bMeasuring = 0;
    CTPoint m_ptStart;
    CTPoint m_ptEnd;
    CTPoint m_ptOrigin;
};

// The purpose is the base's mode: 0 into the palette, 1 and 2 the first and second colour of the
// pending sequin entry, 3 the pending bead entry's colour.
class CNrvTStraw : public CNrvTool {
public:
    explicit CNrvTStraw(CNrvEmbView* view) : CNrvTool(view) {}

    void Activate(DRAW_PARA* dp) override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnRButtonDown(DRAW_PARA* dp) override { OnLButtonDown(dp); }
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;

private:
    CTPoint m_ptLast;
};
