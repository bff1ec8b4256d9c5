/*
 * Converts points, rectangles and lengths between design units, device pixels and client pixels,
 * and works out the clip area for a paint. Design values are scaled by zoom / 100 and rounded to a
 * device pixel, then the scroll is subtracted for client values; the way back runs in reverse. The
 * clip set-up uses the same scroll offset.
 */
#include "records/unit_conversions.h"

#include <cstring>

#include "afxgdi.h"
#include "records/draw_para.h"

// The constant is 2^52 + 2^51. At that size a double has no fraction bits, so the addition itself
// rounds, to even on a tie under the default rounding mode, and the low 32 bits hold the result in
// two's complement: 2.5 gives 2, -3.5 gives -4. Values outside the int range wrap.
int g_RoundHalfEven(double v)
{
    double t = v + 6755399441055744.0;
    uint64_t bits;
    std::memcpy(&bits, &t, sizeof bits);
    return (int)(uint32_t)bits;
}

namespace {

int ToDevice(const DRAW_PARA& dp, int v) { return g_RoundHalfEven((double)v / 100.0 * dp.dScale); }
// The zoom must not be 0. At zoom 0.5, pixel 10 gives 2000.
int ToDesign(const DRAW_PARA& dp, int v) { return g_RoundHalfEven((double)v / dp.dScale * 100.0); }

}  // namespace

void g_DesignToDevice(const DRAW_PARA& dp, const POINT& in, POINT& out)
{
    // Both values are computed before either is stored, so in and out may be the same object. The
    // other forms that use locals rely on this too.
    const int x = ToDevice(dp, in.x), y = ToDevice(dp, in.y);
    out.x = x;
    out.y = y;
}

void g_DesignToDeviceRect(const DRAW_PARA& dp, const RECT& in, RECT& out)
{
    const RECT r{ToDevice(dp, in.left), ToDevice(dp, in.top), ToDevice(dp, in.right), ToDevice(dp, in.bottom)};
    out = r;
}

void g_DesignToDeviceCTPoint(const DRAW_PARA& dp, const CTPoint& in, CTPoint& out)
{
    const int x = ToDevice(dp, in.x), y = ToDevice(dp, in.y);
    const BYTE type = in.nType;
    out.x = x;
    out.y = y;
    // The selection flag of out is deliberately not written; callers keep their own.
    out.nType = type;
}

void g_DesignToClient(const DRAW_PARA& dp, const POINT& in, POINT& out)
{
    // Rounding first means that a scroll step moves every point by the same whole number of
    // pixels.
    const int x = ToDevice(dp, in.x) - dp.nScrollX, y = ToDevice(dp, in.y) - dp.nScrollY;
    out.x = x;
    out.y = y;
}

void g_DesignToClientRect(const DRAW_PARA& dp, const RECT& in, RECT& out)
{
    const RECT r{ToDevice(dp, in.left) - dp.nScrollX, ToDevice(dp, in.top) - dp.nScrollY,
                 ToDevice(dp, in.right) - dp.nScrollX, ToDevice(dp, in.bottom) - dp.nScrollY};
    out = r;
}

void g_DesignToClientCTPoint(const DRAW_PARA& dp, const CTPoint& in, CTPoint& out)
{
    const int x = ToDevice(dp, in.x) - dp.nScrollX, y = ToDevice(dp, in.y) - dp.nScrollY;
    const BYTE type = in.nType;
    out.x = x;
    out.y = y;
    out.nType = type;
}

void g_ClientToDesign(const DRAW_PARA& dp, const POINT& in, CTPoint& out)
{
    // The scroll is already in device pixels, so it has to be added before scaling.
    out.x = ToDesign(dp, in.x + dp.nScrollX);
    out.y = ToDesign(dp, in.y + dp.nScrollY);
    out.nType = 0;
}

void g_ClientToDesignRect(const DRAW_PARA& dp, const RECT& in, RECT& out)
{
    const RECT r{ToDesign(dp, in.left + dp.nScrollX), ToDesign(dp, in.top + dp.nScrollY),
                 ToDesign(dp, in.right + dp.nScrollX), ToDesign(dp, in.bottom + dp.nScrollY)};
    out = r;
}

void g_DeviceToDesignRect(const DRAW_PARA& dp, const RECT& in, RECT& out)
{
    const RECT r{ToDesign(dp, in.left), ToDesign(dp, in.top), ToDesign(dp, in.right), ToDesign(dp, in.bottom)};
    out = r;
}

void g_OffsetPointByScroll(const DRAW_PARA& dp, const POINT& in, POINT& out)
{
    out.x = in.x - dp.nScrollX;
    out.y = in.y - dp.nScrollY;
}

void g_OffsetRectByScroll(const DRAW_PARA& dp, const RECT& in, RECT& out)
{
    const RECT r{in.left - dp.nScrollX, in.top - dp.nScrollY, in.right - dp.nScrollX, in.bottom - dp.nScrollY};
    out = r;
}

void g_AddScrollToRect(const DRAW_PARA& dp, const RECT& in, RECT& out)
{
    const RECT r{in.left + dp.nScrollX, in.top + dp.nScrollY, in.right + dp.nScrollX, in.bottom + dp.nScrollY};
    out = r;
}

double g_LengthToCoord(double mm) { return (double)10 * mm * 100.0; }

double g_CoordToLength(double coord) { return coord / 100.0 / 10; }

// Fills in the clip fields of dp and then clips the back buffer to match. An empty clip box counts
// as no partial paint and leaves both rectangles empty.
void g_SetDrawParaClip(DRAW_PARA* dp, CDC* target, CDC* backBufferDC)
{
    dp->bPartial = 0;
    dp->rcClip.SetRectEmpty();
    dp->rcClipClient.SetRectEmpty();
    if (target) {
        CRect clip;
        if (target->GetClipBox(&clip) != NULLREGION && !clip.IsRectEmpty()) {
            dp->rcClip = clip;
            CRect client = dp->rcClient;
            // GetClipBox answers in logical units, so the client rectangle is converted before the
            // two are compared.
            target->DPtoLP(&client);
            if (client != clip) dp->bPartial = 1;
        }
    }
    if (dp->bPartial) {
        RECT r;
        g_OffsetRectByScroll(*dp, dp->rcClip, r);
        dp->rcClipClient = r;
    }
    if (dp->bBackBuffer && backBufferDC) {
        if (dp->bPartial && target) {
            CPoint origin(0, 0);
            // Clip regions are selected in device units. Subtracting the logical position of
            // device point (0, 0) shifts the box there: with an origin of 100, a clip from 120 to
            // 160 becomes 20 to 60.
            target->DPtoLP(&origin);
            CRect r = dp->rcClip;
            r.OffsetRect(-origin.x, -origin.y);
            CRgn rgn;
            rgn.CreateRectRgnIndirect(&r);
            backBufferDC->SelectClipRgn(&rgn);
        } else {
            // Removes a region left by an earlier partial paint, which would otherwise cut off
            // this full one.
            backBufferDC->SelectClipRgn(nullptr);
        }
    }
}
