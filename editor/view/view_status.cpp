// The status bar, the property bar and the panes brought up to date with the design, the idle
// refreshes of the palette and size bars, cursors, popup menus and the view's small commands.
#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

#include <cmath>
#include <memory>

#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "model/stitch_cursor.h"
#include "quorith/numbers.h"
#include "records/colorway.h"
#include "records/draw_para.h"
#include "records/unit_conversions.h"
#include "tools/arc_ellipse_tools.h"
#include "tools/mirror_tool.h"
#include "tools/nrvtool.h"
#include "tools/outline_input_tools.h"
#include "tools/tool_columns.h"
#include "tools/tool_run.h"
#include "tools/tool_star_ring.h"
#include "view/nrvembview.h"
#include "view/view_prompts.h"

namespace {

// Status bar names of the stitch kinds (fill and run kinds), and of the manual input tools.
int StitchKindTextId(int kind)
{
    switch (kind) {
    case 1: return 50000;
    case 2: return 50001;
    case 3: return 50002;
    case 4: return 50003;
    case 5: return 50004;
    case 6: return 50005;
    case 8: return 50006;
    case 9: return 50007;
    case 10: return 50008;
    case 11: return 50009;
    case 12: return 50010;
    case 13: return 50012;
    case 14: return 50011;
    case 15: return 50020;
    case 20: return 50013;
    case 21: return 50014;
    case 22: return 50015;
    case 23: return 50016;
    case 24: return 50017;
    case 25: return 50832;
    default: return 0;
    }
}

bool IsFillKindName(int kind) { return kind >= 1 && kind <= 12 && kind != 7; }
bool IsRunKindName(int kind) { return kind >= 20 && kind <= 25; }

CString KindName(int kind) { return StitchKindTextId(kind) ? g_LoadResString(StitchKindTextId(kind)) : CString(); }

CString Format(const wchar_t* fmt, ...)
{
    CString s;
    va_list args;
    va_start(args, fmt);
    s.FormatV(fmt, args);
    va_end(args);
    return s;
}

// The prompt of a tool of several steps, by the step it is at; 0 when the tool has none of its own.
int StepPromptOf(CNrvTool* tool)
{
    if (auto* m = dynamic_cast<CNrvTMirror*>(tool)) {
        // Nothing shows before the first click: the prompt tells the user the tool waits for it.
        const int kind = m->GetMirrorType();
        const int first = kind == CNrvTMirror::KIND_HORIZONTAL ? 52510 : kind == CNrvTMirror::KIND_VERTICAL ? 52512 : 52514;
        return first + (m->GetClickState() == 1 ? 1 : 0);
    }
    if (auto* c = dynamic_cast<CNrvTCentric*>(tool)) {
        if (c->m_nPhase != 2) return 52520;
        return c->m_nWidthClicks == 1 ? 52522 : 52521;
    }
    if (auto* r = dynamic_cast<CNrvTRing*>(tool)) {
        if (!r->m_bStarted) return 52535;
        if (!r->m_bOuterAxis1) return 52536;
        if (!r->m_bOuterAxis2) return 52537;
        if (!r->m_bInnerAxis1) return 52538;
        if (!r->m_bInnerAxis2) return 52539;
        return 52540;  // every axis placed: Enter makes the ring
    }
    if (auto* c = dynamic_cast<CNrvTCircle*>(tool)) {
        // The star and the ellipse take the circle's input.
        const int first = dynamic_cast<CNrvTStar*>(tool) ? 52530 : dynamic_cast<CNrvTEllipse*>(tool) ? 52592 : 52525;
        if (c->m_nPhase == 0) return first;
        if (!c->m_bFirstAxis) return first + 1;
        return first + (c->m_bSecondAxis ? 3 : 2);
    }
    if (auto* o = dynamic_cast<CNrvTOpposite*>(tool)) {
        if (o->m_nCount % 2 == 1) return 52546;
        return o->m_nCount > 0 ? 52547 : 52545;
    }
    if (auto* t = dynamic_cast<CNrvTTwain*>(tool)) return t->m_nStep == 3 ? 52552 : t->m_nStep == 2 ? 52551 : 52550;
    if (auto* r = dynamic_cast<CNrvTRun*>(tool)) return r->m_nState == 3 ? 52557 : r->m_nState == 2 ? 52556 : 52555;
    return 0;
}

// The one prompt of a tool whose every step it says.
int ToolPromptOf(int toolId)
{
    switch (toolId) {
    case 1: return 52579;
    case 7: return 52565;
    case 14: case 15: return 52560;
    case 17: return 52591;
    case 18: case 19: return 52588;
    case 21: case 23: case 24: case 25: case 26: case 27: case 28: case 29: case 30: case 31: case 32: return 52587;
    case 22: return 52590;
    case 33: return 52567;
    case 34: return 52568;
    case 35: return 52569;
    case 36: return 52571;
    case 37: return 52572;
    case 40: return 52573;
    case 41: case 42: return 52575;
    case 43: case 44: return 52577;
    case 45: case 46: return 52576;
    case 47: return 52578;
    case 51: return 52574;
    case 53: return 52580;
    case 55: return 52561;
    case 56: return 52581;
    case 57: return 52582;
    case 58: return 52583;
    case 59: return 52566;
    case 61: return 52584;
    case 62: return 52585;
    case 63: return 52570;
    case 64: return 52586;
    default: return 0;
    }
}

// Status element 4 from the one stitched object selected (empty without one); flags are the
// selection's when the caller has them.
void ShowSelectionStitchType(CNrvEmbView* view, const CStitchSheetData* given)
{
    CNrvStyle* style = view->GetStyle();
    if (!style) return;
    CFrameServices& f = g_FrameServices();
    if (!style->HasSingleStitchedSelected()) {
        f.SetStatusStitchType(CString());
        return;
    }
    CStitchSheetData flags;
    if (given) flags = *given;
    else style->GetSelectionSheetFlags(flags);
    int kind = 0, value = 0;
    bool known = false;
    if (flags.m_bColumn || flags.m_bComplex || flags.m_bStar) {
        CStitchFillData fd;
        CStitchFillType fill;
        style->GatherSelectionFillType(fd, fill);
        kind = fill.m_nStitchType;
        // Every type the object can sew is named, with the spacing of its rows, rings or motifs.
        known = true;
        if (int* spacing = CNrvEmbView::FillSpacing(fill, kind)) value = *spacing;
        else if (kind == FILL_MOTIF) value = fill.m_Motif.m_nHSpacing;
        else if (kind == FILL_TEXTURE) value = fill.m_Texture.m_nSpacing;
        else if (kind == FILL_STIPPLING) value = fill.m_Stippling.m_nRingSpacing;
        else if (kind == FILL_TOWEL2) value = fill.m_Towel2.m_nSpacing;
        else if (kind == FILL_SEQUIN) value = fill.m_FillSequin.m_nSequinSpacing;
        else known = false;
    } else if (flags.m_bOutline || flags.m_bRun) {
        CStitchOutlineData od;
        CStitchOutlineType outline;
        style->GatherSelectionOutlineType(od, outline);
        kind = outline.m_nStitchType;
        known = true;
        switch (kind) {
        case OUTLINE_RUN: value = outline.m_Run.m_nStitchLength; break;
        case OUTLINE_THREE_RUN: value = outline.m_ThreeRun.m_nStitchLength; break;
        case OUTLINE_MOTIF_RUN: value = outline.m_MotifRun.m_nSpacing; break;
        case OUTLINE_REPEAT_RUN: value = outline.m_RepeatRun.m_nStitchLength; break;
        case OUTLINE_ROPE_RUN: value = outline.m_RopeRun.m_nSpacing; break;
        case OUTLINE_SEQUIN_RUN: value = outline.m_SequinRun.m_nSequinSpacing; break;
        default: known = false; break;
        }
    } else {
        return;  // element 4 stays as it is
    }
    if (!known) {
        // A type without a spacing of its own still says what the object sews.
        f.SetStatusStitchType(KindName(kind) + L"   ");
        return;
    }
    f.SetStatusStitchType(KindName(kind) + L"   " + Format(L"%.2f%s", value / 100.0, L"mm"));
}

}  // namespace

