/*
 * Checks that GetKeyState answers from a replaceable source, and that a CKeyStateOverride hides
 * that source completely while in scope and then brings it back.
 */
#include <gtest/gtest.h>

#include "afxkeystate.h"

TEST(KeyState, OverrideHoldsOnlyItsKeysAndRestoresThePreviousSource)
{
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
    AfxSetKeyStateSource([](int vk) { return vk == VK_MENU; });
    {
        CKeyStateOverride keys{VK_CONTROL};
        // A key that is down reads as negative, since the high bit is set.
        EXPECT_LT(GetKeyState(VK_CONTROL), 0);
        EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
        EXPECT_EQ(GetKeyState(VK_MENU), 0);
    }
    EXPECT_LT(GetKeyState(VK_MENU), 0);
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
    AfxSetKeyStateSource({});
    EXPECT_EQ(GetKeyState(VK_MENU), 0);
}
