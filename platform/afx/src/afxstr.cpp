/*
 * Converts text between wide, UTF-16, UTF-8 and GBK, and builds CString on those conversions. A
 * CString keeps UTF-16 units in m_s, so lengths, indexes and searches count units, and a character
 * above U+FFFF takes two. Wide strings pass through AfxWideToUtf16 on the way in, and GetString
 * converts back into m_cache. GBK text goes through iconv, and formatting goes through vswprintf
 * after the format string has been rewritten.
 */
#include "afxstr.h"
#include "afxexcept.h"

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <cwctype>
#include <iconv.h>
#include <vector>

std::u16string AfxWideToUtf16(const wchar_t* s, size_t n) {
    std::u16string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = (uint32_t)s[i];
        // Characters above U+FFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose
        // top bits give D83D and low ten bits DE00.
        if (c >= 0x10000 && c <= 0x10FFFF) {
            c -= 0x10000;
            out.push_back((char16_t)(0xD800 + (c >> 10)));
            out.push_back((char16_t)(0xDC00 + (c & 0x3FF)));
        } else if (c > 0x10FFFF) {
            out.push_back(u'\uFFFD');
        } else {
            out.push_back((char16_t)c);
        }
    }
    return out;
}

std::wstring AfxUtf16ToWide(std::u16string_view s) {
    std::wstring out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t c = s[i];
        // Only a high surrogate followed by a low one is joined. An unpaired surrogate is copied
        // as it stands, so converting back with AfxWideToUtf16 restores it.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        }
        out.push_back((wchar_t)c);
    }
    return out;
}

std::u16string AfxUtf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = (unsigned char)s[i];
        uint32_t cp;
        size_t len;
        // The leading bits of the first byte give the sequence length. A stray continuation byte,
        // or a byte of 0xF8 and above, matches no form and costs one U+FFFD.
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c >> 5) == 6) { cp = c & 0x1F; len = 2; }
        else if ((c >> 4) == 14) { cp = c & 0x0F; len = 3; }
        else if ((c >> 3) == 30) { cp = c & 0x07; len = 4; }
        else { out.push_back(u'\uFFFD'); ++i; continue; }
        // A sequence cut off by the end of the input yields a single U+FFFD and ends the
        // conversion; this check also keeps s[i + k] below within range.
        if (i + len > s.size()) { out.push_back(u'\uFFFD'); break; }
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            unsigned char d = (unsigned char)s[i + k];
            if ((d >> 6) != 2) { ok = false; break; }
            cp = (cp << 6) | (d & 0x3F);
        }
        // Only the lead byte is skipped, so the bytes after it are decoded afresh: E4 41 42 gives
        // U+FFFD, A, B.
        if (!ok) { out.push_back(u'\uFFFD'); ++i; continue; }
        i += len;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back((char16_t)(0xD800 + (cp >> 10)));
            out.push_back((char16_t)(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back((char16_t)cp);
        }
    }
    return out;
}