void g_ShowToolPrompt(CNrvEmbView* view)
{
    // The complex fill and the sequin fill tell their steps themselves.
    if (!view || view->m_bZoomMode || !view->m_pCurTool || view->m_nCurToolId == 6 || view->m_nCurToolId == 49) return;
    int text = StepPromptOf(view->m_pCurTool);
    if (!text) text = ToolPromptOf(view->m_nCurToolId);
    if (!text) return;
    CString prompt = g_LoadResString(text);
    if (text == 52521) {
        // Enter keeps the width the design's centre input has now.
        CString width;
        CNrvStyle* style = view->GetStyle();
        width.Format(L"%.2f", style ? style->m_DefFillType.m_InputCenterC.m_nWidth / 100.0 : 0.0);
        prompt.Replace(L"%1", width);
    }
    g_FrameServices().SetStatusPrompt(prompt);
}

void g_ShowShownToolPrompt(CNrvEmbView* view)
{
    if (!view) return;
    // The window shown tells its own tool's step, never what another window's tool waits for.
    if (!view->m_bZoomMode && (view->m_nCurToolId == 6 || view->m_nCurToolId == 49)) {
        if (auto* fill = dynamic_cast<CNrvTComplex*>(view->m_pCurTool)) fill->ShowStepPrompt();
        return;
    }
    int text = 0;
    if (!view->m_bZoomMode && view->m_pCurTool) {
        text = StepPromptOf(view->m_pCurTool);
        if (!text) text = ToolPromptOf(view->m_nCurToolId);
    }
    if (text) g_ShowToolPrompt(view);
    else g_FrameServices().SetStatusPrompt(CString());
}

