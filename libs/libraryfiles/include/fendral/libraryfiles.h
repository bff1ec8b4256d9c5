// Motif, pattern, frame and tatami library files, kept in fixed folders beside the program:
//   theme/<motif folder>/<name>.mif   pattern/<name>.pat   Frame/<name>.fae   Tatami/<name>.ttm
// Each call builds its own path, opens its own file and closes it before it returns. The read
// functions let the archive's exceptions (a short or damaged file) reach the caller; what was read
// before the error stays appended to the caller's list. Split lines read from a pattern or frame
// file belong to the caller, who deletes them.
#pragma once

#include "afx.h"
#include "common/records.h"
#include "common/stitchpos.h"
#include "fendral/fendral_api.h"

typedef CTypedPtrList<CObList, CDefinedSplit*> CDefinedSplitList;

// Motifs: one sub-folder of "theme" per motif folder.
FENDRAL_API int g_GetMotifFolderName(CStringList& names);
FENDRAL_API int g_GetMotifFileName(CString folder, CStringList& names);
FENDRAL_API int g_CreateMotifFolder(CString folder);
FENDRAL_API int g_IsExitMotifFile(CString folder, CString name);
FENDRAL_API int g_CreateMotifFile(CList<CStitchPos, CStitchPos>& stitches, CString folder, CString name);
FENDRAL_API int g_DelMotifFile(CString folder, CString name);
FENDRAL_API int g_GetMotifFile(CList<CStitchPos, CStitchPos>& stitches, CString folder, CString name);

// Patterns.
FENDRAL_API int g_GetPatternFileName(CStringList& names);
FENDRAL_API int g_IsExitPatternFile(CString name);
FENDRAL_API int g_DelPatternFile(CString name);
FENDRAL_API int g_CreatePatternFile(CDefinedSplitList& splits, CString name);
FENDRAL_API int g_GetPatternFile(CDefinedSplitList& splits, CString name);

// Frames.
FENDRAL_API int g_GetFrameFileName(CStringList& names);
FENDRAL_API int g_IsExitFrameFile(CString name);
FENDRAL_API int g_DelFrameFile(CString name);
FENDRAL_API int g_CreateFrameFile(CDefinedSplitList& splits, CString name);
FENDRAL_API int g_GetFrameFile(CDefinedSplitList& splits, CString name);

// Tatami patterns: a count and a table of 24 row offsets (the caller's array holds 24).
FENDRAL_API int g_GetTatamiFileName(CStringList& names);
FENDRAL_API int g_IsExitTatamiFile(CString name);
FENDRAL_API int g_DelTatamiFile(CString name);
FENDRAL_API int g_CreateTatamiFile(int count, int* offsets, CString name);
FENDRAL_API int g_GetTatamiFile(int& count, int* offsets, CString name);
