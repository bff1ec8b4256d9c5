/*
 * Measures a design in one walk over its stitches and fills a CDesignInfo and the thread sequence.
 * Each step compares a stitch with the one before it for length and thread use, widens the
 * extents, and reads the function and attribute codes for colour changes, stops, trims and
 * sequins. Sequin counting carries an on/off state from stitch to stitch, so the stitches must
 * come in sewing order.
 */
#include "formats/preview/design_head.h"

#include <cmath>
#include <cstdlib>

#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "primitives/nrvprimitive.h"
#include "records/unit_conversions.h"

namespace {

enum : int {
    CODE_COLOR_CHANGE = 8,
    CODE_STOP = 15,
};

// Sequin devices named by a feed code: bit 0 A, bit 1 B, bit 2 C, bit 3 D.
int SequinDevices(int code)
{
    switch (code) {
    case 30: return 1;
    case 31: return 2;
    case 32: return 4;
    case 33: return 8;
    case 45: return 1 | 2;
    case 46: return 1 | 4;
    case 47: return 2 | 4;
    case 48: return 1 | 2 | 4;
    case 49: return 1 | 8;
    case 50: return 2 | 8;
    case 51: return 1 | 2 | 8;
    case 52: return 4 | 8;
    case 53: return 1 | 4 | 8;
    case 54: return 2 | 4 | 8;
    case 55: return 1 | 2 | 4 | 8;
    default: return 0;
    }
}

}  // namespace

void CNrvStyle::GetDesignStatistics(CDesignInfo& info, CList<int, int>& colours)
{
    m_pSink->BeginWaitCursor();
    int objects = 0;
    for (POSITION p = m_listObject.GetHeadPosition(); p;)
        if (static_cast<CNrvPrimitive*>(m_listObject.GetNext(p))->GetKind() != PRIM_KIND_GROUP) ++objects;
    info.m_nObjects = objects;
    info.m_nStitches = m_nStitchTotal;

    CList<CStitchPos, CStitchPos> stitches;
    GetAllStitches(stitches);
    // Without stitches only the object and stitch counts are set, and colours gets nothing.
    if (stitches.IsEmpty()) {
        m_pSink->EndWaitCursor();
        return;
    }

    // A colour change names only the colour it switches to, so the first colour is seeded from the
    // chain head. Head 3, then changes to 5 and back to 3, give colours 3, 5, 3 but two distinct
    // colours.
    const int headColour = GetChainHeadColorIndex();
    CList<int, int> distinct;
    distinct.AddTail(headColour);
    colours.AddTail(headColour);

    const CStitchPos first = stitches.GetHead();
    const CStitchPos last = stitches.GetTail();
    info.m_nEndX = last.x - first.x;
    // The y difference is reversed so that upwards is positive: from first y 500 to last y 200
    // gives 300.
    info.m_nEndY = first.y - last.y;
    info.m_nStartX = 0;
    info.m_nStartY = 0;

    CStitchPos prev = first;
    int minX = first.x, maxX = first.x, minY = first.y, maxY = first.y;
    // When no move rounds above 0, these starting values are what gets reported.
    int maxStitch = 0, minStitch = 12100;
    double thread = 0.0, bobbin = 0.0;
    int colourChanges = 0, stops = 0, trims = 0;
    int sequins[4] = {0, 0, 0, 0};
    bool sequinOn = false;
    const double thickness = 2.0 * m_nFabricThickness / 100.0;

    for (POSITION p = stitches.GetHeadPosition(); p;) {
        const CStitchPos& s = stitches.GetNext(p);
        const double d = std::hypot((double)s.x - prev.x, (double)s.y - prev.y);
        const double r = std::nearbyint(d);  // halves to the even neighbour
        const double b = g_CoordToLength(d) * m_nThreadPercent / 100.0;
        bobbin += b;
        thread += b + thickness;
        // Repeated points round to 0 and are left out, so they cannot pull the shortest stitch
        // down to 0.
        if (r > 0) {
            maxStitch = std::max(maxStitch, (int)r);
            minStitch = std::min(minStitch, (int)r);
        }
        minX = std::min(minX, s.x);
        maxX = std::max(maxX, s.x);
        minY = std::min(minY, s.y);
        maxY = std::max(maxY, s.y);

        if (s.nFuncCode == CODE_STOP) ++stops;
        if (s.nFuncCode == CODE_COLOR_CHANGE) {
            ++colourChanges;
            ++stops;
            // Attribute 0 and the range 25 to 27 tested below exclude each other, so one colour
            // change adds at most one trim.
            if (s.nAttrCode == 0) ++trims;
            if (!distinct.Find(s.nNeedle)) distinct.AddTail(s.nNeedle);
            colours.AddTail(s.nNeedle);
        }
        if (s.nAttrCode >= 25 && s.nAttrCode <= 27) ++trims;

        bool counted;
        // Codes 9 and 11 switch counting on and count their own stitch; 10 and 12 switch it off
        // and do not. Function codes 9, 0, 0, 10, all with attribute 45, add 3 to A and 3 to B.
        if (s.nFuncCode == 9 || s.nFuncCode == 11) {
            sequinOn = true;
            counted = true;
        } else if (s.nFuncCode == 10 || s.nFuncCode == 12) {
            sequinOn = false;
            counted = false;
        } else {
            counted = sequinOn;
        }
        if (counted) {
            const int devices = SequinDevices(s.nAttrCode);
            for (int i = 0; i < 4; ++i)
                if (devices & (1 << i)) ++sequins[i];
            if (s.nStitchKind == 2 || s.nStitchKind == 5) ++sequins[0];
        }
        prev = s;
    }

    info.m_nColorChanges = colourChanges;
    info.m_nColors = (int)distinct.GetCount();
    // A design without any stop code reports 1; two colour changes and one plain stop report 4.
    info.m_nStops = stops + 1;
    info.m_nTrims = trims;
    info.m_dTotalThread = thread;
    info.m_dTotalBobbin = bobbin;
    info.m_nMaxStitch = maxStitch;
    info.m_nMinStitch = minStitch;
    info.m_nJumpLength = 7000;
    info.m_nSequinA = sequins[0];
    info.m_nSequinB = sequins[1];
    info.m_nSequinC = sequins[2];
    info.m_nSequinD = sequins[3];
    // The first stitch lies within the extremes, so left and right add up to the width: first x
    // 100, minimum 40 and maximum 250 give 60, 150 and 210.
    info.m_nLeft = std::abs(minX - first.x);
    info.m_nRight = std::abs(maxX - first.x);
    info.m_nTop = std::abs(first.y - minY);
    info.m_nBottom = std::abs(first.y - maxY);
    info.m_nHeight = std::abs(maxY - minY);
    info.m_nWidth = std::abs(maxX - minX);
    m_pSink->EndWaitCursor();
}