// ---- status texts ----------------------------------------------------------------------------------

void CNrvEmbView::ShowStitchStatus(CNrvStyle* style)
{
    CFrameServices& f = g_FrameServices();
    f.SetStatusStitchNumber(g_FormatStitchNumber(style->GetCursorStitchNumber(), style->GetStitchCount()));
    STITCH_CURSOR c;
    style->GetStitchCursor(c);
    f.SetStatusSize(c.bValid ? g_FormatStitchMeasures(c.nDx, c.nDy, c.nLength, c.nAngle) : CString());
    f.SetStatusStitchInfo(c.strText);
}

void CNrvEmbView::UpdateDesignStatus()
{
    CNrvStyle* style = GetStyle();
    if (!style) return;
    CFrameServices& f = g_FrameServices();
    f.SetStitchListDesign(style);
    f.SetObjectListDesign(style);
    m_bSizeBarValid = 2;  // the objects changed: the size bar shows the selection's size again, or none
    if (style->m_bStartEndActive) {
        style->UpdateStartEndPoints();
        RECT rc{0, 0, 0, 0};
        style->UpdateLinksAtCursor(rc);
        RepaintDesignRect(rc);
    }
    ShowStitchStatus(style);
    // A command may have changed the selected object's stitch type with its stitches.
    if (m_nCurToolId == 0 && g_nWorkMode == 100) ShowSelectionStitchType(this, nullptr);
    CList<int, int> used;
    style->GetUsedColours(used);
    std::vector<int> colours;
    for (POSITION p = used.GetHeadPosition(); p;) colours.push_back(used.GetNext(p));
    f.SetPaletteUsedColors(colours);
}

void CNrvEmbView::UpdateCursorStatus()
{
    CNrvStyle* style = GetStyle();
    if (!style) return;
    g_FrameServices().SetStitchListCurrent(style->GetCursorStitchNumber());
    ShowStitchStatus(style);
}

void CNrvEmbView::OnMDIActivate()
{
    RegisterCommands();
    g_ShowShownToolPrompt(this);
    CNrvStyle* style = GetStyle();
    if (!style) return;
    UpdateDesignStatus();
    UpdatePropertyBar(-1);
    ShowDefaultStitchType();
    CFrameServices& f = g_FrameServices();
    f.SetStitchListCurrent(style->GetCursorStitchNumber());
    f.SetStatusStitchNumber(g_FormatStitchNumber(style->GetCursorStitchNumber(), style->GetStitchCount()));
    STITCH_CURSOR c;
    style->GetStitchCursor(c);
    // A cursor without an owner shows its zero measures while the design has stitches.
    if (style->GetStitchCount() > 0) f.SetStatusSize(g_FormatStitchMeasures(c.nDx, c.nDy, c.nLength, c.nAngle));
    f.SetStatusStitchInfo(c.strText);
    f.SetPaletteTable(style->m_Palette, style->m_nUsedColorCount);
    f.SelectPaletteColor(style->m_nCurColorIndex);
    // The zoom box is the frame's, shared by all designs: it shows the zoom of the one shown.
    UpdateZoomCombo(m_dScale);
}

void CNrvEmbView::ShowDefaultStitchType()
{
    CNrvStyle* style = GetStyle();
    if (!style) return;
    CString text;
    switch (m_nCurToolId) {
    case 4: case 5: case 6: case 7: case 8: case 16: case 38: case 39:
        if (IsFillKindName(style->m_DefFillType.m_nStitchType)) text = KindName(style->m_DefFillType.m_nStitchType);
        break;
    case 9: case 10: case 11: case 12: case 13: case 33: case 34:
        if (IsRunKindName(style->m_DefOutlineType.m_nStitchType)) text = KindName(style->m_DefOutlineType.m_nStitchType);
        break;
    case 14: text = g_LoadResString(50830); break;
    case 15: text = g_LoadResString(50831); break;
    case 35: text = g_LoadResString(50833); break;
    default: break;
    }
    g_FrameServices().SetStatusStitchType(text);
}

