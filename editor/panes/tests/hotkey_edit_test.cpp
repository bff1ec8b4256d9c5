#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <vector>

#include "panes/hotkey_edit.h"

namespace {

void EnsureApp()
{
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

}  // namespace

TEST(HotKeyEdit, ShiftThenAReportsModifiersThenTheKey)
{
    EnsureApp();
    CHotKeyEdit edit;
    std::vector<std::pair<int, int>> heard;  // (modifiers or key, which)
    edit.SetOwner(&edit, [&](BOOL key, BOOL mods) { heard.emplace_back(mods ? edit.m_nModifiers : edit.m_nVirtKey, key ? 1 : 0); });
    QTest::keyPress(&edit, Qt::Key_Shift);
    QTest::keyPress(&edit, Qt::Key_A);
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{4, 0}, {65, 1}}));
    EXPECT_TRUE(edit.text().isEmpty());
    // Ctrl with Alt held adds both; Tab and F10 are captured, not taken by the focus chain.
    QTest::keyPress(&edit, Qt::Key_Control, Qt::AltModifier);
    EXPECT_EQ(edit.m_nModifiers, 7);
    QTest::keyPress(&edit, Qt::Key_Tab);
    EXPECT_EQ(edit.m_nVirtKey, 9);
    QTest::keyPress(&edit, Qt::Key_F10);
    EXPECT_EQ(edit.m_nVirtKey, 121);

    // Without an owner the field types as any other.
    CHotKeyEdit plain;
    QTest::keyClick(&plain, Qt::Key_A);
    EXPECT_EQ(plain.text(), QStringLiteral("a"));
    EXPECT_EQ(plain.m_nVirtKey, 0);
}
