#include "primitives/embroidery_shared.h"

#include "primitives/manual_run.h"
#include "primitives/nrvprimitive.h"
#include "primitives/run_object.h"

int g_HitTestPointByOutline(CNrvPrimitive* obj, DRAW_PARA* dp)
{
    return obj->HitTestOutline(dp);
}

int g_SwapStartEnd(CNrvPrimitive* obj)
{
    CTPoint start, end;
    obj->GetStartEndPoints(start, end);
    obj->SetStartEndPoints(end, start);
    obj->GetStitch()->Reverse();
    obj->UpdateLinks();
    return 1;
}

int g_CanSwapStartEnd(const CNrvPrimitive* obj)
{
    return obj->IsGenerated();
}

int g_GetRunKind(const CNrvPrimitive* obj)
{
    if (!obj) return 0;
    if (obj->GetObjectType() == RUN_OBJECT_TYPE) {
        if (auto* run = dynamic_cast<const CNrvPRun*>(obj)) return run->GetRunKind();
    } else if (obj->GetObjectType() == MANUAL_RUN_OBJECT_TYPE) {
        if (auto* manual = dynamic_cast<const CNrvPManualRun*>(obj)) return manual->GetRunKind();
    }
    return 0;
}
