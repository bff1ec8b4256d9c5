// The ring: the band between two ellipses, each held as a centre and the ends of its two
// semi-axes. The first ellipse is the one CNrvEllipseBase holds (so the queries that read one
// outline see it); the second adds three nodes that every shared node, outline, transform,
// picking and drawing body walks too. The two outlines are the edges of a two-edge fill.
#pragma once

#include "primitives/circle.h"

constexpr int RING_OBJECT_TYPE = 23;

class CNrvPRing : public CNrvEllipseBase {
    DECLARE_SERIAL(CNrvPRing)
public:
    // The six points in member order; the start point on the first ellipse's first axis end.
    CNrvPRing(CNrvStyle* owner, CTPoint center1, CTPoint axisA1, CTPoint axisB1, CTPoint center2, CTPoint axisA2,
              CTPoint axisB2);
    CNrvPRing();
    CNrvPRing& operator=(const CNrvPRing& other);

    CTPoint GetCenter2() const { return m_ptCenter2; }
    CTPoint GetAxisA2() const { return m_ptAxisA2; }
    CTPoint GetAxisB2() const { return m_ptAxisB2; }
    void SetNodes2(CTPoint center, CTPoint axisA, CTPoint axisB);

    CNrvPrimitive* Clone(CNrvPrimitive** ppTarget) override;
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** ppTarget) override;
    void SetFillTypeSelected(const CStitchFillType& fill, const CStitchFillData& mask) override;
    RECT& GetFullBounds(RECT& rc) override;
    // The nodes, the stitches and the start point move; the end point stays.
    void Move(int dx, int dy) override;
    void DrawHandleScalePreview(DRAW_PARA* dp, int handle, const RECT& rcOld, int dx, int dy, int centred) override;
    int SwapStartEnd() override;
    int CanSwapStartEnd() override;
    // An unplaced start follows the first ellipse's first axis end when its centre or that end
    // is marked.
    void MoveStartEndWithNodes(int dx, int dy) override;
    void GenerateStitches() override;
    void GenerateStitchesForCommand() override;

protected:
    int NodeCount() const override { return 6; }
    CTPoint& NodeAt(int i) override;
    // full: also the embedded objects' markers and the machine function codes.
    void Generate(int full);

    CTPoint m_ptCenter2;
    CTPoint m_ptAxisA2;
    CTPoint m_ptAxisB2;
};
