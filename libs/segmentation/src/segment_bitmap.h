// The raster engine that splits one filled shape into satin-column pieces: a skeleton from the
// ridge of the distance map, its branch graph, cuts at the junctions, piece outlines, and per
// piece a child engine, the two rails and the cross lines.
//
// Every collected list holds its items in the order one thread makes them (row-major for pixel
// scans, index order for loops over records), so one mask always gives the same columns,
// whatever the number of threads.
#pragma once

#include "ostrel/ostrel_api.h"
#include "common/records.h"

#include <opencv2/core.hpp>

#include <functional>
#include <list>
#include <memory>
#include <vector>

namespace ostrel {

// Two ends of a straight cut across the shape.
struct SCutSegment {
    cv::Point m_pt1{-1, -1};
    cv::Point m_pt2{-1, -1};
};

// One piece of the shape: its closed outline and the cuts that lie on it.
struct SPieceOutline {
    std::vector<cv::Point> m_Outline;
    std::vector<SCutSegment> m_Cuts;
};

// One branch path leaving a cut site.
struct SBranchTrace {
    std::vector<cv::Point> m_Path;   // starts at the site
    std::vector<cv::Point> m_Left;   // boundary arcs on either side
    std::vector<cv::Point> m_Right;
    std::vector<cv::Point> m_Cut;    // pixels of the cut line
    cv::Point m_ptEnd{-1, -1};       // the path point the cut belongs to
    cv::Point m_ptCut1{-1, -1};
    cv::Point m_ptCut2{-1, -1};
    BYTE m_bThrough = 0;
    BYTE m_bShort = 0;
};

// One cut site: 0 node of the skeleton, 1 blunt branch end, 2 end of a free branch, 3 closed loop.
struct SBranchCut {
    int m_nKind = 0;
    cv::Point m_ptSite{-1, -1};
    int m_nLong = 0;
    int m_nShort = 0;
    float m_fThrough = -1.0f;
    std::vector<SBranchTrace> m_Traces;
    std::vector<cv::Point> m_Through1;
    std::vector<cv::Point> m_Through2;
    std::vector<std::vector<cv::Point>> m_Arcs;
};

// A piece prepared for its child engine (piece coordinates).
struct SPieceImage {
    cv::Mat m_Image;
    cv::Point m_ptOrigin{0, 0};
    std::vector<cv::Point> m_RawOutline;
    std::vector<cv::Point> m_Outline;
    std::vector<SCutSegment> m_Cuts;
};

class CSegmentBitmap;

// One satin column (piece coordinates; the origin brings them to the parent's image).
struct SColumnPiece {
    std::shared_ptr<CSegmentBitmap> m_pEngine;
    std::vector<cv::Point> m_RawOutline;
    std::vector<cv::Point> m_Outline;
    std::vector<cv::Point> m_Spine;
    std::vector<cv::Point> m_Rail1;
    std::vector<cv::Point> m_Rail2;
    std::vector<SCutSegment> m_Cuts;
    std::vector<cv::Point> m_Cross;  // pairs, the rail-1 point first
    int m_nCorner1 = -1, m_nCorner2 = -1, m_nCorner3 = -1, m_nCorner4 = -1;
    cv::Point m_ptCorner1{-1, -1}, m_ptCorner2{-1, -1}, m_ptCorner3{-1, -1}, m_ptCorner4{-1, -1};
    cv::Point m_ptOrigin{0, 0};
};

// Angle in radians at a between the rays to b and to c; NaN when a ray has no length, so such
// a point passes no angle test.
float AngleAt(const cv::Point& a, const cv::Point& b, const cv::Point& c);

// Digital lines between two pixels; equal ends give that one pixel. The 4-connected line adds
// the corner pixel wherever the minor coordinate steps.
std::vector<cv::Point> DigitalLine4(cv::Point a, cv::Point b);
std::vector<cv::Point> DigitalLine8(cv::Point a, cv::Point b);

// Length of a pixel path: 1 per straight step, 1.414214 per diagonal one, truncated.
int BranchLength(const std::list<cv::Point>& branch);

// The sharpest point of a side polyline; false when it is too short to have one.
struct SideCorner {
    int index = -1;
    float angle = 0.0f;
    cv::Point point{-1, -1};
};
bool FindSideCorner(const std::vector<cv::Point>& side, SideCorner& corner);

// An image of that size and type on from's memory when from is continuous with as many pixels of
// that type, else a new one; its contents are undefined and from is left empty.
cv::Mat TakeMemory(cv::Mat& from, int rows, int cols, int type);

// ParallelFor whose tasks may throw: the first exception is thrown again once all have ended.
void ParallelForSafe(int count, int threads, const std::function<void(int)>& task);

using OwnedColumns = std::vector<std::unique_ptr<CTwainline>>;

// Columns chained so that each starts near where the one before it ends, from the first one on;
// a column whose far rail end is nearer is reversed (both rails).
OwnedColumns ChainColumns(OwnedColumns columns);

class CSegmentBitmap {
public:
    CSegmentBitmap();
    virtual ~CSegmentBitmap();
    CSegmentBitmap(const CSegmentBitmap&) = delete;
    CSegmentBitmap& operator=(const CSegmentBitmap&) = delete;

