// The document's vector-file importers and the DXF exporter: each reader parses the whole file
// before the design is touched, then the outlines become vector curves centred on the origin.
#include <string>
#include <vector>

#include "afxmsgbox.h"
#include "app/nrvembdoc.h"
#include "formats/dxf_file.h"
#include "formats/metafile.h"
#include "formats/plt_file.h"
#include "formats/vector_common.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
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
    CReadPlt reader;
    if (!reader.LoadFile(path)) return Refuse();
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
