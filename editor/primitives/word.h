// One character of a text object: the stroke objects that make up its glyph (columns, running
// stitches or centre fills), the parameter records they were made from, and the reference points
// that place the glyph on the text's baseline and carry its editing handles. A character is no
// design object of its own: it is never in the design's list and has no stitches; the text object
// owns it and forwards its operations to it, and it forwards them to its strokes.
//
// Members that pass an object operation on to every stroke carry that operation's name.
#pragma once

#include "afx.h"
#include "common/params/stitch_params.h"
#include "common/records.h"
#include "common/tpoint.h"
#include "glyph_outline.h"
#include "glyphor/charcell.h"
#include "primitives/nrvprimitive.h"

class CDC;
class CNrvStyle;
struct DRAW_PARA;

typedef CTypedPtrList<CObList, CNrvPrimitive*> CNrvPrimitiveList;

// How a system-font glyph becomes strokes; letter-font glyphs always become columns.
enum {
    WORD_BUILD_RUNS = 0,
    WORD_BUILD_CENTRE_FILLS = 1,
    WORD_BUILD_COLUMNS = 2,
};

// Handle types exchanged with the text object.
enum {
    WORD_HANDLE_CENTRE = 7,
    WORD_HANDLE_BOX = 8,
};

// m_nNodeEditState while the text object has put the character into node editing of its strokes.
constexpr int WORD_NODE_EDIT = 9;

// The glyph sources a character is built from, called through this table so that a test can put
// a stand-in font in their place.
struct WORD_GLYPH_SOURCES {
    int (*SetFontPathNameLet)(CString name);
    int (*IsCharAtLib)(UINT code);
    int (*GetCharPath)(UINT code, CList<CCharCell, CCharCell>& cells, CPoint& p1, CPoint& p2);
    BOOL (*GetGlyphOutline)(CDC* dc, UINT code, GLYPH_OUTLINE& out);
    int (*SplitColumns)(CTypedPtrList<CObList, CComplexline*>& outlines, int flag,
                        CTypedPtrList<CObList, CTwainline*>& out);
};
extern WORD_GLYPH_SOURCES g_WordGlyphSources;

class CNrvPWord : public CObject {
    DECLARE_SERIAL(CNrvPWord)
public:
    // Takes the owner's current colour index.
    CNrvPWord(CNrvStyle* owner, int charCode, int buildMode);
    CNrvPWord();
    ~CNrvPWord() override;
    CNrvPWord(const CNrvPWord&) = delete;
    CNrvPWord& operator=(const CNrvPWord&) = delete;

    // ---- Copy and storage --------------------------------------------------------------------
    // Creates a default character in *ppTarget when it is null, copies this one into it and
    // answers it.
    CNrvPWord* CloneInto(CNrvPWord** ppTarget);
    // Everything but the outline record and the stitch start and end; the source's strokes are
    // cloned with their stitches and appended behind any strokes this character already holds.
    void CopyFrom(const CNrvPWord& src);
    // Writes version 3. Reads versions 0 to 3; any other version is refused with the archive's
    // format error.
    void Serialize(CArchive& ar) override;
    static constexpr int VERSION = 3;

    // ---- Parameters (an empty character ignores all but the letter record and the stitch ends)
    void SetColorIndex(int n);
    void SetSelected(int b);
    void SetVisible(int b);
    void SetOwner(CNrvStyle* owner);
    void SetEffect(const CStitchEffect& effect);
    void SetEffectSelected(const CStitchEffect& effect, const CStitchEffectData& flags);
    void SetEffectItem(int index, const CStitchEffect& effect);
    void SetFillType(const CStitchFillType& fill);
    void SetFillTypeSelected(const CStitchFillType& fill, const CStitchFillData& flags);
    void SetFillKind(int fillKind, const CStitchFillType& fill);
    void SetOutlineType(const CStitchOutlineType& outline);
    void SetOutlineTypeSelected(const CStitchOutlineType& outline, const CStitchOutlineData& flags);
    void SetLetterPara(const CLetterPara& para) { m_letterPara = para; }
    // Where the character's stitching is to begin and end (read by OrderParts).
    void SetStartPoint(CTPoint pt) { m_ptStitchStart = pt; }
    void SetEndPoint(CTPoint pt) { m_ptStitchEnd = pt; }

