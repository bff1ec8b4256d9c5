// The array and linear copy tools: the anchor is the centre of the selection, the cursor sets
// the pitch of an array or the length of a row of copies, previewed in XOR; a click (or Enter)
// places every copy through the design model as one undo step and returns to the selection
// tool. The reflecting kinds mirror every other copy.
#pragma once

#include "afxcoll.h"
#include "model/placed_copies.h"
#include "tools/nrvtool.h"

class CNrvTCopy : public CNrvTool {
public:
    enum Kind { ARRAY, ARRAY_REFLECT, LINEAR, LINEAR_REFLECT };

    CNrvTCopy(CNrvEmbView* view, Kind kind) : CNrvTool(view), m_nKind(kind) {}

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnRButtonDown(DRAW_PARA* dp) override { OnLButtonDown(dp); }
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    // The placements for the cursor at p2 with the anchor at p1, in placing order.
    void BuildPlacements(CTPoint p1, CTPoint p2, CList<CWreath, CWreath>& out) const;
    // The undo step's operation code of this kind.
    int OpCode() const;
    CTPoint GetAnchor() const { return m_ptP1; }
    CTPoint GetCursorPoint() const { return m_ptP2; }

private:
    bool IsLinear() const { return m_nKind == LINEAR || m_nKind == LINEAR_REFLECT; }
    void CentreOnSelection();
    void DrawPreview(DRAW_PARA* dp);

    Kind m_nKind;
    CTPoint m_ptP1;
    CTPoint m_ptP2;
    int m_bShown = 0;
};

class CNrvTArray : public CNrvTCopy {
public:
    explicit CNrvTArray(CNrvEmbView* view) : CNrvTCopy(view, ARRAY) {}
};

class CNrvTAReflect : public CNrvTCopy {
public:
    explicit CNrvTAReflect(CNrvEmbView* view) : CNrvTCopy(view, ARRAY_REFLECT) {}
};

class CNrvTLinear : public CNrvTCopy {
public:
    explicit CNrvTLinear(CNrvEmbView* view) : CNrvTCopy(view, LINEAR) {}
};

class CNrvTLReflect : public CNrvTCopy {
public:
    explicit CNrvTLReflect(CNrvEmbView* view) : CNrvTCopy(view, LINEAR_REFLECT) {}
};
