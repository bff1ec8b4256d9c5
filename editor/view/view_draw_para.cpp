/*
 * Converts between design coordinates and window pixels, and fills the record that the drawing
 * code and the tools work from. A hundred design units make one pixel at zoom 1, and the scroll
 * offset is added or removed separately from the zoom. Preparing the record picks the target
 * device, copies the scroll state and the design's show flags, works out the visible area and, for
 * the 3D view, sets up the thread shading last.
 */
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "model/stitch_cursor.h"
#include "records/unit_conversions.h"
#include "records/draw_para.h"
#include "view/nrvembview.h"
#include "records/shaded_thread.h"

void CNrvEmbView::ScaleDesignPoint(double zoom, const POINT& in, POINT& out)
{
    // A design x of 250 at zoom 2 gives 5. The result is built in a local first, so input and
    // output may be the same object, as PrepareDrawPara relies on for rectangles.
    const POINT p{g_RoundHalfEven(in.x / 100.0 * zoom), g_RoundHalfEven(in.y / 100.0 * zoom)};
    out = p;
}

void CNrvEmbView::ScaleDesignRect(double zoom, const RECT& in, RECT& out)
{
    const RECT r{g_RoundHalfEven(in.left / 100.0 * zoom), g_RoundHalfEven(in.top / 100.0 * zoom),
                 g_RoundHalfEven(in.right / 100.0 * zoom), g_RoundHalfEven(in.bottom / 100.0 * zoom)};
    out = r;
}

void CNrvEmbView::UnscalePoint(double zoom, const POINT& in, POINT& out)
{
    // The zoom must not be zero. Rounding makes the round trip inexact: at zoom 0.5, 130 scales to
    // 1 pixel, which comes back as 200.
    const POINT p{g_RoundHalfEven(in.x / zoom * 100.0), g_RoundHalfEven(in.y / zoom * 100.0)};
    out = p;
}

void CNrvEmbView::UnscaleRect(double zoom, const RECT& in, RECT& out)
{
    const RECT r{g_RoundHalfEven(in.left / zoom * 100.0), g_RoundHalfEven(in.top / zoom * 100.0),
                 g_RoundHalfEven(in.right / zoom * 100.0), g_RoundHalfEven(in.bottom / zoom * 100.0)};
    out = r;
}

void CNrvEmbView::OffsetRectByOrigin(int x, int y, const RECT& in, RECT& out)
{
    out = RECT{in.left - x, in.top - y, in.right - x, in.bottom - y};
}

void CNrvEmbView::AddOriginToPoint(int x, int y, const POINT& in, POINT& out) { out = POINT{in.x + x, in.y + y}; }

void CNrvEmbView::AddOriginToRect(int x, int y, const RECT& in, RECT& out)
{
    out = RECT{in.left + x, in.top + y, in.right + x, in.bottom + y};
}

void CNrvEmbView::PrepareDrawPara(DRAW_PARA* dp, CDC* target, int clientDC, int backBuffer)
{
    dp->bBackBuffer = backBuffer;
    dp->bClientDC = clientDC;
    // Must run before the member is read on the next line, so that the record gets the buffer's
    // current device.
    if (backBuffer) EnsureBackBuffer();
    dp->pBackDC = m_pBackBufferDC;
    if (backBuffer) {
        dp->bNoScroll = 0;
        dp->pDC = m_pBackBufferDC;
    } else {
        dp->pDC = target;
        // The flag is set only when drawing goes neither to a client device nor to the back
        // buffer.
        dp->bNoScroll = clientDC ? 0 : 1;
    }
    dp->dScale = m_dScale;
    dp->nToolId = m_nCurToolId;
    dp->nScrollX = horizontalScrollBar()->value();
    dp->nScrollY = verticalScrollBar()->value();
    dp->rcClient = GetClientRect();
    g_SetDrawParaClip(dp, target, m_pBackBufferDC);

    CNrvStyle* style = GetStyle();
    STITCH_CURSOR cursor;
    if (style) style->GetStitchCursor(cursor);
    dp->nCurColor = style ? style->m_nCurColorIndex : 0;
    dp->posCursor = cursor.pos;
    dp->bCursorPassed = 0;
    dp->bSequinOn = 0;

    // Without a design these flags keep whatever the caller's record already held.
    if (style) {
        dp->bShowSequinBack = style->m_bShowSequinBack;
        dp->bShowGrid = style->m_bShowGrid;
        dp->bTextureBack = style->m_bShowTexture;
        dp->bShowOutline = style->m_bShowOutline;
        dp->bShowStitchLines = style->m_bShowStitchLine;
        dp->bShowStitchPoints = style->m_bShowStitchPoint;
        dp->bShowLinks = style->m_bShowLinkLine;
        dp->bShowFunctionCodes = style->m_bShowFunCode;
        dp->bShow3D = style->m_bShow3DView;
        dp->bShowBitmap = style->m_bShowPicture;
        dp->bShowVector = style->m_bShowVector;
        dp->bShowRepeat = style->m_bShowRepeat;
        dp->bScaledNodes = style->m_nStitchPointMark;
    }
    dp->bSlowShow = m_bSlowShow;
    dp->bScreen = 1;
    dp->bPrinting = 0;
    dp->nToolId = m_nCurToolId;
    dp->nPrevToolId = m_nPrevToolId;

    RECT vis;
    // Scroll is added in pixels first, then the zoom is removed: scrolled by 100 with a client
    // width of 800 at scale 2, the pixels 100 to 900 become design 5000 to 45000.
    AddOriginToRect(dp->nScrollX, dp->nScrollY, dp->rcClient, vis);
    dp->rcVisible = vis;
    UnscaleRect(dp->dScale, vis, vis);
    dp->rcVisibleDesign = vis;

    if (dp->bScaledNodes)
        dp->nNodeSize = std::min(8, g_RoundHalfEven(dp->dScale * 1.35));
    else
        dp->nNodeSize = dp->dScale >= 1.0 ? 2 : 1;

    // Comes last because the shading reads the scale and the 3D and printing flags set above.
    if (dp->bShow3D) SetupThreadShading(dp);
}

void CNrvEmbView::SetupThreadShading(DRAW_PARA* dp)
{
    COLORREF colors[256] = {};
    if (CNrvStyle* style = GetStyle())
        for (int i = 0; i < 256; ++i) colors[i] = style->GetPaletteColor(i);
    double width;
    if (dp->bPrinting) {
        if (!dp->bShow3D) return;
        width = std::min(1.0, dp->dScale / 1.2) * g_nThreadWidth / 100.0;
    } else {
        width = (m_dScale / 1.2) * g_nThreadWidth / 100.0;
    }
    // With a thread width of 40, scale 2.4 gives 0.8 on screen but 0.4 in print, where the zoom
    // factor stops at 1. Scale 0.6 gives 0.2, which this floor raises to 0.3.
    width = std::max(width, 0.3);
    C3DView& v = g_GetShadedThreadView();
    v.SetBright(g_nBrightness * 5 + 50);
    v.SetContrast(g_nContrast * 5 + 50);
    v.SetLightAngle(g_nLightAngle);
    v.SetThreadWidthDC(width);
    v.SetColorList(colors, 256);
    v.SetMaxStep(12700);
}