    // ---- Stitches, drawing, hit tests --------------------------------------------------------
    // 1 when strokes were generated; 0 for an empty character or one without strokes.
    int GenerateStitches();
    int GenerateStitchesForCommand();
    void Draw(DRAW_PARA* dp);
    void DrawSelected(DRAW_PARA* dp);
    // First non-zero stroke answer, else 0.
    int HitTestPolyline(CList<CTPoint, CTPoint>& lasso);
    int HitTestRect(int n, float* xs, float* ys, const RECT& rcLasso);
    int HitTestOutline(DRAW_PARA* dp);
    // Puts the strokes into stitch order: the one nearest the stitch start first, the one nearest
    // the stitch end last, each neighbour pair joined at its closest points.
    void OrderParts();
    // The outer outline of the whole character (small pieces dropped), appended to out.
    void GetOutlinePolylines(CObList& out, int distance, int roundJoins);

    // ---- Glyph building ----------------------------------------------------------------------
    // From the system font selected into the context's DC, by m_nBuildMode.
    void BuildFromTrueTypeGlyph(DRAW_PARA* dp);
    // From the program's letter font named by the letter record; prevCode is the code built just
    // before this one (0 for the first), which lifts the raised tone marks.
    void BuildFromLetterFont(DRAW_PARA* dp, int prevCode);
    // Glyph contours in font units as closed cubic outlines in design units, appended to out
    // (emptied first; the caller owns the lines).
    static void ConvertGlyphOutline(const GLYPH_OUTLINE& glyph, CObList& out);

    // ---- Size and placement ------------------------------------------------------------------
    // The union of the strokes' bounds, at least 500 by 500.
    void RecalcRect();
    void SetReferenceSize();
    // Sizes the strokes to the letter record's height and width percentage.
    void ApplyLetterSize();
    int UpdateAdvance();
    void SetPlacementPoints(CTPoint start, CTPoint end);
    void GetPlacementPoints(CTPoint& start, CTPoint& end) const;
    // Moves the glyph onto the placement segment: offset kind 1 lowers it by half the letter
    // height, 2 by the whole height; the old slant is replaced by the letter record's.
    void PlaceOnSegment(int offsetKind);
    // The same, with the slant handle following the slanted strokes.
    void PlaceOnSegmentSlanted(int offsetKind);
    RECT& GetRect(RECT& rc) const;
    int GetWidth() const;
    RECT& GetFullBounds(RECT& rc);

    // ---- Transforms of the whole character ---------------------------------------------------
    void Move(int dx, int dy);
    void RotateAboutPoint(CTPoint centre, double angle);
    void MirrorAboutLine(CPoint a, CPoint b);
    void MirrorAboutCentre(const RECT& rc, int kind, int flag);
    void ScaleByHandle(const RECT& rcOld, int handle, int dx, int dy, int centred);
    void SkewByHandle(const RECT& rc, int side, CTPoint from, CTPoint to, int flag);
    // Previews: the strokes draw, nothing changes.
    void DrawTransformPreview(DRAW_PARA* dp, int mode, int side, CTPoint centre, const RECT& rc, CTPoint p1,
                              CTPoint p2);
    void DrawHandleScalePreview(DRAW_PARA* dp, int handle, const RECT& rcOld, int dx, int dy, int centred);
    void DrawPlacementPreview(DRAW_PARA* dp, int dx, int dy, int mirror, int angle, CPoint a, CPoint b,
                              const RECT& rc);
    void DrawMirrorPreview(DRAW_PARA* dp, CTPoint p1, CTPoint p2);
    // The strokes' outlines fitted from rcSource into the box, with the DC's pen.
    void DrawToDC(CDC* dc, const RECT& rcBox, const RECT& rcSource);

