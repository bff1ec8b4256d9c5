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
    int HitTestPolyline(CList<CTPoint, CTPoint>& lasso) override;
    int HitTestRect(int n, float* xs, float* ys, const RECT& rcLasso) override;

    void DrawTransformPreview(DRAW_PARA* dp, int mode, int side, CTPoint centre, const RECT& rc, CTPoint p1,
                              CTPoint p2) override;
    void DrawHandleScalePreview(DRAW_PARA* dp, int handle, const RECT& rcOld, int dx, int dy, int centred) override;
    void DrawPlacementPreview(DRAW_PARA* dp, int dx, int dy, int mirror, int angle, CPoint a, CPoint b,
                              const RECT& rc) override;
    void DrawMirrorPreview(DRAW_PARA* dp, CTPoint p1, CTPoint p2) override;
    void Move(int dx, int dy) override;
    // Points and stitches turn together; the stitches are not regenerated.
    void RotateAboutPoint(CTPoint centre, double angle) override;
    void ScaleByHandle(const RECT& rcOld, int handle, int dx, int dy, int centred, int regenerate) override;
    void SkewByHandle(const RECT& rc, int side, CTPoint from, CTPoint to, int regenerate) override;
    void MirrorAboutCentre(const RECT& rc, int kind, int regenerate) override;
    void MirrorAboutLine(CPoint a, CPoint b, int regenerate) override;
    void ReverseDirection() override;

    void DragNode(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode) override;
    int DrawNodes(DRAW_PARA* dp) override;
    int BreakApart(DRAW_PARA* dp, int mode) override;
    void CommitNodeEdit(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode) override;
    int InsertNode(DRAW_PARA* dp, int smooth) override;
    int DeleteLeavesTooFewNodes() override;
    // Refuses (0, nothing changed) when fewer than two points would remain.
    int DeleteSelectedNodes(DRAW_PARA* dp, int mode) override;
    int HitTestOutline(DRAW_PARA* dp) override;
    void SelectNodesInRect(DRAW_PARA* dp, const RECT& rc) override;
    int HitTestHandles(DRAW_PARA* dp, CTPoint pt, int mode, int add) override;
    int HasNodeInRect(DRAW_PARA* dp, const RECT& rc, int& out) override;
    int HitTestNodes(DRAW_PARA* dp, CTPoint pt, int& kind) override;
    int HitTestPath(DRAW_PARA* dp, CTPoint pt) override;
    int HasSelectedNode() override;
    int SwapStartEnd() override;
    int CanEditSelectedNode() override;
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
    void DrawPreview(DRAW_PARA* dp, CList<CTPoint, CTPoint>& pts);
    void SetNewObjectParameters();

    int m_nRunKind = MANUAL_KIND_RUN;
    CList<CTPoint, CTPoint> m_listPoints{10};

    static constexpr int VERSION = 0;
    static constexpr int LINK_VERSION = 0;
};
