// The square grid behind the design, laid out from the design origin so that it is the same
// whatever part of the design is shown, and the snapping of points to its nodes.
#pragma once

#include "afx.h"
#include "common/tpoint.h"

struct DRAW_PARA;

class CGrid : public CObject {
public:
    CGrid();
    ~CGrid() override = default;

    // Shown when the low byte is not 0.
    void SetShowFlag(int show);
    void SetSpacing(int x, int y);
    void Draw(DRAW_PARA* dp);
    // Moves the point to the nearest grid node; halves go away from the origin.
    void SnapPoint(CTPoint& pt);
    void SnapPoint(POINT& pt);

    int m_nUnit;         // 2 inch, 0 millimetre: the unit setting at construction
    int m_bShow = 1;
    int m_nReserved1 = 0;
    int m_nReserved2 = 1;
    int m_nSpaceX = 10;  // hundredths of the display unit
    int m_nSpaceY = 10;

private:
    // A spacing in design units, by the unit setting in force now.
    static double SpacingToCoord(int spacing);
};
