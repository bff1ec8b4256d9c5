/*
 * Expands LZH data made of blocks, each with its own Huffman tables, into a buffer of known size.
 * Expand drives the work: at a block start it reads the code lengths and builds the tables, then
 * decodes literals and matches through a circular window. The bit buffer, tables and trees are
 * shared state, so the reads must follow the order of the stream. Damaged input ends in a false
 * return, which the outer functions turn into 0 or null.
 */
#include "formats/lzh_expand.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace {

constexpr int NC = 511;  // character/length codes: 0-255 bytes, 256-509 matches of 3-256, 510 end
constexpr int NT = 19;   // codes of the code lengths
constexpr int NP = 15;   // position codes
constexpr int CBIT = 9;
constexpr int TBIT = 5;
constexpr int PBIT = 5;
constexpr int kEndCode = 510;
// Room for 511 leaves and the 510 inner nodes of a full binary tree over them.
constexpr int kTreeSize = 2 * NC - 1;
constexpr unsigned kWindow = 1024;
constexpr int kMaxEndHits = 5;

// One expansion: the bit input, the code tables and the window. Nothing outlives the call.
class CLzhDecoder {
public:
    CLzhDecoder(const BYTE* in, size_t inSize) : m_in(in), m_inSize(inSize) {}

    bool Expand(BYTE* out, size_t outSize);

private:
    BYTE NextByte();
    void Fill(int n);
    unsigned GetBits(int n);
    bool ReadPtLen(int nn, int nbit, int special);
    bool ReadCLen();
    bool MakeTable(int nchar, const BYTE* bitlen, int tablebits, uint16_t* table);
    // A code from a table, longer codes through the trees; false when a walk leaves them.
    bool Decode(const uint16_t* table, int tablebits, unsigned symbols, const BYTE* lengths, unsigned& code);

    const BYTE* m_in;
    size_t m_inSize;
    size_t m_inPos = 0;
    int m_endHits = 0;
    unsigned m_bitbuf = 0;  // 16 bits, the next bit at the top
    unsigned m_subbitbuf = 0;
    int m_bitcount = 0;
    unsigned m_blockSize = 0;

    BYTE m_cLen[NC] = {};
    BYTE m_ptLen[NT] = {};
    uint16_t m_cTable[4096] = {};
    // Serves two codes in turn: first the one that packs the character code's lengths, then the
    // position code.
    uint16_t m_ptTable[256] = {};
    // Both tables keep their nodes here without clashing: nodes are numbered from the symbol count
    // up, so the small codes stay below 37 and the character code starts at 511.
    uint16_t m_left[kTreeSize] = {};
    uint16_t m_right[kTreeSize] = {};
};

BYTE CLzhDecoder::NextByte()
{
    if (m_inPos < m_inSize) return m_in[m_inPos++];
    ++m_endHits;
    return 0;
}

// Drops n bits and refills from below, so m_bitbuf again holds the next 16 bits. The first
// Fill(16) loads two bytes; m_subbitbuf keeps the last byte read and m_bitcount how many of its
// bits are still to come.
void CLzhDecoder::Fill(int n)
{
    m_bitbuf = (m_bitbuf << n) & 0xFFFF;
    while (n > m_bitcount) {
        n -= m_bitcount;
        m_bitbuf = (m_bitbuf | (m_subbitbuf << n)) & 0xFFFF;
        m_subbitbuf = NextByte();
        m_bitcount = 8;
    }
    m_bitcount -= n;
    m_bitbuf |= m_subbitbuf >> m_bitcount;
}

unsigned CLzhDecoder::GetBits(int n)
{
    const unsigned x = m_bitbuf >> (16 - n);
    Fill(n);
    return x;
}

bool CLzhDecoder::Decode(const uint16_t* table, int tablebits, unsigned symbols, const BYTE* lengths,
                         unsigned& code)
{
    unsigned c = table[m_bitbuf >> (16 - tablebits)];
    unsigned mask = 1u << (15 - tablebits);
    // Values below symbols are finished codes; higher ones are tree nodes, followed by one bit
    // each beyond the table's index bits. The mask runs out after 16 bits, which ends a walk that
    // finds no leaf.
    while (c >= symbols) {
        if (!mask || c >= (unsigned)kTreeSize) return false;
        c = (m_bitbuf & mask) ? m_right[c] : m_left[c];
        mask >>= 1;
    }
    Fill(lengths[c]);
    code = c;
    return true;
}

