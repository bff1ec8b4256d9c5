#include "formats/pes_pec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "formats/machine_stitches.h"
#include "quorith/arrows.h"
#include "quorith/numbers.h"
#include "records/shape_painters.h"
#include "records/stitch_list_helpers.h"


const PEC_THREAD g_PecThreadTable[65] = {
    {RGB(0, 0, 0), "Unknown", ""},           {RGB(14, 31, 124), "Prussian Blue", ""},
    {RGB(10, 85, 163), "Blue", ""},          {RGB(0, 135, 119), "Teal Green", ""},
    {RGB(75, 107, 175), "Cornflower Blue", ""}, {RGB(237, 23, 31), "Red", ""},
    {RGB(209, 92, 0), "Reddish Brown", ""},  {RGB(145, 54, 151), "Magenta", ""},
    {RGB(228, 154, 203), "Light Lilac", ""}, {RGB(145, 95, 172), "Lilac", ""},
    {RGB(158, 214, 125), "Mint Green", ""},  {RGB(232, 169, 0), "Deep Gold", ""},
    {RGB(254, 186, 53), "Orange", ""},       {RGB(255, 255, 0), "Yellow", ""},
    {RGB(112, 188, 31), "Lime Green", ""},   {RGB(186, 152, 0), "Brass", ""},
    {RGB(168, 168, 168), "Silver", ""},      {RGB(125, 111, 0), "Russet Brown", ""},
    {RGB(255, 255, 179), "Cream Brown", ""}, {RGB(79, 85, 86), "Pewter", ""},
    {RGB(0, 0, 0), "Black", ""},             {RGB(11, 61, 145), "Ultramarine", ""},
    {RGB(119, 1, 118), "Royal Purple", ""},  {RGB(41, 49, 51), "Dark Gray", ""},
    {RGB(42, 19, 1), "Dark Brown", ""},      {RGB(246, 74, 138), "Deep Rose", ""},
    {RGB(178, 118, 36), "Light Brown", ""},  {RGB(252, 187, 197), "Salmon Pink", ""},
    {RGB(254, 55, 15), "Vermillion", ""},    {RGB(240, 240, 240), "White", ""},
    {RGB(106, 28, 138), "Violet", ""},       {RGB(168, 221, 196), "Seacrest", ""},
    {RGB(37, 132, 187), "Sky Blue", ""},     {RGB(254, 179, 67), "Pumpkin", ""},
    {RGB(255, 243, 107), "Cream Yellow", ""}, {RGB(208, 166, 96), "Khaki", ""},
    {RGB(209, 84, 0), "Clay Brown", ""},     {RGB(102, 186, 73), "Leaf Green", ""},
    {RGB(19, 74, 70), "Peacock Blue", ""},   {RGB(135, 135, 135), "Gray", ""},
    {RGB(216, 204, 198), "Warm Gray", ""},   {RGB(67, 86, 7), "Dark Olive", ""},
    {RGB(253, 217, 222), "Flesh Pink", ""},  {RGB(249, 147, 188), "Pink", ""},
    {RGB(0, 56, 34), "Deep Green", ""},      {RGB(178, 175, 212), "Lavender", ""},
    {RGB(104, 106, 176), "Wisteria Violet", ""}, {RGB(239, 227, 185), "Beige", ""},
    {RGB(247, 56, 102), "Carmine", ""},      {RGB(181, 75, 100), "Amber Red", ""},
    {RGB(19, 43, 26), "Olive Green", ""},    {RGB(199, 1, 86), "Dark Fuschia", ""},
    {RGB(254, 158, 50), "Tangerine", ""},    {RGB(168, 222, 235), "Light Blue", ""},
    {RGB(0, 103, 62), "Emerald Green", ""},  {RGB(78, 41, 144), "Purple", ""},
    {RGB(47, 126, 32), "Moss Green", ""},    {RGB(255, 204, 204), "Flesh Pink", ""},
    {RGB(255, 217, 17), "Harvest Gold", ""}, {RGB(9, 91, 166), "Electric Blue", ""},
    {RGB(240, 249, 112), "Lemon Yellow", ""}, {RGB(227, 243, 91), "Fresh Green", ""},
    {RGB(255, 153, 0), "Orange", ""},        {RGB(255, 240, 141), "Cream Yellow", ""},
    {RGB(255, 200, 200), "Applique", ""},
};


COLORREF g_PecThreadColor(BYTE index) { return g_PecThreadTable[index % 65].m_clrThread; }

