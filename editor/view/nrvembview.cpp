/*
 * Sets up the main design view, ties it to the application's command registry and takes both down
 * again. The constructor creates the tools; OnInitialUpdate then fixes scale, scroll position and
 * fit before it registers the commands. A single view at a time, held in s_pCommandView, owns the
 * View route, and its handlers capture that view, so they must be removed before it dies. The
 * remaining methods insert pictures, draw colour blocks for printing, read a pixel and dispatch
 * messages through a handler table.
 */
#include "view/nrvembview.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QScrollBar>

#include <cmath>

#include "afxmsgbox.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "quorith/numbers.h"
#include "records/unit_conversions.h"
#include "tools/nrvtool.h"
#include "tools/tool_zoom.h"
#include "records/draw_para.h"
#include "view/view_display_cmds.h"
#include "view/view_file_cmds.h"
#include "view/view_image_cmds.h"
#include "view/view_picture_convert_cmds.h"
#include "view/view_cross_stitch_cmds.h"
#include "view/view_magic_cmds.h"
#include "view/view_print.h"
#include "view/view_toothbrush_cmds.h"
#include "view/view_stipple_art_cmds.h"

CNrvEmbView::CNrvEmbView(CNrvEmbDoc* doc, QWidget* parent) : QAbstractScrollArea(parent), m_pDoc(doc)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setSingleStep(50);
        bar->setPageStep(200);
        // A user's scroll replaces the previous view, as every scroll request does.
        connect(bar, &QScrollBar::actionTriggered, this, [this](int) {
            // Scrolling done by the program sets m_bSettingScroll and so does not overwrite the
            // remembered view.
            if (!m_bSettingScroll) RememberPreviousView();
            m_bKeepMiddle = 0;
        });
    }
    // The frame counts its live views: the last design closed leaves the panes empty.
    g_FrameServices().CountView(+1);
    m_pBackBufferDC = &m_backDC;
    m_tip.Create(viewport());
    for (int id = 0; id < TOOL_COUNT; ++id) m_pTools[id] = g_CreateViewTool(id, this);
    // Points into m_pTools and owns nothing, so the destructor clears it without deleting it.
    m_pCurTool = m_pTools[TOOL_IDLE];
    m_pZoomTool = new CNrvTZoom(this);
    InstallMessageHandlers();
}

CNrvEmbView::~CNrvEmbView()
{
    g_FrameServices().WriteErrorLog(L"View");
    // Gone before the view it drives.
    delete m_pSlowShowDlg;
    m_pSlowShowDlg = nullptr;
    for (CNrvTool*& tool : m_pTools) {
        delete tool;
        tool = nullptr;
    }
    m_pCurTool = nullptr;
    g_FrameServices().CountView(-1);
    delete m_pZoomTool;
    m_pZoomTool = nullptr;
    m_bZoomMode = 0;
    if (CCommandRegistry* reg = g_FrameServices().GetCommands()) {
        // The route must not keep handlers bound to a view that is gone.
        CNrvEmbView* active = g_FrameServices().GetActiveEmbView();
        // The handlers go if they belong to this view or if no other view is active. With another
        // view active and in charge of the route, its handlers stay.
        if (s_pCommandView == this || !active || active == this) {
            s_pCommandView = nullptr;
            reg->RemoveHandlers(CCommandRegistry::View);
        }
    }
    // Covers the case where there is no registry, so the static pointer never outlives the view.
    if (s_pCommandView == this) s_pCommandView = nullptr;
}

CNrvStyle* CNrvEmbView::GetStyle() const { return g_FrameServices().GetDocumentStyle(m_pDoc); }

void CNrvEmbView::GetScrollOrigin(int& x, int& y) const
{
    x = m_nScrollX;
    y = m_nScrollY;
}

// Fills the caller's rectangle and returns a reference to it. It stays empty unless tool 0 is
// current.
RECT& CNrvEmbView::GetToolSelectRect(RECT& rc)
{
    rc = RECT{0, 0, 0, 0};
    if (m_nCurToolId == 0 && m_pCurTool) rc = m_pCurTool->GetSelectRect();
    return rc;
}

void CNrvEmbView::CloseSlowRedraw()
{
    StopSlowRedraw();
}

void CNrvEmbView::InsertPictureFile(const CString& path)
{
    CNrvStyle* style = GetStyle();
    if (!style) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RECT rc;
    style->InsertImageFile(rc, path);
    QApplication::restoreOverrideCursor();
    SetObjectListDesign();
    SelectSelectionTool();
    RECT px;
    // Just the picture's area is redrawn: its design rectangle is scaled to view pixels, shifted
    // by the scroll position and grown by 32 pixels on each side.
    ScaleDesignRect(m_dScale, rc, px);
    OffsetRectByOrigin(m_nScrollX, m_nScrollY, px, px);
    CRect r(px);
    r.InflateRect(32, 32);
    InvalidateRect(&r, FALSE);
}

