// List conversions, small point geometry and the passes over finished fill lines and stitch
// lists. Lengths are kernel units (0.1 mm). Targets are emptied first unless a routine appends.
#pragma once

#include <cmath>

#include "kernel_records.h"

struct FILL_PARAM;

namespace plorwin {

// ---- conversions and copies --------------------------------------------------------------

int g_DPointListToLinkList(const CList<dPOINT>& in, LINKLIST& out);
// From the head up to and including upTo.
int g_DPointListToLinkListUpTo(const CList<dPOINT>& in, POSITION upTo, LINKLIST& out);
// The nodes of stitches hold STITCH_PT records.
int g_StitchListToLinkList(const LINKLIST& stitches, LINKLIST& out);
int g_CopyLinkList(const LINKLIST& in, LINKLIST& out);
// forward 1: head up to node; 0: node back to the head.
int g_CopyPtsOfLinkRange(const LINKLIST& in, LINKNODE* node, LINKLIST& out, int forward);
// Adds copies without emptying out: atFront 0 appends in order, 1 puts them in front in source
// order. Reports the copies of the source's head and tail; returns the node made last.
LINKNODE* g_CopyLinkListPts(const LINKLIST& in, LINKLIST& out, int atFront, LINKNODE** headCopy = nullptr,
                            LINKNODE** tailCopy = nullptr);
int g_CopySegmentRuns(const LINKLIST& segments, LINKLIST& outPoints, LINKLIST& outSegments);
// Appends.
void g_CopyGroupRows(const FILL_GROUP& group, LINKLIST& outPoints, LINKLIST& outSegments);
int g_CopyCells(const LINKLIST& in, LINKLIST& out);

// ---- point geometry ----------------------------------------------------------------------

// Whether hypot(dx, dy) is below (above) m, as hypot answers. The squares decide when they lie
// clearly apart; hypot, which is slow, is called only near m.
inline bool g_HypotBelow(double dx, double dy, double m) {
    // A side clearly as long as m is answer enough (hypot is never below its longer side).
    if (std::fabs(dx) > m * (1 + 1e-12) || std::fabs(dy) > m * (1 + 1e-12)) return false;
    const double s = dx * dx + dy * dy, mm = m * m;
    if (m > 0 && s >= 1e-280 && s <= 1e280 && mm >= 1e-280 && mm <= 1e280) {
        if (s < mm * (1 - 1e-12)) return true;
        if (s > mm * (1 + 1e-12)) return false;
    }
    return std::hypot(dx, dy) < m;
}
inline bool g_HypotAbove(double dx, double dy, double m) {
    // Nor above the sum of its sides.
    if (std::fabs(dx) + std::fabs(dy) < m * (1 - 1e-12)) return false;
    const double s = dx * dx + dy * dy, mm = m * m;
    if (m > 0 && s >= 1e-280 && s <= 1e280 && mm >= 1e-280 && mm <= 1e280) {
        if (s < mm * (1 - 1e-12)) return false;
        if (s > mm * (1 + 1e-12)) return true;
    }
    return std::hypot(dx, dy) > m;
}

int g_GetMidPointOfTwoPts(const tagSunkenPoint& a, const tagSunkenPoint& b, tagSunkenPoint& out);
int g_GetPointAtDistance(const tagSunkenPoint& p, const tagSunkenPoint& q, double d, tagSunkenPoint& out);
void g_GetFootOnLine(const tagSunkenPoint& p, const tagSunkenPoint& q, const tagSunkenPoint& r, tagSunkenPoint& out);
void g_ProjectLineEndsToParallel(const tagSunkenPoint& a, const tagSunkenPoint& b, const tagSunkenPoint& p,
                                 tagSunkenPoint& outA, tagSunkenPoint& outB);
LINKNODE* g_GetCutLineThroughPoint(const LINKLIST& line, const tagSunkenPoint& p, LINKLIST& out);
// 2 off the line; 0 on the segment; 1 beyond a, -1 beyond b.
int g_GetPointPosOnSegment(const tagSunkenPoint& a, const tagSunkenPoint& b, const tagSunkenPoint& p);
int g_GetCrossPtOfTwoSegPts(const tagSunkenPoint& p1, const tagSunkenPoint& p2, const tagSunkenPoint& p3,
                            const tagSunkenPoint& p4, tagSunkenPoint& out);
// Angle of p->q in [0, 2 pi) by acos; 0 for coincident points.
double g_GetDirectionAngle(const tagSunkenPoint& p, const tagSunkenPoint& q);
int g_GetPointListBox(const LINKLIST& list, POINT_TRIPLE& out);
void g_RotatePointsByDirection(const tagSunkenPoint& a, const tagSunkenPoint& b, LINKLIST& list);

// ---- passes ------------------------------------------------------------------------------

// Pull compensation by the fill's extension block.
void g_ExtendFillLines(const FILL_PARAM& param, LINKLIST& lines);
void g_ExtendFillLines(int mode, double distanceMm, LINKLIST& lines);
void g_SortLinePoints(LINKLIST& lines);
void g_RemoveShortStitches(LINKLIST& points, LINKLIST& lines, double minLength, int merge);
void g_RemoveBoundedPoints(LINKLIST& points, LINKLIST& lines);
void g_TrimShortLineEnds(LINKLIST& points, LINKLIST& lines, double minLength);
void g_SpliceCrossingsIntoRun(LINKLIST& base, LINKLIST& crossings, LINKLIST& target, LINKNODE* first, LINKNODE* end);
// n = R(length / s + 0.1667) equal steps, n + 1 points. A spacing not above 1e-6 gives n = 1.
void g_ResamplePointList(const CList<tagSunkenPoint>& in, CList<tagSunkenPoint>& out, double spacing);
void g_SplitStitchesOver(CList<STITCH_PT>& stitches, double length);
void g_SortPointsByDistance(const tagSunkenPoint& p, CList<tagSunkenPoint>& list);

// Counts from lengths: truncated, plus 1 when the fraction exceeds 0.5.
double g_RoundCount(double v);

}  // namespace plorwin
