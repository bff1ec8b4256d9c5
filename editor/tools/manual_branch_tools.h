// Manual stitching (ids 14 and 15): every needle point placed by a click, stitches longer than
// the machine allows marked; and the branch input (id 55): lines each starting on an earlier one.
#pragma once

#include "tools/point_input.h"

class CComplexline;

class CNrvTManual : public CNrvTPointInput {
public:
    // Node kinds of the points: a stitch longer than the machine's longest, a right click.
    enum { KIND_LONG = 8, KIND_RIGHT = 9 };

    explicit CNrvTManual(CNrvEmbView* view);

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    int IsInputBusy() override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnLButtonUp(DRAW_PARA* dp) override;
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnRButtonUp(DRAW_PARA* dp) override;
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    int m_nPhase = 0;
    CTPoint m_ptCur;
    CList<CTPoint, CTPoint> m_listPoints{10};

protected:
    void ResetInput(int freeOwned) override;
    CNrvPrimitive* BuildObject(CNrvStyle* style) override;

private:
    void ButtonDown(DRAW_PARA* dp, int right);
    // Ctrl snapping about the last point and, with the view's limit on, the longest stitch.
    void Constrain(CTPoint& pt);
    int m_nRunKind = 0;
};

class CNrvTBranch : public CNrvTNodeInput {
public:
    explicit CNrvTBranch(CNrvEmbView* view);
    ~CNrvTBranch() override;

    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    CTypedPtrList<CObList, CComplexline*> m_listBranches;

protected:
    void ResetInput(int freeOwned) override;
    void ButtonDown(DRAW_PARA* dp, int right) override;

private:
    // The new branch's start moves onto the nearest earlier branch, which gains a node there.
    void AttachStart(CTPoint& start);
};
