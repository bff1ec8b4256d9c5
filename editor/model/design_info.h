// The design's measures along its stitch order: counts, thread use, stitch length extremes,
// sequins per device and extents relative to the first stitch. Lengths in design units.
#pragma once

#include "afx.h"

class CDesignInfo {
public:
    CDesignInfo();

    CString m_strDesignName;
    CString m_strFormatVersion;
    CString m_strMachine;
    int m_nStitches = 0;
    int m_nColorChanges = 0;
    int m_nColors = 0;
    int m_nStops = 0;
    int m_nTrims = 0;
    int m_nObjects = 0;
    double m_dTotalThread = 0.0;
    double m_dTotalBobbin = 0.0;
    int m_nMaxStitch = 0;
    int m_nMinStitch = 0;
    int m_nJumpLength = 0;
    int m_nSequinA = 0;
    int m_nSequinB = 0;
    int m_nSequinC = 0;
    int m_nSequinD = 0;
    int m_nLeft = 0;
    int m_nRight = 0;
    int m_nTop = 0;
    int m_nBottom = 0;
    int m_nStartX = 0;
    int m_nStartY = 0;
    int m_nEndX = 0;
    int m_nEndY = 0;
    int m_nHeight = 0;
    int m_nWidth = 0;
};
