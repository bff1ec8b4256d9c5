/*
 * These tests hold the stitch preview to hand-worked bytes at three levels: decoding one 3-byte
 * record, walking a whole buffer into points, and drawing those points into a picture. Buffers are
 * built in memory as a 512-byte header plus records, handed to Decode, and checked through the
 * record count, the points and the extent before Render is called. Picture checks count pixels of
 * a pen colour instead of comparing whole images, so small changes of line drawing do not break
 * them. The last test goes through a real file, where Load takes the format from the name.
 */
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "formats/preview/stitch_preview.h"

namespace {

// One raw record and what it must decode to. The three bytes stand in file order, so the same
// position means different things by type: the flags are rec[0] in DSB and rec[2] in DSZ.
struct RecordCase {
    StitchFileType type;
    BYTE rec[3];
    // Checked apart from the move, because one record can carry both: the DSB bytes 89 02 00 are a
    // colour change that also moves up by 2.
    int kind;
    // Signed, with x growing to the right and y growing upwards. In DSZ the flag 0x40 turns x
    // round and 0x20 turns y round, so 05 07 40 gives -7 and 5, while 05 07 60 gives -7 and -5.
    int dx;
    int dy;
};

// Written out by hand from the three formats' rules.
const RecordCase kRecords[] = {
    // DST: control codes only with both move bytes 0.
    {STITCH_FILE_DST, {0x00, 0x00, 0x00}, STITCH_KIND_EMPTY, 0, 0},
    {STITCH_FILE_DST, {0x00, 0x00, 0x03}, STITCH_KIND_CODE_A, 0, 0},
    {STITCH_FILE_DST, {0x00, 0x00, 0x43}, STITCH_KIND_MOVE, 0, 0},
    {STITCH_FILE_DST, {0x00, 0x00, 0x83}, STITCH_KIND_CODE_B, 0, 0},
    {STITCH_FILE_DST, {0x00, 0x00, 0xC3}, STITCH_KIND_COLOR_CHANGE, 0, 0},
    {STITCH_FILE_DST, {0x00, 0x00, 0xF3}, STITCH_KIND_END, 0, 0},
    // x: b1 bit0 +1, bit2 +9; b2 bit2 +27; b3 bit2 +81 = 118. y: b1 bit6 -1; b2 bit4 -27; b3 bit4 -81.
    {STITCH_FILE_DST, {0x45, 0x14, 0x17}, STITCH_KIND_STITCH, 1 + 9 + 27 + 81, -1 - 27 - 81},
    {STITCH_FILE_DST, {0x0A, 0x0A, 0x08}, STITCH_KIND_STITCH, -1 - 9 - 3 - 27 - 81, 0},
    {STITCH_FILE_DST, {0xA0, 0xA0, 0x20}, STITCH_KIND_STITCH, 0, 1 + 9 + 3 + 27 + 81},
    {STITCH_FILE_DST, {0x01, 0x00, 0x83}, STITCH_KIND_JUMP, 1, 0},     // a code byte with a move is a jump
    {STITCH_FILE_DST, {0x00, 0x00, 0x84}, STITCH_KIND_JUMP, 81, 0},    // other b3 values are moves
    // DSB: flags, |dy|, |dx|.
    {STITCH_FILE_DSB, {0x80, 0x05, 0x07}, STITCH_KIND_MOVE, 7, 5},
    {STITCH_FILE_DSB, {0xE0, 0x05, 0x07}, STITCH_KIND_MOVE, -7, -5},
    {STITCH_FILE_DSB, {0x81, 0x00, 0x07}, STITCH_KIND_JUMP, 7, 0},
    {STITCH_FILE_DSB, {0x89, 0x02, 0x00}, STITCH_KIND_COLOR_CHANGE, 0, 2},
    {STITCH_FILE_DSB, {0x00, 0x00, 0x00}, STITCH_KIND_EMPTY, 0, 0},
    {STITCH_FILE_DSB, {0xE0, 0x00, 0x00}, STITCH_KIND_CODE_A, 0, 0},
    {STITCH_FILE_DSB, {0xE1, 0x00, 0x00}, STITCH_KIND_CODE_B, 0, 0},
    {STITCH_FILE_DSB, {0xF8, 0x00, 0x00}, STITCH_KIND_END, 0, 0},
    {STITCH_FILE_DSB, {0x88, 0x00, 0x00}, STITCH_KIND_COLOR_CHANGE, 0, 0},
    {STITCH_FILE_DSB, {0x80, 0x00, 0x00}, STITCH_KIND_STITCH, 0, 0},
    // DSZ: |dy|, |dx|, flags.
    {STITCH_FILE_DSZ, {0x05, 0x07, 0x00}, STITCH_KIND_MOVE, 7, 5},
    {STITCH_FILE_DSZ, {0x05, 0x07, 0x60}, STITCH_KIND_MOVE, -7, -5},
    {STITCH_FILE_DSZ, {0x05, 0x07, 0x40}, STITCH_KIND_MOVE, -7, 5},
    {STITCH_FILE_DSZ, {0x00, 0x07, 0x01}, STITCH_KIND_JUMP, 7, 0},
    {STITCH_FILE_DSZ, {0x03, 0x00, 0x09}, STITCH_KIND_COLOR_CHANGE, 0, 3},
    {STITCH_FILE_DSZ, {0x00, 0x00, 0x82}, STITCH_KIND_EMPTY, 0, 0},
    {STITCH_FILE_DSZ, {0x00, 0x00, 0x84}, STITCH_KIND_EMPTY, 0, 0},
    {STITCH_FILE_DSZ, {0x00, 0x00, 0x90}, STITCH_KIND_END, 0, 0},
    {STITCH_FILE_DSZ, {0x00, 0x00, 0x91}, STITCH_KIND_END, 0, 0},
    {STITCH_FILE_DSZ, {0x00, 0x00, 0xF3}, STITCH_KIND_END, 0, 0},  // this program's end record
    {STITCH_FILE_DSZ, {0x00, 0x00, 0x85}, STITCH_KIND_COLOR_CHANGE, 0, 0},
    {STITCH_FILE_DSZ, {0x00, 0x00, 0x8F}, STITCH_KIND_COLOR_CHANGE, 0, 0},
    {STITCH_FILE_DSZ, {0x00, 0x00, 0x83}, STITCH_KIND_STITCH, 0, 0},
    {STITCH_FILE_DSZ, {0x00, 0x00, 0x92}, STITCH_KIND_STITCH, 0, 0},
};

TEST(StitchPreviewDecoder, EveryCodeAndFlagGivesItsKindAndMove)
{
    for (const RecordCase& c : kRecords) {
        // Start values that no row expects, so a decoder that leaves a move unset for a control
        // code fails here instead of passing on a leftover 0.
        int dx = -999, dy = -999;
        const int kind = g_DecodeStitchPreviewRecord(c.type, c.rec, dx, dy);
        // The bytes are cast to int because a stream would print a BYTE as a character, and hex
        // matches the way the table is written.
        SCOPED_TRACE(testing::Message() << "type " << c.type << " record " << std::hex << (int)c.rec[0] << ' '
                                        << (int)c.rec[1] << ' ' << (int)c.rec[2]);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(dx, c.dx);
        EXPECT_EQ(dy, c.dy);
    }
}

TEST(StitchPreviewDecoder, TypeComesFromTheLastThreeCharacters)
{
    // Upper, mixed and lower case are all tried, since the extension's case must not matter; an
    // extension of another format gives STITCH_FILE_NONE.
    EXPECT_EQ(g_StitchFileTypeOf(L"/a/b.DST"), STITCH_FILE_DST);
    EXPECT_EQ(g_StitchFileTypeOf(L"x.Dsb"), STITCH_FILE_DSB);
    EXPECT_EQ(g_StitchFileTypeOf(L"x.dsz"), STITCH_FILE_DSZ);
    EXPECT_EQ(g_StitchFileTypeOf(L"x.pes"), STITCH_FILE_NONE);
}

// Puts 512 blanks in front of the records, the header length the decoder skips. It serves DSB and
// DSZ buffers as well, because only the records differ between the types.
std::vector<BYTE> DstFile(const std::vector<std::vector<BYTE>>& records)
{
    std::vector<BYTE> bytes(512, ' ');
    for (const auto& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
    return bytes;
}

// Counts the pixels of one colour by visiting each pixel. The top byte is masked off on both
// sides, so the alpha an image format reports does not influence the match.
int CountColour(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    return n;
}

const QRgb kGrey = qRgb(192, 192, 192);

TEST(StitchPreview, DrawsJumpsAndSkipsEmptyRecords)
{
    // DSZ: up 10, an empty code, up 10, jump right 9, the end code, a stray byte.
    std::vector<BYTE> file = DstFile({{0x0A, 0x00, 0x80}, {0x00, 0x00, 0x82}, {0x0A, 0x00, 0x80}, {0x00, 0x09, 0x81},
                                      {0x00, 0x00, 0x90}});
    // A single byte cannot fill a 3-byte record, and it also lies behind the end code, so it must
    // not add a sixth record.
    file.push_back(0x55);
    CStitchPreview preview;
    preview.Decode(STITCH_FILE_DSZ, file.data(), file.size());
    // An ASSERT, because the lines below index the points up to 3 and would read past the end if
    // records were missing. The end record is counted too.
    ASSERT_EQ(preview.RecordCount(), 5);
    EXPECT_EQ(preview.Points()[1].kind, STITCH_KIND_EMPTY);
    // The empty record keeps its place in the list but moves nothing: y runs 10, 10, 20.
    EXPECT_EQ(preview.Points()[2].y, 20);
    EXPECT_EQ(preview.Points()[3].x, 9);
    EXPECT_EQ(preview.Points()[3].kind, STITCH_KIND_JUMP);
    const STITCH_EXTENT e = preview.Extent();
    EXPECT_EQ(e.minX, 0);
    EXPECT_EQ(e.maxX, 9);
    // The extent begins at the point the first record reaches, not at the origin: the y values are
    // 10, 10, 20, 20, 20, so the minimum is 10 and not 0.
    EXPECT_EQ(e.minY, 10);
    EXPECT_EQ(e.maxY, 20);
    QImage image;
    ASSERT_TRUE(preview.Render(60, 60, kGrey, image));
    EXPECT_EQ(preview.ColorChanges(), 0);
    EXPECT_GT(CountColour(image, g_StitchPreviewPens[0]), 0);
}

// What a writer leaves behind the end record is not the design: the preview stops where opening
// stops, so records there that read as colour changes and moves add no colour and no line.
TEST(StitchPreview, StopsAtTheEndRecordAsOpeningDoes)
{
    // Each row gives the same design in another format: up moves by 10, change switches colour,
    // end closes the design, and after is what follows it.
    struct Case {
        StitchFileType type;
        std::vector<BYTE> up, change, end, after;
    } cases[] = {
        {STITCH_FILE_DST, {0xA0, 0x00, 0x03}, {0x00, 0x00, 0xC3}, {0x00, 0x00, 0xF3}, {0x00, 0x00, 0xC3}},
        {STITCH_FILE_DSB, {0x80, 0x0A, 0x00}, {0x88, 0x00, 0x00}, {0xF8, 0x00, 0x00}, {0x89, 0x0A, 0x05}},
        {STITCH_FILE_DSZ, {0x0A, 0x00, 0x80}, {0x00, 0x00, 0x86}, {0x00, 0x00, 0x90}, {0x0A, 0x05, 0x89}},
        // Other writers' DSZ end codes: the sign bits or bit 0 beside 0x90.
        {STITCH_FILE_DSZ, {0x0A, 0x00, 0x80}, {0x00, 0x00, 0x86}, {0x00, 0x00, 0xD1}, {0x0A, 0x05, 0x89}},
        // This program's DSZ end record, as in DST.
        {STITCH_FILE_DSZ, {0x0A, 0x00, 0x80}, {0x00, 0x00, 0x86}, {0x00, 0x00, 0xF3}, {0x0A, 0x05, 0x89}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " end " << std::hex << (int)c.end[2]);
        std::vector<std::vector<BYTE>> records = {c.up, c.up, c.change, c.up, c.up, c.end};
        std::vector<BYTE> file = DstFile(records);
        // If decoding ran on, the DSB and DSZ tails, each moving by 5 and 10, would take x to 40
        // and y to 120. The DST tail has no move, so there only the record count and the colour
        // changes would show it.
        for (int i = 0; i < 8; ++i) file.insert(file.end(), c.after.begin(), c.after.end());
        CStitchPreview preview;
        preview.Decode(c.type, file.data(), file.size());
        // Four moves, one colour change and the end record itself.
        EXPECT_EQ(preview.RecordCount(), 6);
        EXPECT_EQ(preview.Extent().maxX, 0);
        EXPECT_EQ(preview.Extent().maxY, 40);
        QImage image;
        ASSERT_TRUE(preview.Render(60, 60, kGrey, image));
        EXPECT_EQ(preview.ColorChanges(), 1);
    }
}

TEST(StitchPreview, OneColourChangeDrawsGreenThenBlue)
{
    // Up twice in green, change, then right and up in blue.
    const std::vector<BYTE> up{0x20, 0x20, 0x03};   // +9 +27: y 36
    // The path goes through (0, 36), (0, 72), (36, 72) and (36, 108). Green covers 36 units of the
    // extent and blue 72, which is why the pixel threshold for blue is twice that for green.
    const std::vector<BYTE> right{0x04, 0x04, 0x03};  // +9 +27: x 36
    std::vector<BYTE> file = DstFile({up, up, {0x00, 0x00, 0xC3}, right, up});
    CStitchPreview preview;
    preview.Decode(STITCH_FILE_DST, file.data(), file.size());
    QImage image;
    ASSERT_TRUE(preview.Render(80, 80, kGrey, image));
    EXPECT_EQ(preview.ColorChanges(), 1);
    EXPECT_GT(CountColour(image, qRgb(0, 255, 0)), 20);
    EXPECT_GT(CountColour(image, qRgb(0, 0, 255)), 40);
    // Two blocks use two pens; red is neither of them, so any red pixel would mean the pen moved
    // on more than once.
    EXPECT_EQ(CountColour(image, qRgb(255, 0, 0)), 0);
    // Green runs up the lower left, blue across the middle and up the right: the bottom middle stays grey.
    EXPECT_EQ(image.pixel(image.width() / 2, image.height() - 10) & 0xFFFFFF, kGrey & 0xFFFFFF);
}

TEST(StitchPreview, TwentyFirstBlockReusesTheFirstPen)
{
    // Twenty changes split the moves into 21 blocks, so the last one asks for pen index 20, which
    // has to wrap round to 0.
    std::vector<std::vector<BYTE>> records;
    for (int block = 0; block < 21; ++block) {
        records.push_back({0x20, 0x00, 0x03});  // up 9
        if (block < 20) records.push_back({0x00, 0x00, 0xC3});
    }
    // A last block long enough to see: 20 more up moves in pen 0.
    for (int i = 0; i < 20; ++i) records.push_back({0x20, 0x00, 0x03});
    std::vector<BYTE> file = DstFile(records);
    CStitchPreview preview;
    preview.Decode(STITCH_FILE_DST, file.data(), file.size());
    QImage image;
    ASSERT_TRUE(preview.Render(40, 400, kGrey, image));
    EXPECT_EQ(preview.ColorChanges(), 20);
    // The top of the picture is the 21st block: pen 0 again.
    int topGreen = 0;
    // The last block runs from y 180 to 369 in an extent from 9 to 369. That is more than the
    // upper half of the picture, so the first 100 rows show that block and none of the earlier
    // ones.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (g_StitchPreviewPens[0] & 0xFFFFFF)) ++topGreen;
    EXPECT_GT(topGreen, 50);
}

TEST(StitchPreview, NothingToDrawGivesNoPictureAndNoColourChanges)
{
    const std::vector<BYTE> headerOnly(512, ' ');
    // Moves to the right only: x reaches 18 while y stays 0, so the extent has no height and there
    // is nothing to scale.
    const std::vector<BYTE> flat = DstFile({{0x04, 0x00, 0x03}, {0x00, 0x00, 0xC3}, {0x04, 0x00, 0x03}});
    for (const std::vector<BYTE>* file : {&headerOnly, &flat}) {
        CStitchPreview preview;
        preview.Decode(STITCH_FILE_DST, file->data(), file->size());
        QImage image;
        EXPECT_FALSE(preview.Render(50, 50, kGrey, image));
        EXPECT_TRUE(image.isNull());
        // The flat design does contain a change record, yet the count stays 0 when Render refuses,
        // so callers must not read it as a property of the decoded records.
        EXPECT_EQ(preview.ColorChanges(), 0);
    }
    CStitchPreview small;
    // Shorter than the header. A record count worked out as size minus 512 without a check would
    // wrap round to a huge unsigned number.
    const BYTE few[10] = {};
    small.Decode(STITCH_FILE_DST, few, sizeof few);
    EXPECT_EQ(small.RecordCount(), 0);
}

TEST(StitchPreview, LoadRefusesWhatItCannotRead)
{
    const char* dir = std::getenv("NRV_TEST_OUTPUT");
    const std::string base = std::string(dir ? dir : "/tmp") + "/stitch_preview_load";
    CStitchPreview preview;
    EXPECT_FALSE(preview.Load(CString((base + "_missing.dst").c_str())));
    EXPECT_FALSE(preview.Load(CString((base + ".txt").c_str())));

    const std::string path = base + ".DSZ";
    const std::vector<BYTE> file = [] {
        std::vector<BYTE> b(512, ' ');
        // Two DSZ records and no end code: up 10, then a colour change that moves right 5 and up
        // 10, ending at (5, 20). The end of the data closes the design here.
        for (BYTE v : {0x0A, 0x00, 0x00, 0x0A, 0x05, 0x09}) b.push_back(v);
        return b;
    }();
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    ASSERT_TRUE(preview.Load(CString(path.c_str())));
    ASSERT_EQ(preview.RecordCount(), 2);
    EXPECT_EQ(preview.Points()[1].x, 5);
    EXPECT_EQ(preview.Points()[1].y, 20);
    EXPECT_EQ(preview.Points()[1].kind, STITCH_KIND_COLOR_CHANGE);
    std::remove(path.c_str());
}

}  // namespace