// Draws one colour block as a polyline and returns the number of points drawn, 0 for none.
// Function code 8 ends a block and its stitch still belongs to it: with codes 0, 0, 8, 0, 0, 8,
// block 1 is the fourth to sixth stitch.
int CNrvEmbView::DrawPrintColorBlock(CDC* dc, int block, int x0, int y0)
{
    // An empty colour list has no pen colour to take: nothing is drawn.
    if (!dc || m_listPrintColors.IsEmpty()) return 0;
    std::vector<POINT> pts;
    int counter = 0;
    for (POSITION p = m_listPrintStitches.GetHeadPosition(); p;) {
        const CStitchPos& s = m_listPrintStitches.GetNext(p);
        // The vertical axis is flipped here, so a larger stitch y lies higher on the page.
        pts.push_back(POINT{x0 + s.x, y0 - s.y});
        if (s.nFuncCode == 8) {
            if (counter == block) break;
            pts.clear();
            ++counter;
        }
    }
    POSITION cp = m_listPrintColors.FindIndex(block);
    // A block without an entry of its own takes the first colour in the list.
    const int index = cp ? m_listPrintColors.GetAt(cp) : m_listPrintColors.GetHead();
    const COLORREF colour = GetStyle() ? GetStyle()->GetPaletteColor(index) : 0;
    // A polyline needs two points, so a lone stitch gets a second one just below it and the result
    // is 2.
    if (pts.size() == 1) pts.push_back(POINT{pts[0].x, pts[0].y + 1});
    if (pts.empty()) return 0;
    CPen pen(PS_SOLID, 1, colour);
    CPen* old = dc->SelectObject(&pen);
    dc->Polyline(pts.data(), (int)pts.size());
    dc->SelectObject(old);
    return (int)pts.size();
}

COLORREF CNrvEmbView::GetPixelAtEventPoint(DRAW_PARA* dp)
{
    // The same value GDI's GetPixel returns on failure, so callers have one case to test.
    if (!dp || !dp->pDC) return (COLORREF)-1;
    POINT p;
    if (dp->bNoScroll)
        g_DesignToDevice(*dp, POINT{dp->pt.x, dp->pt.y}, p);
    else
        g_DesignToClient(*dp, POINT{dp->pt.x, dp->pt.y}, p);
    return dp->pDC->GetPixel(p.x, p.y);
}

// Replaces the handler already set for the message; an empty handler removes the entry.
void CNrvEmbView::SetMessageHandler(UINT msg, MessageHandler handler)
{
    if (handler)
        m_messageHandlers[msg] = std::move(handler);
    else
        m_messageHandlers.erase(msg);
}

LRESULT CNrvEmbView::OnViewMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto it = m_messageHandlers.find(msg);
    // A message without a handler answers 0. The handler is called in place, so it must not
    // replace or remove its own entry while it runs.
    return it == m_messageHandlers.end() ? 0 : it->second(wParam, lParam);
}

