// Shared string helpers: splitting file paths, sorting names without case, ANSI conversion.
#pragma once

#include "afx.h"
#include "globals/resources.h"

#include <string>

// Splits a path into directory, name and extension ('/' separates folders; there is no drive
// on this system, so the drive part is always empty). Each non-null output is set.
void g_SplitFullPath(const wchar_t* path, CString* name, CString* nameExt, CString* dir, CString* ext,
                     CString* driveDirName, CString* driveDir);

void g_SortStringsNoCase(CStringArray& strings);

// The caller's buffer must hold the converted text and its terminator.
void g_WideToAnsi(const wchar_t* text, char* out);
// Bounded form: at most nOutSize bytes including the terminator.
void g_WideToAnsi(const wchar_t* text, char* out, int nOutSize);
std::string g_WStringToString(std::wstring text);
