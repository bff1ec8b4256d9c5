// The real frame services: the application object, its main frame, the child frames and the
// documents behind the design windows.
#include "globals/frame_services.h"

#include <QWidget>

#include "app/childfrm.h"
#include "app/mainframe.h"
#include "app/nrvembapp.h"
#include "app/nrvembdoc.h"
#include "view/nrvembview.h"

namespace {

CChildFrame* ChildFrameOf(QWidget* view)
{
    for (QWidget* w = view ? view->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* f = qobject_cast<CChildFrame*>(w)) return f;
    return nullptr;
}

class CAppFrameServices : public CFrameServices {
public:
    CCommandRegistry* GetCommands() override { return theApp.GetCommands(); }
    void WriteErrorLog(const CString& text) override { theApp.WriteErrorLog(text); }

    BOOL HasMainFrame() override { return theApp.GetMainFrame() != nullptr; }
    void SetStatusPrompt(const CString& text) override
    {
        if (CMainFrame* frame = theApp.GetMainFrame()) frame->SetStatusPrompt(text);
    }
    void SetStatusSize(const CString& text) override
    {
        if (CMainFrame* frame = theApp.GetMainFrame()) frame->SetStatusSize(text);
    }
    CNrvEmbView* GetActiveEmbView() override
    {
        CMainFrame* frame = theApp.GetMainFrame();
        return frame ? frame->GetActiveEmbView() : nullptr;
    }
    CNrvStyle* GetActiveStyle() override
    {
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
        return frame && frame->m_bBackBufferOk ? &frame->m_backBuffer : nullptr;
    }
    void CountView(int delta) override
    {
        if (CMainFrame* frame = theApp.GetMainFrame()) frame->m_nViewCount += delta;
    }

    void SetViewRulers(QWidget* view, double scale, int scrollX, int scrollY) override
    {
        if (CChildFrame* frame = ChildFrameOf(view)) {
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
    int GetDocumentLoadKind(CNrvEmbDoc* doc) override { return doc ? doc->m_nLoadKind : LOAD_NEW; }
};

}  // namespace

void g_InstallAppFrameServices()
{
    static CAppFrameServices services;
    g_SetFrameServices(&services);
}
