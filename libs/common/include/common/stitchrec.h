// Work records of the stitch libraries: the stitch, the region handed to every fill routine, and
// the contour, index and split-line records beside it. Never stored; compiled into each stitch
// library through nrv_use_stitch_kernel and never exported.
#pragma once

#include <cmath>

#include "afx.h"
#include "common/stitchpos.h"
#include "common/tpoint.h"

// One needle penetration inside the stitch libraries (tenths of a millimetre).
struct STITCH_PT {
    double x = 0.0;
    double y = 0.0;
    BYTE nStitchType = 0;  // stitch role; 1-6 reach the editor, others leave as 0
    BYTE nSpare = 0;
    BYTE nFuncCode = 0;    // machine function: 4 colour change, 8 sequin on, 9 sequin off
    BYTE nAttrCode = 0;    // code byte: sequin and device codes, 5 a corner stitch
    BYTE nMark = 0;        // 1 ordinary stitch, 2 jump / split point
    BYTE nCount = 0;       // for a colour change the needle number plus one
    BYTE nLevel = 0;
    BYTE nCopy = 0;        // pattern copy number of a split point

    STITCH_PT() = default;
    STITCH_PT(double ix, double iy, BYTE type = 0, BYTE mark = 0) : x(ix), y(iy), nStitchType(type), nMark(mark) {}
    explicit STITCH_PT(const dPOINT& p) : x(p.x), y(p.y) {}

    bool operator==(const STITCH_PT& o) const {
        return x == o.x && y == o.y && nStitchType == o.nStitchType && nSpare == o.nSpare &&
               nFuncCode == o.nFuncCode && nAttrCode == o.nAttrCode && nMark == o.nMark && nCount == o.nCount &&
               nLevel == o.nLevel && nCopy == o.nCopy;
    }
    bool operator!=(const STITCH_PT& o) const { return !(*this == o); }
};

typedef CList<dPOINT> CDPointList;
typedef CList<STITCH_PT> CStitchPtList;

// dPOINT::DesignUnit(v), cheaper: the walks that convert every stitch use it. While the result
// fits, adding and taking away 1.5 x 2^52 rounds to a whole number in the current rounding mode,
// as nearbyint does.
inline int g_RoundDesignUnit(double v) {
    const double d = v * 100.0;
    if (std::fabs(d) < 2147483647.0) return (int)((d + 6755399441055744.0) - 6755399441055744.0);
    return dPOINT::DesignUnit(v);
}

// A stitch in editor units: x and y x 100 rounded half to even, the bytes mapped for the editor.
// Inline: the walks that convert every stitch call it.
inline void g_StitchToStitchPos(const STITCH_PT& in, CStitchPos& out) {
    out.x = g_RoundDesignUnit(in.x);
    out.y = g_RoundDesignUnit(in.y);
    out.nEmbedObject = 0;
    out.nStitchType = (in.nStitchType >= 1 && in.nStitchType <= 6) ? in.nStitchType : 0;
    out.bSelected = 0;
    out.nFuncCode = in.nFuncCode == 4 ? 8 : in.nFuncCode == 8 ? 9 : in.nFuncCode == 9 ? 10 : 0;
    out.nAttrCode = in.nAttrCode;
    out.nStitchKind = (in.nMark == 0 || in.nMark == 2) ? in.nMark : 1;
    // The count is a signed byte: above 127 it is negative and gives 0.
    const signed char count = (signed char)in.nCount;
    out.nNeedle = count > 0 ? (BYTE)(count - 1) : 0;
    out.bFirst = 0;
    out.bLast = 0;
}

// The code byte (nAttrCode). Codes 0, 3, 5, 6, 12, 13, 30-55, 70 and 80 are kept; reading turns the
// old code 2 into 12; every other code reads and writes as 0.
void g_SetStitchCode(STITCH_PT& stitch, BYTE code);
BYTE g_GetStitchCode(const STITCH_PT& stitch);

