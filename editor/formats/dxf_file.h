// DXF drawings: dxflib parses the text, CDxfAdapter collects the entities we take (lines, arcs,
// circles, ellipses, polylines, splines) in design units, and each entity turns into an outline
// in design orientation. The writer puts the design's vector objects into a DXF drawing.
#pragma once

#include <string>
#include <vector>

#include <dxflib/dl_creationadapter.h>

#include "afx.h"
#include "afxgdi.h"
#include "common/tpoint.h"
#include "formats/vector_common.h"

class CNrvStyle;

// One drawing unit is 1000 design units; a coordinate beyond this (or not finite) refuses the file.
constexpr double DXF_UNITS_PER_DRAWING_UNIT = 1000.0;

class CDxfEntity : public CObject {
public:
    explicit CDxfEntity(int kind) : m_nKind(kind) {}
    int m_nKind;
};

class CDxfLine : public CDxfEntity {
public:
    CDxfLine() : CDxfEntity(101) {}
    // The two end points, corner nodes; 0 when a point leaves the design's range.
    int GetPoints(CList<CTPoint, CTPoint>& out) const;
    int m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
};

class CDxfPolyline : public CDxfEntity {
public:
    CDxfPolyline() : CDxfEntity(103) {}
    int GetPoints(CList<CTPoint, CTPoint>& out) const;
    CList<CPoint, CPoint> m_listPoint{10};
    int m_nVertex = 0, m_nM = 0, m_nN = 0, m_nFlags = 0;
};

class CDxfSpline : public CDxfEntity {
public:
    CDxfSpline() : CDxfEntity(105) {}
    // The sampled curve (sampled = 1) for flags 1, 2, 4 and 8 with a usable knot vector, else the
    // control points as they are (sampled = 0).
    int GetPoints(CList<CTPoint, CTPoint>& out, int* sampled) const;
    // Whether the knot vector, degree and control points make a B-spline that can be evaluated.
    int IsEvaluable() const;
    void SampleCurve(CList<CTPoint, CTPoint>& out) const;
    // 1 with the point at u, 0 where the curve gives none (or cannot be evaluated).
    int EvaluateAt(double u, double& x, double& y) const;

    CList<CPoint, CPoint> m_listCtrl;
    CList<CPoint, CPoint> m_listFit;
    CList<double, double> m_listKnot;
    int m_nDegree = 0, m_nKnots = 0, m_nCtrl = 0, m_nFlags = 0;
    int m_bClosed = 0;

private:
    std::vector<CPoint> Ctrl() const;
    std::vector<double> Knots() const;
};

class CDxfArc : public CDxfEntity {
public:
    CDxfArc() : CDxfEntity(108) {}
    int GetBezier(CList<CTPoint, CTPoint>& out) const;
    int GetPolyline(CList<CTPoint, CTPoint>& out) const;
    // Start, middle and end point in design orientation.
    int GetThreePoints(CTPoint pts[3]) const;
    int m_cx = 0, m_cy = 0;
    double m_dRadius = 0, m_dStart = 0, m_dEnd = 0;
};

class CDxfCircle : public CDxfEntity {
public:
    CDxfCircle() : CDxfEntity(109) {}
    int GetBezier(CList<CTPoint, CTPoint>& out) const;
    int GetPolyline(CList<CTPoint, CTPoint>& out) const;
    int m_cx = 0, m_cy = 0;
    double m_dRadius = 0;
};

class CDxfEllipse : public CDxfEntity {
public:
    CDxfEllipse() : CDxfEntity(110) {}
    int GetPoints(CList<CTPoint, CTPoint>& out) const;
    int m_cx = 0, m_cy = 0, m_xMajor = 0, m_yMajor = 0;
    int m_bFull = 0;
    double m_dRatio = 1, m_dStart = 0, m_dEnd = 0;
};

class CDxfAdapter : public DL_CreationAdapter {
public:
    CDxfAdapter();
    ~CDxfAdapter() override;
    CDxfAdapter(const CDxfAdapter&) = delete;
    CDxfAdapter& operator=(const CDxfAdapter&) = delete;

    void addLine(const DL_LineData& d) override;
    void addArc(const DL_ArcData& d) override;
    void addCircle(const DL_CircleData& d) override;
    void addEllipse(const DL_EllipseData& d) override;
    void addPolyline(const DL_PolylineData& d) override;
    void addVertex(const DL_VertexData& d) override;
    void addSpline(const DL_SplineData& d) override;
    void addControlPoint(const DL_ControlPointData& d) override;
    void addFitPoint(const DL_FitPointData& d) override;
    void addKnot(const DL_KnotData& d) override;
    void endEntity() override;
    void endSequence() override;

    // Parses the text; 0 when dxflib failed or a coordinate is out of range (m_bBad).
    int ReadBytes(const char* data, size_t size);
    // The preview: every entity in red on grey, fitted into the rectangle; null when there is
    // nothing to draw or the drawing cannot be made.
    CBitmap* CreatePreviewBitmap(CDC* dc, CRect rect);
    static void DrawPointList(CDC* dc, CList<CTPoint, CTPoint>& pts, int closed);

    CTypedPtrList<CObList, CDxfEntity*> m_listEntity;
    int m_bPolylineOpen = 0;
    CList<CPoint, CPoint> m_listVertex;
    int m_bSplineOpen = 0;
    CList<CPoint, CPoint> m_listCtrl, m_listFit;
    CList<double, double> m_listKnot;
    // Set when a value of the file is not finite or lies outside the design's range.
    int m_bBad = 0;

private:
    void EndOpenEntity();
    int Scale(double v, int& out);
};

// One outline per entity, in file order, as the import makes them (refit with arcs when
// autoCurve is set); 0 when an entity cannot be converted. Empty outlines are left out.
struct DXF_OUTLINE {
    CList<CTPoint, CTPoint> points;
    int closed = 0;
};
int g_MakeDxfOutlines(CDxfAdapter& adapter, int autoCurve, std::vector<DXF_OUTLINE>& out);

// The design's vector objects as a DXF R2000 drawing (numbers always with a decimal point);
// 0 when it could not be written.
int g_WriteDxfDrawing(CNrvStyle* style, std::string& out);
