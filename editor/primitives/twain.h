// The two-side column: a band of stitches between two side lines the user draws one after the
// other. It holds and edits what the two-rail column does (CNrvColumnBase); it differs in its
// type code, its stitch call, its record versions and a shorter direction-line overhang.
#pragma once

#include "primitives/oppoiste.h"

constexpr int TWAIN_OBJECT_TYPE = 11;
// How far refitted direction lines reach beyond the side lines.
constexpr int TWAIN_LINE_OVERHANG = 100;

// The fill library's two-side call, through a table so that a test can put a stand-in there.
struct TWAIN_STITCH_LIBRARY {
    int (*CreateTwainStitch)(CList<CTPoint, CTPoint>& rail1, CList<CTPoint, CTPoint>& rail2,
                             CList<CTPoint, CTPoint>& dirLines, CTypedPtrList<CObList, CDefinedSplit*>& splits,
                             CTPoint start, CTPoint end, CStitchFillType& fill, CStitchEffect& effect,
                             CList<CStitchPos, CStitchPos>& out);
};
extern TWAIN_STITCH_LIBRARY g_TwainStitchLibrary;

class CNrvPTwain : public CNrvColumnBase {
    DECLARE_SERIAL(CNrvPTwain)
public:
    // The side lines are copied as given; no direction lines yet. An empty one raises
    // invalid-argument.
    CNrvPTwain(CNrvStyle* owner, CList<CTPoint, CTPoint>& rail1, CList<CTPoint, CTPoint>& rail2);
    CNrvPTwain();
    ~CNrvPTwain() override;
    CNrvPTwain& operator=(const CNrvPTwain& other);

    void Serialize(CArchive& ar) override;
    CNrvPrimitive* Clone(CNrvPrimitive** ppTarget) override;
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** ppTarget) override;

protected:
    int CallColumnLibrary() override;
};
