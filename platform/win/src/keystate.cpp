/*
 * Answers key queries through one process-wide source function guarded by a lock, which queries
 * copy and installers swap.
 */
#include "afxkeystate.h"

#include <mutex>
#include <vector>

namespace {

std::mutex g_lock;
AfxKeyStateSource g_source;

}  // namespace

short GetKeyState(int nVirtKey)
{
    AfxKeyStateSource source;
    {
        // Only the copy is made under the lock, so a source may itself call AfxSetKeyStateSource
        // without deadlock.
        std::lock_guard<std::mutex> guard(g_lock);
        source = g_source;
    }
    return source && source(nVirtKey) ? (short)0x8000 : (short)0;
}

AfxKeyStateSource AfxSetKeyStateSource(AfxKeyStateSource source)
{
    std::lock_guard<std::mutex> guard(g_lock);
    AfxKeyStateSource old = std::move(g_source);
    g_source = std::move(source);
    return old;
}

CKeyStateOverride::CKeyStateOverride(std::initializer_list<int> keysDown)
{
    std::vector<int> down(keysDown);
    m_previous = AfxSetKeyStateSource([down](int vk) {
        for (int k : down)
            if (k == vk) return 1;
        return 0;
    });
}

CKeyStateOverride::~CKeyStateOverride()
{
    // Nested guards must end in reverse order, since each puts back the source it found.
    AfxSetKeyStateSource(std::move(m_previous));
}
