// The document's vector-file importers and the DXF exporter: each reader parses the whole file
// before the design is touched, then the outlines become vector curves centred on the origin.
#include <memory>
#include <string>
#include <vector>

#include "afxmsgbox.h"
#include "app/nrvembdoc.h"
#include "formats/dxf_file.h"
#include "formats/metafile.h"
#include "formats/plt_file.h"
#include "formats/svg_import.h"
#include "formats/vector_common.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/group_curve.h"
#include "primitives/open_curve.h"
#include "quorith/arrows.h"
#include "quorith/pointlists.h"
#include "quorith/bezier.h"
#include "quorith/numbers.h"

namespace {

// "非法格式,不能打开!": said once for a file that is refused; nothing is added.
int Refuse()
{
    AfxMessageBox(g_LoadResString(50834), MB_ICONEXCLAMATION);
    return 0;
}

// Vectors shown, the imported objects centred on the design origin and deselected.
void CentreImport(CNrvStyle* style)
{
    style->m_bShowVector = 1;
    style->UpdateSelectionRect();
    const CRect& r = style->m_rcSelect;
    const double cx = (r.left + (double)r.right) / 2.0, cy = (r.top + (double)r.bottom) / 2.0;
    style->MoveSelectionAndDeselect((int)g_FloatToInt(6000000.0 - cx), (int)g_FloatToInt(6000000.0 - cy));
}

}  // namespace

int CNrvEmbDoc::ImportDxf(const CString& path)
{
    std::vector<char> bytes;
    if (!g_ReadVectorFile(path, bytes)) return Refuse();
    CDxfAdapter adapter;
    std::vector<DXF_OUTLINE> outlines;
    if (!adapter.ReadBytes(bytes.data(), bytes.size()) || !g_MakeDxfOutlines(adapter, g_bShapeOperateMode, outlines))
        return Refuse();
    for (DXF_OUTLINE& o : outlines) m_pStyle->AddCurveFromPoints(o.points, o.closed);
    CentreImport(m_pStyle);
    m_nLoadKind = LOAD_VECTOR_FILE;
    return 1;
}

int CNrvEmbDoc::ImportPlt(const CString& path)
{
    // Text that draws nothing (random bytes read as plotter text draw nothing) opens no design.
    CReadPlt reader;
    if (!reader.LoadFile(path) || reader.m_listPolyline.IsEmpty()) return Refuse();
    std::vector<std::pair<CList<CTPoint, CTPoint>, int>> curves;
    for (POSITION p = reader.m_listPolyline.GetHeadPosition(); p;) {
        auto* line = static_cast<CPolyLine*>(reader.m_listPolyline.GetNext(p));
        CList<CTPoint, CTPoint> pts;
        for (POSITION q = line->m_listPoint.GetHeadPosition(); q;) {
            const CPoint& c = line->m_listPoint.GetNext(q);
            pts.AddTail(CTPoint(g_PlotterToDesign(c.x), g_PlotterToDesign(c.y)));
        }
        g_RemoveTrivialPoint(pts, 0);
        const int closed = g_IsCurvelistClose(pts);
        if (!pts.IsEmpty()) curves.emplace_back(pts, closed);
    }
    for (auto& c : curves) m_pStyle->AddCurveFromPoints(c.first, c.second);
    CentreImport(m_pStyle);
    m_nLoadKind = LOAD_VECTOR_FILE;
    return 1;
}

int CNrvEmbDoc::ImportMetafile(const CString& path)
{
    CReadMeta reader;
    if (!reader.LoadFile(path)) return Refuse();
    const CVectorPara current = m_pStyle->m_vpCurrent;
    CList<CTPoint, CTPoint> pts;
    for (POSITION p = reader.m_listEntity.GetHeadPosition(); p;) {
        const CMetaEntity* e = reader.m_listEntity.GetNext(p);
        e->GetPoints(pts);
        if (pts.IsEmpty()) continue;
        if (e->m_nKind == 1) {
            m_pStyle->AddCurveFromPoints(pts, 0);
            continue;
        }
        CVectorPara para = current;
        para.m_nFillType = 1;
        para.m_clrLine = e->m_clrPen;
        para.m_clrFill = e->m_clrBrush;
        m_pStyle->AddCurveWithVectorPara(pts, 1, para);
    }
    CentreImport(m_pStyle);
    m_nLoadKind = LOAD_VECTOR_FILE;
    return 1;
}