void CNrvEmbView::UpdatePropertyBar(int page)
{
    CNrvStyle* style = GetStyle();
    if (!style) return;
    CFrameServices& f = g_FrameServices();
    if (!f.IsPropertyBarVisible()) {
        f.ShowPropertyBar();
        g_bShowPropertieslist = 1;
    }
    RefreshSizeBar();
    CStitchSheetData flags;
    const int selection = style->HasEditableSelection();
    if (selection) style->GetSelectionSheetFlags(flags);
    if (selection && page == -1) {
        if (flags.m_bColumn || flags.m_bComplex || flags.m_bStar) {
            if (flags.m_bLetter) f.SelectPropertyPage(17, 1);
            else f.SelectPropertyPage(1, 0);
        } else if (flags.m_bOutline || flags.m_bRun) {
            f.SelectPropertyPage(2, 0);
        } else if (flags.m_bCentric || flags.m_bLetter || flags.m_bVector || flags.m_bImage) {
            f.SelectPropertyPage(17, 0);
        }
    } else if (!selection || page != -1) {
        f.SelectPropertyPage(page, 1);
    }
    setFocus();
    ShowSelectionStitchType(this, selection ? &flags : nullptr);
}

// ---- panes -----------------------------------------------------------------------------------------

void CNrvEmbView::RefreshObjectListBar(int rebuild)
{
    if (g_FrameServices().IsObjectListVisible()) g_FrameServices().RefreshObjectList(rebuild ? TRUE : FALSE);
}

void CNrvEmbView::SetObjectListDesign()
{
    g_FrameServices().SetObjectListDesign(GetStyle());
    m_bSizeBarValid = 2;
}

void CNrvEmbView::ShowRectInSizeBar(const RECT& rc)
{
    CNrvStyle* style = GetStyle();
    if (!style || rc.right <= rc.left || rc.bottom <= rc.top) return;
    SELECTION_SIZE_INFO info{};
    style->GetSelectionSizeInfo(info);
    const double w = rc.right - rc.left, h = rc.bottom - rc.top;
    const double cx = (rc.left + rc.right) / 2.0, cy = (rc.top + rc.bottom) / 2.0;
    const int metricW = g_FloatToInt(w / 10), metricH = g_FloatToInt(h / 10);
    SIZE_BAR_VALUES v;
    v.bLive = 1;
    if (g_bUseInchSize) {
        v.nWidth = g_FloatToInt(metricW / 25.4);
        v.nHeight = g_FloatToInt(metricH / 25.4);
        v.nCentreX = g_FloatToInt((cx - DESIGN_ORIGIN) / 10 / 25.4);
        v.nCentreY = -g_FloatToInt((cy - DESIGN_ORIGIN) / 10 / 25.4);
    } else {
        v.nWidth = metricW;
        v.nHeight = metricH;
        v.nCentreX = g_FloatToInt((cx - DESIGN_ORIGIN) / 10);
        v.nCentreY = -g_FloatToInt((cy - DESIGN_ORIGIN) / 10);
    }
    // A selection without extent has no size to compare with: it shows 100 %.
    v.nScaleH = info.nHeight ? g_FloatToInt((double)metricH / info.nHeight * 10000) : 10000;
    v.nScaleW = info.nWidth ? g_FloatToInt((double)metricW / info.nWidth * 10000) : 10000;
    g_FrameServices().SetSizeBarValues(v);
    m_bSizeBarValid = 2;  // the live frame, not the selection
}

void CNrvEmbView::SetCurrentColor(int index)
{
    g_FrameServices().SelectPaletteColor(index);
    if (CNrvStyle* style = GetStyle()) style->m_nCurColorIndex = index;
}

void CNrvEmbView::SetScrollOrigin(int x, int y)
{
    m_nScrollX = x;
    m_nScrollY = y;
}

void CNrvEmbView::OnUpdatePaletteBar(CCmdUI&)
{
    CNrvStyle* style = GetStyle();
    if (!style) return;
    int index;
    if (style->HasStitchedSelection()) {
        index = style->GetFirstSelectedColorIndex();
    } else if (m_bPaletteColorPicked) {
        index = style->m_nCurColorIndex;
    } else {
        STITCH_CURSOR c;
        style->GetStitchCursor(c);
        index = c.nColorIndex;
    }
    g_FrameServices().SelectPaletteColor(index);
}

void CNrvEmbView::OnUpdateSizeBar(CCmdUI&) { RefreshSizeBar(); }

