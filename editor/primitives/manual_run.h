// The manual stitch object: needle penetrations given point by point. Its run kind says how the
// points become stitches: one stitch per point, each segment sewn three times, or a sequin run
// along the points. Imported machine stitch files and image conversions arrive as these objects.
#pragma once

#include "primitives/nrvprimitive.h"

constexpr int MANUAL_RUN_OBJECT_TYPE = 15;

enum {
    MANUAL_KIND_RUN = 50,
    MANUAL_KIND_TRIPLE = 51,
    MANUAL_KIND_SEQUIN = 52,
};

class CNrvPManualRun : public CNrvPrimitive {
    DECLARE_SERIAL(CNrvPManualRun)
public:
    // The points must not be empty (invalid-argument otherwise). No stitches until the creator
    // generates them.
    CNrvPManualRun(CNrvStyle* owner, CList<CTPoint, CTPoint>& points, int runKind);
    // An object that shows the given stitches as they are (codes included) until it is first
    // regenerated; run kind 50, a point per stitch. The stitches must not be empty.
    CNrvPManualRun(CNrvStyle* owner, CList<CStitchPos, CStitchPos>& stitches, int colorIndex);
    CNrvPManualRun();
    ~CNrvPManualRun() override;

    // new CNrvPManualRun(owner, stitches, colorIndex).
    static CNrvPManualRun* ConstructFromStitches(CNrvStyle* owner, CList<CStitchPos, CStitchPos>& stitches,
                                                 int colorIndex);

    int GetRunKind() const { return m_nRunKind; }
    const CList<CTPoint, CTPoint>& GetPoints() const { return m_listPoints; }
    void CopyFrom(const CNrvPManualRun* src);

    void Serialize(CArchive& ar) override;
    CNrvPrimitive* Clone(CNrvPrimitive** ppTarget) override;
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** ppTarget) override;

    void AppendOutlineRecord(CObList& out) override;
    void GetControlPoints(CList<CTPoint, CTPoint>& out, int& closed) override;
    void GetOutlinePolylines(CObList& out, int distance, int roundJoins) override;
    void RecalcBounds() override;
    RECT& GetFullBounds(RECT& rc) override;

    int HitTestPoint(DRAW_PARA* dp) override;
    void Move(int dx, int dy) override;
    void MirrorAboutCentre(const RECT& rc, int kind, int regenerate) override;
    void MirrorAboutLine(CPoint a, CPoint b, int regenerate) override;
    int HasSelectedNode() override;
    int SwapStartEnd() override;
    int CanSwapStartEnd() override;
    void GenerateStitches() override;
    void GenerateStitchesForCommand() override;

    void Draw(DRAW_PARA* dp) override;
    void DrawToDC(CDC* dc, const RECT& rcBox) override;
    void DrawSelected(DRAW_PARA* dp) override;

protected:
    // Steps shared by both generation slots; false when nothing was made.
    bool Generate();
    void DrawPoints(DRAW_PARA* dp);
    void SetNewObjectParameters();

    int m_nRunKind = MANUAL_KIND_RUN;
    CList<CTPoint, CTPoint> m_listPoints{10};

    static constexpr int VERSION = 0;
    static constexpr int LINK_VERSION = 0;
};
