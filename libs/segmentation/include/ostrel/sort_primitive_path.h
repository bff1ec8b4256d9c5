// The element record of the path sorting entry point (see skeleton_lines.h).
#pragma once

#include "ostrel/ostrel_api.h"

class OSTREL_API CSortPrimitivePath : public CObject {
    DECLARE_SERIAL(CSortPrimitivePath)
public:
    CSortPrimitivePath();
    ~CSortPrimitivePath() override;

    int m_nValue1;
    int m_nValue2;
    CList<CTPoint, CTPoint> m_listPoint;
};
OSTREL_API CArchive& operator>>(CArchive& ar, CSortPrimitivePath*& pOb);
