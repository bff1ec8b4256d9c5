// The embroidered text object: a text, a baseline and one character object per UTF-16 unit of
// the text. The characters own their strokes (run, centre-fill or column objects); the text
// object builds, sizes and lays them out on its baseline, decides where each character is
// entered and left, and chains all strokes into one stitch sequence with links it owns.
#pragma once

#include <vector>

#include "primitives/nrvprimitive.h"

class CNrvPWord;
struct LOGFONT;

constexpr int LETTER_OBJECT_TYPE = 24;

// Baseline types of the letter parameters.
enum {
    LETTER_BASELINE_FREE = 0,
    LETTER_BASELINE_FIXED = 1,
    LETTER_BASELINE_ARC_CW = 2,
    LETTER_BASELINE_ARC_CCW = 3,
    LETTER_BASELINE_SHAPE = 4,
};

// The link kind of the links between the strokes of one text.
constexpr int LETTER_LINK_KIND = 7;

class CNrvPLetter : public CNrvPrimitive {
    DECLARE_SERIAL(CNrvPLetter)
public:
    // The text tool's object: built, sized, laid out and joined; no stitches yet.
    CNrvPLetter(DRAW_PARA* dp, CNrvStyle* owner, CString text, CList<CTPoint, CTPoint>& baseline);
    // A one-character object that takes ownership of the character; parameters come afterwards
    // through the setters.
    CNrvPLetter(CNrvStyle* owner, CString text, CList<CTPoint, CTPoint>& baseline, CNrvPWord* character);
    CNrvPLetter();
    ~CNrvPLetter() override;

    CNrvPLetter* CopyFrom(CNrvPLetter* other);
    CString GetText() const { return m_strText; }
    int GetBuildMode() const { return m_nBuildMode; }
    int ArePartsLinked() const { return m_bPartsLinked; }
    int GetResetStartEnd() const { return m_bResetStartEnd; }
    int GetAppliedBaselineType() const { return m_nAppliedBaselineType; }
    const CList<CTPoint, CTPoint>& GetBaseline() const { return m_listBaseline; }
    CList<CTPoint, CTPoint>& GetBaselineForEdit() { return m_listBaseline; }
    CTypedPtrList<CObList, CNrvPWord*>& GetCharacters() { return m_listCharacters; }
    // Appends a clone of every character.
    void CloneCharacters(CObList& out);
    // Appends per character a new CComplexline holding its placement start and end.
    void GetCharacterBaselines(CObList& out);
    void ApplyLetterPara(DRAW_PARA* dp, CLetterPara para, CLetterParaData flags);

    // ---- Building and layout ------------------------------------------------------------------
    void BuildCharacters(DRAW_PARA* dp);
    // The LOGFONT of the face, scaled so that a capital H is 100 units high; 0 when the face
    // or its H cannot be measured.
    static int PrepareSystemFont(LOGFONT* out, CDC* dc, CString face);
    void ApplyLetterSizes();
    void ApplyBaselineType();
    void LayoutCharacters() { Layout(1); }
    // The layout without reshaping the baseline, after node edits of the baseline.
    void RelayoutCharacters() { Layout(0); }
    static void TrimBaselineHead(CList<CTPoint, CTPoint>& flat, POSITION pos, CTPoint p);

    // ---- Joins and the part chain -------------------------------------------------------------
    void PlanCharacterJoins();
    void FindNearestJoin(CNrvPWord* a, CNrvPWord* b, CTPoint& p, CTPoint& q);
    void LinkParts();
    void UnlinkParts();
    virtual int GetFillStitchType();
    virtual void CollectPartStitches();

    // ---- Editing helpers for the tools --------------------------------------------------------
    int HitTestBaseline(DRAW_PARA* dp);
    void ToggleCharacterNodeEdit(DRAW_PARA* dp);
    int IsNodeEditCharacterAt(DRAW_PARA* dp);
    static int InsertBaselineNode(CList<CTPoint, CTPoint>& list, CTPoint p, double tol, int closed);
    // The centre-handle drag of one character: shift, pivot and turn angle for the drag.
    void CentreDragMotion(CNrvPWord* c, CTPoint from, CTPoint to, CTPoint& shift, CTPoint& pivot, double& angle);
    // 1 when two or more characters have their centre handle picked.
    int HasSeveralPickedCharacters();

    // ---- Object interface ---------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    CNrvPrimitive* Clone(CNrvPrimitive** ppTarget) override;
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** ppTarget) override;
    void SetOwner(CNrvStyle* owner) override;
    void SetVisible(int b) override;
    void SetColorIndex(int n) override;
    void SetSelected(int b) override;
    void SetConnectType(const CStitchConnectType& type) override;
    void SetConnectTypeSelected(const CStitchConnectType& type, const CStitchConnectData& flags) override;
    void SetOutlineType(const CStitchOutlineType& type) override;
    void SetOutlineTypeSelected(const CStitchOutlineType& type, const CStitchOutlineData& flags) override;
    void SetFillType(const CStitchFillType& type) override;
    void SetFillTypeSelected(const CStitchFillType& type, const CStitchFillData& flags) override;
    void SetFillKind(int fillKind, const CStitchFillType& type) override;
    void SetEffect(const CStitchEffect& effect) override;
    void SetEffectSelected(const CStitchEffect& effect, const CStitchEffectData& flags) override;
    void SetEffectItem(int index, const CStitchEffect& effect) override;
    // A whole record: the baseline type counts as applied, so the baseline keeps its shape.
    void SetLetterPara(const CLetterPara& para) override;
    void GetOutlinePolylines(CObList& out, int distance, int roundJoins) override;
    void GetOffsetPolylines(CObList& out, int distance, int roundJoins) override;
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
    void ScaleByHandle(const RECT& rcOld, int handle, int dx, int dy, int centred, int regenerate) override;
    void SkewByHandle(const RECT& rc, int side, CTPoint from, CTPoint to, int regenerate) override;
    void MirrorAboutCentre(const RECT& rc, int kind, int regenerate) override;
    void MirrorAboutLine(CPoint a, CPoint b, int regenerate) override;

    int RedrawNodes(DRAW_PARA* dp) override;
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

    void GenerateStitches() override;
    void GenerateStitchesForCommand() override;
    void Draw(DRAW_PARA* dp) override;
    void DrawToDC(CDC* dc, const RECT& rcBox) override;
    void DrawSelected(DRAW_PARA* dp) override;

private:
    void Layout(int reshape);
    void DeleteCharacters();
    // The stroke parts of every character in chain order.
    void CollectParts(CList<CNrvPrimitive*, CNrvPrimitive*>& out);
    void TransformBaselineAndEnds(double m[3][3]);
    // After a whole-object move or turn: the parts keep their stitches, the chain is rebuilt.
    void RelinkAfterTransform(const CList<CStitchPos, CStitchPos>& old);
    void FinishEdit();

    int m_nBuildMode = 2;
    CString m_strText;
    int m_bPartsLinked = 0;
    CList<CTPoint, CTPoint> m_listBaseline{10};
    CTypedPtrList<CObList, CNrvPWord*> m_listCharacters{10};
    int m_bResetStartEnd = 0;
    int m_nAppliedBaselineType = 0;  // not stored: set from the record's type on load and copy
    // The links of the chain, head first. Kept here rather than found by walking the strokes, so
    // that strokes reordered or deleted since the chain was made leave nothing behind.
    std::vector<CNrvLink*> m_vecLinks;

    static constexpr int VERSION = 0;
};
