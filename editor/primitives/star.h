// The star: an ellipse filled by the fill library's star fill. It holds the ellipse as the circle
// does (CNrvEllipseBase) and shares its record, outline, transforms, picking and drawing; it has
// its own construction, stitch call and masked fill setter, and always stitches with the
// sawtooth stitch type whose values the star fill reads.
#pragma once

#include "primitives/circle.h"

constexpr int STAR_OBJECT_TYPE = 21;

// The fill library's star call, through a table so that a test can put a stand-in there.
struct STAR_STITCH_LIBRARY {
    int (*CreateStarStitch)(CList<CTPoint, CTPoint>& outline, CTypedPtrList<CObList, CDefinedSplit*>& splits,
                            CTPoint start, CTPoint end, CStitchFillType& fill, CStitchEffect& effect,
                            CList<CStitchPos, CStitchPos>& out);
};
extern STAR_STITCH_LIBRARY g_StarStitchLibrary;

class CNrvPStar : public CNrvEllipseBase {
    DECLARE_SERIAL(CNrvPStar)
public:
    // Start and end both at the second axis end; the design's defaults with the sawtooth type.
    CNrvPStar(CNrvStyle* owner, CTPoint center, CTPoint axis1, CTPoint axis2);
    CNrvPStar();
    CNrvPStar& operator=(const CNrvPStar& other);

    CNrvPrimitive* Clone(CNrvPrimitive** ppTarget) override;
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** ppTarget) override;
    // The three common values, the cloud's outline distance and the stitch type where flagged;
    // of the type blocks only the sawtooth one.
    void SetFillTypeSelected(const CStitchFillType& fill, const CStitchFillData& mask) override;
    void DrawHandleScalePreview(DRAW_PARA* dp, int handle, const RECT& rcOld, int dx, int dy, int centred) override;
    // A star has no direction to swap.
    int SwapStartEnd() override;
    int CanSwapStartEnd() override;
    void GenerateStitches() override;
    void GenerateStitchesForCommand() override;

protected:
    // full: also the embedded objects' markers and the machine function codes.
    void Generate(int full);
};
