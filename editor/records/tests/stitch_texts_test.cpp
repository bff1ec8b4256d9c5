/*
 * Checks the text built for one stitch from its function code, attribute code, kind and needle,
 * plus a state argument that decides whether a sequin command is valid. Stitches are built by a
 * small helper, and the expected UTF-8 literals are converted before comparison. One test walks a
 * table of mixed cases, the other runs through the feed codes in order.
 */
#include "records/stitch_texts.h"

#include <gtest/gtest.h>

namespace {
// The casts keep the low eight bits, so arguments have to lie in 0 to 255. The needle counts from
// 0 while the text counts from 1: needle 4 reads as (5).
CStitchPos Stitch(int func, int attr, int kind, int needle = 0) {
    CStitchPos s;
    s.nFuncCode = (BYTE)func;
    s.nAttrCode = (BYTE)attr;
    s.nStitchKind = (BYTE)kind;
    s.nNeedle = (BYTE)needle;
    return s;
}
CString U(const char* s) { return CString::FromUtf8(s); }
}  // namespace

TEST(StitchTexts, FunctionSequinAndKindParts) {
    struct Case { CStitchPos s; int state; const char* expected; };
    const Case cases[] = {
        {Stitch(8, 0, 1, 0), 0, "换色(1) "},
        {Stitch(8, 0, 1, 4), 0, "换色(5) "},
        {Stitch(9, 0, 1), 1, "开金片(无效) "},
        {Stitch(11, 0, 1), 0, "开金片 "},
        {Stitch(10, 0, 1), 0, "关金片(无效) "},
        {Stitch(12, 0, 1), 1, "关金片 "},
        {Stitch(13, 0, 1), 0, "开雕刀 "},
        {Stitch(14, 0, 1), 0, "关雕刀 "},
        {Stitch(15, 0, 1), 0, "停止 "},
        {Stitch(16, 0, 1), 0, "起绣点 "},
        {Stitch(17, 0, 1), 0, "结束点 "},
        {Stitch(18, 0, 1), 0, "停针 "},
        {Stitch(7, 0, 1), 0, " "},
        // The sequin feed checks the state after the function part.
        {Stitch(10, 30, 1), 1, "关金片 送金片A(无效)"},
        {Stitch(9, 55, 1), 0, "开金片 送金片ABCD"},
        {Stitch(0, 32, 1), 0, " 送金片C(无效)"},
        {Stitch(0, 33, 1), 1, " 送金片D"},
        {Stitch(0, 23, 1), 0, " 入针"},
        {Stitch(0, 24, 1), 0, " 雕刀出"},
        {Stitch(0, 0, 2), 0, "  跳针"},
        {Stitch(0, 0, 4), 0, "  空针"},
        {Stitch(0, 0, 5), 0, "  空跳"},
        {Stitch(0, 0, 7), 0, "  (使用的)"},
        {Stitch(8, 0, 2), 0, "换色(1)  (跳针)"},
        {Stitch(15, 0, 3), 0, "停止  ((跳针))"},
        {Stitch(0, 23, 6), 0, " 入针 ((使用的))"},
    };
    // The expected strings include their separator spaces, so a space lost or added between parts
    // fails the comparison.
    for (const Case& c : cases)
        EXPECT_EQ(g_GetStitchFunctionText(&c.s, c.state), U(c.expected)) << c.expected;
}

TEST(StitchTexts, EveryFeedCodeHasItsDevices) {
    const char* names[] = {"A", "B", "C", "D"};
    for (int code = 30; code <= 33; ++code) {
        CStitchPos s = Stitch(0, code, 1);
        EXPECT_EQ(g_GetStitchFunctionText(&s, 1), U((std::string(" 送金片") + names[code - 30]).c_str()));
    }
    // The order is that of a binary count with A as the lowest bit, leaving out the single
    // devices: AB is 3, AC 5, BC 6, ABC 7, AD 9. Code 53 is index 8, which gives ACD.
    const char* combos[] = {"AB", "AC", "BC", "ABC", "AD", "BD", "ABD", "CD", "ACD", "BCD", "ABCD"};
    for (int code = 45; code <= 55; ++code) {
        CStitchPos s = Stitch(0, code, 1);
        EXPECT_EQ(g_GetStitchFunctionText(&s, 1), U((std::string(" 送金片") + combos[code - 45]).c_str()));
    }
    // Code 56 is one past the last combination, so just the separator space remains.
    CStitchPos none = Stitch(0, 56, 1);
    EXPECT_EQ(g_GetStitchFunctionText(&none, 0), L" ");
}
