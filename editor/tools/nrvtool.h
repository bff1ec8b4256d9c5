// The base of every interactive tool of the design view: the operations the view calls for
// activation, buttons, moves, keys and repaints, and what every tool gets for free: the cursor
// cross and circle that follow the mouse, grid snapping with its marker, and the measurement
// read-out.
#pragma once

#include "afx.h"
#include "afxcoll.h"
#include "common/records.h"
#include "common/tpoint.h"

struct DRAW_PARA;
class CNrvEmbView;
class CNrvStyle;
class CSequinInfo;

class CNrvTool : public CObject {
public:
    explicit CNrvTool(CNrvEmbView* view = nullptr);
    ~CNrvTool() override;
    CNrvTool(const CNrvTool&) = delete;
    CNrvTool& operator=(const CNrvTool&) = delete;

    // The tool operations, numbered from 1 after the five of CObject.
    virtual RECT GetSelectRect();                          // 1
    virtual void Activate(DRAW_PARA* dp);                  // 2
    virtual void Deactivate(DRAW_PARA* dp);                // 3
    virtual int IsInputBusy();                             // 4
    virtual void GetCursorKind(DRAW_PARA* dp, int* kind);  // 5
    virtual void OnLButtonDown(DRAW_PARA* dp);             // 6
    virtual void OnLButtonUp(DRAW_PARA* dp);               // 7
    virtual void OnLButtonDblClk(DRAW_PARA* dp);           // 8
    virtual void OnRButtonDown(DRAW_PARA* dp);             // 9
    virtual void OnSpare(DRAW_PARA* dp);                   // 10: the view never calls it
    virtual void OnRButtonUp(DRAW_PARA* dp);               // 11
    virtual void OnMButtonDown(DRAW_PARA* dp);             // 12
    virtual void OnMouseMove(DRAW_PARA* dp);               // 13
    virtual void OnKeyDown(DRAW_PARA* dp);                 // 14
    virtual void OnKeyUp(DRAW_PARA* dp);                   // 15
    virtual int DrawOverlay(DRAW_PARA* dp);                // 16

    // Shared routines of the tools.
    void ClearSplits();
    // The design of the active window, or of this tool's own view when there is none.
    CNrvStyle* GetActiveStyle();
    // A design rectangle to client pixels, widened by 32 and repainted without erase.
    void InvalidateDesignRect(DRAW_PARA* dp, RECT rc);
    // Width, height, length and angle of the segment a -> b into the status bar.
    void ShowMeasure(CTPoint a, CTPoint b);
    // The text ShowMeasure sends.
    static CString FormatMeasure(CTPoint a, CTPoint b);
    void DrawCrossCursor(DRAW_PARA* dp);
    void DrawCustomCursor(DRAW_PARA* dp);
    // Erases the cross, the pointer ring and the grid mark where they show and notes them gone:
    // what the tool drew by exclusive-or goes with the same drawing before another tool paints.
    void HidePointerMarks(DRAW_PARA* dp);
    // Draws the cross and the pointer ring by exclusive-or: on a drawing on the window they show
    // or go; a repaint only draws them again where it paints.
    void ToggleMarks(DRAW_PARA* dp);

    // Outline builders of the box-drawn shapes, from the drag's first and current corner. The
    // round rectangle, stars and heart append; the arrow and polygon refill the list.
    static void BuildRoundRect(CTPoint p1, CTPoint p2, CList<CTPoint, CTPoint>& out);
    static void BuildArrow(CTPoint p1, CTPoint p2, CList<CTPoint, CTPoint>& out);
    static void BuildRegularPolygon(CTPoint p1, CTPoint p2, CList<CTPoint, CTPoint>& out, int n);
    static void BuildFiveStar(CTPoint p1, CTPoint p2, CList<CTPoint, CTPoint>& out);
    static void BuildFourStar(CTPoint p1, CTPoint p2, CList<CTPoint, CTPoint>& out);
    // The heart in its fixed 10 mm box at the design origin; box gets the bounds of every point.
    static void BuildHeartTemplate(CList<CTPoint, CTPoint>& out, RECT& box);

    // A sequin of the table entry drawn at a design point: disc, flower, diamond or square with
    // its hole. Only the disc takes the raster operation given; the others draw exclusive-or.
    static void DrawSequinMarker(DRAW_PARA* dp, const CSequinInfo& info, COLORREF colour, int x, int y, int rop);
    static void DrawSequinDisc(DRAW_PARA* dp, const CSequinInfo& info, COLORREF colour, int x, int y, int rop);
    static void DrawSequinFlower(DRAW_PARA* dp, const CSequinInfo& info, COLORREF colour, int x, int y, int rop);
    static void DrawSequinDiamond(DRAW_PARA* dp, const CSequinInfo& info, COLORREF colour, int x, int y, int rop);
    // Outer, hole and flower radii in pixels at the zoom.
    static void SequinMarkerRadii(double zoom, const CSequinInfo& info, int& outer, int& hole, int& flower);

    CNrvEmbView* m_pView = nullptr;
    int m_bTrack = 0;
    int m_bOverlayShown = 0;
    // The cross and the pointer ring are on the window's image now.
    int m_bMarksOnImage = 0;
    CTPoint m_ptCursor;
    int m_bSnap = 0;
    int m_bSnapMarkShown = 0;
    CTPoint m_ptSnap;
    CTypedPtrList<CObList, CDefinedSplit*> m_listSplits;
    int m_nMode = 0;

protected:
    // The base of the seven button operations: snaps the record's point when snapping is on.
    void SnapEvent(DRAW_PARA* dp);
};

// A tool of each id 0..64, made for the view in id order.
CNrvTool* g_CreateViewTool(int id, CNrvEmbView* view);
