#include "formats/preview/design_head.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>


CDesignInfo::CDesignInfo() : m_strFormatVersion(L"1.00"), m_strMachine(L"Tajima") {}

bool g_IsKnownDesignHeadVersion(int version) { return version == 0 || version == 1 || version == DESIGN_HEAD_VERSION; }

void g_SerializeDesignInfo(CArchive& ar, CDesignInfo& d, int version)
{
    if (ar.IsStoring()) {
        ar << d.m_strDesignName << d.m_strFormatVersion << d.m_strMachine;
        ar << d.m_nStitches << d.m_nColorChanges << d.m_nColors << d.m_nStops << d.m_nTrims << d.m_nObjects;
        ar << d.m_dTotalThread << d.m_dTotalBobbin;
        ar << d.m_nMaxStitch << d.m_nMinStitch << d.m_nJumpLength;
        ar << d.m_nSequinA << d.m_nSequinB << d.m_nSequinC << d.m_nSequinD;
        ar << d.m_nLeft << d.m_nRight << d.m_nTop << d.m_nBottom << d.m_nStartX << d.m_nStartY << d.m_nEndX
           << d.m_nEndY << d.m_nHeight << d.m_nWidth;
        return;
    }
    ar >> d.m_strDesignName >> d.m_strFormatVersion >> d.m_strMachine;
    ar >> d.m_nStitches >> d.m_nColorChanges >> d.m_nColors >> d.m_nStops >> d.m_nTrims >> d.m_nObjects;
    ar >> d.m_dTotalThread >> d.m_dTotalBobbin;
    ar >> d.m_nMaxStitch >> d.m_nMinStitch >> d.m_nJumpLength;
    ar >> d.m_nSequinA;
    if (version != 0) ar >> d.m_nSequinB >> d.m_nSequinC >> d.m_nSequinD;
    ar >> d.m_nLeft >> d.m_nRight >> d.m_nTop >> d.m_nBottom >> d.m_nStartX >> d.m_nStartY >> d.m_nEndX >>
        d.m_nEndY >> d.m_nHeight >> d.m_nWidth;
}

namespace {

// The head up to the thumbnail's byte count and sides; false on an unknown version or sides out
// of range. Throws the archive's exceptions on short input.
bool ReadHeadFields(CArchive& ar, DESIGN_HEAD& h, int& size, int& width, int& height)
{
    ar >> h.nFileVersion >> h.strTag >> h.nHeadVersion;
    if (!g_IsKnownDesignHeadVersion(h.nHeadVersion)) return false;
    g_SerializeDesignInfo(ar, h.info, h.nHeadVersion);
    ar >> size >> width >> height;
    if (width < 1 || width > DESIGN_THUMB_MAX_SIDE || height < 1 || height > DESIGN_THUMB_MAX_SIDE) return false;
    return (long long)size == (long long)width * height * 4;
}

// The fitted size of a stored thumbnail; the stored size when nothing is asked.
QSize FittedSize(QSize stored, const DesignThumbFit& fit) { return fit ? fit(stored) : stored; }

// Nearest-pixel shrinking of the stored B, G, R, 0 words (little-endian 0x00RRGGBB) into `out`,
// no side larger than stored, pixel for pixel as QImage::scaled with Qt::FastTransformation
// picks them: 16.16 fixed-point steps of the stored size over the scaled one (the stored size
// times the scale factor, unrounded, as Qt maps it), starting just under half a step in.
void ShrinkNearest(const uchar* raw, int sw, int sh, QImage& out)
{
    const int dw = out.width(), dh = out.height();
    const double mappedW = sw * ((double)dw / sw), mappedH = sh * ((double)dh / sh);
    const double sx = sw / mappedW, sy = sh / mappedH;
    const quint32 ix = (quint32)(int)(65536 * sx), iy = (quint32)(int)(65536 * sy);
    const quint32 basex = (quint32)(std::ceil(0.5 * sx * 65536) - 1);
    quint32 srcy = (quint32)(std::ceil(0.5 * sy * 65536) - 1);
    // The stored column of each shrunk one, worked out once for all rows.
    quint16 columns[DESIGN_THUMB_MAX_SIDE];
    quint32 srcx = basex;
    for (int x = 0; x < dw; ++x, srcx += ix) columns[x] = (quint16)std::min<quint32>(srcx >> 16, (quint32)sw - 1);
    const size_t stride = (size_t)sw * 4;
    uchar* bits = out.bits();
    const qsizetype outStride = out.bytesPerLine();
    // The words may sit at any byte offset of the file's bytes, so each is loaded bytewise.
    const auto word = [](const uchar* row, int column) {
        quint32 v;
        std::memcpy(&v, row + (size_t)column * 4, 4);
        return v | 0xff000000u;
    };
    for (int y = 0; y < dh; ++y, srcy += iy) {
        const uchar* row = raw + std::min<size_t>(srcy >> 16, (size_t)sh - 1) * stride;
        QRgb* d = reinterpret_cast<QRgb*>(bits + y * outStride);
        int x = 0;
        for (; x + 4 <= dw; x += 4) {
            const quint32 a = word(row, columns[x]), b = word(row, columns[x + 1]), c = word(row, columns[x + 2]),
                          e = word(row, columns[x + 3]);
            d[x] = a;
            d[x + 1] = b;
            d[x + 2] = c;
            d[x + 3] = e;
        }
        for (; x < dw; ++x) d[x] = word(row, columns[x]);
    }
}

void MakeOpaque(QImage& image)
{
    QRgb* px = reinterpret_cast<QRgb*>(image.bits());
    for (qsizetype k = 0, n = (qsizetype)image.width() * image.height(); k < n; ++k) px[k] |= 0xff000000u;
}

// The stored words at `raw` in a picture of `want` (not empty), opaque: shrunk here straight
// from the words, enlarged through Qt.
QImage ScaleStored(const uchar* raw, int sw, int sh, QSize want)
{
    if (want.width() <= sw && want.height() <= sh && want != QSize(sw, sh)) {
        QImage out(want, QImage::Format_RGB32);
        if (!out.isNull()) ShrinkNearest(raw, sw, sh, out);
        return out;
    }
    // Qt reads a picture's words in place, which needs them aligned: they are copied into one first.
    QImage stored(sw, sh, QImage::Format_RGB32);
    if (stored.isNull()) return stored;
    std::memcpy(stored.bits(), raw, (size_t)sw * sh * 4);
    QImage out = want == stored.size() ? std::move(stored) : stored.scaled(want, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!out.isNull()) MakeOpaque(out);
    return out;
}

// The thumbnail from its stored words at `raw`, fitted; an empty fitted size leaves no picture.
bool ThumbnailFromWords(DESIGN_HEAD& h, const uchar* raw, int width, int height, const DesignThumbFit& fit)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    const QSize want = FittedSize(QSize(width, height), fit);
    if (want.isEmpty()) {
        h.thumbnail = QImage();
        return true;
    }
    h.thumbnail = ScaleStored(raw, width, height, want);
    return !h.thumbnail.isNull();
}

