// CString: a text of UTF-16 code units, as the original held it. GetLength counts UTF-16
// units (the archive's length prefix depends on that). wchar_t is 32-bit here, so wide
// literals and LPCTSTR are converted at the edges.
#pragma once

#include "afxtypes.h"
#include <string>
#include <string_view>
#include <cstdarg>

// Holds text as UTF-16 units in m_s and converts wide, UTF-8 and single-character input on the way
// in, so lengths, comparisons and joins work on one form. Operators that take another kind of text
// first build a temporary CString and then use its m_s. Wide text goes back out through GetString,
// which the implicit pointer conversion also uses.
class AFX_API CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(const wchar_t* s);
    CString(const wchar_t* s, int len);
    CString(const char16_t* s);
    CString(const char* utf8);
    CString(wchar_t ch, int repeat = 1);
    // Text that is already UTF-16 is taken as it is, with no conversion.
    explicit CString(const std::u16string& s) : m_s(s) {}
    explicit CString(std::u16string&& s) : m_s(std::move(s)) {}
    CString(const std::wstring& s) : CString(s.c_str(), (int)s.size()) {}

    // Both assignments carry over m_s only; the defaulted copy and move constructors take m_cache
    // as well.
    CString& operator=(const CString& o) { if (this != &o) { m_s = o.m_s; } return *this; }
    CString& operator=(CString&& o) noexcept { m_s = std::move(o.m_s); return *this; }
    // The temporary is complete before m_s changes, so s may point into this string's own wide
    // copy.
    CString& operator=(const wchar_t* s) { *this = CString(s); return *this; }
    CString& operator=(const char* s) { *this = CString(s); return *this; }
    CString& operator=(wchar_t ch) { *this = CString(ch); return *this; }

    static CString FromUtf8(std::string_view s);
    // The count rules, not a terminator: zero units inside the n units are kept.
    static CString FromUtf16(const char16_t* s, size_t n) { return CString(std::u16string(s, n)); }
    std::string ToUtf8() const;
    std::wstring ToWide() const;
    const std::u16string& Utf16() const { return m_s; }
    std::u16string& Utf16() { return m_s; }

    // A zero-terminated wide copy that lives until the string changes or is destroyed.
    const wchar_t* GetString() const;
    // The pointer lives only as long as GetString's. The conversion is not applied to arguments
    // passed through "...", so Format and AppendFormat need GetString() written out for a %s.
    operator const wchar_t*() const { return GetString(); }

    // Counts units, not characters: U+1F600 is a surrogate pair and counts as 2.
    int GetLength() const { return (int)m_s.size(); }
    BOOL IsEmpty() const { return m_s.empty(); }
    void Empty() { m_s.clear(); }
    wchar_t GetAt(int i) const;
    // Returns a value, not a reference, so a character is changed through SetAt.
    wchar_t operator[](int i) const { return GetAt(i); }
    void SetAt(int i, wchar_t ch);

    CString Left(int n) const;
    CString Right(int n) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString SpanIncluding(const wchar_t* set) const;
    CString SpanExcluding(const wchar_t* set) const;

    int Find(wchar_t ch, int start = 0) const;
    int Find(const wchar_t* sub, int start = 0) const;
    int Find(const CString& sub, int start = 0) const;
    int ReverseFind(wchar_t ch) const;
    int FindOneOf(const wchar_t* set) const;

    int Replace(wchar_t oldCh, wchar_t newCh);
    int Replace(const wchar_t* oldStr, const wchar_t* newStr);
    int Remove(wchar_t ch);
    int Insert(int index, wchar_t ch);
    int Insert(int index, const wchar_t* s);
    int Delete(int index, int count = 1);

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    CString& Trim();
    CString& Trim(wchar_t ch);
    CString& Trim(const wchar_t* set);
    CString& TrimLeft();
    CString& TrimLeft(wchar_t ch);
    CString& TrimLeft(const wchar_t* set);
    CString& TrimRight();
    CString& TrimRight(wchar_t ch);
    CString& TrimRight(const wchar_t* set);

    int Compare(const wchar_t* s) const;
    int Compare(const CString& s) const;
    int CompareNoCase(const wchar_t* s) const;
    int CompareNoCase(const CString& s) const;

    // printf-style formatting; %s and %c take wide arguments as in the original (%hs for narrow).
    void Format(const wchar_t* fmt, ...);
    void FormatV(const wchar_t* fmt, va_list args);
    void AppendFormat(const wchar_t* fmt, ...);

    CString Tokenize(const wchar_t* delims, int& start) const;

    CString& operator+=(const CString& s) { m_s += s.m_s; return *this; }
    CString& operator+=(const wchar_t* s) { m_s += CString(s).m_s; return *this; }
    // A wchar_t is wider than a UTF-16 unit and one above U+FFFF needs two of them, so the
    // character is converted by the constructor instead of being pushed onto m_s.
    CString& operator+=(wchar_t ch) { m_s += CString(ch).m_s; return *this; }
    CString& operator+=(const char* s) { m_s += CString(s).m_s; return *this; }

    friend CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, const wchar_t* b) { CString r(a); r += b; return r; }
    friend CString operator+(const wchar_t* a, const CString& b) { CString r(a); r += b; return r; }
    // Needed beside the implicit pointer conversion: without this overload, adding a character
    // could be taken as pointer arithmetic on the wide copy.
    friend CString operator+(const CString& a, wchar_t b) { CString r(a); r += b; return r; }
    friend CString operator+(wchar_t a, const CString& b) { CString r(a); r += b; return r; }

    friend bool operator==(const CString& a, const CString& b) { return a.m_s == b.m_s; }
    // Compares the text. Without an overload for wide pointers, the implicit conversion would
    // offer a comparison of addresses.
    friend bool operator==(const CString& a, const wchar_t* b) { return a.m_s == CString(b).m_s; }
    friend bool operator==(const wchar_t* a, const CString& b) { return b == a; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const wchar_t* b) { return !(a == b); }
    friend bool operator!=(const wchar_t* a, const CString& b) { return !(b == a); }
    // Orders by unit value, with no regard to case or language: "Z" (0x5A) comes before "a"
    // (0x61). The other three order operators are built on the same comparison.
    friend bool operator<(const CString& a, const CString& b) { return a.m_s < b.m_s; }
    friend bool operator>(const CString& a, const CString& b) { return b.m_s < a.m_s; }
    friend bool operator<=(const CString& a, const CString& b) { return !(b.m_s < a.m_s); }
    friend bool operator>=(const CString& a, const CString& b) { return !(a.m_s < b.m_s); }

private:
    std::u16string m_s;
    // Mutable because GetString is const yet must hand out storage that the object owns.
    mutable std::wstring m_cache;
};

// UTF-16 <-> UTF-8 / wide helpers for the edges.
AFX_API std::u16string AfxUtf8ToUtf16(std::string_view s);
AFX_API std::string AfxUtf16ToUtf8(std::u16string_view s);
AFX_API std::u16string AfxWideToUtf16(const wchar_t* s, size_t n);
// Lengths can differ between the two forms: U+1F600 is two UTF-16 units but one 32-bit wchar_t.
AFX_API std::wstring AfxUtf16ToWide(std::u16string_view s);
// "ANSI" texts of stored records are in the original's code page (GBK).
AFX_API std::u16string AfxAnsiToUtf16(const char* s, size_t n);
// GBK does not cover all of Unicode, so unlike UTF-8 this form cannot carry every text there and
// back.
AFX_API std::string AfxUtf16ToAnsi(std::u16string_view s);
