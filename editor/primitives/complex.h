// The complex fill object: one outer outline and any number of holes, each a closed node list
// of anchors and cubic controls, filled by the complex fill library; the sequin fill lays
// sequins along a tour over the area instead. Its fill direction line and its stitch start and
// end points are edited with the nodes.
#pragma once

#include "primitives/contour_lines.h"
#include "primitives/nrvprimitive.h"

class CStitchEffect;

constexpr int COMPLEX_OBJECT_TYPE = 13;

// The outside calls of the generation, through this table so that a test can put stand-ins in
// their place: the fill library, the picture of the filled lines, the tour over that picture (in
// grid cells), the sequin run along the tour and the fill-path previews.
struct COMPLEX_STITCH_LIBRARY {
    int (*CreateComplexStitch)(CComplexlineList& lines, CTPoint dirStart, CTPoint dirEnd, CDefinedSplitList& splits,
                               CTPoint start, CTPoint end, CStitchFillType& fill, CStitchEffect& effect,
                               CStitchConnectType& connect, CList<CStitchPos, CStitchPos>& out);
    int (*CreateImageOfLines)(CComplexlineList& lines, CString path);
    void (*TraceSequinTour)(const CString& picture, int cols, int rows, int spacing, CList<CPoint, CPoint>& cells);
    int (*CreateSequinRunStitch)(CList<CTPoint, CTPoint>& path, CTPoint start, CTPoint end, CStitchOutlineType& outline,
                                 int kind, CStitchEffect& effect, CSequinInfo* sequins,
                                 CList<CStitchPos, CStitchPos>& out, int closed);
    int (*GetPathOfStipple)(CComplexlineList& lines, CTPoint dirStart, CTPoint dirEnd, CTPoint start, CTPoint end,
                            CStitchFillType& fill, CStitchEffect& effect, CComplexlineList& out);
    int (*GetPathOfZigzag)(CComplexlineList& lines, CTPoint dirStart, CTPoint dirEnd, CTPoint start, CTPoint end,
                           CStitchFillType& fill, CStitchEffect& effect, CComplexlineList& out);
};
extern COMPLEX_STITCH_LIBRARY g_ComplexStitchLibrary;

// The tour of the stipple path over a picture: grey cells up to the white level 180 get points at
// the sequin spacing, joined from the leftmost to the rightmost point. Cells of the grid.
void g_TraceSequinTour(const CString& picture, int cols, int rows, int spacing, CList<CPoint, CPoint>& cells);

class CNrvPComplex : public CNrvPrimitive {
    DECLARE_SERIAL(CNrvPComplex)
public:
    // Takes the CComplexline objects of lines over (the caller's list keeps its pointers and must
    // not delete them). The outer line is chosen by the stored rectangles as they are. With
    // initialise the colour, the direction line below the shape and the start and end at the first
    // line's outer anchors are set.
    CNrvPComplex(CNrvStyle* owner, CObList& lines, int initialise);
    CNrvPComplex();
    ~CNrvPComplex() override;
    // The attributes and a deep copy of the lines and direction points; not the stitches.
    CNrvPComplex& operator=(const CNrvPComplex& other);

    CComplexlineList& GetLines() { return m_listLine; }
    // New copies of every line (the caller owns them); out is emptied first, nothing deleted.
    void CopyComplexLines(CObList& out);
    // The same with only the on-curve nodes.
    void CopyAnchorLines(CObList& out);
    void GetDirectionLine(CTPoint& start, CTPoint& end) const;
    void SetDirectionLine(CTPoint start, CTPoint end);
    // Replaces every line by the given ones, taken over as control lists; the caller regenerates.
    void ReplaceLines(CObList& lines);
    int HasHoles() const { return m_listLine.GetCount() > 1 ? 1 : 0; }

    // Appends the tour (design units) over the picture of the filled lines; gridWidth and
    // gridHeight are the bounds in whole tenths of a millimetre, spacing in hundredths.
    void BuildSequinTour(CString picturePath, int gridWidth, int gridHeight, int spacing, CRect bounds,
                         CList<CTPoint, CTPoint>& tour);
    // Copies of the outlines, or the path the cloud (8) and toothbrush (5) fills would stitch.
    void GetFillPath(CObList& out, int outlinesOnly);

    void Serialize(CArchive& ar) override;
    CNrvPrimitive* Clone(CNrvPrimitive** ppTarget) override;
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** ppTarget) override;
    void SetFillTypeSelected(const CStitchFillType& fill, const CStitchFillData& mask) override;

    void AppendOutlineRecord(CObList& out) override;
    void GetControlPoints(CList<CTPoint, CTPoint>& out, int& closed) override;
    // Outer outline grown and holes shrunk by distance, as new outer lines (one body for both).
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
    // Move and rotate carry the stitches along; the others regenerate when asked.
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
    // A line left with two anchors or fewer goes; the largest remaining line becomes the outer.
    // A deletion that would leave no line changes nothing and answers 0.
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
    int SwapStartEnd() override;
    int HasSelectedSmoothNode() override;
    int HasSelectedCornerNode() override;
    int HasSelectedAsymmetricNode() override;
    int CanSwapStartEnd() override;
    void RebuildCurveControls() override;
    void MoveStartEndWithNodes(int dx, int dy) override;

    void GenerateStitches() override;
    void GenerateStitchesForCommand() override;

    void Draw(DRAW_PARA* dp) override;
    void DrawToDC(CDC* dc, const RECT& rcBox) override;
    void DrawSelected(DRAW_PARA* dp) override;

protected:
    // Steps shared by both generations up to the fill itself: false when the fill type is not
    // stitched here. The current list is kept in old and the list emptied.
    bool BeginGeneration(CNrvStitch& old);
    // The picture and the tour of the sequin fill; empty when either fails.
    void MakeSequinTour(CList<CTPoint, CTPoint>& tour);
    // A first stitch with a sequin code gets a plain copy in front of it.
    void PrependPlainFirstStitch();
    void ClearSequinsOfOtherTypes();
    // After an edit: stitches, links, bounds.
    void Rebuild();
    int IsHeld() const;
    void DeselectDirection(DRAW_PARA* dp);
    void DrawLines(DRAW_PARA* dp, bool clipPass);
    // Every point of the object (nodes, start and end, direction points) through f.
    template <class F>
    void ForEachPoint(F f);

    CComplexlineList m_listLine;  // owned
    CTPoint m_ptDirStart;
    CTPoint m_ptDirEnd;

    static constexpr int VERSION = 0;
    static constexpr int LINK_VERSION = 0;
};