namespace {

// Where the section's parts lie, from its start. The stitch records follow the 16 bytes of the
// block's head at 512: most writers begin them with a move to the first stitch, others with the
// first stitch itself, so nothing of them may be skipped.
constexpr size_t kColourCountAt = 48;
constexpr size_t kStitchesAt = 528;
// A PEC file has its section at offset 8.
constexpr size_t kPecSection = 8;

enum class Item { Move, ColourChange, End, Cut };

struct Move {
    int dx = 0, dy = 0;
    int firstX = -1, firstY = -1;  // the first byte of a 12-bit value, -1 for the 7-bit form
};

int Twelve(int first, int second)
{
    const int v = ((first & 0x0F) << 8) | second;
    return (v & 0x800) ? v - 0x1000 : v;
}

int Seven(int b) { return b < 64 ? b : b - 128; }

// The next item of the stitch data at pos; an item the data cannot hold whole is Cut and pos
// stays.
Item NextItem(const std::vector<BYTE>& d, size_t& pos, Move& m)
{
    const size_t size = d.size();
    if (size - pos < 2) return Item::Cut;
    const int b1 = d[pos], b2 = d[pos + 1];
    if (b1 == 0xFF && b2 == 0x00) {
        pos += 2;
        return Item::End;
    }
    if (b1 == 0xFE && b2 == 0xB0) {
        if (size - pos < 3) return Item::Cut;
        pos += 3;  // the byte after a colour change is skipped
        return Item::ColourChange;
    }
    size_t at = pos;
    m.firstX = m.firstY = -1;
    if (b1 & 0x80) {
        m.dx = Twelve(b1, b2);
        m.firstX = b1;
        at += 2;
    } else {
        m.dx = Seven(b1);
        at += 1;
    }
    if (at >= size) return Item::Cut;
    const int c = d[at];
    if (c & 0x80) {
        if (at + 1 >= size) return Item::Cut;
        m.dy = Twelve(c, d[at + 1]);
        m.firstY = c;
        at += 2;
    } else {
        m.dy = Seven(c);
        at += 1;
    }
    pos = at;
    return Item::Move;
}

// The flag of a 12-bit form's first byte: a jump (bit 0x10), else a trim (bit 0x20), else the
// flag it had. The trim moves and ends the part: the thread is cut however few moves follow.
BYTE FlagOf(int first, BYTE flag)
{
    if (first < 0) return flag;
    if (first & 0x10) return MD_JUMP;
    if (first & 0x20) return MD_TRIM;
    return flag;
}

// A first record with the jump or trim bit only brings the needle to the first stitch: nothing is
// sewn or cut before it, so it adds no point.
bool IsStartMove(bool first, BYTE flag) { return first && flag != MD_STITCH; }

long long Round64(double v) { return v >= 0 ? (long long)(v + 0.500001) : (long long)(v - 0.500001); }

template <class Read>
int WithFile(const char* path, Read read)
{
    BIN_FILE* f = g_BinOpen(path, "rb");
    if (!f) return 0;
    const int r = read(f);
    g_BinClose(f);
    return r;
}

}  // namespace

int g_ReadPecStream(BIN_FILE* f, CMdPointList& points, CMdColorList& colours)
{
    const std::vector<BYTE>& d = f->data;
    if (d.size() < kPecSection + kStitchesAt) return 0;
    CMdColorList fileColours;
    const int n = d[kPecSection + kColourCountAt];
    for (int i = 0; i <= n; ++i) fileColours.AddTail(g_PecThreadColor(d[kPecSection + kColourCountAt + 1 + i]));

    CMdPointList read;
    size_t pos = kPecSection + kStitchesAt;
    long long x = 0, y = 0;
    Move m;
    bool first = true;
    for (;;) {
        const Item item = NextItem(d, pos, m);
        const bool start = first;
        first = false;
        if (item == Item::End || item == Item::Cut) break;
        if (item == Item::ColourChange) {
            if (!read.IsEmpty()) read.AddTail(CMdPoint(read.GetTail().x, read.GetTail().y, MD_COLOR_CHANGE));
            continue;
        }
        x += m.dx;
        y += m.dy;
        const BYTE flag = FlagOf(m.firstY, FlagOf(m.firstX, MD_STITCH));
        if (IsStartMove(start, flag)) continue;
        read.AddTail(CMdPoint((double)x, (double)y, flag));
    }
    f->pos = pos;
    points.AddTail(&read);
    colours.AddTail(&fileColours);
    return 1;
}

