// The document's machine-file importers and exporters: they hand file bytes to the codecs in
// formats/ and the results to the design model.
#include <vector>

#include "afxmsgbox.h"
#include "app/machine_file_bytes.h"
#include "app/nrvembdoc.h"
#include "globals/resources.h"
#include "globals/settings.h"
#include "formats/bin_reader.h"
#include "formats/dsb_dsz_tbf.h"
#include "formats/dst_file.h"
#include "formats/foreign_readers.h"
#include "formats/foreign_stitch.h"
#include "formats/hus_vip.h"
#include "formats/machine_stitches.h"
#include "formats/pes_pec.h"
#include "formats/pmf_motif.h"
#include "formats/sequin_signals.h"
#include "formats/tajima_header.h"
#include "formats/preview/design_head.h"
#include "model/nrvstyle.h"

namespace {

// "非法格式,不能打开!": the one message of a machine file that cannot be opened.
int Refuse()
{
    // Message and result come from one call, so an importer can end with "return Refuse()". The
    // importers do so before anything is handed to the model, which leaves the design as it was.
    AfxMessageBox(g_LoadResString(50834), MB_ICONEXCLAMATION);
    return 0;
}

// The one way stitches enter the design from here. fileColours is the number of colours the file
// brought, or 0 for formats read without a colour list. The style's m_bRecognizeObjects decides
// whether the stitches are grouped by colour or by section.
void AddToModel(CNrvStyle* style, CStitchPosList& stitches, int fileColours)
{
    if (style->m_bRecognizeObjects) style->AddImportedStitchesByColour(stitches, fileColours);
    else style->AddImportedStitchesBySection(stitches, fileColours);
}

typedef int (*TajimaReader)(const BYTE* data, size_t size, CStitchPosList& out);
typedef bool (*TajimaCheck)(const BYTE* data, size_t size);

// A damaged file (no header labels, cut before its end record) is refused, not half read.
bool AddTajimaBytes(CNrvStyle* style, const std::vector<BYTE>& bytes, TajimaReader read, TajimaCheck whole)
{
    CStitchPosList stitches;
    // The check runs first and || stops there, so the reader is not given bytes that failed it.
    // The stitches are collected in a local list, so a reader that fails halfway leaves nothing in
    // the design.
    if (!whole(bytes.data(), bytes.size()) || !read(bytes.data(), bytes.size(), stitches)) return false;
    AddToModel(style, stitches, 0);
    return true;
}

int ImportTajima(CNrvStyle* style, const CString& path, TajimaReader read, TajimaCheck whole)
{
    std::vector<BYTE> bytes;
    // A file that cannot be read and one whose content is refused end in the same message.
    if (!g_ReadMachineFile(path, bytes) || !AddTajimaBytes(style, bytes, read, whole)) return Refuse();
    return 1;
}

typedef bool (*WholeCheck)(const std::vector<BYTE>& bytes);

// A file its format can tell as damaged (no mark, cut before its end) is refused, not half read.
bool IsWhole(const CString& path, WholeCheck whole)
{
    // Formats without a check pass here without the file being opened; for them the reader alone
    // decides.
    if (!whole) return true;
    std::vector<BYTE> bytes;
    // The bytes serve only the check and are dropped on return. The reader opens the file again by
    // its path.
    return g_ReadMachineFile(path, bytes) && whole(bytes);
}

int ImportForeign(CNrvStyle* style, const CString& path, MD_READER read, WholeCheck whole = nullptr)
{
    CMdPointList points;
    CStitchPosList stitches;
    // The steps run in order and the first failure stops the rest: check, read, convert. The UTF-8
    // text is a temporary that lives until this whole condition is done, so the pointer is good
    // for the read call but must not be kept.
    if (!IsWhole(path, whole) || !read(path.ToUtf8().c_str(), points) || !g_ConvertForeignPoints(points, stitches))
        return Refuse();
    AddToModel(style, stitches, 0);
    return 1;
}

int ImportForeignColours(CNrvStyle* style, const CString& path, MD_COLOR_READER read, WholeCheck whole = nullptr)
{
    CMdPointList points;
    CMdColorList colours;
    CStitchPosList stitches;
    if (!IsWhole(path, whole) || !read(path.ToUtf8().c_str(), points, colours) ||
        !g_ConvertForeignPoints(points, stitches))
        return Refuse();
    // A file with 5 colours passes 5 here and then adds its 5 entries to the palette below, in the
    // file's order. GetNext returns the current entry and moves p on, and the loop ends when p
    // becomes null.
    AddToModel(style, stitches, (int)colours.GetCount());
    CList<int, int> palette;
    for (POSITION p = colours.GetHeadPosition(); p;) palette.AddTail((int)colours.GetNext(p));
    style->AddPaletteEntries(palette);
    return 1;
}

// The blocks' stitches and colours are made whole before the model takes any of them.
int ImportPesBlocks(CNrvStyle* style, const CString& path)
{
    CPesBlockList blocks;
    CStitchPosList stitches;
    CList<int, int> palette;
    // Unlike the other colour formats, the palette is not filled by the reader: g_ConvertPesBlocks
    // makes it together with the stitches.
    if (!IsWhole(path, g_IsWholePesFile) || !g_ReadPesFile(path.ToUtf8().c_str(), blocks) ||
        !g_ConvertPesBlocks(blocks, stitches, palette))
        return Refuse();
    AddToModel(style, stitches, (int)palette.GetCount());
    style->AddPaletteEntries(palette);
    return 1;
}

// The whole file is made in memory and written once; a failed write leaves any old file as it was.
// A design without stitches (vector shapes only) writes nothing: its file would be one the
// readers refuse.
int ExportTajima(CNrvStyle* style, const CString& path, TajimaFormat format)
{
    std::vector<BYTE> bytes;
    try {
        // False means that there are no stitches, and the user is told so. The target is not open
        // yet, so neither this nor running out of memory can harm an old file.
        if (!g_MakeTajimaFile(style, format, path, bytes)) {
            AfxMessageBox(g_LoadResString(52030), MB_ICONEXCLAMATION);
            return 0;
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    CAtomicFile file;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite)) return 0;
    try {
        file.Write(bytes.data(), (UINT)bytes.size());
        // Close stays inside the try because it can fail as Write can; 1 is returned only when
        // both have gone through.
        file.Close();
        return 1;
    } catch (CException* e) {
        // MFC exceptions are caught by pointer and have to be released with Delete.
        e->Delete();
    }
    // Reached only after a failed write or close, since success has already returned.
    file.Abort();
    return 0;
}

}  // namespace

