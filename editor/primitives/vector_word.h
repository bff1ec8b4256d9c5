// One character of a system font as closed outline contours in design units, for the vector text
// tool: it places one word per character side by side and hands all their contours on to become
// grouped vector curves. Never stored.
#pragma once

#include "afx.h"
#include "glyph_outline.h"
#include "primitives/contour_lines.h"

class CDC;

class CVectorWord : public CObject {
    DECLARE_SERIAL(CVectorWord)
public:
    CVectorWord();
    // The DC is not kept.
    CVectorWord(CDC* dc, int ch);
    // Frees the list only: the caller takes the contours over before deleting the word.
    ~CVectorWord() override;

    // The character's glyph in the DC's font as contours placed at the glyph origin (on the
    // baseline, design units); then the bounds. A font without outlines gives no contours.
    void CreateOutline(CDC* dc, CTPoint origin);
    // The contours of a glyph outline in font units: one unit becomes 100 design units, y turns
    // downwards, quadratic controls become cubic ones.
    void CreateOutline(const GLYPH_OUTLINE& glyph, CTPoint origin);
    // Every contour's rectangle := the bounds of its nodes; the word's := their union.
    void RecalcBounds();
    int GetWidth() const { return m_rcBound.right - m_rcBound.left; }
    // The last CreateOutline found no face of the font's name and used the nearest one.
    int UsedFallbackFace() const { return m_bFallbackFace; }

    int m_nChar = 0;  // UTF-16 code unit
    CComplexlineList m_listLine;
    CRect m_rcBound;

private:
    int m_bFallbackFace = 0;
};
