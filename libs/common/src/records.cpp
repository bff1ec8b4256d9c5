#include "common/records.h"

#include <algorithm>
#include <climits>

IMPLEMENT_SERIAL(CComplexline, CObject, VERSIONABLE_SCHEMA | 0)
IMPLEMENT_SERIAL(CDefinedSplit, CObject, VERSIONABLE_SCHEMA | 0)
#if !defined(NRV_RECORDS_GROUPING)
IMPLEMENT_SERIAL(CTwainline, CObject, VERSIONABLE_SCHEMA | 0)
#endif
IMPLEMENT_SERIAL(CCrossCellData, CObject, VERSIONABLE_SCHEMA | 0)
IMPLEMENT_SERIAL(CImagePointData, CObject, VERSIONABLE_SCHEMA | 0)
IMPLEMENT_SERIAL(CImagelineData, CObject, VERSIONABLE_SCHEMA | 0)
IMPLEMENT_SERIAL(CSimSegment, CObject, VERSIONABLE_SCHEMA | 0)
IMPLEMENT_SERIAL(CPolyLine, CObject, VERSIONABLE_SCHEMA | 0)

namespace {
// Normalised bounds, at least one unit wide and high; an empty list gives the empty rectangle.
template <class List>
CRect BoundsOf(const List& list) {
    if (list.IsEmpty()) return CRect(0, 0, 0, 0);
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
    for (POSITION p = list.GetHeadPosition(); p;) {
        const auto& pt = list.GetNext(p);
        l = std::min(l, pt.x);
        r = std::max(r, pt.x);
        t = std::min(t, pt.y);
        b = std::max(b, pt.y);
    }
    // A line or point at the end of the int range widens the other way.
    if (l == r) {
        if (r < INT_MAX) ++r;
        else --l;
    }
    if (t == b) {
        if (b < INT_MAX) ++b;
        else --t;
    }
    return CRect(l, t, r, b);
}

void StoreRect(CArchive& ar, const CRect& rc) { ar << (int)rc.left << (int)rc.top << (int)rc.right << (int)rc.bottom; }
void LoadRect(CArchive& ar, CRect& rc) {
    int l, t, r, b;
    ar >> l >> t >> r >> b;
    rc.SetRect(l, t, r, b);
}
}  // namespace

// ---- CComplexline -----------------------------------------------------------------------

CComplexline::CComplexline() : m_bClosed(0), m_bHole(0), m_rcBound(0, 0, 0, 0) {
#if defined(NRV_RECORDS_EDITOR)
    m_nReserved = 0;
#elif defined(NRV_RECORDS_SEGMENTATION)
    for (int& v : m_nExtra) v = 0;
#endif
}

CComplexline::~CComplexline() = default;

void CComplexline::RecalcBoundRect() { m_rcBound = BoundsOf(m_listPoint); }

// Version 0: closed flag, hole flag, rectangle, points. The segmentation library's build writes
// version 2 (four more ints after the rectangle); it and the editor's build read versions 0 to 2,
// so that a line made there and saved by the editor loads back whole. The other builds read
// version 0 only: after any other version they read nothing more and leave the line as it was.
void CComplexline::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
#if defined(NRV_RECORDS_SEGMENTATION)
        ar << (int)2 << m_bClosed << m_bHole;
        StoreRect(ar, m_rcBound);
        for (int v : m_nExtra) ar << v;
#else
        ar << (int)0 << m_bClosed << m_bHole;
        StoreRect(ar, m_rcBound);
#endif
        m_listPoint.Serialize(ar);
    } else {
        int version;
        ar >> version;
#if defined(NRV_RECORDS_EDITOR) || defined(NRV_RECORDS_SEGMENTATION)
        if (version < 0 || version > 2) return;
#else
        if (version != 0) return;
#endif
        ar >> m_bClosed >> m_bHole;
        LoadRect(ar, m_rcBound);
        int extra[4] = {0, 0, 0, 0};
        if (version >= 1) ar >> extra[0] >> extra[1];
        if (version >= 2) ar >> extra[2] >> extra[3];
#if defined(NRV_RECORDS_SEGMENTATION)
        for (int i = 0; i < 4; ++i) m_nExtra[i] = extra[i];
#endif
        m_listPoint.Serialize(ar);
    }
#if defined(NRV_RECORDS_EDITOR)
    m_nReserved = 0;
#endif
}

// ---- CDefinedSplit ----------------------------------------------------------------------

CDefinedSplit::CDefinedSplit() : m_bClosed(0) {}
CDefinedSplit::~CDefinedSplit() = default;

void CDefinedSplit::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << (int)0 << m_bClosed;
        m_listPoint.Serialize(ar);
    } else {
        int version;
        ar >> version;
        if (version != 0) return;
        ar >> m_bClosed;
        m_listPoint.Serialize(ar);
    }
}

// ---- the records without fields in archives ---------------------------------------------

#if !defined(NRV_RECORDS_GROUPING)
CTwainline::CTwainline() : m_bStartFlag(0), m_bEndFlag(0) {}
CTwainline::~CTwainline() = default;
#endif

CCrossCellData::CCrossCellData() : m_rcCell(0, 0, 0, 0), m_clrCell(0) {}
CCrossCellData::~CCrossCellData() = default;

CImagePointData::CImagePointData() : m_nX(0), m_nY(0), m_clrPoint(0) {}
CImagePointData::~CImagePointData() = default;

CImagelineData::CImagelineData() = default;
CImagelineData::~CImagelineData() = default;

CSimSegment::CSimSegment() : m_rcBound(0, 0, 0, 0), m_clrThread(0) {}
CSimSegment::~CSimSegment() = default;
void CSimSegment::RecalcBoundRect() { m_rcBound = BoundsOf(m_listStitch); }

CPolyLine::CPolyLine() : m_nReserved(0) {}
CPolyLine::~CPolyLine() = default;
