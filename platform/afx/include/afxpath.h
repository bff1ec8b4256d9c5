// The program folder: the folder of the running executable. The system keeps its libraries of
// motifs, fonts and settings beside the program, so everything that looks for them starts here.
#pragma once

#include "afxstr.h"

// The folder with a trailing '/'.
AFX_API CString AfxGetProgramFolder();
// Tests point the program folder at a temporary folder; an empty path restores the real one.
AFX_API void AfxSetProgramFolderOverride(const CString& folder);
