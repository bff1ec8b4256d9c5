#include "globals/frame_services.h"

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