namespace {

// Millimetres of the drawing into design units (1000 per millimetre).
int SvgToDesign(double mm, int& out)
{
    const float tenths = (float)(mm * 10.0);
    return g_VectorCoordToInt((double)tenths * 100.0, out);
}

// One subpath as a node list: on-curve points kind 0, controls kind 3; an open subpath ending
// on its start counts as closed. 0 when a point leaves the design's range.
int MakeSvgLine(const SVG_SUBPATH& path, CComplexline& line)
{
    std::vector<CTPoint> pts;
    for (const SVG_POINT& p : path.points) {
        int x = 0, y = 0;
        if (!SvgToDesign(p.x, x) || !SvgToDesign(p.y, y)) return 0;
        pts.push_back(CTPoint(x, y));
    }
    line.m_bClosed = path.closed;
    line.m_listPoint.RemoveAll();
    const size_t count = pts.size();
    CTPoint last = pts[0];
    for (size_t i = 0; i + 1 < count; i += 3) {
        line.m_listPoint.AddTail(CTPoint(pts[i].x, pts[i].y, 0));
        line.m_listPoint.AddTail(CTPoint(pts[i + 1].x, pts[i + 1].y, 3));
        line.m_listPoint.AddTail(CTPoint(pts[i + 2].x, pts[i + 2].y, 3));
        last = pts[i + 3];
    }
    if (!path.closed) {
        line.m_listPoint.AddTail(CTPoint(last.x, last.y, 0));
        if (last.x == pts[0].x && last.y == pts[0].y) line.m_bClosed = 1;
    }
    g_ProcessCtrlPoint(line.m_listPoint, line.m_bClosed);
    CList<CTPoint, CTPoint> flat;
    g_TBCurveToLine(line.m_listPoint, flat, line.m_bClosed);
    CRect bound = flat.IsEmpty() ? CRect(0, 0, 0, 0) : g_GetListBoundRect(flat);
    bound.NormalizeRect();
    line.m_rcBound = bound;
    return 1;
}

}  // namespace

int CNrvEmbDoc::ImportSvg(const CString& path)
{
    std::vector<char> bytes;
    std::vector<SVG_SHAPE> shapes;
    if (!g_ReadVectorFile(path, bytes) || !g_ReadSvgShapes(bytes.data(), bytes.size(), shapes)) return Refuse();

    // Every outline is made before the design is touched. The file's own curves are kept as they
    // are: the automatic curve mode goes off at the first path and stays off after the import.
    // A refused file changes nothing, the mode neither.
    struct SHAPE_LINES {
        CVectorPara para;
        std::vector<std::unique_ptr<CComplexline>> open, closed;
    };
    std::vector<SHAPE_LINES> made;
    const int autoCurve = g_bShapeOperateMode;
    bool ok = true;
    try {
        for (const SVG_SHAPE& shape : shapes) {
            SHAPE_LINES lines;
            lines.para = m_pStyle->m_vpCurrent;
            lines.para.m_nFillType = shape.nFillKind;
            lines.para.m_clrLine = shape.clrStroke;
            lines.para.m_clrFill = shape.nFillKind ? shape.clrFill : shape.clrStroke;
            for (const SVG_SUBPATH& p : shape.paths) {
                g_bShapeOperateMode = 0;
                auto line = std::make_unique<CComplexline>();
                if (!MakeSvgLine(p, *line)) {
                    ok = false;
                    break;
                }
                (line->m_bClosed ? lines.closed : lines.open).push_back(std::move(line));
            }
            if (!ok) break;
            made.push_back(std::move(lines));
        }
    } catch (CException* e) {
        e->Delete();
        ok = false;
    }
    if (!ok) {
        g_bShapeOperateMode = autoCurve;
        return Refuse();
    }

    for (SHAPE_LINES& lines : made) {
        CVectorPara para = lines.para;
        para.m_nFillType = 0;
        for (auto& line : lines.open) {
            auto* curve = new CNrvPOpenCurve(m_pStyle, line->m_listPoint, 25);
            m_pStyle->AddImportedObject(curve);
            curve->SetVectorPara(para);
        }
        if (lines.closed.empty()) continue;
        CObList list;
        for (auto& line : lines.closed) list.AddTail(line.release());
        // The group takes the lines over.
        CNrvPGroupCurve* group = CNrvPGroupCurve::CNrvPGroupCurveFromList(m_pStyle, list, 0);
        m_pStyle->AddImportedObject(group);
        group->SetVectorPara(lines.para);
    }
    CentreImport(m_pStyle);
    m_nLoadKind = LOAD_VECTOR_FILE;
    return 1;
}

// The drawing is made whole first; a failed write keeps any old file as it was.
int CNrvEmbDoc::ExportDxf(const CString& path)
{
    std::string bytes;
    if (!g_WriteDxfDrawing(m_pStyle, bytes)) return 0;
    CAtomicFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) return 0;
    try {
        file.Write(bytes.data(), (UINT)bytes.size());
        file.Close();
        return 1;
    } catch (CException* e) {
        e->Delete();
    }
    file.Abort();
    return 0;
}
