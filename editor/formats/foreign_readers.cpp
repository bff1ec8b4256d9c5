/*
 * Turns embroidery files in several stitch formats into lists of points, with the y axis flipped
 * and a flag on each point for stitch, jump, trim, colour change or end, and fills a colour list
 * where the format carries one. The path functions open the file through WithFile and pass it to
 * the stream reader of the same format, which does the decoding. EXP, JEF and SEW share one record
 * reader and differ in how they classify escapes, while the other formats have their own loops.
 * Stream readers collect into local lists and append these to the caller's at the end, so a
 * refused file leaves the caller's lists as they were. The g_IsWhole checks work on raw bytes and
 * look for an end mark or a sufficient length without producing points.
 */
#include "formats/foreign_readers.h"

#include <algorithm>
#include <cstdio>

#include "formats/machine/tajima_records.h"

// Colours as 0xRRGGBB, indexed by the thread numbers of both JEF and SEW files. The length 79 is
// repeated as the modulus in g_JefThreadColor, so the two must change together.
const DWORD JEF_THREAD_TABLE[79] = {
    0x000000, 0x000000, 0xFFFFFF, 0xFFFF17, 0xFAA060, 0x5C7649, 0x40C030, 0x65C2C8, 0xAC80BE, 0xF5BCCB,
    0xFF0000, 0xC08000, 0x0000F0, 0xE4C35D, 0xA52A2A, 0xD5B0D4, 0xFCF294, 0xF0D0C0, 0xFFC000, 0xC9A480,
    0x9B3D4B, 0xA0B8CC, 0x7FC21C, 0xB9B9B9, 0xA0A0A0, 0x98D6BD, 0xB8F0F0, 0x368BA0, 0x4F83AB, 0x386A91,
    0x00206B, 0xE5C5CA, 0xF9676B, 0xE3311F, 0xE2A188, 0xB59474, 0xE4CF99, 0xE1CB00, 0xE1ADD4, 0xC3007E,
    0x80004B, 0xA060B0, 0xC04020, 0xCAE0C0, 0x899856, 0x00AA00, 0x218A21, 0x5DAE94, 0x4CBF8F, 0x007772,
    0x707070, 0xF2FFFF, 0xB15818, 0xCB8A07, 0xF7927B, 0x98692D, 0xA27148, 0x7B554A, 0x4F3946, 0x523A97,
    0x0000A0, 0x0096DE, 0xB2DD53, 0xFA8FBB, 0xDE649E, 0xB55066, 0x5E5747, 0x4C881F, 0xE4DC79, 0xCB8A1A,
    0xC6AA42, 0xECB02C, 0xF88040, 0xFFE505, 0xFA7A7A, 0x6BE000, 0x386CAE, 0xE3C4B4, 0xE3AC81,
};

