// The grouping library's column line: two rails and direction pairs across them. It differs from
// the editor's record of the same name and has no archive form.
#pragma once

#include "afx.h"
#include "common/tpoint.h"

#define CAMBRIN_API __attribute__((visibility("default")))

class CAMBRIN_API CTwainline : public CObject {
    DECLARE_SERIAL(CTwainline)
public:
    CTwainline();
    ~CTwainline() override;
    // Reads and writes nothing: only the class is archived.
    void Serialize(CArchive& ar) override;

    CList<CTPoint, CTPoint> m_listRail1;      // first side, along the column
    CList<CTPoint, CTPoint> m_listRail2;      // second side, the same way (a ring's hole)
    CList<CTPoint, CTPoint> m_listDirection;  // pairs: rail-1 point, then rail-2 point
    CList<CTPoint, CTPoint> m_listReserved;   // never filled
};
CAMBRIN_API CArchive& operator>>(CArchive& ar, CTwainline*& pOb);