// The stored pixels read into a picture of their own when the file is read as a stream:
// `readBits` fills the whole block (32-bit rows carry no padding).
template <typename ReadBits>
bool ReadThumbnail(DESIGN_HEAD& h, int width, int height, const DesignThumbFit& fit, ReadBits readBits)
{
    QImage stored(width, height, QImage::Format_RGB32);
    if (stored.isNull()) return false;
    readBits(stored.bits());
    const QSize want = FittedSize(stored.size(), fit);
    if (want.isEmpty()) {
        h.thumbnail = QImage();
        return true;
    }
    if (want == stored.size()) {
        MakeOpaque(stored);
        h.thumbnail = std::move(stored);
        return true;
    }
    h.thumbnail = ScaleStored(stored.constBits(), width, height, want);
    return !h.thumbnail.isNull();
}

// Enough for any head with names of ordinary length; a longer head is read as a stream.
constexpr UINT kHeadChunk = 4096;
// Files up to this size are read whole in one go into a buffer kept by the thread.
constexpr size_t kWholeRead = 1024 * 1024;

uchar* ReadBuffer(size_t size)
{
    thread_local std::unique_ptr<uchar[]> buffer;
    thread_local size_t capacity = 0;
    if (size > capacity) {
        buffer.reset(new uchar[size]);
        capacity = size;
    }
    return buffer.get();
}

}  // namespace

bool g_ReadDesignHead(CFile& file, DESIGN_HEAD& head, const DesignThumbFit& fit)
{
    try {
        DESIGN_HEAD h;
        CArchive ar(&file, CArchive::load);
        int size = 0, width = 0, height = 0;
        if (!ReadHeadFields(ar, h, size, width, height)) return false;
        if ((ULONGLONG)size > ar.BytesLeft()) return false;
        if (!ReadThumbnail(h, width, height, fit, [&](uchar* bits) { ar.ReadExact(bits, (UINT)size); })) return false;
        ar.Close();
        head = std::move(h);
        return true;
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    return false;
}

bool g_ReadDesignHead(const CString& path, DESIGN_HEAD& head, const DesignThumbFit& fit)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return false;
    // The head is parsed in memory from the file's start; a small file comes in one read and its
    // thumbnail is taken from the same bytes, a larger one reads the rest of it afterwards.
    try {
        const ULONGLONG length = file.GetLength();
        const bool whole = length <= kWholeRead;
        const size_t first = whole ? (size_t)length : kHeadChunk;
        uchar* bytes = ReadBuffer(std::max<size_t>(first, 1));
        const UINT got = file.Read(bytes, (UINT)first);
        const UINT headBytes = std::min<UINT>(got, kHeadChunk);
        CMemFile start(bytes, headBytes);
        DESIGN_HEAD h;
        int size = 0, width = 0, height = 0;
        bool known = false;
        ULONGLONG offset = 0;
        try {
            CArchive ar(&start, CArchive::load);
            known = ReadHeadFields(ar, h, size, width, height);
            offset = headBytes - ar.BytesLeft();
            ar.Abort();
        } catch (CArchiveException* e) {
            e->Delete();
            if (headBytes == length) return false;  // the whole file is too short
            file.SeekToBegin();
            return g_ReadDesignHead(file, head, fit);
        }
        if (!known) return false;
        if ((ULONGLONG)size > length - offset) return false;
        bool read;
        if (offset + (ULONGLONG)size <= got) {
            read = ThumbnailFromWords(h, bytes + offset, width, height, fit);
        } else {
            read = ReadThumbnail(h, width, height, fit, [&](uchar* bits) {
                const size_t have = (size_t)(got - offset);
                std::memcpy(bits, bytes + offset, have);
                if ((size_t)size > have && file.Read(bits + have, (UINT)(size - have)) != (UINT)(size - have))
                    AfxThrowArchiveException(CArchiveException::endOfFile);
            });
        }
        if (!read) return false;
        head = std::move(h);
        return true;
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    return false;
}

bool g_ReadDesignStatistics(const CString& path, DESIGN_HEAD& head)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) return false;
    try {
        DESIGN_HEAD h;
        CArchive ar(&file, CArchive::load);
        ar >> h.nFileVersion >> h.strTag >> h.nHeadVersion;
        if (g_IsKnownDesignHeadVersion(h.nHeadVersion)) g_SerializeDesignInfo(ar, h.info, h.nHeadVersion);
        ar.Abort();
        head = std::move(h);
        return true;
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    return false;
}
