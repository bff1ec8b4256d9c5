/*
 * Reduces a picture's colours by counting its pixels in an octree keyed by the bits of red, green
 * and blue, folding deep nodes into their parents whenever there are too many leaves.
 * g_BuildColorTable runs the chain from picture to packed bitmap to tree to table, and sorts
 * before it merges near colours. g_FirstPalette takes the working colours from that table;
 * remapping and smoothing then change a picture in place. The tree lives as long as its
 * CQuantizer, so a second scan adds to the same counts.
 */
#include "image/quantizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "image/picture_file.h"

namespace {

// Copies the bytes out because a header field at an arbitrary byte address need not be aligned for
// a direct 32-bit read.
uint32_t Read32(const BYTE* p)
{
    uint32_t v;
    memcpy(&v, p, 4);
    return v;
}

uint16_t Read16(const BYTE* p)
{
    uint16_t v;
    memcpy(&v, p, 2);
    return v;
}

}  // namespace

bool g_ComparePixelCount(COLOR_COUNT a, COLOR_COUNT b) { return a.count > b.count; }

// Straight-line distance in RGB space, from 0 to about 441.7 (black to white); rgbReserved takes
// no part.
double g_ColorDistance(const RGBQUAD& a, const RGBQUAD& b)
{
    const double db = (double)a.rgbBlue - b.rgbBlue, dg = (double)a.rgbGreen - b.rgbGreen,
                 dr = (double)a.rgbRed - b.rgbRed;
    return std::sqrt(db * db + dg * dg + dr * dr);
}

bool g_SameColor(const RGBQUAD& a, const RGBQUAD& b)
{
    return a.rgbBlue == b.rgbBlue && a.rgbGreen == b.rgbGreen && a.rgbRed == b.rgbRed;
}

// The depth is capped at 8 because a colour byte has only eight bits to branch on. The leaf limit
// never goes below 16, however few colours are requested.
CQuantizer::CQuantizer(unsigned requested, unsigned depth)
    : m_nLeafLimit(std::max(requested, 16u)), m_nRequested(requested), m_nDepth(std::min(depth, 8u))
{
}

CQuantizer::~CQuantizer()
{
    if (m_pRoot) FreeTree(m_pRoot);
}

// Frees the children before the node and nulls the caller's pointer, so the slot in the parent
// reads as empty afterwards.
void CQuantizer::FreeTree(OCTREE_NODE*& node)
{
    if (!node) return;
    for (OCTREE_NODE*& c : node->apChild) FreeTree(c);
    delete node;
    node = nullptr;
}

int CQuantizer::ScanDib(const BYTE* dib, size_t size)
{
    if (!dib || size < 40) return 0;
    const uint32_t headerSize = Read32(dib);
    const int32_t width = (int32_t)Read32(dib + 4);
    const int32_t height = (int32_t)Read32(dib + 8);
    const unsigned bits = Read16(dib + 14);
    uint32_t colours = Read32(dib + 32);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) return 0;
    if (headerSize < 40 || width < 0 || height == INT32_MIN) return 0;
    // A table size of 0 means the full table for the depth.
    if (bits <= 8 && colours == 0) colours = 1u << bits;
    if (bits == 24) colours = 0;
    // The sign of the height only tells the row order. Rows are read as they are stored, so the
    // magnitude is enough.
    const long long rows = std::llabs((long long)height);
    // Rows are padded to four bytes: 3 pixels of 24 bits give (72 + 31) / 32 * 4 = 12 bytes, 9 of
    // them colour.
    const long long stride = ((long long)bits * width + 31) / 32 * 4;
    const long long tableAt = headerSize;
    const long long pixelsAt = tableAt + 4LL * colours;
    // The first test must come first: it keeps size - pixelsAt from being negative in the second.
    if (pixelsAt > (long long)size || stride * rows > (long long)size - pixelsAt) return 0;

    const BYTE* table = dib + tableAt;
    auto entry = [&](unsigned index) {
        // An index past the colour table counts as black instead of reading beyond the table.
        if (index >= colours) return InsertColor(0, 0, 0, 0);
        const BYTE* q = table + 4 * index;
        InsertColor(q[2], q[1], q[0], q[3]);
    };
    for (long long y = 0; y < rows; ++y) {
        const BYTE* row = dib + pixelsAt + y * stride;
        for (long long x = 0; x < width; ++x) {
            switch (bits) {
            case 24: InsertColor(row[x * 3 + 2], row[x * 3 + 1], row[x * 3], 0); break;
            case 8: entry(row[x]); break;
            // The high half of the byte is the left pixel of the pair; with 1 bit per pixel, the
            // top bit is likewise the leftmost.
            case 4: entry((x % 2 == 0) ? (row[x / 2] >> 4) : (row[x / 2] & 0x0F)); break;
            default: entry((row[x / 8] >> (7 - x % 8)) & 1); break;
            }
            while (m_nLeaves > m_nLeafLimit) MergeDeepestNode();
        }
    }
    return 1;
}

