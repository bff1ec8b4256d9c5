// Key states: whether Ctrl, Shift and the other keys are held down at this moment. The window
// layer installs the source that reads the keyboard; a test installs the state it wants. With no
// source installed no key is down.
#pragma once

#include <functional>
#include <initializer_list>

#include "afx.h"
#include "afxsettings.h"

constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;

// Answers non-zero while the key with this virtual-key code is down.
using AfxKeyStateSource = std::function<int(int nVirtKey)>;

// Negative (high bit set) while the key is down, else 0.
WIN_API short GetKeyState(int nVirtKey);
// Installs a source (an empty one restores "no key down") and returns the previous one.
WIN_API AfxKeyStateSource AfxSetKeyStateSource(AfxKeyStateSource source);

// For tests: the keys given are down, every other key is up, until the guard goes.
class WIN_API CKeyStateOverride {
public:
    CKeyStateOverride(std::initializer_list<int> keysDown);
    ~CKeyStateOverride();
    CKeyStateOverride(const CKeyStateOverride&) = delete;
    CKeyStateOverride& operator=(const CKeyStateOverride&) = delete;

private:
    AfxKeyStateSource m_previous;
};