void CNrvEmbView::OnInitialUpdate()
{
    // Pixels per tenth of a millimetre: 96 dpi gives 96 / 25.4 / 10, about 0.378.
    if (g_nScreenAdjustWidth == 4200) g_dTrueScale = logicalDpiX() / 25.4 / 10.0;
    m_dScale = g_dTrueScale;
    const int a = g_FloatToInt(120000.0 * m_dScale), b = a;
    SetScrollExtent(a, b);
    const CRect client = GetClientRect();
    // Puts the middle of the scroll extent at the middle of the window.
    SetScrollPositions(a / 2 - g_FloatToInt(client.Width() * 0.5), b / 2 - g_FloatToInt(client.Height() * 0.5));
    // Read back from the bars, because they limit the requested position to their range.
    m_nScrollX = horizontalScrollBar()->value();
    m_nScrollY = verticalScrollBar()->value();
    CNrvStyle* style = GetStyle();
    g_FrameServices().SetViewRulers(this, m_dScale, m_nScrollX, m_nScrollY);
    if (style) g_FrameServices().ShowViewRulers(this, style->m_bShowRuler);
    int fitAll = 0;
    if (m_pDoc && style) {
        const int kind = g_FrameServices().GetDocumentLoadKind(m_pDoc);
        if (kind == LOAD_NATIVE && style->GetFileVersion() < 110) {
            // Older native designs were laid out around another point: bring them to the origin.
            style->CentreDesignAtOrigin();
            fitAll = 1;
        } else if (kind == LOAD_STITCH_FILE || kind == LOAD_VECTOR_FILE) {
            fitAll = 1;
        }
        // Runs after the centring above, so that the zoom fits the design at its final place.
        if (fitAll) OnZoomAllObjects();
    }
    CopyViewStateToStyle();
    if (!m_pSlowShowDlg) {
        m_pSlowShowDlg = g_DialogSeam().CreateDialog("CSlowShowDlg", this);
        if (m_pSlowShowDlg) m_pSlowShowDlg->hide();
    }
    UpdatePropertyPages();
    // Comes after the zoom is settled, so the first step back leads to the opening view.
    RememberPreviousView();
    if (style) {
        // The view's own stitch limit is on exactly when the design's jump effect is off.
        m_bManualStitchLimit = style->m_DefEffect.m_Jump.m_bUse == 0 ? 1 : 0;
        // The machine's longest stitch is kept in hundredths: 1200 is converted as a length of 12.
        m_dMaxStitchLength = g_LengthToCoord(style->m_nMachMaxStitch / 100.0);
    }
    UpdatePropertyBar(-1);
    if (style) style->LocateCursorStitch(style->m_nStitchTotal);
    UpdateDesignStatus();
    UpdateZoomCombo(m_dScale);
    if (g_bShowCenterGuideLine && style) style->AddCenterGuideLines();
    RegisterCommands();
    m_szViewport = viewport()->size();
    m_bKeepMiddle = fitAll ? 2 : 1;
    InvalidateAll();
}

// Points the View command route at this view. It can be run repeatedly, since the old handlers are
// removed before the new ones are set.
void CNrvEmbView::RegisterCommands()
{
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    if (!reg) return;
    // Modes are exchanged only when the view changes; registering the same view again leaves the
    // current mode alone.
    if (s_pCommandView != this) {
        // The tool of the window left keeps its mode; this window's tool takes its own back.
        if (s_pCommandView) s_pCommandView->m_nWorkMode = g_nWorkMode;
        // A view with no mode stored yet keeps the one in force.
        if (m_nWorkMode != kWorkModeUnset) g_nWorkMode = m_nWorkMode;
    }
    s_pCommandView = this;
    // Must come before the registrations below, as it clears the whole route.
    reg->RemoveHandlers(CCommandRegistry::View);
    auto on = [&](UINT id, std::function<void()> fn) { reg->SetHandler(CCommandRegistry::View, id, std::move(fn)); };
    on(32962, [this] { OnZoomIn(); });
    on(32963, [this] { OnZoomOut(); });
    on(32960, [this] { OnZoomTrueSize(); });
    on(33443, [this] { OnPreviousView(); });
    on(33058, [this] { OnZoomFactor(); });
    on(32977, [this] { OnZoomComboSelEndOk(); });
    on(32979, [this] { OnZoomBox(); });
    // Vector parameters: OK makes them the design's defaults and takes up the line tool.
    on(33103, [this] {
        CNrvStyle* style = GetStyle();
        if (!style) return;
        QVariantMap v;
        v[QStringLiteral("m_nSheetKind")] = 4;
        v[QStringLiteral("m_vector")] = QVariant::fromValue(style->m_vpCurrent);
        v[QStringLiteral("m_vectorFlags")] = QVariant::fromValue(CVectorParaData());
        // The dialog works on copies held in v, so cancelling leaves the design's defaults
        // untouched.
        if (g_DialogSeam().DoModal("CNrvPropertySheet", v, this) != IDOK) return;
        style->m_vpCurrent = v.value(QStringLiteral("m_vector")).value<CVectorPara>();
        if (m_nCurToolId != 17) SwitchTool(17, m_nCurToolId, nullptr);
    });
    RegisterStatusCommands();
    RegisterPageCommands();
    RegisterToolCommands();
    RegisterSteppingCommands();
    RegisterEditCommands();
    RegisterSelectCommands();
    RegisterArrangeCommands();
    RegisterCopyCommands();
    RegisterContextCommands();
    RegisterLibraryCommands();
    RegisterLanguageCommands();
    g_RegisterViewFileCommands(this);
    g_RegisterViewDisplayCommands(this);
    g_RegisterViewImageCommands(this);
    g_RegisterViewPictureConvertCommands(this);
    g_RegisterViewCrossStitchCommands(this);
    g_RegisterViewPrintCommands(this);
    g_RegisterViewToothBrushCommands(this);
    RegisterMachineCommands();
    RegisterSequinCommands();
    RegisterOutlineCommands();
    g_RegisterViewStippleArtCommands(this);
    g_RegisterViewMagicCommands(this);
}
