// The two-rail column: a band of stitches between two drawn rails (open cubic control lists that
// run the same way), optionally steered by direction lines laid across the band. The rails, the
// direction lines and the operations the two-side column shares sit in CNrvColumnBase; the
// opposite-side column CNrvPOppoiste adds its construction, record and stitch call.
#pragma once

#include "primitives/nrvprimitive.h"
#include "records/path_measure.h"

class CStitchEffect;

constexpr int OPPOISTE_OBJECT_TYPE = 10;

// The fill library's two column calls, called through this table so that a test can put a
// recording stand-in in their place.
struct OPPOISTE_STITCH_LIBRARY {
    int (*CreateOppoisteStitch)(CList<CTPoint, CTPoint>& rail1, CList<CTPoint, CTPoint>& rail2,
                                CList<CTPoint, CTPoint>& dirLines, CTypedPtrList<CObList, CDefinedSplit*>& splits,
                                CTPoint start, CTPoint end, CStitchFillType& fill, CStitchEffect& effect,
                                CList<CStitchPos, CStitchPos>& out);
    void (*GetTwoEdgePoint)(CList<CTPoint, CTPoint>& edge1, CList<CTPoint, CTPoint>& edge2, double step,
                            CList<CTPoint, CTPoint>& out1, CList<CTPoint, CTPoint>& out2);
};
extern OPPOISTE_STITCH_LIBRARY g_OppoisteStitchLibrary;

// What both column classes hold and do alike. It has no run-time class of its own: each column
// class names CNrvPrimitive as its base there. overhang is how far the direction lines reach
// beyond the rails after they are refitted.
class CNrvColumnBase : public CNrvPrimitive {
public:
    ~CNrvColumnBase() override;

    CList<CTPoint, CTPoint>& GetRail1() { return m_listRail1; }
    CList<CTPoint, CTPoint>& GetRail2() { return m_listRail2; }
    CList<CTPoint, CTPoint>& GetDirLines() { return m_listDirLines; }
    CList<SEGMENT_POS, SEGMENT_POS>& GetScaleSegments() { return m_listScaleSegments; }
    int GetLineOverhang() const { return m_nOverhang; }

    // ---- Direction lines ---------------------------------------------------------------------
    // Replaces the direction lines by a copy of the given point pairs.
    void SetDirectionLines(const CList<CTPoint, CTPoint>& lines);
    // Every line lengthened by the overhang at both ends.
    void ExtendDirectionLines();
    // Every line moved onto the rails (its first crossing, else the nearest rail point), then
    // lengthened by the overhang.
    void FitDirectionLinesToRails();
    // Where each line crosses each rail, by node segment and fraction; a line that misses a rail
    // gets segment 0 there and keeps its points when the lines are rebuilt.
    void BuildScaleSegments();
    void RebuildDirectionLinesFromSegments();
    // The lines the scale segments give on the given rails, into out.
    void BuildDirectionLinesFromSegments(CList<CTPoint, CTPoint>& out, CList<CTPoint, CTPoint>& rail1,
                                         CList<CTPoint, CTPoint>& rail2);

    // ---- Shared slots ------------------------------------------------------------------------
    void SetFillTypeSelected(const CStitchFillType& fill, const CStitchFillData& mask) override;
    void AppendOutlineRecord(CObList& out) override;
    // Rail 2 reversed, then rail 1; closed.
    void GetControlPoints(CList<CTPoint, CTPoint>& out, int& closed) override;
    void GetOutlinePolylines(CObList& out, int distance, int roundJoins) override;
    void GetOffsetPolylines(CObList& out, int distance, int roundJoins) override;
    void RebuildStructure(const OVERLAP_PARA& overlap) override;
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
    void RotateAboutPoint(CTPoint centre, double angle) override;
    void SkewByHandle(const RECT& rc, int side, CTPoint from, CTPoint to, int regenerate) override;
    void MirrorAboutCentre(const RECT& rc, int kind, int regenerate) override;
    void MirrorAboutLine(CPoint a, CPoint b, int regenerate) override;
    // Swaps the start and end points and reverses rails, direction lines and stitches.
    void ReverseDirection() override;

