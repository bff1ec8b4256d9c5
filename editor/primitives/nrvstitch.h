// The stitch list of one design object or one connection: the stitches in sewing order with the
// thread they start with, the owner's flags and sequin and bead tables, and the design that gives
// the palette and the machine settings.
#pragma once

#include "afx.h"
#include "common/stitchpos.h"
#include "common/params/sequin_bead_info.h"

class CDC;
class CNrvStyle;
struct DRAW_PARA;

class CNrvStitch : public CObject {
public:
    CNrvStitch();
    // Stitches, colour index, selected, visible and design; locked starts at 0 and the tables at
    // the defaults (the owner sets its own right afterwards).
    CNrvStitch(const CNrvStitch& src);
    ~CNrvStitch() override;
    // Settings as CopySettings; the stitches replaced by copies of the source's, deselected.
    CNrvStitch& operator=(const CNrvStitch& src);

    // Colour index, selected, locked and design; stitches and tables untouched.
    void CopySettings(const CNrvStitch& src);
    // Settings as CopySettings; the source's stitches appended as they are.
    void CopyFrom(const CNrvStitch& src);
    // Colour index and selected 0, no stitches.
    void Reset();

    void SetColorIndex(int n) { m_nColorIndex = n; }
    void SetSelected(int b) { m_bSelected = b; }
    void SetLocked(int b) { m_bLocked = b; }
    void SetVisible(int b) { m_bVisible = b; }
    void SetDocument(CNrvStyle* style) { m_pStyle = style; }
    void SetSequinInfos(const CSequinInfo* infos);
    void SetBeadInfos(const CBeadInfo* infos);

    // Reverses the sewing order; the new first stitch is marked first, the new last one last.
    void Reverse();
    // Puts the user's machine codes of the previous list of the same owner onto the stitches at
    // the same relative places of this freshly generated list. 1 when a code was carried.
    int TransferFunctionCodes(const CNrvStitch& old);
    int IsEmpty() const { return m_listStitch.IsEmpty() ? 1 : 0; }
    int HasJump() const;

    // Version 0, the colour index, the stitches. An unknown version, or a damaged list, raises the
    // archive exception and leaves the list as it was.
    void Serialize(CArchive& ar) override;

    // ---- Editing --------------------------------------------------------------------------
    // Selects the stitches inside rc (left and top in, right and bottom out); answers their
    // bounds grown to at least half a millimetre each way, empty when none.
    CRect SelectInRect(const RECT& rc);
    // Deselects everything; answers the bounds of what was selected.
    CRect ClearSelection();
    // Selected stitches carrying a sequin or bead code get this code.
    void SetSelectedAttribute(BYTE code);
    // Moves the selected stitches and refills the segments that became too long. rcOut gets the
    // bounds of the old and new places. 1 when something was selected.
    int MoveSelected(int dx, int dy, RECT& rcOut);
    // Removes the selected stitches and refills every long segment; rcOut gets the bounds of the
    // removed stitches (untouched when none). 1 when something was removed.
    int DeleteSelected(RECT& rcOut);
    // Removes one stitch of every segment not longer than length (design units); coded stitches,
    // markers and the list's ends are kept. 1 when a stitch was removed.
    int RemoveShortStitches(int length);
    // A jump at the middle of every segment longer than the maximum stitch.
    void SplitLongStitches();
    // A stitch carrying the code at the middle of every segment.
    void InsertCodeBetween(int code, int needle);
    // Each colour change's needle becomes the position of its old palette index in order.
    void RenumberNeedles(const CList<int, int>& order);
    // 1 when every stitch lies inside the polygon (also for no stitches).
    int IsInPolygon(int n, float* xs, float* ys) const;

    // ---- Painters ---------------------------------------------------------------------------
    // The layers of the view. visible: the list's bounds are in the paint; an invisible list
    // draws nothing but is still walked, so that the cursor-passed flag and the sequin state of
    // the context stay right and embedded chains are drawn.
    void DrawFlat(DRAW_PARA* dp, int visible);
    void DrawShaded(DRAW_PARA* dp, int visible);
    // The copies on the design's repeat grid, the list's own place left out.
    void DrawRepeats(DRAW_PARA* dp, int visible);
    void DrawAfterCursor(DRAW_PARA* dp, int visible);
    void DrawPoints(DRAW_PARA* dp, int visible);
    void DrawMarks(DRAW_PARA* dp, int visible);
    // The same layers in the print mapping, without the stitch cursor.
    void PrintFlat(DRAW_PARA* dp, int visible);
    void PrintShaded(DRAW_PARA* dp, int visible);
    void PrintPoints(DRAW_PARA* dp, int visible);
    void PrintMarks(DRAW_PARA* dp, int visible);
    // The list scaled from rcSource into rcTarget less 5 units (never enlarged, centred).
    void DrawInRect(CDC* dc, const RECT& rcTarget, const RECT& rcSource);
    // As DrawInRect, with red rings at the stitches that carry a sequin or bead code.
    void DrawToBox(CDC* dc, const RECT& rcTarget, const RECT& rcSource);
    // The segments at the selected stitches, the selected ends moved by (dx, dy), in XOR.
    void DrawDragPreview(DRAW_PARA* dp, int dx, int dy);
    // Appends the list's runs sewn with one thread without a cut (CSimSegment, owned by the list
    // handed in), embedded chains in their place.
    void BuildSimSegments(DRAW_PARA* dp, CObList& segments);

    // Maximum stitch and maximum jump of the design in design units.
    int GetMaxStitchCoord() const;
    int GetMaxJumpCoord() const;

    int m_nColorIndex = 0;  // palette index of the thread the list starts with
    int m_bSelected = 0;
    int m_bLocked = 0;
    int m_bVisible = 1;
    CStitchPosList m_listStitch;
    CSequinInfo m_SequinInfo[SEQUIN_DEVICE_COUNT];
    CBeadInfo m_BeadInfo[SEQUIN_DEVICE_COUNT];
    CNrvStyle* m_pStyle = nullptr;  // not owned

private:
    // Refill jumps between the stitch at a and the one after it when they are too far apart.
    void RefillSegment(POSITION a, int maxStitch, int maxJump);
};
