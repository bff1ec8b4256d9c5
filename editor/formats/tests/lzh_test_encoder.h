// A small LZH encoder for the tests: fixed code lengths that form a code (every byte and match
// length 9 bits, the end code 8; positions 3 and 4 bits), greedy matches in a 1024-byte window,
// written most significant bit first as the section decoder reads them.
#pragma once

#include <algorithm>
#include <vector>

#include "afx.h"

namespace lzhtest {

class BitWriter {
public:
    void Put(int bits, unsigned v)
    {
        for (int i = bits - 1; i >= 0; --i) {
            m_acc = (m_acc << 1) | ((v >> i) & 1);
            if (++m_n == 8) {
                m_out.push_back((BYTE)m_acc);
                m_acc = 0;
                m_n = 0;
            }
        }
    }
    std::vector<BYTE> Done()
    {
        if (m_n) m_out.push_back((BYTE)(m_acc << (8 - m_n)));
        m_n = 0;
        m_acc = 0;
        return m_out;
    }

private:
    std::vector<BYTE> m_out;
    unsigned m_acc = 0;
    int m_n = 0;
};

// Codes in increasing order of symbol within each length, shorter lengths first.
inline std::vector<unsigned> Codes(const std::vector<int>& lengths)
{
    unsigned count[17] = {}, start[18] = {};
    for (int l : lengths)
        if (l) ++count[l];
    for (int i = 1; i <= 16; ++i) start[i + 1] = start[i] + (count[i] << (16 - i));
    std::vector<unsigned> codes(lengths.size(), 0);
    for (size_t ch = 0; ch < lengths.size(); ++ch) {
        const int l = lengths[ch];
        if (!l) continue;
        codes[ch] = start[l] >> (16 - l);
        start[l] += 1u << (16 - l);
    }
    return codes;
}

// Code lengths of the temporary or position codes: a count, then 3 bits each (7 and up as 7
// followed by ones and a zero), with a 2-bit zero run after the special position.
inline void PutLengths(BitWriter& w, const std::vector<int>& lengths, int nbit, int special)
{
    int n = (int)lengths.size();
    while (n > 0 && lengths[n - 1] == 0) --n;
    w.Put(nbit, (unsigned)n);
    int i = 0;
    while (i < n) {
        const int l = lengths[i++];
        if (l < 7) {
            w.Put(3, (unsigned)l);
        } else {
            w.Put(3, 7);
            for (int k = 7; k < l; ++k) w.Put(1, 1);
            w.Put(1, 0);
        }
        if (i == special) {
            int z = 0;
            while (z < 3 && i + z < n && lengths[i + z] == 0) ++z;
            w.Put(2, (unsigned)z);
            i += z;
        }
    }
}

struct Symbol {
    int c;          // 0-255 a byte, 256-509 a match of c - 253 bytes, 510 the end
    unsigned dist;  // for a match: copied from this many bytes back (1 the byte before)
};

// The fixed codes of the encoder.
struct Tables {
    std::vector<int> cLen = std::vector<int>(511, 9);
    std::vector<int> tLen = std::vector<int>(19, 0);
    std::vector<int> pLen = std::vector<int>(15, 4);
    Tables()
    {
        cLen[510] = 8;
        tLen[10] = tLen[11] = 1;  // code lengths 8 and 9
        pLen[0] = 3;
    }
};

inline void PutBlockHead(BitWriter& w, const Tables& t, unsigned blockSize)
{
    w.Put(16, blockSize);
    PutLengths(w, t.tLen, 5, 3);
    const std::vector<unsigned> tCode = Codes(t.tLen);
    w.Put(9, 511);
    for (int l : t.cLen) w.Put(t.tLen[l + 2], tCode[l + 2]);
    PutLengths(w, t.pLen, 5, -1);
}

inline void PutSymbol(BitWriter& w, const Tables& t, const std::vector<unsigned>& cCode,
                      const std::vector<unsigned>& pCode, const Symbol& s)
{
    w.Put(t.cLen[s.c], cCode[s.c]);
    if (s.c < 256 || s.c == 510) return;
    const unsigned p = s.dist - 1;
    int j = 0;
    while ((p >> j) != 0) ++j;
    w.Put(t.pLen[j], pCode[j]);
    if (j > 1) w.Put(j - 1, p - (1u << (j - 1)));
}

// The symbols in blocks of at most blockMax, then the end code.
inline std::vector<BYTE> EncodeSymbols(std::vector<Symbol> symbols, size_t blockMax = 60000)
{
    symbols.push_back({510, 0});
    const Tables t;
    const std::vector<unsigned> cCode = Codes(t.cLen), pCode = Codes(t.pLen);
    BitWriter w;
    for (size_t i = 0; i < symbols.size(); i += blockMax) {
        const size_t n = std::min(blockMax, symbols.size() - i);
        PutBlockHead(w, t, (unsigned)n);
        for (size_t k = i; k < i + n; ++k) PutSymbol(w, t, cCode, pCode, symbols[k]);
    }
    return w.Done();
}

// Greedy matches of 3 to 256 bytes up to maxDist (at most 1023) bytes back.
inline std::vector<Symbol> Parse(const std::vector<BYTE>& data, size_t maxDist = 1023)
{
    std::vector<Symbol> out;
    size_t i = 0;
    while (i < data.size()) {
        size_t best = 0, bestDist = 0;
        for (size_t d = 1; d <= std::min<size_t>(i, std::min<size_t>(maxDist, 1023)); ++d) {
            size_t l = 0;
            while (l < 256 && i + l < data.size() && data[i + l] == data[i + l - d]) ++l;
            if (l > best) {
                best = l;
                bestDist = d;
            }
        }
        if (best >= 3) {
            out.push_back({(int)best + 253, (unsigned)bestDist});
            i += best;
        } else {
            out.push_back({data[i], 0});
            ++i;
        }
    }
    return out;
}

inline std::vector<BYTE> Encode(const std::vector<BYTE>& data, size_t blockMax = 60000)
{
    return EncodeSymbols(Parse(data), blockMax);
}

}  // namespace lzhtest
