// Sequins and beads: a bead run along a drawn path (id 63), a sequin fill from closed outlines
// (id 49), sequins and needle points placed one by one (id 35), and the sequin editing tool
// (id 50), which has no behaviour of its own.
#pragma once

#include "tools/outline_input_tools.h"

class CNrvTBead : public CNrvTNodeInput {
public:
    explicit CNrvTBead(CNrvEmbView* view);

    void OnLButtonUp(DRAW_PARA*) override {}
    void OnRButtonUp(DRAW_PARA*) override {}
    void OnKeyDown(DRAW_PARA* dp) override;

protected:
    CNrvPrimitive* BuildObject(CNrvStyle* style) override;
    void ButtonDown(DRAW_PARA* dp, int right) override;
    // The area of the open path, widened by 200 pixels, repainted.
    void InvalidatePath(DRAW_PARA* dp);

private:
    int m_bForceClosed = 0;
};

class CNrvTFillSequin : public CNrvTComplex {
public:
    explicit CNrvTFillSequin(CNrvEmbView* view);

    void OnKeyDown(DRAW_PARA* dp) override;

protected:
    int StepPromptId() const override;
};

class CNrvTMSequin : public CNrvTPointInput {
public:
    explicit CNrvTMSequin(CNrvEmbView* view);

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    int IsInputBusy() override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    // The entry of the design's sequin table a sequin kind draws, -1 for none.
    static int SequinEntryOfKind(int kind);

    int m_nPhase = 0;
    CTPoint m_ptCur;
    int m_bSymbolShown = 0;
    CList<CTPoint, CTPoint> m_listPoints{10};

protected:
    void ResetInput(int freeOwned) override;
    CNrvPrimitive* BuildObject(CNrvStyle* style) override;

private:
    void AddPoint(DRAW_PARA* dp, int right);
    void DrawSymbol(DRAW_PARA* dp, int kind, CTPoint at);
    // The rubber line and the sequin under the cursor.
    void DrawCursorPart(DRAW_PARA* dp);
};

class CNrvTEditSequin : public CNrvTool {
public:
    using CNrvTool::CNrvTool;
};
