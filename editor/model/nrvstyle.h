// The design of one open document. Every object and tool reaches the design through it: the
// object list and the stitch chain, the selection, the thread palette, the machine, display, grid
// and hoop settings, the default parameters of new objects, the start and end points, the repeat
// display, the stitch cursor and the undo and redo lists.
#pragma once

#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "afx.h"
#include "common/params/stitch_params.h"
#include "common/params/text_vector_image_params.h"
#include "common/records.h"
#include "common/tpoint.h"
#include "records/colorway.h"
#include "model/stitch_cursor.h"

class CNrvPrimitive;
class CNrvPRun;
typedef CTypedPtrList<CObList, CDefinedSplit*> CDefinedSplitList;
class CNrvPGroup;
class CNrvLink;
class CNrvEmbDoc;
class CNrvStyleSink;
class CDesignInfo;
class CDC;
struct DRAW_PARA;
enum class ParamFileLoad;
struct UNREDO_ATOM;
struct UNREDO_ITEM;
struct CWreath;
struct PROPERTY_PAGE_STATE;
struct COMMON_PARA;
struct COMMON_PARA_DATA;

constexpr int PALETTE_SIZE = 256;
// The centre of the design area.
constexpr int DESIGN_ORIGIN = 6000000;
// The hoop sizes the hoop dialog allows, in mm.
constexpr int HOOP_MIN_MM = 10;
constexpr int HOOP_MAX_MM = 5000;
// Message box "invalid operation".
constexpr UINT IDS_INVALID_OPERATION = 50835;
// Message box: an offset gave up, its shape needing more work than one offset may take.
constexpr UINT IDS_OFFSET_TOO_COMPLEX = 61769;

// The position and size fields of the property bar.
struct SELECTION_SIZE_INFO {
    int nReserved[4];
    int nScaleX;
    int nScaleY;
    int nWidth;    // hundredths of a millimetre
    int nHeight;
    int nCentreX;  // from the design origin, upwards positive
    int nCentreY;
    int nStitchCount;
};

// A block of imported stitches and, built once, the points of its stitches that are not jumps
// with their places in the block: the recognisers walk these while objects are cut from the front.
struct STITCH_BLOCK {
    const CStitchPos* pStitches = nullptr;
    int nCount = 0;
    std::vector<CTPoint> points;  // mark byte in bSelect
    std::vector<int> index;       // block position of each point
    STITCH_BLOCK(const CStitchPos* stitches, int count);
};

class CNrvStyle : public CObject {
public:
    CNrvStyle();
    ~CNrvStyle() override;
    CNrvStyle(const CNrvStyle&) = delete;
    CNrvStyle& operator=(const CNrvStyle&) = delete;

    // ---- Design and palette ------------------------------------------------------------------
    int GetFileVersion() const { return m_nFileVersion; }
    // Colour of palette entry n, the index wrapped into 0-255 (repeat copies add an offset).
    COLORREF GetPaletteColor(int n) const;
    // Both record one undo step with the palette as it was.
    void SetPaletteColor(int index, COLORREF colour);
    void SetPalette(const COLORWAY_PARA* palette);
    // The hoop rectangle from the hoop width and height, centred on the design origin.
    void UpdateHoopRect();
    // The window services; null puts back the one that does nothing. Not owned.
    void SetSink(CNrvStyleSink* sink);
    CNrvStyleSink* GetSink() const { return m_pSink; }

    // ---- Undo recording ----------------------------------------------------------------------
    // Takes the step; drops the oldest beyond the limit, frees the redo list, marks the document.
    void PushUndo(int opCode, UNREDO_ITEM* item);
    void FreeUndoList();
    void FreeRedoList();
    // Rebuilds the stitch chain and every link from the chain head. The old links go first; objects
    // not yet listed are appended; each chain record (CPrimitiveInfo) is written back into the object
    // with its ID; the chain is linked along the next numbers with the side chains re-embedded; objects
    // then take their selected flag and groups free their members; vectorIds, when given and not
    // empty, restores the vector order. Records and objects naming no listed object are skipped; a
    // walk that meets an object already linked, or a number naming nothing, ends the chain there.
    // fromFile: a design just read: without a head flag the stitched embroidery object with the
    // smallest ID below 10,000,000 becomes the head, and chained objects without stitches are
    // dropped from the design. Answers the bounds of objects (empty without objects).
    RECT& RebuildChainFromRecords(RECT& out, const CObList& records, CObList* objects, CList<int, int>* vectorIds,
                                  int fromFile = 0);
    // Undo or redo one step; both answer the design rectangle to repaint, also written to out.
    RECT Undo(RECT& out);
    RECT Redo(RECT& out);
    int CanUndo() const { return m_listUndo.IsEmpty() ? 0 : 1; }
    int CanRedo() const { return m_listRedo.IsEmpty() ? 0 : 1; }
    // One text per step that has one, the step the next undo (redo) handles first.
    void GetUndoDescriptions(CStringList& out) const;
    void GetRedoDescriptions(CStringList& out) const;
    // The string-table id of a step's text, 0 when it has none.
    static int GetStepTextId(const UNREDO_ITEM& item);

    // ---- Object list and stitch chain --------------------------------------------------------
    RECT* InsertObject(RECT* rc, CNrvPrimitive* obj, int recordUndo);
    void InsertObjectAfter(CNrvPrimitive* prev, CNrvPrimitive* obj);
    void AppendChainedObject(CNrvPrimitive* prev, CNrvPrimitive* obj);
    POSITION AddCurveFromPoints(CList<CTPoint, CTPoint>& points, int closed);
    POSITION AddCurveWithVectorPara(CList<CTPoint, CTPoint>& points, int closed, CVectorPara para);
    void AddShapeObject(CNrvPrimitive* obj, int recordUndo);
    void RemoveObjectFromList(CNrvPrimitive* obj);
    void RemoveObject(CNrvPrimitive* obj);
    void DeleteObject(CNrvPrimitive* obj);
    void RemoveGroupObject(CNrvPGroup* group);
    void UnlinkObjectForRemoval(CNrvPrimitive* obj);
    void UnlinkObjectStitches(CNrvPrimitive* obj);
    void DeleteSelected();
    void DeleteObjectRecursive(CNrvPGroup* group, UNREDO_ATOM* atom);
    void DeleteObjectWithUndo(CNrvPrimitive* obj);
    void DeleteSelectedGuideLines(DRAW_PARA* dp);
    void RemoveCentreGuideLines();
    // Deletes obj and everything after it in its chain, side chains included, with their links.
    void DeleteObjectChain(CNrvPrimitive* obj);
    void DeleteAllObjects();
    // Extends an unstitched copy's stitch-order list by its new ID after a renumbering.
    void InsertStitchOrderEntry(CNrvPrimitive* copy, int newId, const CList<CPoint, CPoint>& map);
    // Rebuilds the marker stitches and side chains of the objects embedded in host, nested ones too.
    void ReembedObjects(CNrvPrimitive* host);
    // Puts the vector objects at the head of the list in the order of ids, which it empties.
    void RestoreVectorOrder(CList<int, int>& ids);

    // The first object of the list with this number, or null.
    CNrvPrimitive* FindObject(int number) const;
    POSITION FindObjectPos(int number) const;
    static CNrvPrimitive* FindObjectInList(const CObList& list, int number);
    int HasObjectId(int number) const { return FindObject(number) ? 1 : 0; }
    // The first embroidery object of the list flagged as the head of the stitch order, or null.
    CNrvPrimitive* GetChainHead() const;
    CNrvPrimitive* GetTopGroupOf(CNrvPrimitive* obj) const;
    void GetObjectsInStitchOrder(CObList& out) const;
    void GetIdsInStitchOrder(CList<int, int>& out) const;
    // Only the selected, visible, unlocked objects.
    void GetSelectedIdsInStitchOrder(CList<int, int>& out) const;
    CNrvPrimitive* GetLastSelectedInStitchOrder() const;
    // The IDs of the vector objects in list order, appended to out (which is not emptied first).
    void GetVectorObjectIds(CList<int, int>& out) const;

