/*
 * Checks the translation between Qt keys and Windows virtual key codes in both directions. The
 * keypad flag is part of the key, as one Qt key can stand for two codes. Several Qt keys can also
 * share a code, so only the way from code to key and back is checked as a round trip.
 */
#include <gtest/gtest.h>

#include <Qt>

#include "afxvkeys.h"

TEST(VirtualKeys, QtKeysMapToTheCodesShortcutFilesStore)
{
    // The period shows the effect of the flag: 190 on the main keyboard, 110 on the keypad. An
    // unknown key gives 0.
    struct Row {
        int qt;
        int keypad;
        UINT vk;
    } rows[] = {
        {Qt::Key_Left, 0, 37},  {Qt::Key_Left, 1, 37},    {Qt::Key_Down, 0, 40},   {Qt::Key_Tab, 0, 9},
        {Qt::Key_Return, 0, 13}, {Qt::Key_Enter, 1, 13},  {Qt::Key_Escape, 0, 27}, {Qt::Key_Delete, 0, 46},
        {Qt::Key_A, 0, 'A'},    {Qt::Key_7, 0, '7'},      {Qt::Key_6, 1, 102},     {Qt::Key_2, 1, 98},
        {Qt::Key_Period, 0, 190}, {Qt::Key_Period, 1, 110}, {Qt::Key_Plus, 1, 107}, {Qt::Key_F5, 0, 0x74},
        {Qt::Key_unknown, 0, 0},
    };
    for (const Row& r : rows) EXPECT_EQ(AfxVirtualKeyFromQt(r.qt, r.keypad), r.vk) << std::hex << r.qt << " " << r.keypad;
}

TEST(VirtualKeys, CodesMapBackToTheirFirstQtKey)
{
    // Return and keypad Enter both map to 13, and the way back picks Return with the flag at 0.
    struct Row {
        UINT vk;
        int qt;
        int keypad;
    } rows[] = {
        {'J', Qt::Key_J, 0},        {'0', Qt::Key_0, 0},          {112, Qt::Key_F1, 0},      {123, Qt::Key_F12, 0},
        {9, Qt::Key_Tab, 0},        {13, Qt::Key_Return, 0},      {46, Qt::Key_Delete, 0},   {36, Qt::Key_Home, 0},
        {0xBB, Qt::Key_Equal, 0},   {107, Qt::Key_Plus, 1},       {109, Qt::Key_Minus, 1},   {102, Qt::Key_6, 1},
        {0, 0, 0},                  {0xFF, 0, 0},
    };
    for (const Row& r : rows) {
        // Starting at -1 shows whether the function sets the flag, which it must do even for codes
        // without a key.
        int keypad = -1;
        EXPECT_EQ(AfxQtKeyFromVirtualKey(r.vk, &keypad), r.qt) << r.vk;
        EXPECT_EQ(keypad, r.keypad) << r.vk;
        // Every code with a key goes back to itself.
        if (r.qt) EXPECT_EQ(AfxVirtualKeyFromQt(r.qt, keypad), r.vk) << r.vk;
    }
}
