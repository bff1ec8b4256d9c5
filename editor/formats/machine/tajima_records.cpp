#include "formats/machine/tajima_records.h"

#include <array>
#include <cstdlib>
#include <string>

namespace {

// Where each digit of an axis lives: the byte, the bit of +1 and the bit of -1, by weight index
// (1, 3, 9, 27, 81).
struct DigitBits {
    int byte;
    BYTE plus;
    BYTE minus;
};
constexpr DigitBits kXBits[5] = {{0, 0x01, 0x02}, {1, 0x01, 0x02}, {0, 0x04, 0x08}, {1, 0x04, 0x08}, {2, 0x04, 0x08}};
constexpr DigitBits kYBits[5] = {{0, 0x80, 0x40}, {1, 0x80, 0x40}, {0, 0x20, 0x10}, {1, 0x20, 0x10}, {2, 0x20, 0x10}};
constexpr int kWeights[5] = {1, 3, 9, 27, 81};

struct DstTables {
    // Contribution of each byte value at each record position, per axis.
    std::array<std::array<signed char, 256>, 3> decX{};
    std::array<std::array<signed char, 256>, 3> decY{};
    // The digit bits of every value -121..121, per axis.
    std::array<std::array<BYTE, 3>, 243> encX{};
    std::array<std::array<BYTE, 3>, 243> encY{};

    constexpr DstTables()
    {
        for (int k = 0; k < 3; ++k)
            for (int b = 0; b < 256; ++b) {
                int x = 0, y = 0;
                for (int w = 0; w < 5; ++w) {
                    if (kXBits[w].byte == k) {
                        if (b & kXBits[w].plus) x += kWeights[w];
                        if (b & kXBits[w].minus) x -= kWeights[w];
                    }
                    if (kYBits[w].byte == k) {
                        if (b & kYBits[w].plus) y += kWeights[w];
                        if (b & kYBits[w].minus) y -= kWeights[w];
                    }
                }
                decX[k][b] = (signed char)x;
                decY[k][b] = (signed char)y;
            }
        for (int v = -121; v <= 121; ++v) {
            int r = v;
            std::array<BYTE, 3> ex{}, ey{};
            for (int w = 4; w >= 0; --w) {
                const int half = (kWeights[w] - 1) / 2;
                int digit = 0;
                if (r > half) digit = 1;
                else if (r < -half) digit = -1;
                r -= digit * kWeights[w];
                if (digit > 0) {
                    ex[kXBits[w].byte] |= kXBits[w].plus;
                    ey[kYBits[w].byte] |= kYBits[w].plus;
                } else if (digit < 0) {
                    ex[kXBits[w].byte] |= kXBits[w].minus;
                    ey[kYBits[w].byte] |= kYBits[w].minus;
                }
            }
            encX[v + 121] = ex;
            encY[v + 121] = ey;
        }
    }
};

constexpr DstTables kDst;

BYTE AdvanceNeedle(int& needle)
{
    needle = needle >= 19 ? 0 : needle + 1;
    return (BYTE)needle;
}

// A number right-aligned in its field; a longer one keeps its leading digits.
void PutNumber(std::string& text, long long v, size_t width)
{
    std::string digits = std::to_string(v);
    if (digits.size() > width) digits.resize(width);
    text.append(width - digits.size(), ' ');
    text += digits;
}

void PutSigned(std::string& text, const char* label, int v)
{
    text += label;
    text += v >= 0 ? '+' : '-';
    PutNumber(text, std::llabs((long long)v), 5);
    text += '\r';
}

}  // namespace

void g_FormatTajimaHeader(const TAJIMA_HEADER& h, BYTE out[TAJIMA_HEADER_SIZE])
{
    std::string text;
    text.reserve(TAJIMA_HEADER_TEXT);
    text += "LA:";
    // One byte per UTF-16 unit: what a byte can show as itself, an underscore for the rest.
    const std::u16string& name = h.m_strName.Utf16();
    for (size_t i = 0; i < 16; ++i) {
        if (i >= name.size()) {
            text += ' ';
            continue;
        }
        const char16_t c = name[i];
        text += (c >= 0x20 && c <= 0xFF) ? (char)(unsigned char)c : '_';
    }
    text += '\r';
    text += "ST:";
    // Seven digits are all the field holds; a larger count says the most it can.
    PutNumber(text, h.m_nStitches > 9999999 ? 9999999 : h.m_nStitches, 7);
    text += '\r';
    text += "CO:";
    PutNumber(text, h.m_nColorChanges, 3);
    text += '\r';
    const struct {
        const char* label;
        int v;
    } extents[] = {{"+X:", h.m_nRight}, {"-X:", h.m_nLeft}, {"+Y:", h.m_nTop}, {"-Y:", h.m_nBottom}};
    for (const auto& e : extents) {
        text += e.label;
        PutNumber(text, e.v, 5);
        text += '\r';
    }
    PutSigned(text, "AX:", h.m_nEndX);
    PutSigned(text, "AY:", h.m_nEndY);
    PutSigned(text, "MX:", h.m_nMX);
    PutSigned(text, "MY:", h.m_nMY);
    text += "PD:******\r";
    text += '\x1A';

    for (int i = 0; i < TAJIMA_HEADER_SIZE; ++i) out[i] = i < (int)text.size() ? (BYTE)text[i] : (BYTE)' ';
}

