// The skeleton that the Tajima-family readers and writers share.
#pragma once

#include <cstring>
#include <vector>

#include "afx.h"
#include "common/stitchpos.h"
#include "formats/machine/tajima_records.h"
#include "formats/machine_stitches.h"
#include "formats/sequin_signals.h"

// Reads whole 3-byte records from start. decode(rec, dx, dy, stitch) classifies one record; the
// end record ends the design, whatever follows it. 1 with the stitches appended to out, 0 when
// the file is refused (out untouched).
template <class Decode>
int g_ReadTajimaRecords(const BYTE* data, size_t size, size_t minSize, size_t start, CStitchPosList& out,
                        Decode decode)
{
    if (size <= minSize) return 0;
    CMachineStitchCollector collector;
    collector.Reserve(size > start ? (size - start) / TAJIMA_RECORD_SIZE : 0);
    long long x = 0, y = 0;
    for (size_t off = start; off + TAJIMA_RECORD_SIZE <= size; off += TAJIMA_RECORD_SIZE) {
        const BYTE* rec = data + off;
        CStitchPos s;
        int dx = 0, dy = 0;
        const TajimaStep step = decode(rec, dx, dy, s);
        if (step == TAJIMA_INVALID) return 0;
        if (step == TAJIMA_END) break;
        x += (long long)dx * MACHINE_UNITS_PER_STEP;
        y += (long long)dy * MACHINE_UNITS_PER_STEP;
        // The file's y grows upwards, the design's downwards.
        if (!collector.Add(x, -y, s)) return 0;
    }
    if (collector.IsEmpty()) return 0;
    g_MergeSequinDrops(collector.Stitches());
    collector.TakeCentred(out);
    return 1;
}

// The first label of the Tajima header text, at the file's start.
inline bool g_HasTajimaLabel(const BYTE* data, size_t size)
{
    return size >= 3 && data[0] == 'L' && data[1] == 'A' && data[2] == ':';
}

// The offset just past the end record when the records from start reach one before the data
// runs out (an invalid record first counts as none), else 0. decode is as for the reader.
template <class Decode>
size_t g_FindTajimaEnd(const BYTE* data, size_t size, size_t start, Decode decode)
{
    for (size_t off = start; off + TAJIMA_RECORD_SIZE <= size; off += TAJIMA_RECORD_SIZE) {
        CStitchPos s;
        int dx = 0, dy = 0;
        const TajimaStep step = decode(data + off, dx, dy, s);
        if (step == TAJIMA_INVALID) return 0;
        if (step == TAJIMA_END) return off + TAJIMA_RECORD_SIZE;
    }
    return 0;
}

// Whether reading stopped at the file's own end: end (from g_FindTajimaEnd) is found, and the
// record before it is the format's end mark (isEndMark), whatever follows it, or else nothing but
// padding (0x00, 0x1A) follows it. A record damaged into an end code stops reading early, with the
// design's records behind it.
inline bool g_EndsTajimaFile(const BYTE* data, size_t size, size_t end, bool (*isEndMark)(const BYTE*))
{
    if (end < TAJIMA_RECORD_SIZE) return false;
    if (isEndMark(data + end - TAJIMA_RECORD_SIZE)) return true;
    for (size_t i = end; i < size; ++i)
        if (data[i] != 0x00 && data[i] != 0x1A) return false;
    return true;
}

// The writers' output: header first, then records, then the end record and 0x1A. Positions are
// kept in 0.1 mm, as the records carry them, so every record lands exactly where its stitch is.
class CTajimaOut {
public:
    CTajimaOut(std::vector<BYTE>& out, const TAJIMA_HEADER& header, const CStitchPosList& stitches)
        : m_out(out)
    {
        m_out.clear();
        m_out.reserve(TAJIMA_HEADER_SIZE + 3 * ((size_t)stitches.GetCount() + 1) + 1);
        m_out.resize(TAJIMA_HEADER_SIZE);
        g_FormatTajimaHeader(header, m_out.data());
        if (!stitches.IsEmpty()) {
            const CStitchPos& first = stitches.GetHead();
            m_x = g_DesignToStep(first.x);
            m_y = g_DesignToStep(first.y);
        }
    }
    // The move from the last written stitch to s, y upwards.
    void Move(const CStitchPos& s, long long& dx, long long& dy)
    {
        m_nextX = g_DesignToStep(s.x);
        m_nextY = g_DesignToStep(s.y);
        dx = m_nextX - m_x;
        dy = m_y - m_nextY;
    }
    // The stitch of the last Move was written: it is the previous position now.
    void Moved()
    {
        m_x = m_nextX;
        m_y = m_nextY;
    }
    void Put(const BYTE rec[3])
    {
        m_out.push_back(rec[0]);
        m_out.push_back(rec[1]);
        m_out.push_back(rec[2]);
    }
    // The format's end record (DST and DSZ 00 00 F3; DSB F8 00 00, as its first byte is the
    // control), then 0x1A.
    void End(BYTE b0 = 0x00, BYTE b1 = 0x00, BYTE b2 = 0xF3)
    {
        const BYTE end[4] = {b0, b1, b2, 0x1A};
        m_out.insert(m_out.end(), end, end + 4);
    }

private:
    std::vector<BYTE>& m_out;
    long long m_x = 0, m_y = 0;
    long long m_nextX = 0, m_nextY = 0;
};
