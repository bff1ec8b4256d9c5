/*
 * Pins down edge cases of the string and rectangle classes: searching and cutting, formatting,
 * conversion between UTF-16, UTF-8 and GBK, splitting into tokens, and rectangle containment,
 * union and intersection. The editing test changes one string step by step, so its expected texts
 * depend on the edits before them.
 */
#include <gtest/gtest.h>

#include "afx.h"

TEST(String, EditingMembers) {
    CString s(L"  Hello, World  ");
    s.Trim();
    EXPECT_TRUE(s == L"Hello, World");
    EXPECT_EQ(s.Find(L','), 5);
    EXPECT_EQ(s.Find(L"World"), 7);
    // Starting at 5 skips the o at index 4 and finds the one in World.
    EXPECT_EQ(s.Find(L"o", 5), 8);
    EXPECT_EQ(s.ReverseFind(L'o'), 8);
    EXPECT_TRUE(s.Left(5) == L"Hello");
    EXPECT_TRUE(s.Right(5) == L"World");
    // A count past the end is cut to what remains, and a start past the end gives an empty string.
    EXPECT_TRUE(s.Mid(7, 100) == L"World");
    EXPECT_TRUE(s.Mid(50) == L"");
    EXPECT_EQ(s.Replace(L"o", L"0"), 2);
    EXPECT_TRUE(s == L"Hell0, W0rld");
    s.MakeUpper();
    EXPECT_TRUE(s == L"HELL0, W0RLD");
    EXPECT_EQ(s.CompareNoCase(L"hell0, w0rld"), 0);
    EXPECT_LT(CString(L"a").Compare(L"b"), 0);
    CString t(L"x.nvd");
    EXPECT_TRUE(t.Mid(t.ReverseFind(L'.') + 1) == L"nvd");
    EXPECT_TRUE(CString(L"xxabcxx").Trim(L'x') == L"abc");
}

TEST(String, FormatTakesWideStrings) {
    CString s;
    // Here %s takes a wide string and %hs a narrow one; %5.2f pads 3.14 to five characters, hence
    // the space.
    s.Format(L"%d-%s-%c-%hs-%5.2f", 42, L"wide", L'c', "narrow", 3.14159);
    EXPECT_TRUE(s == L"42-wide-c-narrow- 3.14");
    s.AppendFormat(L"%%%x", 255);
    EXPECT_TRUE(s == L"42-wide-c-narrow- 3.14%ff");
}

TEST(String, Utf8AndAnsiEdges) {
    CString s = CString::FromUtf8("\xE4\xB8\xAD\xE6\x96\x87 ok");  // Chinese text
    // Six bytes make two characters, and the space, o and k bring the length to 5.
    EXPECT_EQ(s.GetLength(), 5);
    EXPECT_EQ(s.ToUtf8(), "\xE4\xB8\xAD\xE6\x96\x87 ok");
    std::string gbk = AfxUtf16ToAnsi(s.Utf16());
    EXPECT_EQ(gbk, "\xD6\xD0\xCE\xC4 ok");
    EXPECT_EQ(AfxAnsiToUtf16(gbk.data(), gbk.size()), s.Utf16());
    // A character without a GBK form becomes '?' and the rest stays in step.
    CString mixed(L"a\u20A9b");
    EXPECT_EQ(AfxUtf16ToAnsi(mixed.Utf16()), "a?b");
    // The invalid byte alone becomes '?'; the y after it survives.
    const char bad[] = {'x', (char)0xFF, 'y'};
    EXPECT_EQ(AfxAnsiToUtf16(bad, 3), std::u16string(u"x?y"));
}

TEST(String, Tokenize) {
    CString s(L"a;;b;c");
    int pos = 0;
    std::vector<std::wstring> parts;
    // The position turns -1 only when a call finds no token, so the final c is still collected.
    // The empty piece between the two semicolons is skipped.
    for (CString t = s.Tokenize(L";", pos); pos != -1; t = s.Tokenize(L";", pos)) parts.push_back(t.ToWide());
    EXPECT_EQ(parts, (std::vector<std::wstring>{L"a", L"b", L"c"}));
}

TEST(Rect, WinRules) {
    CRect r(10, 20, 30, 40);
    EXPECT_TRUE(r.PtInRect(CPoint(10, 20)));
    // The left and top edges belong to the rectangle, the right and bottom do not.
    EXPECT_FALSE(r.PtInRect(CPoint(30, 25)));
    EXPECT_FALSE(r.PtInRect(CPoint(15, 40)));
    CRect u;
    // An empty rectangle adds nothing; otherwise the union would stretch to the origin.
    u.UnionRect(&r, CRect(0, 0, 0, 0));
    EXPECT_EQ(u, r);
    u.UnionRect(CRect(0, 0, 5, 5), &r);
    EXPECT_EQ(u, CRect(0, 0, 30, 40));
    CRect i;
    EXPECT_FALSE(i.IntersectRect(CRect(0, 0, 10, 10), &r));
    EXPECT_TRUE(i.IsRectNull());
    CRect n(30, 40, 10, 20);
    // Right less than left counts as empty until NormalizeRect swaps the sides.
    EXPECT_TRUE(n.IsRectEmpty());
    n.NormalizeRect();
    EXPECT_EQ(n, r);
    EXPECT_EQ(r.CenterPoint(), CPoint(20, 30));
    r.InflateRect(1, 2);
    EXPECT_EQ(r, CRect(9, 18, 31, 42));
    // Red sits in the lowest byte, blue in the third.
    EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
    EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
}
