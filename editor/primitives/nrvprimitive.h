// The base of every design object: identity and place in the stitch order, kind and type code,
// flags, thread colour, bounds, embedding, one copy of every stitch parameter record, the sequin
// and bead tables, start and end points, user split lines, the two connections and the stitch
// list. The model, tools, undo and view reach every object only through the virtual operations
// below, whose order is the interface: every class answers or inherits the base body.
#pragma once

#include <vector>

#include "afx.h"
#include "common/params/stitch_params.h"
#include "common/records.h"
#include "common/stitchpos.h"
#include "common/tpoint.h"
#include "primitives/nrvstitch.h"

class CDC;
class CNrvStyle;
class CNrvLink;
class CPrimitiveInfo;
class DL_Dxf;
class DL_WriterA;
struct DRAW_PARA;
struct OVERLAP_PARA;
struct STITCH_CURSOR;

// Object kinds.
enum {
    PRIM_KIND_EMBROIDERY = 1,
    PRIM_KIND_VECTOR = 2,
    PRIM_KIND_IMAGE = 3,
    PRIM_KIND_GROUP = 4,
    PRIM_KIND_GUIDELINE = 5,
};

typedef CTypedPtrList<CObList, CDefinedSplit*> CDefinedSplitList;

class CNrvPrimitive : public CObject {
    DECLARE_SERIAL(CNrvPrimitive)
public:
    CNrvPrimitive(CNrvStyle* owner, int typeCode, int kind);
    CNrvPrimitive();
    CNrvPrimitive(const CNrvPrimitive&) = delete;
    CNrvPrimitive& operator=(const CNrvPrimitive&) = delete;

    // ---- Identity, copy and storage ----------------------------------------------------------
    ~CNrvPrimitive() override;
    void Serialize(CArchive& ar) override;
    // The base makes no copy: both answer the target as given (null when none).
    virtual CNrvPrimitive* Clone(CNrvPrimitive** ppTarget);
    virtual CNrvPrimitive* CloneWithStitches(CNrvPrimitive** ppTarget);

    // ---- Attribute and parameter setters -----------------------------------------------------
    virtual void SetOwner(CNrvStyle* owner);
    virtual void SetVisible(int b);
    virtual void SetColorIndex(int n);
    virtual void SetColor(COLORREF clr);
    virtual void SetTopLevel(int b);
    virtual void SetSelected(int b);
    virtual void SetLocked(int b);
    virtual void SetConnectType(const CStitchConnectType& type);
    virtual void SetConnectTypeSelected(const CStitchConnectType& type, const CStitchConnectData& flags);
    virtual void SetOutlineType(const CStitchOutlineType& type);
    virtual void SetOutlineTypeSelected(const CStitchOutlineType& type, const CStitchOutlineData& flags);
    virtual void SetFillType(const CStitchFillType& type);
    virtual void SetFillTypeSelected(const CStitchFillType& type, const CStitchFillData& flags);
    virtual void SetFillKind(int fillKind, const CStitchFillType& type);
    virtual void SetEffect(const CStitchEffect& effect);
    virtual void SetEffectSelected(const CStitchEffect& effect, const CStitchEffectData& flags);
    virtual void SetEffectItem(int index, const CStitchEffect& effect);
    virtual void SetLetterPara(const CLetterPara& para);
    virtual void SetVectorPara(const CVectorPara& para);
    virtual void SetVectorParaSelected(const CVectorPara& para, const CVectorParaData& flags);
    virtual void SetImagePara(const CImagePara& para);
    virtual void SetImageParaSelected(const CImagePara& para, const CImageParaData& flags);