    // mask: CV_8UC1, shape 255 on 0. nMode 0 for a whole shape, 1 for a piece.
    void BuildSkeleton(const cv::Mat& mask, BYTE nMode);
    void SplitRegions();
    void BuildColumns();
    // Appends one new column per entry of m_Columns (the caller owns them); returns their number.
    int GetTwainlines(CTypedPtrList<CObList, CTwainline*>& out);

    // Steps of BuildSkeleton, open for tests: the ridge of m_Distance into m_Skeleton (255 on
    // 0), then the skeleton (0 on 255), the bridging of facing ends, the branch graph.
    void BuildRidge();
    void ThinRidge();
    void BridgeEnds();
    void BuildBranchGraph(int pruneMode);

    // Cut sites of the branch graph; draw adds the discs (into disc when given) and the blunt
    // ends, trim cuts the paths to their reach.
    std::vector<SBranchCut> CollectSites(bool draw, bool trim, cv::Mat* disc) const;

    int m_nMinRidge;
    int m_nLimitLow;
    float m_fRatio;
    int m_nSpan;
    int m_nPieceMargin;
    int m_nMaxDistance;
    int m_nBridgeRadius;
    int m_nLimitInit;
    int m_nSteps;
    bool m_bRefineCuts;
    float m_fBridgeAngle;
    float m_fCornerAngle;
    float m_fStraightAngle;
    float m_fCutRadius;
    float m_fCutReach;
    float m_fSpurRatio;
    float m_fEndRatio;

    cv::Mat m_Mask;
    cv::Mat m_Skeleton;
    cv::Mat m_JunctionMap;
    cv::Mat m_Distance;
    std::vector<cv::Point> m_Junctions;
    std::vector<std::list<cv::Point>> m_Branches;
    std::vector<SPieceOutline> m_RawPieces;
    std::vector<SPieceOutline> m_Pieces;
    std::vector<SColumnPiece> m_Columns;

    // Threads of the engine's loops; 0 takes the library's setting. Child engines run on one.
    int m_nThreads = 0;

private:
    // A whole-image byte buffer handed from step to step: the steps' own scratch images, the
    // thinning's transposed copy and the junction map take its memory in turn.
    cv::Mat m_Scratch;
    // An 8-bit image of that size on the scratch buffer's memory when it fits, else a new one;
    // its contents are undefined and the scratch buffer is left empty.
    cv::Mat TakeScratch(int rows, int cols);
    // Memory lent to the skeleton's distance map and ridge image (as the scratch buffer lends
    // its own), and the buffers that own lent memory, held until the engine's images are done.
    cv::Mat m_DistanceMemory;
    cv::Mat m_SkeletonMemory;
    std::vector<cv::Mat> m_Lenders;
    // The whole-image buffers the region split has finished with, for the pieces' engines.
    std::vector<cv::Mat> m_Spare;

    int Threads() const;
    int DistAt(const cv::Point& p) const;
    bool IsJunction(const cv::Point& p) const;

    // Junction cuts (SplitRegions).
    void SiteArcs(SBranchCut& site, const std::vector<std::vector<cv::Point>>& arcs) const;
    void SiteThroughPair(SBranchCut& site) const;
    void SiteSides(SBranchCut& site) const;
    void SiteCutEnds(SBranchCut& site) const;
    void RefineCut(SBranchTrace& trace, std::vector<SPieceOutline>& pieces) const;

    // Columns (BuildColumns).
    void ColumnSpine(SColumnPiece& col) const;
    void ColumnCorners(SColumnPiece& col) const;
    void ColumnRails(SColumnPiece& col) const;
    void ColumnCross(SColumnPiece& col) const;
};

}  // namespace ostrel
