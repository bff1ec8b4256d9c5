/*
 * Maps numeric file-type codes to extensions, descriptions and file-dialog filter strings, and
 * finds the folder the dialogs start in. The three text functions all go through FindType on one
 * constant table, and the filter is composed from the other two. An unknown code is no error: it
 * yields empty texts and a filter that matches every file.
 */
#include "records/file_types.h"

#include "globals/resources.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

namespace {

struct FileType {
    int code;
    const wchar_t* ext;
    int descId;              // string-table id, or 0
    const wchar_t* descText; // used when descId is 0
};

// A new row needs a code of its own, since the search stops at the first match, and either a
// string id or a literal text.
const FileType kTypes[] = {
    {0, L"NVD", 50080, nullptr},
    {200, L"DXF", 50081, nullptr},
    {201, L"WMF", 50082, nullptr},
    {202, L"EMF", 50083, nullptr},
    {203, L"CND", 50084, nullptr},
    {204, L"PLT", 50085, nullptr},
    {205, L"EPS", 50086, nullptr},
    {206, L"SVG", 50087, nullptr},
    {1000, L"BMP", 0, L"Windows Bitmap (BMP)"},
    {1001, L"GIF", 0, L"CompuServe (GIF)"},
    {1002, L"PCX", 0, L"PaintBrush (PCX)"},
    {1003, L"TGA", 0, L"Targa Bitmap (TGA)"},
    {1004, L"TIF", 0, L"TIFF Bitmap (TIF)"},
    {1005, L"JPG", 0, L"JPEG Bitmap (JPG)"},
    {1006, L"PNG", 0, L"PNG Bitmap (PNG)"},
    {1007, L"JPEG", 0, L"JPEG Bitmap (JPEG)"},
    {2000, L"DST", 50090, nullptr},
    {2001, L"TBF", 50093, nullptr},
    {2002, L"DSB", 50091, nullptr},
    {2003, L"DSZ", 50092, nullptr},
    {2004, L"PES", 50094, nullptr},
    {2005, L"EXP", 50095, nullptr},
    {2006, L"PCS", 50096, nullptr},
    {2007, L"SEW", 50097, nullptr},
    {2008, L"JEF", 50098, nullptr},
    {2009, L"PEC", 50100, nullptr},
    {2010, L"XXX", 50101, nullptr},
    {2011, L"HUS", 50102, nullptr},
    {2012, L"VIP", 50103, nullptr},
    {2013, L"TAP", 50104, nullptr},
    {2014, L"10O", 50105, nullptr},
};

// Returns a pointer into the constant table, so it stays valid for the whole run; null for an
// unknown code.
const FileType* FindType(int code) {
    for (const FileType& t : kTypes)
        if (t.code == code) return &t;
    return nullptr;
}

}  // namespace

CString g_GetFileTypeExt(int nType) {
    const FileType* t = FindType(nType);
    return t ? CString(t->ext) : CString();
}

CString g_GetFileTypeDesc(int nType) {
    const FileType* t = FindType(nType);
    if (!t) return CString();
    // A non-zero id wins over the literal text.
    return t->descId ? g_LoadResString(t->descId) : CString(t->descText);
}

// Code 1000 with bTextOnly 0 gives "(*.BMP) Windows Bitmap (BMP)|*.BMP"; an unknown code gives
// "(*.*) |*.*".
CString g_GetFileTypeFilter(int nType, int bTextOnly) {
    CString ext = g_GetFileTypeExt(nType);
    CString mask = ext.IsEmpty() ? CString(L"*.*") : CString(L"*.") + ext;
    CString filter = CString(L"(") + mask + L") " + g_GetFileTypeDesc(nType);
    if (bTextOnly == 0) filter += CString(L"|") + mask;
    return filter;
}

CString g_GetMyDocumentsPath() {
    QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Many desktops make no Documents folder: the file dialogs then start in the home folder,
    // not beside it with "Documents" as a file name.
    if (path.isEmpty() || !QFileInfo(path).isDir()) path = QDir::homePath();
    // Reached with an empty path only if the home folder is unknown too.
    if (path.isEmpty()) return CString();
    return CString::FromUtf8(path.toUtf8().toStdString());
}
