// Message boxes. The dialog layer installs the handler that shows them; until one is installed
// (and in tests, which install a recorder) the text goes to the standard error stream.
#pragma once

#include <functional>

#include "afx.h"
#include "afxsettings.h"

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_ICONSTOP = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONINFORMATION = 0x0040;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows the text with the buttons and icon of type; answers the button pressed.
using AfxMessageBoxHandler = std::function<int(const CString& text, UINT type)>;

WIN_API int AfxMessageBox(const CString& text, UINT type = MB_OK);
// Installs a handler (an empty one restores the default) and returns the previous one.
WIN_API AfxMessageBoxHandler AfxSetMessageBoxHandler(AfxMessageBoxHandler handler);