    // ---- Selection lists ---------------------------------------------------------------------
    // Selected, visible, unlocked objects in list order; 1 when something was listed.
    int GetSelectedObjects(CObList& out);      // groups left out
    int GetSelectedTopObjects(CObList& out);   // group members left out
    void GetAllObjects(CObList& out);
    // The stitches of the selected stitched objects in stitch order; keepCodes 0 clears the
    // machine codes. Hosts of side chains give none.
    void CollectSelectionStitches(CList<CStitchPos, CStitchPos>& out, int keepCodes);
    // Appends the outlines of the selected vector objects, curves flattened on request.
    void CollectSelectedVectorOutlines(CDefinedSplitList& out, int flatten);
    // The one selected top-level object when it is a complex fill, else null.
    CNrvPrimitive* GetSingleSelectedComplex() const;
    void SetDocument(CNrvEmbDoc* doc);
    // The two locked guide lines through the design origin, while the setting asks for them.
    void AddCenterGuideLines();
    // Rebuilds the links at both chain ends after the start point moved; answers the repaint.
    RECT* UpdateLinksAtCursor(RECT& out);

    // ---- Stitch generation over the selection -------------------------------------------------
    // Switches the stitches of the selected embroidery objects on (when one is off) or off, as one
    // undo step; rc receives the affected objects' bounds.
    RECT* GenerateStitchesForSelection(RECT* rc);
    // Puts an object whose stitches were just switched on back after the nearest object that
    // preceded it when they were switched off and is still stitched; the chain head without one.
    void RelinkGeneratedObject(CNrvPrimitive* obj);

    // ---- Command-state queries (1 enables, 0 disables) ---------------------------------------
    int CanMakeCustomSplit() const;
    int HasSelectedClosedCurve() const;
    int CanFillHoles() const;
    int CanSplitSelectedText() const;
    int CanMakeMotifPattern() const;
    int CanOffsetSelection() const;
    int HasSingleImage() const;
    int HasTwoVectorsSelected() const;
    int HasTwoStitchedSelected() const;
    static int NeitherIsLetter(const CNrvPrimitive* a, const CNrvPrimitive* b);
    int IsGuideLineAt(DRAW_PARA* dp, int x, int y) const;
    int PolylineTouchesObject(CList<CTPoint, CTPoint>& polyline) const;
    int CanGroupSelection() const;
    int HasHiddenObject() const;
    int HasObjects() const { return m_listObject.IsEmpty() ? 0 : 1; }
    int HasSelectedVisibleObject() const;
    int HasUnlockedSelectedGuideLine() const;
    int HasUnlockedSelection() const;
    int HasSingleClosedCurveSelected() const;
    int IsInsideSelectionRect(const CNrvPrimitive* obj) const;
    int HasObject(const CNrvPrimitive* obj) const;
    int HasSingleImageSelected() const;
    int HasSelectedFillableCurve() const;
    int HasSelectedImage() const;
    int HasSingleCurveSelected() const;
    int HasEditableSelection() const;
    int HasSelectedRun() const;
    int HasSelectedSequinRun() const;
    int HasSingleStitchedSelected() const;
    int HasEditableStitchedSelection() const;
    int HasSelectedVector() const;
    int HasSelectedEditableObject() const;
    // 2 when a selected embroidery object has its stitches off, 1 when all have them on, 0 for none.
    int GetGenerateState() const;
    int HasSelectedEmbroideryObject() const;
    int HasStitchedSelection() const;
    int CanSplitAtCursor() const;
    static int ListHasStitchedObject(const CObList& objects);
    int HasStitchedObject() const;
    int CanConvertToCentreInput() const;
    int CanConvertToComplexFill() const;
    int HasSelectedClosedCurveInMode() const;
    int CanConvertToManualStitch() const;
    // A count, not a flag.
    int CountSelectedVectorCurves() const;
    int CanConvertToOppositeEdge() const;
    int CanConvertSelectionToRun(int runKind) const;
    int CanConvertToVector() const;
    int HasSelectedGroup() const;
    int HasHiddenSelected() const;
    int HasLockedObject() const;
    int HasLockedSelectedGuideLine() const;
    int HasLockedSelection() const;

    // ---- Vector edit mode ---------------------------------------------------------------------
    // 1 while vectors are shown and some top-level vector object is unlocked.
    int HasEditableVectorObject() const;
    // Each takes the tool's picked curves, records one undo step and answers the rectangle to
    // repaint (also written to out). Curves no longer in the design are passed over.
    RECT BreakCurvesAtCorners(RECT& out, CObList& picked);
    RECT ReverseCurves(RECT& out, CObList& picked);
    // Joins into one open curve; needs two curves still in the design.
    RECT JoinCurves(RECT& out, CObList& picked);
    // Puts a node on the first segment that passes within tolerance of point, with point's
    // selection byte (and kind on a cubic); 1 when one was inserted.
    static int InsertPathNodeAt(CList<CTPoint, CTPoint>& path, CTPoint point, double tolerance, int closed);

    // ---- Shape booleans of two selected vector objects -----------------------------------------
    // Each answers the rectangle to repaint, empty when nothing changed.
    RECT ShapeWeldCommand();
    RECT ShapeIntersectCommand();
    RECT ShapeExcludeCommand();
    RECT ShapeFrontBackCommand();
    RECT ShapeBackFrontCommand();
    RECT ShapeFlattenCommand();
    RECT ShapeDivideCommand();
    RECT ShapeCombineCommand();

    // ---- Offset of the selected object ---------------------------------------------------------
    // New objects along the first selected object's outline by the offset settings; one undo step.
    RECT OffsetSelectedObject(RECT& out);

    // ---- Stitch-level operations and machine stitch import --------------------------------------
    // Stepping the stitch cursor; each answers the design rectangle to repaint (empty: no move).
    RECT StepCursorForward(int n);
    RECT StepCursorBackward(int n);
    RECT StepToNextObject();
    RECT StepToPrevObject();
    RECT StepToNextSection();
    RECT StepToPrevSection();
    RECT StepToNextColour();
    RECT StepToPrevColour();
    RECT StepToNextFunction();
    RECT StepToPrevFunction();
    // Forward also stops at trim kind 27, backward only at 25 and 26.
    RECT StepToNextTrim();
    RECT StepToPrevTrim();

    // Machine function codes at the cursor. atCurrent 1 codes the cursor stitch, 0 inserts a new
    // stitch after it; colour is the palette index of a colour change. 1 when the design changed.
    int InsertFunctionCode(int code, int atCurrent, int colour);
    int InsertTrim();
    int InsertColourChange(int colour);
    int InsertEmptyStitch();
    int InsertEmptyJump();
    int InsertStop();
    // 1 when handled, 0 after a refusal.
    int ClearCursorFunctionCode();
    // Writes code into the cursor stitch's second code; 0 on a link.
    int SetCursorStitchCode(int code);
    // Re-applies the trim settings to every object; answers the changed objects' bounds.
    RECT ApplyMachineTrimSettings();
    // Drops the stitches shorter than length (design units); no step when nothing went.
    void RemoveShortStitches(int length);
    // Splits stitches and moves too long for the machine's records; touches only the list given.
    // controlReach: the move, in 0.1 mm steps per axis, that the format's colour change and sequin
    // signal records carry (DST 40, DSB and DSZ none).
    void SplitLongStitchesForExport(CList<CStitchPos, CStitchPos>& stitches, int controlReach = 0);

