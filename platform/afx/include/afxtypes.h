// Fixed-width Windows-style types and the point, size and rectangle values.
// The system was a 32-bit program: every stored record relies on these widths.
#pragma once

#include <cstdint>
#include <cstddef>
#include <cstdlib>
#include <algorithm>

// Gives the rest of the framework its export marks, integer widths, packing helpers and small
// geometry values. The plain structs fix the memory layout; CPoint, CSize and CRect derive from
// them and add only functions, so either form can be passed where the struct is expected. Most
// CRect changes come down to a few basic edge operations, and the union and intersection operators
// go through UnionRect and IntersectRect. The assertion at the end guards the sizes all this rests
// on.
#define AFX_API __attribute__((visibility("default")))
#define AFX_LOCAL __attribute__((visibility("hidden")))

// Four bytes wide, unlike C++ bool, so the two are not interchangeable in a stored record.
typedef int32_t BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint32_t UINT;
// Fixed at 32 bits, because the platform's own long may be 64 bits wide.
typedef int32_t LONG;
typedef int32_t INT;
typedef uint32_t ULONG;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
// The message parameters are as wide as a pointer, so they can carry one. Their size therefore
// follows the platform, unlike the fixed types above.
typedef intptr_t LPARAM;
typedef uintptr_t WPARAM;
typedef intptr_t LRESULT;
typedef DWORD COLORREF;
typedef wchar_t WCHAR;
typedef wchar_t TCHAR;
typedef const wchar_t* LPCTSTR;
typedef wchar_t* LPTSTR;
typedef const wchar_t* LPCWSTR;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BYTE* LPBYTE;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#ifndef _T
// The ## operator pastes before macros are expanded, so x must be a literal: _T("a") gives L"a",
// while a macro name would merely get an L in front.
#define _T(x) L##x
#endif

