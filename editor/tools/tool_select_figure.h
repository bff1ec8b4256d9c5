// The line and polygon selection tools: the user clicks a figure point by point and finishes it
// with Enter or Space; the line tool (id 47) selects what the polyline crosses, the polygon tool
// (id 1) what lies inside the polygon. Once something is selected the selection tool takes over.
#pragma once

#include "tools/nrvtool.h"

// What both tools share: the clicked points, the pointer and their XOR drawing.
class CNrvTSelFigure : public CNrvTool {
public:
    explicit CNrvTSelFigure(CNrvEmbView* view);

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    int IsInputBusy() override { return m_bInput; }
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    CTPoint m_ptPointer;
    CList<CTPoint, CTPoint> m_listPoints{10};
    int m_bInput = 0;

protected:
    // Ends the input with the pointer's point as the figure's last.
    virtual void Finish(DRAW_PARA* dp) = 0;
    virtual void OnFirstLeftPoint(DRAW_PARA*) {}
    void AddPoint(DRAW_PARA* dp, int left);
    // The squares, the segments and the rubber segment in XOR; twice leaves nothing.
    void DrawFigure(DRAW_PARA* dp);
    RECT Bounds();
};

class CNrvTSelLine : public CNrvTSelFigure {
public:
    using CNrvTSelFigure::CNrvTSelFigure;

protected:
    void Finish(DRAW_PARA* dp) override;
    void OnFirstLeftPoint(DRAW_PARA* dp) override;
};

class CNrvTSelRgn : public CNrvTSelFigure {
public:
    using CNrvTSelFigure::CNrvTSelFigure;

protected:
    void Finish(DRAW_PARA* dp) override;
};