void CNrvEmbView::RefreshSizeBar()
{
    CNrvStyle* style = GetStyle();
    if (!style) return;
    if (style->HasEditableSelection()) {
        SELECTION_SIZE_INFO info{};
        style->GetSelectionSizeInfo(info);
        // A selection changed by a route that did not say so (the object list, a Tab key) still
        // shows: the bar is kept only while it shows this very selection.
        const SIZE_BAR_VALUES& shown = m_sizeBarShown;
        if (m_bSizeBarValid == 1 && shown.nHeight == info.nHeight && shown.nWidth == info.nWidth &&
            shown.nCentreX == info.nCentreX && shown.nCentreY == info.nCentreY)
            return;
        SIZE_BAR_VALUES v;
        v.nHeight = info.nHeight;
        v.nWidth = info.nWidth;
        v.nScaleH = info.nScaleY;
        v.nScaleW = info.nScaleX;
        v.nCentreX = info.nCentreX;
        v.nCentreY = info.nCentreY;
        g_FrameServices().SetSizeBarValues(v);
        m_sizeBarShown = v;
        m_bSizeBarValid = 1;
    } else if (m_bSizeBarValid != 3) {
        g_FrameServices().ResetSizeBar();
        m_bSizeBarValid = 3;
    }
}

// ---- small commands --------------------------------------------------------------------------------

void CNrvEmbView::OnCentreCursor()
{
    CNrvStyle* style = GetStyle();
    if (!style) return;
    const CTPoint P = style->GetCursorPosition();
    POINT p;
    ScaleDesignPoint(m_dScale, POINT{P.x, P.y}, p);
    // The window in scrolled pixels; the scroll bars clamp what lies beyond their range.
    RECT v;
    AddOriginToRect(m_nScrollX, m_nScrollY, GetClientRect(), v);
    SetScrollPositions(p.x + m_nScrollX - (v.left + v.right) / 2, p.y + m_nScrollY - (v.top + v.bottom) / 2);
    m_nScrollX = horizontalScrollBar()->value();
    m_nScrollY = verticalScrollBar()->value();
    CopyViewStateToStyle();
    ShowScrollInRulers();
}

void CNrvEmbView::OnToggleLimitInputABC() { g_bLimitInputABC = !g_bLimitInputABC; }

namespace {

void SwapSawtoothSides(CEffectSawtooth& s)
{
    s.m_nEdgeSide = s.m_nEdgeSide == 1 ? 2 : s.m_nEdgeSide == 2 ? 1 : 0;
    std::swap(s.m_nTypeA, s.m_nTypeB);
    std::swap(s.m_nCountA, s.m_nCountB);
    std::swap(s.m_anRatioA, s.m_anRatioB);
}

// The flags travel with their values: a value the objects do not share stays theirs on its
// new side too.
void SwapSawtoothFlags(CEffectSawtoothData& f)
{
    f.m_bEdgeSide = 1;
    std::swap(f.m_bTypeA, f.m_bTypeB);
    std::swap(f.m_bCountA, f.m_bCountB);
    std::swap(f.m_bRatioA, f.m_bRatioB);
}

template <class T>
T NoFlags()
{
    T t;
    t.SetAll(0);
    return t;
}

}  // namespace

void CNrvEmbView::OnSwapSawtoothSides()
{
    CNrvStyle* style = GetStyle();
    if (!style) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (style->HasEditableStitchedSelection()) {
        CStitchEffectData flags;
        CStitchEffect effect;
        style->GatherSelectionEffect(flags, effect);
        SwapSawtoothSides(effect.m_Sawtooth);
        SwapSawtoothFlags(flags.m_Sawtooth);
        CStitchSheetData pages;
        style->GetSelectionSheetFlags(pages);
        CClientDC dc(this);
        DRAW_PARA dp;
        PrepareDrawPara(&dp, &dc, 1, 0);
        style->ApplyParametersToSelection(&dp, pages, NoFlags<CStitchOutlineData>(), CStitchOutlineType(),
                                          NoFlags<CStitchFillData>(), CStitchFillType(), flags, effect,
                                          NoFlags<CStitchConnectData>(), CStitchConnectType(),
                                          NoFlags<CVectorParaData>(), CVectorPara(), NoFlags<CImageParaData>(),
                                          CImagePara(), NoFlags<CLetterParaData>(), CLetterPara());
        UpdateDesignStatus();
        RepaintDesignRect(SelectionExtent());
    } else {
        SwapSawtoothSides(style->m_DefEffect.m_Sawtooth);
    }
    UpdatePropertyPages();
    UpdatePropertyBar(7);
    QApplication::restoreOverrideCursor();
}

// ---- repaint helpers -------------------------------------------------------------------------------