// An entry of a contour or row list: positions in a point or stitch list.
struct GROUP_INFO {
    POSITION First = nullptr;
    POSITION Last = nullptr;
    BYTE bGroupFlag = 0;  // each library's own meaning: row part, or closed contour
    BYTE bGroupKind = 0;  // contour kind (0 outer, 1 hole, 2 direction line) or row parity
    BYTE Split = 0;       // the pattern repeat split put a point into this row
    BYTE bSpare = 0;
    int nSpare[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    double dSpare = 0.0;
};

// An index entry of a split set: the line's first and last point in the set's point list.
struct GROUP_INDEX {
    int First = 0;
    int Last = 0;
    BYTE Kind = 0;  // 1 a closed line
    BYTE bSpare = 0;
    int nSpare1 = 0;
    double dSpare = 0.0;
    int nSpare2 = 0;
};

// One user split line.
struct GROUPLINE {
    CList<dPOINT> lstPoints;
    BYTE bKind = 0;  // 1: the points carry Bezier nodes
};

// The user split lines of a FILL_PARAM: the list owns its lines, copies them deeply and frees
// them when it is emptied or destroyed.
class CGroupLineList : public CList<GROUPLINE*> {
public:
    CGroupLineList() = default;
    CGroupLineList(const CGroupLineList& o) : CList<GROUPLINE*>() { CopyLines(o); }
    CGroupLineList& operator=(const CGroupLineList& o) {
        if (this != &o) {
            FreeAll();
            CopyLines(o);
        }
        return *this;
    }
    ~CGroupLineList() override { FreeAll(); }

    // Destroys and frees every line; the list is empty afterwards.
    void FreeAll() {
        while (!IsEmpty()) delete RemoveHead();
    }

private:
    void CopyLines(const CGroupLineList& o) {
        for (POSITION pos = o.GetHeadPosition(); pos;) AddTail(new GROUPLINE(*o.GetNext(pos)));
    }
};

// A set of lines held as one point list with an index entry per line.
struct SPLIT_SET {
    BYTE bOn = 0;    // switch
    BYTE bType = 0;
    BYTE bSpare[2] = {0, 0};
    CList<dPOINT> lstPoints;
    CList<GROUP_INDEX> lstLines;

    SPLIT_SET() = default;
    SPLIT_SET(const SPLIT_SET&) = default;
    SPLIT_SET& operator=(const SPLIT_SET&) = default;
    ~SPLIT_SET() {
        lstLines.RemoveAll();
        lstPoints.RemoveAll();
    }
};

// One of the three spare blocks of FILL_REGION.
struct REGION_BLOCK {
    double d1 = 0.0;
    double d2 = 0.0;
    int n1 = 0;
    int n2 = 1;
};

// The region handed to every fill routine.
struct FILL_REGION {
    BYTE bRegionType = 0;  // 1 run, 3 centre input, 4 opposite edges, 5 two edges, 6 complex, 8 star, ...
    CList<GROUP_INFO> lstContours;
    REGION_BLOCK aBlock[3];
    dPOINT ptMin;
    dPOINT ptMax;
    dPOINT ptCentre;
    dPOINT ptStart;  // bSelect carries the caller's first attribute byte
    dPOINT ptEnd;
    BYTE bClosed = 0;
    double dWidth = 0.0;        // millimetres, total width of a centre-input fill
    double dOffsetRatio = 0.0;  // share of that width on the first side
    BYTE bCornerRound1 = 0;
    BYTE bCornerRound2 = 0;
    double dCornerAngle1 = 0.0;
    double dCornerAngle2 = 0.0;
    double dFirstSideLen = 0.0;
    double dSecondSideLen = 0.0;
    BYTE bHeadRound = 0;
    double dHeadRoundLen = 0.0;
    BYTE bTailRound = 0;
    double dTailRoundLen = 0.0;
};
