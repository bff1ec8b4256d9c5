/*
 * Hands every caller the same renderer, built on first use.
 */
#include "records/shaded_thread.h"

C3DView& g_GetShadedThreadView()
{
    static C3DView view;
    return view;
}