    // ---- Geometry queries --------------------------------------------------------------------
    // Appends a CDefinedSplit copy of the outline.
    virtual void AppendOutlineRecord(CObList& out);
    virtual void GetControlPoints(CList<CTPoint, CTPoint>& out, int& closed);
    virtual void GetOutlinePolylines(CObList& out, int distance, int roundJoins);
    virtual void GetOffsetPolylines(CObList& out, int distance, int roundJoins);
    virtual void Reverse();
    virtual void RebuildStructure(const OVERLAP_PARA& overlap);
    virtual RECT& GetBounds(RECT& rc);
    // The bounds united with the stitch positions.
    virtual RECT& GetBoundsWithStitches(RECT& rc);
    virtual void RecalcBounds();
    // Union of the copies on the design's repeat grid, the object's own place left out.
    virtual RECT& GetRepeatBounds(RECT& rc);
    virtual RECT& GetFullBounds(RECT& rc);

    // ---- Hit tests (1 hit, 0 none) -----------------------------------------------------------
    virtual int PointInShape(int x, int y);
    // A stitch segment within the pick distance of the context's test point.
    virtual int HitTestStitches(DRAW_PARA* dp);
    virtual int HitTestPoint(DRAW_PARA* dp);
    virtual int HitTestPolyline(CList<CTPoint, CTPoint>& lasso);
    virtual int HitTestRect(int n, float* xs, float* ys, const RECT& rcLasso);
    virtual int ContainsPoint(DRAW_PARA* dp);
    virtual int ContainsPointForMagic(DRAW_PARA* dp);
    virtual int HitTestCurve(DRAW_PARA* dp);
    virtual int HitTestOutlineAt(DRAW_PARA* dp, CTPoint& out);
    virtual int DivideShape(CList<CTPoint, CTPoint>& knife, CObList& out);

    // ---- Transform previews (draw only) and transforms ---------------------------------------
    // mode 2 rotate, 3 move, 4 skew by side.
    virtual void DrawTransformPreview(DRAW_PARA* dp, int mode, int side, CTPoint centre, const RECT& rc, CTPoint p1,
                                      CTPoint p2);
    virtual void DrawHandleScalePreview(DRAW_PARA* dp, int handle, const RECT& rcOld, int dx, int dy, int centred);
    // One placed copy: offset, mirror kind (1 vertical, 2 horizontal, 3 both, 4 the line a-b),
    // angle in whole degrees, the selection's bounds.
    virtual void DrawPlacementPreview(DRAW_PARA* dp, int dx, int dy, int mirror, int angle, CPoint a, CPoint b,
                                      const RECT& rc);
    virtual void DrawMirrorPreview(DRAW_PARA* dp, CTPoint p1, CTPoint p2);
    virtual void Move(int dx, int dy);
    virtual void RotateAboutPoint(CTPoint centre, double angle);
    virtual void ScaleByHandle(const RECT& rcOld, int handle, int dx, int dy, int centred, int regenerate);
    virtual void SkewByHandle(const RECT& rc, int side, CTPoint from, CTPoint to, int regenerate);
    // kind 1 about the vertical centre line, 2 about the horizontal one.
    virtual void MirrorAboutCentre(const RECT& rc, int kind, int regenerate);
    virtual void MirrorAboutLine(CPoint a, CPoint b, int regenerate);
    virtual void ReverseDirection();

    // ---- Node editing ------------------------------------------------------------------------
    // Drag modes: 1 nodes, 2 control points, 3 direction points, 4 start and end.
    virtual int RedrawNodes(DRAW_PARA* dp);
    virtual void DragNode(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode);
    virtual int DrawNodes(DRAW_PARA* dp);
    // Ends the node selection of a hit kind.
    virtual int BreakApart(DRAW_PARA* dp, int mode);
    virtual void CommitNodeEdit(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode);
    virtual int InsertNode(DRAW_PARA* dp, int smooth);
    virtual int DeleteLeavesTooFewNodes();
    virtual int DeleteSelectedNodes(DRAW_PARA* dp, int mode);
    virtual int ChangeNodeSmoothness(DRAW_PARA* dp, int mode);
    virtual int HitTestOutline(DRAW_PARA* dp);
    virtual void SelectNodesInRect(DRAW_PARA* dp, const RECT& rc);
    virtual int HitTestHandles(DRAW_PARA* dp, CTPoint pt, int mode, int add);
    virtual int HasNodeInRect(DRAW_PARA* dp, const RECT& rc, int& out);
    virtual int HitTestNodes(DRAW_PARA* dp, CTPoint pt, int& kind);
    virtual int HitTestPath(DRAW_PARA* dp, CTPoint pt);
    virtual int HasSelectedNode();
    virtual int MakeNodesSymmetric();
    virtual int RoundCorners();
    virtual int ReservedQuery1();
    virtual int ReservedQuery2();
    virtual int CloseOutline();
    virtual int SwapStartEnd();
    virtual int CanRoundCorners();
    virtual int ReservedQuery3();
    virtual int ReservedQuery4();
    virtual int IsOutlineOpen();
    virtual int HasSelectedSmoothNode();
    virtual int HasSelectedCornerNode();
    virtual int HasSelectedAsymmetricNode();
    virtual int CanEditSelectedNode();
    virtual int CanSwapStartEnd();

