/*
 * Turns the stitch records of an embroidery file into a running list of positions and draws that
 * list as coloured polylines. Load picks the format from the path, reads the bytes and hands them
 * to Decode, which finds where the records end, translates each one through the decoder of its
 * format and sums the moves. Render then scales the stored points by their extent and changes pen
 * at each colour change. Load, Decode and Render each reset the colour change count, but only
 * Render counts, so it must run before ColorChanges means anything.
 */
#include "formats/preview/stitch_preview.h"

#include <algorithm>

#include <QPainter>
#include <QPolygon>

#include "formats/machine/tajima_records.h"
#include "formats/tajima_stream.h"

const QRgb g_StitchPreviewPens[STITCH_PREVIEW_PENS] = {
    qRgb(0, 255, 0),     qRgb(0, 0, 255),     qRgb(255, 0, 0),     qRgb(255, 255, 0),   qRgb(0, 255, 255),
    qRgb(255, 0, 255),   qRgb(0, 153, 0),     qRgb(0, 0, 153),     qRgb(153, 0, 0),     qRgb(255, 153, 51),
    qRgb(153, 0, 204),   qRgb(153, 102, 51),  qRgb(255, 255, 255), qRgb(0, 0, 0),       qRgb(255, 126, 204),
    qRgb(255, 204, 126), qRgb(102, 255, 204), qRgb(102, 102, 102), qRgb(153, 153, 102), qRgb(126, 126, 255),
};

StitchFileType g_StitchFileTypeOf(const CString& path)
{
    // No dot is looked for, so a path that merely ends in these three letters matches too.
    CString ext = path.Right(3);
    ext.MakeLower();
    if (ext == L"dst") return STITCH_FILE_DST;
    if (ext == L"dsb") return STITCH_FILE_DSB;
    if (ext == L"dsz") return STITCH_FILE_DSZ;
    return STITCH_FILE_NONE;
}

