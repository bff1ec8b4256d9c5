/*
 * Turns enhanced and placeable metafiles into a list of polygon and polyline entities and draws
 * that list as a preview bitmap. LoadFile picks the format by extension and LoadBytes runs the
 * matching walker; the placeable walker rewrites its records in the enhanced layout, so
 * HandleRecord interprets both formats. Pen colour, brush colour, pen position and the open line
 * run carry over from record to record, so records have to be handled in file order. A failed load
 * leaves no entities behind.
 */
#include "formats/metafile.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "formats/vector_common.h"
#include "quorith/arrows.h"
#include "records/stitch_list_helpers.h"

namespace {

constexpr DWORD kPlaceableKey = 0x9AC6CDD7;
constexpr DWORD kEmfSignature = 0x464D4520;  // " EMF"
// Covers the header fields WalkEnhanced reads, the last of which ends at byte 68.
constexpr size_t kEmfHeaderMin = 88;

// Assembled byte by byte, so p needs no alignment; the caller has already checked that the bytes
// exist.
DWORD U32(const BYTE* p) { return (DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24; }
WORD U16(const BYTE* p) { return (WORD)(p[0] | p[1] << 8); }
// Going through short keeps the sign: FF FF becomes -1, not 65535.
int S16(const BYTE* p) { return (int)(short)U16(p); }
int S32(const BYTE* p) { return (int)U32(p); }

// Little-endian, the inverse of U32: 300 is stored as 2C 01 00 00. The vector must already reach
// at + 4.
void Put32(std::vector<BYTE>& b, size_t at, DWORD v)
{
    for (int k = 0; k < 4; ++k) b[at + k] = (BYTE)(v >> (8 * k));
}

// A metafile point in design units; 0 beyond the design's range.
int AddPoint(CMetaEntity& e, double x, double y)
{
    int dx = 0, dy = 0;
    // Both axes are converted before the list is touched, so a refused point leaves the entity
    // unchanged. A coordinate of 12 is scaled to 1200.
    if (!g_VectorCoordToInt(x * 100.0, dx) || !g_VectorCoordToInt(y * 100.0, dy)) return 0;
    e.m_listPoint.AddTail(CTPoint(dx, dy));
    return 1;
}

}  // namespace

// Hands out shifted copies and leaves the stored points alone: a stored 1200 comes out as 6001200.
// Whatever out held before is dropped, so one list can serve many entities in turn.
void CMetaEntity::GetPoints(CList<CTPoint, CTPoint>& out) const
{
    out.RemoveAll();
    for (POSITION p = m_listPoint.GetHeadPosition(); p;) {
        CTPoint q = m_listPoint.GetNext(p);
        q.x += 6000000;
        q.y += 6000000;
        out.AddTail(q);
    }
}

// Draws the points it is given, already fitted to the picture by the caller, not the entity's own
// stored ones.
void CMetaPolygon::DrawFilled(CDC* dc, CList<CTPoint, CTPoint>& pts) const
{
    if (pts.IsEmpty()) return;
    std::vector<POINT> v;
    v.reserve((size_t)pts.GetCount());
    for (POSITION p = pts.GetHeadPosition(); p;) {
        const CTPoint& q = pts.GetNext(p);
        v.push_back(POINT{q.x, q.y});
    }
    CPen pen(PS_SOLID, 1, m_clrPen);
    CBrush brush;
    brush.CreateSolidBrush(m_clrBrush);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Polygon(v.data(), (int)v.size());
    // The old objects go back before pen and brush are destroyed, as GDI objects must not be
    // deleted while selected.
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

CReadMeta::~CReadMeta() { Reset(); }

// The list owns its entities through raw pointers, so they are deleted here. m_pLineRun only
// borrows one of them and must be cleared with them, or the next line-to would write to freed
// memory.
void CReadMeta::Reset()
{
    while (!m_listEntity.IsEmpty()) delete m_listEntity.RemoveHead();
    m_clrBrush = RGB(255, 255, 255);
    m_clrPen = RGB(0, 0, 0);
    m_ptPen = CPoint(0, 0);
    m_pLineRun = nullptr;
}

// Returns 0 to abandon the whole load, 1 when the record was used or ignored. The length comes
// from size, not from the record's own length field, and each case checks it before reading its
// fields.
int CReadMeta::HandleRecord(const BYTE* r, size_t size)
{
    if (size < 8) return 0;
    const DWORD type = U32(r);
    switch (type) {
    case 38:  // create pen: the colour of its logical pen
        if (size < 28) return 0;
        // The colour applies from creation on, since records that select an object fall into the
        // default case.
        m_clrPen = U32(r + 24);
        return 1;
    case 39:  // create brush
        if (size < 24) return 0;
        m_clrBrush = U32(r + 16);
        return 1;
    case 3:
    case 4:
    case 86:
    case 87: {  // polygon and polyline: bounds, point count at 24, the points from 28
        if (size < 28) return 0;
        // Held in 64 bits so that the size check cannot wrap: a count of 0xFFFFFFFF with 8-byte
        // points asks for 34359738388 bytes and is refused. Three 16-bit points need 28 + 12 = 40.
        const unsigned long long count = U32(r + 24);
        const bool wide = type == 3 || type == 4;
        if (28 + (wide ? 8 : 4) * count > size) return 0;
        // Owns the entity until the list takes it, so a refused point frees it on return.
        std::unique_ptr<CMetaEntity> e;
        if (type == 4 || type == 87) e = std::make_unique<CMetaPolyline>(m_clrPen, m_clrBrush);
        else e = std::make_unique<CMetaPolygon>(m_clrPen, m_clrBrush);
        for (size_t k = 0; k < count; ++k) {
            const BYTE* p = r + 28 + (wide ? 8 : 4) * k;
            if (!(wide ? AddPoint(*e, S32(p), S32(p + 4)) : AddPoint(*e, S16(p), S16(p + 2)))) return 0;
        }
        m_listEntity.AddTail(e.release());
        // Ends the open line run. The pen position stays, so a later line-to starts a new polyline
        // from there.
        m_pLineRun = nullptr;
        return 1;
    }
    case 27:    // move to: the pen's position, nothing drawn
    case 54: {  // line to: a line from the pen's position
        if (size < 16) return 0;
        const int x = S32(r + 8), y = S32(r + 12);
        if (type == 27) {
            m_ptPen = CPoint(x, y);
            m_pLineRun = nullptr;
            return 1;
        }
        // Lines drawn one after another from where the last ended make one polyline.
        if (!m_pLineRun) {
            // The pen position becomes the run's first point, so the first line already gives two
            // points. The list owns the run; the member pointer only lets later line-to records
            // extend it.
            auto e = std::make_unique<CMetaPolyline>(m_clrPen, m_clrBrush);
            if (!AddPoint(*e, m_ptPen.x, m_ptPen.y)) return 0;
            m_pLineRun = e.get();
            m_listEntity.AddTail(e.release());
        }
        if (!AddPoint(*m_pLineRun, x, y)) return 0;
        m_ptPen = CPoint(x, y);
        return 1;
    }
    case 7:
    case 8:
    case 90:
    case 91: {  // poly-polyline and poly-polygon: all points of the record form one entity
        if (size < 32) return 0;
        const unsigned long long polys = U32(r + 24), count = U32(r + 28);
        const bool wide = type == 7 || type == 8;
        // The points follow one 32-bit count per part, and those counts are skipped. With 2 parts
        // and 7 points of 16 bits, first is 40 and the record needs 40 + 28 = 68 bytes.
        const unsigned long long first = 32 + 4 * polys;
        if (first + (wide ? 8 : 4) * count > size) return 0;
        std::unique_ptr<CMetaEntity> e;
        if (type == 7 || type == 90) e = std::make_unique<CMetaPolyline>(m_clrPen, type == 90 ? RGB(255, 255, 255) : m_clrBrush);
        else e = std::make_unique<CMetaPolygon>(m_clrPen, m_clrBrush);
        for (size_t k = 0; k < count; ++k) {
            const BYTE* p = r + first + (wide ? 8 : 4) * k;
            if (!(wide ? AddPoint(*e, S32(p), S32(p + 4)) : AddPoint(*e, S16(p), S16(p + 2)))) return 0;
        }
        m_listEntity.AddTail(e.release());
        m_pLineRun = nullptr;
        return 1;
    }
    default:
        // Unknown records count as handled, so a file that contains them still loads.
        return 1;
    }
}

// Succeeds only on reaching the end record; running out of data before it is a failure.
int CReadMeta::WalkEnhanced(const BYTE* data, size_t size)
{
    if (size < kEmfHeaderMin || U32(data) != 1 || U32(data + 40) != kEmfSignature) return 0;
    const size_t headerSize = U32(data + 4);
    if (headerSize < kEmfHeaderMin || headerSize > size) return 0;
    size_t pos = headerSize;
    const size_t description = U32(data + 60), descriptionAt = U32(data + 64);
    if (description && descriptionAt >= headerSize && description <= size - headerSize) pos += description;
    // The header counts itself and the end-of-file record among the records it promises.
    const unsigned long long promised = U32(data + 52);
    // Starts at 1 for the header, and the end record is added in the comparison. With 5 promised,
    // the header and three records give 4, and 4 + 1 passes; extra records pass too.
    unsigned long long records = 1;
    // More than 12 bytes must remain, which covers the type and length read next.
    while (size >= 12 && pos < size - 12) {
        const DWORD type = U32(data + pos), length = U32(data + pos + 4);
        // A record shorter than its head or running past the end: the file is damaged.
        if (length < 8 || length > size - pos) return 0;
        // The file is whole only when it reaches its end record with every promised record.
        if (type == 14) return records + 1 >= promised ? 1 : 0;
        if (!HandleRecord(data + pos, length)) return 0;
        // The length is at least 8 and within the data, so the walk moves forward and pos never
        // passes size.
        pos += length;
        ++records;
    }
    return 0;
}

// The placeable file's records, each handed on as the enhanced record it converts to.
int CReadMeta::WalkPlaceable(const BYTE* data, size_t size)
{
    if (size < 22 + 18 || U32(data) != kPlaceableKey) return 0;
    // Skips the 22-byte placeable header; the offsets below count from the 18-byte standard header
    // behind it.
    const BYTE* w = data + 22;
    const size_t total = size - 22;
    const WORD type = U16(w), headerWords = U16(w + 2);
    if ((type != 1 && type != 2) || headerWords != 9) return 0;
    size_t pos = 18;
    while (pos + 6 <= total) {
        const BYTE* r = w + pos;
        // Lengths are in 16-bit words, so 8 words are 16 bytes. Doubling in 64 bits cannot
        // overflow.
        const unsigned long long length = 2ull * U32(r);
        const WORD function = U16(r + 4);
        // Tested before the length, so the end record is accepted whatever length it states.
        if (function == 0) return 1;  // end of file
        if (length < 6 || length > total - pos) return 0;
        // Stays empty for functions that are not converted, and the hand-over below is then
        // skipped. Fields left at zero, such as the bounds, are not read by HandleRecord.
        std::vector<BYTE> emf;
        switch (function) {
        case 0x02FA:  // create pen: style, width, colour
            if (length < 16) return 0;
            emf.assign(28, 0);
            Put32(emf, 0, 38);
            Put32(emf, 24, U32(r + 12));
            break;
        case 0x02FC:  // create brush: style, colour, hatch
            if (length < 12) return 0;
            emf.assign(24, 0);
            Put32(emf, 0, 39);
            Put32(emf, 16, U32(r + 8));
            break;
        case 0x0324:    // polygon: count, points
        case 0x0325: {  // polyline: count, points
            if (length < 8) return 0;
            // A negative count is taken as 0 and yields an entity without points, which the
            // preview passes over.
            const size_t count = (size_t)(std::max)(0, S16(r + 6));
            if (8 + 4ull * count > length) return 0;
            emf.assign(28 + 4 * count, 0);
            Put32(emf, 0, function == 0x0324 ? 86 : 87);
            Put32(emf, 24, (DWORD)count);
            // Both layouts hold 16-bit x, then y, so the points are copied unchanged.
            std::copy(r + 8, r + 8 + 4 * count, emf.begin() + 28);
            break;
        }
        case 0x0538: {  // poly-polygon: polygon count, point counts, points
            if (length < 8) return 0;
            const size_t polys = U16(r + 6);
            if (8 + 2ull * polys > length) return 0;
            unsigned long long count = 0;
            for (size_t k = 0; k < polys; ++k) count += U16(r + 8 + 2 * k);
            const size_t first = 8 + 2 * polys;
            if (first + 4 * count > length) return 0;
            // The part counts widen from 2 to 4 bytes, which moves the points. Parts of 3 and 4
            // points take 8 + 4 + 28 = 40 bytes in the source and 32 + 8 + 28 = 68 here.
            emf.assign(32 + 4 * polys + 4 * count, 0);
            Put32(emf, 0, 91);
            Put32(emf, 24, (DWORD)polys);
            Put32(emf, 28, (DWORD)count);
            for (size_t k = 0; k < polys; ++k) Put32(emf, 32 + 4 * k, U16(r + 8 + 2 * k));
            std::copy(r + first, r + first + 4 * count, emf.begin() + 32 + 4 * polys);
            break;
        }
        case 0x0214:    // move to: y, x
        case 0x0213: {  // line to: y, x
            if (length < 10) return 0;
            emf.assign(16, 0);
            Put32(emf, 0, function == 0x0214 ? 27 : 54);
            // The source stores y first, the enhanced record x first. The cast from a signed value
            // extends the sign, so -5 is read back as -5 by S32.
            Put32(emf, 8, (DWORD)S16(r + 8));
            Put32(emf, 12, (DWORD)S16(r + 6));
            break;
        }
        default:  // everything else contributes nothing
            break;
        }
        if (!emf.empty()) {
            Put32(emf, 4, (DWORD)emf.size());
            if (!HandleRecord(emf.data(), emf.size())) return 0;
        }
        // Advances by the source record's length, not by that of the converted one.
        pos += (size_t)length;
    }
    // Cut short before its end record.
    return 0;
}

// Entities from an earlier load go first, even if this one fails. Running out of memory counts as
// a failed load.
int CReadMeta::LoadBytes(const BYTE* data, size_t size, int placeableWmf)
{
    Reset();
    int r = 0;
    try {
        r = placeableWmf ? WalkPlaceable(data, size) : WalkEnhanced(data, size);
    } catch (const std::bad_alloc&) {
        r = 0;
    }
    // Drops the entities gathered before the failure, so a damaged file never shows in part.
    if (!r) Reset();
    return r;
}

int CReadMeta::LoadFile(const CString& path)
{
    std::vector<char> bytes;
    if (!g_ReadVectorFile(path, bytes)) return 0;
    std::string name = path.ToUtf8();
    const size_t dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    // toupper is undefined for negative values, which plain char can give for UTF-8 bytes; hence
    // the cast.
    for (char& c : ext) c = (char)std::toupper((unsigned char)c);
    const bool wmf = ext == "WMF";
    // Any extension other than WMF, or none, is read as an enhanced metafile.
    return LoadBytes(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), wmf ? 1 : 0);
}

// Works in two passes: the first unites the bounds of all entities, the second fits each one to
// that common frame, which keeps their relative places. Only the size of rect matters. Returns
// null when there is nothing to draw or GDI fails; otherwise the caller owns the bitmap.
CBitmap* CReadMeta::CreatePreviewBitmap(CDC* dc, CRect rect)
{
    const int width = rect.Width(), height = rect.Height();
    if (m_listEntity.IsEmpty() || width <= 0 || height <= 0) return nullptr;
    CRect frame;
    bool any = false;
    CList<CTPoint, CTPoint> pts;
    for (POSITION p = m_listEntity.GetHeadPosition(); p;) {
        m_listEntity.GetNext(p)->GetPoints(pts);
        if (pts.IsEmpty()) continue;
        const CRect r = g_GetListBoundRect(pts);
        if (!any) frame = r;
        else frame.UnionRect(frame, r);
        any = true;
    }
    if (!any) return nullptr;
    auto bitmap = std::make_unique<CBitmap>();
    CDC mem;
    // The bitmap is made from dc, because a fresh memory DC is monochrome and would give a
    // monochrome bitmap.
    if (!bitmap->CreateCompatibleBitmap(dc, width, height) || !mem.CreateCompatibleDC(dc)) return nullptr;
    CBitmap* oldBitmap = mem.SelectObject(bitmap.get());
    mem.FillSolidRect(0, 0, width, height, RGB(192, 192, 192));
    // Polylines are drawn in this red whatever their own colour; DrawFilled selects its own pen
    // and puts this one back.
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    CPen* oldPen = mem.SelectObject(&red);
    for (POSITION p = m_listEntity.GetHeadPosition(); p;) {
        CMetaEntity* e = m_listEntity.GetNext(p);
        // Fetched anew, as the first pass left only the last entity's points in pts.
        e->GetPoints(pts);
        if (pts.IsEmpty()) continue;
        // The fit reaches the box's far edges: one pixel less keeps them on the picture.
        g_FitCTPointsToBox(width - 1, height - 1, frame, pts);
        // Kind 2 must stay reserved for CMetaPolygon, since the cast below is unchecked.
        if (e->m_nKind == 2) {
            static_cast<CMetaPolygon*>(e)->DrawFilled(&mem, pts);
            continue;
        }
        POSITION q = pts.GetHeadPosition();
        const CTPoint first = pts.GetNext(q);
        mem.MoveTo(first.x, first.y);
        while (q) {
            const CTPoint& t = pts.GetNext(q);
            mem.LineTo(t.x, t.y);
        }
    }
    mem.SelectObject(oldPen);
    // A bitmap can be selected into only one DC at a time, so it is released here before the
    // caller gets it.
    mem.SelectObject(oldBitmap);
    mem.DeleteDC();
    return bitmap.release();
}
