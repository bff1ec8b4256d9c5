// The scan dialog: until a scanner path is wired in, it reports that no picture was scanned.
#pragma once

#include "afx.h"
#include "afxmsgbox.h"

class CScanDlg {
public:
    // IDOK only when a picture was scanned into GetPictureFile().
    int DoModal() { return IDCANCEL; }
    BOOL HasPicture() const { return FALSE; }
    CString GetPictureFile() const { return m_strFile; }

private:
    CString m_strFile;
};
