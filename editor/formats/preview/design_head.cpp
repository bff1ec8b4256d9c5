#include "formats/preview/design_head.h"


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

bool g_ReadDesignHead(CFile& file, DESIGN_HEAD& head, const DesignThumbFit& fit)
{
    try {
        DESIGN_HEAD h;
        CArchive ar(&file, CArchive::load);
        ar >> h.nFileVersion >> h.strTag >> h.nHeadVersion;
        if (!g_IsKnownDesignHeadVersion(h.nHeadVersion)) return false;
        g_SerializeDesignInfo(ar, h.info, h.nHeadVersion);
        int size = 0, width = 0, height = 0;
        ar >> size >> width >> height;
        if (width < 1 || width > DESIGN_THUMB_MAX_SIDE || height < 1 || height > DESIGN_THUMB_MAX_SIDE) return false;
        if ((long long)size != (long long)width * height * 4 || (ULONGLONG)size > ar.BytesLeft()) return false;
        QImage stored(width, height, QImage::Format_RGB32);
        if (stored.isNull()) return false;
        // The stored B, G, R, 0 pixels are little-endian 0x00RRGGBB words: one read of the whole
        // block straight into the picture (32-bit rows carry no padding). Nearest-pixel scaling
        // copies whole words, so the opaque alpha goes only onto the pixels that are kept.
        static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
        ar.ReadExact(stored.bits(), (UINT)size);
        ar.Close();
        const QSize want = fit ? fit(stored.size()) : stored.size();
        if (want.isEmpty()) {
            h.thumbnail = QImage();
        } else {
            h.thumbnail = want == stored.size()
                              ? std::move(stored)
                              : stored.scaled(want, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            if (h.thumbnail.isNull()) return false;
            QRgb* px = reinterpret_cast<QRgb*>(h.thumbnail.bits());
            for (qsizetype k = 0, n = (qsizetype)h.thumbnail.width() * h.thumbnail.height(); k < n; ++k)
                px[k] |= 0xff000000u;
        }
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
    return g_ReadDesignHead(file, head, fit);
}
