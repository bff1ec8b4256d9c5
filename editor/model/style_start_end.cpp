#include "model/nrvstyle.h"
#include "primitives/nrvprimitive.h"

namespace {

const CPoint kOrigin(DESIGN_ORIGIN, DESIGN_ORIGIN);

}  // namespace

// Mode 2 first stitch, 3 last stitch, 5-13 the places of the embroidery bounds, 16 the design
// origin. false for a mode that leaves the point where it is.
bool CNrvStyle::ComputeStartEndPoint(int mode, CPoint offset, int allowOrigin, CPoint& out)
{
    if (mode == 2 || mode == 3) {
        CNrvPrimitive* o = mode == 2 ? GetChainHead() : GetChainTail();
        if (!o || o->GetStitchCount() == 0) {
            out = kOrigin;
            return true;
        }
        CStitchPos s;
        if (mode == 2)
            o->GetFirstStitch(s);
        else
            o->GetLastStitch(s);
        out = CPoint(s.x + offset.x, s.y + offset.y);
        return true;
    }
    if (mode >= 5 && mode <= 13) {
        RECT b;
        GetEmbroideryBounds(b);
        if (CRect(b).IsRectEmpty()) {
            out = kOrigin;
            return true;
        }
        // Halves round toward zero, as integer division does.
        const int cx = (int)(((long long)b.left + b.right) / 2), cy = (int)(((long long)b.top + b.bottom) / 2);
        static const int kX[] = {0, 1, 2, 2, 2, 1, 0, 0, 1};  // 0 left, 1 centre, 2 right
        static const int kY[] = {0, 0, 0, 1, 2, 2, 2, 1, 1};  // 0 top, 1 middle, 2 bottom
        const int ix = kX[mode - 5], iy = kY[mode - 5];
        const int x = ix == 0 ? b.left : ix == 1 ? cx : b.right;
        const int y = iy == 0 ? b.top : iy == 1 ? cy : b.bottom;
        out = CPoint(x + offset.x, y + offset.y);
        return true;
    }
    if (mode == 16 && allowOrigin) {
        out = kOrigin;
        return true;
    }
    return false;
}

void CNrvStyle::UpdateStartEndPoints()
{
    if (!HasStitches()) {
        m_bStartEndActive = 0;
        return;
    }
    m_bStartEndActive = 1;
    if (!m_bStartEndDiffer) {
        CPoint pt;
        if (!ComputeStartEndPoint(m_nStartMode, m_ptStartOffset, 1, pt)) return;
        m_ptStart = pt;
        m_ptEnd = pt;
        return;
    }
    CPoint pt;
    if (ComputeStartEndPoint(m_nStartMode, m_ptStartOffset, 0, pt)) m_ptStart = pt;
    if (ComputeStartEndPoint(m_nEndMode, m_ptEndOffset, 0, pt)) m_ptEnd = pt;
}
