/*
 * Pins the bytes of the DST stitch record and of the 512-byte Tajima header. The record tests go
 * from a move to bytes and back: fixed cases tie each digit to its bit, then a sweep covers the
 * full range on both axes. The header tests format a filled struct and compare the result with
 * literal text, first with values that fit their fields, then with ones that don't.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/machine/tajima_records.h"

namespace {

std::vector<BYTE> Rec(int dx, int dy, BYTE control = 0)
{
    // Left uninitialised, so the comparisons also depend on the encoder writing all three bytes
    // itself.
    BYTE r[3];
    g_EncodeDstRecord(dx, dy, control, r);
    return {r[0], r[1], r[2]};
}

std::string Header(const TAJIMA_HEADER& h)
{
    BYTE out[TAJIMA_HEADER_SIZE];
    g_FormatTajimaHeader(h, out);
    // The length is passed because the buffer has no terminating null.
    return std::string(reinterpret_cast<const char*>(out), TAJIMA_HEADER_SIZE);
}

// The header text as the layout table has it, blanks after it.
std::string Expected(const std::string& text)
{
    // Padding to 512 would hide a miscounted literal, so its length is checked first: the fields
    // and the closing 0x1A take 125 bytes.
    EXPECT_EQ(text.size(), 125u);
    return text + std::string(512 - text.size(), ' ');
}

}  // namespace

// One record per weight and sign and axis, from the bit table.
TEST(DstRecord, EachDigitHasItsBit)
{
    // Each axis is a sum of 1, 3, 9, 27 and 81, each added, subtracted or left out. So 121 uses
    // all five: 1 and 9 give 0x05 in the first byte, 3 and 27 give 0x05 in the second, 81 gives
    // 0x04 in the third.
    struct Case {
        int dx, dy;
        std::vector<BYTE> bytes;
    } cases[] = {
        {1, 0, {0x01, 0x00, 0x00}},    {-1, 0, {0x02, 0x00, 0x00}},   {3, 0, {0x00, 0x01, 0x00}},
        {-3, 0, {0x00, 0x02, 0x00}},   {9, 0, {0x04, 0x00, 0x00}},    {-9, 0, {0x08, 0x00, 0x00}},
        {27, 0, {0x00, 0x04, 0x00}},   {-27, 0, {0x00, 0x08, 0x00}},  {81, 0, {0x00, 0x00, 0x04}},
        {-81, 0, {0x00, 0x00, 0x08}},  {0, 1, {0x80, 0x00, 0x00}},    {0, -1, {0x40, 0x00, 0x00}},
        {0, 3, {0x00, 0x80, 0x00}},    {0, -3, {0x00, 0x40, 0x00}},   {0, 9, {0x20, 0x00, 0x00}},
        {0, -9, {0x10, 0x00, 0x00}},   {0, 27, {0x00, 0x20, 0x00}},   {0, -27, {0x00, 0x10, 0x00}},
        {0, 81, {0x00, 0x00, 0x20}},   {0, -81, {0x00, 0x00, 0x10}},
        {121, 0, {0x05, 0x05, 0x04}},  {-121, 0, {0x0A, 0x0A, 0x08}}, {0, 121, {0xA0, 0xA0, 0x20}},
        {0, -121, {0x50, 0x50, 0x10}},
        // 2 = 3 - 1; 5 = 9 - 3 - 1; 40 = 27 + 9 + 3 + 1; 41 = 81 - 27 - 9 - 3 - 1
        {2, 0, {0x02, 0x01, 0x00}},    {5, 0, {0x06, 0x02, 0x00}},    {40, 0, {0x05, 0x05, 0x00}},
        {41, 0, {0x0A, 0x0A, 0x04}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rec(c.dx, c.dy), c.bytes) << c.dx << "," << c.dy;
        int dx, dy;
        EXPECT_EQ(g_DecodeDstRecord(c.bytes.data(), dx, dy), 1);
        EXPECT_EQ(dx, c.dx);
        EXPECT_EQ(dy, c.dy);
    }
    // Bits already set stay set.
    BYTE r[3] = {0, 0, 0x83};
    // With 0 as last argument the value goes to the y bits: -81 is 0x10, and 0x83 | 0x10 = 0x93.
    g_EncodeDstValue(-81, r, 0);
    EXPECT_EQ(r[2], 0x93);
}

TEST(DstRecord, EveryPairRoundTrips)
{
    // Five three-way digits make 243 values, exactly -121 to 121, so each move has one encoding.
    for (int dx = -121; dx <= 121; ++dx)
        for (int dy = -121; dy <= 121; ++dy) {
            const std::vector<BYTE> r = Rec(dx, dy, 0x03);
            int x, y;
            g_DecodeDstRecord(r.data(), x, y);
            ASSERT_EQ(x, dx);
            ASSERT_EQ(y, dy);
            // The mask leaves out 0x3C, the four bits that hold the ±81 digits of both axes.
            ASSERT_EQ(r[2] & 0xC3, 0x03);
        }
}

TEST(TajimaHeader, LaidOutAsTheTable)
{
    TAJIMA_HEADER h;
    h.m_strName = CString(L"rose");
    h.m_nStitches = 1234;
    h.m_nColorChanges = 7;
    h.m_nRight = 120;
    h.m_nLeft = 5;
    h.m_nTop = 0;
    h.m_nBottom = 99999;
    // The sign has its own column before the five-place number, so -123 becomes "-  123".
    h.m_nEndX = -123;
    h.m_nEndY = 0;
    EXPECT_EQ(Header(h), Expected("LA:rose            \r"
                                  "ST:   1234\r"
                                  "CO:  7\r"
                                  "+X:  120\r-X:    5\r+Y:    0\r-Y:99999\r"
                                  "AX:-  123\rAY:+    0\rMX:+    0\rMY:+    0\r"
                                  "PD:******\r\x1A"));
}

TEST(TajimaHeader, LongValuesAndNames)
{
    TAJIMA_HEADER h;
    // Cut to 16 units; Latin-1 units as their byte, others an underscore.
    h.m_strName = CString::FromUtf16(u"abcdefgh\u00e9\u4e2d\u0001klmnopqrs", 20);
    h.m_nStitches = 123456789;  // past seven digits: the most the field says
    h.m_nColorChanges = 1234;   // keeps its leading digits
    h.m_nRight = 1234567;
    const std::string text = Header(h);
    // Eight letters, the é byte, two underscores and "klmno" fill the 16 places; the control
    // character is replaced too, though it is below 0x100.
    EXPECT_EQ(text.substr(0, 20), std::string("LA:abcdefgh\xE9__klmno\r"));
    EXPECT_EQ(text.substr(20, 11), "ST:9999999\r");
    EXPECT_EQ(text.substr(31, 7), "CO:123\r");
    EXPECT_EQ(text.substr(38, 9), "+X:12345\r");
    EXPECT_EQ(text[124], '\x1A');
}
