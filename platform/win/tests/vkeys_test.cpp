#include <gtest/gtest.h>

#include <Qt>

#include "afxvkeys.h"

TEST(VirtualKeys, QtKeysMapToTheCodesShortcutFilesStore)
{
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
