// What every point-entering tool shares: Ctrl snapping about an anchor, exclusive-or previews
// of node lists with their marks, the rule that closes a path whose ends nearly meet, finished
// outline records, the Escape rule while idle, and the one sequence that turns finished input
// into a new object of the design.
#pragma once

#include "tools/nrvtool.h"

class CComplexline;
class CNrvPrimitive;
class CDC;

// Ctrl is held now.
int g_IsCtrlHeld();

// Ends nearer than 500 design units close the path: the last control point goes and the first
// becomes a corner node. Answers the closed flag.
int g_ApplyClosingRule(CList<CTPoint, CTPoint>& control);

// A new outline record of a copy of the nodes, kind closed (1) or open (0), with the bounds of
// the flattened curve.
CComplexline* g_MakeInputOutline(CList<CTPoint, CTPoint>& nodes, int closed);

// Frees every outline record of the list and empties it.
void g_FreeOutlines(CTypedPtrList<CObList, CComplexline*>& lines);

// Exclusive-or drawing into the record's device context while it lives.
class CXorDrawing {
public:
    explicit CXorDrawing(DRAW_PARA* dp);
    ~CXorDrawing();
    CXorDrawing(const CXorDrawing&) = delete;
    CXorDrawing& operator=(const CXorDrawing&) = delete;

private:
    CDC* m_dc;
    int m_old = 0;
};

// The busy cursor while an object is made.
class CToolWaitCursor {
public:
    CToolWaitCursor();
    ~CToolWaitCursor();
    CToolWaitCursor(const CToolWaitCursor&) = delete;
    CToolWaitCursor& operator=(const CToolWaitCursor&) = delete;
};

class CNrvTPointInput : public CNrvTool {
public:
    using CNrvTool::CNrvTool;

    // A right click adds a curve node (kind 2) with the event's selection byte; a left click the
    // point as it came.
    static CTPoint ClickedNode(CTPoint pt, int right);
    // With Ctrl held, pt keeps its distance from the anchor and turns to a multiple of 15 degrees.
    static void SnapAbout15(CTPoint anchor, CTPoint& pt);
    // Node marks: a circle on a curve node, a square on any other.
    static void DrawNodeMarks(DRAW_PARA* dp, CList<CTPoint, CTPoint>& nodes);
    // The node list as a curve, with its marks.
    static void DrawNodeCurve(DRAW_PARA* dp, CList<CTPoint, CTPoint>& nodes, int closed);
    static void DrawRubberLine(DRAW_PARA* dp, CTPoint a, CTPoint b);

protected:
    // Drops the input. freeOwned: also free what the tool owns (outlines it did not hand on).
    virtual void ResetInput(int freeOwned);
    // The object the finished input makes; null or a thrown invalid-argument refuses the input.
    virtual CNrvPrimitive* BuildObject(CNrvStyle* style);

    // The cursor overlay marked as shown and drawn again after the preview went.
    void ShowCursorOverlay(DRAW_PARA* dp);
    // Escape with nothing started: nothing selected, and the idle tool.
    void IdleEscape(DRAW_PARA* dp);
    // Makes the object and adds it with one undo step, selected; the tool then starts afresh. The
    // preview must already be removed. Answers 0 when the input was refused (nothing added).
    int CreateObject(DRAW_PARA* dp, int copySplits, const RECT* grow = nullptr);
    // A vector shape into the design in the current colour, one undo step, the only selected
    // object, listed in the object list; the tool starts afresh. The shape tools end with it.
    void CommitShape(DRAW_PARA* dp, CNrvPrimitive* obj);
};

// Nodes entered a click at a time (a right click makes a curve node), a rubber line from the
// last node to the cursor while phase 1 lasts.
class CNrvTNodeInput : public CNrvTPointInput {
public:
    using CNrvTPointInput::CNrvTPointInput;

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    int IsInputBusy() override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnMouseMove(DRAW_PARA* dp) override;
    // The open curve of the nodes and the rubber line.
    int DrawOverlay(DRAW_PARA* dp) override;

    int m_nPhase = 0;
    CTPoint m_ptCur;
    CList<CTPoint, CTPoint> m_listNodes{10};

protected:
    void ResetInput(int freeOwned) override;
    // A click adds a node, Ctrl-snapped about the last one.
    virtual void ButtonDown(DRAW_PARA* dp, int right);
    // Backspace or Delete: the last node goes; with none left the input starts afresh.
    void StepBack(DRAW_PARA* dp);
};
