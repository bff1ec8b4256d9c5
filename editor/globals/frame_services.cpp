#include "globals/frame_services.h"

#include "globals/settings.h"

namespace {

CFrameServices& Frameless()
{
    static CFrameServices none;
    return none;
}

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
    CString s;
    s.Format(g_nLanguange != 0 ? L"W=%0.2f H=%0.2f L=%0.2f A=%0.2f" : L"宽=%0.2f 高=%0.2f 长=%0.2f 角度=%0.2f", dx / 100.0,
             dy / 100.0, length / 100.0, angle / 100.0);
    return s;
}
