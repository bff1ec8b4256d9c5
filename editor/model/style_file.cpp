/*
 * Saves and loads a design as one archive: version and prologue, header with statistics and a
 * thumbnail, settings, then the objects. Most routines serve both directions and branch on
 * IsStoring, so the order of fields in the two branches must stay identical. While loading, counts
 * and versions are checked before they are relied on, and bad data ends in an archive exception.
 * Once all objects are listed, FinishLoad restores what depends on the whole list: numbers, owner,
 * bounds, the stitch chain and the group members.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>
#include <vector>

#include <QImage>

#include "afxgdi.h"
#include "formats/preview/design_head.h"
#include "model/design_file.h"
#include "model/nrvstyle.h"
#include "primitives/centric.h"
#include "primitives/circle.h"
#include "primitives/close_curve.h"
#include "primitives/complex.h"
#include "primitives/group.h"
#include "primitives/group_curve.h"
#include "primitives/guide_line.h"
#include "primitives/image.h"
#include "primitives/letter.h"
#include "primitives/manual_run.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "primitives/open_curve.h"
#include "primitives/oppoiste.h"
#include "primitives/ring.h"
#include "primitives/run_object.h"
#include "primitives/star.h"
#include "primitives/twain.h"
#include "primitives/vector_word.h"
#include "primitives/word.h"

namespace {

constexpr int FILE_VERSION = 110;
// Both the number written and the highest one accepted on loading. A new field needs a higher
// number and a version test around it, or older files would be read out of step.
constexpr int SETTINGS_VERSION = 6;
constexpr int THUMB_SIZE = 220;
// Settings sections before this version carry exactly this many palette entries.
constexpr int OLD_PALETTE_ENTRIES = 100;

void ThrowBadSchema() { AfxThrowArchiveException(CArchiveException::badSchema); }
void ThrowEnd() { AfxThrowArchiveException(CArchiveException::endOfFile); }

// A count of records of at least minBytes each must fit in what is left of the file.
void CheckCount(CArchive& ar, ULONGLONG count, ULONGLONG minBytes)
{
    // Dividing the bytes left avoids the overflow that count * minBytes could cause. With 10 bytes
    // left and a minimum of 2, a count of 5 passes and 6 throws. minBytes must not be zero.
    if (count > ar.BytesLeft() / minBytes) ThrowEnd();
}

void SerializePoint(CArchive& ar, CPoint& pt)
{
    if (ar.IsStoring())
        ar << (int)pt.x << (int)pt.y;
    else {
        int x = 0, y = 0;
        ar >> x >> y;
        pt = CPoint(x, y);
    }
}

// The record has already been read or written by the time this runs, because the call stands in
// the argument; only the result is judged here, and only when loading.
void SerializeRecord(CArchive& ar, bool known)
{
    // A record version this build does not know leaves the rest of the file out of step.
    if (ar.IsLoading() && !known) ThrowBadSchema();
}

}  // namespace

// ---- Classes a design archive may name -------------------------------------------------------

namespace {

// This table feeds both the class registry and g_IsDesignObjectClass, so a new kind of design
// object has to be added here to be accepted as an entry of the object list.
CRuntimeClass* const kDesignObjectClasses[] = {
    RUNTIME_CLASS(CNrvPCentric),    RUNTIME_CLASS(CNrvPCircle),    RUNTIME_CLASS(CNrvPCloseCurve),
    RUNTIME_CLASS(CNrvPComplex),    RUNTIME_CLASS(CNrvPGroup),      RUNTIME_CLASS(CNrvPGroupCurve), RUNTIME_CLASS(CNrvPGuideLine),
    RUNTIME_CLASS(CNrvPImage),      RUNTIME_CLASS(CNrvPManualRun), RUNTIME_CLASS(CNrvPOpenCurve),
    RUNTIME_CLASS(CNrvPOppoiste),   RUNTIME_CLASS(CNrvPRing),      RUNTIME_CLASS(CNrvPRun),
    RUNTIME_CLASS(CNrvPStar),       RUNTIME_CLASS(CNrvPTwain),     RUNTIME_CLASS(CNrvPLetter),
};

// Records that design objects and the settings section carry inside them.
CRuntimeClass* const kCarriedRecordClasses[] = {
    RUNTIME_CLASS(CDefinedSplit),
    RUNTIME_CLASS(CComplexline),
    RUNTIME_CLASS(CTwainline),
    RUNTIME_CLASS(CVectorWord),
    RUNTIME_CLASS(CNrvPWord),  // the characters of text objects
};

}  // namespace

CClassRegistry& g_GetDesignClassRegistry()
{
    // Built once, on the first call. It also holds the carried records, which may appear inside an
    // object but are refused as entries of the design's own list.
    static CClassRegistry registry = [] {
        CClassRegistry r;
        for (CRuntimeClass* c : kDesignObjectClasses) r.Add(c);
        for (CRuntimeClass* c : kCarriedRecordClasses) r.Add(c);
        return r;
    }();
    return registry;
}

int g_IsDesignObjectClass(const CRuntimeClass* c)
{
    // Compares the exact runtime class, so a class derived from a listed one does not match unless
    // it is listed itself.
    for (CRuntimeClass* k : kDesignObjectClasses)
        if (k == c) return 1;
    return 0;
}

// ---- Writing and reading ---------------------------------------------------------------------

void CNrvStyle::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)FILE_VERSION << CString(L"NVD");
        SerializeHeader(ar);
        SerializeSettings(ar);
        ar.WriteCount((ULONGLONG)m_listObject.GetCount());
        for (POSITION p = m_listObject.GetHeadPosition(); p;) ar.WriteObject(m_listObject.GetNext(p));
        NumberUnnumberedObjects();
        return;
    }

    CString prologue;
    ar >> m_nFileVersion >> prologue;
    // Header and settings have no length in front of them that would allow skipping, so they must
    // be read completely and in this order before the object count can be found.
    SerializeHeader(ar);
    SerializeSettings(ar);

    const ULONGLONG count = ar.ReadCount();
    CheckCount(ar, count, 2);  // an object takes at least its tag
    std::unordered_set<CObject*> seen;
    for (ULONGLONG i = 0; i < count; ++i) {
        CObject* o = ar.ReadObject(RUNTIME_CLASS(CNrvPrimitive));
        // A null or a second reference to an object already listed would be owned twice.
        if (!o || !g_IsDesignObjectClass(o->GetRuntimeClass()) || !seen.insert(o).second)
            AfxThrowArchiveException(CArchiveException::badClass);
        m_listObject.AddTail(o);
    }
    // Groups refer to their members by number and the chain spans several objects, so this has to
    // wait until the whole list has been read.
    FinishLoad();
}

void CNrvStyle::SerializeHeader(CArchive& ar)
{
    if (ar.IsStoring()) {
        CDesignInfo info;
        CList<int, int> colours;
        GetDesignStatistics(info, colours);
        ar << (int)DESIGN_HEAD_VERSION;
        g_SerializeDesignInfo(ar, info, DESIGN_HEAD_VERSION);

        // The picture is drawn afresh for each save, so it shows the design as it is being
        // written.
        QImage image(THUMB_SIZE, THUMB_SIZE, QImage::Format_RGB32);
        {
            CDC dc;
            // The enclosing block ends the life of the device context before the pixels are read
            // from the image.
            dc.AttachImage(&image);
            DrawThumbnail(&dc, THUMB_SIZE, THUMB_SIZE);
        }
        // The byte size comes first so that a reader can skip the picture without knowing its
        // format: 220 * 220 * 4 is 193600.
        ar << (int)(THUMB_SIZE * THUMB_SIZE * 4) << (int)THUMB_SIZE << (int)THUMB_SIZE;
        std::vector<BYTE> row((size_t)THUMB_SIZE * 4);
        for (int y = 0; y < THUMB_SIZE; ++y) {
            const QRgb* px = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < THUMB_SIZE; ++x) {
                // The bytes are placed one by one as blue, green, red and zero, so the stored
                // order does not depend on how the machine lays out a QRgb.
                row[(size_t)x * 4 + 0] = (BYTE)qBlue(px[x]);
                row[(size_t)x * 4 + 1] = (BYTE)qGreen(px[x]);
                row[(size_t)x * 4 + 2] = (BYTE)qRed(px[x]);
                row[(size_t)x * 4 + 3] = 0;
            }
            ar.Write(row.data(), (UINT)row.size());
        }
        return;
    }

    int version = 0;
    ar >> version;
    // The layout of the statistics depends on the version, so an unknown one must stop the load
    // before they are parsed.
    if (!g_IsKnownDesignHeadVersion(version)) ThrowBadSchema();
    // Nothing of the header is kept: the statistics are measured again, the picture drawn again.
    CDesignInfo info;
    g_SerializeDesignInfo(ar, info, version);
    int size = 0, width = 0, height = 0;
    ar >> size >> width >> height;
    // Tested before the cast below, which would turn a negative size into a huge unsigned number.
    if (size < 0) ThrowBadSchema();
    if ((ULONGLONG)size > ar.BytesLeft()) ThrowEnd();
    BYTE skip[4096];
    for (int left = size; left > 0;) {
        // Skips in blocks of at most 4096 bytes: a picture of 193600 bytes takes 47 full blocks
        // and a last one of 1088.
        const int n = std::min(left, (int)sizeof skip);
        ar.ReadExact(skip, (UINT)n);
        left -= n;
    }
}

void CNrvStyle::DrawThumbnail(CDC* dc, int width, int height)
{
    const CRect target(0, 0, width, height);
    dc->FillSolidRect(&target, RGB(255, 255, 255));
    RECT design;
    GetDesignBounds(design);
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = static_cast<CNrvPrimitive*>(m_listObject.GetNext(p));
        const int kind = o->GetKind();
        // Groups and guide lines are not drawn in the thumbnail.
        if (kind == PRIM_KIND_EMBROIDERY || kind == PRIM_KIND_VECTOR || kind == PRIM_KIND_IMAGE)
            o->DrawStitchesToDC(dc, design, target);
    }
}

void CNrvStyle::SerializeSettings(CArchive& ar)
{
    // When storing, this stays at the newest version, so every version test below passes and all
    // sections are written; when loading, the file's own number decides which sections exist.
    int version = SETTINGS_VERSION;
    if (ar.IsStoring()) {
        ar << version;
    } else {
        ar >> version;
        if (version < 0 || version > SETTINGS_VERSION) ThrowBadSchema();
    }

    if (ar.IsStoring()) {
        ar << m_nLastObjectId << m_bStartEndActive;
    } else {
        ar >> m_nLastObjectId >> m_bStartEndActive;
    }
    SerializePoint(ar, m_ptStart);
    if (version >= 4) {
        SerializePoint(ar, m_ptEnd);
        if (ar.IsStoring())
            ar << m_nStartLinkType << m_nStartJumpLength << m_nStartRunLength << m_bStartEndDiffer << m_nStartMode
               << m_nEndMode;
        else
            ar >> m_nStartLinkType >> m_nStartJumpLength >> m_nStartRunLength >> m_bStartEndDiffer >> m_nStartMode >>
                m_nEndMode;
        SerializePoint(ar, m_ptStartOffset);
        SerializePoint(ar, m_ptEndOffset);
    }

    if (ar.IsStoring()) {
        ar << m_nUsedColorCount;
        // Entries are written as raw memory, which makes the layout of COLORWAY_PARA part of the
        // file format.
        ar.Write(m_Palette, (UINT)(sizeof(COLORWAY_PARA) * (size_t)m_nUsedColorCount));
        ar << m_nCurColorIndex << m_dZoom;
    } else {
        int used = 0;
        ar >> used;
        // The palette has PALETTE_SIZE entries; any other count is not a palette this program wrote.
        if (used < 0 || used > PALETTE_SIZE) ThrowBadSchema();
        // The count in the file does not always tell how many entries follow: a version 2 file
        // with 12 used colours still holds 100, while a version 3 file holds just 12.
        const int entries = version <= 2 ? OLD_PALETTE_ENTRIES : used;
        ar.ReadExact(m_Palette, (UINT)(sizeof(COLORWAY_PARA) * (size_t)entries));
        m_nUsedColorCount = used;
        double zoom = 1.0;
        ar >> m_nCurColorIndex >> zoom;
        // A zoom that is zero, negative, infinite or not a number is replaced by 1.0.
        m_dZoom = std::isfinite(zoom) && zoom > 0 ? zoom : 1.0;
    }
    SerializePoint(ar, m_ptScroll);

    if (version >= 1) {
        if (ar.IsStoring()) {
            ar << m_bShowHoop << m_nHoopWidth << m_nHoopHeight << m_nHoopKind << (DWORD)m_clrHoop;
        } else {
            DWORD clr = 0;
            ar >> m_bShowHoop >> m_nHoopWidth >> m_nHoopHeight >> m_nHoopKind >> clr;
            m_clrHoop = clr;
            // Sizes no hoop dialog gives (a damaged value) come in at the nearest it allows.
            m_nHoopWidth = std::clamp(m_nHoopWidth, HOOP_MIN_MM, HOOP_MAX_MM);
            m_nHoopHeight = std::clamp(m_nHoopHeight, HOOP_MIN_MM, HOOP_MAX_MM);
            // Called after the clamping, so that it works with the corrected sizes.
            UpdateHoopRect();
        }
    }
    if (version >= 2) {
        m_listPhotoSplit.Serialize(ar);
        if (ar.IsStoring())
            ar << m_bUsePhotoSplit;
        else
            ar >> m_bUsePhotoSplit;
    }
    if (version >= 5) {
        // These records follow each other without lengths or tags, so their order is fixed by the
        // format.
        SerializeRecord(ar, m_DefConnectType.Serialize(ar));
        SerializeRecord(ar, m_DefOutlineType.Serialize(ar));
        SerializeRecord(ar, m_DefFillType.Serialize(ar));
        SerializeRecord(ar, m_DefEffect.Serialize(ar));
        SerializeRecord(ar, m_DefLetterPara.Serialize(ar));
        SerializeRecord(ar, m_vpCurrent.Serialize(ar));
        SerializeRecord(ar, m_DefImagePara.Serialize(ar));
        SerializeRecord(ar, SerializeSequinTable(ar, m_DefSequinInfo));
        SerializeRecord(ar, SerializeBeadTable(ar, m_DefBeadInfo));
    }
    if (version >= 6) {
        if (ar.IsStoring()) {
            ar.WriteCount((ULONGLONG)m_listDefinedSplit.GetCount());
            for (POSITION p = m_listDefinedSplit.GetHeadPosition(); p;) ar.WriteObject(m_listDefinedSplit.GetNext(p));
        } else {
            while (!m_listDefinedSplit.IsEmpty()) delete m_listDefinedSplit.RemoveHead();
            // The list owns its entries, so the old ones are deleted before the loaded ones take
            // their place. That is also why a repeated reference is refused below: it would be
            // deleted twice.
            const ULONGLONG count = ar.ReadCount();
            CheckCount(ar, count, 2);
            std::unordered_set<CObject*> seen;
            for (ULONGLONG i = 0; i < count; ++i) {
                CObject* o = ar.ReadObject(RUNTIME_CLASS(CDefinedSplit));
                if (!o || !seen.insert(o).second) AfxThrowArchiveException(CArchiveException::badClass);
                m_listDefinedSplit.AddTail(static_cast<CDefinedSplit*>(o));
            }
        }
        // The cutting line used by CutRunsBySplitLine is saved with the design.
        m_listSplitPoint.Serialize(ar);
    }
    // Files up to version 3 have no end point, so it is made equal to the start point just read.
    if (ar.IsLoading() && version <= 3) m_ptEnd = m_ptStart;
    // Present in every settings version; it carries a version number of its own, and 0 is the only
    // one accepted.
    SerializeStitchRepeat(ar);
}

void CNrvStyle::SerializeStitchRepeat(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << (int)0 << m_bShowRepeat << m_nRepeatCountX << m_nRepeatCountY << m_nRepeatSpaceX << m_nRepeatSpaceY
           << m_nRepeatColorOffset;
        return;
    }
    int version = 0;
    ar >> version;
    if (version != 0) ThrowBadSchema();
    ar >> m_bShowRepeat >> m_nRepeatCountX >> m_nRepeatCountY >> m_nRepeatSpaceX >> m_nRepeatSpaceY >>
        m_nRepeatColorOffset;
}

// ---- After loading ---------------------------------------------------------------------------

void CNrvStyle::NumberUnnumberedObjects()
{
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = static_cast<CNrvPrimitive*>(m_listObject.GetNext(p));
        // Zero and negative numbers count as missing; an object that already has a positive number
        // keeps it, since groups refer to members by it.
        if (o->GetNumber() <= 0) o->SetNumber(NextObjectId());
    }
}

void CNrvStyle::FinishLoad()
{
    NumberUnnumberedObjects();
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = static_cast<CNrvPrimitive*>(m_listObject.GetNext(p));
        // Every object gets its owner and bounds before the chain and the groups are rebuilt from
        // them, and nothing stays selected after loading.
        o->SetOwner(this);
        o->SetSelected(0);
        o->RecalcBounds();
    }

    bool chained = false;
    // The search ends at the first generated embroidery object or group with an embroidery member;
    // a design without either has no chain to rebuild.
    for (POSITION p = m_listObject.GetHeadPosition(); p && !chained;) {
        CNrvPrimitive* o = static_cast<CNrvPrimitive*>(m_listObject.GetNext(p));
        if (o->GetKind() == PRIM_KIND_EMBROIDERY && o->IsGenerated()) chained = true;
        if (o->GetKind() == PRIM_KIND_GROUP && static_cast<CNrvPGroup*>(o)->HasEmbroideryMember()) chained = true;
    }
    if (chained) {
        // Links from the next numbers; chained objects that came without stitches leave the design.
        CObList none;
        RECT rc;
        RebuildChainFromRecords(rc, none, nullptr, nullptr, 1);
    }

    // Comes after the chain step, because objects may leave the design there and groups should be
    // filled from those that remain.
    RebuildLoadedGroups();

    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = static_cast<CNrvPrimitive*>(m_listObject.GetNext(p));
        if (o->GetKind() != PRIM_KIND_EMBROIDERY || !o->IsGenerated()) continue;
        // Each setter gets the value the object already has, so these calls matter only for what
        // the setters do besides storing the flag, now that the chain exists.
        o->SetLocked(o->IsLocked());
        o->SetVisible(o->IsVisible());
    }
    CountAllStitches();
}

void CNrvStyle::RebuildLoadedGroups()
{
    IdMap ids = BuildIdMap();
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        POSITION at = p;
        CNrvPrimitive* o = static_cast<CNrvPrimitive*>(m_listObject.GetNext(p));
        if (o->GetKind() != PRIM_KIND_GROUP) continue;
        CNrvPGroup* g = static_cast<CNrvPGroup*>(o);
        // Membership is built again from the stored numbers alone; a number that matches no object
        // is passed over.
        g->RemoveAllMembers();
        const CList<int, int>& numbers = g->GetMemberNumbers();
        for (POSITION q = numbers.GetHeadPosition(); q;) {
            auto it = ids.find(numbers.GetNext(q));
            if (it == ids.end()) continue;
            CNrvPrimitive* m = it->second;
            // A group inside itself would make every walk over its members endless.
            if (m == g || GroupContains(ids, m, g)) continue;
            m->SetTopLevel(0);
            g->AddMember(m);
        }
        if (g->GetMemberCount() == 0) {
            // p may point at the next group; the walk goes on from there.
            m_listObject.RemoveAt(at);
            if (auto it = ids.find(g->GetNumber()); it != ids.end() && it->second == g) ids.erase(it);
            delete g;
            continue;
        }
        g->RecalcBounds();
    }
}

// Searches downwards from outer with an explicit stack. An outer that is no group contains
// nothing, and outer being inner itself is not reported, so the caller tests that case separately.
bool CNrvStyle::GroupContains(const IdMap& ids, CNrvPrimitive* outer, CNrvPrimitive* inner) const
{
    // By the stored member numbers: the member lists of later groups are not rebuilt yet.
    std::vector<CNrvPrimitive*> todo{outer};
    std::unordered_set<CNrvPrimitive*> seen;
    while (!todo.empty()) {
        CNrvPrimitive* g = todo.back();
        todo.pop_back();
        // A group is expanded only once, which ends the search even when the stored numbers form a
        // loop that does not include inner.
        if (g->GetKind() != PRIM_KIND_GROUP || !seen.insert(g).second) continue;
        const CList<int, int>& numbers = static_cast<CNrvPGroup*>(g)->GetMemberNumbers();
        for (POSITION p = numbers.GetHeadPosition(); p;) {
            auto it = ids.find(numbers.GetNext(p));
            if (it == ids.end()) continue;
            // Tested before the object is pushed, so inner is found whether it is a group or a
            // plain object.
            if (it->second == inner) return true;
            todo.push_back(it->second);
        }
    }
    return false;
}