void CNrvEmbView::RepaintDesignRect(const RECT& rc)
{
    RECT px;
    ScaleDesignRect(m_dScale, rc, px);
    OffsetRectByOrigin(m_nScrollX, m_nScrollY, px, px);
    CRect r(px);
    r.InflateRect(32, 32);
    InvalidateRect(&r, FALSE);
}

RECT CNrvEmbView::SelectionExtent()
{
    RECT rc{0, 0, 0, 0};
    if (CNrvStyle* style = GetStyle()) style->GetSelectionExtent(rc);
    return rc;
}

// ---- cursors ---------------------------------------------------------------------------------------

namespace {

// Our own cursor pictures: a small figure beside a hot spot.
QCursor DrawnCursor(int id)
{
    QPixmap pix(32, 32);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing, false);
    auto outlined = [&p](const std::function<void()>& draw) {
        p.setPen(QPen(Qt::white, 3));
        draw();
        p.setPen(QPen(Qt::black, 1));
        draw();
    };
    QPoint hot(0, 0);
    switch (id) {
    case 1000:  // colour pick: a dropper pointing at its tip
        outlined([&p] {
            p.drawLine(1, 30, 12, 19);
            p.drawRect(12, 10, 9, 9);
            p.drawLine(21, 10, 28, 3);
        });
        hot = QPoint(1, 30);
        break;
    case 1001:  // move or copy the selection: arrow with a plus
    case 1006:  // add a node
    case 1007:  // remove a node
        outlined([&p, id] {
            p.drawLine(1, 1, 1, 16);
            p.drawLine(1, 1, 12, 12);
            p.drawLine(1, 16, 12, 12);
            if (id != 1007) p.drawLine(22, 16, 22, 28);
            p.drawLine(16, 22, 28, 22);
        });
        hot = QPoint(1, 1);
        break;
    case 1002:  // mirror: two triangles about a line
        outlined([&p] {
            p.drawLine(16, 2, 16, 30);
            p.drawPolygon(QPolygon({QPoint(13, 8), QPoint(3, 16), QPoint(13, 24)}));
            p.drawPolygon(QPolygon({QPoint(19, 8), QPoint(29, 16), QPoint(19, 24)}));
        });
        hot = QPoint(16, 16);
        break;
    case 1003:  // ruler
        outlined([&p] {
            p.drawLine(0, 15, 31, 15);
            p.drawLine(15, 0, 15, 31);
            for (int x = 20; x < 32; x += 4) p.drawLine(x, 24, x, 28);
            p.drawLine(18, 28, 31, 28);
        });
        hot = QPoint(15, 15);
        break;
    case 1004:  // input: a thin cross
        outlined([&p] {
            p.drawLine(0, 15, 31, 15);
            p.drawLine(15, 0, 15, 31);
        });
        hot = QPoint(15, 15);
        break;
    case 1005:  // zoom box: a magnifier
        outlined([&p] {
            p.drawEllipse(2, 2, 16, 16);
            p.drawLine(16, 16, 28, 28);
        });
        hot = QPoint(10, 10);
        break;
    case 1008:  // move window: a hand of four fingers
        outlined([&p] {
            for (int x = 8; x <= 20; x += 4) p.drawLine(x, 6, x, 18);
            p.drawRect(7, 18, 15, 10);
        });
        hot = QPoint(15, 16);
        break;
    case 1010:  // magic tool: a wand with a spark
        outlined([&p] {
            p.drawLine(4, 28, 20, 12);
            p.drawLine(24, 2, 24, 12);
            p.drawLine(19, 7, 29, 7);
        });
        hot = QPoint(4, 28);
        break;
    case 1011:  // knife
        outlined([&p] {
            p.drawLine(2, 29, 22, 9);
            p.drawPolygon(QPolygon({QPoint(22, 9), QPoint(29, 2), QPoint(26, 12)}));
        });
        hot = QPoint(2, 29);
        break;
    default: return QCursor(Qt::ArrowCursor);
    }
    p.end();
    return QCursor(pix, hot.x(), hot.y());
}

}  // namespace

QCursor CNrvEmbView::LoadToolCursor(int cursorId) { return DrawnCursor(cursorId); }

void CNrvEmbView::SetToolCursor(int cursorId)
{
    if (viewport()->underMouse()) viewport()->setCursor(LoadToolCursor(cursorId));
}

