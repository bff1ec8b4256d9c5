// The real frame services: the application object, its main frame, the child frames and the
// documents behind the design windows.
#include "globals/frame_services.h"

#include <QFileInfo>
#include <QWidget>

#include "app/childfrm.h"
#include "app/mainframe.h"
#include "app/nrvembapp.h"
#include "app/nrvembdoc.h"
#include "afxkeystate.h"
#include "panes/color_palette_bar.h"
#include "panes/common_dialog_bar.h"
#include "panes/primitivelist_bar.h"
#include "panes/property_dialog_bar.h"
#include "panes/stitchlist_bar.h"
#include "view/nrvembview.h"
#include "view/view_sequin_cmds.h"

#include <QGuiApplication>

namespace {

// Carries out the CFrameServices requests on the live application, so that code knowing only that
// interface reaches the main frame, its panes, the design windows and the documents. The main
// frame is fetched from theApp at each request that needs it and is not kept, so while there is
// none such a request does nothing or answers null, 0 or FALSE. Pane requests test the pane's
// pointer as well, ruler requests climb from the view to its child frame, and document requests
// test the document they are given. The install functions at the end put the one instance and the
// key source in place, and callers depend on that having run.
CChildFrame* ChildFrameOf(QWidget* view)
{
    // The search starts at the parent, so the view itself is not tested. CChildFrame puts its view
    // in a body widget, so the climb goes view, body, CChildFrame and ends at the second step. A
    // null view skips the loop.
    for (QWidget* w = view ? view->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* f = qobject_cast<CChildFrame*>(w)) return f;
    // A view outside a child frame ends here, and the ruler calls below then do nothing.
    return nullptr;
}

class CAppFrameServices : public CFrameServices {
public:
    CCommandRegistry* GetCommands() override { return theApp.GetCommands(); }
    void WriteErrorLog(const CString& text) override { theApp.WriteErrorLog(text); }