namespace {

int Signed(BYTE magnitude, bool negative) { return negative ? -(int)magnitude : (int)magnitude; }

int DecodeDst(const BYTE rec[3], int& dx, int& dy)
{
    // Codes are matched on the whole record, before the flag bits are looked at: 00 00 83 is
    // CODE_B although its 0x80 bit would make it a jump. With a move, 01 00 C3 falls through and
    // becomes a jump, not a colour change.
    if (rec[0] == 0 && rec[1] == 0) {
        switch (rec[2]) {
        case 0x00: return STITCH_KIND_EMPTY;
        case 0x03: return STITCH_KIND_CODE_A;
        case 0x43: return STITCH_KIND_MOVE;
        case 0x83: return STITCH_KIND_CODE_B;
        case 0xC3: return STITCH_KIND_COLOR_CHANGE;
        case 0xF3: return STITCH_KIND_END;
        default: break;
        }
    }
    g_DecodeDstRecord(rec, dx, dy);
    return (rec[2] & 0x80) ? STITCH_KIND_JUMP : STITCH_KIND_STITCH;
}

// Flags, |dy|, |dx|.
int DecodeDsb(const BYTE rec[3], int& dx, int& dy)
{
    const BYTE f = rec[0];
    // With a move, single flag bits decide: 61 05 03 gives dx = -3, dy = -5 and a jump. The colour
    // change bit is tested first and wins over the jump bit, and the move is kept either way.
    if (rec[1] != 0 || rec[2] != 0) {
        dx = Signed(rec[2], f & 0x20);
        dy = Signed(rec[1], f & 0x40);
        if (f & 0x08) return STITCH_KIND_COLOR_CHANGE;
        return (f & 0x01) ? STITCH_KIND_JUMP : STITCH_KIND_MOVE;
    }
    // Without a move, whole values come first, because 0xF8 also has the 0x08 bit and would
    // otherwise count as a colour change.
    switch (f) {
    case 0x00: return STITCH_KIND_EMPTY;
    case 0xE0: return STITCH_KIND_CODE_A;
    case 0xE1: return STITCH_KIND_CODE_B;
    case 0xF8: return STITCH_KIND_END;
    default: return (f & 0x08) ? STITCH_KIND_COLOR_CHANGE : STITCH_KIND_STITCH;
    }
}

// |dy|, |dx|, flags.
int DecodeDsz(const BYTE rec[3], int& dx, int& dy)
{
    const BYTE f = rec[2];
    if (rec[0] != 0 || rec[1] != 0) {
        // The sign bits are swapped compared with DSB: here 0x20 negates dy and 0x40 negates dx.
        dy = Signed(rec[0], f & 0x20);
        dx = Signed(rec[1], f & 0x40);
        if (f & 0x08) return STITCH_KIND_COLOR_CHANGE;
        return (f & 0x01) ? STITCH_KIND_JUMP : STITCH_KIND_MOVE;
    }
    if (f == 0x82 || f == 0x84) return STITCH_KIND_EMPTY;
    if (CDszRecordDecoder::IsEndMark(rec)) return STITCH_KIND_END;
    // This range holds only for records without a move. Flag 0x85 is a colour change here, but
    // with a move it lacks the 0x08 bit and is a jump.
    if (f >= 0x85 && f <= 0x8F) return STITCH_KIND_COLOR_CHANGE;
    return STITCH_KIND_STITCH;
}

// Where opening the file stops reading: just past its end record, as the readers find it; 0
// when the records reach none.
size_t OpenedEnd(StitchFileType type, const BYTE* data, size_t size)
{
    switch (type) {
    case STITCH_FILE_DST: {
        CDstRecordDecoder d;
        return g_FindTajimaEnd(data, size, TAJIMA_HEADER_SIZE, [&](const BYTE* rec, int& dx, int& dy, CStitchPos& s) {
            return d.Next(rec, dx, dy, s);
        });
    }
    case STITCH_FILE_DSB: {
        CDsbRecordDecoder d;
        return g_FindTajimaEnd(data, size, TAJIMA_HEADER_SIZE, [&](const BYTE* rec, int& dx, int& dy, CStitchPos& s) {
            return d.Next(rec, dx, dy, s);
        });
    }
    case STITCH_FILE_DSZ: {
        CDszRecordDecoder d;
        return g_FindTajimaEnd(data, size, TAJIMA_HEADER_SIZE,
                               [&](const BYTE* rec, int& dx, int& dy, CStitchPos& s) {
                                   return d.Next(rec, dx, dy, s);
                               });
    }
    default: return 0;
    }
}

}  // namespace

int g_DecodeStitchPreviewRecord(StitchFileType type, const BYTE rec[3], int& dx, int& dy)
{
    // The code branches return without setting a move, and Decode adds dx and dy for every record,
    // so they must start at zero.
    dx = dy = 0;
    switch (type) {
    case STITCH_FILE_DST: return DecodeDst(rec, dx, dy);
    case STITCH_FILE_DSB: return DecodeDsb(rec, dx, dy);
    case STITCH_FILE_DSZ: return DecodeDsz(rec, dx, dy);
    default: return STITCH_KIND_EMPTY;
    }
}