    // The stitch tool. The pick distance is the capture sensitivity in pixels at the context's zoom.
    int HitTestStitchAtPoint(DRAW_PARA& dp, RECT& repaint);
    int FindStitchAtPoint(DRAW_PARA& dp, CStitchPos& out);
    RECT InsertStitchAtCursor(int x, int y, UINT flags);
    RECT EditStitchAtCursor(int x, int y, UINT flags);
    RECT ToggleJumpAtCursor();
    RECT DeleteStitchAtCursor();
    RECT SelectStitchesInRect(RECT rc);
    // Clears the stitch selection and answers where it was.
    RECT GetStitchesBounds();
    RECT MoveSelectedStitches(int dx, int dy);
    // 1 when some object lost stitches.
    int DeleteSelectedStitches(RECT selection);
    RECT SetSelectedStitchesSequinCode(int code);
    void DrawDraggedStitch(DRAW_PARA& dp, int x, int y, UINT flags);
    void DrawSelectedStitchesMoved(DRAW_PARA& dp, int dx, int dy);

    // Cuts the object under the cursor into two manual-stitch objects sharing the cursor stitch;
    // answers the object's old bounds, empty when nothing was split.
    RECT SplitObjectAtCursor(RECT& out);

    // Machine stitches into objects. fileColours: the number of colours the file brings (0 for
    // formats without a colour table); the caller appends those palette entries afterwards.
    void AddImportedStitchesByColour(CList<CStitchPos, CStitchPos>& stitches, int fileColours);
    void AddImportedStitchesBySection(CList<CStitchPos, CStitchPos>& stitches, int fileColours);
    // Appends after the existing chain as one undo step.
    void MergeStitches(CList<CStitchPos, CStitchPos>& stitches, int fileColours);
    // One object from the block's stitches at offset on; consumed: how many stitches it took.
    void MakeObjectFromStitchBlock(STITCH_BLOCK& block, int offset, int& consumed, int colour);
    // Recognisers over the points from start; 0 found from the first point, 1 cut before end,
    // 2 nothing here. marked, when given, receives every point whose mark byte was set.
    int FindColumnRun(CTPoint* points, int& start, int& end, int count);
    int FindFillRows(CTPoint* points, int& start, int& end, int count, std::vector<int>* marked = nullptr);

    // Selection by value and typed size and position.
    void SelectByBeadSignal(CList<int, int>& values);
    void SelectBySequinSignal(CList<int, int>& kinds);
    void SelectByStitchKind(CList<int, int>& kinds);
    // Hundredths of a millimetre, centres from the design origin (y upwards); 1 when recorded.
    int ApplySelectionGeometry(int height, int width, int centreX, int centreY);
    // Width and height changes in design units; 1 when recorded.
    int ResizeSelection(double dW, double dH);

    // ---- Conversions of the selection into other object types ----------------------------------
    // Each replaces selected objects by new ones built from their outlines as one undo step and
    // answers 1, or 0 when nothing was converted (then nothing changed). dp is not used; out gets
    // the bounds of the sources taken out and of the new objects.
    int CentreInputCommand(DRAW_PARA* dp, RECT& out);
    int ComplexFillCommand(DRAW_PARA* dp, RECT& out);
    int OppositeEdgeInputCommand(DRAW_PARA* dp, RECT& out);
    int RunCommand(DRAW_PARA* dp, RECT& out);
    int TripleRunCommand(DRAW_PARA* dp, RECT& out);
    int MotifRunCommand(DRAW_PARA* dp, RECT& out);
    int ReturnStitchCommand(DRAW_PARA* dp, RECT& out);
    int RopeCommand(DRAW_PARA* dp, RECT& out);
    int AutoSequinCommand(DRAW_PARA* dp, RECT& out);
    int RunSequinCommand(DRAW_PARA* dp, RECT& out);
    int AutoBeadCommand(DRAW_PARA* dp, RECT& out);
    int ManualStitchCommand(DRAW_PARA* dp, RECT& out);
    int VectorObjectCommand(DRAW_PARA* dp, RECT& out);
    int CombineVectorsCommand(DRAW_PARA* dp, RECT& out);

    // ---- Break apart at a node ------------------------------------------------------------------
    // Opens a closed object at its selected node, or cuts an open one in two there; the pieces take
    // its place in the design and the stitch chain as one undo step. Answers the object's full
    // bounds, empty when nothing changed.
    RECT& BreakApartAtNode(RECT& out, CNrvPrimitive* obj);

    // ---- Cuts, split lines, frames and holes, wrapping, knock-down, design outline -------------
    // The outlines of the selected objects become the default split lines; no undo step.
    void MakeCustomSplit();
    // The first selected closed curve's nodes become the cutting line; no undo step.
    void MakeTextureSplitLine();
    // Appends the pieces of run cut along the polyline, in path order, as new runs not yet in the
    // design; the run itself stays as it is.
    void SplitRunByLine(CNrvPRun* run, CList<CTPoint, CTPoint>& line, CObList& out);
    // Offsets the outline's nodes by distance (hundredths of a millimetre); 0 with the outline
    // unchanged when it is empty or the offset leaves no area.
    int OffsetHoleOutline(CComplexline* outline, int distance);
    // Crops the selected, visible, unlocked pictures that meet rc; one undo step.
    void CutSelectedImages(DRAW_PARA* dp, const RECT& rc);
    // Cuts the runs of the main chain that the cutting line crosses; one undo step. out grows by
    // the cut runs' bounds; 1 when something was cut.
    int CutRunsBySplitLine(RECT* out);
    // The first frame outline as a centre-input object around the design; one undo step.
    void UseFrame(CDefinedSplitList& frames);
    // One complex fill per hole of the selected complex fill, chained after it; one undo step.
    // out gets the source's bounds; 1 when a fill was added.
    int FillHoles(int offset, RECT& out);
    // Numbers, generates and deselects obj, then chains it right after anchor.
    void InsertGeneratedObjectAfter(CNrvPrimitive* anchor, CNrvPrimitive* obj);
    // Each answers the bounds of the objects used and made (also written to out).
    RECT AutoWrapSelection(RECT& out);
    RECT AddKnockDownStitches(RECT& out, int spacing, int length, int grid);
    RECT MakeDesignOutline(RECT& out);

    // ---- Stitch cursor -----------------------------------------------------------------------
    void CountAllStitches();
    void LocateCursorStitch(int n);
    void SetStitchCursorToPos(POSITION pos);
    void SetStitchCursorToObjectEnd(CNrvPrimitive* obj);
    void SetStitchCursorAfterEdit(CObList& objects);
    void FindCursorRestorePos(POSITION& out);
    void RestoreCursorAfterEdit(CObList& objects);
    void SkipCursorPastLink();
    void SetStitchCursorToJoinPoint(CNrvPrimitive* target, CNrvPrimitive* obj);
    // Moves the cursor to n and answers the design rectangle to repaint.
    RECT SetStitchCursor(int n);
    void GetStitchNumberRangeBounds(int lo, int hi, RECT& rc);
    static void GetStitchMarkerRect(RECT& rc, CTPoint pt);
    int GetCursorStitchNumber() const { return m_nCursorStitch; }
    int GetStitchCount() const { return m_nStitchTotal; }
    // 0 at the end or without owner, 2 when the owner is editable as a whole, else 1 and its place.
    int GetCursorEditState(POSITION& out) const;
    CNrvPrimitive* GetCursorObject() const;
    RECT GetCursorOwnerRectUnion() const;
    CTPoint GetCursorPosition();
    void GetStitchCursor(STITCH_CURSOR& out) const;
    static void ResetCursorRecord(STITCH_CURSOR& cursor);
    // The last object in stitch order, or its outermost host; null without a chain.
    CNrvPrimitive* GetChainTail() const;
    void GetAllStitches(CList<CStitchPos, CStitchPos>& out) const;
    int HasStitches() const;
    int HasImageObject() const;
    int HasVectorObject() const;