    // Tells a caller whether the status, pane and clipboard requests have a frame to act on; the
    // requests themselves need no such test first.
    BOOL HasMainFrame() override { return theApp.GetMainFrame() != nullptr; }
    void SetStatusPrompt(const CString& text) override
    {
        if (CMainFrame* frame = theApp.GetMainFrame()) frame->SetStatusPrompt(text);
    }
    void SetStatusSize(const CString& text) override
    {
        if (CMainFrame* frame = theApp.GetMainFrame()) frame->SetStatusSize(text);
    }
    void SetStatusStitchNumber(const CString& text) override
    {
        if (CMainFrame* frame = theApp.GetMainFrame()) frame->SetStatusStitchNumber(text);
    }
    void SetStatusStitchType(const CString& text) override
    {
        if (CMainFrame* frame = theApp.GetMainFrame()) frame->SetStatusStitchType(text);
    }
    void SetStatusStitchInfo(const CString& text) override
    {
        if (CMainFrame* frame = theApp.GetMainFrame()) frame->SetStatusStitchInfo(text);
    }
    CObList* GetClipboardObjects() override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        // The address of the frame's own member: the caller works on the clipboard in place, must
        // not delete the list, and must not keep the pointer longer than the frame lives.
        return frame ? &frame->m_lstClipObjects : nullptr;
    }
    CList<int, int>* GetClipboardIds() override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        // As with the objects, this is the frame's own list and not a copy.
        return frame ? &frame->m_lstClipInts : nullptr;
    }
    void ClearClipboardObjects() override
    {
        if (CMainFrame* frame = theApp.GetMainFrame()) frame->ClearClipboardObjects();
    }
    CNrvEmbView* GetActiveEmbView() override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        return frame ? frame->GetActiveEmbView() : nullptr;
    }
    CNrvStyle* GetActiveStyle() override
    {
        // Goes through the active view, so null covers both cases: no main frame, and a frame
        // without an active design view.
        CNrvEmbView* view = GetActiveEmbView();
        return view ? view->GetStyle() : nullptr;
    }
    QComboBox* GetZoomComboButton() override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        return frame ? frame->GetZoomComboButton() : nullptr;
    }
    BOOL IsFullScreen() override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        return frame && frame->IsFullScreen();
    }
    void ToggleFullScreen() override
    {
        if (CMainFrame* frame = theApp.GetMainFrame()) frame->ToggleFullScreen();
    }
    QImage* GetSharedBackBuffer() override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        // Reads as (frame && m_bBackBufferOk) ? buffer : null. A buffer not marked as usable is
        // held back, so callers need a way to draw without it.
        return frame && frame->m_bBackBufferOk ? &frame->m_backBuffer : nullptr;
    }
    void CountView(int delta) override
    {
        // The count is a running sum: +1 and later -1 bring it back to where it was. A delta that
        // comes while there is no main frame is dropped, not saved for later.
        if (CMainFrame* frame = theApp.GetMainFrame()) frame->m_nViewCount += delta;
    }
    const CSysHotKey* GetShortcutTable() override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        // The same table that GetEditableShortcutTable gives, here for reading only.
        return frame ? &frame->m_SysHotKey : nullptr;
    }
    int DispatchSingleKeyShortcut(UINT key) override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        return frame ? frame->DispatchSingleKeyShortcut(key) : 0;
    }
    CSysHotKey* GetEditableShortcutTable() override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        // Edits through this pointer land directly in the frame's table. Building the accelerators
        // from the frame is a separate request, RebuildAccelerators.
        return frame ? &frame->m_SysHotKey : nullptr;
    }
    void RebuildAccelerators() override
    {
        if (CMainFrame* frame = theApp.GetMainFrame()) frame->BuildAcceleratorTable();
    }
    void ResetWorkspaceState() override { theApp.ResetWorkspaceSaveFlag(); }

    BOOL IsPropertyBarVisible() override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        // The pane pointer is tested before IsBarVisible, so a pane that does not exist counts as
        // hidden.
        return frame && frame->m_wndPropertyBar && CMainFrame::IsBarVisible(frame->m_wndPropertyBar);
    }
    void ShowPropertyBar() override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        if (frame && frame->m_wndPropertyBar) frame->m_wndPropertyBar->show();
    }
    void SelectPropertyPage(int page, int extra) override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        if (frame && frame->m_wndPropertyBar) frame->m_wndPropertyBar->SelectPage(page, extra);
    }
    void SetStitchListDesign(CNrvStyle* style) override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        if (frame && frame->m_wndStitchlistBar) frame->m_wndStitchlistBar->SetView(style);
    }
    void SetStitchListCurrent(int stitch) override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        if (frame && frame->m_wndStitchlistBar) frame->m_wndStitchlistBar->SetCurrentStitch(stitch);
    }
    BOOL IsObjectListVisible() override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        return frame && frame->m_wndPrimitivelistBar && CMainFrame::IsBarVisible(frame->m_wndPrimitivelistBar);
    }
    void RefreshObjectList(BOOL rebuild) override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        if (!frame || !frame->m_wndPrimitivelistBar) return;
        // A TRUE rebuild refreshes the list's content first and then asks for a repaint; FALSE
        // only repaints what the list already holds. In Qt, update() queues the paint, so several
        // calls in a row can end in one.
        if (rebuild) frame->m_wndPrimitivelistBar->Refresh();
        frame->m_wndPrimitivelistBar->update();
    }
    void SetObjectListDesign(CNrvStyle* style) override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        if (frame && frame->m_wndPrimitivelistBar) frame->m_wndPrimitivelistBar->SetStyle(style);
    }
    void SetPaletteUsedColors(const std::vector<int>& used) override
    {
        if (CColorPaletteBar* bar = PaletteBar()) bar->SetUsedColors(used);
    }
    void SetPaletteTable(const COLORWAY_PARA* palette, int count) override
    {
        if (CColorPaletteBar* bar = PaletteBar()) {
            // SetColorTable gets the pointer without a length, and the count follows in its own
            // call. The two belong together, so a new table should not be set without its count.
            bar->SetColorTable(palette);
            bar->SetColorCount(count);
        }
    }
    void SelectPaletteColor(int index) override
    {
        if (CColorPaletteBar* bar = PaletteBar()) bar->SelectColor(index);
    }
    void SetSizeBarValues(const SIZE_BAR_VALUES& values) override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        if (frame && frame->m_wndCommonBar) frame->m_wndCommonBar->SetValues(values);
    }
    void GetSizeBarValues(SIZE_BAR_VALUES& values) override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        // Without a frame or a size bar the structure is left untouched. The caller has to fill in
        // usable values before asking.
        if (frame && frame->m_wndCommonBar) frame->m_wndCommonBar->GetSelectionGeometry(values);
    }
    void ResetSizeBar() override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        if (frame && frame->m_wndCommonBar) {
            // The fields are emptied and then disabled, so the bar does not go on showing the
            // figures of an earlier selection.
            frame->m_wndCommonBar->ResetFields();
            frame->m_wndCommonBar->EnableFields(FALSE);
        }
    }
    void PreparePopup(QWidget* popup) override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        // Popups are touched only in a right-to-left interface; otherwise they keep the layout
        // they were made with.
        if (frame && theApp.m_bRightToLeft) frame->ApplyRightToLeftLayout(popup);
    }

    LRESULT SendViewMessage(UINT msg, WPARAM w, LPARAM l) override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        if (!frame) return 0;
        // The palette's edited records go to the view as a value, not through the message.
        if (msg == WM_PALETTE_EDIT && w == 1) {
            CNrvEmbView* view = frame->GetActiveEmbView();
            // Here l is the address of COLORWAY_PARA records cast to LPARAM, so the caller must
            // keep them alive until the call returns. No active view, or l equal to 0, gives 0. A
            // WM_PALETTE_EDIT with w other than 1 takes the ordinary route below.
            return view && l ? view->OnPaletteEdit(1, reinterpret_cast<const COLORWAY_PARA*>(l)) : 0;
        }
        return frame->SendViewMessage(msg, w, l);
    }
    void PostViewMessage(UINT msg, WPARAM w, LPARAM l) override
    {
        if (CMainFrame* frame = theApp.GetMainFrame()) frame->PostViewMessage(msg, w, l);
    }
    LRESULT SendFrameMessage(UINT msg, WPARAM w, LPARAM l) override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        return frame ? frame->SendFrameMessage(msg, w, l) : 0;
    }
    void ForwardPaneKey(UINT vk, LPARAM data, int qtKey) override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        CNrvEmbView* view = frame ? frame->GetActiveEmbView() : nullptr;
        // A view can only have come from a frame, so this one test also covers the use of frame
        // below.
        if (!view) return;
        // The key reaches the view in two forms: the virtual key as a message through the frame,
        // then the Qt key through PreTranslateKey. Focus moves last, so the keys that follow go to
        // the view and no longer to the pane.
        frame->SendViewMessage(WM_PANE_KEYDOWN, vk, data);
        view->PreTranslateKey(qtKey, 0);
        view->setFocus();
    }

    void FocusActiveView() override
    {
        if (CNrvEmbView* view = GetActiveEmbView()) view->setFocus();
    }

    void SetViewRulers(QWidget* view, double scale, int scrollX, int scrollY) override
    {
        if (CChildFrame* frame = ChildFrameOf(view)) {
            // The scale goes to both rulers, then each gets its own offset: scrollY belongs to the
            // vertical ruler and scrollX to the horizontal one. Swapping them would compile
            // unnoticed, as both are int.
            frame->SetRulerScale(scale);
            frame->SetVertRulerPos(scrollY);
            frame->SetHorzRulerPos(scrollX);
        }
    }
    void ShowViewRulers(QWidget* view, BOOL show) override
    {
        if (CChildFrame* frame = ChildFrameOf(view)) frame->ShowRulers(show);
    }
    void SetViewRulerMousePos(QWidget* view, int x, int y) override
    {
        if (CChildFrame* frame = ChildFrameOf(view)) frame->SetRulerMousePos(x, y);
    }

    CNrvStyle* GetDocumentStyle(CNrvEmbDoc* doc) override { return doc ? doc->GetStyle() : nullptr; }
    // A null document counts as a new design, not as a loaded one.
    int GetDocumentLoadKind(CNrvEmbDoc* doc) override { return doc ? doc->m_nLoadKind : LOAD_NEW; }

    CString GetDocumentTitle(CNrvEmbDoc* doc) override { return doc ? doc->GetTitle() : CString(); }
    void SetDocumentTitle(CNrvEmbDoc* doc, const CString& title) override
    {
        if (doc) doc->SetTitle(title);
    }
    CString GetDocumentFilePath(CNrvEmbDoc* doc) override { return doc ? doc->GetPathName() : CString(); }
    // The file a command gave the design: later saves and the close prompt go there, and the
    // tab shows its name.
    void SetDocumentFilePath(CNrvEmbDoc* doc, const CString& path) override
    {
        if (!doc) return;
        // The path is made absolute, so "a.dst" given in one working directory still means the
        // same file after the directory changes. The text passes through UTF-8 both ways, which
        // keeps names outside ASCII intact.
        doc->SetPathName(CString::FromUtf8(QFileInfo(QString::fromStdString(path.ToUtf8())).absoluteFilePath().toStdString()));
        doc->SetTitleFromPath(path);
    }
    BOOL IsDocumentModified(CNrvEmbDoc* doc) override { return doc && doc->IsModified(); }
    BOOL SaveDocumentTo(CNrvEmbDoc* doc, const CString& path) override { return doc && doc->OnSaveDocument(path); }
    // ExportDst itself returns 0 for a failed export, so the caller cannot tell that from a null
    // document.
    int ExportDocumentDst(CNrvEmbDoc* doc, const CString& path) override { return doc ? doc->ExportDst(path) : 0; }
    int ConvertPmfToMotif(CNrvEmbDoc* doc, const CString& path) override
    {
        return doc ? doc->ConvertPmfToMotif(path) : 0;
    }
    void StartBackupTimer() override
    {
        if (CMainFrame* frame = theApp.GetMainFrame()) frame->StartBackupTimer();
    }
    void KillBackupTimer() override
    {
        if (CMainFrame* frame = theApp.GetMainFrame()) frame->KillBackupTimer();
    }