    // ---- Geometry preparation and stitches ---------------------------------------------------
    virtual void RebuildCurveControls();
    // The start and end points follow moved end nodes unless placed by hand.
    virtual void MoveStartEndWithNodes(int dx, int dy);
    virtual int NearestOutlinePoint(DRAW_PARA* dp);
    virtual void GenerateStitches();
    virtual void GenerateStitchesForCommand();

    // ---- Drawing -----------------------------------------------------------------------------
    virtual void Draw(DRAW_PARA* dp);
    // The stitch layers: lines, lines after the stitch cursor, points, marks.
    virtual void DrawStitches(DRAW_PARA* dp);
    virtual void DrawStitchesAfterCursor(DRAW_PARA* dp);
    virtual void DrawStitchPoints(DRAW_PARA* dp);
    virtual void DrawStitchMarks(DRAW_PARA* dp);
    // A picture of the object alone in a box of the DC.
    virtual void DrawToDC(CDC* dc, const RECT& rcBox);
    // The object mapped from a design rectangle into a target rectangle of the DC.
    virtual void DrawStitchesToDC(CDC* dc, const RECT& rcDesign, const RECT& rcTarget);
    virtual void DrawHatched(DRAW_PARA* dp);
    // The clip-rectangle pass that draws and prints.
    virtual void DrawSelected(DRAW_PARA* dp);
    virtual void WriteDxf(DL_Dxf* dxf, DL_WriterA* writer);

    // ---- Outline-only transforms (stitches stay) ---------------------------------------------
    virtual void DrawMovePreview(DRAW_PARA* dp, CTPoint from, CTPoint to);
    virtual void MoveOutline(int dx, int dy);
    virtual void DrawRotatePreview(DRAW_PARA* dp, CTPoint centre, CTPoint p1, CTPoint p2);
    virtual void RotateOutline(CTPoint centre, double angle);
    virtual void DrawScalePreview(DRAW_PARA* dp, const RECT& rc, CTPoint from, CTPoint to);
    virtual void ScaleOutlineByHandle(const RECT& rc, CTPoint from, CTPoint to);
    virtual void DrawSlantPreview(DRAW_PARA* dp, const RECT& rc, CTPoint from, CTPoint to);
    virtual void SlantOutlineByDrag(const RECT& rc, CTPoint from, CTPoint to);
    // Answers the start point the outline keeps.
    virtual CTPoint* OffsetRotateOutline(int dx, int dy, CTPoint centre, double angle, int rotate);
    virtual void DrawOffsetRotatePreview(DRAW_PARA* dp, int dx, int dy, CTPoint centre, double angle, int rotate);
    virtual void SlantOutline(double factor, double y0);
    // Resizes about (left, bottom) by a width and height change.
    virtual void ScaleByDelta(const RECT& rc, int dw, int dh);

