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

    // The centre line as a split record (kind = closed flag).
    void AppendOutlineRecord(CObList& out) override;
    void GetControlPoints(CList<CTPoint, CTPoint>& out, int& closed) override;
    // The stitched band's outline offset by distance: one record for an open line, one per side
    // for a closed one.
    void GetOutlinePolylines(CObList& out, int distance, int roundJoins) override;
    void RecalcBounds() override;
    RECT& GetFullBounds(RECT& rc) override;

    int HitTestPoint(DRAW_PARA* dp) override;
    int HitTestPolyline(CList<CTPoint, CTPoint>& lasso) override;
    int HitTestRect(int n, float* xs, float* ys, const RECT& rcLasso) override;

    // Previews draw the band of a transformed copy in XOR; the object does not change.
    void DrawTransformPreview(DRAW_PARA* dp, int mode, int side, CTPoint centre, const RECT& rc, CTPoint p1,
                              CTPoint p2) override;
    void DrawHandleScalePreview(DRAW_PARA* dp, int handle, const RECT& rcOld, int dx, int dy, int centred) override;
    void DrawPlacementPreview(DRAW_PARA* dp, int dx, int dy, int mirror, int angle, CPoint a, CPoint b,
                              const RECT& rc) override;
    void DrawMirrorPreview(DRAW_PARA* dp, CTPoint p1, CTPoint p2) override;
    // Move and rotate carry the stitches along; the others regenerate when asked.
    void Move(int dx, int dy) override;
    void RotateAboutPoint(CTPoint centre, double angle) override;
    // Also sets the fill width from the scaled side lines.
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
    // An open line keeps at least two nodes, a closed one three.
    int DeleteLeavesTooFewNodes() override;
    int DeleteSelectedNodes(DRAW_PARA* dp, int mode) override;
    int ChangeNodeSmoothness(DRAW_PARA* dp, int mode) override;
    int HitTestOutline(DRAW_PARA* dp) override;
    void SelectNodesInRect(DRAW_PARA* dp, const RECT& rc) override;
    int HitTestHandles(DRAW_PARA* dp, CTPoint pt, int mode, int add) override;
    int HasNodeInRect(DRAW_PARA* dp, const RECT& rc, int& out) override;
    int HitTestNodes(DRAW_PARA* dp, CTPoint pt, int& kind) override;
    int HitTestPath(DRAW_PARA* dp, CTPoint pt) override;
    int HasSelectedNode() override;
    int MakeNodesSymmetric() override;
    int RoundCorners() override;
    int CloseOutline() override;
    int SwapStartEnd() override;
    int CanRoundCorners() override;
    int IsOutlineOpen() override;
    int HasSelectedSmoothNode() override;
    int HasSelectedCornerNode() override;
    int HasSelectedAsymmetricNode() override;
    int CanEditSelectedNode() override;
    int CanSwapStartEnd() override;
    void RebuildCurveControls() override;
    void MoveStartEndWithNodes(int dx, int dy) override;

    void GenerateStitches() override;
    void GenerateStitchesForCommand() override;

    void Draw(DRAW_PARA* dp) override;
    void DrawToDC(CDC* dc, const RECT& rcBox) override;
    void DrawSelected(DRAW_PARA* dp) override;

    // The parts of a text character: the line and its start and end only, stitches stay.
    void DrawMovePreview(DRAW_PARA* dp, CTPoint from, CTPoint to) override;
    void MoveOutline(int dx, int dy) override;
    void DrawRotatePreview(DRAW_PARA* dp, CTPoint centre, CTPoint p1, CTPoint p2) override;
    void RotateOutline(CTPoint centre, double angle) override;
    void DrawScalePreview(DRAW_PARA* dp, const RECT& rc, CTPoint from, CTPoint to) override;
    void ScaleOutlineByHandle(const RECT& rc, CTPoint from, CTPoint to) override;
    void DrawSlantPreview(DRAW_PARA* dp, const RECT& rc, CTPoint from, CTPoint to) override;
    void SlantOutlineByDrag(const RECT& rc, CTPoint from, CTPoint to) override;
    CTPoint* OffsetRotateOutline(int dx, int dy, CTPoint centre, double angle, int rotate) override;
    void DrawOffsetRotatePreview(DRAW_PARA* dp, int dx, int dy, CTPoint centre, double angle, int rotate) override;
    void SlantOutline(double factor, double y0) override;

protected:
    // Steps shared by both generations: false when the fill type is not stitched here (nothing
    // changed); else the library's result, with the previous list kept in old.
    bool CallLibrary(CNrvStitch& old, int& result);
    void DrawLine(DRAW_PARA* dp);
    // After an edit: stitches, links, bounds.
    void Refresh();
    // The design still holds this object: node operations act only then.
    int IsHeld() const;

    // The band's two sides around a line of this object: offset here from the flattened line
    // by the fill's ratio and width, or as the fill library lays them.
    void MainBandSides(CList<CTPoint, CTPoint>& line, CList<CTPoint, CTPoint>& sideA,
                       CList<CTPoint, CTPoint>& sideB);
    void LibraryBandSides(CList<CTPoint, CTPoint>& line, CList<CTPoint, CTPoint>& sideA,
                          CList<CTPoint, CTPoint>& sideB);
    // End caps (open line) and both sides in the input pen.
    void DrawBand(DRAW_PARA* dp, CList<CTPoint, CTPoint>& sideA, CList<CTPoint, CTPoint>& sideB);
    // The second handle set's previews: the line alone.
    void DrawLinePreview(DRAW_PARA* dp, CList<CTPoint, CTPoint>& line, int closed);

    CList<CTPoint, CTPoint> m_listCentre{10};
    int m_bClosed = 0;

    static constexpr int VERSION = 0;
    static constexpr int LINK_VERSION = 0;
};