namespace {

bool StitchDataEnd(const std::vector<BYTE>& d, size_t section)
{
    if (section > d.size() || d.size() - section < kStitchesAt) return false;
    size_t pos = section + kStitchesAt;
    Move m;
    for (;;) {
        const Item item = NextItem(d, pos, m);
        if (item == Item::End) return true;
        if (item == Item::Cut) return false;
    }
}

}  // namespace

bool g_IsWholePesFile(const std::vector<BYTE>& d)
{
    if (d.size() < 12 || std::memcmp(d.data(), "#PES", 4) != 0) return false;
    const long long section = (long long)(int)(d[8] | (d[9] << 8) | (d[10] << 16) | ((unsigned)d[11] << 24));
    return section >= 0 && StitchDataEnd(d, (size_t)section);
}

bool g_IsWholePecFile(const std::vector<BYTE>& d)
{
    return d.size() >= 8 && std::memcmp(d.data(), "#PEC0001", 8) == 0 && StitchDataEnd(d, kPecSection);
}

int g_ReadPesStream(BIN_FILE* f, CPesBlockList& blocks)
{
    const std::vector<BYTE>& d = f->data;
    const long long size = (long long)d.size();
    if (size < 12) return 0;
    g_BinSeek(f, 8, SEEK_SET);
    const long long section = g_BinReadInt32(f);  // signed: a negative offset is refused
    if (section < 0 || section + (long long)kStitchesAt > size) return 0;
    const size_t p = (size_t)section;
    const int n = d[p + kColourCountAt];
    std::vector<int> indices;
    for (int i = 0; i <= n; ++i) indices.push_back(d[p + kColourCountAt + 1 + i]);

    CPesBlockList read;
    std::vector<PES_STITCH> current;
    size_t k = 0;
    auto close = [&]() {
        PES_BLOCK b;
        // Blocks past the index list have no thread of their own: "Unknown".
        b.m_nThread = k < indices.size() ? indices[k] : 0;
        ++k;
        b.m_clrThread = g_PecThreadColor((BYTE)b.m_nThread);
        b.m_nStitches = (int)current.size();
        b.m_listStitch.swap(current);
        current.clear();
        read.push_back(std::move(b));
    };
    size_t pos = p + kStitchesAt;
    long long x = 0, y = 0;
    Move m;
    bool first = true;
    for (;;) {
        const Item item = NextItem(d, pos, m);
        const bool start = first;
        first = false;
        if (item == Item::Move) {
            x += m.dx;
            y += m.dy;
            if (IsStartMove(start, FlagOf(m.firstY, FlagOf(m.firstX, MD_STITCH)))) continue;
            PES_STITCH s;
            s.x = (double)x;
            s.y = (double)y;
            s.m_byFlag = (m.firstX >= 0 || m.firstY >= 0) ? PES_LONG_MOVE : 0;
            s.m_byMove = FlagOf(m.firstY, FlagOf(m.firstX, MD_STITCH));
            current.push_back(s);
            continue;
        }
        close();
        if (item != Item::ColourChange) break;
    }
    f->pos = pos;
    for (PES_BLOCK& b : read) blocks.push_back(std::move(b));
    return 1;
}

int g_ReadPecFile(const char* path, CMdPointList& points, CMdColorList& colours)
{
    return WithFile(path, [&](BIN_FILE* f) { return g_ReadPecStream(f, points, colours); });
}

int g_ReadPesFile(const char* path, CPesBlockList& blocks)
{
    return WithFile(path, [&](BIN_FILE* f) { return g_ReadPesStream(f, blocks); });
}

int g_ConvertPesBlocks(const CPesBlockList& blocks, CStitchPosList& out, CList<int, int>& palette)
{
    CMachineStitchCollector collector;
    CList<int, int> colours;
    int needle = 0;
    // A block without stitches sews nothing: it takes no colour and changes none.
    size_t lastSewn = blocks.size();
    for (size_t b = 0; b < blocks.size(); ++b)
        if (!blocks[b].m_listStitch.empty()) lastSewn = b;
    long long x = 0, y = 0;
    for (size_t b = 0; b < blocks.size(); ++b) {
        const PES_BLOCK& block = blocks[b];
        if (block.m_listStitch.empty()) continue;
        colours.AddTail((int)block.m_clrThread);
        for (const PES_STITCH& st : block.m_listStitch) {
            if (!std::isfinite(st.x) || !std::isfinite(st.y)) return 0;
            x = Round64(st.x * MACHINE_UNITS_PER_STEP);
            y = Round64(st.y * MACHINE_UNITS_PER_STEP);
            CStitchPos stitch;
            // As the PEC import reads the flags: a jump or trim moves without sewing, a trim ends
            // the part; a long move without either is sewn, as in wide satin columns.
            g_SetForeignMoveKind(st.m_byMove, stitch);
            if (!collector.Add(x, y, stitch)) return 0;
        }
        // The change comes after the block's last stitch, where the needle stands, as in the PEC
        // import: that stitch is sewn all the same.
        if (b < lastSewn) {
            needle = needle >= 19 ? 0 : needle + 1;
            CStitchPos change;
            change.nFuncCode = 8;
            change.nNeedle = (BYTE)needle;
            if (!collector.Add(x, y, change)) return 0;
        }
    }
    if (collector.IsEmpty()) return 0;
    collector.TakeCentred(out);
    palette.AddTail(&colours);
    return 1;
}

