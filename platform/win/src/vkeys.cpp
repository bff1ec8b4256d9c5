/*
 * Translates between Qt keys and virtual-key codes in both directions, using arithmetic for
 * digits, letters and function keys and tables for the rest. Keypad codes are tried first either
 * way, because the keypad shares its Qt keys with the main keyboard and only the flag tells them
 * apart.
 */
#include "afxvkeys.h"

#include <Qt>

#include "afxkeystate.h"

namespace {

// One pairing, searched by qt in one direction and by vk in the other. Where rows share a vk, the
// first one decides the way back, so row order matters: VK_OEM_1 returns Key_Semicolon, not
// Key_Colon.
struct KeyRow {
    int qt;
    UINT vk;
};

// Keys whose code does not follow from a range below.
constexpr KeyRow kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},     {Qt::Key_Tab, VK_TAB},           {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},      {Qt::Key_Enter, VK_RETURN},      {Qt::Key_Shift, (UINT)VK_SHIFT},
    {Qt::Key_Control, (UINT)VK_CONTROL}, {Qt::Key_Alt, (UINT)VK_MENU}, {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},   {Qt::Key_Escape, VK_ESCAPE},     {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},       {Qt::Key_PageDown, VK_NEXT},     {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},          {Qt::Key_Left, VK_LEFT},         {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},        {Qt::Key_Down, VK_DOWN},         {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},      {Qt::Key_NumLock, VK_NUMLOCK},   {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Semicolon, VK_OEM_1},    {Qt::Key_Colon, VK_OEM_1},       {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},      {Qt::Key_Comma, VK_OEM_COMMA},   {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},    {Qt::Key_Underscore, VK_OEM_MINUS}, {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2},       {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},    {Qt::Key_AsciiTilde, VK_OEM_3},  {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},    {Qt::Key_Backslash, VK_OEM_5},   {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_BraceRight, VK_OEM_6},  {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
};

// The keypad's own codes; its arrows and editing keys keep the main codes.
constexpr KeyRow kKeypad[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},         {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL},    {Qt::Key_Slash, VK_DIVIDE},
};

}  // namespace

UINT AfxVirtualKeyFromQt(int qtKey, int keypadKey)
{
    if (keypadKey) {
        // Keypad 7 gives 0x60 + 7 = 0x67.
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return VK_NUMPAD0 + (UINT)(qtKey - Qt::Key_0);
        // A keypad key without a row here falls through to the main lookups, so keypad Enter still
        // gives VK_RETURN.
        for (const KeyRow& r : kKeypad)
            if (r.qt == qtKey) return r.vk;
    }
    // Qt numbers digits and capital letters by their ASCII values, and so do the virtual-key
    // codes, so these pass through unchanged.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return (UINT)qtKey;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return (UINT)qtKey;
    // F5 gives 0x70 + 4 = 0x74.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + (UINT)(qtKey - Qt::Key_F1);
    for (const KeyRow& r : kKeys)
        if (r.qt == qtKey) return r.vk;
    // Key_Exclam, for one, is in no range or table and ends here.
    return 0;
}

int AfxQtKeyFromVirtualKey(UINT virtualKey, int* keypad)
{
    // Cleared first, so main-keyboard and unknown codes both leave it at 0.
    if (keypad) *keypad = 0;
    if (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_NUMPAD0 + 9) {
        if (keypad) *keypad = 1;
        return Qt::Key_0 + (int)(virtualKey - VK_NUMPAD0);
    }
    // VK_ADD returns Key_Plus with the flag set, while VK_OEM_PLUS misses this table and later
    // returns Key_Equal without it. VK_DECIMAL returns Key_Period, even if the code was made from
    // Key_Comma.
    for (const KeyRow& r : kKeypad)
        if (r.vk == virtualKey) {
            if (keypad) *keypad = 1;
            return r.qt;
        }
    if (virtualKey >= '0' && virtualKey <= '9') return (int)virtualKey;
    if (virtualKey >= 'A' && virtualKey <= 'Z') return (int)virtualKey;
    // The upper bound is exclusive: F24 is 0x87, and 0x88 no longer matches.
    if (virtualKey >= VK_F1 && virtualKey < VK_F1 + 24) return Qt::Key_F1 + (int)(virtualKey - VK_F1);
    for (const KeyRow& r : kKeys)
        if (r.vk == virtualKey) return r.qt;
    return 0;
}

