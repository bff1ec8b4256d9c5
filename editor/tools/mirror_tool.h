// The mirror tool: the user places a line with two clicks (or a click and Enter) and the
// selection is mirrored about it, with a live preview of the mirrored outlines and frame. The
// horizontal and vertical kinds keep the line upright or level through the cursor.
#pragma once

#include "tools/nrvtool.h"

class CNrvTMirror : public CNrvTool {
public:
    enum { KIND_HORIZONTAL = 1, KIND_VERTICAL = 2, KIND_FREE = 3 };

    explicit CNrvTMirror(CNrvEmbView* view) : CNrvTool(view) {}

    void Activate(DRAW_PARA* dp) override;
    void Deactivate(DRAW_PARA* dp) override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnRButtonDown(DRAW_PARA* dp) override { OnLButtonDown(dp); }
    void OnMouseMove(DRAW_PARA* dp) override;
    void OnKeyDown(DRAW_PARA* dp) override;
    int DrawOverlay(DRAW_PARA* dp) override;

    void SetMirrorType(int kind) { m_nKind = kind; }
    int GetMirrorType() const { return m_nKind; }
    int GetClickState() const { return m_nState; }
    CTPoint GetLineStart() const { return m_ptA; }
    CTPoint GetLineEnd() const { return m_ptB; }

private:
    void Mirror(DRAW_PARA* dp);
    void DrawPreview(DRAW_PARA* dp);

    int m_nState = 0;  // 0 idle, 1 line started
    int m_bShown = 0;  // a preview is on the screen
    CTPoint m_ptA;
    CTPoint m_ptB;
    int m_nKind = KIND_FREE;
    CRect m_rcFrame{0, 0, 0, 0};
};
