// The program folder: the folder of the running executable. The system keeps its libraries of
// motifs, fonts and settings beside the program, so everything that looks for them starts here.
#pragma once

#include "afxstr.h"

// The folder with a trailing '/'.
AFX_API CString AfxGetProgramFolder();
// Tests point the program folder at a temporary folder; an empty path restores the real one.
// The user's folders (below) then lie in its "user/config", "user/data" and "user/state".
AFX_API void AfxSetProgramFolderOverride(const CString& folder);

// The user's own folders, for what one user writes: settings files under the XDG config home,
// libraries under the data home, logs and backups under the state home (each "$XDG_..._HOME",
// or its default under $HOME), in a folder named after the program. The program folder keeps only
// what ships: an installed copy may be read-only and serve several users.
enum AfxUserFolderKind { AFX_USER_CONFIG = 0, AFX_USER_DATA = 1, AFX_USER_STATE = 2 };
// The folder with a trailing '/', made when missing (create) or taken as it is; empty when it
// cannot be made or no home is known.
AFX_API CString AfxGetUserFolder(int kind, const CString& program = CString(L"NorvaneDraw"), bool create = true);
// Makes a folder and the folders above it; true when it exists afterwards.
AFX_API bool AfxMakeFolders(const CString& folder);
