/*
 * The helpers share no state. Text going to ANSI passes through g_Utf16ToAnsiText, and both
 * g_CStringToAnsi forms copy its result into the caller's buffer; g_AnsiToCString goes the other
 * way. The rest format a number, convert a fixed-point value, free listed objects and spin until a
 * time has passed.
 */
#include "records/utilities.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <vector>

std::string g_Utf16ToAnsiText(std::u16string_view text) {
    std::string out;
    if (text.empty()) return out;
    iconv_t cd = iconv_open("GBK", "UTF-16LE");
    if (cd == (iconv_t)-1) return out;
    std::string raw(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        raw[2 * i] = (char)(text[i] & 0xFF);
        raw[2 * i + 1] = (char)(text[i] >> 8);
    }
    std::vector<char> buf(raw.size() * 2 + 16);
    char* in = raw.data();
    size_t inLeft = raw.size();
    while (inLeft > 0) {
        // The output buffer is reused on each pass while iconv moves in and inLeft forward, so the
        // text before a bad character is kept and conversion resumes behind it.
        char* o = buf.data();
        size_t oLeft = buf.size();
        size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buf.data(), buf.size() - oLeft);
        if (r != (size_t)-1) break;
        if (errno == E2BIG) continue;
        // No ANSI form (or a broken surrogate): the code page's default character, then skip
        // the whole character so the UTF-16 units stay aligned.
        out.push_back('?');
        size_t unit = (size_t)((unsigned char)in[0] | ((unsigned char)(inLeft > 1 ? in[1] : 0) << 8));
        size_t skip = (unit >= 0xD800 && unit < 0xDC00 && inLeft >= 4) ? 4 : 2;
        if (skip > inLeft) skip = inLeft;
        in += skip;
        inLeft -= skip;
    }
    iconv_close(cd);
    return out;
}

void g_CStringToAnsi(CString text, char* buffer) {
    if (!buffer) return;
    std::string a = g_Utf16ToAnsiText(text.Utf16());
    std::memcpy(buffer, a.c_str(), a.size() + 1);
}

void g_CStringToAnsi(const CString& text, char* buffer, int nBufSize) {
    if (!buffer || nBufSize <= 0) return;
    std::string a = g_Utf16ToAnsiText(text.Utf16());
    size_t n = std::min(a.size(), (size_t)nBufSize - 1);
    // Do not leave half of a double-byte character at the end.
    if (n < a.size()) {
        // Scan from the start, since a trail byte can also be 0x81 or above. For one single-byte
        // and two double-byte characters with nBufSize 5, n starts at 4, i goes 0, 1, 3, and 3
        // bytes are copied.
        size_t i = 0;
        while (i < n) {
            size_t len = ((unsigned char)a[i] >= 0x81) ? 2 : 1;
            if (i + len > n) break;
            i += len;
        }
        n = i;
    }
    std::memcpy(buffer, a.data(), n);
    buffer[n] = '\0';
}

void g_AnsiToCString(CString& out, const char* text) {
    out.Empty();
    if (!text) return;
    out = CString(AfxAnsiToUtf16(text, std::strlen(text)));
}

CString g_FormatDecimal(double value, int nDecimals) {
    char buf[400];
    std::snprintf(buf, sizeof(buf), "%20.10f", value);
    std::string s;
    for (const char* p = buf; *p; ++p)
        if (*p != ' ') s.push_back(*p);
    size_t dot = s.find('.');
    if (dot != std::string::npos) {
        // 12.3456789 gives 12.34 for 2, 12 for 0 and 12.3456789 for -1; a count of 10 or more
        // keeps all ten digits.
        if (nDecimals < 0) {
            while (!s.empty() && s.back() == '0') s.pop_back();
            if (!s.empty() && s.back() == '.') s.pop_back();
        } else if (nDecimals == 0) {
            s.erase(dot);
        } else if (nDecimals < 10) {
            s.erase(std::min(s.size(), dot + 1 + (size_t)nDecimals));
        }
    }
    return CString::FromUtf8(s);
}

double g_FixedToDouble(int value) {
    const short whole = (short)(((unsigned)value >> 16) & 0xFFFF);
    // The signed whole part gets the fraction added: 0x00018000 gives just over 1.5, 0xFFFF8000
    // about -0.5.
    const unsigned fraction = (unsigned)value & 0xFFFF;
    return whole + fraction / 65535.0;
}

void g_DeleteObListObjects(CObList& list) {
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the object goes away.
        CObject* p = list.GetNext(pos);
        delete p;
    }
    list.RemoveAll();
}

// The loop neither sleeps nor handles messages, so the calling thread does nothing else meanwhile.
void g_WaitMilliseconds(int nMilliseconds) {
    if (nMilliseconds < 1) return;
    const auto start = std::chrono::steady_clock::now();
    const auto target = std::chrono::milliseconds(nMilliseconds);
    while (std::chrono::steady_clock::now() - start < target) {
    }
}
