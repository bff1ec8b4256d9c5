/*
 * Checks that the measured ink height of a glyph grows in step with the font's em size, and that a
 * blank measures zero.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "glyph_outline.h"

namespace {

LOGFONT DejaVu(int height)
{
    LOGFONT lf{};
    lf.lfHeight = height;
    const wchar_t* name = L"DejaVu Sans";
    // Copied one character at a time because the face name's element type may differ from wchar_t.
    for (int i = 0; name[i]; ++i) lf.lfFaceName[i] = (decltype(lf.lfFaceName[0]))name[i];
    return lf;
}

}  // namespace

TEST(GlyphBlackBox, HeightFollowsTheEmSizeInWholeUnitsAndASpaceHasNone)
{
    // No real height is -1, so a call that succeeds without writing its result fails the
    // comparisons.
    int h100 = -1, h200 = -1, space = -1;
    ASSERT_TRUE(GetGlyphBlackBoxHeight(DejaVu(-100), 'H', h100));
    ASSERT_TRUE(GetGlyphBlackBoxHeight(DejaVu(-200), 'H', h200));
    // The capital's ink is about 0.73 em tall.
    EXPECT_NEAR(h100, 73, 2);
    EXPECT_NEAR(h200, 2 * h100, 2);
    ASSERT_TRUE(GetGlyphBlackBoxHeight(DejaVu(-100), ' ', space));
    EXPECT_EQ(space, 0);
}