private:
    // The one place that finds the palette pane. The result may be null, and the palette requests
    // above test it before use.
    static CColorPaletteBar* PaletteBar()
    {
        CMainFrame* frame = theApp.GetMainFrame();
        return frame ? frame->GetColorPaletteBar() : nullptr;
    }
};

}  // namespace

void g_InstallAppFrameServices()
{
    // Built on the first call and kept until the program ends, so the registered pointer stays
    // valid. A second call registers the same object again.
    static CAppFrameServices services;
    g_SetFrameServices(&services);
    // The lambda looks the frame up each time it is asked, so it can be installed before the main
    // frame exists and does not hold an old combo box.
    g_SetSequinComboSource([]() -> QComboBox* {
        CMainFrame* frame = theApp.GetMainFrame();
        return frame ? frame->GetSequinComboButton() : nullptr;
    });
}

void g_InstallAppKeyStateSource(bool install)
{
    // Passing false takes the source away again, so the lambda below is no longer asked.
    if (!install) {
        AfxSetKeyStateSource(nullptr);
        return;
    }
    // Shift, Ctrl and Alt as Qt knows them now; any other key as the design windows saw it go
    // down and not yet up.
    AfxSetKeyStateSource([](int vk) -> int {
        // queryKeyboardModifiers asks the window system for the state at this moment, while
        // keyboardModifiers would give the state as of the last event Qt handled.
        const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
        switch (vk) {
        // The answer is a plain 1 or 0, not the bit pattern of the Win32 key state calls.
        case VK_SHIFT: return (mods & Qt::ShiftModifier) ? 1 : 0;
        case VK_CONTROL: return (mods & Qt::ControlModifier) ? 1 : 0;
        case VK_MENU: return (mods & Qt::AltModifier) ? 1 : 0;
        default: return CNrvEmbView::IsKeyHeld(vk);
        }
    });
}