    // ---- Handles and node editing of the strokes ---------------------------------------------
    // Hit: type 7 the centre handle, 8 a box handle, else a stroke's node kind in node editing.
    // flag non-zero leaves the box handles out.
    int HitTestHandles(DRAW_PARA* dp, CTPoint pt, int& type, int flag);
    int PickHandle(DRAW_PARA* dp, CTPoint pt, int type, int flag);
    int IsCentreHandleHit(DRAW_PARA* dp, CTPoint pt);
    int MarkCentreHandleInRect(const RECT& rc);
    void ReleaseCentreHandle(DRAW_PARA* dp, CTPoint pt, int type, int flag);
    void ClearHandlePicks(DRAW_PARA* dp, int mode, int flag);
    void DrawNodes(DRAW_PARA* dp, int flag);
    void DrawNodes2(DRAW_PARA* dp);
    void DragCentreHandle(DRAW_PARA* dp, int dx, int dy, CTPoint pivot, double angle, int rotate);
    void DragBoxHandle(DRAW_PARA* dp, CTPoint from, CTPoint to, int type);
    // Ctrl moves without turning; Shift turns the strokes but only moves the handles.
    void CommitCentreHandle(DRAW_PARA* dp, int dx, int dy, CTPoint pivot, double angle, int rotate);
    // changed is 1 when the advance and width may have changed (a stretch or a slant).
    void CommitBoxHandle(DRAW_PARA* dp, CTPoint from, CTPoint to, int type, int& changed);
    int InsertNode2(DRAW_PARA* dp, int smooth);
    // 1 when a whole stroke was deleted, else a stroke's answer; a character's last stroke stays.
    int DeleteSelectedNodes2(DRAW_PARA* dp, int mode);
    int ChangeNodeSmoothness2(DRAW_PARA* dp, int mode);
    int HitTestPath2(DRAW_PARA* dp, CTPoint pt);
    int HasSelectedNode2();

    // ---- Queries -----------------------------------------------------------------------------
    int GetCharCode() const { return m_nCharCode; }
    int GetBuildMode() const { return m_nBuildMode; }
    int IsEmpty() const { return m_bEmpty; }
    int IsNodeEditing() const { return m_nNodeEditState == WORD_NODE_EDIT; }
    void SetNodeEditState(int state) { m_nNodeEditState = state; }
    CNrvPrimitiveList& GetParts() { return m_listParts; }
    int GetPartCount() const { return (int)m_listParts.GetCount(); }

    int m_nCharCode = 0;       // UTF-16 code unit
    int m_nBuildMode = WORD_BUILD_COLUMNS;
    int m_nNodeEditState = 0;  // 0, or WORD_NODE_EDIT
    CNrvPrimitiveList m_listParts;  // the strokes, in stitch order; owned
    int m_bSlanted = 0;        // the strokes are sheared by m_dSlantAngle
    double m_dSlantAngle = 0.0;
    int m_nAdvance = 0;
    RECT m_rcBounds{0, 0, 0, 0};
    int m_bEmpty = 0;          // no glyph: every forwarding operation does nothing
    CTPoint m_ptMetricStart, m_ptMetricEnd;  // the glyph's baseline start and end
    CTPoint m_ptPlaceStart, m_ptPlaceEnd;    // the segment the text places it on
    CTPoint m_ptOffsetStart, m_ptOffsetEnd;  // that segment moved by the vertical offset
    // Editing handles; a handle is picked while its selection byte is 1.
    CTPoint m_ptCentreHandle, m_ptTopRightHandle, m_ptBottomRightHandle, m_ptTopLeftHandle;
    CNrvStyle* m_pOwner = nullptr;  // not owned
    int m_bSelected = 0;
    int m_nColorIndex = 0;
    int m_bVisible = 1;
    double m_dRefHeight = 0.0, m_dRefWidth = 0.0, m_dAspect = 0.0;
    CTPoint m_ptStitchStart, m_ptStitchEnd;
    CStitchOutlineType m_outline;
    CStitchFillType m_fill;
    CStitchEffect m_effect;
    CLetterPara m_letterPara;

private:
    void DeleteParts();
    // The eight metric, placement and handle points.
    template <class F>
    void ForEachRefPoint(F f);
    void Place(int offsetKind, bool slantHandle);
    int IsOnHandle(DRAW_PARA* dp, CTPoint pt, const CTPoint& handle) const;
    void DrawCentreHandle(DRAW_PARA* dp, int picked);
    void DrawBoxHandles(DRAW_PARA* dp);
    // Flattened control points of a stroke, closed ones with their first point again.
    static void FlattenPart(CNrvPrimitive* part, CList<CTPoint, CTPoint>& out);
};

template <class F>
void CNrvPWord::ForEachRefPoint(F f)
{
    for (CTPoint* p : {&m_ptMetricStart, &m_ptMetricEnd, &m_ptPlaceStart, &m_ptPlaceEnd, &m_ptCentreHandle,
                       &m_ptTopRightHandle, &m_ptBottomRightHandle, &m_ptTopLeftHandle})
        f(*p);
}
