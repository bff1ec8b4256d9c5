// The letters page's two samples from letter fonts written out by hand.
#include "../../../../libs/letters/tests/fontbuilder.h"

#include "dialogs/sheet/letters_page.h"

using namespace fontbuilder;

namespace {

// A stored glyph record: one cell, one path of one node at (10, 20), both box corners (10, 20).
Bytes OneNodeGlyph()
{
    Bytes r = Head(13);
    Append(r, {0x0C, 0x08, 0x00, 0x00});
    Append(r, {0x02, 0x1C, 0x00, 0x01, 0x00, 0x14, 0x00, 0x28, 0x00});
    Append(r, {0x5C, 0x20, 0x14, 0x00, 0x28, 0x00, 0x14, 0x00, 0x28, 0x00});
    return r;
}

}  // namespace

using LetterSamples = FontTest;

TEST_F(LetterSamples, FontsNamedHKSampleFromTheirFirstCharacters)
{
    const Bytes g = OneNodeGlyph();
    WriteFile(root / "letter" / "HKthai.let", LetFile({{"41", g}, {"e05", g}, {"e03", g}, {"e31", g}}));
    WriteFile(root / "letter" / "plain.let", LetFile({{"61", g}, {"44", g}, {"e01", g}}));
    UINT first = 0, second = 0;
    CPropertyFontDlg::ChooseSamples(CString(L"HKthai"), first, second);
    EXPECT_EQ(first, 0x0E03u);
    EXPECT_EQ(second, 0x0E05u);
    // Others: "A" else "a", then "d" else "D".
    CPropertyFontDlg::ChooseSamples(CString(L"plain"), first, second);
    EXPECT_EQ(first, (UINT)'a');
    EXPECT_EQ(second, (UINT)'D');
    CPropertyFontDlg::ChooseSamples(CString(L"missing"), first, second);
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(second, 0u);
}
