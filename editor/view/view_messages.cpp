// The panes' private messages to the design window (run bar, stitch list, palette, size bar,
// object list, key presses and changes made in a pane), the slow redraw's timer, and the keys the
// view takes before anything else sees them.
#include <QKeyEvent>
#include <QTimer>

#include <set>

#include "afxkeystate.h"
#include "afxvkeys.h"
#include "globals/command_registry.h"
#include "globals/frame_services.h"
#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "records/colorway.h"
#include "records/draw_para.h"
#include "tools/nrvtool.h"
#include "view/nrvembview.h"

namespace {

// One set for the whole program and not one for each view, created at the first call.
std::set<int>& HeldKeys()
{
    static std::set<int> keys;
    return keys;
}

}  // namespace

// Answers from what NoteKey has recorded, not from the keyboard itself, so it is only as good as
// the presses and releases reported there.
int CNrvEmbView::IsKeyHeld(int vk) { return HeldKeys().count(vk) ? 1 : 0; }

void CNrvEmbView::NoteKey(int vk, bool down)
{
    // Code 0 means there is no key to record. Since the keys form a set, a press repeated while
    // the key is held is stored once, and one release removes it.
    if (!vk) return;
    if (down) HeldKeys().insert(vk);
    else HeldKeys().erase(vk);
}

void CNrvEmbView::focusOutEvent(QFocusEvent* event)
{
    // Keys released while another window has the focus are never seen going up.
    HeldKeys().clear();
    QAbstractScrollArea::focusOutEvent(event);
}

BOOL CNrvEmbView::PreTranslateKey(int qtKey, int release)
{
    // F10 is taken on press and on release, but the command runs only on the press; otherwise one
    // stroke would trigger it twice.
    if (qtKey == Qt::Key_F10) {
        if (!release)
            if (CCommandRegistry* reg = g_FrameServices().GetCommands()) reg->TriggerCommand(32874);
        return TRUE;
    }
    // Ctrl pressed while Tab is held, without Shift, adds the next object as Ctrl+Tab does.
    if (qtKey == Qt::Key_Control && !release && IsKeyHeld(VK_TAB) && GetKeyState(VK_SHIFT) >= 0 && TakesCtrlTab()) {
        if (CCommandRegistry* reg = g_FrameServices().GetCommands()) reg->TriggerCommand(33388);
        return TRUE;
    }
    // A lone Alt goes no further.
    return qtKey == Qt::Key_Alt ? TRUE : FALSE;
}

// True only for the selection tool, number 0, outside zoom mode and with an editable selection. In
// other states PreTranslateKey lets the Ctrl press pass.
BOOL CNrvEmbView::TakesCtrlTab() const
{
    CNrvStyle* style = GetStyle();
    return m_nCurToolId == 0 && !m_bZoomMode && style && style->HasEditableSelection() ? TRUE : FALSE;
}

void CNrvEmbView::InstallMessageHandlers()
{
    SetMessageHandler(WM_RUNBAR_STEP, [this](WPARAM w, LPARAM l) { return OnRunBarStep(w, l); });
    SetMessageHandler(WM_STITCHLIST_SELECT, [this](WPARAM w, LPARAM) { return OnStitchListSelect((int)w); });
    SetMessageHandler(WM_STITCHLIST_CHANGED, [this](WPARAM, LPARAM) { return OnStitchListChanged(); });
    SetMessageHandler(WM_PALETTE_PICK, [this](WPARAM, LPARAM l) { return OnPalettePick((int)l); });
    // The palette records of operation 1 travel as values through OnPaletteEdit; the message
    // carries none.
    SetMessageHandler(WM_PALETTE_EDIT, [this](WPARAM w, LPARAM) { return OnPaletteEdit((int)w, nullptr); });
    SetMessageHandler(WM_SIZEBAR_APPLY, [this](WPARAM, LPARAM) { return OnSizeBarApply(); });
    SetMessageHandler(WM_OBJECTLIST_COMMAND, [this](WPARAM w, LPARAM l) { return OnObjectListCommand((UINT)w, (int)l); });
    SetMessageHandler(WM_PANE_KEYDOWN, [this](WPARAM w, LPARAM l) {
        // The one message value serves as both the repeat count and the key flags.
        OnKeyDown((UINT)w, (UINT)l, (UINT)l);
        return LRESULT(0);
    });
    // The sender's rectangle, sent (never posted) so that it lives through the call; none is
    // the whole window.
    SetMessageHandler(WM_PANE_CHANGED, [this](WPARAM w, LPARAM l) {
        const RECT* rc = reinterpret_cast<const RECT*>(w);
        return OnPaneChanged(rc ? *rc : RECT{0, 0, 0, 0}, (int)l);
    });
}