    // ---- Node editing ------------------------------------------------------------------------
    void DragNode(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode) override;
    int DrawNodes(DRAW_PARA* dp) override;
    int BreakApart(DRAW_PARA* dp, int mode) override;
    void CommitNodeEdit(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode) override;
    // With Ctrl (MK_CONTROL in the context's flags) a direction line, else a rail node.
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
    int SwapStartEnd() override;
    int CanRoundCorners() override;
    int HasSelectedSmoothNode() override;
    int HasSelectedCornerNode() override;
    int HasSelectedAsymmetricNode() override;
    int CanSwapStartEnd() override;
    void RebuildCurveControls() override;
    void MoveStartEndWithNodes(int dx, int dy) override;

    // ---- Stitches, scaling, drawing -----------------------------------------------------------
    void GenerateStitches() override;
    void GenerateStitchesForCommand() override;
    void ScaleByHandle(const RECT& rcOld, int handle, int dx, int dy, int centred, int regenerate) override;
    void Draw(DRAW_PARA* dp) override;
    void DrawToDC(CDC* dc, const RECT& rcBox) override;
    void DrawSelected(DRAW_PARA* dp) override;

    // Direction lines rebuilt from scale segments reach this far beyond the rails, whatever the
    // class's own overhang.
    static constexpr int SEGMENT_LINE_OVERHANG = 200;

protected:
    // The class's fill-library call over the rails, lines, splits, ends, fill and effect, appending
    // to the stitch list; its result.
    virtual int CallColumnLibrary() = 0;
    // false when the fill type is not stitched here (nothing changed); else the library's result
    // with the previous list kept in old.
    bool CallLibrary(CNrvStitch& old, int& result);
    // Undoes a failed call: the previous list comes back whole.
    void RestoreStitches(const CNrvStitch& old);
    // The record after the common part; on reading, versions 0..maxVersion are accepted (they
    // wrote the same fields) and any other is refused.
    void SerializeColumn(CArchive& ar, int maxVersion);

    CNrvColumnBase(CNrvStyle* owner, int typeCode, int overhang);
    explicit CNrvColumnBase(int overhang);

    // The rails, direction lines and attributes of src; no scale segments, no stitches.
    void CopyColumn(const CNrvColumnBase& src);
    // The design still holds this object: node operations act only then.
    int IsHeld() const;
    // GenerateStitches, links, bounds.
    void Regenerate();
    // The closed band: rail 1 flattened, then rail 2 flattened and reversed (and the first point
    // again when closeIt).
    void GetBandOutline(CList<CTPoint, CTPoint>& out, int closeIt);
    // Both rails and the two end lines, with the input-outline pens.
    static void DrawRailsPreview(DRAW_PARA* dp, CList<CTPoint, CTPoint>& rail1, CList<CTPoint, CTPoint>& rail2);
    // The outline with the current pen: both rails and the two end lines.
    void DrawRailsWithPen(DRAW_PARA* dp);
    // Applies f to every point of both rails and the direction lines.
    template <class F>
    void ForEachPoint(F f);
    void FitLinesAfterDrag();
    // The line pairs the scale segments give on the rails; segment 0 keeps the line of the
    // object with the same index.
    void LinesFromSegments(CList<CTPoint, CTPoint>& out, CList<CTPoint, CTPoint>& rail1,
                           CList<CTPoint, CTPoint>& rail2);
    void DrawDirectionLine(DRAW_PARA* dp, CTPoint a, CTPoint b, int selA, int selB);
    // The node-editing bodies, shared by the object's slots and by the slots that edit a text
    // character's strokes (stroke: no start and end handles, no regeneration, no design check).
    int DrawRailNodes(DRAW_PARA* dp, bool stroke);
    void DragRailNode(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode, bool stroke);
    int HitTestRailNodes(DRAW_PARA* dp, CTPoint pt, int& kind, bool stroke);
    void CommitRailEdit(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode, bool stroke);
    int PickRailHandles(DRAW_PARA* dp, CTPoint pt, int mode, int add, bool stroke);
    // The first direction line with a selected end goes whole; 1 when one went.
    int DeleteSelectedDirectionLine();