bool CLzhDecoder::ReadPtLen(int nn, int nbit, int special)
{
    const int n = (int)GetBits(nbit);
    // A count of 0 means a single symbol: the table gives it for any input, and its zero length
    // makes Decode consume no bits.
    if (n == 0) {
        const unsigned c = GetBits(nbit);
        if (c >= (unsigned)nn) return false;
        std::memset(m_ptLen, 0, (size_t)nn);
        for (uint16_t& e : m_ptTable) e = (uint16_t)c;
        return true;
    }
    if (n > nn) return false;
    int i = 0;
    while (i < n) {
        int c = (int)(m_bitbuf >> 13);
        // Three bits give lengths 0 to 6; from 7 on, each further one bit adds 1 and a zero bit
        // ends it. So 1110 is 7 in four bits and 11110 is 8 in five, hence c - 3.
        if (c == 7) {
            for (unsigned mask = 1u << 12; mask & m_bitbuf; mask >>= 1) ++c;
        }
        if (c > 16) return false;
        Fill(c < 7 ? 3 : c - 3);
        m_ptLen[i++] = (BYTE)c;
        // After the third length of the length code, two bits tell how many zero lengths follow.
        // The position code passes -1, which i never equals.
        if (i == special) {
            int zeros = (int)GetBits(2);
            if (i + zeros > nn) return false;
            while (zeros-- > 0) m_ptLen[i++] = 0;
        }
    }
    while (i < nn) m_ptLen[i++] = 0;
    return MakeTable(nn, m_ptLen, 8, m_ptTable);
}

bool CLzhDecoder::ReadCLen()
{
    const int n = (int)GetBits(CBIT);
    if (n == 0) {
        const unsigned c = GetBits(CBIT);
        if (c >= (unsigned)NC) return false;
        std::memset(m_cLen, 0, sizeof m_cLen);
        for (uint16_t& e : m_cTable) e = (uint16_t)c;
        return true;
    }
    int i = 0;
    while (i < n) {
        unsigned t;
        if (!Decode(m_ptTable, 8, NT, m_ptLen, t)) return false;
        // Codes 0 to 2 are runs of unused symbols: one, 3 to 18, or 20 to 531, the last bounded by
        // the check below. Codes from 3 up are a length plus 2.
        if (t <= 2) {
            int zeros = t == 0 ? 1 : t == 1 ? (int)GetBits(4) + 3 : (int)GetBits(CBIT) + 20;
            if (i + zeros > NC) return false;
            while (zeros-- > 0) m_cLen[i++] = 0;
        } else {
            m_cLen[i++] = (BYTE)(t - 2);
        }
    }
    while (i < NC) m_cLen[i++] = 0;
    return MakeTable(NC, m_cLen, 12, m_cTable);
}