// Moves the stitch cursor by the unit the button stands for, forward or backward, then repaints
// the rectangle the step returns. An unknown id moves nothing and leaves that rectangle empty, but
// the cursor status is still refreshed.
LRESULT CNrvEmbView::OnRunBarStep(WPARAM id, LPARAM forward)
{
    CNrvStyle* style = GetStyle();
    if (!style || !style->HasStitches()) return 0;
    const bool f = forward != 0;
    RECT rc{0, 0, 0, 0};
    switch (id) {
    case 32886:
        // A step as long as the whole design reaches the end or the start from wherever the cursor
        // is: with 500 stitches and the cursor at 120, 500 is more than enough either way. This
        // relies on the step calls stopping at the ends.
        rc = f ? style->StepCursorForward(style->GetStitchCount()) : style->StepCursorBackward(style->GetStitchCount());
        break;
    case 32888: rc = f ? style->StepToNextObject() : style->StepToPrevObject(); break;
    case 32890: rc = f ? style->StepToNextSection() : style->StepToPrevSection(); break;
    case 32892: rc = f ? style->StepToNextColour() : style->StepToPrevColour(); break;
    case 32894: rc = f ? style->StepToNextFunction() : style->StepToPrevFunction(); break;
    case 32896: rc = f ? style->StepCursorForward(1000) : style->StepCursorBackward(1000); break;
    case 32898: rc = f ? style->StepCursorForward(100) : style->StepCursorBackward(100); break;
    case 32900: rc = f ? style->StepCursorForward(10) : style->StepCursorBackward(10); break;
    case 32902: rc = f ? style->StepCursorForward(1) : style->StepCursorBackward(1); break;
    case 32908: rc = f ? style->StepToNextTrim() : style->StepToPrevTrim(); break;
    default: break;
    }
    RepaintDesignRect(rc);
    KeepCursorVisible();
    UpdateCursorStatus();
    // Moving the cursor ends the state in which a palette colour counts as picked, which
    // OnPalettePick sets.
    SetPaletteColorPicked(0);
    return 0;
}

LRESULT CNrvEmbView::OnStitchListSelect(int stitch)
{
    // The tool command goes first, so the cursor is placed after any tool change and not before
    // it. It runs even when there is no design.
    OnToolCommand(32856);
    CNrvStyle* style = GetStyle();
    if (!style) return 0;
    const RECT rc = style->SetStitchCursor(stitch);
    SetPaletteColorPicked(0);
    RepaintDesignRect(rc);
    KeepCursorVisible();
    return 0;
}

LRESULT CNrvEmbView::OnStitchListChanged()
{
    if (CNrvStyle* style = GetStyle()) {
        RECT rc;
        RepaintDesignRect(style->GetCursorOwnerRect(rc));
    }
    return 0;
}

// A pick has two outcomes. With a stitched or vector selection it recolours that selection and
// leaves the current colour alone; without one it only becomes the design's current colour.
LRESULT CNrvEmbView::OnPalettePick(int index)
{
    CNrvStyle* style = GetStyle();
    if (!style) return 0;
    SetPaletteColorPicked(1);
    if (style->HasEditableStitchedSelection() || style->HasSelectedVector()) {
        style->SetSelectedColor(index);
        RepaintDesignRect(SelectionExtent());
        UpdateDesignStatus();
        return 0;
    }
    style->m_nCurColorIndex = index;
    if (m_nCurToolId == 57 && m_pCurTool) {
        // The colour-pick tool takes the new colour when it starts again.
        CClientDC dc(this);
        DRAW_PARA dp;
        PrepareDrawPara(&dp, &dc, 1, 0);
        m_pCurTool->Activate(&dp);
    }
    return 0;
}