BOOL CNrvEmbView::OnSetCursor(CPoint point)
{
    if (!viewport()->rect().contains(QPoint(point.x, point.y))) return FALSE;
    CClientDC dc(this);
    DRAW_PARA dp;
    PrepareDrawPara(&dp, &dc, 1, 0);
    // The cursor is asked before the move reaches the tool: the point is this event's.
    g_ClientToDesign(dp, point, dp.pt);
    auto hit = [&](CNrvTool* tool) {
        int kind = 0;
        if (tool) tool->GetCursorKind(&dp, &kind);
        return kind;
    };
    QCursor cursor(Qt::ArrowCursor);
    const int id = m_nCurToolId;
    if (m_bZoomMode || id == TOOL_ZOOM_BOX) {
        const int mode = m_pZoomTool ? m_pZoomTool->m_nMode : -1;
        if (mode == 0) cursor = LoadToolCursor(1005);
        else if (mode == 1) cursor = LoadToolCursor(1008);
        else return TRUE;
    } else if (id == 0) {
        switch (hit(m_pCurTool)) {
        case 1: cursor = QCursor(Qt::SizeVerCursor); break;
        case 2: cursor = QCursor(Qt::SizeHorCursor); break;
        case 3: cursor = QCursor(Qt::SizeFDiagCursor); break;
        case 4: cursor = QCursor(Qt::SizeBDiagCursor); break;
        case 6: cursor = QCursor(Qt::SizeAllCursor); break;
        case 7: cursor = LoadToolCursor(1001); break;
        default: break;
        }
    } else if (id == 2) {
        const int k = hit(m_pCurTool);
        if (k == 8) cursor = LoadToolCursor(1006);
        else if (k == 9) cursor = QCursor(Qt::SizeAllCursor);
        else if (k == 10) cursor = LoadToolCursor(1007);
    } else if (id == 3) {
        if (hit(m_pCurTool) == 11) cursor = QCursor(Qt::SizeAllCursor);
    } else if ((id >= 4 && id <= 35) || id == 38 || id == 39) {
        // The large cross is the only pointer the input tools show.
        cursor = g_bShowCrossCursor ? QCursor(Qt::BlankCursor) : LoadToolCursor(1004);
    } else if (id == 36) {
        cursor = LoadToolCursor(1003);
    } else if (id == 48) {
        cursor = LoadToolCursor(1002);
    } else if (id == 52) {
        if (hit(m_pCurTool) == 6) cursor = QCursor(Qt::SizeAllCursor);
    } else if (id == 54) {
        cursor = LoadToolCursor(1008);
    } else if (id == 57) {
        cursor = LoadToolCursor(1000);
    } else if (id == 61) {
        cursor = hit(m_pCurTool) == 13 ? QCursor(Qt::ForbiddenCursor) : LoadToolCursor(1010);
    } else if (id == 62) {
        if (hit(m_pCurTool) != 0) cursor = LoadToolCursor(1011);
    } else {
        return FALSE;
    }
    viewport()->setCursor(cursor);
    return TRUE;
}

// ---- popup menus -----------------------------------------------------------------------------------

namespace {

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }

// The items of the view's popup menus; a row with id 0 opens a submenu that runs to the next
// row of level 0.
struct POPUP_ITEM {
    int menu;
    int level;
    UINT id;
    int textId;
};

constexpr POPUP_ITEM kPopupItems[] = {
    {132, 0, 32982, 56100},  // Select All
    {132, 0, 0, 56101},  // Transform
    {132, 1, 33077, 56102},  // Resize
    {132, 1, 33069, 56103},  // Free Mirror
    {132, 1, 33070, 56104},  // Horizontal Mirror
    {132, 1, 33071, 56105},  // Vertical Mirror
    {132, 1, 33074, 56106},  // Rotate
    {132, 1, 33076, 56107},  // Move
    {132, 1, 33060, 56108},  // Reflect
    {132, 0, 0, 56109},  // Convert Object To
    {132, 1, 33181, 56110},  // Vector Object
    {132, 1, 33169, 56111},  // Combined Vector Object
    {132, 1, 33182, 56112},  // Complex Fill
    {132, 1, 33183, 56113},  // Opposite-Side Input
    {132, 1, 33184, 56114},  // Centre Input
    {132, 1, 33185, 56115},  // Run
    {132, 1, 33186, 56116},  // Triple Run
    {132, 1, 33187, 56117},  // Motif Run
    {132, 1, 33188, 56118},  // Return Stitch
    {132, 1, 33189, 56119},  // Rope Stitch
    {132, 1, 33190, 56120},  // Auto Sequins
    {132, 1, 33191, 56121},  // Sequin Run
    {132, 1, 33192, 56122},  // Auto Beads
    {132, 1, 33195, 56123},  // Manual Stitches (DST)
    {133, 0, 33420, 56124},  // Copy Here
    {133, 0, 33421, 56125},  // Move Here
    {133, 0, 33422, 56126},  // Cancel
    {134, 0, 33401, 56127},  // Lock
    {134, 0, 33402, 56128},  // Unlock
    {134, 0, 33403, 56129},  // Delete
    {138, 0, 33410, 56130},  // Delete
    {138, 0, 33411, 56131},  // To Line
    {138, 0, 33412, 56132},  // To Curve
    {138, 0, 33413, 56133},  // Cusp
    {138, 0, 33414, 56134},  // Smooth
    {138, 0, 33415, 56135},  // Symmetric
    {138, 0, 33416, 56136},  // Close Automatically
    {138, 0, 33417, 56137},  // Break Apart
    {138, 0, 33418, 56138},  // Swap Start and End
    {138, 0, 33409, 56139},  // Round Corner
    {160, 0, 33569, 56140},  // Join Vectors
    {160, 0, 33570, 56141},  // Break Vector Corner
    {160, 0, 33571, 56142},  // Reverse Vector
    {160, 0, 33567, 56143},  // Make Two-Side Input
    {160, 0, 33568, 56144},  // Make Complex Fill
    {160, 0, 33572, 56145},  // Cut Vector
};

}  // namespace

