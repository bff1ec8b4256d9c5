// The selection tool (id 0): picks objects by click or frame, extends and toggles the selection
// with Shift and Ctrl, drags guide lines, shows the selection's handles and carries the move,
// scale, rotate and skew drags, the arrow-key nudge and the right-button drag with its menu.
// The selection itself lives in the design: the tool keeps only the drag in progress.
#pragma once

#include "tools/nrvtool.h"

class CNrvPrimitive;

class CNrvTSelRect : public CNrvTool {
public:
    // Drag modes.
    enum {
        DRAG_NONE = 0,  // idle or frame selection
        DRAG_SCALE = 1,
        DRAG_ROTATE = 2,
        DRAG_MOVE = 3,
        DRAG_SKEW = 4,
        DRAG_CENTRE = 5,
        DRAG_NUDGE = 6,
        DRAG_GUIDE = 7,
    };
    // Handle sets.
    enum { HANDLES_SCALE = 0, HANDLES_ROTATE = 1 };

    explicit CNrvTSelRect(CNrvEmbView* view);

    RECT GetSelectRect() override;
    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    int IsInputBusy() override;
    void GetCursorKind(DRAW_PARA* dp, int* kind) override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnLButtonUp(DRAW_PARA* dp) override;
    void OnLButtonDblClk(DRAW_PARA* dp) override;
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnRButtonUp(DRAW_PARA* dp) override;
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    void OnKeyUp(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    // The right-drag menu's commands: copy here, move here, cancel.
    void CopyDraggedSelection(DRAW_PARA* dp);
    void MoveDraggedSelection(DRAW_PARA* dp);
    void CancelDragMenu(DRAW_PARA* dp);

    // Cursor kind under the point: 0 arrow, 1-4 sizing arrows, 6 four-way.
    int HitTestCursor(DRAW_PARA* dp);
    // A handle of the shown set under the event point starts its drag mode.
    int HitTestHandles(DRAW_PARA* dp);
    // The 8 x 8 pixel box about a handle.
    static int IsNearPoint(POINT handle, POINT p);
    void DrawHandles(DRAW_PARA* dp);
    // The preview of the current drag; drawn twice it is gone.
    void DrawFeedback(DRAW_PARA* dp);

    // The corners of a selection rectangle after a scale drag of a handle by (dx, dy), and the
    // factors; an axis without extent keeps factor 1.
    static void ScaleCorners(const RECT& rc, int handle, int dx, int dy, int centred, CList<CTPoint, CTPoint>& corners,
                             double& sx, double& sy);
    // The corners after a skew drag of an edge from one point to another; a side without extent
    // gives no slant.
    static void SkewCorners(const RECT& rc, int edge, CTPoint from, CTPoint to, CList<CTPoint, CTPoint>& corners);

    int m_nDragMode = DRAG_NONE;
    int m_nHandleSet = HANDLES_SCALE;
    int m_bClickedOnSelection = 0;
    int m_nHandle = 0;      // scale handle 1-8
    int m_nSkewEdge = 0;    // 1 top, 2 right, 3 bottom, 4 left
    int m_bRightDrag = 0;
    CTPoint m_ptStart;
    CTPoint m_ptCurrent;
    CRect m_rcFrame;        // the last finished selection frame
    CPoint m_ptFrameFirst;
    CPoint m_ptFrameMoving;
    int m_bFrameActive = 0;
    int m_nNudge = 0;       // the arrow keys' summed step, design units
    UINT m_nNudgeKey = 0;   // the arrow that is moving the selection
    int m_bDrawn = 0;
    CNrvPrimitive* m_pGuideLine = nullptr;
    int m_nGuideX = 0;
    int m_nGuideY = 0;
    int m_bShift = 0;       // scale about the centre
    int m_bCtrl = 0;        // scale without keeping the proportions

private:
    void ResetState();
    RECT SelectionRect();
    RECT Extent();
    // The handle centres of the rectangle in device pixels (no scroll): left-top, top, right-top,
    // right, right-bottom, bottom, left-bottom, left.
    void HandlePoints(DRAW_PARA* dp, POINT (&pts)[8]);
    POINT CentreDevice(DRAW_PARA* dp);
    void RefreshSelection(DRAW_PARA* dp, const RECT& before, int rebuildList, int pages);
    void ButtonDown(DRAW_PARA* dp, int right);
    void ButtonUp(DRAW_PARA* dp, int right);
    void FinishFrame(DRAW_PARA* dp);
    void FinishGuideDrag(DRAW_PARA* dp);
    void FinishTransform(DRAW_PARA* dp);
    void AfterTransform(DRAW_PARA* dp, const RECT& before);
    void EraseFeedbackIfDrawn(DRAW_PARA* dp);
    void DrawXor(DRAW_PARA* dp, void (CNrvTSelRect::*part)(DRAW_PARA*));
    void DrawFrame(DRAW_PARA* dp);
    void DrawCentreMark(DRAW_PARA* dp, CPoint at);
    void InvalidateCentreMark(DRAW_PARA* dp, CPoint at);
    void SelectHitAlone(DRAW_PARA* dp, CNrvPrimitive* hit, const RECT& before, int right);
    CString Length(int size) const;
};