    // ---- Selection sets and bounds -----------------------------------------------------------
    RECT& GetSelectionBounds(RECT& rc);
    RECT& GetSelectionExtent(RECT& rc);
    RECT& GetDesignBounds(RECT& rc);
    RECT& GetVisibleBounds(RECT& rc);
    RECT& GetEmbroideryBounds(RECT& rc);
    RECT& GetAllObjectsBounds(RECT& rc);
    RECT& GetCursorOwnerRect(RECT& rc) const;
    void CloneSelectedObjects(CObList& out);
    void GetObjectsInDrawOrder(CObList& out) const;
    void CollectStitchedObjectInfo(CObList& out);
    void CopyDefinedSplits(CObList& out) const;
    void GetUsedStitchKinds(CList<int, int>& out) const;
    void GetUsedBeadSignals(CList<int, int>& out) const;
    void GetUsedSequinSignals(CList<int, int>& out) const;
    int GetChainHeadColorIndex() const;
    int FindFirstStitchedStartPoint(CObList& objects, CList<int, int>& ids, CTPoint& out) const;
    // reorder: 0 as listed, 1 nearest point, 2 bottom up.
    void GetObjectsOfColor(int colorIndex, CObList& objects, CObList& out, int reorder) const;
    int GetSelectionSizeInfo(SELECTION_SIZE_INFO& info);
    int PickObjectAtPoint(DRAW_PARA* dp, CNrvPrimitive** out);
    void SelectInRect(int left, int top, int right, int bottom);
    void SelectByPolygon(CList<CTPoint, CTPoint>& lasso);
    int FindNodeEditObject(DRAW_PARA* dp, CNrvPrimitive** out);
    CNrvPrimitive* HitGuideLine(DRAW_PARA* dp, int x, int y);
    // Previews of the drag transforms; the tool records its step when the drag ends.
    void ScaleSelectionByHandle(DRAW_PARA* dp, int handle, CTPoint from, CTPoint to, int centred, int direct);
    void MirrorSelection(DRAW_PARA* dp, CTPoint p1, CTPoint p2);
    void RotateSelectionAboutCentre(DRAW_PARA* dp, int mode, int side, CTPoint p1, CTPoint p2);
    void TransformSelection(DRAW_PARA* dp, int dx, int dy, int mirror, int angle, CPoint a, CPoint b);
    RECT SameWidth();
    RECT SameHeight();
    RECT SameWidthAndHeight();
    void ScaleSelectionWithUndo(int handle, CTPoint from, CTPoint to, int centred, int direct);

    // ---- Selection rectangle -----------------------------------------------------------------
    void UpdateSelectionRect();
    void RecalcGroupBounds();
    RECT& GetAlignReferenceBounds(RECT& rc);
    int SelectObjectsInRegion(int n, float* xs, float* ys, RECT bounds);
    void DeselectAll();
    void DeselectVectors();
    void DeselectImages();
    void DeselectGuideLines();
    RECT& GetCursorOwnerBounds(RECT& rc) const;
    void RaiseLastObjectId(const CList<int, int>& values);
    void RebuildCurveControlPoints();

    // ---- Copies entering the design ----------------------------------------------------------
    // Renumbers a copy that brings its own stitches, notes (old, new) in numberMap, lists it and
    // splices it after predecessor, as the chain head, or at the cursor (null: the stitch cursor).
    // copies is the whole batch under its old IDs; a copied host takes its embedded copies along.
    void InsertCopiedObject(CObList& copies, CNrvPrimitive* obj, CList<CPoint, CPoint>& numberMap,
                            CNrvPrimitive* predecessor, const STITCH_CURSOR* cursor = nullptr);
    void AdoptEmbeddedCopies(CObList& copies, CNrvPrimitive* host);
    // Each of these records one undo step; the copies belong to the design afterwards and the
    // caller's lists are emptied.
    void PasteObjects(CObList& objects, CList<int, int>& ids);
    void DuplicateSelection(int dx, int dy);
    // direction 1 +x, 2 -x, 3 +y, 4 -y by the copy-step settings.
    void CopyStep(int direction);
    void InsertReturnStitchCopies(CNrvPrimitive* anchor, CObList& copies, CList<int, int>& ids);
    void InsertRepeatStitchCopies(CNrvPrimitive* anchor, CObList& copies, CList<int, int>& ids);

    // Copies of the selection chained after it, reversed in reverse order (return) or as they are
    // (repeat), as one undo step each; the copies end selected.
    void MakeReturnStitch();
    void MakeRepeatStitch();
    // Moves each pair of consecutive selected objects' joining ends to their nearest points; out
    // receives the relinked objects' bounds.
    void LinkNearestPoints(RECT& out);
    // A machine function between every two stitches of the selected stitched objects; out receives
    // their bounds before the change.
    void InsertFunctionsInSelection(RECT& out, int code, int parameter);

    // One full copy of the selection per placement, chained after the selection in placement
    // order, as one undo step; out gets the copies' bounds. selection is the reference rectangle.
    RECT& PlaceCopies(RECT& out, CList<CWreath, CWreath>& placements, int opCode, RECT selection);

    // ---- Arrange, transform, order, visibility and selection commands ------------------------
    // Move, rotate and slant act on the selected, visible, unlocked objects other than groups and
    // record one undo step each.
    void MoveSelection(int dx, int dy);
    // After an import: no undo, no recount.
    void MoveSelectionAndDeselect(int dx, int dy);
    // Moves every object so that the design bounds centre on the design origin; no undo.
    void CentreDesignAtOrigin();
    // type 1 the angle as given (radians), 2 and 3 the quarter-turn halves; about the selection centre.
    void RotateSelection(int type, double angle);
    void RotateSelectionByPoints(CTPoint from, CTPoint to);
    // line 1-6: right, vertical centre, left, top, horizontal centre, bottom of the selection
    // rectangle. Copies are chained after the last selected object, reversed on request. Answers
    // the selection extent before the change.
    RECT ReflectSelection(RECT& out, int line, int makeCopies, int reverseCopies);
    // About the line through the two points, as mirrored copies while Ctrl is held; answers the
    // extent before and after.
    RECT MirrorSelectionAboutLine(RECT& out, int x1, int y1, int x2, int y2);

    // Selection commands; none records an undo step. Select all also stores the selection
    // rectangle and its centre.
    void SelectAll();
    void SelectByColors(const CList<int, int>& colours);
    // Stepping through the draw order: 1 when the selection changed.
    int ExtendSelectionToNext();
    int ExtendSelectionToPrevious();
    int SelectNext();
    int SelectPrevious();
    // Shift-click: from the selection to target, or target alone when nothing is selected.
    void SelectRangeTo(CNrvPrimitive* target);

    // Groups the selected top-level objects into a new selected group, one undo step.
    void GroupSelected();
    // Hiding and showing record no undo step; a group member goes with its outermost group. Each
    // answers the full bounds of what changed; an ID naming no object changes nothing.
    RECT* HideSelected(RECT& out);
    RECT* HideUnselected(RECT& out);
    RECT* HideObjectById(RECT& out, int id);
    RECT GetVisibleObjectsRect(RECT& out);  // shows every hidden object
    RECT ShowSelected(RECT& out);
    RECT ShowObjectById(RECT& out, int id);
    // Locks record no undo step; locking deselects.
    void LockSelection();
    void LockObject(int id);
    void UnlockAll();
    void UnlockSelection();
    void UnlockObject(int id);
    void LockSelectedGuideLines();
    void UnlockSelectedGuideLines();
    // Ungroup, the aligns and equal spacing record one step each, also when nothing moved; the
    // aligns record none when there is no reference object. Each answers the rectangle to repaint.
    void UngroupSelection();
    RECT AlignLeft(RECT& out);
    RECT AlignRight(RECT& out);
    RECT AlignTop(RECT& out);
    RECT AlignBottom(RECT& out);
    RECT AlignHorizontalCentre(RECT& out);
    RECT AlignVerticalCentre(RECT& out);
    RECT AlignCentre(RECT& out);
    RECT SpaceEquallyHorizontal(RECT& out);
    RECT SpaceEquallyVertical(RECT& out);