// Red lies in the lowest byte: RGB(255, 128, 0) is 0x000080FF. Each part keeps only its low 8
// bits, so 256 becomes 0 and callers must clamp first.
constexpr COLORREF RGB(int r, int g, int b) {
    return (COLORREF)((BYTE)r | ((DWORD)(BYTE)g << 8) | ((DWORD)(BYTE)b << 16));
}
constexpr BYTE GetRValue(COLORREF c) { return (BYTE)(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return (BYTE)((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return (BYTE)((c >> 16) & 0xFF); }

constexpr WORD MAKEWORD(int lo, int hi) { return (WORD)(((BYTE)lo) | ((WORD)(BYTE)hi << 8)); }
// The WORD casts stop a negative low half from spilling its sign into the high half: MAKELONG(-1,
// 2) is 0x0002FFFF.
constexpr LONG MAKELONG(int lo, int hi) { return (LONG)(((WORD)lo) | ((DWORD)(WORD)hi << 16)); }
constexpr WORD LOWORD(DWORD v) { return (WORD)(v & 0xFFFF); }
// The result is unsigned: a half packed from -1 comes back as 65535 and needs a cast to a signed
// 16-bit type to become -1 again.
constexpr WORD HIWORD(DWORD v) { return (WORD)((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(WORD v) { return (BYTE)(v & 0xFF); }
constexpr BYTE HIBYTE(WORD v) { return (BYTE)((v >> 8) & 0xFF); }

// Key-state bit of the mouse messages: Ctrl was down.
constexpr UINT MK_CONTROL = 0x0008;

// Opaque list position, as the framework's collections hand it out.
struct __POSITION {};
// A pointer to an empty struct of its own, so a position can be tested against null but not mixed
// up with other pointer types.
typedef __POSITION* POSITION;

struct tagPOINT { LONG x; LONG y; };
typedef tagPOINT POINT;
struct tagSIZE { LONG cx; LONG cy; };
typedef tagSIZE SIZE;
struct tagRECT { LONG left; LONG top; LONG right; LONG bottom; };
typedef tagRECT RECT;
typedef const RECT* LPCRECT;
typedef RECT* LPRECT;

class CSize;
class CRect;

class CPoint : public tagPOINT {
public:
    CPoint() noexcept { x = 0; y = 0; }
    CPoint(int ix, int iy) noexcept { x = ix; y = iy; }
    CPoint(const POINT& p) noexcept { x = p.x; y = p.y; }
    CPoint(const SIZE& s) noexcept { x = s.cx; y = s.cy; }

    void Offset(int dx, int dy) noexcept { x += dx; y += dy; }
    void Offset(const POINT& p) noexcept { x += p.x; y += p.y; }
    void SetPoint(int ix, int iy) noexcept { x = ix; y = iy; }

    bool operator==(const POINT& p) const noexcept { return x == p.x && y == p.y; }
    bool operator!=(const POINT& p) const noexcept { return !(*this == p); }
    CPoint& operator+=(const POINT& p) noexcept { x += p.x; y += p.y; return *this; }
    CPoint& operator-=(const POINT& p) noexcept { x -= p.x; y -= p.y; return *this; }
    CPoint& operator+=(const SIZE& s) noexcept { x += s.cx; y += s.cy; return *this; }
    CPoint& operator-=(const SIZE& s) noexcept { x -= s.cx; y -= s.cy; return *this; }
    CPoint operator+(const POINT& p) const noexcept { return CPoint(x + p.x, y + p.y); }
    // The difference of two points is a CPoint again; CSize's constructor from POINT converts it
    // where a size is wanted.
    CPoint operator-(const POINT& p) const noexcept { return CPoint(x - p.x, y - p.y); }
    CPoint operator+(const SIZE& s) const noexcept { return CPoint(x + s.cx, y + s.cy); }
    CPoint operator-(const SIZE& s) const noexcept { return CPoint(x - s.cx, y - s.cy); }
    CPoint operator-() const noexcept { return CPoint(-x, -y); }
};

class CSize : public tagSIZE {
public:
    CSize() noexcept { cx = 0; cy = 0; }
    CSize(int x, int y) noexcept { cx = x; cy = y; }
    CSize(const SIZE& s) noexcept { cx = s.cx; cy = s.cy; }
    CSize(const POINT& p) noexcept { cx = p.x; cy = p.y; }
    bool operator==(const SIZE& s) const noexcept { return cx == s.cx && cy == s.cy; }
    bool operator!=(const SIZE& s) const noexcept { return !(*this == s); }
    CSize operator+(const SIZE& s) const noexcept { return CSize(cx + s.cx, cy + s.cy); }
    CSize operator-(const SIZE& s) const noexcept { return CSize(cx - s.cx, cy - s.cy); }
    CSize operator-() const noexcept { return CSize(-cx, -cy); }
    CSize& operator+=(const SIZE& s) noexcept { cx += s.cx; cy += s.cy; return *this; }
    CSize& operator-=(const SIZE& s) noexcept { cx -= s.cx; cy -= s.cy; return *this; }
};

class CRect : public tagRECT {
public:
    CRect() noexcept { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) noexcept { left = l; top = t; right = r; bottom = b; }
    CRect(const RECT& r) noexcept { left = r.left; top = r.top; right = r.right; bottom = r.bottom; }
    // Reads through r without a test, so it must not be null. The same holds for the other
    // functions here that take a rectangle pointer.
    CRect(const RECT* r) noexcept { left = r->left; top = r->top; right = r->right; bottom = r->bottom; }
    // The second argument is an extent here and a corner in the next constructor: (10, 10) with
    // the size (5, 5) ends at 15, with the point (5, 5) it ends at 5.
    CRect(POINT p, SIZE s) noexcept { left = p.x; top = p.y; right = p.x + s.cx; bottom = p.y + s.cy; }
    CRect(POINT tl, POINT br) noexcept { left = tl.x; top = tl.y; right = br.x; bottom = br.y; }

    // Lets a CRect be passed where a RECT pointer is expected; what the callee writes lands in
    // this object.
    operator LPRECT() noexcept { return this; }
    operator LPCRECT() const noexcept { return this; }

    int Width() const noexcept { return right - left; }
    int Height() const noexcept { return bottom - top; }
    CSize Size() const noexcept { return CSize(Width(), Height()); }
    // Views left and top in place as a CPoint, so changing the result moves that corner alone and
    // alters the size. It relies on the order left, top, right, bottom and on CPoint being just
    // two LONGs.
    CPoint& TopLeft() noexcept { return *reinterpret_cast<CPoint*>(&left); }
    CPoint& BottomRight() noexcept { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const noexcept { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const noexcept { return *reinterpret_cast<const CPoint*>(&right); }
    // Integer division rounds toward zero: edges 0 and 5 give 2, edges -5 and 0 give -2.
    CPoint CenterPoint() const noexcept { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // Empty means no area: width or height not positive.
    BOOL IsRectEmpty() const noexcept { return right <= left || bottom <= top; }
    // Stricter than IsRectEmpty: (5, 5, 5, 5) is empty but not null.
    BOOL IsRectNull() const noexcept { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Left and top are inside, right and bottom are outside.
    BOOL PtInRect(POINT p) const noexcept { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    void SetRect(int l, int t, int r, int b) noexcept { left = l; top = t; right = r; bottom = b; }
    void SetRect(POINT tl, POINT br) noexcept { SetRect(tl.x, tl.y, br.x, br.y); }
    void SetRectEmpty() noexcept { left = top = right = bottom = 0; }
    void CopyRect(LPCRECT r) noexcept { *this = CRect(r); }
    BOOL EqualRect(LPCRECT r) const noexcept { return *this == *r; }

    // PtInRect, IsRectEmpty, the union and the intersection expect ordered edges. A rectangle
    // dragged from (20, 20) to (10, 10) counts as empty until its edges are swapped here.
    void NormalizeRect() noexcept {
        if (left > right) std::swap(left, right);
        if (top > bottom) std::swap(top, bottom);
    }
    // Moves every edge outward, so the width grows by twice x. Negative values shrink the
    // rectangle.
    void InflateRect(int x, int y) noexcept { left -= x; top -= y; right += x; bottom += y; }
    void InflateRect(SIZE s) noexcept { InflateRect(s.cx, s.cy); }
    void InflateRect(int l, int t, int r, int b) noexcept { left -= l; top -= t; right += r; bottom += b; }
    void InflateRect(LPCRECT r) noexcept { InflateRect(r->left, r->top, r->right, r->bottom); }
    // Nothing stops the edges from crossing: deflating 0..4 by 3 gives 3..1, which IsRectEmpty
    // reports as empty.
    void DeflateRect(int x, int y) noexcept { InflateRect(-x, -y); }
    void DeflateRect(SIZE s) noexcept { InflateRect(-s.cx, -s.cy); }
    void DeflateRect(int l, int t, int r, int b) noexcept { left += l; top += t; right -= r; bottom -= b; }
    void DeflateRect(LPCRECT r) noexcept { DeflateRect(r->left, r->top, r->right, r->bottom); }
    void OffsetRect(int dx, int dy) noexcept { left += dx; right += dx; top += dy; bottom += dy; }
    void OffsetRect(POINT p) noexcept { OffsetRect(p.x, p.y); }
    void OffsetRect(SIZE s) noexcept { OffsetRect(s.cx, s.cy); }
    // Keeps the size: (10, 10, 30, 20) moved to (0, 5) is shifted by (-10, -5) and becomes (0, 5,
    // 20, 15).
    void MoveToXY(int x, int y) noexcept { OffsetRect(x - left, y - top); }
    void MoveToXY(POINT p) noexcept { MoveToXY(p.x, p.y); }

    // The union ignores empty rectangles; both empty gives an empty result.
    BOOL UnionRect(LPCRECT a, LPCRECT b) noexcept {
        // Copies are taken before anything is written, as a or b may be this rectangle; operator|=
        // calls it that way.
        CRect ra(a), rb(b);
        bool ea = ra.IsRectEmpty(), eb = rb.IsRectEmpty();
        if (ea && eb) { SetRectEmpty(); return FALSE; }
        // An empty rectangle still has coordinates; letting (0, 0, 0, 0) into the minimum would
        // stretch the union to the origin.
        if (ea) { *this = rb; return TRUE; }
        if (eb) { *this = ra; return TRUE; }
        SetRect(std::min(ra.left, rb.left), std::min(ra.top, rb.top),
                std::max(ra.right, rb.right), std::max(ra.bottom, rb.bottom));
        return TRUE;
    }
    // An empty intersection gives an all-zero rectangle.
    BOOL IntersectRect(LPCRECT a, LPCRECT b) noexcept {
        // Built aside for the same reason: operator&= passes this rectangle as a source.
        // Rectangles that only touch do not meet: 0..10 and 10..20 give left 10 and right 10,
        // which is empty.
        CRect r(std::max(a->left, b->left), std::max(a->top, b->top),
                std::min(a->right, b->right), std::min(a->bottom, b->bottom));
        if (r.IsRectEmpty()) { SetRectEmpty(); return FALSE; }
        *this = r;
        return TRUE;
    }

    bool operator==(const RECT& r) const noexcept {
        return left == r.left && top == r.top && right == r.right && bottom == r.bottom;
    }
    bool operator!=(const RECT& r) const noexcept { return !(*this == r); }
    CRect& operator+=(POINT p) noexcept { OffsetRect(p); return *this; }
    CRect& operator-=(POINT p) noexcept { OffsetRect(-p.x, -p.y); return *this; }
    CRect operator+(POINT p) const noexcept { CRect r(*this); r.OffsetRect(p); return r; }
    CRect operator-(POINT p) const noexcept { CRect r(*this); r.OffsetRect(-p.x, -p.y); return r; }
    CRect& operator|=(const RECT& r) noexcept { UnionRect(this, &r); return *this; }
    CRect& operator&=(const RECT& r) noexcept { IntersectRect(this, &r); return *this; }
    CRect operator|(const RECT& r) const noexcept { CRect o; o.UnionRect(this, &r); return o; }
    CRect operator&(const RECT& r) const noexcept { CRect o; o.IntersectRect(this, &r); return o; }
};

// A data member or virtual function added to one of these classes would change its size and break
// the corner casts in CRect; the build stops here instead.
static_assert(sizeof(CPoint) == 8 && sizeof(CRect) == 16 && sizeof(CSize) == 8, "Win32 layouts");