QMenu* CNrvEmbView::BuildPopupMenu(int menuId, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    QMenu* sub = nullptr;
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    for (const POPUP_ITEM& item : kPopupItems) {
        if (item.menu != menuId) continue;
        if (item.id == 0) {
            sub = menu->addMenu(Q(g_LoadResString(item.textId)));
            continue;
        }
        QMenu* into = item.level ? sub : menu;
        if (!item.level) sub = nullptr;
        if (!into) continue;
        QAction* a = into->addAction(Q(g_LoadResString(item.textId)));
        a->setData(item.id);
        // Disabled as the command's route says; a command nobody handles is disabled.
        a->setEnabled(reg && reg->UpdateCommand(item.id));
        if (reg) {
            if (QAction* route = reg->GetAction(item.id); route && route->isCheckable()) {
                a->setCheckable(true);
                a->setChecked(route->isChecked());
            }
        }
    }
    return menu;
}

UINT CNrvEmbView::ShowPopupMenu(int menuId)
{
    std::unique_ptr<QMenu> menu(BuildPopupMenu(menuId, this));
    g_FrameServices().PreparePopup(menu.get());
    const UINT id = g_DialogSeam().TrackPopupMenu(menu.get(), QCursor::pos());
    menu.reset();
    // The choice runs as the menu's command message did.
    if (id)
        if (CCommandRegistry* reg = g_FrameServices().GetCommands()) reg->TriggerCommand(id);
    return id;
}

void CNrvEmbView::ShowSelectPopupMenu() { ShowPopupMenu(132); }
void CNrvEmbView::ShowDragPopupMenu() { ShowPopupMenu(133); }
void CNrvEmbView::ShowGuideLineMenu() { ShowPopupMenu(134); }
void CNrvEmbView::ShowReshapePopupMenu() { ShowPopupMenu(138); }
void CNrvEmbView::ShowVectorEditPopupMenu() { ShowPopupMenu(160); }

// ---- the commands of this file ---------------------------------------------------------------------

void CNrvEmbView::RegisterStatusCommands()
{
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    if (!reg) return;
    auto on = [&](UINT id, std::function<void()> fn, CCommandRegistry::UpdateHandler update = nullptr) {
        reg->SetHandler(CCommandRegistry::View, id, std::move(fn), std::move(update));
    };
    on(33213, [this] { OnCentreCursor(); });
    on(33620, [this] { OnToggleLimitInputABC(); });
    on(33690, [this] { OnSwapSawtoothSides(); });
    // Idle refreshes ride on the update route of their ids; the ids themselves do nothing.
    on(33593, [] {}, [this](CCmdUI& ui) { OnUpdatePaletteBar(ui); });
    on(4055, [] {}, [this](CCmdUI& ui) { OnUpdateSizeBar(ui); });
    // The guide-line menu's commands.
    on(33401, [this] {
        if (CNrvStyle* style = GetStyle()) style->LockSelectedGuideLines();
    }, [this](CCmdUI& ui) { ui.Enable(IsEditCommandEnabled(33401)); });
    on(33402, [this] {
        if (CNrvStyle* style = GetStyle()) style->UnlockSelectedGuideLines();
    }, [this](CCmdUI& ui) { ui.Enable(IsEditCommandEnabled(33402)); });
    on(33403, [this] {
        CNrvStyle* style = GetStyle();
        if (!style) return;
        CClientDC dc(this);
        DRAW_PARA dp;
        PrepareDrawPara(&dp, &dc, 1, 0);
        style->DeleteSelectedGuideLines(&dp);
    });
}
