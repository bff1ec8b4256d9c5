// Small builders shared by the text character tests.
#pragma once

#include <QImage>

#include <cwchar>

#include "afxgdi.h"
#include "primitives/oppoiste.h"
#include "records/draw_para.h"

namespace wordtest {

// A straight column: rails up the left and right sides of the rectangle at (x0, y0).
inline CNrvPOppoiste* Column(CNrvStyle* style, int x0, int y0, int w = 500, int h = 1000)
{
    CList<CTPoint, CTPoint> r1, r2;
    r1.AddTail(CTPoint(x0, y0));
    r1.AddTail(CTPoint(x0, y0 + h));
    r2.AddTail(CTPoint(x0 + w, y0));
    r2.AddTail(CTPoint(x0 + w, y0 + h));
    return new CNrvPOppoiste(style, r1, r2, 0);
}

// A draw context whose DC has DejaVu Sans of the given em size selected.
struct FontDC {
    QImage image{8, 8, QImage::Format_RGB32};
    CDC dc;
    CFont font;
    DRAW_PARA dp;
    explicit FontDC(int height = -100)
    {
        dc.AttachImage(&image);
        LOGFONT lf{};
        lf.lfHeight = height;
        lf.lfWeight = 400;
        std::wcsncpy(lf.lfFaceName, L"DejaVu Sans", LF_FACESIZE - 1);
        font.CreateFontIndirect(&lf);
        dc.SelectObject(&font);
        dp.pDC = &dc;
    }
};

}  // namespace wordtest