LRESULT CNrvEmbView::OnPaletteEdit(int op, const COLORWAY_PARA* palette)
{
    CNrvStyle* style = GetStyle();
    if (!style) return 0;
    // For operations that change the table inside the design: the palette pane is given the new
    // table and count first, then the colour to select in it, and the design is redrawn.
    auto refreshFromDesign = [this, style] {
        g_FrameServices().SetPaletteTable(style->m_Palette, style->m_nUsedColorCount);
        g_FrameServices().SelectPaletteColor(style->m_nCurColorIndex);
        UpdateDesignStatus();
        InvalidateAll();
    };
    switch (op) {
    case 1:
        if (!palette) break;
        style->SetPalette(palette);
        UpdateDesignStatus();
        InvalidateAll();
        break;
    case 2: style->AddPaletteEntry(); break;
    case 3: style->RemovePaletteEntry(); break;
    case 4: {
        CList<int, int> used;
        style->GetUsedColours(used);
        // When as many colours are used as the table holds there is nothing to squeeze out. With 9
        // of 12 in use it goes on; with 9 of 9 it stops before touching the palette.
        if ((int)used.GetCount() == style->m_nUsedColorCount) break;
        style->CompressPalette();
        refreshFromDesign();
        break;
    }
    case 5:
        style->EditThreadTable();
        refreshFromDesign();
        break;
    default: break;
    }
    return 0;
}

LRESULT CNrvEmbView::OnSizeBarApply()
{
    CNrvStyle* style = GetStyle();
    if (!style) return 0;
    // Read before the change, because the old place has to be repainted along with the new one.
    CRect before(SelectionExtent());
    SIZE_BAR_VALUES v;
    g_FrameServices().GetSizeBarValues(v);
    if (g_bUseInchSize) {
        // Truncated, as the bar's inches always were.
        auto toMetric = [](int x) { return (int)(((x / 1000.0) * 25.4) * 1000); };
        v.nHeight = toMetric(v.nHeight);
        v.nWidth = toMetric(v.nWidth);
        v.nCentreX = toMetric(v.nCentreX);
        v.nCentreY = toMetric(v.nCentreY);
    }
    // When the design refuses the values, neither the bar nor the window is touched.
    if (!style->ApplySelectionGeometry(v.nHeight, v.nWidth, v.nCentreX, v.nCentreY)) return 0;
    g_FrameServices().SetSizeBarValues(v);
    UpdateDesignStatus();
    CRect after(SelectionExtent());
    // Covers both places: a selection moved from 0..100 to 300..400 repaints 0..400, so no trace
    // of it stays behind.
    before.UnionRect(before, after);
    RepaintDesignRect(before);
    return 0;
}

// Carries out the object list's menu. An object number of 1 or more aims the lock, unlock, show
// and hide entries at that object alone; 0 or less aims them at the selection. Some entries are
// passed on as ordinary commands and do nothing without a registry.
LRESULT CNrvEmbView::OnObjectListCommand(UINT id, int object)
{
    SelectSelectionTool();
    CNrvStyle* style = GetStyle();
    if (!style) return 0;
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    const bool one = object >= 1;
    RECT rc{0, 0, 0, 0};
    switch (id) {
    case 33150:
        if (reg) reg->TriggerCommand(32978);
        break;
    case 33151:
        style->SelectAll();
        InvalidateAll();
        break;
    case 33152:
        style->DeleteSelected();
        // The rectangle is emptied first, so its centre, and with it the rotation centre, becomes
        // 0,0 and no longer refers to deleted objects.
        style->m_rcSelect.SetRectEmpty();
        style->m_ptRotateCentre = style->m_rcSelect.CenterPoint();
        InvalidateAll();
        SetObjectListDesign();
        break;
    case 33155:
        if (one) style->LockObject(object);
        else style->LockSelection();
        break;
    case 33156:
        if (one) style->UnlockObject(object);
        else style->UnlockSelection();
        break;
    case 33157: style->UnlockAll(); break;
    case 33158:
        if (one) style->ShowObjectById(rc, object);
        else style->ShowSelected(rc);
        RepaintDesignRect(rc);
        break;
    case 33159:
        if (one) style->HideObjectById(rc, object);
        else style->HideSelected(rc);
        RepaintDesignRect(rc);
        break;
    case 33160:
        style->HideUnselected(rc);
        RepaintDesignRect(rc);
        break;
    case 33161:
        style->GetVisibleObjectsRect(rc);
        RepaintDesignRect(rc);
        break;
    case 33162: style->GroupSelected(); break;
    case 33163: style->UngroupSelection(); break;
    case 33165:
        if (reg) reg->TriggerCommand(32984);
        break;
    case 33167:
        if (reg) reg->TriggerCommand(33048);
        break;
    default: break;
    }
    return 0;
}