bool CLzhDecoder::MakeTable(int nchar, const BYTE* bitlen, int tablebits, uint16_t* table)
{
    unsigned count[17] = {}, weight[17] = {}, start[18] = {};
    for (int i = 0; i < nchar; ++i) {
        if (bitlen[i] > 16) return false;
        ++count[bitlen[i]];
    }
    start[1] = 0;
    // Gives each length its first code, left-aligned in 16 bits. Lengths 1, 2, 2 start at 0 and
    // 32768 and fill exactly 65536; a smaller or larger sum leaves gaps or overlaps and is
    // refused.
    for (int i = 1; i <= 16; ++i) start[i + 1] = start[i] + (count[i] << (16 - i));
    if (start[17] != 1u << 16) return false;  // the lengths do not form a code

    const int jutbits = 16 - tablebits;
    const unsigned tableSize = 1u << tablebits;
    for (int i = 1; i <= tablebits; ++i) {
        start[i] >>= jutbits;
        weight[i] = 1u << (tablebits - i);
    }
    for (int i = tablebits + 1; i <= 16; ++i) weight[i] = 1u << (16 - i);
    // Entries for longer codes must be cleared of the previous block's values, because 0 means
    // that no node exists there yet.
    for (unsigned i = start[tablebits + 1] >> jutbits; i < tableSize; ++i) table[i] = 0;

    unsigned avail = (unsigned)nchar;
    const unsigned mask = 1u << (15 - tablebits);
    for (int ch = 0; ch < nchar; ++ch) {
        const int len = bitlen[ch];
        if (len == 0) continue;
        const unsigned nextcode = start[len] + weight[len];
        if (len <= tablebits) {
            if (nextcode > tableSize) return false;
            // A short code fills the entries that begin with it: length 2 in a 12-bit table takes
            // 1024 of 4096.
            for (unsigned i = start[len]; i < nextcode; ++i) table[i] = (uint16_t)ch;
        } else {
            unsigned k = start[len];
            if ((k >> jutbits) >= tableSize) return false;
            uint16_t* p = &table[k >> jutbits];
            for (int i = len - tablebits; i != 0; --i) {
                if (*p == 0) {
                    if (avail >= (unsigned)kTreeSize) return false;
                    m_right[avail] = m_left[avail] = 0;
                    *p = (uint16_t)avail++;
                } else if (*p < (unsigned)nchar || *p >= (unsigned)kTreeSize) {
                    return false;  // a leaf where the code needs a node
                }
                // Follows the code's next bit down the tree, right for 1, as Decode does.
                p = (k & mask) ? &m_right[*p] : &m_left[*p];
                k <<= 1;
            }
            *p = (uint16_t)ch;
        }
        start[len] = nextcode;
    }
    return true;
}

bool CLzhDecoder::Expand(BYTE* out, size_t outSize)
{
    // Starts zeroed, so a match reaching back before the first output byte copies zeros.
    BYTE window[kWindow] = {};
    unsigned r = 0;
    size_t done = 0;
    auto put = [&](BYTE b) {
        window[r] = b;
        r = (r + 1) & (kWindow - 1);
        out[done++] = b;
    };
    Fill(16);
    // Fill reads ahead of the codes, so a few reads past the end are normal before the last real
    // code is decoded.
    while (m_endHits < kMaxEndHits && done < outSize) {
        if (m_blockSize == 0) {
            m_blockSize = GetBits(16);
            // The order is fixed: ReadCLen decodes with the table the first call builds, and the
            // last call overwrites it with the position code.
            if (!ReadPtLen(NT, TBIT, 3) || !ReadCLen() || !ReadPtLen(NP, PBIT, -1)) return false;
        }
        --m_blockSize;
        unsigned c;
        if (!Decode(m_cTable, 12, NC, m_cLen, c)) return false;
        if (c < 256) {
            put((BYTE)c);
            continue;
        }
        if (c == kEndCode) break;
        unsigned p;
        if (!Decode(m_ptTable, 8, NP, m_ptLen, p)) return false;
        // Code p gives the top bit of the distance and p - 1 more bits the rest: 4 covers 8 to 15.
        // Distance 0 is the byte just written.
        if (p != 0) p = (1u << (p - 1)) + GetBits((int)p - 1);
        unsigned from = (r - p - 1) & (kWindow - 1);
        // Code 256 copies 3 bytes and 509 copies 256. Copying bytewise lets a match read its own
        // output, so distance 0 repeats one byte.
        for (unsigned n = c - 253; n > 0 && done < outSize; --n) {
            put(window[from]);
            from = (from + 1) & (kWindow - 1);
        }
    }
    return done >= outSize;
}

}  // namespace

int g_ExpandHusData(const BYTE* in, BYTE* out, size_t inSize, size_t outSize, int windowBits)
{
    if (windowBits != 10 || (!in && inSize) || (!out && outSize)) return 0;
    auto decoder = std::make_unique<CLzhDecoder>(in, inSize);
    return decoder->Expand(out, outSize) ? 1 : 0;
}

std::unique_ptr<BYTE[]> g_ExpandHusDataAlloc(const BYTE* in, size_t inSize, size_t outSize)
{
    // At least one byte is allocated, so an empty result still returns a non-null pointer and
    // differs from failure.
    std::unique_ptr<BYTE[]> out(new (std::nothrow) BYTE[outSize ? outSize : 1]);
    if (!out || !g_ExpandHusData(in, out.get(), inSize, outSize, 10)) return nullptr;
    return out;
}
