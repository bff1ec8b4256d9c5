/*
 * Finds a format's wholeness check by extension in one table and runs it on the bytes. An
 * extension without a row counts as whole, and for a path this is settled before the file is read.
 */
#include "formats/whole_file.h"

#include "formats/bin_reader.h"
#include "formats/dsb_dsz_tbf.h"
#include "formats/dst_file.h"
#include "formats/foreign_readers.h"
#include "formats/pes_pec.h"

namespace {

using WholeBytes = bool (*)(const BYTE*, size_t);
using WholeVector = bool (*)(const std::vector<BYTE>&);

// One of bytes and vector is set in each row and the other is null; g_IsWholeMachineData relies on
// this when it calls vector without testing it.
struct WHOLE_ROW {
    const wchar_t* ext;
    WholeBytes bytes;
    WholeVector vector;
};

const WHOLE_ROW kChecks[] = {
    {L"dst", g_IsWholeDstFile, nullptr}, {L"dsb", g_IsWholeDsbFile, nullptr}, {L"dsz", g_IsWholeDszFile, nullptr},
    {L"tbf", g_IsWholeTbfFile, nullptr}, {L"pcs", nullptr, g_IsWholePcsFile}, {L"tap", nullptr, g_IsWholeTapFile},
    {L"10o", nullptr, g_IsWhole10oFile}, {L"sew", nullptr, g_IsWholeSewFile}, {L"jef", nullptr, g_IsWholeJefFile},
    {L"pes", nullptr, g_IsWholePesFile}, {L"pec", nullptr, g_IsWholePecFile},
};

const WHOLE_ROW* RowOf(CString ext)
{
    ext.MakeLower();
    for (const WHOLE_ROW& row : kChecks)
        if (ext == row.ext) return &row;
    return nullptr;
}

}  // namespace

bool g_IsWholeMachineData(const CString& ext, const std::vector<BYTE>& bytes)
{
    const WHOLE_ROW* row = RowOf(ext);
    if (!row) return true;
    return row->bytes ? row->bytes(bytes.data(), bytes.size()) : row->vector(bytes);
}

bool g_IsWholeMachineFile(const CString& path)
{
    // A dot in a folder name does no harm: "a.dst/b" gives "dst/b", which matches no row.
    const int dot = path.ReverseFind(L'.');
    const CString ext = dot >= 0 ? path.Mid(dot + 1) : CString();
    if (!RowOf(ext)) return true;
    std::vector<BYTE> bytes;
    return g_ReadMachineFile(path, bytes) && g_IsWholeMachineData(ext, bytes);
}