bool CStitchPreview::Load(const CString& path)
{
    // Cleared before any check, so that a failed load does not leave the previous file's points
    // behind.
    m_points.clear();
    m_nColorChanges = 0;
    const StitchFileType type = g_StitchFileTypeOf(path);
    if (type == STITCH_FILE_NONE) return false;
    std::vector<BYTE> data;
    try {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return false;
        const ULONGLONG length = file.GetLength();
        if (length > STITCH_PREVIEW_MAX_FILE) return false;
        data.resize((size_t)length);
        size_t got = 0;
        // A read may deliver less than asked; zero bytes means the file ended early, and the
        // buffer is then cut to what arrived.
        while (got < data.size()) {
            const UINT n = file.Read(data.data() + got, (UINT)(data.size() - got));
            if (n == 0) break;
            got += n;
        }
        data.resize(got);
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    // A file with no records after its header still loads successfully, with no points.
    Decode(type, data.data(), data.size());
    return true;
}

void CStitchPreview::Decode(StitchFileType type, const BYTE* data, size_t size)
{
    m_points.clear();
    m_nColorChanges = 0;
    // Also keeps the unsigned subtraction below from wrapping around.
    if (size <= TAJIMA_HEADER_SIZE) return;
    // Up to the end record where opening stops: what a writer left behind it is not the design.
    const size_t end = OpenedEnd(type, data, size);
    // The end record itself is counted. The division drops a partial record: 522 bytes without an
    // end record leave 10 after the header, which makes 3 records.
    const size_t count = ((end ? end : size) - TAJIMA_HEADER_SIZE) / TAJIMA_RECORD_SIZE;
    m_points.resize(count);
    int x = 0, y = 0;
    const BYTE* rec = data + TAJIMA_HEADER_SIZE;
    for (size_t i = 0; i < count; ++i, rec += TAJIMA_RECORD_SIZE) {
        int dx = 0, dy = 0;
        const int kind = g_DecodeStitchPreviewRecord(type, rec, dx, dy);
        x += dx;
        y += dy;
        m_points[i] = STITCH_POINT{x, y, kind};
    }
}

STITCH_EXTENT CStitchPreview::Extent() const
{
    STITCH_EXTENT e;
    if (m_points.empty()) return e;
    // Starting from the first point rather than from 0 keeps the origin out of the extent when the
    // design lies away from it.
    e.minX = e.maxX = m_points.front().x;
    e.minY = e.maxY = m_points.front().y;
    for (const STITCH_POINT& p : m_points) {
        e.minX = std::min(e.minX, p.x);
        e.maxX = std::max(e.maxX, p.x);
        e.minY = std::min(e.minY, p.y);
        e.maxY = std::max(e.maxY, p.y);
    }
    return e;
}

bool CStitchPreview::CanDraw() const
{
    const STITCH_EXTENT e = Extent();
    // Render divides by the vertical extent, so a purely horizontal design counts as nothing to
    // draw.
    return e.maxY != e.minY;
}

bool CStitchPreview::Render(int w, int h, QRgb background, QImage& out)
{
    m_nColorChanges = 0;
    if (w <= 0 || h <= 0 || !CanDraw()) return false;
    const STITCH_EXTENT e = Extent();
    const double xExtent = (double)e.maxX - e.minX;
    const double yExtent = (double)e.maxY - e.minY;
    // A vertical line has no x extent: the height alone sets the scale.
    const double scale = xExtent > 0 ? std::min(w / xExtent, h / yExtent) : h / yExtent;
    // Half the unused width goes to the left, less one pixel: an extent of 50 x 100 in a 100 x 100
    // picture has scale 1 and ox = 24.
    const int ox = (int)((w - xExtent * scale) / 2) - 1;
    const int oy = (int)((h - yExtent * scale) / 2) - 1;
    auto map = [&](const STITCH_POINT& p) {
        // Subtracting from h flips the drawing, since picture rows count downwards.
        return QPoint((int)((p.x - e.minX) * scale) + ox, h - (int)((p.y - e.minY) * scale) - oy);
    };

    out = QImage(w, h, QImage::Format_RGB32);
    out.fill(background);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing, false);
    int pen = 0;
    painter.setPen(QPen(QColor(g_StitchPreviewPens[pen]), 1));
    QPolygon line;
    auto flush = [&] {
        if (line.size() >= 2) painter.drawPolyline(line);
    };
    for (const STITCH_POINT& p : m_points) {
        // Records of these kinds never carry a move, so skipping them loses no part of the line.
        if (p.kind == STITCH_KIND_EMPTY || p.kind == STITCH_KIND_END) continue;
        const QPoint px = map(p);
        line << px;
        if (p.kind == STITCH_KIND_COLOR_CHANGE) {
            // The block is drawn before the pen changes, so the move into the colour change keeps
            // the old colour. The new line starts at the same pixel, which leaves no gap between
            // blocks.
            flush();
            ++m_nColorChanges;
            pen = (pen + 1) % STITCH_PREVIEW_PENS;
            painter.setPen(QPen(QColor(g_StitchPreviewPens[pen]), 1));
            line.clear();
            line << px;
        }
    }
    // CanDraw has ensured that there is a last point. Adding it again gives a line begun by a
    // final colour change the second point that flush requires.
    line << map(m_points.back());
    flush();
    return true;
}
