#include "formats/preview/design_head.h"

#include <algorithm>
#include <cstring>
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

// The stored B, G, R, 0 pixels are little-endian 0x00RRGGBB words: `readBits` fills the whole
// block straight into the picture (32-bit rows carry no padding). Nearest-pixel scaling copies
// whole words, so the opaque alpha goes only onto the pixels that are kept.
template <typename ReadBits>
bool ReadThumbnail(DESIGN_HEAD& h, int width, int height, const DesignThumbFit& fit, ReadBits readBits)
{
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    QImage stored(width, height, QImage::Format_RGB32);
    if (stored.isNull()) return false;
    readBits(stored.bits());
    const QSize want = fit ? fit(stored.size()) : stored.size();
    if (want.isEmpty()) {
        h.thumbnail = QImage();
        return true;
    }
    h.thumbnail = want == stored.size() ? std::move(stored)
                                        : stored.scaled(want, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (h.thumbnail.isNull()) return false;
    QRgb* px = reinterpret_cast<QRgb*>(h.thumbnail.bits());
    for (qsizetype k = 0, n = (qsizetype)h.thumbnail.width() * h.thumbnail.height(); k < n; ++k) px[k] |= 0xff000000u;
    return true;
}

// Enough for any head with names of ordinary length; a longer head is read as a stream.
constexpr UINT kHeadChunk = 4096;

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
    // The head comes from one read of the file's start and is parsed in memory; the rest of the
    // thumbnail follows in a second read.
    try {
        const ULONGLONG length = file.GetLength();
        std::vector<BYTE> chunk((size_t)std::min<ULONGLONG>(length, kHeadChunk));
        const UINT got = file.Read(chunk.data(), (UINT)chunk.size());
        CMemFile start(chunk.data(), got);
        DESIGN_HEAD h;
        int size = 0, width = 0, height = 0;
        bool known = false;
        ULONGLONG offset = 0;
        try {
            CArchive ar(&start, CArchive::load);
            known = ReadHeadFields(ar, h, size, width, height);
            offset = got - ar.BytesLeft();
            ar.Abort();
        } catch (CArchiveException* e) {
            e->Delete();
            if (got == length) return false;  // the whole file is too short
            file.SeekToBegin();
            return g_ReadDesignHead(file, head, fit);
        }
        if (!known) return false;
        if ((ULONGLONG)size > length - offset) return false;
        const bool read = ReadThumbnail(h, width, height, fit, [&](uchar* bits) {
            const size_t have = std::min<size_t>((size_t)size, (size_t)(got - offset));
            std::memcpy(bits, chunk.data() + offset, have);
            if ((size_t)size > have && file.Read(bits + have, (UINT)(size - have)) != (UINT)(size - have))
                AfxThrowArchiveException(CArchiveException::endOfFile);
        });
        if (!read) return false;
        head = std::move(h);
        return true;
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    return false;
}
