/*
 * Loads the stitch defaults and the sequin and bead tables from their parameter files, and saves
 * the stitch defaults. A load fills a copy through ReadParamFile and hands it over only when the
 * result is Loaded, so a failed one leaves the caller's values untouched. Reading prefers the
 * user's own file to the shipped one, and saving goes to the user's folder, where later loads find
 * it. g_SaveStitchDefaults loads first, then asks, lets the caller change the values and writes
 * the whole set.
 */
#include "params/param_archives.h"

#include <filesystem>
#include <system_error>

#include <new>

namespace {

constexpr const wchar_t* kStitchFile = L"stitchpara.ini";
constexpr const wchar_t* kSequinFile = L"sequinpara.ini";
constexpr const wchar_t* kBeadFile = L"beadpara.ini";

// read returns whether every version it met was known.
template <class Read>
ParamFileLoad ReadParamFile(const wchar_t* name, Read&& read)
{
    // Missing means the file could not be opened. After a Damaged result, read may have filled
    // part of its target, which is why callers pass a copy.
    CFile file;
    if (!file.Open(g_GetParamFilePath(name), CFile::modeRead)) return ParamFileLoad::Missing;
    try {
        CArchive ar(&file, CArchive::load);
        bool known = read(ar);
        ar.Close();
        return known ? ParamFileLoad::Loaded : ParamFileLoad::Damaged;
    } catch (CException* e) {  // ends early, or cannot be read
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    return ParamFileLoad::Damaged;
}

// Serves loading and storing alike, so this order is the file's layout. Serialize stands left of
// && so that an unknown version in one record does not skip those after it.
bool SerializeDefaults(CArchive& ar, STITCH_DEFAULTS& d)
{
    bool known = d.m_ConnectType.Serialize(ar);
    known = d.m_OutlineType.Serialize(ar) && known;
    known = d.m_FillType.Serialize(ar) && known;
    known = d.m_Effect.Serialize(ar) && known;
    known = d.m_LetterPara.Serialize(ar) && known;
    known = d.m_VectorPara.Serialize(ar) && known;
    known = d.m_ImagePara.Serialize(ar) && known;
    return known;
}

// The table must hold SEQUIN_DEVICE_COUNT entries, for beads as well as sequins.
template <class Info, class SerializeTable>
ParamFileLoad LoadTable(const wchar_t* name, Info* table, SerializeTable serialize)
{
    Info read[SEQUIN_DEVICE_COUNT];
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) read[i] = table[i];
    ParamFileLoad result = ReadParamFile(name, [&](CArchive& ar) { return serialize(ar, read); });
    if (result == ParamFileLoad::Loaded)
        for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) table[i] = read[i];
    return result;
}

}  // namespace

void STITCH_DEFAULTS_DATA::SetAll(int value)
{
    m_ConnectType.SetAll(value);
    m_OutlineType.SetAll(value);
    m_FillType.SetAll(value);
    m_Effect.SetAll(value);
    m_LetterPara.SetAll(value);
    m_VectorPara.SetAll(value);
    m_ImagePara.SetAll(value);
}

void g_SetFactoryFillType(CStitchFillType& fill)
{
    fill = CStitchFillType();
    fill.m_Satin.m_bAutoSplit = 1;
}

CString g_GetParamFilePath(const CString& name)
{
    // The user's own copy once saved; until then the one the program ships.
    const CString config = AfxGetUserFolder(AFX_USER_CONFIG, L"NorvaneDraw", false);
    if (!config.IsEmpty()) {
        const CString own = config + L"cfgpara/" + name;
        // Checked per file, so one saved file does not hide the shipped versions of the others.
        // With the error code a failed check does not throw but falls back to the shipped file.
        std::error_code error;
        if (std::filesystem::exists(own.ToUtf8(), error)) return own;
    }
    return AfxGetProgramFolder() + L"cfgpara/" + name;
}

// An empty result means that there is no user folder or that cfgpara could not be made in it.
CString g_GetParamSavePath(const CString& name)
{
    const CString config = AfxGetUserFolder(AFX_USER_CONFIG);
    if (config.IsEmpty() || !AfxMakeFolders(config + L"cfgpara/")) return CString();
    return config + L"cfgpara/" + name;
}

ParamFileLoad g_LoadStitchDefaults(STITCH_DEFAULTS& defaults)
{
    // Fields that an older version lacks keep the values the targets had.
    STITCH_DEFAULTS read = defaults;
    ParamFileLoad result = ReadParamFile(kStitchFile, [&](CArchive& ar) { return SerializeDefaults(ar, read); });
    if (result == ParamFileLoad::Loaded) defaults = read;
    return result;
}

ParamFileLoad g_LoadSequinTable(CSequinInfo* table) { return LoadTable(kSequinFile, table, SerializeSequinTable); }

ParamFileLoad g_LoadBeadTable(CBeadInfo* table) { return LoadTable(kBeadFile, table, SerializeBeadTable); }

ParamFileSave g_SaveStitchDefaults(const std::function<bool()>& confirm,
                                   const std::function<void(STITCH_DEFAULTS&, STITCH_DEFAULTS_DATA&)>& writeBack)
{
    // The file's values over the factory values. Records the file holds but that cannot be read
    // (damage, a newer version) would be lost to factory values: such a file stays as it is.
    STITCH_DEFAULTS defaults;
    g_SetFactoryFillType(defaults.m_FillType);
    if (g_LoadStitchDefaults(defaults) == ParamFileLoad::Damaged) return ParamFileSave::Unreadable;
    // A missing confirm function counts as a refusal.
    if (!confirm || !confirm()) return ParamFileSave::Cancelled;
    STITCH_DEFAULTS_DATA flags;
    flags.SetAll(0);
    if (writeBack) writeBack(defaults, flags);

    CAtomicFile file;
    if (!file.Open(g_GetParamSavePath(kStitchFile), CFile::modeCreate | CFile::modeWrite))
        return ParamFileSave::NotWritten;
    try {
        // The archive is closed before the file so that its buffered data gets there first. On an
        // exception it is destroyed with the try block, before Abort runs.
        CArchive ar(&file, CArchive::store);
        SerializeDefaults(ar, defaults);
        ar.Close();
        file.Close();
        return ParamFileSave::Written;
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    file.Abort();
    return ParamFileSave::NotWritten;
}