    // Stitch order changes: the objects go out and full copies come back in the new order under
    // new IDs, one undo step. after: 1 behind the target object, 0 in front of it.
    void MoveSelectionInStitchOrder(int after, int targetId);
    // The palette indices in sewing order; connection 0 stitch order, 1 nearest point, 2 bottom
    // up. Stitched objects of colours not listed follow in their former order.
    void ReorderByColors(const CList<int, int>& colours, int connection = 0);
    // The selection chained in the order selected, after the first unselected object before it.
    void ReorderBySelection();
    // One text object per character in the text's chain place, all selected, one undo step; out
    // is left empty.
    RECT SplitTextObject(DRAW_PARA* dp, RECT& out);
    // The selection tool's slant handle dragged from one point to another, one undo step.
    void SlantSelectionByHandle(int handle, CTPoint from, CTPoint to);
    // The reshape tool's next and previous object: visible and unlocked, in draw order after
    // (before) current; 0 past the end.
    int GetNextEditableInDrawOrder(CNrvPrimitive* current, CNrvPrimitive** out) const;
    int GetPrevEditableInDrawOrder(CNrvPrimitive* current, CNrvPrimitive** out) const;

    // ---- New objects -------------------------------------------------------------------------
    // Appends with the next ID and nothing else.
    void AddObject(CNrvPrimitive* obj);
    // Also selects it and recomputes its bounds.
    void AddImportedObject(CNrvPrimitive* obj);
    // The picture becomes the only selected object, pictures are shown, one undo step; out gets its
    // bounds. InsertImageFile reads the picture first.
    RECT& AddImageObject(RECT& out, CNrvPrimitive* image);
    RECT& InsertImageFile(RECT& out, const CString& path);
    // Closed curves from CComplexline outline records, which are deleted and the list emptied;
    // one undo step; out gets the curves' bounds.
    RECT& AddOutlineCurves(RECT& out, CObList& records);
    // The records grouped into curves with holes, largest outline first; the records taken move
    // into the curves, records never taken stay on the list.
    RECT& AddGroupCurves(RECT& out, CObList& records);
    // A text object into the stitch chain at the cursor, never embedded: after the outermost host
    // of an embedded neighbour, after the chain's end when the cursor cannot place it. One undo
    // step; out covers the hosts met and the text.
    RECT& InsertTextObject(RECT& out, CNrvPrimitive* text);
    // One more palette entry in use, made current; nothing when all 256 are in use.
    void AddPaletteEntry();

    // ---- Used colours and the thread table ---------------------------------------------------
    // Palette indices in stitch order (embedded objects left out), each once.
    void GetUsedColours(CList<int, int>& out) const;
    // Colour indices of every embroidery object in list order, each once.
    void GetUsedColoursInListOrder(CList<int, int>& out) const;
    // The thread table dialog; a confirmed edit is one undo step.
    void EditThreadTable();

    // ---- Colours of the selection, palette services and compression, photo stitch -------------
    // The editable embroidery objects take the index, editable vector objects the entry's colour
    // as both their colours; one step (op 31), also when nothing was taken.
    void SetSelectedColor(int index);
    // Shows the embroidery objects of the listed indices, hides the others (a group member's whole
    // outermost group); no step. out: the bounds of what changed.
    RECT* ShowObjectsByColor(RECT& out, CList<int, int>& indices);
    // Imported thread colours (COLORREF) after the entries in use; a full palette takes them in
    // its last entries. Only the first 256 are taken.
    void AddPaletteEntries(CList<int, int>& colours);
    // The colour of the first selected embroidery object that is not a group, else 0.
    int GetFirstSelectedColorIndex() const;
    // The current colour becomes the colour at the stitch cursor, when it stands on a stitch.
    void SyncColorToStitchCursor();
    // The first entry holding the colour, beyond the count in use too; else a new entry (entry 255
    // is overwritten once all are in use).
    int FindOrAddThreadColor(COLORREF colour);
    // The colour-stop list of the production package: a heading, then one line per palette entry
    // in use (number, code, brand, description), in the palette's code page, CR LF.
    // 1 when the whole file was written, 0 leaves any old file as it was.
    int WriteColorStopList(const CString& path);
    // The first picture object writes itself to path; 0 when nothing was written (no picture too).
    int SaveFirstImage(const CString& path);
    // Every vector object writes its lines, in list order.
    void WriteVectorObjectsDxf(class DL_Dxf* dxf, class DL_WriterA* writer);
    // The used colours first in stitch order, the rest after them in their old order; objects and
    // colour changes follow (op 124). Nothing when the counts already agree.
    void CompressPalette();
    // One entry fewer in use, its data kept (op 122); refused while only one is in use.
    void RemovePaletteEntry();
    // The first editable picture becomes four manual stitch layers in four new threads after the
    // cursor's object, the only ones selected (op 150). out: their bounds, empty when none made.
    RECT* MakePhotoStitch(RECT& out, int spacing);
    // The converted objects chained after the cursor's object, selected, as one step (op 206). The
    // step takes over palette, an atom holding the palette from before their colours were found or
    // added, so one undo puts that back too. out: their bounds.
    RECT* InsertConvertedObjects(RECT* out, CObList& objects, UNREDO_ATOM* palette);
    // Stipple art: the picture sampled into columns x rows cells (ten a millimetre) becomes one
    // manual stitch run centred on the origin after the cursor's object (op 205). out: its bounds,
    // empty when fewer than two points were placed or progress (an ImageProgressFn) cancelled;
    // null when the picture cannot be decoded. Nothing changes unless an object is made.
    RECT* AddStippleArtPicture(RECT& out, CString path, int columns, int rows, int contrast, int whiteLevel,
                               const std::function<bool(int, int)>& progress = {});

    // ---- Cross stitch ----------------------------------------------------------------------------
    // One manual run per colour and region of the cells (which stay the caller's, unchanged), after
    // the cursor's object and selected, as one step (op 206); with replace the selected closed and
    // grouped curves leave in the same step. Every colour enters the palette. out: the new objects'
    // bounds, empty when none were made (then no step). A cancel through progress leaves design,
    // palette and undo list as they were.
    RECT* CreateCrossStitch(RECT* out, CList<CCrossCellData*, CCrossCellData*>& cells,
                            CList<COLORREF, COLORREF>& colours, int replace, const std::function<bool(int, int)>& progress = {});
    // The run of one region's cells (in the turned frame about centre) appended to out, when any.
    void BuildCrossStitchRun(const std::vector<CCrossCellData>& cells, int colorIndex, const CTPoint& centre,
                             CObList& out);
    // The shortest way from start to end along the areas' legs, both ends included; empty when none.
    void FindCrossTravelPath(CTPoint start, CTPoint end, const std::vector<struct CCrossArea>& areas,
                             CList<CTPoint, CTPoint>& out);
    // 1 and the fill colour of the first object whose shape holds the point, else 0.
    int GetFillColorAt(int x, int y, CObList& objects, int& colour);
    // Cells of side s sampled at their centres from the traced colours of the picture, scaled to
    // W x H: CROSS_GRID_DONE, CROSS_GRID_CANCELLED or CROSS_GRID_TOO_LARGE (no cells then).
    int BuildCrossCellsFromImage(class fipWinImage picture, CList<COLORREF, COLORREF>& colours, int W, int H, int s,
                                 CList<CCrossCellData*, CCrossCellData*>& cells,
                                 const std::function<bool(int, int)>& progress = {});
    // Cells of side s sampled from the selected closed and grouped curves, moved by (dx, dy) so
    // that the grid starts at the design origin; the colours are the curves' colours, each once.
    int BuildCrossCellsFromCurves(int s, int& dx, int& dy, CList<COLORREF, COLORREF>& colours,
                                  CList<CCrossCellData*, CCrossCellData*>& cells,
                                  const std::function<bool(int, int)>& progress = {});

    // ---- Design file -------------------------------------------------------------------------
    // The whole design file. Loading wants a freshly constructed model and throws the archive
    // exception on anything it cannot take; what was read stays owned by the model.
    void Serialize(CArchive& ar) override;
    void SerializeHeader(CArchive& ar);
    void SerializeSettings(CArchive& ar);
    void SerializeStitchRepeat(CArchive& ar);
    // The caller sets the three strings; the thread sequence is appended to colours.
    void GetDesignStatistics(CDesignInfo& info, CList<int, int>& colours);
    // The 220 x 220 picture of the design the file header carries, white behind the objects.
    void DrawThumbnail(CDC* dc, int width, int height);

