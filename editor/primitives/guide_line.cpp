/*
 * Keeps a guide line as an orientation and one position and works out its ends afresh from the
 * visible design rectangle whenever they are needed. GetLineEnds supplies those ends to HitTest,
 * Draw and DrawLine; the first two also stop when it reports the line outside the paint, while
 * DrawLine uses the ends regardless. Serialize puts its own version and position ahead of the base
 * record, so that loading knows whether a base record follows.
 */
#include "primitives/guide_line.h"

#include "afxgdi.h"
#include "globals/settings.h"
#include "quorith/lines.h"
#include "records/draw_helpers.h"
#include "records/shape_painters.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"

IMPLEMENT_SERIAL(CNrvPGuideLine, CNrvPrimitive, VERSIONABLE_SCHEMA | 0)

namespace {

constexpr int kGuideLineType = 29;

}  // namespace

CNrvPGuideLine::CNrvPGuideLine(CNrvStyle* owner, int orientation, int x, int y)
    : CNrvPrimitive(owner, kGuideLineType, PRIM_KIND_GUIDELINE), m_nOrientation(orientation), m_nX(x), m_nY(y)
{
    CNrvPrimitive::SetSelected(0);
}

CNrvPGuideLine::CNrvPGuideLine()
{
    m_bVisible = 1;
    m_bLocked = 0;
    m_bFirstInOrder = 0;
    m_bHasEmbedded = 0;
    m_bEmbedded = 0;
    m_nHostNumber = 0;
    m_nHostStitchIndex = 0;
    m_nNumber = 0;
    m_nPrevNumber = 0;
    m_nNextNumber = 0;
    m_pInLink = nullptr;
    m_pOutLink = nullptr;
    m_bTopLevel = 1;
    m_nKind = PRIM_KIND_GUIDELINE;
    m_nObjectType = kGuideLineType;
}

CNrvPGuideLine::~CNrvPGuideLine() = default;

void CNrvPGuideLine::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)VERSION << m_nOrientation << m_nX << m_nY;
        CNrvPrimitive::Serialize(ar);
        m_bSelected = 0;
        return;
    }
    int version = 0;
    ar >> version;
    // Anything after a record of an unknown version would be read out of step.
    if (version != 0 && version != 1) AfxThrowArchiveException(CArchiveException::badSchema);
    ar >> m_nOrientation >> m_nX >> m_nY;
    if (version == 1) {
        CNrvPrimitive::Serialize(ar);
    } else {
        // A version 0 record ends after the position, so nothing more may be read here. The links,
        // host fields and type codes that the base record would have supplied are set by hand
        // instead.
        m_pInLink = nullptr;
        m_pOutLink = nullptr;
        m_bHasEmbedded = 0;
        m_bEmbedded = 0;
        m_nHostNumber = 0;
        m_nHostStitchIndex = 0;
        m_nColorIndex = 0;
        m_listStitchOrder.RemoveAll();
        m_nKind = PRIM_KIND_GUIDELINE;
        m_nObjectType = kGuideLineType;
    }
    m_bSelected = 0;
}

int CNrvPGuideLine::GetLineEnds(DRAW_PARA* dp, CPoint& a, CPoint& b)
{
    const CRect& v = dp->rcVisibleDesign;
    if (m_nOrientation == GUIDE_HORIZONTAL) {
        a = CPoint(v.left, m_nY);
        b = CPoint(v.right, m_nY);
    } else {
        a = CPoint(m_nX, v.top);
        b = CPoint(m_nX, v.bottom);
    }
    // The rectangle has no height for a horizontal line and no width for a vertical one.
    // Normalising puts the smaller coordinate first whichever way round the visible rectangle
    // runs.
    CRect r(a, b);
    r.NormalizeRect();
    RECT device;
    g_DesignToDeviceRect(*dp, r, device);
    CRect d(device);
    return g_IsRectVisible(dp, &d);
}

int CNrvPGuideLine::HitTest(DRAW_PARA* dp, CPoint pt, double tolerance)
{
    if (!dp) return 0;
    CPoint a, b, on;
    if (!GetLineEnds(dp, a, b)) return 0;
    return g_FixPointAtline(pt, a, b, on, tolerance) ? 1 : 0;
}

void CNrvPGuideLine::Draw(DRAW_PARA* dp)
{
    if (!dp) return;
    CPoint a, b;
    if (!GetLineEnds(dp, a, b) || !dp->pDC) return;
    CDC* dc = dp->pDC;
    CPen pen(PS_DOT, 1, (COLORREF)g_clrGuideLineColor);
    // Declared after the pen, so it is destroyed first, while the pen still exists.
    CDcSelection sel(dc);
    sel.Pen(&pen);
    // In opaque mode GDI would fill the gaps of a dotted pen with the background colour.
    const int oldBk = dc->SetBkMode(TRANSPARENT);
    dc->MoveTo(g_DesignToDrawPoint(dp, a.x, a.y));
    dc->LineTo(g_DesignToDrawPoint(dp, b.x, b.y));
    dc->SetBkMode(oldBk);
}

void CNrvPGuideLine::DrawLine(DRAW_PARA* dp)
{
    if (!dp || !dp->pDC) return;
    CPoint a, b;
    GetLineEnds(dp, a, b);
    CDC* dc = dp->pDC;
    // Exclusive-or with the background turns this colour into 0x0000FF, which is red. On white,
    // 0xFFFFFF ^ 0xFF gives a pen of 0xFFFF00, and drawing that over 0xFFFFFF leaves 0x0000FF.
    CPen pen(PS_DOT, 1, (COLORREF)(g_clrWorkViewBkColor ^ 0xFF));
    CDcSelection sel(dc);
    sel.Pen(&pen);
    sel.Rop(R2_XORPEN);
    const int oldBk = dc->SetBkMode(TRANSPARENT);
    dc->MoveTo(g_DesignToDrawPoint(dp, a.x, a.y));
    dc->LineTo(g_DesignToDrawPoint(dp, b.x, b.y));
    dc->SetBkMode(oldBk);
}