    CList<CTPoint, CTPoint> m_listRail1{10};
    CList<CTPoint, CTPoint> m_listRail2{10};
    CList<CTPoint, CTPoint> m_listDirLines{10};
    CList<SEGMENT_POS, SEGMENT_POS> m_listScaleSegments{10};  // working state of a rail edit
    int m_nOverhang = 200;
};

template <class F>
void CNrvColumnBase::ForEachPoint(F f)
{
    for (CList<CTPoint, CTPoint>* l : {&m_listRail1, &m_listRail2, &m_listDirLines})
        for (POSITION p = l->GetHeadPosition(); p;) f(l->GetNext(p));
}

class CNrvPOppoiste : public CNrvColumnBase {
    DECLARE_SERIAL(CNrvPOppoiste)
public:
    // buildLines: one direction line through every inner pair of clicked nodes, 400 beyond the
    // rails. An empty rail raises invalid-argument.
    CNrvPOppoiste(CNrvStyle* owner, CList<CTPoint, CTPoint>& rail1, CList<CTPoint, CTPoint>& rail2, int buildLines);
    CNrvPOppoiste();
    ~CNrvPOppoiste() override;
    CNrvPOppoiste& operator=(const CNrvPOppoiste& other);

    void Serialize(CArchive& ar) override;
    CNrvPrimitive* Clone(CNrvPrimitive** ppTarget) override;
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** ppTarget) override;

    // ---- Stroke transforms of a text character -----------------------------------------------
    void DrawMovePreview(DRAW_PARA* dp, CTPoint from, CTPoint to) override;
    void DrawRotatePreview(DRAW_PARA* dp, CTPoint centre, CTPoint p1, CTPoint p2) override;
    void DrawScalePreview(DRAW_PARA* dp, const RECT& rc, CTPoint from, CTPoint to) override;
    void DrawSlantPreview(DRAW_PARA* dp, const RECT& rc, CTPoint from, CTPoint to) override;
    CTPoint* OffsetRotateOutline(int dx, int dy, CTPoint centre, double angle, int rotate) override;
    void DrawOffsetRotatePreview(DRAW_PARA* dp, int dx, int dy, CTPoint centre, double angle, int rotate) override;
    void SlantOutline(double factor, double y0) override;
    void ScaleByDelta(const RECT& rc, int dw, int dh) override;
    // Geometry only: the stitches stay where they are until the text stitches again.
    void MoveOutline(int dx, int dy) override;
    void RotateOutline(CTPoint centre, double angle) override;
    // Stretched from the rectangle's bottom-left corner so that its top-right corner follows.
    void ScaleOutlineByHandle(const RECT& rc, CTPoint from, CTPoint to) override;
    // Slanted with the bottom edge fixed; the top edge moves by to.x - from.x.
    void SlantOutlineByDrag(const RECT& rc, CTPoint from, CTPoint to) override;

    // ---- Node editing of a text character's stroke: kinds 10, 11, 12 stand for the node,
    // control point and direction-line kinds 1, 2, 3 of the object's own node editing; there are
    // no start and end handles, and nothing but an insertion regenerates.
    void DragNode2(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode) override;
    void DrawNodes2(DRAW_PARA* dp) override;
    void BreakApart2(DRAW_PARA* dp, int mode) override;
    void CommitNodeEdit2(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode) override;
    int InsertNode2(DRAW_PARA* dp, int smooth) override;
    int DeleteSelectedNodes2(DRAW_PARA* dp, int mode) override;
    int ChangeNodeSmoothness2(DRAW_PARA* dp, int mode) override;
    int HitTestHandles2(DRAW_PARA* dp, CTPoint pt, int mode, int add) override;
    int HitTestNodes2(DRAW_PARA* dp, CTPoint pt, int& kind) override;
    int HitTestPath2(DRAW_PARA* dp, CTPoint pt) override;
    int HasSelectedNode2() override;

protected:
    int CallColumnLibrary() override;
};