// Walks from the root, making missing nodes on the way, and adds the pixel to the first leaf it
// meets. That leaf lies at m_nDepth, or higher up where MergeDeepestNode has already folded a
// branch. New inner nodes are linked into their level's list, where merging finds them.
void CQuantizer::InsertColor(BYTE r, BYTE g, BYTE b, BYTE a)
{
    OCTREE_NODE** slot = &m_pRoot;
    for (unsigned level = 0;; ++level) {
        if (!*slot) {
            auto* node = new OCTREE_NODE;
            if (level == m_nDepth) {
                node->bLeaf = 1;
                ++m_nLeaves;
            } else {
                node->pNextReducible = m_levelLists[level];
                m_levelLists[level] = node;
            }
            *slot = node;
        }
        OCTREE_NODE* node = *slot;
        if (node->bLeaf) {
            ++node->nPixels;
            node->nRedSum += r;
            node->nGreenSum += g;
            node->nBlueSum += b;
            node->nAlphaSum += a;
            return;
        }
        const int shift = 7 - (int)level;
        // One bit of each channel, highest first, picks the child. For red 200, green 100, blue 50
        // the root's child is 4 (bits 1, 0, 0) and the next level's is 6 (bits 1, 1, 0).
        const int index = (((r >> shift) & 1) << 2) | (((g >> shift) & 1) << 1) | ((b >> shift) & 1);
        slot = &node->apChild[index];
    }
}

// Turns one inner node of the deepest level that has any into a leaf holding its children's
// totals. With no inner nodes further down, all its children are leaves, so no subtree's counts
// are lost when they are freed.
void CQuantizer::MergeDeepestNode()
{
    int level = (int)m_nDepth - 1;
    while (level > 0 && !m_levelLists[level]) --level;
    if (level < 0 || !m_levelLists[level]) return;
    OCTREE_NODE* node = m_levelLists[level];
    // The node must leave the list as it becomes a leaf, or it would be picked for merging again.
    m_levelLists[level] = node->pNextReducible;
    unsigned children = 0;
    for (OCTREE_NODE*& c : node->apChild) {
        if (!c) continue;
        node->nPixels += c->nPixels;
        node->nRedSum += c->nRedSum;
        node->nGreenSum += c->nGreenSum;
        node->nBlueSum += c->nBlueSum;
        node->nAlphaSum += c->nAlphaSum;
        FreeTree(c);
        ++children;
    }
    node->bLeaf = 1;
    // The children go and one leaf comes: three children lower the count by 2. A single child
    // leaves it unchanged, which is why ScanDib repeats the merge until the limit holds.
    m_nLeaves -= children - 1;
}

void CQuantizer::CollectLeaves(const OCTREE_NODE* node, std::vector<COLOR_COUNT>& out)
{
    if (!node) return;
    if (node->bLeaf) {
        // Colours of five pixels or fewer are dropped, so a tiny picture can give an empty table.
        if (node->nPixels <= 5) return;
        auto avg = [&](uint64_t sum) {
            // Adding a half makes the cast round to nearest: a sum of 1023 over 6 pixels is 170.5,
            // which becomes 171.
            const float v = (float)sum / (float)node->nPixels + 0.5f;
            return (BYTE)std::min(255.0f, v);
        };
        COLOR_COUNT e;
        e.color.rgbRed = avg(node->nRedSum);
        e.color.rgbGreen = avg(node->nGreenSum);
        e.color.rgbBlue = avg(node->nBlueSum);
        e.color.rgbReserved = avg(node->nAlphaSum);
        e.count = (int)node->nPixels;
        out.push_back(e);
        return;
    }
    for (const OCTREE_NODE* c : node->apChild) CollectLeaves(c, out);
}

void CQuantizer::FillPalette(std::vector<COLOR_COUNT>& out) const { CollectLeaves(m_pRoot, out); }

// An earlier entry absorbs later ones nearer than 15 and keeps its own colour, not an average, so
// the table should arrive with the largest counts first. Grey 10 absorbs grey 18 (distance 13.9)
// but not grey 19 (15.6).
void g_MergeNearColors(std::vector<COLOR_COUNT>& table)
{
    for (size_t k = 0; k < table.size(); ++k) {
        for (size_t j = k + 1; j < table.size(); ++j) {
            if (g_ColorDistance(table[k].color, table[j].color) < 15.0) {
                table[k].count += table[j].count;
                table[j].color = table[k].color;
                // A count of 0 marks the entry as absorbed; it adds nothing if met again and is
                // erased below.
                table[j].count = 0;
            }
        }
    }
    table.erase(std::remove_if(table.begin(), table.end(), [](const COLOR_COUNT& e) { return e.count == 0; }),
                table.end());
    // The counts have grown, so the order has to be restored.
    std::stable_sort(table.begin(), table.end(), g_ComparePixelCount);
}