LRESULT CNrvEmbView::OnPaneChanged(RECT rc, int what)
{
    CRect r(rc);
    switch (what) {
    case 1: UpdateDesignStatus(); break;
    case 2: {
        // A change reported while another tool is active brings the selection tool back, together
        // with work mode 100 and its property pages. If it is already active, the area of the
        // selection is added to the repaint instead.
        if (m_nCurToolId != 0) {
            CClientDC dc(this);
            DRAW_PARA dp;
            PrepareDrawPara(&dp, &dc, 1, 0);
            SwitchTool(0, m_nCurToolId, &dp);
            g_nWorkMode = 100;
            UpdatePropertyPages();
        } else {
            RECT sel;
            CRect s(GetToolSelectRect(sel));
            r.UnionRect(r, s);
        }
        UpdatePropertyBar(-1);
        ScrollToSelection();
        break;
    }
    case 3:
        ShowDefaultStitchType();
        UpdatePropertyPages();
        // Leaves before the repaint below, since only the default stitch type and the property
        // pages are refreshed.
        return 0;
    default: break;
    }
    // An empty area stands for the whole window, which is also what a sender without a rectangle
    // gets.
    if (r.IsRectEmpty()) InvalidateAll();
    else RepaintDesignRect(r);
    return 0;
}

// ---- slow redraw -----------------------------------------------------------------------------------

BOOL CNrvEmbView::IsSlowRedrawRunning() const { return m_pSlowTimer && m_pSlowTimer->isActive(); }

// Begins the replay at stitch 1, whatever position an earlier one had reached. The timer fires
// every 100 ms, so a step of 5 stitches shows about 50 stitches a second.
void CNrvEmbView::StartSlowRedraw()
{
    m_nSlowShowPos = 1;
    if (CNrvStyle* style = GetStyle()) style->SetStitchCursor(1);
    m_bSlowShow = 1;
    // The timer is created and connected once, then reused; connecting it at every start would
    // make each tick count several times. As a child of the view it is deleted with it.
    if (!m_pSlowTimer) {
        m_pSlowTimer = new QTimer(this);
        connect(m_pSlowTimer, &QTimer::timeout, this, [this] { OnSlowRedrawTick(); });
    }
    m_pSlowTimer->start(100);
    InvalidateAll();
}

void CNrvEmbView::ResumeSlowRedraw()
{
    // Unlike a start, this keeps m_nSlowShowPos and puts the cursor back there, in case it was
    // moved during the pause.
    if (CNrvStyle* style = GetStyle()) style->SetStitchCursor(m_nSlowShowPos);
    if (!m_pSlowTimer) {
        m_pSlowTimer = new QTimer(this);
        connect(m_pSlowTimer, &QTimer::timeout, this, [this] { OnSlowRedrawTick(); });
    }
    m_bSlowShow = 1;
    m_pSlowTimer->start(100);
    InvalidateAll();
}

void CNrvEmbView::PauseSlowRedraw()
{
    // Only the timer stops. The position and m_bSlowShow stay, so ResumeSlowRedraw can go on from
    // here and the menu command still sees the display as on.
    if (m_pSlowTimer) m_pSlowTimer->stop();
}

void CNrvEmbView::StopSlowRedraw()
{
    m_nSlowShowPos = 1;
    // The cursor goes to the last stitch, the same place a replay that runs to its end leaves it.
    // No slowRedrawEnded is emitted on this path; the menu command resets the dialog's buttons
    // itself.
    if (CNrvStyle* style = GetStyle()) style->SetStitchCursor(style->GetStitchCount());
    if (m_pSlowTimer) m_pSlowTimer->stop();
    m_bSlowShow = 0;
    InvalidateAll();
}

void CNrvEmbView::OnSlowRedrawTick()
{
    CNrvStyle* style = GetStyle();
    if (!style) return;
    // The step is added before the check. With 100 stitches and a step of 30 the positions are 31,
    // 61, 91 and then 121, which is past the end, so the cursor is set to 100 and the replay ends.
    // A position exactly on the last stitch is still shown as a normal step.
    m_nSlowShowPos += m_nSlowShowStep;
    RECT rc;
    if (style->GetStitchCount() < m_nSlowShowPos) {
        rc = style->SetStitchCursor(style->GetStitchCount());
        m_nSlowShowPos = 1;
        if (m_pSlowTimer) m_pSlowTimer->stop();
        m_bSlowShow = 0;
        // Emitted after the timer is stopped and the flag cleared, so a directly connected slot
        // already finds the replay over.
        Q_EMIT slowRedrawEnded();
    } else {
        rc = style->SetStitchCursor(m_nSlowShowPos);
    }
    RepaintDesignRect(rc);
    if (m_bSlowShowFollow) KeepCursorVisible();
}