    // ---- Second node set (strokes of a text character) ---------------------------------------
    virtual void DragNode2(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode);
    virtual void DrawNodes2(DRAW_PARA* dp);
    virtual void BreakApart2(DRAW_PARA* dp, int mode);
    virtual void CommitNodeEdit2(DRAW_PARA* dp, CTPoint from, CTPoint to, int mode);
    virtual int InsertNode2(DRAW_PARA* dp, int smooth);
    virtual int DeleteSelectedNodes2(DRAW_PARA* dp, int mode);
    virtual int ChangeNodeSmoothness2(DRAW_PARA* dp, int mode);
    virtual void ReservedQuery5();
    virtual int HitTestHandles2(DRAW_PARA* dp, CTPoint pt, int mode, int add);
    virtual int ReservedQuery6();
    virtual int HitTestNodes2(DRAW_PARA* dp, CTPoint pt, int& kind);
    virtual int HitTestPath2(DRAW_PARA* dp, CTPoint pt);
    virtual int HasSelectedNode2();

    // ---- Construction helpers ----------------------------------------------------------------
    // Everything but colour, embedded numbers, list ordinal, colour-change flag, split lines,
    // links and stitches; the colour comes from this object's palette.
    CNrvPrimitive* CopyAttributes(CNrvPrimitive* src);
    CNrvPrimitive* CopyStitches(CNrvPrimitive* src);
    void SetDefinedSplits(CDefinedSplitList& splits);
    void SetSequinTable(const CSequinInfo* table);
    void SetBeadTable(const CBeadInfo* table);
    void GetSequinTable(CSequinInfo* table) const;
    void GetBeadTable(CBeadInfo* table) const;

    // ---- Field accessors ---------------------------------------------------------------------
    int GetNumber() const { return m_nNumber; }
    void SetNumber(int n) { m_nNumber = n; }
    int GetNextNumber() const { return m_nNextNumber; }
    void SetNextNumber(int n) { m_nNextNumber = n; }
    int GetPrevNumber() const { return m_nPrevNumber; }
    void SetPrevNumber(int n) { m_nPrevNumber = n; }
    int IsFirstInOrder() const { return m_bFirstInOrder; }
    void SetFirstInOrder(int b) { m_bFirstInOrder = b; }
    int GetKind() const { return m_nKind; }
    int GetObjectType() const { return m_nObjectType; }
    CNrvStyle* GetOwner() const { return m_pStyle; }
    int IsVisible() const { return m_bVisible; }
    int IsTopLevel() const { return m_bTopLevel; }
    int IsSelected() const { return m_bSelected; }
    int IsLocked() const { return m_bLocked; }
    int GetColorIndex() const { return m_nColorIndex; }
    COLORREF GetColor() const { return m_clrColor; }
    int GetListOrdinal() const { return m_nListOrdinal; }
    void SetListOrdinal(int n) { m_nListOrdinal = n; }
    int IsGenerated() const { return m_bGenerated; }
    void SetGenerated(int b) { m_bGenerated = b; }
    int HasEmbeddedObjects() const { return m_bHasEmbedded; }
    void SetHasEmbeddedObjects(int b) { m_bHasEmbedded = b; }
    int IsEmbedded() const { return m_bEmbedded; }
    void SetEmbedded(int b) { m_bEmbedded = b; }
    int GetHostNumber() const { return m_nHostNumber; }
    void SetHostNumber(int n) { m_nHostNumber = n; }
    int GetHostStitchIndex() const { return m_nHostStitchIndex; }
    void SetHostStitchIndex(int n) { m_nHostStitchIndex = n; }
    CTPoint GetEmbedAnchor() const { return m_ptAnchor; }
    void SetEmbedAnchor(CTPoint pt) { m_ptAnchor = pt; }
    void GetEmbeddedNumbers(CList<int, int>& out) const;
    void GetStitchOrderList(CList<int, int>& out) const;
    void SetStitchOrderList(const CList<int, int>& list);
    int HasColorChanges() const { return m_bHasColorChanges; }
    int GetReservedValue() const { return m_nReserved; }
    void GetStartPoint(CTPoint& pt) const;
    void GetEndPoint(CTPoint& pt) const;
    void GetStartEndPoints(CTPoint& start, CTPoint& end) const;
    void SetStartPoint(CTPoint pt) { m_ptStart = pt; }
    void SetEndPoint(CTPoint pt) { m_ptEnd = pt; }
    void SetStartEndPoints(CTPoint start, CTPoint end) { m_ptStart = start; m_ptEnd = end; }
    int IsStartFixed() const { return m_bStartFixed; }
    void SetStartFixed(int b) { m_bStartFixed = b; }
    int IsEndFixed() const { return m_bEndFixed; }
    void SetEndFixed(int b) { m_bEndFixed = b; }
    CDefinedSplitList& GetDefinedSplits() { return m_listDefinedSplit; }
    CNrvLink* GetInLink() const { return m_pInLink; }
    void SetInLink(CNrvLink* link) { m_pInLink = link; }
    CNrvLink* GetOutLink() const { return m_pOutLink; }
    void SetOutLink(CNrvLink* link) { m_pOutLink = link; }
    void GetConnectType(CStitchConnectType& out) const;
    void GetOutlineType(CStitchOutlineType& out) const { out = m_OutlineType; }
    void GetFillType(CStitchFillType& out) const { out = m_FillType; }
    void GetEffect(CStitchEffect& out) const { out = m_Effect; }
    void GetLetterPara(CLetterPara& out) const { out = m_LetterPara; }
    void GetVectorPara(CVectorPara& out) const;
    void GetImagePara(CImagePara& out) const;
    // The stitch type of the object's fill or outline record; 0 for other objects.
    int GetStitchTypeIndex() const;
    void SetEffectMarkFlag(int b) { m_Effect.m_bHasSequins = b; }