std::string AfxUtf16ToUtf8(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t c = s[i];
        // Unlike AfxUtf16ToWide, an unpaired surrogate is replaced by U+FFFD here, because UTF-8
        // has no valid form for it.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        if (c < 0x80) out.push_back((char)c);
        else if (c < 0x800) { out.push_back((char)(0xC0 | (c >> 6))); out.push_back((char)(0x80 | (c & 0x3F))); }
        else if (c < 0x10000) {
            // U+4E2D is split into 4, 0x38 and 0x2D, giving E4 B8 AD.
            out.push_back((char)(0xE0 | (c >> 12)));
            out.push_back((char)(0x80 | ((c >> 6) & 0x3F)));
            out.push_back((char)(0x80 | (c & 0x3F)));
        } else {
            out.push_back((char)(0xF0 | (c >> 18)));
            out.push_back((char)(0x80 | ((c >> 12) & 0x3F)));
            out.push_back((char)(0x80 | ((c >> 6) & 0x3F)));
            out.push_back((char)(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

namespace {
// unit: the width of one input code unit, skipped (and replaced by '?') when it does not convert.
std::string Iconv(const char* to, const char* from, const char* data, size_t n, size_t unit) {
    iconv_t cd = iconv_open(to, from);
    // An unavailable conversion gives the same empty result as empty input.
    if (cd == (iconv_t)-1) return std::string();
    std::string out;
    std::vector<char> buf(n * 4 + 16);
    char* in = const_cast<char*>(data);
    size_t inLeft = n;
    while (inLeft > 0) {
        char* o = buf.data();
        size_t oLeft = buf.size();
        size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        // The output is kept before the error is examined, since iconv may have converted many
        // units before it stopped.
        out.append(buf.data(), buf.size() - oLeft);
        if (r == (size_t)-1) {
            // iconv has already advanced in and inLeft, so the next round goes on from there with
            // the buffer empty again.
            if (errno == E2BIG) continue;
            if (errno == EINVAL) break;  // an incomplete sequence at the end
            // A unit that does not convert becomes '?', and the rest stays aligned.
            size_t skip = std::min(unit, inLeft);
            in += skip;
            inLeft -= skip;
            // A unit of 2 means UTF-16LE input and single-byte output. Otherwise the output is
            // UTF-16LE, and the question mark needs its zero high byte to keep later units
            // aligned.
            if (unit == 2) out.push_back('?'); else { out.push_back('?'); out.push_back('\0'); }
        }
    }
    iconv_close(cd);
    return out;
}
}  // namespace

std::u16string AfxAnsiToUtf16(const char* s, size_t n) {
    std::string raw = Iconv("UTF-16LE", "GBK", s, n, 1);
    std::u16string out;
    // Each pair of bytes is joined low byte first with shifts, so the result does not depend on
    // the host's byte order.
    out.resize(raw.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = (char16_t)((unsigned char)raw[2 * i] | ((unsigned char)raw[2 * i + 1] << 8));
    return out;
}

std::string AfxUtf16ToAnsi(std::u16string_view s) {
    std::string raw;
    raw.resize(s.size() * 2);
    for (size_t i = 0; i < s.size(); ++i) {
        raw[2 * i] = (char)(s[i] & 0xFF);
        raw[2 * i + 1] = (char)(s[i] >> 8);
    }
    return Iconv("GBK", "UTF-16LE", raw.data(), raw.size(), 2);
}

// ---- CString ----------------------------------------------------------------------------

CString::CString(const wchar_t* s) {
    if (s) m_s = AfxWideToUtf16(s, wcslen(s));
}
CString::CString(const wchar_t* s, int len) {
    if (s && len > 0) m_s = AfxWideToUtf16(s, (size_t)len);
}
CString::CString(const char16_t* s) {
    if (s) m_s = s;
}
CString::CString(const char* utf8) {
    if (utf8) m_s = AfxUtf8ToUtf16(utf8);
}
// The character is converted once and its units appended per repeat, so repeating U+1F600 twice
// gives a length of 4. A repeat of zero or less gives an empty string.
CString::CString(wchar_t ch, int repeat) {
    std::u16string one = AfxWideToUtf16(&ch, 1);
    for (int i = 0; i < repeat; ++i) m_s += one;
}

CString CString::FromUtf8(std::string_view s) { return CString(AfxUtf8ToUtf16(s)); }
std::string CString::ToUtf8() const { return AfxUtf16ToUtf8(m_s); }
std::wstring CString::ToWide() const { return AfxUtf16ToWide(m_s); }

// The pointer refers to m_cache, so it lasts until the next GetString on this object or the
// object's end. Edits to m_s do not show through a pointer fetched earlier.
const wchar_t* CString::GetString() const {
    m_cache = AfxUtf16ToWide(m_s);
    return m_cache.c_str();
}

wchar_t CString::GetAt(int i) const {
    // An index equal to the length is refused too, so the terminator cannot be read this way.
    if (i < 0 || i >= GetLength()) AfxThrowInvalidArgException();
    return (wchar_t)m_s[(size_t)i];
}
void CString::SetAt(int i, wchar_t ch) {
    if (i < 0 || i >= GetLength()) AfxThrowInvalidArgException();
    m_s[(size_t)i] = (char16_t)ch;
}

// Out-of-range counts are clamped: Left(10) of "abc" is the whole string and Left(-1) is empty.
CString CString::Left(int n) const {
    n = std::clamp(n, 0, GetLength());
    return CString(m_s.substr(0, (size_t)n));
}
CString CString::Right(int n) const {
    n = std::clamp(n, 0, GetLength());
    return CString(m_s.substr(m_s.size() - (size_t)n));
}
CString CString::Mid(int first) const { return Mid(first, GetLength()); }
CString CString::Mid(int first, int count) const {
    // first must be clamped before count, as the room left, GetLength() - first, would otherwise
    // be wrong or negative. Mid(2, 10) of "abcd" gives "cd".
    first = std::clamp(first, 0, GetLength());
    count = std::clamp(count, 0, GetLength() - first);
    return CString(m_s.substr((size_t)first, (size_t)count));
}
CString CString::SpanIncluding(const wchar_t* set) const {
    std::u16string st = CString(set).m_s;
    size_t n = 0;
    while (n < m_s.size() && st.find(m_s[n]) != std::u16string::npos) ++n;
    return Left((int)n);
}
CString CString::SpanExcluding(const wchar_t* set) const {
    std::u16string st = CString(set).m_s;
    size_t n = 0;
    while (n < m_s.size() && st.find(m_s[n]) == std::u16string::npos) ++n;
    return Left((int)n);
}

int CString::Find(wchar_t ch, int start) const {
    if (start < 0 || start > GetLength()) return -1;
    size_t p = m_s.find((char16_t)ch, (size_t)start);
    return p == std::u16string::npos ? -1 : (int)p;
}
int CString::Find(const CString& sub, int start) const {
    // A start equal to the length is allowed; an empty sub is then found at that position.
    if (start < 0 || start > GetLength()) return -1;
    size_t p = m_s.find(sub.m_s, (size_t)start);
    return p == std::u16string::npos ? -1 : (int)p;
}
int CString::Find(const wchar_t* sub, int start) const { return Find(CString(sub), start); }
int CString::ReverseFind(wchar_t ch) const {
    size_t p = m_s.rfind((char16_t)ch);
    return p == std::u16string::npos ? -1 : (int)p;
}
int CString::FindOneOf(const wchar_t* set) const {
    size_t p = m_s.find_first_of(CString(set).m_s);
    return p == std::u16string::npos ? -1 : (int)p;
}

int CString::Replace(wchar_t oldCh, wchar_t newCh) {
    int n = 0;
    for (auto& c : m_s)
        if (c == (char16_t)oldCh) { c = (char16_t)newCh; ++n; }
    return n;
}
int CString::Replace(const wchar_t* oldStr, const wchar_t* newStr) {
    std::u16string o = CString(oldStr).m_s, r = CString(newStr).m_s;
    // An empty search string would match without moving i forward, and the loop would not end.
    if (o.empty()) return 0;
    int n = 0;
    std::u16string out;
    size_t i = 0;
    while (true) {
        size_t p = m_s.find(o, i);
        if (p == std::u16string::npos) break;
        // The result grows in a separate string and the search stays on the old text, so inserted
        // text is not matched again: replacing "a" by "aa" in "aa" gives "aaaa" and returns 2.
        out.append(m_s, i, p - i);
        out += r;
        i = p + o.size();
        ++n;
    }
    out.append(m_s, i, std::u16string::npos);
    m_s = std::move(out);
    return n;
}
int CString::Remove(wchar_t ch) {
    size_t before = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), (char16_t)ch), m_s.end());
    return (int)(before - m_s.size());
}
// The temporary CString lives until the whole return expression is done, so its GetString pointer
// holds during the call.
int CString::Insert(int index, wchar_t ch) { return Insert(index, CString(ch).GetString()); }
int CString::Insert(int index, const wchar_t* s) {
    index = std::clamp(index, 0, GetLength());
    m_s.insert((size_t)index, CString(s).m_s);
    return GetLength();
}
int CString::Delete(int index, int count) {
    // A negative index moves to 0 without reducing count, so Delete(-2, 3) removes the first three
    // units. erase itself stops at the end of the string.
    if (index < 0) index = 0;
    if (index < GetLength() && count > 0) m_s.erase((size_t)index, (size_t)count);
    return GetLength();
}

CString& CString::MakeUpper() {
    // Mapping goes unit by unit under the current C locale, so the halves of a surrogate pair are
    // passed separately.
    for (auto& c : m_s) c = (char16_t)towupper((wint_t)c);
    return *this;
}
CString& CString::MakeLower() {
    for (auto& c : m_s) c = (char16_t)towlower((wint_t)c);
    return *this;
}
CString& CString::MakeReverse() {
    std::reverse(m_s.begin(), m_s.end());
    return *this;
}

namespace {
// Covers tab to carriage return (9 to 13), the ideographic space U+3000 and the no-break space
// U+00A0 as well as the plain space.
bool IsSpace16(char16_t c) { return c == u' ' || (c >= 9 && c <= 13) || c == 0x3000 || c == 0xA0; }
}
CString& CString::TrimLeft() {
    size_t i = 0;
    while (i < m_s.size() && IsSpace16(m_s[i])) ++i;
    m_s.erase(0, i);
    return *this;
}
CString& CString::TrimRight() {
    size_t n = m_s.size();
    while (n > 0 && IsSpace16(m_s[n - 1])) --n;
    m_s.resize(n);
    return *this;
}
// Cutting the right end first leaves fewer units to shift when the front is erased.
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::TrimLeft(wchar_t ch) { return TrimLeft(CString(ch).GetString()); }
CString& CString::TrimRight(wchar_t ch) { return TrimRight(CString(ch).GetString()); }
CString& CString::Trim(wchar_t ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::TrimLeft(const wchar_t* set) {
    std::u16string st = CString(set).m_s;
    size_t i = 0;
    while (i < m_s.size() && st.find(m_s[i]) != std::u16string::npos) ++i;
    m_s.erase(0, i);
    return *this;
}
CString& CString::TrimRight(const wchar_t* set) {
    std::u16string st = CString(set).m_s;
    size_t n = m_s.size();
    while (n > 0 && st.find(m_s[n - 1]) != std::u16string::npos) --n;
    m_s.resize(n);
    return *this;
}
CString& CString::Trim(const wchar_t* set) { return TrimRight(set).TrimLeft(set); }

int CString::Compare(const CString& s) const {
    // The order is by unit value, not by locale, so a character stored as a surrogate pair sorts
    // before U+E000 to U+FFFF.
    int c = m_s.compare(s.m_s);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
int CString::Compare(const wchar_t* s) const { return Compare(CString(s)); }
int CString::CompareNoCase(const CString& s) const {
    CString a(*this), b(s);
    a.MakeLower();
    b.MakeLower();
    return a.Compare(b);
}
int CString::CompareNoCase(const wchar_t* s) const { return CompareNoCase(CString(s)); }

void CString::FormatV(const wchar_t* fmt, va_list args) {
    // The original's wide format takes %s and %c as wide; glibc wants %ls and %lc for that,
    // and %hs / %hc for narrow arguments.
    std::wstring f;
    for (const wchar_t* p = fmt; *p; ++p) {
        f.push_back(*p);
        if (*p != L'%') continue;
        ++p;
        if (*p == L'%') { f.push_back(*p); continue; }
        while (*p && wcschr(L"-+ #0123456789.*", *p)) f.push_back(*p++);
        bool narrow = false, wide = false;
        if (*p == L'h' && (p[1] == L's' || p[1] == L'c' || p[1] == L'S' || p[1] == L'C')) { narrow = true; ++p; }
        else if ((*p == L'l' || *p == L'w') && (p[1] == L's' || p[1] == L'c')) { wide = true; ++p; }
        if (!*p) break;
        wchar_t conv = *p;
        if (conv == L's' || conv == L'c') {
            // With the default wide meaning, %5s becomes %5ls and %ls stays as it is, while %hs
            // loses its h and becomes %s.
            if (!narrow) f.push_back(L'l');
            f.push_back(conv);
        } else if (conv == L'S' || conv == L'C') {
            f.push_back(conv == L'S' ? L's' : L'c');
        } else if (conv == L'I' && p[1] == L'6' && p[2] == L'4') {
            f += L"ll";
            p += 3;
            if (*p) f.push_back(*p); else break;
        } else {
            (void)wide;
            // A length prefix such as the l of %ld also lands here; the outer loop then copies the
            // d as ordinary text.
            f.push_back(conv);
        }
    }
    std::vector<wchar_t> buf(256);
    while (true) {
        va_list copy;
        // vswprintf uses up its va_list, so each retry needs a fresh copy of args.
        va_copy(copy, args);
        int n = vswprintf(buf.data(), buf.size(), f.c_str(), copy);
        va_end(copy);
        // When the buffer is too small, vswprintf returns a negative value and no needed size, so
        // the size is found by trying 256, 1024 and so on.
        if (n >= 0 && (size_t)n < buf.size()) {
            m_s = AfxWideToUtf16(buf.data(), (size_t)n);
            return;
        }
        // The test still lets 2^24 grow, so the last try has 2^26 wide characters. An error that
        // repeats at every size also ends here, with an empty string.
        if (buf.size() > (1u << 24)) { m_s.clear(); return; }
        buf.resize(buf.size() * 4);
    }
}
void CString::Format(const wchar_t* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}
void CString::AppendFormat(const wchar_t* fmt, ...) {
    // FormatV replaces the whole string it is called on, so the new text is built apart and then
    // appended.
    CString tail;
    va_list args;
    va_start(args, fmt);
    tail.FormatV(fmt, args);
    va_end(args);
    *this += tail;
}

// start is the cursor between calls. With "a,,b" and a comma, start 0 returns "a" and moves to 2,
// the next call returns "b" and moves to 4, and the third sets start to -1. Runs of delimiters are
// skipped, so an empty result comes only with start at -1.
CString CString::Tokenize(const wchar_t* delims, int& start) const {
    std::u16string d = CString(delims).m_s;
    if (start < 0) { start = -1; return CString(); }
    size_t i = (size_t)start;
    while (i < m_s.size() && d.find(m_s[i]) != std::u16string::npos) ++i;
    if (i >= m_s.size()) { start = -1; return CString(); }
    size_t j = i;
    while (j < m_s.size() && d.find(m_s[j]) == std::u16string::npos) ++j;
    start = (int)(j < m_s.size() ? j + 1 : j);
    return CString(m_s.substr(i, j - i));
}
