// A white (or given colour) canvas with a DC and a drawing context over it, for the painter tests.
#pragma once

#include <QImage>

#include <cstdlib>
#include <string>

#include "afxgdi.h"
#include "records/draw_para.h"

struct PainterCanvas {
    QImage image;
    CDC dc;
    DRAW_PARA dp;

    explicit PainterCanvas(int w = 120, int h = 120, COLORREF background = 0xFFFFFF)
        : image(w, h, QImage::Format_RGB32)
    {
        image.fill(QColor(GetRValue(background), GetGValue(background), GetBValue(background)));
        dc.AttachImage(&image);
        dp.pDC = &dc;
        dp.dScale = 1.0;
        dp.bNoScroll = 1;
    }

    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }

    // Keeps what was drawn for a person to look at.
    void Save(const std::string& name) const
    {
        const char* dir = std::getenv("NRV_TEST_OUTPUT");
        if (dir && *dir) image.save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
    }
};