    // ---- Stitch access -----------------------------------------------------------------------
    CNrvStitch* GetStitch() { return &m_Stitch; }
    int GetStitchCount() const { return (int)m_Stitch.m_listStitch.GetCount(); }
    // Position of stitch n (0-based); null outside the list.
    POSITION FindStitchIndex(int n) const;
    POSITION GetFirstStitchPosition() const { return m_Stitch.m_listStitch.GetHeadPosition(); }
    POSITION GetLastStitchPosition() const { return m_Stitch.m_listStitch.GetTailPosition(); }
    // The list must not be empty.
    void GetFirstStitch(CStitchPos& out) const { out = m_Stitch.m_listStitch.GetHead(); }
    void GetLastStitch(CStitchPos& out) const { out = m_Stitch.m_listStitch.GetTail(); }
    void GetNextStitch(CStitchPos& out, POSITION& pos) const { out = m_Stitch.m_listStitch.GetNext(pos); }
    void GetPrevStitch(CStitchPos& out, POSITION& pos) const { out = m_Stitch.m_listStitch.GetPrev(pos); }
    void GetStitchAt(CStitchPos& out, POSITION pos) const { out = m_Stitch.m_listStitch.GetAt(pos); }
    void SetStitchAt(POSITION pos, const CStitchPos& st) { m_Stitch.m_listStitch.SetAt(pos, st); }
    // A stitch from its parts after pos (at the end for null): embedded number with stitch type
    // and selected byte, function and attribute code with kind and needle, first and last flags.
    POSITION InsertStitchAfter(POSITION pos, int x, int y, WORD embed, BYTE stitchType, BYTE selected, BYTE funcCode,
                               BYTE attrCode, BYTE kind, BYTE needle, BYTE first, BYTE last);
    void RemoveStitchAt(POSITION pos) { m_Stitch.m_listStitch.RemoveAt(pos); }
    // Only the stitches go; colour index, flags and tables stay.
    void RemoveAllStitches() { m_Stitch.m_listStitch.RemoveAll(); }
    // Copies in front of the first stitch, in their order.
    void PrependStitches(const CList<CStitchPos, CStitchPos>& list);
    void AppendStitches(const CList<CStitchPos, CStitchPos>& list);
    RECT& GetStitchBounds(RECT& rc) const;

