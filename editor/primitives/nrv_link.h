// The connection between two objects that follow each other in stitch order: tie-off, colour
// change, connecting and tie-in stitches, rebuilt from its two ends whenever either changes. The
// design model creates, owns and frees links; they are never stored (loading rebuilds them).
#pragma once

#include "afx.h"
#include "common/stitchpos.h"
#include "common/tpoint.h"
#include "primitives/nrvstitch.h"

class CNrvPrimitive;
class CNrvStyle;
class CStitchLink;
struct DRAW_PARA;
struct STITCH_CURSOR;

enum {
    LINK_KIND_AFTER = 6,   // between two design objects
    LINK_KIND_INSIDE = 7,  // between the parts of one object
};

class CNrvLink : public CObject {
public:
    explicit CNrvLink(CNrvStyle* style);
    ~CNrvLink() override;
    CNrvLink(const CNrvLink&) = delete;
    CNrvLink& operator=(const CNrvLink&) = delete;
    // Links are rebuilt, never stored.
    void Serialize(CArchive&) override {}

    void SetPrevObject(CNrvPrimitive* obj) { m_pPrev = obj; }
    void SetNextObject(CNrvPrimitive* obj) { m_pNext = obj; }
    CNrvPrimitive* GetPrevObject() const { return m_pPrev; }
    CNrvPrimitive* GetNextObject() const { return m_pNext; }
    void SetKind(int kind) { m_nKind = kind; }
    int GetKind() const { return m_nKind; }
    void SetDocument(CNrvStyle* style);
    void SetSelected(int b);
    void SetLocked(int b) { m_bLocked = b; }
    void SetVisible(int b) { m_bVisible = b; }
    int IsLocked() const { return m_bLocked; }
    int IsSelected() const { return m_bSelected; }
    int IsVisible() const { return m_bVisible; }
    // Visible, and so are the ends it has.
    int IsShown() const;
    CNrvStitch* GetStitch() { return &m_Stitch; }
    int HasStitches() const { return m_Stitch.m_listStitch.IsEmpty() ? 0 : 1; }
    int HasJump() const { return m_Stitch.HasJump(); }

    // Rebuilds the stitches from the two ends and the connection parameters.
    void Regenerate();
    // Sets start, end, leading and trailing from the ends; 0 when an end it needs has no stitch.
    int UpdateEnds();

    // Bounds of the stitches with the start before and the end after them.
    RECT& GetStitchBounds(RECT& rc) const;
    RECT& GetBoundsWithObjects(RECT& rc) const;
    void AppendStitches(CList<CStitchPos, CStitchPos>& out) const;
    void CountStitches(int& counter) const { counter += (int)m_Stitch.m_listStitch.GetCount(); }
    // A link holds no section start or end.
    int FindSectionStitch(int& counter) const;

    // Stitch cursor walks. Stitches are numbered on from the counter (the first is counter + 1);
    // the cursor's sequin state is carried through the walk.
    int GetStitchRangeBounds(int& counter, int first, int last, RECT& rc) const;
    int HitTestStitch(CTPoint pt, double tolerance, STITCH_CURSOR& cursor, CTPoint& prev, int& counter) const;
    int GetStitchByNumber(STITCH_CURSOR& cursor, CTPoint& prev, int wanted, int& counter) const;
    int GetStitchAtPosition(STITCH_CURSOR& cursor, CTPoint& prev, POSITION pos, int& counter) const;
    int LocateStitch(STITCH_CURSOR& cursor, POSITION pos, CTPoint pt, int& counter) const;

    // ---- Painters: the link in the four stitch layers, only while it is shown and the context
    // shows connection lines. They walk the cursor-passed flag and the sequin state on.
    void DrawFlat(DRAW_PARA* dp);
    void DrawShaded(DRAW_PARA* dp);
    void DrawAfterCursor(DRAW_PARA* dp);
    void DrawPoints(DRAW_PARA* dp);
    void DrawMarks(DRAW_PARA* dp);
    void PrintFlat(DRAW_PARA* dp);
    void PrintShaded(DRAW_PARA* dp);
    void PrintPoints(DRAW_PARA* dp);
    void PrintMarks(DRAW_PARA* dp);
    // Appends the one segment of the link (CSimSegment) when it has a stitch.
    void BuildSimSegments(DRAW_PARA* dp, CObList& segments);

    // The stitch builders, in the order Regenerate calls them.
    void BuildTieOff();
    void BuildConnection();
    void BuildTieIn();
    // The inner points of A-B at about lengthMm apart: kind 1 for jumpMode 0, else 2 (3 with extra).
    static void SplitLine(CList<CStitchPos, CStitchPos>& out, int jumpMode, double lengthMm, CTPoint a, CTPoint b,
                          int extra);

    int m_bLocked = 0;
    int m_bVisible = 1;
    int m_bSelected = 0;
    int m_nColorIndex = 0;
    CNrvPrimitive* m_pPrev = nullptr;  // not owned; null for the leading link
    CNrvPrimitive* m_pNext = nullptr;  // not owned; null for the trailing link
    int m_nKind = LINK_KIND_AFTER;
    int m_bLeading = 0;
    int m_bTrailing = 0;
    int m_nToColor = 0;
    int m_nFromColor = 0;
    CStitchPos m_Start;
    CStitchPos m_End;
    int m_bTieIn = 0;
    int m_bTieOff = 0;
    int m_bTrim = 0;
    int m_bJumpConnect = 0;
    double m_dRunLength = 0;
    double m_dJumpLength = 0;
    CNrvStyle* m_pStyle = nullptr;  // not owned
    CNrvStitch m_Stitch;

private:
    // The object whose record rules trim, tie-off and the connection kind, or tie-in.
    const CNrvPrimitive* ConnectSource() const;
    const CNrvPrimitive* TieInSource() const;
    void ChooseRecord(const CNrvPrimitive* obj, CStitchLink& out) const;
    // The stitch tie-off, trim mark and tie-in work on: the list and node, false when none.
    bool TieOffAnchor(CNrvPrimitive*& owner, POSITION& pos) const;
    bool TieInAnchor(CNrvPrimitive*& owner, POSITION& pos) const;
    void FillCursor(STITCH_CURSOR& cursor, const CStitchPos& s, POSITION pos, const CTPoint* prev, int withText,
                    int sequinBefore) const;
};
