// Tools on the design's vector curves: picking curves for the vector edit commands (id 58),
// making a stitch object from a clicked curve (id 61), splitting curves with a drawn line (id 62)
// and the magic wand (id 60), which does nothing of its own.
#pragma once

#include <vector>

#include "tools/point_input.h"

class CNrvPrimitive;

class CNrvTGraphEdit : public CNrvTool {
public:
    explicit CNrvTGraphEdit(CNrvEmbView* view);

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnMouseMove(DRAW_PARA*) override {}
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    // The vector edit commands on the picked curves and their enabled states.
    void JoinCurves();
    void BreakCorners();
    void ReverseCurves();
    void MakeTwoSideInput();
    void MakeComplexFill();
    int CanJoinCurves();
    int HasPickedCurves();
    int HasTwoPickedCurves();
    int CanMakeComplexFill();

    // The picked curves in picking order, those no longer in the design dropped.
    std::vector<CNrvPrimitive*> PickedCurves();

    // Object numbers: an undo or delete between two events must not leave a dangling pointer.
    std::vector<int> m_picked;

private:
    void PickedList(CObList& out);
    // After a command: picked list emptied, reset, the rectangle repainted.
    void Refresh(const RECT& rc, int objectList);
};

class CNrvTMagicTool : public CNrvTool {
public:
    explicit CNrvTMagicTool(CNrvEmbView* view);

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    void GetCursorKind(DRAW_PARA* dp, int* kind) override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    void SetMagicKind(int kind) { m_nMagicKind = kind; }

    int m_nMagicKind = 2;
    int m_bOverCurve = 0;
    // The highlighted curve's number, 0 for none.
    int m_nHighlighted = 0;

private:
    void DrawHighlight(DRAW_PARA* dp);
};

class CNrvTMagicKnife : public CNrvTNodeInput {
public:
    explicit CNrvTMagicKnife(CNrvEmbView* view);

    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;
};

class CNrvTMagicWand : public CNrvTool {
public:
    using CNrvTool::CNrvTool;

    void OnLButtonDown(DRAW_PARA*) override {}
    void OnRButtonDown(DRAW_PARA*) override {}
    void OnMouseMove(DRAW_PARA*) override {}
    int DrawOverlay(DRAW_PARA*) override { return 0; }
};