    // ---- Stitch code queries and conversion --------------------------------------------------
    // The needle of the nearest colour change at or before pos; the object's colour index when none.
    int GetColorIndexAtStitch(POSITION pos) const;
    void GetColorChangeList(CList<int, int>& out);
    // Appends the sequin (30-55) or bead (70-84) codes not yet listed, in order of first use.
    void CollectSequinCodes(CList<int, int>& out) const { CollectCodes(out, 30, 55); }
    void CollectBeadCodes(CList<int, int>& out) const { CollectCodes(out, 70, 84); }
    // a becomes b; reversed, b becomes a.
    void ReplaceAttributeCode(int a, int b, int reverse);
    // a[k] becomes b[k] for k in order (a changed code meets the later entries again); reversed,
    // a second pass turns b[k] back into a[k].
    void RemapAttributeCodes(const int* a, const int* b, int reverse);
    void ConvertAttributeCodes(const int* a, const int* b) { RemapAttributeCodes(a, b, 0); }

    // ---- Stitch selection --------------------------------------------------------------------
    RECT& SelectStitchesInRect(RECT& out, const RECT& rc);
    RECT& ClearStitchSelection(RECT& out);
    void SetSelectedStitchAttribute(int code) { m_Stitch.SetSelectedAttribute((BYTE)code); }
    void InsertCodeBetweenStitches(int code);
    int RemoveShortStitches(int length) { return m_Stitch.RemoveShortStitches(length); }
    void DrawSelectedStitchesDragPreview(DRAW_PARA* dp, int dx, int dy);
    int AreAllStitchesSelected() const;
    int HasSelectedStitches() const;
    int HasSelectedMarker() const;
    int HasSelectedCodedStitch() const;

    // ---- Handles, start and end points, node marks -------------------------------------------
    // Appends each source point scaled by dragging handle 1-8 of rcOld by (dx, dy); an axis whose
    // old size is zero stays as it is.
    static void ScalePointsByHandle(const CList<CTPoint, CTPoint>& src, CList<CTPoint, CTPoint>& out, int handle,
                                    const RECT& rcOld, int dx, int dy, int centred);
    void ScaleStartEndByHandle(int handle, const RECT& rcOld, int dx, int dy, int centred);
    // Replaces the node list by an arc-and-line fit of it (a closed list is closed first).
    static void MakeArcControlPoints(CList<CTPoint, CTPoint>& pts, int closed);
    // Picks the start marker, else the end marker, under pt.
    int HitTestStartEnd(DRAW_PARA* dp, CTPoint pt);
    void ClearStartEndMarks();
    int HitTestMarkedNodes(DRAW_PARA* dp, CTPoint pt, CList<POSITION, POSITION>& nodes,
                           CList<CTPoint, CTPoint>& pts);
    int HitTestControlPoints(DRAW_PARA* dp, CTPoint pt, CList<POSITION, POSITION>& nodes,
                             CList<CTPoint, CTPoint>& pts, int closed);
    int HitTestNodeHandles(DRAW_PARA* dp, CTPoint pt, CList<POSITION, POSITION>& nodes,
                           CList<CTPoint, CTPoint>& pts);
    // Unmarks the marked nodes and turns their XOR markers into the unmarked look.
    void DrawNodeMarks(DRAW_PARA* dp, CList<POSITION, POSITION>& nodes, CList<CTPoint, CTPoint>& pts);
    // Unmarks the marked nodes and erases their XOR tangent feedback.
    void DrawNodeTangents(DRAW_PARA* dp, CList<POSITION, POSITION>& nodes, CList<CTPoint, CTPoint>& pts,
                          int closed);

    // ---- Flagged table setters ---------------------------------------------------------------
    void SetSequinTableSelected(const CSequinInfo* table, const CSequinInfoData* flags);
    void SetBeadTableSelected(const CBeadInfo* table, const CBeadInfoData* flags);
    // 1 when an object of this type code may not take the fill stitch kind.
    static int RefusesFillKind(int typeCode, int fillKind);
    int HasSequins() const { return m_Effect.m_bHasSequins; }