bool g_MakeTajimaFile(CNrvStyle* style, TajimaFormat format, const CString& path, std::vector<BYTE>& bytes)
{
    // Cleared before the test for stitches, so a false result comes with an empty buffer and not
    // with a caller's old bytes.
    bytes.clear();
    CStitchPosList stitches;
    style->GetAllStitches(stitches);
    if (stitches.IsEmpty()) return false;
    // Trims inserted between stitches carry no jumps of their own.
    if (style->m_bMachOutputTrim) g_AddTrimJumps(stitches, style->m_nMachJumpTrim);
    // The sequin feeds become their runs of drops first: the split counts every record written.
    g_PrepareSequinSignals(stitches, g_nSequinReplaceCode, g_nBeadReplaceCode);
    // Only DST passes its own longest move; DSB and DSZ pass 0. The split has to follow the two
    // steps above, because the trim jumps and sequin drops they add must be split and counted too.
    style->SplitLongStitchesForExport(stitches, format == TajimaFormat::Dst ? DST_MAX_MOVE_NO81 : 0);
    CDesignInfo info;
    CList<int, int> threads;
    // The figures come from the style and not from the local list, and are taken only after the
    // split has done its counting. Keep this order, as the header is made from them. The thread
    // list is filled because the call asks for it.
    style->GetDesignStatistics(info, threads);
    const TAJIMA_HEADER header = g_MakeTajimaHeader(info, path);
    switch (format) {
    // The writers get the same two replacement codes that g_PrepareSequinSignals was given. Both
    // places must use the same pair, or the prepared records would not match what the writer
    // expects.
    case TajimaFormat::Dst: g_WriteDstData(stitches, header, g_nSequinReplaceCode, g_nBeadReplaceCode, bytes); break;
    case TajimaFormat::Dsb: g_WriteDsbData(stitches, header, g_nSequinReplaceCode, g_nBeadReplaceCode, bytes); break;
    case TajimaFormat::Dsz: g_WriteDszData(stitches, header, g_nSequinReplaceCode, g_nBeadReplaceCode, bytes); break;
    }
    return true;
}

