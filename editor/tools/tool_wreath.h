// The wreath copy tools: the pivot follows the pointer while an XOR preview shows every copy of
// the selection turned round it; a click (or Enter) places the copies as one undo step and the
// selection tool becomes current. The reflecting kind mirrors every second copy.
#pragma once

#include "afxcoll.h"
#include "model/placed_copies.h"
#include "tools/nrvtool.h"

class CNrvTWreath : public CNrvTool {
public:
    explicit CNrvTWreath(CNrvEmbView* view) : CNrvTool(view) {}

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    int IsInputBusy() override { return 0; }
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnRButtonDown(DRAW_PARA* dp) override { OnLButtonDown(dp); }
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    // The copies round pivot b of the selection centred at a, in placing order.
    void BuildPlacements(CTPoint a, CTPoint b, CList<CWreath, CWreath>& out) const;
    CTPoint GetCentre() const { return m_ptCentre; }
    CTPoint GetPivot() const { return m_ptPivot; }

protected:
    CNrvTWreath(CNrvEmbView* view, int reflect) : CNrvTool(view), m_bReflect(reflect) {}

private:
    void DrawPreview(DRAW_PARA* dp);

    int m_bReflect = 0;
    CTPoint m_ptCentre;
    CTPoint m_ptPivot;
    int m_bPreviewDrawn = 0;
};

class CNrvTWReflect : public CNrvTWreath {
public:
    explicit CNrvTWReflect(CNrvEmbView* view) : CNrvTWreath(view, 1) {}
};
