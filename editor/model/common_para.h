// The geometry of the selection as the property sheet's general page edits it, with one change
// flag for each of the first ten values.
#pragma once

struct COMMON_PARA {
    int m_bMirrorX = 0;
    int m_bMirrorY = 0;
    int m_nRotate = 0;         // whole degrees
    int m_nSlant = 0;          // whole degrees
    int m_nWidthPercent = 0;   // hundredths of a percent
    int m_nHeightPercent = 0;
    int m_nWidth = 0;          // hundredths of a millimetre
    int m_nHeight = 0;
    int m_nPosX = 0;           // centre from the design origin, hundredths of a millimetre
    int m_nPosY = 0;           // upwards positive
    int m_nReserved = 0;
};

struct COMMON_PARA_DATA {
    int m_bMirrorX = 0;
    int m_bMirrorY = 0;
    int m_bRotate = 0;
    int m_bSlant = 0;
    int m_bWidthPercent = 0;
    int m_bHeightPercent = 0;
    int m_bWidth = 0;
    int m_bHeight = 0;
    int m_bPosX = 0;
    int m_bPosY = 0;

    int IsAnySet() const
    {
        return (m_bMirrorX || m_bMirrorY || m_bRotate || m_bSlant || m_bWidthPercent || m_bHeightPercent ||
                m_bWidth || m_bHeight || m_bPosX || m_bPosY)
                   ? 1
                   : 0;
    }
};
