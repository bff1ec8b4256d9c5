// The head of a native design file: versions, the design's statistics and its thumbnail. The
// design writer stores the statistics through g_SerializeDesignInfo; previews read the whole
// head back with g_ReadDesignHead without loading the design.
#pragma once

#include <QImage>

#include <functional>

#include "afx.h"

class CArchive;
class CFile;

// The design's measures along its stitch order: counts, thread use, stitch length extremes,
// sequins per device and extents relative to the first stitch. Lengths in design units.
class CDesignInfo {
public:
    CDesignInfo();

    CString m_strDesignName;
    CString m_strFormatVersion;
    CString m_strMachine;
    int m_nStitches = 0;
    int m_nColorChanges = 0;
    int m_nColors = 0;
    int m_nStops = 0;
    int m_nTrims = 0;
    int m_nObjects = 0;
    double m_dTotalThread = 0.0;
    double m_dTotalBobbin = 0.0;
    int m_nMaxStitch = 0;
    int m_nMinStitch = 0;
    int m_nJumpLength = 0;
    int m_nSequinA = 0;
    int m_nSequinB = 0;
    int m_nSequinC = 0;
    int m_nSequinD = 0;
    int m_nLeft = 0;
    int m_nRight = 0;
    int m_nTop = 0;
    int m_nBottom = 0;
    int m_nStartX = 0;
    int m_nStartY = 0;
    int m_nEndX = 0;
    int m_nEndY = 0;
    int m_nHeight = 0;
    int m_nWidth = 0;
};

enum {
    DESIGN_HEAD_VERSION = 101,    // the version the writer stores
    DESIGN_THUMB_MAX_SIDE = 4096,  // larger stored thumbnails are refused
};

// Whether the reader knows this header version (0, 1 and 101).
bool g_IsKnownDesignHeadVersion(int version);

// The three names and the statistics in the stored order of header version `version`; version 0
// carries one sequin count only. Throws the archive's exceptions on short input.
void g_SerializeDesignInfo(CArchive& ar, CDesignInfo& info, int version);

// The whole head as the file stores it.
struct DESIGN_HEAD {
    int nFileVersion = 0;
    CString strTag;
    int nHeadVersion = 0;
    CDesignInfo info;
    QImage thumbnail;  // Format_RGB32, from the stored B, G, R, 0 rows, top row first
};

// Reads the head from the start of the file. False, with `head` unchanged, when the file cannot
// be read, is cut short, has an unknown header version, or its thumbnail is not 1 to 4096 pixels
// a side with exactly 4 bytes a pixel inside the file. Never throws.
// With `fit`, the thumbnail comes scaled to fit(stored size) by nearest pixels, as
// QImage::scaled with Qt::FastTransformation gives it, without decoding the stored picture
// whole; an empty size leaves it null.
using DesignThumbFit = std::function<QSize(QSize)>;
bool g_ReadDesignHead(const CString& path, DESIGN_HEAD& head, const DesignThumbFit& fit = {});
bool g_ReadDesignHead(CFile& file, DESIGN_HEAD& head, const DesignThumbFit& fit = {});

// The head up to the statistics alone, whatever the thumbnail after them: false, with `head`
// unchanged, when the file cannot be read or ends inside them. An unknown header version leaves
// the statistics at their defaults. Never throws.
bool g_ReadDesignStatistics(const CString& path, DESIGN_HEAD& head);
