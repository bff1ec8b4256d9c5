// Text placement: a text object along a drawn baseline (id 7) and vector text, the outlines of a
// system font's characters placed in a row from a click (id 59).
#pragma once

#include "tools/point_input.h"

class CNrvTLetter : public CNrvTNodeInput {
public:
    explicit CNrvTLetter(CNrvEmbView* view);

    void OnKeyDown(DRAW_PARA* dp) override;

private:
    void Finish(DRAW_PARA* dp);
};

class CNrvTGraphFont : public CNrvTool {
public:
    explicit CNrvTGraphFont(CNrvEmbView* view);

    void Activate(DRAW_PARA* dp) override;
    void OnLButtonDown(DRAW_PARA* dp) override;
    void OnRButtonDown(DRAW_PARA* dp) override;
    void OnMouseMove(DRAW_PARA*) override {}
    int DrawOverlay(DRAW_PARA*) override { return 0; }

    // The characters' contours in a row from origin, each 500 design units plus gap after the
    // previous one's width; the CComplexline records are appended to out. 0 when the face's
    // capital H gives no height to scale by (nothing is appended then).
    static int BuildTextOutlines(CDC* dc, const CString& face, double size, int widthPercent, double spacing,
                                 const CString& text, CTPoint origin, CObList& out);

    double m_dSize = 20.0;
    int m_nWidthPercent = 100;
    double m_dSpacing = 0.0;
    CString m_strFontName = L"Arial";
    CString m_strText;
    CTPoint m_ptClick;

private:
    void Place(DRAW_PARA* dp, int grouped);
};
