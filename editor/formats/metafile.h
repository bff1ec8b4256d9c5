// Windows metafiles: enhanced metafiles (EMF) and placeable Windows metafiles (WMF), read by our
// own walk over the record bytes. Polygons, polylines and lines are kept, with the pen and brush
// colours current when they were drawn; every point is in logical units times 100.
#pragma once

#include <cstddef>

#include "afx.h"
#include "afxgdi.h"
#include "common/tpoint.h"

class CMetaEntity : public CObject {
public:
    CMetaEntity(int kind, COLORREF pen, COLORREF brush) : m_nKind(kind), m_clrPen(pen), m_clrBrush(brush) {}
    // The points shifted by (6000000, 6000000); the list is emptied first.
    void GetPoints(CList<CTPoint, CTPoint>& out) const;

    int m_nKind;  // 1 polyline, 2 polygon
    COLORREF m_clrPen;
    COLORREF m_clrBrush;
    CList<CTPoint, CTPoint> m_listPoint{10};
};

class CMetaPolyline : public CMetaEntity {
public:
    CMetaPolyline(COLORREF pen, COLORREF brush) : CMetaEntity(1, pen, brush) {}
};

class CMetaPolygon : public CMetaEntity {
public:
    CMetaPolygon(COLORREF pen, COLORREF brush) : CMetaEntity(2, pen, brush) {}
    // The points as one polygon, outlined in the pen colour and filled with the brush colour.
    void DrawFilled(CDC* dc, CList<CTPoint, CTPoint>& pts) const;
};

class CReadMeta {
public:
    CReadMeta() = default;
    virtual ~CReadMeta();
    CReadMeta(const CReadMeta&) = delete;
    CReadMeta& operator=(const CReadMeta&) = delete;

    // Non-zero when the file was read whole; 0 when it cannot be read or is no usable metafile of
    // the kind its extension says (WMF: placeable only). A damaged record, a file that ends
    // before its end record or an EMF holding fewer records than its header promises refuses
    // the whole file.
    int LoadFile(const CString& path);
    int LoadBytes(const BYTE* data, size_t size, int placeableWmf);
    // Polygons filled in their colours, polylines as red lines, on grey; null without entities.
    CBitmap* CreatePreviewBitmap(CDC* dc, CRect rect);

    COLORREF m_clrBrush = RGB(255, 255, 255);  // a drawing's stock objects until it makes its own
    COLORREF m_clrPen = RGB(0, 0, 0);
    CTypedPtrList<CObList, CMetaEntity*> m_listEntity;
    CPoint m_ptPen{0, 0};                  // where the next line starts
    CMetaEntity* m_pLineRun = nullptr;     // the polyline the last line extended

    // One enhanced-metafile record (at least its 8-byte head, size as its head says): adds an
    // entity or changes a current colour; 0 when the record is too short for what it says.
    int HandleRecord(const BYTE* record, size_t size);

private:
    int WalkEnhanced(const BYTE* data, size_t size);
    int WalkPlaceable(const BYTE* data, size_t size);
    void Reset();
};