    // ---- Stitch-order chain and embedding ----------------------------------------------------
    // Regenerates the links into and out of this object and of the chains embedded in it.
    void UpdateLinks();
    // Takes every embedding out of the stitches: markers become plain stitches, resume stitches go.
    void RemoveEmbedMarkers();
    // flag 0: the anchors follow the markers. Otherwise the markers of the old list are placed
    // into the regenerated stitches.
    void RemapEmbedMarkers(const CList<CStitchPos, CStitchPos>& old, int flag);
    // Writes each marker's 1-based index into the object it names.
    void UpdateEmbedIndices();
    int HasMarkerStitches() const;
    // Follows in links back to the first object of the chain.
    static CNrvPrimitive* GetFirstOfChain(CNrvPrimitive* obj);
    // Follows out links to the last object of the chain that starts at first.
    static CNrvPrimitive* GetLastOfChain(CNrvPrimitive* first);
    // The host of this object (by host number), or null.
    CNrvPrimitive* GetHost() const;
    // The host of this object's chain and the marker there; false when there is none.
    bool GetChainMarker(CNrvPrimitive*& host, POSITION& marker) const;
    void InsertResumeSequinOn();
    void RemoveResumeSequinOn();
    void InsertStartSequinOn();
    void RemoveStartSequinOn();
    int HostHasSequins(int flag) const;
    int ChainHostHasSequins(int flag) const;
    int SequinsEndHere() const;
    int SequinsStartHere() const;
    void GetEmbedInfo(CPrimitiveInfo& info);
    void SetEmbedInfo(const CPrimitiveInfo& info);
    // 1-based index of the stitch at pos with the point's x and y; the count when none matches.
    int FindListEntry(POSITION pos, CTPoint pt) const;

    // ---- Walks over the stitches in sewing order ----------------------------------------------
    // Each walks this object's stitches and, at every marker, the chain embedded there (each
    // object after its in link, then the chain's last out link). counter numbers the stitches on
    // (the first is counter + 1); prev holds the stitch before, for dx, dy, length and angle.
    // They answer 1 when they found what they look for.
    int HitTestStitch(CTPoint pt, double distance, STITCH_CURSOR& cursor, CTPoint& prev, int& counter);
    int GetStitchByNumber(STITCH_CURSOR& cursor, CTPoint& prev, int number, int& counter);
    int GetStitchAtPosition(STITCH_CURSOR& cursor, CTPoint& prev, POSITION pos, int& counter);
    // The stitch at pos with pt's x and y; pt's node-kind byte must be 0.
    int LocateStitch(STITCH_CURSOR& cursor, POSITION pos, CTPoint pt, int& counter);
    // Grows rc (empty: set) by the stitches numbered first to last; 1 once past last.
    int GetStitchRangeBounds(int& counter, int first, int last, RECT& rc);
    // The first section start or end numbered number or later in an unselected object.
    int FindSectionStitch(POSITION& out, int number, int& counter);
    void CountStitches(int& counter);
    void AppendStitchesInOrder(CList<CStitchPos, CStitchPos>& out);
    // The objects of the embedded chains in sewing order, each followed by its own.
    void AppendEmbeddedObjects(CObList& out);
    void AppendEmbeddedNumbers(CList<int, int>& out);
    // Only the selected, visible, unlocked ones.
    void AppendSelectedEmbeddedNumbers(CList<int, int>& out);
    // The print layers, for the part of the design inside the context's clip rectangle.
    void DrawStitchesInRect(DRAW_PARA* dp);
    void DrawStitchPointsInRect(DRAW_PARA* dp);
    void DrawStitchMarksInRect(DRAW_PARA* dp);
    // The stitch simulation's segments of this object's list (CSimSegment, owned by segments).
    void AppendSimSegments(DRAW_PARA* dp, CObList& segments);
    // Whether a screen layer of this object is in the paint: the object is visible, its stitches
    // are on and its bounds with stitches, widened by widen pixels, are in the context's paint.
    int IsStitchLayerVisible(DRAW_PARA* dp, int widen);

