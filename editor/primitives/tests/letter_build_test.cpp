// Building a text object's characters from a system font through the whole construction.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <vector>

#include "afxgdi.h"
#include "primitives/tests/letter_test_support.h"
#include "records/draw_para.h"

using namespace lettertest;

namespace {

constexpr int O = 6000000;

struct SystemText {
    QImage image{8, 8, QImage::Format_RGB32};
    CDC dc;
    DRAW_PARA dp;
    CNrvStyle style;
    SystemText()
    {
        dc.AttachImage(&image);
        dp.pDC = &dc;
        style.m_DefLetterPara.m_nFontType = 1;
        style.m_DefLetterPara.m_strFont = L"DejaVu Sans";
        style.m_DefLetterPara.m_nBaseline = LETTER_BASELINE_FIXED;
    }
    std::unique_ptr<CNrvPLetter> Build(const wchar_t* text, int mode, int height)
    {
        style.m_DefLetterPara.m_nFillType = (BYTE)mode;
        style.m_DefLetterPara.m_nHeight = height;
        auto baseline = Points({CTPoint(O, O), CTPoint(O + 100000, O)});
        return std::make_unique<CNrvPLetter>(&dp, &style, CString(text), baseline);
    }
};

int Height(CNrvPLetter& l)
{
    RECT rc;
    l.GetBounds(rc);
    return rc.bottom - rc.top;
}

}  // namespace

TEST(LetterBuild, SystemFontTextFollowsTheLetterHeightInEveryMode)
{
    SystemText t;
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        auto full = t.Build(L"Hi H", mode, 1200);
        auto half = t.Build(L"Hi H", mode, 600);
        ASSERT_EQ(full->GetCharacters().GetCount(), 4);
        EXPECT_EQ(full->GetBuildMode(), mode);
        EXPECT_EQ(full->GetCharacters().GetHead()->GetBuildMode(), mode);
        EXPECT_EQ(full->GetCharacters().GetAt(full->GetCharacters().FindIndex(2))->IsEmpty(), 1);
        EXPECT_GT(Height(*full), 10000);
        EXPECT_NEAR(2.0 * Height(*half), Height(*full), 0.02 * Height(*full));
        // Built, laid out and joined; no stitches until the generate command.
        EXPECT_EQ(full->GetStitchCount(), 0);
        full->GenerateStitchesForCommand();
        EXPECT_GT(full->GetStitchCount(), 0);
    }
}

TEST(LetterBuild, AnUnknownFontSourceOrAMissingDeviceBuildsNoCharacters)
{
    SystemText t;
    t.style.m_DefLetterPara.m_nFontType = 7;
    auto other = t.Build(L"Hi", 2, 1200);
    EXPECT_EQ(other->GetCharacters().GetCount(), 0);
    other->GenerateStitches();
    EXPECT_EQ(other->GetStitchCount(), 0);
    // Choosing a usable font source builds them.
    CLetterPara lp;
    CLetterParaData flags;
    flags.SetAll(0);
    lp.m_nFontType = 1;
    flags.m_bFontType = 1;
    other->ApplyLetterPara(&t.dp, lp, flags);
    EXPECT_EQ(other->GetCharacters().GetCount(), 2);

    t.style.m_DefLetterPara.m_nFontType = 1;
    t.dp.pDC = nullptr;
    EXPECT_EQ(t.Build(L"Hi", 2, 1200)->GetCharacters().GetCount(), 0);
}

// Where a glyph's corner is drawn with many tiny segments, pairing laid the column's rows a few
// hundredths of a millimetre apart: "Bobo" and "8&@" at 12 mm, built as columns, put 14 needle
// points within 0.1 mm of one spot with E-Stitch, 7 to 9 with Straight Line and 6 to 7 with Pattern
// Repeat Split. No needle point has more than 3 others within 0.1 mm, and no stitch has no length.
TEST(LetterBuild, ColumnLettersPunchNoSpotAgainAndAgain)
{
    SystemText t;
    for (const wchar_t* text : {L"Bobo", L"8&@"}) {
        auto letter = t.Build(text, WORD_BUILD_COLUMNS, 1200);
        for (int type : {4, 10, 11}) {
            SCOPED_TRACE(testing::Message() << CString(text).ToUtf8() << ", fill type " << type);
            CStitchFillType fill = t.style.m_DefFillType;
            fill.m_nStitchType = type;
            letter->SetFillType(fill);
            letter->GenerateStitchesForCommand();
            std::vector<CStitchPos> sewn;
            int zero = 0;
            for (POSITION p = letter->GetFirstStitchPosition(); p;) {
                CStitchPos s;
                letter->GetNextStitch(s, p);
                if (s.nStitchKind >= 2 && s.nStitchKind <= 5) continue;  // jumps and empty stitches
                if (!sewn.empty() && s.x == sewn.back().x && s.y == sewn.back().y && !s.nAttrCode && !s.nFuncCode) ++zero;
                sewn.push_back(s);
            }
            ASSERT_GT(sewn.size(), 300u);
            EXPECT_EQ(zero, 0);
            int most = 0;
            CStitchPos at;
            for (const CStitchPos& a : sewn) {
                int near = -1;
                for (const CStitchPos& b : sewn) near += std::hypot(double(b.x - a.x), double(b.y - a.y)) <= 100 ? 1 : 0;
                if (near > most) most = near, at = a;
            }
            EXPECT_LE(most, 3) << "others within 0.1 mm of " << at.x - O << "," << at.y - O;
        }
    }
}
