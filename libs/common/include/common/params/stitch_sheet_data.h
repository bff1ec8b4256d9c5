// Which groups of property pages apply to the current selection: the design model sets a flag for
// each group that one of the selected objects needs, and the property sheet shows those pages.
// Not stored, no twin.
#pragma once

class CStitchSheetData {
public:
    int m_bReserved = 0;   // set by nothing
    int m_bColumn = 0;     // column, two-side, centre-input, circle, ring or text objects
    int m_bComplex = 0;    // complex fills
    int m_bStar = 0;       // stars
    int m_bOutline = 0;    // run objects of run kinds 40 to 47, or text
    int m_bRun = 0;        // run objects of run kinds 40 to 47
    int m_bCentric = 0;    // centre-input objects
    int m_bLetter = 0;     // text
    int m_bManualRun = 0;  // manual stitch objects
    int m_bVector = 0;     // vector objects
    int m_bImage = 0;      // image objects

    virtual ~CStitchSheetData() = default;
};
