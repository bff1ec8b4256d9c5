// A stitch drawn as a piece of thread lit from one side: each pixel of a segment takes one of
// 20 shades of the thread colour by its distance from a light point beside the segment.
// Everything is in device pixels of the CDC drawn on.
#pragma once

#include "afxgdi.h"

#define LOOMVUE_API __attribute__((visibility("default")))

class LOOMVUE_API C3DView {
public:
    // Colour types of the conversions; nested so that RGB stays the colour function outside.
    struct HLS {
        double hue;        // degrees, 0 to below 360
        double lightness;  // 0 to 1
        double saturation; // 0 to 1
    };
    struct RGB {
        BYTE red;
        BYTE green;
        BYTE blue;
    };

    C3DView();
    ~C3DView();

    void SetMaxStep(int n);
    void SetBright(int b);
    void SetContrast(int c);
    void SetThreadWidthDC(double w);
    void SetLightAngle(int deg);
    void SetBkColor(COLORREF c);
    COLORREF GetBkColor();
    void SetColorList(COLORREF* colors, int n);

    double value(double m1, double m2, double hue);
    HLS RGB_TO_HLS(COLORREF c);
    RGB HLS_TO_RGB(HLS c);

    void SetShadeColor(COLORREF c);
    void SetLightParam(CPoint a, CPoint b);
    COLORREF CalColor(int x, int y);
    void LineTo(CDC* dc, CPoint a, CPoint b);
    int IsLineVisible(CDC* dc, CPoint a, CPoint b);

    // Stored only; drawing does not use it.
    COLORREF m_clrBk;
    // Stored only.
    COLORREF m_ColorList[100];
    // Half the side of the square painted per pixel.
    int m_nPixelWidth;
    int m_nContrast;
    int m_nBright;
    // Degrees, counter-clockwise from +x on screen.
    int m_nLightAngle;
    // The shades of the current thread colour, darkest first.
    BYTE m_ShadeR[20];
    BYTE m_ShadeG[20];
    BYTE m_ShadeB[20];
    // The prepared segment: its line A·x + B·y + C = 0 relative to its midpoint, and the light.
    double m_dLineA;
    double m_dLineB;
    double m_dLineC;
    double m_dLightToLine;
    int m_nMidX;
    int m_nMidY;
    int m_nLength;
    int m_nLightToStart;
    int m_nLightToEnd;
    double m_dLightCos;
    double m_dLightMinusSin;
    int m_nLightOffX;
    int m_nLightOffY;
    // Longest segment drawn, in pixels along x or y.
    int m_nMaxStep;
    double m_dThreadWidth;
    int m_nDoubleWidth;
};
