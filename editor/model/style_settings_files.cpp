/*
 * Loads and saves the editor's parameter files and passes their values to and from the style. The
 * display, grid, machine and stitch-default loads first fill local copies and write them to the
 * style only when the result is Loaded, so a missing or damaged file leaves the current settings
 * alone. The display, grid and machine files begin with a version number, which is checked before
 * any value is used. Each save writes through an archive into a CAtomicFile, closing it on success
 * and aborting it on an exception. Reading and writing must keep the same field order, as the
 * files carry no names.
 */
#include <new>

#include "model/grid_settings_file.h"
#include "model/nrvstyle.h"
#include "params/param_archives.h"

namespace {

constexpr const wchar_t* kDisplayFile = L"showpara.ini";
constexpr const wchar_t* kGridFile = L"gridpara.ini";
constexpr const wchar_t* kMachineFile = L"machpara.ini";
// Written at the head of the display file, and the highest version accepted on reading. When a
// field is added at the end of the file, raise this and read the new field only from that version
// on.
constexpr int DISPLAY_VERSION = 2;

// Reads the whole file into read; the caller takes it over only on Loaded.
template <class Read>
ParamFileLoad ReadSettingsFile(const wchar_t* name, Read&& read)
{
    CFile file;
    // Any failure to open counts as Missing, not just an absent file.
    if (!file.Open(g_GetParamFilePath(name), CFile::modeRead)) return ParamFileLoad::Missing;
    try {
        CArchive ar(&file, CArchive::load);
        read(ar);
        // Closed inside the try block, so an error on closing also ends as Damaged.
        ar.Close();
        return ParamFileLoad::Loaded;
    } catch (CException* e) {  // cut short, unreadable, or a version this build does not know
        // MFC throws its exceptions as pointers, and the handler has to release them.
        // std::bad_alloc does not derive from CException and so needs the handler of its own
        // below.
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    return ParamFileLoad::Damaged;
}

// The display settings as the file carries them.
struct DisplaySettings {
    // None of these numbers has an initial value, so From must run before the struct is used. A
    // new setting has to be added here, in From, in To and in both directions of Serialize.
    int showGrid, showRuler, showTexture, showOutline, showStitchLine, showStitchPoint, showLinkLine, showFunCode,
        show3D, showPicture, showVector, keepFunction, stitchPointMark, reserved1, reserved2, spiralTurns,
        polygonSides, fabricThickness, threadPercent;
    CString texturePath;
    int recognize, stopAsStop, showBackground;
    CString backgroundPath;
    int backgroundHeight, backgroundWidth, showSequinBack;

    // Also needed before loading: fields that an older file lacks then keep the style's current
    // values instead of being undefined.
    void From(const CNrvStyle& s)
    {
        showGrid = s.m_bShowGrid, showRuler = s.m_bShowRuler, showTexture = s.m_bShowTexture;
        showOutline = s.m_bShowOutline, showStitchLine = s.m_bShowStitchLine, showStitchPoint = s.m_bShowStitchPoint;
        showLinkLine = s.m_bShowLinkLine, showFunCode = s.m_bShowFunCode, show3D = s.m_bShow3DView;
        showPicture = s.m_bShowPicture, showVector = s.m_bShowVector, keepFunction = s.m_bKeepFunction;
        stitchPointMark = s.m_nStitchPointMark, reserved1 = s.m_nReserved1, reserved2 = s.m_nReserved2;
        spiralTurns = s.m_nSpiralTurns, polygonSides = s.m_nPolygonSides, fabricThickness = s.m_nFabricThickness;
        threadPercent = s.m_nThreadPercent, texturePath = s.m_strTexturePath, recognize = s.m_bRecognizeObjects;
        stopAsStop = s.m_nStopAsStop, showBackground = s.m_bShowBackground, backgroundPath = s.m_strBackgroundPath;
        backgroundHeight = s.m_nBackgroundHeight, backgroundWidth = s.m_nBackgroundWidth;
        showSequinBack = s.m_bShowSequinBack;
    }
    void To(CNrvStyle& s) const
    {
        s.m_bShowGrid = showGrid, s.m_bShowRuler = showRuler, s.m_bShowTexture = showTexture;
        s.m_bShowOutline = showOutline, s.m_bShowStitchLine = showStitchLine, s.m_bShowStitchPoint = showStitchPoint;
        s.m_bShowLinkLine = showLinkLine, s.m_bShowFunCode = showFunCode, s.m_bShow3DView = show3D;
        s.m_bShowPicture = showPicture, s.m_bShowVector = showVector, s.m_bKeepFunction = keepFunction;
        s.m_nStitchPointMark = stitchPointMark, s.m_nReserved1 = reserved1, s.m_nReserved2 = reserved2;
        s.m_nSpiralTurns = spiralTurns, s.m_nPolygonSides = polygonSides, s.m_nFabricThickness = fabricThickness;
        s.m_nThreadPercent = threadPercent, s.m_strTexturePath = texturePath, s.m_bRecognizeObjects = recognize;
        s.m_nStopAsStop = stopAsStop, s.m_bShowBackground = showBackground, s.m_strBackgroundPath = backgroundPath;
        s.m_nBackgroundHeight = backgroundHeight, s.m_nBackgroundWidth = backgroundWidth;
        s.m_bShowSequinBack = showSequinBack;
    }

    // The order of the fields is the file format, so the storing and loading chains must match
    // item by item. On a failed read the struct may be half filled, which is why callers go
    // through To only after success.
    void Serialize(CArchive& ar)
    {
        int version = DISPLAY_VERSION;
        if (ar.IsStoring()) {
            ar << version << showGrid << showRuler << showTexture << showOutline << showStitchLine << showStitchPoint
               << showLinkLine << showFunCode << show3D << showPicture << showVector << keepFunction
               << stitchPointMark << reserved1 << reserved2 << spiralTurns << polygonSides << fabricThickness
               << threadPercent << texturePath << recognize << stopAsStop << showBackground << backgroundPath
               << backgroundHeight << backgroundWidth << showSequinBack;
            return;
        }
        ar >> version;
        // Checked before any field is read, since the layout of an unknown version cannot be
        // relied on. The exception makes ReadSettingsFile return Damaged.
        if (version < 0 || version > DISPLAY_VERSION) AfxThrowArchiveException(CArchiveException::badSchema);
        ar >> showGrid >> showRuler >> showTexture >> showOutline >> showStitchLine >> showStitchPoint >>
            showLinkLine >> showFunCode >> show3D >> showPicture >> showVector >> keepFunction >> stitchPointMark >>
            reserved1 >> reserved2 >> spiralTurns >> polygonSides >> fabricThickness >> threadPercent >>
            texturePath >> recognize >> stopAsStop;
        // The background fields get fixed values here rather than those From supplied, while
        // showSequinBack keeps the style's current value.
        if (version == 0) {
            // Files of the first version predate the background picture.
            showBackground = 0;
            backgroundPath.Empty();
            backgroundHeight = 100;
            backgroundWidth = 100;
            return;
        }
        ar >> showBackground >> backgroundPath >> backgroundHeight >> backgroundWidth;
        // A version 1 file ends before this field, so reading it without the check would run past
        // the end and reject the whole file.
        if (version >= 2) ar >> showSequinBack;
    }
};

}  // namespace

// Works on an archive the caller owns and lets exceptions through. If reading throws, To is never
// reached and the style stays as it was. Storing leaves the style unchanged.
void CNrvStyle::SerializeDisplaySettings(CArchive& ar)
{
    DisplaySettings d;
    d.From(*this);
    d.Serialize(ar);
    if (ar.IsLoading()) d.To(*this);
}

ParamFileLoad CNrvStyle::LoadDisplaySettings()
{
    DisplaySettings d;
    d.From(*this);
    const ParamFileLoad result = ReadSettingsFile(kDisplayFile, [&](CArchive& ar) { d.Serialize(ar); });
    if (result == ParamFileLoad::Loaded) d.To(*this);
    return result;
}

bool CNrvStyle::SaveDisplaySettings()
{
    CAtomicFile file;
    if (!file.Open(g_GetParamSavePath(kDisplayFile), CFile::modeCreate | CFile::modeWrite)) return false;
    try {
        DisplaySettings d;
        d.From(*this);
        CArchive ar(&file, CArchive::store);
        d.Serialize(ar);
        // The archive is closed first because that flushes its buffer into the file; closing the
        // file earlier would lose the last part. Both calls can throw and so stay inside the try
        // block.
        ar.Close();
        file.Close();
        return true;
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    // Reached only after an exception, so an incomplete file is aborted and never closed as if it
    // were finished.
    file.Abort();
    return false;
}

ParamFileLoad CNrvStyle::LoadGridSettings()
{
    int x = m_nGridSpaceX, y = m_nGridSpaceY;
    const ParamFileLoad result = ReadSettingsFile(kGridFile, [&](CArchive& ar) {
        int version = 0;
        ar >> version;
        if (version != 0) AfxThrowArchiveException(CArchiveException::badSchema);
        ar >> x >> y;
    });
    // Both spacings are taken over together, so a file that breaks off after the first number
    // changes neither.
    if (result == ParamFileLoad::Loaded) m_nGridSpaceX = x, m_nGridSpaceY = y;
    return result;
}

// Writes the values it is given and touches no style, so the caller has to set the style's own
// spacing separately.
bool g_SaveGridSettings(int spaceX, int spaceY)
{
    CAtomicFile file;
    if (!file.Open(g_GetParamSavePath(kGridFile), CFile::modeCreate | CFile::modeWrite)) return false;
    try {
        CArchive ar(&file, CArchive::store);
        // The leading 0 is the version that LoadGridSettings expects, and it rejects any other
        // number.
        ar << 0 << spaceX << spaceY;
        ar.Close();
        file.Close();
        return true;
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    file.Abort();
    return false;
}

ParamFileLoad CNrvStyle::LoadMachineSettings()
{
    // The array order is the file order: SaveMachineSettings writes its six parameters in this
    // sequence, and the assignments below rely on the same positions.
    int v[6] = {m_bMachOutputTrim, m_nMachJumpTrim, m_bMachReturnStart, m_nMachMaxStitch, m_nMachMinStitch,
                m_nMachMaxJump};
    const ParamFileLoad result = ReadSettingsFile(kMachineFile, [&](CArchive& ar) {
        int version = 0;
        ar >> version;
        if (version != 0) AfxThrowArchiveException(CArchiveException::badSchema);
        for (int& f : v) ar >> f;
    });
    if (result != ParamFileLoad::Loaded) return result;
    m_bMachOutputTrim = v[0], m_nMachJumpTrim = v[1], m_bMachReturnStart = v[2];
    m_nMachMaxStitch = v[3], m_nMachMinStitch = v[4], m_nMachMaxJump = v[5];
    return result;
}

// Stores the parameters, not the style's members; the style takes on the new values only if the
// caller sets them or calls LoadMachineSettings.
bool CNrvStyle::SaveMachineSettings(int outputTrim, int jumpTrim, int returnStart, int maxStitch, int minStitch,
                                    int maxJump)
{
    CAtomicFile file;
    if (!file.Open(g_GetParamSavePath(kMachineFile), CFile::modeCreate | CFile::modeWrite)) return false;
    try {
        CArchive ar(&file, CArchive::store);
        ar << 0 << outputTrim << jumpTrim << returnStart << maxStitch << minStitch << maxJump;
        ar.Close();
        file.Close();
        return true;
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    file.Abort();
    return false;
}

// Hands the style's own table straight to the loader, without the local copy the other loads use;
// LoadBeadTable does the same.
ParamFileLoad CNrvStyle::LoadSequinTable() { return g_LoadSequinTable(m_DefSequinInfo); }

ParamFileLoad CNrvStyle::LoadBeadTable() { return g_LoadBeadTable(m_DefBeadInfo); }

ParamFileLoad CNrvStyle::LoadStitchDefaults()
{
    // Filled with the current defaults before loading, so any part the loader does not set goes
    // back unchanged. A new default needs a line both here and in the copy back below.
    STITCH_DEFAULTS d;
    d.m_ConnectType = m_DefConnectType;
    d.m_OutlineType = m_DefOutlineType;
    d.m_FillType = m_DefFillType;
    d.m_Effect = m_DefEffect;
    d.m_LetterPara = m_DefLetterPara;
    d.m_VectorPara = m_vpCurrent;
    d.m_ImagePara = m_DefImagePara;
    const ParamFileLoad result = g_LoadStitchDefaults(d);
    if (result != ParamFileLoad::Loaded) return result;
    m_DefConnectType = d.m_ConnectType;
    m_DefOutlineType = d.m_OutlineType;
    m_DefFillType = d.m_FillType;
    m_DefEffect = d.m_Effect;
    m_DefLetterPara = d.m_LetterPara;
    m_vpCurrent = d.m_VectorPara;
    m_DefImagePara = d.m_ImagePara;
    return result;
}