    // ---- Start and end points and drawing -----------------------------------------------------
    // Recomputes both points from their modes and offsets; inactive while there are no stitches.
    void UpdateStartEndPoints();
    // The view's paint of the design, after the background, the image objects and the grid.
    void DrawDesign(DRAW_PARA& dp);
    void DrawImageObjects(DRAW_PARA& dp);
    void DrawDesignForPrint(DRAW_PARA& dp);
    void DrawImageObjectsForPrint(DRAW_PARA& dp);
    void DrawHoop(DRAW_PARA& dp);
    void DrawStartMarker(DRAW_PARA& dp, int x, int y);
    void DrawCursorMarker(DRAW_PARA& dp);
    // The simulation's segments (CSimSegment, owned by out) in stitch order, same-coloured runs
    // that meet joined, moved so that the design bounds start at (0, 0).
    void BuildSimulationSegments(DRAW_PARA& dp, CObList& out);

    // ---- Settings files of the program folder ------------------------------------------------
    // A file is taken only when all of it was read in a known version; otherwise the members stay.
    ParamFileLoad LoadDisplaySettings();
    ParamFileLoad LoadGridSettings();
    ParamFileLoad LoadMachineSettings();
    ParamFileLoad LoadSequinTable();
    ParamFileLoad LoadBeadTable();
    ParamFileLoad LoadStitchDefaults();
    // Replaces the file only when all of it was written; false when it could not be.
    bool SaveDisplaySettings();
    // The machine settings of new designs, in the layout LoadMachineSettings reads (lengths in
    // 0.01 mm); a failed write keeps the old file.
    static bool SaveMachineSettings(int outputTrim, int jumpTrim, int returnStart, int maxStitch, int minStitch,
                                    int maxJump);
    // Throws badSchema on loading a version it does not know.
    void SerializeDisplaySettings(CArchive& ar);

    // ---- Parameters of the selection: gathers, toggles, applying edits -------------------------
    // Gathers over the selected, visible, unlocked non-group objects. Each returns the style's
    // default record where nothing eligible is selected; a value shown with flag 1 holds for every
    // object that carries it, one with flag 0 differs between them and shows the default.
    void GatherSelectionEffect(CStitchEffectData& flags, CStitchEffect& out);
    void GatherSelectionFillType(CStitchFillData& flags, CStitchFillType& out);
    // The outline kind shows the first kind that differs, not the default.
    void GatherSelectionOutlineType(CStitchOutlineData& flags, CStitchOutlineType& out);
    void GatherSelectionVectorPara(CVectorParaData& flags, CVectorPara& out);
    // Switch values where the marker is still 0 are taken, later differences turn them to 0.
    void GatherSelectionEffectSwitches(PROPERTY_PAGE_STATE& state);
    // The kind all eligible fill (run) objects share, else 0.
    void GetCommonFillKind(int& kind);
    void GetCommonOutlineKind(int& kind);
    void GetSelectionFillObjectKinds(int& columns, int& complexFill, int& star);
    // Sets the flags of the pages the selection needs; clears none.
    void GetSelectionSheetFlags(CStitchSheetData& flags);
    // One parameter over the selected embroidery objects as one undo step; nothing is recorded
    // when none is eligible. part: 0 jump, 1 short, 2 compensation, 3 underlay, 4 sawtooth,
    // 5 gradient, 6 texture, 7 defined split, 8-10 the three corners, 11 sequins.
    void ToggleSelectedEffect(int part, CStitchEffect effect);
    void SetSelectedEffect(CStitchEffect effect);
    // Sequin runs only; out gets their bounds before the change.
    RECT* SetSelectedSequinRun(RECT& out, CStitchSequinRun& run);
    void SetSelectedFillType(const CStitchFillType& fill);
    // spacing in hundredths of a millimetre, into the member of each object's own fill kind.
    void SetSelectedThreadWidth(int spacing);
    // Objects that already have the kind keep their values.
    void SetSelectedFillKind(int fillKind, CStitchFillType fill);
    // Slot 1-8 takes the records of the first selected stitched embroidery object; no undo step.
    void AddFavoriteStyle(int slot);
    // Put a favourite slot, or the default records, onto the selected stitched embroidery
    // objects as one undo step (also when none is eligible); out gets their bounds before.
    RECT* ApplyFavoriteStyle(RECT& out, int slot);
    RECT* UseCurrentAttributes(RECT& out);
    // The flagged values of the panel's records into every selected, visible, unlocked object as
    // one undo step (also when nothing is taken). pages: what the panel showed. text: the view's
    // drawing context for text objects, may be null.
    void ApplyParametersToSelection(DRAW_PARA* text, CStitchSheetData pages, CStitchOutlineData outlineFlags,
                                    CStitchOutlineType outline, CStitchFillData fillFlags, CStitchFillType fill,
                                    CStitchEffectData effectFlags, CStitchEffect effect,
                                    CStitchConnectData connectFlags, CStitchConnectType connect,
                                    CVectorParaData vectorFlags, CVectorPara vector, CImageParaData imageFlags,
                                    CImagePara image, CLetterParaData letterFlags, CLetterPara letter);
    // The same with the sheet's geometry: size about the centre, position, mirror, rotation, slant.
    void ApplyPropertySheetToSelection(DRAW_PARA* text, CStitchSheetData pages, CStitchOutlineData outlineFlags,
                                       CStitchOutlineType outline, CStitchFillData fillFlags, CStitchFillType fill,
                                       CStitchEffectData effectFlags, CStitchEffect effect,
                                       CStitchConnectData connectFlags, CStitchConnectType connect,
                                       CVectorParaData vectorFlags, CVectorPara vector, CImageParaData imageFlags,
                                       CImagePara image, CLetterParaData letterFlags, CLetterPara letter,
                                       COMMON_PARA geometry, COMMON_PARA_DATA geometryFlags);
    // The bead and sequin tables the selected embroidery objects share: a value that differs shows
    // the last differing object's, flag 0. Fifteen entries each.
    void GatherSelectionBeads(CBeadInfo* out, CBeadInfoData* flags);
    void UpdateSequinSettings(CSequinInfo* out, CSequinInfoData* flags);
    // The flagged values into every selected embroidery object's table, one undo step; only
    // objects that stitch with the table are regenerated. Nothing is recorded without objects.
    void ApplyBeadSettingsToSelection(const CBeadInfo* entries, const CBeadInfoData* flags);
    void ApplySequinSettingsToSelection(const CSequinInfo* entries, const CSequinInfoData* flags);
    // Size and main stitch values of the selection in one undo step; each value pair is a
    // percentage of the current value and an absolute value that wins when above 0 (compensation:
    // a change and an absolute value). Width and height in hundredths of a millimetre. out gets
    // the processed objects' bounds after the change.
    RECT* ProcessSelectionEmbroidery(RECT& out, int satinPct, int satinAbs, int sawtoothPct, int sawtoothAbs,
                                     int tatamiPct, int tatamiAbs, int tatamiLenPct, int tatamiLenAbs,
                                     int texturePct, int textureAbs, int textureLenPct, int textureLenAbs,
                                     int runLenPct, int runLenAbs, int compensateChange, int compensateAbs,
                                     int width, int height);
    // The first selected stitched embroidery object's records become the defaults for new objects.
    void MakeAttributesCurrent();
    // The first selected closed curve's points become the photo stitch split line.
    void MakePhotoStitchSplitLine();
    // Sequin codes in the stitches of the selected stitched embroidery objects, one undo step each
    // (also when nothing qualifies); stitches without a code are left alone. Answer the bounds.
    RECT ConvertSelectionSequinCode(RECT& out, int from, int to, int reverse);
    RECT ConvertSelectionSequinCodes(RECT& out, const int* from, const int* to, int reverse);
    RECT ConvertSelectionSequinsToBeads(RECT& out, const int* from, const int* to);
    void SwapHeadAndTail();
    // New outlines for a complex fill of this design, one undo step; out empty for anything else.
    RECT ReplaceComplexOutlines(RECT& out, CNrvPrimitive* obj, CObList& lines);

