/*
 * Keeps the one pointer through which callers reach the frame, and builds the status bar's stitch
 * texts.
 */
#include "globals/frame_services.h"

#include "globals/resources.h"

#include <string>

namespace {

CFrameServices& Frameless()
{
    // Built on first use, so it can answer even during static start-up.
    static CFrameServices none;
    return none;
}

// Not owned: the installer must put null back before its services die.
CFrameServices* s_pServices = nullptr;

}  // namespace

CFrameServices& g_FrameServices() { return s_pServices ? *s_pServices : Frameless(); }

void g_SetFrameServices(CFrameServices* services) { s_pServices = services; }

CString g_FormatStitchNumber(int cursor, int total)
{
    CString s;
    s.Format(L"%d/ %d", cursor, total);
    return s;
}

CString g_FormatStitchMeasures(int dx, int dy, int length, int angle)
{
    // The catalogue's form, when it holds four numbers and nothing else to fill in.
    CString form = g_LoadResString(52003);
    const std::wstring text = form.GetString();
    int marks = 0;
    // Each % must start exactly "%0.2f", because Format below passes four doubles; any other mark,
    // even %%, drops the count far below 4.
    for (size_t at = text.find(L'%'); at != std::wstring::npos; at = text.find(L'%', at + 1), ++marks)
        if (text.compare(at, 5, L"%0.2f") != 0) marks = -100;
    if (marks != 4) form = L"W=%0.2f H=%0.2f L=%0.2f A=%0.2f";
    CString s;
    // Hundredths become units here: a dx of 1234 shows as 12.34.
    s.Format(form.GetString(), dx / 100.0, dy / 100.0, length / 100.0, angle / 100.0);
    return s;
}
