/*
 * Asks the X server through Xkb for each lock's named indicator and collects the lit ones as bits
 * of one mask.
 */
#include "lock_keys.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

// Xlib last: its macros would clash with Qt's names.
#include <X11/XKBlib.h>

int g_GetLockKeyStates()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return 0;
    static const struct {
        const char* name;
        int bit;
    } kLocks[] = {{"Caps Lock", LOCK_CAPS}, {"Num Lock", LOCK_NUM}, {"Scroll Lock", LOCK_SCROLL}};
    int states = 0;
    for (const auto& lock : kLocks) {
        // With True the atom is looked up, not created, so an unknown name gives 0 and leaves that
        // lock off.
        const Atom atom = XInternAtom(display, lock.name, True);
        Bool on = False;
        if (atom != 0 && XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr) && on) states |= lock.bit;
    }
    return states;
}