CBitmap* g_DrawPesPreview(const CPesBlockList& blocks, CDC* dc, CRect rect, int* colourCount, int* stitchCount)
{
    // The frame must fit in ints: the same span as an import may have.
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    bool first = true;
    for (const PES_BLOCK& b : blocks)
        for (const PES_STITCH& s : b.m_listStitch) {
            if (!std::isfinite(s.x) || !std::isfinite(s.y)) return nullptr;
            if (first) {
                minX = maxX = s.x;
                minY = maxY = s.y;
                first = false;
            }
            minX = std::min(minX, s.x);
            maxX = std::max(maxX, s.x);
            minY = std::min(minY, s.y);
            maxY = std::max(maxY, s.y);
        }
    const double span = (double)MACHINE_SPAN_MAX / MACHINE_UNITS_PER_STEP;
    if (maxX - minX > span || maxY - minY > span || std::fabs(minX) > span || std::fabs(minY) > span) return nullptr;

    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    auto bitmap = std::make_unique<CBitmap>();
    CDC mem;
    if (!bitmap->CreateCompatibleBitmap(dc, width, height) || !mem.CreateCompatibleDC(dc)) return nullptr;
    CBitmap* oldBitmap = mem.SelectObject(bitmap.get());
    mem.FillSolidRect(0, 0, width, height, RGB(192, 192, 192));

    CList<CPoint, CPoint> all;
    for (const PES_BLOCK& b : blocks)
        for (const PES_STITCH& s : b.m_listStitch)
            all.AddTail(CPoint((int)g_FloatToInt(s.x), (int)g_FloatToInt(s.y)));
    const CRect frame = g_GetListBoundRect(all);

    CPen* oldPen = nullptr;
    std::unique_ptr<CPen> pen;
    POSITION q = all.GetHeadPosition();
    for (const PES_BLOCK& b : blocks) {
        auto next = std::make_unique<CPen>(PS_SOLID, 1, g_PecThreadColor((BYTE)b.m_nThread));
        CPen* previous = mem.SelectObject(next.get());
        if (!oldPen) oldPen = previous;
        pen = std::move(next);
        CList<CPoint, CPoint> block;
        for (size_t i = 0; i < b.m_listStitch.size(); ++i) block.AddTail(all.GetNext(q));
        if (block.IsEmpty()) continue;
        g_FitPointsToBox(width, height, frame, block);
        g_DrawPointPolyline(&mem, &block);
    }
    if (oldPen) mem.SelectObject(oldPen);
    mem.SelectObject(oldBitmap);
    mem.DeleteDC();

    // A block without stitches (a colour change before the first stitch) shows no thread.
    *colourCount = (int)std::count_if(blocks.begin(), blocks.end(),
                                      [](const PES_BLOCK& b) { return !b.m_listStitch.empty(); });
    *stitchCount = (int)all.GetCount();
    return bitmap.release();
}

CBitmap* g_GetPecPreviewBitmap(const CString& path, CDC* dc, CRect rect, int* colourCount, int* stitchCount)
{
    CMdPointList points;
    CMdColorList colours;
    if (!g_ReadPecFile(path.ToUtf8().c_str(), points, colours)) return nullptr;
    return g_DrawForeignPreview(points, &colours, dc, rect, colourCount, stitchCount);
}

CBitmap* g_GetPesPreviewBitmap(const CString& path, CDC* dc, CRect rect, int* colourCount, int* stitchCount)
{
    CPesBlockList blocks;
    if (!g_ReadPesFile(path.ToUtf8().c_str(), blocks)) return nullptr;
    return g_DrawPesPreview(blocks, dc, rect, colourCount, stitchCount);
}