    // ---- Stitch objects from clicked vector curves, the knife, automatic overlap ---------------
    // Finders: the first visible, unlocked, top-level curve of the accepted types hit at dp->pt,
    // walking from the head of the list; 1 with *out set, or 0 (also while vectors are hidden).
    int FindCurveAtPoint(DRAW_PARA* dp, CNrvPrimitive** out) const;           // open, closed, group
    int FindClosedCurveContaining(DRAW_PARA* dp, CNrvPrimitive** out) const;  // closed, group
    int FindClosedCurveAtPoint(DRAW_PARA* dp, CNrvPrimitive** out) const;     // closed, group
    // Vectors shown and some visible, unlocked, top-level curve (closed or group curve) exists.
    int HasVisibleCurve() const;
    int HasVisibleClosedCurve() const;
    // Each builds its objects from the curve with one undo step and, unless Ctrl is held, takes
    // the curve out; out gets the new objects' bounds, empty when nothing was made (then the
    // design is unchanged).
    RECT MagicMakeCentric(RECT& out, CNrvPrimitive* curve);
    RECT MagicMakeRun(RECT& out, CNrvPrimitive* curve);
    RECT MagicMakeComplex(RECT& out, CNrvPrimitive* curve);
    RECT MagicMakeComplexNoHoles(RECT& out, CNrvPrimitive* curve);
    RECT MagicMakeColumns(RECT& out, CNrvPrimitive* curve);
    // The top-level closed and group curves the knife line cuts are replaced by their pieces,
    // appended selected, as one undo step; out starts as the knife line's bounds.
    RECT SplitCurvesByKnife(RECT& out, CList<CTPoint, CTPoint>& knife);
    // Selected, top-level, visible, unlocked columns and complex fills.
    int HasSelectedColumnOrComplex() const;
    // The widths (hundredths of a millimetre) handed to every such object, one undo step; out
    // gets their bounds before and after.
    RECT ApplyAutoOverlap(RECT& out, const struct OVERLAP_PARA& overlap);

    // ---- Members -----------------------------------------------------------------------------
    int m_nLastObjectId = 0;  // a new object gets this plus 1
    CObList m_listObject;     // every object (CNrvPrimitive), in the order added (draw order); owned
    CDefinedSplitList m_listDefinedSplit;       // copied into each new embroidery object; owned
    CList<CTPoint, CTPoint> m_listSplitPoint;   // the cutting line of the cut-by-split-line command
    CNrvEmbDoc* m_pDocument = nullptr;          // not owned
    int m_nFileVersion = 100;

    // Display options the view copies into its drawing context.
    int m_bShowSequinBack = 0;
    int m_bShowGrid = 1;
    int m_bShowRuler = 1;
    int m_bShowTexture = 0;
    int m_bShowBackground = 0;
    int m_bShowOutline = 1;
    int m_bShowStitchLine = 1;
    int m_bShowStitchPoint = 1;
    int m_bShowLinkLine = 1;
    int m_bShowFunCode = 1;
    int m_bShow3DView = 0;
    // While 0, pictures are neither drawn nor found.
    int m_bShowPicture = 0;
    // While 0, vector objects are neither drawn nor found.
    int m_bShowVector = 0;
    // While 1, machine function codes are carried over a regeneration of an object.
    int m_bKeepFunction = 1;
    int m_nStitchPointMark = 0;  // 0 squares, 1 crosses
    int m_nSpiralTurns = 8;
    int m_nPolygonSides = 10;
    int m_nFabricThickness = 100;
    int m_nThreadPercent = 100;
    CString m_strTexturePath;
    CString m_strBackgroundPath;
    int m_nBackgroundHeight = 1000;  // hundredths of a millimetre
    int m_nBackgroundWidth = 500;
    int m_bRecognizeObjects = 0;
    int m_nStopAsStop = 0;
    int m_nReserved1 = 0;
    int m_nReserved2 = 0;

    // Hundredths of the display unit; 50 (half an inch) while inch units are on.
    int m_nGridSpaceX = 1000;
    int m_nGridSpaceY = 1000;

    // Machine settings; lengths in hundredths of a millimetre.
    int m_bMachOutputTrim = 1;
    int m_nMachJumpTrim = 3;  // consecutive jumps the machine takes as a trim
    int m_bMachReturnStart = 1;
    int m_nMachMaxStitch = 1210;
    int m_nMachMinStitch = 50;
    int m_nMachMaxJump = 700;

    // The hoop; width and height in millimetres.
    int m_bShowHoop = 0;
    int m_nHoopWidth = 150;
    int m_nHoopHeight = 300;
    int m_nHoopKind = 0;
    COLORREF m_clrHoop = 0x008000;
    CRect m_rcHoop;

    // The sequin and bead tables and stitch parameters new objects take.
    CSequinInfo m_DefSequinInfo[SEQUIN_DEVICE_COUNT];
    CBeadInfo m_DefBeadInfo[SEQUIN_DEVICE_COUNT];
    CStitchConnectType m_DefConnectType;
    CStitchOutlineType m_DefOutlineType;
    CStitchFillType m_DefFillType;
    CStitchEffect m_DefEffect;
    CLetterPara m_DefLetterPara;
    CVectorPara m_vpCurrent;
    CImagePara m_DefImagePara;

    // Stitch repeat display: distances in hundredths of a millimetre, the offset added to palette
    // indexes of the copies.
    int m_bShowRepeat = 0;
    int m_nRepeatCountX = 1;
    int m_nRepeatCountY = 1;
    int m_nRepeatSpaceX = 100;
    int m_nRepeatSpaceY = 100;
    int m_nRepeatColorOffset = 0;

    int m_nCursorStitch = 0;  // from 1; 0 for none
    int m_nStitchTotal = 0;   // as last counted
    STITCH_CURSOR m_StitchCursor;
    CTPoint m_ptCursor;

    // Design start and end points, valid while the design has a stitch chain.
    int m_bStartEndActive = 0;
    CPoint m_ptStart{0, 0};
    CPoint m_ptEnd{0, 0};
    int m_nStartLinkType = 14;     // 15 run stitches, anything else jumps
    int m_nStartJumpLength = 700;  // hundredths of a millimetre
    int m_nStartRunLength = 300;
    int m_bStartEndDiffer = 0;
    int m_nStartMode = 13;
    int m_nEndMode = 13;
    CPoint m_ptStartOffset{0, 0};
    CPoint m_ptEndOffset{0, 0};

    CRect m_rcSelect;                // union of the selected objects' bounds
    CPoint m_ptRotateCentre{0, 0};

    COLORWAY_PARA m_Palette[PALETTE_SIZE];
    int m_nCurColorIndex = 0;  // palette index new objects receive
    int m_nUsedColorCount = 64;
    CObList m_listSelectOrder;  // the selected objects in the order selected; not owned

    double m_dZoom = 1.0;
    CPoint m_ptScroll{0, 0};
    CList<CTPoint, CTPoint> m_listPhotoSplit;
    int m_bUsePhotoSplit = 0;