int g_DecodeDstRecord(const BYTE rec[3], int& dx, int& dy)
{
    dx = kDst.decX[0][rec[0]] + kDst.decX[1][rec[1]] + kDst.decX[2][rec[2]];
    dy = kDst.decY[0][rec[0]] + kDst.decY[1][rec[1]] + kDst.decY[2][rec[2]];
    return 1;
}

void g_EncodeDstValue(int v, BYTE rec[3], int axisX)
{
    if (v < -DST_MAX_MOVE || v > DST_MAX_MOVE) return;  // callers cut longer moves first
    const std::array<BYTE, 3>& bits = axisX ? kDst.encX[v + 121] : kDst.encY[v + 121];
    rec[0] |= bits[0];
    rec[1] |= bits[1];
    rec[2] |= bits[2];
}

void g_EncodeDstRecord(int dx, int dy, BYTE control, BYTE rec[3])
{
    rec[0] = rec[1] = rec[2] = 0;
    g_EncodeDstValue(dx, rec, 1);
    g_EncodeDstValue(dy, rec, 0);
    rec[2] |= control;
}

void g_EncodeDsbRecord(BYTE control, int dx, int dy, BYTE rec[3])
{
    rec[0] = (BYTE)(control | (dx < 0 ? 0x20 : 0) | (dy < 0 ? 0x40 : 0));
    rec[1] = (BYTE)std::abs(dy);
    rec[2] = (BYTE)std::abs(dx);
}

void g_EncodeDszRecord(BYTE control, int dx, int dy, BYTE rec[3])
{
    rec[0] = (BYTE)std::abs(dy);
    rec[1] = (BYTE)std::abs(dx);
    rec[2] = (BYTE)(control | (dx < 0 ? 0x40 : 0) | (dy < 0 ? 0x20 : 0));
}

TajimaStep CDstRecordDecoder::Next(const BYTE rec[3], int& dx, int& dy, CStitchPos& s)
{
    const BYTE c = rec[2];
    if (c == 0x00 || c == 0xF3) return TAJIMA_END;
    g_DecodeDstRecord(rec, dx, dy);
    const bool moved = dx != 0 || dy != 0;
    // The row comes from the control bits alone; the ±81 digits share byte 2 with them.
    switch (c & 0xC3) {
    case 0xC3:
        s.nFuncCode = 8;
        AdvanceNeedle(m_nNeedle);
        break;
    case 0x43:
        s.nFuncCode = m_bSequinOn ? 10 : 9;
        m_bSequinOn = !m_bSequinOn;
        break;
    case 0x83:
        s.nStitchKind = moved ? 2 : 5;
        break;
    case 0x80:
    case 0x81:
    case 0x82:
        if (moved) s.nStitchKind = 2;
        break;
    default:
        break;
    }
    s.nNeedle = (BYTE)m_nNeedle;
    return TAJIMA_STITCH;
}

TajimaStep CDsbRecordDecoder::Next(const BYTE rec[3], int& dx, int& dy, CStitchPos& s)
{
    const BYTE c = rec[0];
    if (!(c & 0x80) && (rec[1] & 0x80) && (rec[2] & 0x80)) return TAJIMA_INVALID;
    if (c == 0x00 || c == 0xF8) return TAJIMA_END;
    dx = (c & 0x20) ? -(int)rec[2] : (int)rec[2];
    dy = (c & 0x40) ? -(int)rec[1] : (int)rec[1];
    const bool moved = dx != 0 || dy != 0;
    auto asJump = [&] {
        if (m_bSequinOn) s.nAttrCode = 30;
        else s.nStitchKind = moved ? 2 : 5;
    };
    // Bit 3 marks a colour change (0xE8), bit 0 a jump (0xE1). A plain record (0xE0, or both
    // bits clear), with or without a move, is a stitch, as DST and DSZ read it; the record after
    // a trim is no different: each is read by its own bytes.
    if (c == 0xE7 && !m_bSequinOn) {
        // The trim: the part ends here.
        s.nStitchKind = 2;
        s.nAttrCode = 25;
    } else if (c == 0x43) {
        s.nFuncCode = m_bSequinOn ? 10 : 9;
        m_bSequinOn = !m_bSequinOn;
    } else if (c & 0x08) {
        s.nFuncCode = 8;
    } else if (c & 0x01) {
        asJump();
    }
    if (s.nFuncCode == 8) AdvanceNeedle(m_nNeedle);
    s.nNeedle = (BYTE)m_nNeedle;
    return TAJIMA_STITCH;
}