// Appends the colours whose share of the counted pixels is strictly above minShare. The palette is
// not cleared here, and the total leaves out pixels the table has dropped.
void g_SelectDominantColors(const std::vector<COLOR_COUNT>& table, double minShare, std::vector<COLOR_COUNT>& palette)
{
    double total = 0;
    for (const COLOR_COUNT& e : table) total += e.count;
    if (total <= 0) return;
    for (const COLOR_COUNT& e : table)
        if (e.count / total > minShare) palette.push_back(e);
    std::stable_sort(palette.begin(), palette.end(), g_ComparePixelCount);
}

void g_RemapToPalette(fipWinImage& image, const std::vector<COLOR_COUNT>& palette, int n)
{
    if (!image.isValid() || palette.empty()) return;
    // With n of 1 or less, every pixel takes palette[0].
    n = std::min(n, (int)palette.size());
    const unsigned w = image.getWidth(), h = image.getHeight();
    // The choice depends on the colour alone: each colour is looked up once.
    std::unordered_map<uint32_t, size_t> chosen;
    for (unsigned x = 0; x < w; ++x) {
        for (unsigned y = 0; y < h; ++y) {
            RGBQUAD c{};
            image.getPixelColor(x, y, &c);
            // The key can leave out rgbReserved because g_ColorDistance ignores it too.
            const uint32_t key = (uint32_t)c.rgbRed << 16 | (uint32_t)c.rgbGreen << 8 | c.rgbBlue;
            if (auto it = chosen.find(key); it != chosen.end()) {
                RGBQUAD known = palette[it->second].color;
                image.setPixelColor(x, y, &known);
                continue;
            }
            size_t best = 0;
            double bestDist = g_ColorDistance(c, palette[0].color);
            if (bestDist != 0 && n >= 2) {
                for (int i = 1; i < n; ++i) {
                    const double d = g_ColorDistance(c, palette[(size_t)i].color);
                    // Strictly less, so on equal distances the earlier palette entry wins.
                    if (d < bestDist) best = (size_t)i, bestDist = d;
                    if (d == 0) break;
                }
            }
            chosen.emplace(key, best);
            RGBQUAD pick = palette[best].color;
            image.setPixelColor(x, y, &pick);
        }
    }
}

// Gives each pixel the most frequent colour of an n by n window, leaving a border of n / 2 pixels
// untouched. For n = 3 the window runs from one pixel before to one after; n = 1 changes nothing,
// as a single pixel has no rival colour.
void g_MajorityFilter(fipWinImage& image, int n)
{
    if (!image.isValid() || n < 1) return;
    const long long w = image.getWidth(), h = image.getHeight(), half = n / 2;
    struct Tally {
        RGBQUAD color;
        int count;
    };
    std::vector<Tally> tally;
    tally.reserve((size_t)n * (size_t)n);
    for (long long x = half; x < w - half; ++x) {
        for (long long y = half; y < h - half; ++y) {
            tally.clear();
            for (long long wx = x - 1; wx <= x + n - 2; ++wx) {
                for (long long wy = y - 1; wy <= y + n - 2; ++wy) {
                    // The border does not keep every window inside: for n = 5 the last column
                    // handled is w - 3, whose window reaches column w.
                    if (wx < 0 || wy < 0 || wx >= w || wy >= h) continue;
                    RGBQUAD c{};
                    image.getPixelColor((unsigned)wx, (unsigned)wy, &c);
                    auto it = std::find_if(tally.begin(), tally.end(),
                                           [&](const Tally& t) { return g_SameColor(t.color, c); });
                    if (it != tally.end()) ++it->count;
                    else tally.push_back({c, 1});
                }
            }
            if (tally.size() < 2) continue;
            // The stable sort settles ties for the colour met first, scanning the window column by
            // column from its top left.
            std::stable_sort(tally.begin(), tally.end(), [](const Tally& a, const Tally& b) { return a.count > b.count; });
            image.setPixelColor((unsigned)x, (unsigned)y, &tally[0].color);
        }
    }
}

void g_BuildColorTable(const fipWinImage& picture, std::vector<COLOR_COUNT>& table)
{
    table.clear();
    if (!picture.isValid()) return;
    const std::vector<BYTE> dib = g_PackedDibFromImage(picture.ToImage());
    CQuantizer quantizer(256, 8);
    quantizer.ScanDib(dib.data(), dib.size());
    quantizer.FillPalette(table);
    // Sorting first lets the more frequent colour survive when g_MergeNearColors joins two.
    std::stable_sort(table.begin(), table.end(), g_ComparePixelCount);
    g_MergeNearColors(table);
}

void g_FirstPalette(const std::vector<COLOR_COUNT>& table, double minShare, std::vector<COLOR_COUNT>& palette)
{
    palette.clear();
    g_SelectDominantColors(table, minShare, palette);
    // The table is sorted by count, so its front is the most frequent colour.
    if (palette.empty() && !table.empty()) palette.push_back(table.front());
}
