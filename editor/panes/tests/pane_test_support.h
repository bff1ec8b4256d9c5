// A stand-in for the frame around the panes: the panes' messages reach a real design view's
// message entry, where a test watches them.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

#include <cstdlib>
#include <tuple>
#include <vector>

#include "afxmsgbox.h"
#include "app/nrvembdoc.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "view/nrvembview.h"

namespace panetest {

// Creates the application once and leaves it alive to the end of the process. QApplication keeps
// references to argc and argv, hence the statics.
inline void EnsureApp()
{
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// With no view set, the message calls return 0 or do nothing and the lookups give null, so a pane
// can run without a design window. Status texts are recorded in either case.
struct Services : CFrameServices {
    CNrvEmbView* view = nullptr;
    std::vector<CString> stitchNumber, size, info;
    CNrvEmbView* GetActiveEmbView() override { return view; }
    CNrvStyle* GetActiveStyle() override { return view ? view->GetStyle() : nullptr; }
    LRESULT SendViewMessage(UINT msg, WPARAM w, LPARAM l) override { return view ? view->OnViewMessage(msg, w, l) : 0; }
    void PostViewMessage(UINT msg, WPARAM w, LPARAM l) override
    {
        if (!view) return;
        CNrvEmbView* v = view;
        // Delivered from the event loop, not inside the call. The view is the timer's context, so
        // its deletion cancels the delivery. The parameters are copied as plain values, so a
        // pointer in them must stay valid until then.
        QTimer::singleShot(0, v, [v, msg, w, l] { v->OnViewMessage(msg, w, l); });
    }
    LRESULT SendFrameMessage(UINT msg, WPARAM w, LPARAM l) override { return SendViewMessage(msg, w, l); }
    // Hands the key to the view as message 0x46F, with the key in w and its data in l, then moves
    // the focus there; the last argument is ignored.
    void ForwardPaneKey(UINT vk, LPARAM data, int) override
    {
        if (!view) return;
        view->OnViewMessage(0x46F, vk, data);
        view->setFocus();
    }
    void FocusActiveView() override
    {
        if (view) view->setFocus();
    }
    void SetStatusStitchNumber(const CString& t) override { stitchNumber.push_back(t); }
    void SetStatusSize(const CString& t) override { size.push_back(t); }
    void SetStatusStitchInfo(const CString& t) override { info.push_back(t); }
};

using Message = std::tuple<UINT, WPARAM, LPARAM>;

// A design window over a fresh document whose listed messages are recorded instead of handled.
struct SpyView {
    CNrvEmbDoc doc;
    CNrvEmbView* view = nullptr;
    Services services;
    std::vector<Message> got;

    // The seam is global, so answers and records left by an earlier test are dropped first. The
    // handlers keep this object's address, so it must stay where it was built; each records its
    // message and answers 0.
    explicit SpyView(std::initializer_list<UINT> watched)
    {
        EnsureApp();
        g_DialogSeam().SetScripted(true);
        g_DialogSeam().m_answers.clear();
        g_DialogSeam().m_valueAnswers.clear();
        g_DialogSeam().m_dialogRequests.clear();
        g_DialogSeam().m_menuAnswers.clear();
        g_DialogSeam().m_menusShown.clear();
        view = new CNrvEmbView(&doc);
        services.view = view;
        g_SetFrameServices(&services);
        for (UINT m : watched)
            view->SetMessageHandler(m, [this, m](WPARAM w, LPARAM l) {
                got.emplace_back(m, w, l);
                return LRESULT(0);
            });
    }
    ~SpyView()
    {
        // Uninstalled before the view is deleted, so the global services never lead to a dead
        // view.
        g_SetFrameServices(nullptr);
        delete view;
        g_DialogSeam().SetScripted(false);
    }
};

// Processes events until the condition holds or the time is up.
inline bool WaitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer t;
    t.start();
    // The condition is tested before the clock: one that already holds returns at once without
    // processing events, and one met in the last pass still counts.
    while (!condition()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Gives a null string when NRV_TEST_OUTPUT is not set, so a caller can tell that no output is
// wanted.
inline QString OutputPath(const QString& name)
{
    const char* dir = std::getenv("NRV_TEST_OUTPUT");
    return dir ? QString::fromLocal8Bit(dir) + QLatin1Char('/') + name : QString();
}

}  // namespace panetest
