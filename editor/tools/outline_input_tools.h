// The outline input tools of the fill objects: the centre line with its optional width line
// (id 8), the complex fill's outlines with an optional direction line (id 6), and the circle
// fill's centre and two axes (id 38).
#pragma once

#include "tools/point_input.h"

class CComplexline;

class CNrvTCentric : public CNrvTPointInput {
public:
    explicit CNrvTCentric(CNrvEmbView* view);

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    int IsInputBusy() override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnLButtonUp(DRAW_PARA*) override {}
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnRButtonUp(DRAW_PARA*) override {}
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    int m_nPhase = 0;  // 0 idle, 1 centre line, 2 width line
    int m_nWidthClicks = 0;
    CTPoint m_ptCur;
    CTPoint m_ptWidthStart;
    CTPoint m_ptWidthEnd;
    CList<CTPoint, CTPoint> m_listNodes{10};

protected:
    void ResetInput(int freeOwned) override;
    CNrvPrimitive* BuildObject(CNrvStyle* style) override;

private:
    void ButtonDown(DRAW_PARA* dp, int right);
    void DrawWidthLine(DRAW_PARA* dp);
    void Finish(DRAW_PARA* dp, int withWidth);
};

class CNrvTComplex : public CNrvTPointInput {
public:
    explicit CNrvTComplex(CNrvEmbView* view);
    ~CNrvTComplex() override;

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    int IsInputBusy() override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnLButtonUp(DRAW_PARA*) override {}
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnRButtonUp(DRAW_PARA*) override {}
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    // Gives the selected complex fill more outlines: its own come back as editable input.
    void BeginAddHoles(CNrvPrimitive* obj);

    int m_nPhase = 0;  // 0 idle, 1 outlines, 2 direction line
    CTPoint m_ptCur;
    CList<CTPoint, CTPoint> m_listNodes{10};
    CTPoint m_ptDirStart;
    CTPoint m_ptDirEnd;
    int m_nDirClicks = 0;
    CTypedPtrList<CObList, CComplexline*> m_listOutlines;
    CNrvPrimitive* m_pTarget = nullptr;
    int m_bExtending = 0;

    // The status bar's prompt for the step the input is at: outline, holes or direction line.
    void ShowStepPrompt();

protected:
    void ResetInput(int freeOwned) override;
    CNrvPrimitive* BuildObject(CNrvStyle* style) override;
    // Enter or Space: shared by the sequin fill tool, which finishes without a direction line.
    void FinishKey(DRAW_PARA* dp, int withDirectionPhase, int defaultToolId);
    void StepBack(DRAW_PARA* dp);
    void Cancel(DRAW_PARA* dp);
    // Every outline is closed and there is no direction line to take: make the object. The
    // preview is already removed.
    virtual void MakeFromOutlines(DRAW_PARA* dp);
    // The text of the step the input is at.
    virtual int StepPromptId() const;

private:
    void ButtonDown(DRAW_PARA* dp, int right);
    void DrawDirectionLine(DRAW_PARA* dp);
    void Create(DRAW_PARA* dp, int withDirection);
    int m_bUseDirection = 0;
};

class CNrvTCircle : public CNrvTPointInput {
public:
    explicit CNrvTCircle(CNrvEmbView* view);

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnLButtonUp(DRAW_PARA*) override {}
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnRButtonUp(DRAW_PARA*) override {}
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    int m_nPhase = 0;
    int m_bFirstAxis = 0;
    int m_bSecondAxis = 0;
    CTPoint m_ptC, m_ptA, m_ptB, m_ptD, m_ptE;

protected:
    void ResetInput(int freeOwned) override;
    CNrvPrimitive* BuildObject(CNrvStyle* style) override;
    // The ellipse tool makes a vector curve of the same input.
    virtual void Commit(DRAW_PARA* dp);

    // A click, or Enter standing for one; a point held with Ctrl turns to a multiple of 15
    // degrees about the centre when snap is set.
    void TakePoint(DRAW_PARA* dp, CTPoint pt, int snap = 1);

private:
    void DrawPreview(DRAW_PARA* dp);
};
