// The outline records of one character, as the letter-font library hands them to the editor.
#pragma once

#include "afx.h"
#include "common/tpoint.h"

// One outline: points with node kinds 0 (corner), 2 (curve node) and 3 (cubic control point).
class CCharPath {
public:
    CCharPath() {}
    int m_nValue1 = 0;  // always 0 as produced
    int m_nValue2 = 0;  // always 0 as produced
    CList<CTPoint, CTPoint> m_listPoint;
};

// One cell of a character: its outlines and its direction lines.
class CCharCell {
public:
    CCharCell() {}
    CList<CCharPath, CCharPath> m_listPath;
    CList<int, int> m_listDirIndex;    // two per direction: first node index, then second
    CList<POINT, POINT> m_listDirPoint;  // the points of the indexes that were in range
};