    CList<UNREDO_ITEM*, UNREDO_ITEM*> m_listUndo;  // newest at the tail; owned
    CList<UNREDO_ITEM*, UNREDO_ITEM*> m_listRedo;

private:
    // Object ID to the first object of the list carrying it, built once per call that needs many.
    typedef std::unordered_map<int, CNrvPrimitive*> IdMap;
    IdMap BuildIdMap() const;
    int NextObjectId() { return ++m_nLastObjectId; }
    typedef void (*ShapeBooleanFn)(CList<CTPoint, CTPoint>&, int, CList<CTPoint, CTPoint>&, int,
                                   CTypedPtrList<CObList, CComplexline*>&);
    // weld: two open curves are joined end to end instead.
    RECT RunShapeBoolean(ShapeBooleanFn fn, int opCode, bool weld = false);
    // A new deselected polyline curve at the end of the list, with the next ID.
    CNrvPrimitive* AddPlainOpenCurve(const CList<CTPoint, CTPoint>& points);
    CNrvLink* NewLink(CNrvPrimitive* prev, CNrvPrimitive* next);
    void FreeLink(CNrvLink* link);
    // Sews the chain from first on after host in host's own chain.
    void MoveChainAfter(CNrvPrimitive* first, CNrvPrimitive* host);
    void SpliceAtCursor(CNrvPrimitive* obj, RECT& rc, CList<CNrvLink*, CNrvLink*>& links, UNREDO_ATOM*& changed,
                        int recordUndo, int& generated);
    void InsertAfterInChain(CNrvPrimitive* prev, CNrvPrimitive* obj, CList<CNrvLink*, CNrvLink*>& links);
    void UnlinkObject(CNrvPrimitive* obj, int removal);
    // The inverse builders and appliers of the undo atoms; each answers the rectangle it touched.
    RECT MakeInverseRemovedAtom(RECT& rc, UNREDO_ATOM* atom, UNREDO_ITEM* inverse);
    RECT MakeInverseAddedAtom(RECT& rc, UNREDO_ATOM* atom, UNREDO_ITEM* inverse);
    RECT MakeInverseChangedAtom(RECT& rc, UNREDO_ATOM* atom, UNREDO_ITEM* inverse);
    RECT MakeInverseMovedAtom(RECT& rc, UNREDO_ATOM* atom, UNREDO_ITEM* inverse);
    RECT MakeInverseAttributeAtom(RECT& rc, UNREDO_ATOM* atom, UNREDO_ITEM* inverse);
    RECT MakeInverseStitchStateAtom(RECT& rc, UNREDO_ATOM* atom, UNREDO_ITEM* inverse);
    RECT MakeInversePaletteAtom(RECT& rc, UNREDO_ATOM* atom, UNREDO_ITEM* inverse);
    RECT ApplyRemovedAtom(RECT& rc, UNREDO_ATOM* atom);
    RECT ApplyAddedAtom(RECT& rc, UNREDO_ATOM* atom);
    RECT ApplyChangedAtom(RECT& rc, UNREDO_ATOM* atom);
    RECT ApplyMovedAtom(RECT& rc, UNREDO_ATOM* atom, int opCode);
    RECT ApplyAttributeAtom(RECT& rc, UNREDO_ATOM* atom);
    RECT ApplyStitchStateAtom(RECT& rc, UNREDO_ATOM* atom);
    RECT ApplyPaletteAtom(RECT& rc, UNREDO_ATOM* atom);
    void ReleaseAtomContents(UNREDO_ATOM* atom);
    // Undo moves a step from the undo list to the redo list, redo the other way.
    RECT ApplyStep(RECT& out, CList<UNREDO_ITEM*, UNREDO_ITEM*>& from, CList<UNREDO_ITEM*, UNREDO_ITEM*>& to);
    static void GetStepTexts(const CList<UNREDO_ITEM*, UNREDO_ITEM*>& steps, CStringList& out);
    void ReembedWalk(CNrvPrimitive* host, const IdMap& ids, std::unordered_set<const CNrvPrimitive*>& linked);
    void DeleteChainWalk(CNrvPrimitive* first, const IdMap& ids, std::unordered_set<CNrvLink*>& freedLinks);
    void WalkStitchOrder(const IdMap& ids, CObList* objects, CList<int, int>* numbers, int selectedOnly) const;
    void RemoveForDelete(CNrvPrimitive* obj, UNREDO_ATOM* atom);
    RECT SameSize(int which);
    void NearestPointAdjust(CNrvPrimitive* prev, CNrvPrimitive* obj, RECT& rc, UNREDO_ATOM*& changed);
    void CollectSignals(CList<int, int>& out, int bead) const;
    bool IsShownKind(const CNrvPrimitive* o) const;
    // The polyline crosses the outline of o's bounds and o's own polyline test holds.
    static bool PolylineCrossesObject(CNrvPrimitive* o, CList<CTPoint, CTPoint>& polyline);

    bool ComputeStartEndPoint(int mode, CPoint offset, int allowOrigin, CPoint& out);
    // Loading: numbers for objects without, the chain, the groups, the flags and the count.
    void NumberUnnumberedObjects();
    void FinishLoad();
    void RebuildLoadedGroups();
    bool GroupContains(const IdMap& ids, CNrvPrimitive* outer, CNrvPrimitive* inner) const;

    // Stitch-level helpers.
    RECT StepToMark(int forward, bool (*mark)(const CStitchPos&));
    int InsertFunctionCodeAs(int code, int atCurrent, int colour, int opCode);
    // Recolours from (when includeFrom) and the objects after it in ids while they have oldColour.
    void RecolourRun(UNREDO_ATOM* atom, const CList<int, int>& ids, CNrvPrimitive* from, int oldColour, int colour,
                     int includeFrom);
    RECT RefuseOnLink();
    // Inserts a stitch after the cursor stitch, or moves it (move 1), as one stitch-tool step.
    RECT EditStitchPoint(int x, int y, UINT flags, int move);
    // Pushes a stitch-tool step, recounts and moves the cursor on by advance, off any link.
    void FinishCursorEdit(UNREDO_ITEM* item, int advance);
    void SwitchStitchesOff(CNrvPrimitive* obj, UNREDO_ATOM* atom, const CList<int, int>& order, RECT& rc);
    void RestoreCursorAfterStitchEdit(int wasValid, int wasSelected, CNrvPrimitive* owner, POSITION pos);
    // One undo step over the targets' stitches: each is copied, then edited (growing the rectangle
    // to repaint); the stitches are recounted and the cursor put back.
    RECT EditStitchesOf(const std::vector<CNrvPrimitive*>& targets,
                        const std::function<void(CNrvPrimitive*, RECT&)>& edit);
    void SelectByValue(CList<int, int>& values, int (*value)(const CNrvPrimitive*));
    int ApplyGeometry(int resize, double dW, double dH, int moveX, int moveY, int tx, int ty);
    CNrvPrimitive* MakeManualObject(const CStitchPos* stitches, int count, int colour);
    void ChainImportedObjects(int clearEffectMark);

    CNrvStyleSink* m_pSink;
    // The copies of a batch still waiting for the design, by their old IDs.
    struct WaitingCopies;
    WaitingCopies* m_pWaiting = nullptr;
    CNrvPrimitive* TakeWaitingCopy(const CObList& copies, int oldId);
    void MarkCopyPlaced(CNrvPrimitive* obj);
    // The batch insertion shared by paste, duplicate and the copy commands; answers the last copy
    // spliced into the chain.
    CNrvPrimitive* InsertCopyBatch(CObList& copies, CList<int, int>& ids, CList<CPoint, CPoint>& numberMap,
                                   CNrvPrimitive* firstPredecessor, UNREDO_ATOM* atom,
                                   const STITCH_CURSOR* cursor = nullptr, int anchoredOnly = 0);
    void DuplicateAndMove(int dx, int dy, int stepSelect);
    void MakeSewnAgainCopies(int reversed);
    void InsertAnchoredCopies(CNrvPrimitive* anchor, CObList& copies, CList<int, int>& ids, int opCode);
    // Paste: gives the copies' colours palette indices, adding new colours where nothing is used.
    void MergePastedColours(CObList& copies, UNREDO_ITEM* item);
};

// The built-in colour of palette entry n (0 to 255) of a new design.
COLORREF g_GetDefaultThreadColor(int n);
// Entry n of a new design's palette before the stored overlay.
void g_FillDefaultPaletteEntry(COLORWAY_PARA& e, int n);
