// The state of the keyboard's lock keys as the platform tells it: on X through the keyboard
// extension's named indicators. Where the platform tells nothing (no X display) every lock
// reads as off.
#pragma once

enum {
    LOCK_CAPS = 1,
    LOCK_NUM = 2,
    LOCK_SCROLL = 4,
};

// LOCK_ bits of the locks that are on.
int g_GetLockKeyStates();