bool g_AddTajimaFile(CNrvStyle* style, TajimaFormat format, const std::vector<BYTE>& bytes)
{
    // Check and reader are chosen separately and must name the same format. Anything other than
    // Dst or Dsb falls to Dsz in both, so a new format needs a branch in each.
    const TajimaCheck whole = format == TajimaFormat::Dst   ? g_IsWholeDstFile
                              : format == TajimaFormat::Dsb ? g_IsWholeDsbFile
                                                            : g_IsWholeDszFile;
    const TajimaReader read = format == TajimaFormat::Dst   ? g_ReadDstData
                              : format == TajimaFormat::Dsb ? g_ReadDsbData
                                                            : g_ReadDszData;
    // Works on bytes already in memory and shows no message: false is the only sign of a refusal,
    // and telling the user is left to the caller.
    return AddTajimaBytes(style, bytes, read, whole);
}

int CNrvEmbDoc::ImportDst(const CString& path) { return ImportTajima(m_pStyle, path, g_ReadDstData, g_IsWholeDstFile); }
int CNrvEmbDoc::ImportTbf(const CString& path) { return ImportTajima(m_pStyle, path, g_ReadTbfData, g_IsWholeTbfFile); }
int CNrvEmbDoc::ImportDsb(const CString& path) { return ImportTajima(m_pStyle, path, g_ReadDsbData, g_IsWholeDsbFile); }
int CNrvEmbDoc::ImportDsz(const CString& path) { return ImportTajima(m_pStyle, path, g_ReadDszData, g_IsWholeDszFile); }
// No check is passed for this format, so the file goes straight to the reader, and no colours are
// taken from it.
int CNrvEmbDoc::ImportExp(const CString& path) { return ImportForeign(m_pStyle, path, g_ReadExpFile); }
int CNrvEmbDoc::ImportPcs(const CString& path) { return ImportForeignColours(m_pStyle, path, g_ReadPcsFile, g_IsWholePcsFile); }
int CNrvEmbDoc::ImportTap(const CString& path) { return ImportForeign(m_pStyle, path, g_ReadTapFile, g_IsWholeTapFile); }
int CNrvEmbDoc::Import10o(const CString& path) { return ImportForeign(m_pStyle, path, g_Read10oFile, g_IsWhole10oFile); }
int CNrvEmbDoc::ImportSew(const CString& path) { return ImportForeignColours(m_pStyle, path, g_ReadSewFile, g_IsWholeSewFile); }
int CNrvEmbDoc::ImportJef(const CString& path) { return ImportForeignColours(m_pStyle, path, g_ReadJefFile, g_IsWholeJefFile); }
int CNrvEmbDoc::ImportXxx(const CString& path) { return ImportForeignColours(m_pStyle, path, g_ReadXxxFile); }
int CNrvEmbDoc::ImportPes(const CString& path) { return ImportPesBlocks(m_pStyle, path); }
int CNrvEmbDoc::ImportPec(const CString& path) { return ImportForeignColours(m_pStyle, path, g_ReadPecFile, g_IsWholePecFile); }
int CNrvEmbDoc::ImportHus(const CString& path) { return ImportForeignColours(m_pStyle, path, g_ReadHusFile); }
int CNrvEmbDoc::ImportVip(const CString& path) { return ImportForeignColours(m_pStyle, path, g_ReadVipFile); }
// Only the path is passed on; the document's own style takes no part in the conversion.
int CNrvEmbDoc::ConvertPmfToMotif(const CString& path) { return g_ConvertPmfToMotif(path); }
int CNrvEmbDoc::ExportDst(const CString& path) { return ExportTajima(m_pStyle, path, TajimaFormat::Dst); }
int CNrvEmbDoc::ExportDsb(const CString& path) { return ExportTajima(m_pStyle, path, TajimaFormat::Dsb); }
int CNrvEmbDoc::ExportDsz(const CString& path) { return ExportTajima(m_pStyle, path, TajimaFormat::Dsz); }
