// The reshape tool (id 2): edits the nodes of one object at a time. Clicks pick the object and
// its nodes, a frame selects nodes, drags and arrow keys move them, a click on the outline inserts
// one; the node menu's commands change node types, close, break apart, round corners, swap ends
// and step to the next or previous object. The object does the geometry; the tool records one
// undo step (op 30, a copy of the object taken before the change) for each edit.
#pragma once

#include "tools/nrvtool.h"

class CNrvPrimitive;

class CNrvTShape : public CNrvTool {
public:
    enum { STATE_NONE = 0, STATE_EDIT = 1, STATE_DRAG = 2, STATE_INSERTED = 3 };

    explicit CNrvTShape(CNrvEmbView* view);

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    int IsInputBusy() override;
    void GetCursorKind(DRAW_PARA* dp, int* kind) override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnLButtonUp(DRAW_PARA* dp) override;
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnRButtonUp(DRAW_PARA* dp) override;
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    void OnKeyUp(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    // The node menu and the stepping commands.
    void DeleteNodes(DRAW_PARA* dp);
    void ChangeNodeType(DRAW_PARA* dp);
    void MakeSymmetric(DRAW_PARA* dp);
    void AutoClose(DRAW_PARA* dp);
    void BreakApart(DRAW_PARA* dp);
    void RoundCorners(DRAW_PARA* dp);
    void SwapStartEnd(DRAW_PARA* dp);
    // 1 when another object became the edited one; rc gets the area to repaint.
    int EditNextObject(DRAW_PARA* dp, RECT& rc);
    int EditPrevObject(DRAW_PARA* dp, RECT& rc);
    // Enable queries of the node menu: 0 without an edited object.
    int CanMakeCusp();
    int CanMakeSmooth();
    int CanMakeSymmetric();
    int CanAutoClose();
    int CanBreakApart();
    int CanRoundCorner();
    int CanSwapStartEnd();

    int m_nState = STATE_NONE;
    CNrvPrimitive* m_pObject = nullptr;
    CTPoint m_ptDragStart;
    CTPoint m_ptDragCurrent;
    int m_nFrame[4] = {0, 0, 0, 0};  // first corner x, y, moving corner x, y
    int m_bFrameActive = 0;
    int m_bCtrl = 0;                 // Ctrl at the last left press
    int m_nHitKind = 0;
    int m_nNudge = 0;
    int m_bNudgeDrawn = 0;
    int m_bNudgeActive = 0;
    UINT m_nNudgeKey = 0;
    int m_bDragDrawn = 0;            // the drag preview is on screen
    int m_bFrameDrawn = 0;

private:
    void ResetState();
    // An undo or a command elsewhere may have taken the object out of the design: it is no
    // longer edited then.
    void DropStaleObject();
    RECT Extent();
    RECT FullBounds(CNrvPrimitive* obj);
    // The undo step of a node edit: a copy of the object as it is now.
    void RecordUndo();
    void ButtonDown(DRAW_PARA* dp, int right);
    void ButtonUp(DRAW_PARA* dp);
    void InsertNodeAt(DRAW_PARA* dp, int smooth);
    void SwitchObject(DRAW_PARA* dp, CNrvPrimitive* found, int refreshSelection);
    // After the object changed: stitches recounted and cursor restored for an embroidery object.
    void AfterEdit(DRAW_PARA* dp, CRect area);
    // The frame of an editing command around one object operation.
    template <class Op> void EditCommand(DRAW_PARA* dp, Op op);
    void DrawNodesXor(DRAW_PARA* dp);
    void DrawPending(DRAW_PARA* dp);
    void ErasePending(DRAW_PARA* dp);
    void DrawFrameXor(DRAW_PARA* dp);
    void DrawDragXor(DRAW_PARA* dp);
    int StepObject(DRAW_PARA* dp, RECT& rc, int forward);
};