COLORREF g_JefThreadColor(long long index)
{
    // The double modulus folds an index of either sign into 0..78: 79 gives 0, and -1 gives 78,
    // the last entry. A plain % would keep the minus sign and read before the table.
    const DWORD rgb = JEF_THREAD_TABLE[((index % 79) + 79) % 79];
    // COLORREF holds red in its low byte, the reverse of the table, so the channels are taken
    // apart and put back through RGB.
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Reads a signed 24-bit number, low byte first. Bytes FF FF FF make 0xFFFFFF, and since bit 23 is
// set 0x1000000 is taken off, giving -1.
double g_DecodePcsValue(const BYTE b[3])
{
    int v = b[0] | (b[1] << 8) | (b[2] << 16);
    if (v & 0x800000) v -= 0x1000000;
    return (double)v;
}

namespace {

int Signed8(int b) { return (int)(signed char)(BYTE)b; }
// The byte negated in 8 bits: 0x80 stays -128.
int Negated8(int b) { return (int)(signed char)(BYTE)(-b); }

// Opens the path, reads it with the stream form and closes it.
template <class Read>
int WithFile(const char* path, Read read)
{
    // A file that cannot be opened gives 0, the same result as a stream reader that refuses its
    // data.
    BIN_FILE* f = g_BinOpen(path, "rb");
    if (!f) return 0;
    const int r = read(f);
    g_BinClose(f);
    return r;
}

// The two displacement bytes of an escape; false at the end of the file.
bool ReadPair(BIN_FILE* f, int& a, int& b)
{
    a = g_BinReadByte(f);
    b = g_BinReadByte(f);
    return a >= 0 && b >= 0;
}

// The 2-byte records of EXP, JEF and SEW: one record, its displacement (y negated) and flag.
// Which escapes mean what differs per format.
enum class Escape { ColourChange, Stitch, Jump, Trim, End, Other };

// Returns true with one record in dx, dy and flag. False means either the end escape, with end
// set, or data that ran out, with end clear; dx and dy are then not to be used.
template <class Classify>
bool ReadTwoByteRecord(BIN_FILE* f, Classify classify, int& dx, int& dy, BYTE& flag, bool& end)
{
    end = false;
    int b0, b1;
    if (!ReadPair(f, b0, b1)) return false;
    flag = MD_STITCH;
    // Any first byte other than 0x80 is itself the x displacement, so a plain stitch takes two
    // bytes: 05 03 gives dx 5, dy -3.
    if (b0 != 0x80) {
        dx = Signed8(b0);
        dy = Negated8(b1);
        return true;
    }
    int c0, c1;
    switch (classify(b1)) {
    case Escape::ColourChange:
        flag = MD_COLOR_CHANGE;
        break;
    case Escape::Stitch:
        break;
    case Escape::Jump:
        flag = MD_JUMP_TRIM;
        break;
    case Escape::Trim:
        if (!ReadPair(f, c0, c1)) return false;
        // The pair after a trim is read to stay in step with the records, but its values are
        // dropped and the needle stays where it is.
        dx = dy = 0;
        flag = MD_TRIM;
        return true;
    case Escape::End:
        end = true;
        return false;
    case Escape::Other:
        // An unknown escape is taken as an ordinary stitch whose x byte 0x80 means -128. No
        // further pair is read, and ReachesTwoByteEnd has to step the same way.
        dx = -128;
        dy = Negated8(b1);
        return true;
    }
    // Colour change, stitch and jump escapes carry their displacement in the two bytes that
    // follow, making a four-byte record.
    if (!ReadPair(f, c0, c1)) return false;
    dx = Signed8(c0);
    dy = Negated8(c1);
    return true;
}

Escape JefEscape(int b1)
{
    // The odd test comes first, so every odd code is a colour change; SewEscape accepts just 0x01
    // for that.
    if (b1 & 1) return Escape::ColourChange;
    if (b1 == 0x02 || b1 == 0x04 || b1 == 0x06) return Escape::Jump;
    if (b1 == 0x10) return Escape::End;
    return Escape::Other;
}

Escape SewEscape(int b1)
{
    if (b1 == 0x01) return Escape::ColourChange;
    if (b1 == 0x02 || b1 == 0x04) return Escape::Jump;
    if (b1 == 0x10) return Escape::End;
    return Escape::Other;
}

// Whether the 2-byte records from start reach the end escape before the data runs out.
bool ReachesTwoByteEnd(const std::vector<BYTE>& d, size_t start, Escape (*classify)(int))
{
    size_t pos = start;
    while (pos + 2 <= d.size()) {
        const int b0 = d[pos], b1 = d[pos + 1];
        pos += 2;
        // A pair without the escape byte is a whole record, so a 0x10 in its second byte is not
        // mistaken for the end.
        if (b0 != 0x80) continue;
        switch (classify(b1)) {
        case Escape::End: return true;
        case Escape::Other: break;
        default: pos += 2; break;  // the escape's displacement pair
        }
    }
    return false;
}

// The caller must make sure that four bytes exist at this offset. The top byte is shifted as
// unsigned, and the cast to int then restores the sign: FF FF FF FF gives -1.
long long Int32At(const std::vector<BYTE>& d, size_t at)
{
    return (long long)(int)(d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | ((unsigned)d[at + 3] << 24));
}

}  // namespace

bool g_IsWholeJefFile(const std::vector<BYTE>& d)
{
    if (d.size() < 116) return false;
    const long long stitchOffset = Int32At(d, 0);
    // The stitches cannot begin before byte 116, where the colour list starts. An offset equal to
    // the size passes here but then finds no end escape.
    if (stitchOffset < 116 || stitchOffset > (long long)d.size()) return false;
    return ReachesTwoByteEnd(d, (size_t)stitchOffset, JefEscape);
}

// Stitch records start at the fixed offset 0x1D78; shorter data never enters the scan and is
// refused.
bool g_IsWholeSewFile(const std::vector<BYTE>& d) { return ReachesTwoByteEnd(d, 0x1D78, SewEscape); }

bool g_IsWholePcsFile(const std::vector<BYTE>& d)
{
    if (d.size() < 70) return false;
    const size_t count = d[68] | (d[69] << 8);
    // The header takes 70 bytes and each record 9, so a count of 2 needs at least 88 bytes. Bytes
    // beyond that are accepted.
    return count > 0 && 70 + 9 * count <= d.size();
}

bool g_IsWhole10oFile(const std::vector<BYTE>& d)
{
    // Steps by whole three-byte records, so an end code counts just in the first byte of a record
    // and not among the displacement bytes.
    for (size_t pos = 0; pos + 3 <= d.size(); pos += 3)
        if (d[pos] == 0x87 || d[pos] == 0x91 || d[pos] == 0xF8) return true;
    return false;
}

bool g_IsWholeTapFile(const std::vector<BYTE>& d)
{
    for (size_t pos = 0; pos + 3 <= d.size(); pos += 3)
        if (d[pos + 2] == 0xF3) return true;
    return false;
}

// No escape of this format maps to End, so reading runs until the data gives out. Displacements
// add up from 0, 0 into absolute points.
int g_ReadExpStream(BIN_FILE* f, CMdPointList& points)
{
    auto classify = [](int b1) {
        if (b1 & 1) return Escape::ColourChange;
        if (b1 == 0x02) return Escape::Stitch;
        if (b1 == 0x04 || b1 == 0x06) return Escape::Jump;
        if (b1 == 0x80) return Escape::Trim;
        return Escape::Other;
    };
    CMdPointList read;
    double x = 0, y = 0;
    int dx, dy;
    BYTE flag;
    bool end;
    while (ReadTwoByteRecord(f, classify, dx, dy, flag, end)) {
        x += dx;
        y += dy;
        read.AddTail(CMdPoint(x, y, flag));
    }
    points.AddTail(&read);
    return 1;
}

int g_ReadJefStream(BIN_FILE* f, CMdPointList& points, CMdColorList& colours)
{
    const long long size = (long long)f->data.size();
    if (size < 116) return 0;
    g_BinSeek(f, 0, SEEK_SET);
    const long long stitchOffset = g_BinReadInt32(f);
    g_BinSeek(f, 24, SEEK_SET);
    const long long count = g_BinReadInt32(f);
    // Checked before any colour is read, in 64-bit arithmetic so a huge count cannot overflow: 3
    // colours need 116 + 12 = 128 bytes.
    if (count < 0 || 116 + 4 * count > size || stitchOffset < 0 || stitchOffset > size) return 0;
    CMdColorList fileColours;
    g_BinSeek(f, 116, SEEK_SET);
    for (long long i = 0; i < count; ++i) fileColours.AddTail(g_JefThreadColor(g_BinReadInt32(f)));

    auto classify = JefEscape;
    g_BinSeek(f, stitchOffset, SEEK_SET);
    CMdPointList read;
    double x = 0, y = 0;
    int dx, dy;
    BYTE flag;
    bool end;
    while (ReadTwoByteRecord(f, classify, dx, dy, flag, end)) {
        x += dx;
        y += dy;
        read.AddTail(CMdPoint(x, y, flag));
    }
    points.AddTail(&read);
    colours.AddTail(&fileColours);
    return 1;
}

int g_ReadSewStream(BIN_FILE* f, CMdPointList& points, CMdColorList& colours)
{
    const long long size = (long long)f->data.size();
    if (size < 2) return 0;
    g_BinSeek(f, 0, SEEK_SET);
    const long long count = g_BinReadInt16(f);
    if (2 + 2 * count > size) return 0;
    CMdColorList fileColours;
    for (long long i = 0; i < count; ++i) fileColours.AddTail(g_JefThreadColor((short)g_BinReadInt16(f)));

    auto classify = SewEscape;
    CMdPointList read;
    // When the seek to the stitches fails, the colours are still handed over with no points and
    // the result is 1.
    if (g_BinSeek(f, 0x1D78, SEEK_SET) == 0) {
        double x = 0, y = 0;
        bool first = true, afterLong = false;
        int dx, dy;
        BYTE flag;
        bool end;
        while (ReadTwoByteRecord(f, classify, dx, dy, flag, end)) {
            // A move of 127 on an axis is a jump, and so is the record after it.
            const bool isLong = dx == 127 || dx == -127 || dy == 127 || dy == -127;
            // With x moves of 127, 40 and 10, the first two become jumps and the third stays a
            // stitch. A colour change keeps its flag, though its own displacement still counts for
            // the record after it.
            if (flag != MD_COLOR_CHANGE && (isLong || afterLong)) flag = MD_JUMP_TRIM;
            afterLong = isLong;
            x += dx;
            y += dy;
            // The first record only places the start.
            if (first) {
                first = false;
                // The displacement has already been added to x and y, so the next point starts
                // from the placed position; a long placement also makes the next record a jump.
                continue;
            }
            read.AddTail(CMdPoint(x, y, flag));
        }
        // A first jump (the placement record) stays a move: it sews nothing where it lands.
    }
    points.AddTail(&read);
    colours.AddTail(&fileColours);
    return 1;
}

int g_ReadPcsStream(BIN_FILE* f, CMdPointList& points, CMdColorList& colours)
{
    if (f->data.size() < 70) return 0;
    // The header's colour count, then 16 slots of red, green, blue and a byte that is not used.
    g_BinSeek(f, 2, SEEK_SET);
    // The cap keeps the loop within the 16 slots, which fill bytes 4 to 67, just ahead of the
    // record count at 68.
    const int colourCount = std::min(g_BinReadInt16(f), 16);
    CMdColorList fileColours;
    for (int i = 0; i < colourCount; ++i) {
        BYTE c[4];
        g_BinReadBytes(f, c, 4);
        fileColours.AddTail(RGB(c[0], c[1], c[2]));
    }
    g_BinSeek(f, 68, SEEK_SET);
    const int count = g_BinReadInt16(f);
    CMdPointList read;
    BYTE rec[9];
    // A file cut short ends the loop at the first incomplete record, and the points read so far
    // are kept.
    for (int i = 0; i < count && g_BinRead(f, rec, 9, 1) == 1; ++i) {
        if (i == 0) continue;  // read but not added
        if (rec[8] == 3) {
            // A colour change before any point has nowhere to be.
            if (!read.IsEmpty()) read.AddTail(CMdPoint(read.GetTail().x, read.GetTail().y, MD_COLOR_CHANGE));
            continue;
        }
        // Coordinates here are absolute positions, not displacements, so nothing is summed. A
        // stored x of 6 becomes 10, and y changes sign.
        read.AddTail(CMdPoint(g_DecodePcsValue(rec + 1) / 0.6, -g_DecodePcsValue(rec + 5) / 0.6, MD_STITCH));
    }
    points.AddTail(&read);
    colours.AddTail(&fileColours);
    return 1;
}

int g_Read10oStream(BIN_FILE* f, CMdPointList& points)
{
    CMdPointList read;
    double x = 0, y = 0;
    BYTE rec[3];
    bool first = true;
    while (g_BinRead(f, rec, 3, 1) == 1) {
        const BYTE c = rec[0];
        if (c == 0x87 || c == 0x91 || c == 0xF8) break;
        // Bit 0 marks a trim and bit 4 alone (beside the sign bits) a move: both lay no thread. A
        // first record 0x8A places the needle at the start and sews nothing there either.
        const bool placement = first && c == 0x8A;
        first = false;
        const bool move = (c & 1) || (c & 0x1F) == 0x10 || placement;
        // Colour change is tested before the move, because its bits 0 and 2 include the bit that
        // also marks a move.
        const BYTE flag = (c & 5) == 5 ? MD_COLOR_CHANGE : move ? MD_JUMP_TRIM : MD_STITCH;
        // The displacement bytes are unsigned sizes with their signs in the first byte. For 60 03
        // 05, bits 5 and 6 are both set, so x falls by 5 and y rises by 3.
        x += (c & 0x20) ? -(int)rec[2] : (int)rec[2];
        y -= (c & 0x40) ? -(int)rec[1] : (int)rec[1];
        read.AddTail(CMdPoint(x, y, flag));
    }
    points.AddTail(&read);
    return 1;
}

int g_ReadTapStream(BIN_FILE* f, CMdPointList& points)
{
    CMdPointList read;
    double x = 0, y = 0;
    BYTE rec[3];
    while (g_BinRead(f, rec, 3, 1) == 1) {
        int dx, dy;
        g_DecodeDstRecord(rec, dx, dy);
        BYTE flag = MD_STITCH;
        // The end code must be tested first: 0xF3 masked with 0xC3 gives 0xC3 and would otherwise
        // pass for a colour change.
        if (rec[2] == 0xF3) flag = MD_END;
        else if ((rec[2] & 0xC3) == 0x83) flag = MD_JUMP_TRIM;
        else if ((rec[2] & 0xC3) == 0xC3) flag = MD_COLOR_CHANGE;
        x += dx;
        y -= dy;
        read.AddTail(CMdPoint(x, y, flag));
        // The end record is added to the list before the loop stops, so the points finish with an
        // MD_END entry.
        if (flag == MD_END) break;
    }
    points.AddTail(&read);
    return 1;
}

int g_ReadXxxStream(BIN_FILE* f, CMdPointList& points, CMdColorList& colours)
{
    const long long size = (long long)f->data.size();
    if (size < 256) return 0;
    g_BinSeek(f, 39, SEEK_SET);
    const long long count = (short)g_BinReadInt16(f);
    g_BinSeek(f, 252, SEEK_SET);
    const long long end = g_BinReadInt32(f);
    // Stitch data runs from 256 up to end, and the colours start 6 bytes after it at four bytes
    // each. With no colours, nothing needs to follow the stitch data.
    if (end <= 0 || end > size || count < 0 || (count > 0 && end + 6 + 4 * count > size)) return 0;
    CMdColorList fileColours;
    g_BinSeek(f, end + 6, SEEK_SET);
    for (long long i = 0; i < count; ++i) {
        BYTE c[4];
        g_BinReadBytes(f, c, 4);
        // The first byte of each colour entry is skipped; red, green and blue are the other three.
        fileColours.AddTail(RGB(c[1], c[2], c[3]));
    }

    CMdPointList read;
    g_BinSeek(f, 256, SEEK_SET);
    double x = 0, y = 0;
    bool afterColourChange = false;
    while (g_BinTell(f) < end) {
        int b0, b1;
        if (!ReadPair(f, b0, b1)) break;
        int dx = 0, dy = 0;
        BYTE flag = MD_STITCH;
        if (b0 == 0x7D || b0 == 0x7E) {
            const int b2 = g_BinReadByte(f);
            const int w = g_BinReadInt16(f);
            if (b2 < 0 || w < 0) break;
            // A long move takes five bytes, with x split low byte first across b1 and b2. The cast
            // to short restores the sign: 38 FF makes 65336, which becomes -200.
            dx = (short)(b2 * 256 + b1);
            dy = (short)w;
            flag = MD_JUMP_TRIM;
        } else if (b0 == 0x7F) {
            if (b1 == 0x01 || b1 == 0x03) {
                // A jump, or a thread cut with the move after it: both carry their move in the
                // next two bytes and sew nothing.
                int c0, c1;
                if (!ReadPair(f, c0, c1)) break;
                dx = Signed8(c0);
                dy = Signed8(c1);
                flag = b1 == 0x01 ? MD_JUMP_TRIM : MD_TRIM;
            } else if (b1 == 0x00 || b1 == 0x02 || (b1 >= 0x04 && b1 <= 0x07) || b1 == 0x17 || b1 == 0x46) {
                // These codes add no point, and they also cancel the pending jump, so a stitch
                // after them is kept as a stitch.
                afterColourChange = false;
                continue;
            } else {
                // Every remaining code after 0x7F is a colour change without displacement,
                // recorded at the current position.
                flag = MD_COLOR_CHANGE;
            }
        } else {
            dx = Signed8(b0);
            dy = Signed8(b1);
            // The first ordinary record straight after a colour change becomes a jump, so no
            // thread is laid on the way to where the new colour starts.
            if (afterColourChange) flag = MD_JUMP_TRIM;
        }
        afterColourChange = flag == MD_COLOR_CHANGE;
        x += dx;
        y -= dy;
        read.AddTail(CMdPoint(x, y, flag));
    }
    points.AddTail(&read);
    colours.AddTail(&fileColours);
    return 1;
}

int g_ReadExpFile(const char* path, CMdPointList& points)
{
    return WithFile(path, [&](BIN_FILE* f) { return g_ReadExpStream(f, points); });
}

int g_ReadPcsFile(const char* path, CMdPointList& points, CMdColorList& colours)
{
    return WithFile(path, [&](BIN_FILE* f) { return g_ReadPcsStream(f, points, colours); });
}

int g_Read10oFile(const char* path, CMdPointList& points)
{
    return WithFile(path, [&](BIN_FILE* f) { return g_Read10oStream(f, points); });
}

int g_ReadTapFile(const char* path, CMdPointList& points)
{
    return WithFile(path, [&](BIN_FILE* f) { return g_ReadTapStream(f, points); });
}

int g_ReadJefFile(const char* path, CMdPointList& points, CMdColorList& colours)
{
    return WithFile(path, [&](BIN_FILE* f) { return g_ReadJefStream(f, points, colours); });
}

int g_ReadSewFile(const char* path, CMdPointList& points, CMdColorList& colours)
{
    return WithFile(path, [&](BIN_FILE* f) { return g_ReadSewStream(f, points, colours); });
}

int g_ReadXxxFile(const char* path, CMdPointList& points, CMdColorList& colours)
{
    return WithFile(path, [&](BIN_FILE* f) { return g_ReadXxxStream(f, points, colours); });
}
