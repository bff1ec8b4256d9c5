/*
 * Passes message boxes to one installed handler, or prints them when there is none.
 */
#include "afxmsgbox.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex g_lock;
AfxMessageBoxHandler g_handler;

}  // namespace

// The low four bits of type select the buttons, so MB_YESNO | MB_ICONQUESTION, 0x24, masks to 4
// and answers IDYES when no handler is set.
int AfxMessageBox(const CString& text, UINT type)
{
    AfxMessageBoxHandler handler;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        handler = g_handler;
    }
    if (handler) return handler(text, type);
    std::fprintf(stderr, "%s\n", text.ToUtf8().c_str());
    // No one to ask: the first button.
    return (type & 0x0F) == MB_YESNO ? IDYES : IDOK;
}

AfxMessageBoxHandler AfxSetMessageBoxHandler(AfxMessageBoxHandler handler)
{
    std::lock_guard<std::mutex> guard(g_lock);
    AfxMessageBoxHandler old = std::move(g_handler);
    g_handler = std::move(handler);
    return old;
}
