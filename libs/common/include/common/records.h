// The small serializable records that the editor and the shared libraries hand to each other.
// Every module compiles its own build of them (see nrv_use_common_records); all builds keep the
// same member order and archive form, and are deleted through their virtual destructor.
//   NRV_RECORDS_EDITOR        the editor's build: CComplexline carries one more int, never archived.
//   NRV_RECORDS_SEGMENTATION  the segmentation library's build: CComplexline carries four more ints.
//   NRV_RECORDS_GROUPING      the grouping library's build and its callers': no CTwainline here, as
//                             that library has its own record of the name.
#pragma once

#include "afx.h"
#include "common/stitchpos.h"
#include "common/tpoint.h"

class CComplexline : public CObject {
    DECLARE_SERIAL(CComplexline)
public:
    CComplexline();
    ~CComplexline() override;
    void Serialize(CArchive& ar) override;
    // Bounding rectangle of the node list itself, control points included.
    void RecalcBoundRect();

    int m_bClosed;                        // 1 closed contour, 0 open line
    BYTE m_bHole;                         // 0 outer contour, 1 hole
    CRect m_rcBound;                      // empty: not computed yet
    CList<CTPoint, CTPoint> m_listPoint;  // the nodes with their curve kinds
#if defined(NRV_RECORDS_EDITOR)
    int m_nReserved;                      // carries nothing; 0 after every Serialize
#elif defined(NRV_RECORDS_SEGMENTATION)
    int m_nExtra[4];
#endif
};

class CDefinedSplit : public CObject {
    DECLARE_SERIAL(CDefinedSplit)
public:
    CDefinedSplit();
    ~CDefinedSplit() override;
    void Serialize(CArchive& ar) override;

    CList<CTPoint, CTPoint> m_listPoint;
    int m_bClosed;  // 1 closed path, 0 open path
};

#if !defined(NRV_RECORDS_GROUPING)
// One column piece: two rails and point pairs of direction lines across them.
class CTwainline : public CObject {
    DECLARE_SERIAL(CTwainline)
public:
    CTwainline();
    ~CTwainline() override;

    CList<CTPoint, CTPoint> m_listRail1;
    CList<CTPoint, CTPoint> m_listRail2;
    CList<CTPoint, CTPoint> m_listDirection;
    int m_bStartFlag;
    int m_bEndFlag;
};
#endif

class CCrossCellData : public CObject {
    DECLARE_SERIAL(CCrossCellData)
public:
    CCrossCellData();
    ~CCrossCellData() override;

    CRect m_rcCell;
    CTPoint m_ptCross[4];  // (left, top)-(right, bottom), then (left, bottom)-(right, top)
    int m_clrCell;
};

class CImagePointData : public CObject {
    DECLARE_SERIAL(CImagePointData)
public:
    CImagePointData();
    ~CImagePointData() override;

    int m_nX;
    int m_nY;
    int m_clrPoint;  // COLORREF, red in the low byte
};

// One scan row of sample points; it does not own them.
class CImagelineData : public CObject {
    DECLARE_SERIAL(CImagelineData)
public:
    CImagelineData();
    ~CImagelineData() override;

    CList<CImagePointData*, CImagePointData*> m_listPoint;
};

class CSimSegment : public CObject {
    DECLARE_SERIAL(CSimSegment)
public:
    CSimSegment();
    ~CSimSegment() override;
    // Bounding rectangle of the stitches, normalised, at least one unit wide and high.
    void RecalcBoundRect();

    CRect m_rcBound;
    int m_clrThread;
    CList<CStitchPos, CStitchPos> m_listStitch;
};

class CPolyLine : public CObject {
    DECLARE_SERIAL(CPolyLine)
public:
    CPolyLine();
    ~CPolyLine() override;

    CList<CPoint, CPoint> m_listPoint;  // plotter coordinates
    int m_nReserved;
};

// Which property pages and fields apply to the current tool and selection.
struct PROPERTY_PAGE_FLAGS {
    static constexpr int kCount = 48;
    int m_nValue[kCount];
    PROPERTY_PAGE_FLAGS() { Reset(); }
    void Reset() {
        for (int& v : m_nValue) v = 0;
    }
};
