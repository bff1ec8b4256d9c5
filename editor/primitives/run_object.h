// The running-stitch line object: a line of nodes and Bezier control points, open or closed,
// stitched by the run library as a run, triple run, motif run, return stitch, rope, sequin run
// or bead run. The run kind records which command or tool made it.
#pragma once

#include "primitives/nrvprimitive.h"

class CStitchEffect;

constexpr int RUN_OBJECT_TYPE = 14;

// Run kinds of run objects.
enum {
    RUN_KIND_RUN = 40,
    RUN_KIND_TRIPLE = 41,
    RUN_KIND_MOTIF = 42,
    RUN_KIND_RETURN = 43,
    RUN_KIND_ROPE = 44,
    RUN_KIND_AUTO_SEQUIN = 45,
    RUN_KIND_SEQUIN_ALONG = 46,
    RUN_KIND_AUTO_BEAD = 47,
};

// The run library's three generators, called through this table so that a test can put a
// recording stand-in in their place.
struct RUN_STITCH_LIBRARY {
    int (*CreateRunStitch)(CList<CTPoint, CTPoint>& path, int maxStitch, CTPoint start, CTPoint end,
                           CStitchOutlineType& outline, CStitchEffect& effect, CList<CStitchPos, CStitchPos>& out,
                           int closed);
    int (*CreateSequinRunStitch)(CList<CTPoint, CTPoint>& path, CTPoint start, CTPoint end,
                                 CStitchOutlineType& outline, int kind, CStitchEffect& effect, CSequinInfo* sequins,
                                 CList<CStitchPos, CStitchPos>& out, int closed);
    int (*CreateBeadRunStitch)(CList<CTPoint, CTPoint>& path, CTPoint start, CTPoint end,
                               CStitchOutlineType& outline, CStitchEffect& effect, CBeadInfo* beads,
                               CList<CStitchPos, CStitchPos>& out, int closed);
};
extern RUN_STITCH_LIBRARY g_RunStitchLibrary;

// The operation bodies the run object and the manual stitch object share: they work on the
// object's point list, its start and end points and its stitches.
namespace runbody {

// Regeneration after an edit: stitches, links, bounds.
void Regenerate(CNrvPrimitive& obj);
// Nodes, stitches (x and y) and start and end move; the stitches are not regenerated.
void Move(CNrvPrimitive& obj, CList<CTPoint, CTPoint>& pts, int dx, int dy);
// Nodes, stitches and start and end turn about centre; the stitches are not regenerated.
void Rotate(CNrvPrimitive& obj, CList<CTPoint, CTPoint>& pts, CTPoint centre, double angle);
// kind 1 about the vertical centre line of rc, 2 about the horizontal one; halves truncate.
void MirrorAboutCentre(CNrvPrimitive& obj, CList<CTPoint, CTPoint>& pts, const RECT& rc, int kind, int regenerate);
void MirrorAboutLine(CNrvPrimitive& obj, CList<CTPoint, CTPoint>& pts, CPoint a, CPoint b, int regenerate);
int HasSelectedNode(const CList<CTPoint, CTPoint>& pts);
// Puts a code-free copy of the first stitch in front of it when it carries a sequin feed code, so
// that the first penetration drops no sequin; lo is the lowest code that counts.
void PrependPlainFirstStitch(CList<CStitchPos, CStitchPos>& stitches, int lo, int hi);
// The edge skew of side 1-4 by a drag from f to t on rc (x' = x - (bottom - y) * k for side 1,
// and so on); false for other sides. An axis without extent is left as it is.
bool SkewPoint(CTPoint& p, const RECT& rc, int side, CTPoint f, CTPoint t);
// The click lies in the pick square of half size s pixels around the design point.
bool InPickSquare(const DRAW_PARA* dp, const CTPoint& centre, const CTPoint& click, int s);
// The pick tolerance in design units at the context's zoom.
double PickTolerance(const DRAW_PARA* dp);
// 1 when the object's owner still holds an object with its number.
int IsInDesign(const CNrvPrimitive& obj);
// The closed path offset by distance with g_OffsetPathClipper, appended to out as one closed
// CComplexline when the offset leaves anything.
void AppendOffsetOutline(CObList& out, CList<CTPoint, CTPoint>& path, double distance, int roundJoins);

}  // namespace runbody

class CNrvPRun : public CNrvPrimitive {
    DECLARE_SERIAL(CNrvPRun)
public:
    // The points must not be empty (invalid-argument otherwise).
    CNrvPRun(CNrvStyle* owner, CList<CTPoint, CTPoint>& points, int runKind, int closed);
    CNrvPRun();
    ~CNrvPRun() override;

    int GetRunKind() const { return m_nRunKind; }
    int IsClosed() const { return m_bClosed; }
    const CList<CTPoint, CTPoint>& GetPoints() const { return m_listPoints; }
    void CopyFrom(const CNrvPRun* src);

    void Serialize(CArchive& ar) override;
    CNrvPrimitive* Clone(CNrvPrimitive** ppTarget) override;
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** ppTarget) override;
    void SetOutlineTypeSelected(const CStitchOutlineType& type, const CStitchOutlineData& flags) override;

    void AppendOutlineRecord(CObList& out) override;
    void GetControlPoints(CList<CTPoint, CTPoint>& out, int& closed) override;
    void GetOutlinePolylines(CObList& out, int distance, int roundJoins) override;
    void RecalcBounds() override;
    RECT& GetFullBounds(RECT& rc) override;

    int SwapStartEnd() override;
    int CanSwapStartEnd() override;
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
    int CanRoundCorners() override;
    int IsOutlineOpen() override;
    int HasSelectedSmoothNode() override;
    int HasSelectedCornerNode() override;
    int HasSelectedAsymmetricNode() override;
    int CanEditSelectedNode() override;
    void RebuildCurveControls() override;
    void MoveStartEndWithNodes(int dx, int dy) override;
    void GenerateStitches() override;
    void GenerateStitchesForCommand() override;

    void Draw(DRAW_PARA* dp) override;
    void DrawToDC(CDC* dc, const RECT& rcBox) override;
    void DrawSelected(DRAW_PARA* dp) override;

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
    // The library call and the clean-up both generation slots share; hadSequins tells whether the
    // stitches before the call dropped sequins.
    void CallLibrary(int sequinKind, int useBead);
    void PostProcess(int hadSequins);
    void DrawLine(DRAW_PARA* dp);
    // Start and end are shown, picked and moved except on sequin runs.
    int StartEndShown() const;
    // The edit of a node drag on copies: the line, start and end as the drag would leave them.
    void DragResult(CTPoint from, CTPoint to, int mode, CList<CTPoint, CTPoint>& pts, CTPoint& start, CTPoint& end);
    void DrawPreview(DRAW_PARA* dp, CList<CTPoint, CTPoint>& pts, int closed);

    int m_nRunKind = RUN_KIND_RUN;
    CList<CTPoint, CTPoint> m_listPoints{10};
    int m_bClosed = 0;

    static constexpr int VERSION = 0;
    static constexpr int LINK_VERSION = 0;
};
