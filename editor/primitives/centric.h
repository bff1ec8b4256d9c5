// The centre-input fill object: a centre line of nodes and Bezier control points, open or closed,
// stitched by the fill library as a band of the fill's width that follows the line; the fill's
// offset ratio places the line across the band.
#pragma once

#include "primitives/nrvprimitive.h"

class CStitchEffect;

constexpr int CENTRIC_OBJECT_TYPE = 12;

// The fill library's two centre-input calls, called through this table so that a test can put a
// recording stand-in in their place.
struct CENTRIC_STITCH_LIBRARY {
    int (*CreateCentricStitch)(CList<CTPoint, CTPoint>& centre, CTypedPtrList<CObList, CDefinedSplit*>& splits,
                               CTPoint start, CTPoint end, CStitchFillType& fill, CStitchEffect& effect,
                               CList<CStitchPos, CStitchPos>& out, int closed);
    void (*GetCentricTwoSidePoint)(CList<CTPoint, CTPoint>& centre, CStitchFillType& fill, int closed,
                                   CList<CTPoint, CTPoint>& sideA, CList<CTPoint, CTPoint>& sideB,
                                   CList<CTPoint, CTPoint>& corners);
};
extern CENTRIC_STITCH_LIBRARY g_CentricStitchLibrary;

class CNrvPCentric : public CNrvPrimitive {
    DECLARE_SERIAL(CNrvPCentric)
public:
    // A centre line without side lines (degenerate) raises invalid-argument.
    CNrvPCentric(CNrvStyle* owner, CList<CTPoint, CTPoint>& centre, int closed);
    CNrvPCentric();
    ~CNrvPCentric() override;

    int IsClosed() const { return m_bClosed; }
    const CList<CTPoint, CTPoint>& GetCentreLine() const { return m_listCentre; }
    void CopyFrom(const CNrvPCentric* src);

    void Serialize(CArchive& ar) override;
    CNrvPrimitive* Clone(CNrvPrimitive** ppTarget) override;
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** ppTarget) override;
    void SetFillTypeSelected(const CStitchFillType& fill, const CStitchFillData& mask) override;

    void GetControlPoints(CList<CTPoint, CTPoint>& out, int& closed) override;
    void RecalcBounds() override;
    RECT& GetFullBounds(RECT& rc) override;

    int SwapStartEnd() override;
    int CanSwapStartEnd() override;
    int HitTestPoint(DRAW_PARA* dp) override;

    void GenerateStitches() override;
    void GenerateStitchesForCommand() override;

    void Draw(DRAW_PARA* dp) override;
    void DrawToDC(CDC* dc, const RECT& rcBox) override;
    void DrawSelected(DRAW_PARA* dp) override;

protected:
    // Steps shared by both generations: false when the fill type is not stitched here (nothing
    // changed); else the library's result, with the previous list kept in old.
    bool CallLibrary(CNrvStitch& old, int& result);
    void DrawLine(DRAW_PARA* dp);

    CList<CTPoint, CTPoint> m_listCentre{10};
    int m_bClosed = 0;

    static constexpr int VERSION = 0;
    static constexpr int LINK_VERSION = 0;
};
