// Small shared helpers: ANSI text conversion, number formatting, deleting the objects of
// pointer lists, font fixed-point values and a busy wait.
#pragma once

#include "afx.h"

#include <string>
#include <string_view>

// The text in the system's ANSI code page; a character without an ANSI form becomes '?'.
std::string g_Utf16ToAnsiText(std::u16string_view text);

// The caller's buffer must hold the converted text and its terminator.
void g_CStringToAnsi(CString text, char* buffer);
// Bounded form: at most nBufSize bytes including the terminator; a longer text is cut at a
// whole character.
void g_CStringToAnsi(const CString& text, char* buffer, int nBufSize);
void g_AnsiToCString(CString& out, const char* text);

// "%20.10f" without blanks, then cut (never rounded) to nDecimals digits; a negative count
// drops the trailing zeros.
CString g_FormatDecimal(double value, int nDecimals);

// 16.16 fixed point of glyph outlines: the fraction is taken over 65535.
double g_FixedToDouble(int value);

// Deletes every non-null object of the list, then empties it.
void g_DeleteObListObjects(CObList& list);
template <class LIST>
void g_DeletePtrListObjects(LIST& list) {
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* p = list.GetNext(pos);
        delete p;
    }
    list.RemoveAll();
}

// Keeps the thread busy for the given time; below 1 returns at once.
void g_WaitMilliseconds(int nMilliseconds);
