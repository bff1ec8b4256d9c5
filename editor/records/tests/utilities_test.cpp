/*
 * Checks number formatting, fixed-point decoding, ANSI conversion, list clean-up and the wait
 * helper. The list test counts living objects through a static counter, so a missed or doubled
 * delete shows as a value other than 0.
 */
#include "records/utilities.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

// Digits are cut toward zero, so -7.9 gives -7 and 0.99999 gives 0.99. A negative count means as
// many decimals as the value needs, and a count of 12 is held to ten.
TEST(Utilities, FormatDecimalCutsNeverRounds) {
    struct Case { double v; int decimals; const wchar_t* expected; };
    const Case cases[] = {
        {2.5, 3, L"2.500"},   {2.5, 0, L"2"},       {2.5, -1, L"2.5"},
        {0.99999, 2, L"0.99"}, {-1.25, -1, L"-1.25"}, {12.0, -1, L"12"},
        {12.34, -5, L"12.34"}, {1.5, 12, L"1.5000000000"}, {-7.9, 0, L"-7"},
        {123456789012345.0, -1, L"123456789012345"},
    };
    for (const Case& c : cases) EXPECT_EQ(g_FormatDecimal(c.v, c.decimals), c.expected) << c.v << " " << c.decimals;
}

// The upper 16 bits are a signed whole part and the lower 16 are divided by 65535, so 0xFFFF is
// exactly 1.0.
TEST(Utilities, FixedToDoubleUses65535) {
    EXPECT_DOUBLE_EQ(g_FixedToDouble((1 << 16) | 32768), 1.0 + 32768.0 / 65535.0);
    EXPECT_DOUBLE_EQ(g_FixedToDouble((int)0xFFFF0000u), -1.0);
    EXPECT_DOUBLE_EQ(g_FixedToDouble((int)0xFFFE8000u), -2.0 + 32768.0 / 65535.0);
    EXPECT_DOUBLE_EQ(g_FixedToDouble(0xFFFF), 1.0);
}

TEST(Utilities, AnsiConversionsUseTheChineseCodePage) {
    char buf[64];
    g_CStringToAnsi(CString::FromUtf8("绣A"), buf);
    // The literal is split because A is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_STREQ(buf, "\xD0\xE5" "A");

    CString out(L"old");
    g_AnsiToCString(out, "\xD0\xE5" "A");
    EXPECT_EQ(out, CString::FromUtf8("绣A"));
    g_AnsiToCString(out, "");
    EXPECT_TRUE(out.IsEmpty());

    // No ANSI form: the default character, and the rest stays aligned.
    g_CStringToAnsi(CString::FromUtf8("a\xF0\x9F\x98\x80" "b€c"), buf);
    // The character outside the 16-bit range must give one question mark, not two. The comparison
    // stops before the euro sign.
    EXPECT_EQ(std::string(buf).substr(0, 3), "a?b");
}

TEST(Utilities, BoundedAnsiConversionNeverSplitsACharacter) {
    char buf[4];
    // The filler makes a missing terminator visible.
    std::memset(buf, 'x', sizeof(buf));
    g_CStringToAnsi(CString::FromUtf8("A绣绣"), buf, 4);
    EXPECT_STREQ(buf, "A\xD0\xE5");
    // One byte is free before the terminator, too few for the two-byte character, so it is left
    // out whole.
    g_CStringToAnsi(CString::FromUtf8("AB绣"), buf, 4);
    EXPECT_STREQ(buf, "AB");
}

namespace {
struct Counted : CObject {
    static int alive;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
};
int Counted::alive = 0;
}  // namespace

TEST(Utilities, DeleteListObjectsDeletesAndEmpties) {
    CObList list;
    list.AddTail(new Counted);
    // A null entry must not stop the clean-up of the objects after it.
    list.AddTail((CObject*)nullptr);
    list.AddTail(new Counted);
    g_DeleteObListObjects(list);
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_TRUE(list.IsEmpty());

    CTypedPtrList<CPtrList, Counted*> typed;
    typed.AddTail(new Counted);
    g_DeletePtrListObjects(typed);
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_TRUE(typed.IsEmpty());
}

// The elapsed time has just a lower bound, because a wait may overrun. Zero and negative waits
// must return.
TEST(Utilities, WaitMilliseconds) {
    auto t0 = std::chrono::steady_clock::now();
    g_WaitMilliseconds(0);
    g_WaitMilliseconds(-5);
    g_WaitMilliseconds(20);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(20));
}