    // ---- Stitch point editing ----------------------------------------------------------------
    // The flag word has no effect. count: how far the stitch cursor moves onto the new stitch.
    void InsertStitchAtPoint(RECT& rc, int x, int y, UINT flags, POSITION pos, int& count);
    void MoveStitchToPoint(RECT& rc, int x, int y, UINT flags, POSITION pos, int& count);
    // rc is empty when the stitch may not be removed (a marker or a resume stitch).
    void DeleteStitchAt(RECT& rc, POSITION pos);
    void DeleteSelectedStitches(RECT& rc);
    void MoveSelectedStitches(RECT& rc, int dx, int dy);
    // The two rubber-band lines of a dragged stitch in XOR: a second call erases them.
    void DrawStitchDragPreview(DRAW_PARA* dp, CTPoint pt, POSITION pos);
    // Rebuilds the jumps after every trim stitch; one undo copy is put into undo. 1 when changed.
    int RebuildTrimJumps(CObList& undo);
    // Deletes the links of every chain embedded here (at every depth) and unmarks nested hosts.
    void DissolveEmbeddedChains();

protected:
    // Clone (the object's own slot), then its stitches: the body of CloneWithStitches for every object
    // that keeps stitches.
    CNrvPrimitive* CloneStitched(CNrvPrimitive** ppTarget);
    // Appends the attribute codes lo to hi not yet listed, in order of first use.
    void CollectCodes(CList<int, int>& out, int lo, int hi) const;
    // Draws the tangent feedback of the node at pos (line to its control point, arrowheads).
    static void DrawTangent(DRAW_PARA* dp, CList<CTPoint, CTPoint>& pts, POSITION pos, int closed, int selected);
    // Refill jumps from a to b inserted after pos (left on the last one); answers how many.
    int RefillAfter(POSITION& pos, CTPoint a, CTPoint b);
    void FinishEdit(RECT& rc);
    int RebuildTrimJumpsWalk(CObList& undo, std::vector<const CNrvPrimitive*>& walking);
    void DissolveWalk(std::vector<const CNrvPrimitive*>& walking);
    void AppendEmbeddedWalk(CObList* objects, CList<int, int>* numbers, int selectedOnly);

    CNrvStyle* m_pStyle = nullptr;  // not owned
    int m_nNumber = 0;
    int m_nPrevNumber = 0;
    int m_nNextNumber = 0;
    int m_nKind = 0;
    int m_nObjectType = 0;
    int m_bVisible = 1;
    int m_bTopLevel = 1;
    int m_bSelected = 0;
    int m_nColorIndex = 0;
    COLORREF m_clrColor = 0;
    int m_bLocked = 0;
    CRect m_rcBound;
    int m_nReserved = 0;
    int m_bFirstInOrder = 0;
    int m_bHasEmbedded = 0;
    int m_bEmbedded = 0;
    int m_nHostNumber = 0;
    int m_nHostStitchIndex = 0;  // 1-based
    CTPoint m_ptAnchor;
    CList<int, int> m_listEmbedded;
    int m_bGenerated = 1;
    CList<int, int> m_listStitchOrder;
    int m_nListOrdinal = 0;
    int m_bHasColorChanges = 0;
    CStitchConnectType m_ConnectType;
    CStitchOutlineType m_OutlineType;
    CStitchFillType m_FillType;
    CStitchEffect m_Effect;
    CLetterPara m_LetterPara;
    CVectorPara m_VectorPara;
    CImagePara m_ImagePara;
    CSequinInfo m_SequinInfo[SEQUIN_DEVICE_COUNT];
    CBeadInfo m_BeadInfo[SEQUIN_DEVICE_COUNT];
    CTPoint m_ptStart;  // selection byte: picked
    CTPoint m_ptEnd;
    int m_bStartFixed = 0;
    int m_bEndFixed = 0;
    CDefinedSplitList m_listDefinedSplit;  // owned
    CNrvLink* m_pInLink = nullptr;         // not owned
    CNrvLink* m_pOutLink = nullptr;
    CNrvStitch m_Stitch;

    static constexpr int VERSION = 2;
};