TajimaStep CDszRecordDecoder::Next(const BYTE rec[3], int& dx, int& dy, CStitchPos& s)
{
    const BYTE c = rec[2];
    if (!(c & 0x80) && (rec[0] & 0x80) && (rec[1] & 0x80)) return TAJIMA_INVALID;
    if (rec[0] == 0 && rec[1] == 0 && c == 0xF3) return TAJIMA_END;
    dx = (c & 0x40) ? -(int)rec[1] : (int)rec[1];
    dy = (c & 0x20) ? -(int)rec[0] : (int)rec[0];
    const bool moved = dx != 0 || dy != 0;
    const int k = c & 0x9E;
    if (k < 0x82 || k == 0x98) {
        if (c & 0x01) {
            if (!m_bMode0) {
                s.nAttrCode = 30;
            } else {
                // A jump lays no thread in either mode; before any mode code it carries the
                // cutter-out code as well.
                if (!m_bMode4) s.nAttrCode = 24;
                s.nStitchKind = moved ? 2 : 5;
            }
        }
    } else {
        switch (k) {
        case 0x82:
        case 0x84:
            s.nFuncCode = 15;
            break;
        case 0x86:
        case 0x88:
        case 0x8A:
        case 0x8C:
        case 0x8E:
        case 0x92:
            s.nFuncCode = 8;
            break;
        case 0x90:
            return TAJIMA_END;
        case 0x94:
            s.nFuncCode = 9;
            m_bMode0 = false;
            break;
        case 0x96:
            s.nFuncCode = 25;
            break;
        case 0x9A:
            // The trim: the needle stays up, so it sews nothing.
            s.nAttrCode = 25;
            s.nStitchKind = 2;
            break;
        case 0x9C:
            s.nFuncCode = 13;
            m_bMode4 = false;
            break;
        case 0x9E:
            if (!m_bMode0) {
                s.nFuncCode = 10;
                m_bMode0 = true;
            } else if (!m_bMode4) {
                s.nFuncCode = 10;
                m_bMode4 = true;
            }
            break;
        default:
            break;
        }
    }
    if (c >= 0x85 && c <= 0x8F) s.nFuncCode = 8;
    if (s.nFuncCode == 8) AdvanceNeedle(m_nNeedle);
    s.nNeedle = (BYTE)m_nNeedle;
    return TAJIMA_STITCH;
}

TajimaStep CTbfRecordDecoder::Next(const BYTE rec[3], int& dx, int& dy, CStitchPos& s)
{
    const BYTE c = rec[2];
    if (c == 0x8F) return TAJIMA_END;
    dx = g_DecodeTbfByte(rec[0]);
    dy = g_DecodeTbfByte(rec[1]);
    switch (c) {
    case 0x40:
    case 0x50:
        s.nFuncCode = 15;
        break;
    case 0x4D:
        s.nFuncCode = 9;
        break;
    case 0x69:
        s.nAttrCode = 31;
        break;
    case 0x81:
        s.nFuncCode = 8;
        break;
    case 0x86:
    case 0x87:
        // The trim: the needle stays up, so it sews nothing.
        s.nAttrCode = 25;
        s.nStitchKind = 2;
        break;
    case 0x88:
        s.nFuncCode = 10;
        break;
    case 0x89:
        s.nAttrCode = 30;
        break;
    case 0x8C:
        s.nFuncCode = 29;
        break;
    case 0x8D:
        s.nFuncCode = 28;
        break;
    case 0x90:
        s.nStitchKind = 2;
        break;
    default:
        break;
    }
    if (s.nFuncCode == 8) AdvanceNeedle(m_nNeedle);
    s.nNeedle = (BYTE)m_nNeedle;
    return TAJIMA_STITCH;
}
