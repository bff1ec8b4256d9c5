// A horizontal or vertical guide line through the whole design area, a visual and snapping aid.
// It has no stitches and no outline of its own and keeps its bounds empty; it is drawn from one
// edge of the visible area to the other.
#pragma once

#include "afx.h"
#include "primitives/nrvprimitive.h"

enum {
    GUIDE_HORIZONTAL = 0,  // the line y = const
    GUIDE_VERTICAL = 1,    // the line x = const
};

class CNrvPGuideLine : public CNrvPrimitive {
    DECLARE_SERIAL(CNrvPGuideLine)
public:
    CNrvPGuideLine(CNrvStyle* owner, int orientation, int x, int y);
    // The form loading makes: visible, unlocked, outside every chain, kind 5, type code 29.
    CNrvPGuideLine();
    ~CNrvPGuideLine() override;

    // Version, orientation, x, y and (version 1) the base record. The line is never selected
    // after storing or loading. A version this build does not know refuses the file.
    void Serialize(CArchive& ar) override;
    void Draw(DRAW_PARA* dp) override;

    // The line in exclusive-or: drawing it twice leaves the view as it was.
    void DrawLine(DRAW_PARA* dp);
    // The ends across the visible design area; 1 when the line is in the paint.
    int GetLineEnds(DRAW_PARA* dp, CPoint& a, CPoint& b);
    // 1 when the line is visible and pt lies within tolerance (design units) of it.
    int HitTest(DRAW_PARA* dp, CPoint pt, double tolerance);
    void SetCenterLine(int b) { m_bCenterLine = b; }

    int GetOrientation() const { return m_nOrientation; }
    int GetX() const { return m_nX; }
    int GetY() const { return m_nY; }
    // The selection tool drags a line by its position.
    void SetPosition(int x, int y) { m_nX = x, m_nY = y; }
    // One of the two lines through the design origin that the design adds itself.
    int IsCenterLine() const { return m_bCenterLine; }

private:
    // Both kept for either orientation; x serves a vertical line, y a horizontal one.
    int m_nOrientation = GUIDE_HORIZONTAL;
    int m_nX = 0;
    int m_nY = 0;
    int m_bCenterLine = 0;  // not stored

    static constexpr int VERSION = 1;
};
