// Starting another program of the installation without waiting for it.
#pragma once

#include <vector>

#include "afx.h"
#include "afxsettings.h"

// Starts program with each argument passed as it stands (no shell, so blanks and quotes in a
// path need no escaping). FALSE when the program could not be started, a missing file included.
WIN_API BOOL AfxStartDetached(const CString& program, const std::vector<CString>& arguments);
