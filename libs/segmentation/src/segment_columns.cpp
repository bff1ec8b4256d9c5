// Every piece becomes one satin column: its own image and child engine give a spine, the spine's
// ends give the four corners on the outline, the outline between them the two rails, and cross
// lines join matching points of the rails.
#include "segment_bitmap.h"

#include "parallel.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostrel {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Squared distance, enough for comparing lengths without a root; the products are formed in 64
// bits so that long distances do not overflow an int.
long long SqDist(const cv::Point& a, const cv::Point& b) {
    const long long dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}
// (-1, -1) is the default of the corner fields and marks a corner that was not found.
bool Unset(const cv::Point& p) { return p.x == -1 && p.y == -1; }

// Index of the point of line nearest to p: ties to the later one, an exact hit ends the search.
int Nearest(const std::vector<cv::Point>& line, const cv::Point& p) {
    // An empty line gives -1, so callers that index with the result must pass a line with points.
    int best = -1;
    long long bestD = 0;
    for (int i = 0; i < (int)line.size(); ++i) {
        const long long d = SqDist(line[(size_t)i], p);
        if (best < 0 || d <= bestD) {
            best = i;
            bestD = d;
            if (d == 0) break;
        }
    }
    return best;
}

struct RailCorner {
    int index;
    cv::Point point;
};

// A corner is a rail point whose angle to the points ten places before and after it is at most
// cornerAngle. The first and last 20 points are not tested, so a rail of 41 points has just index
// 20 tested and a shorter one gives no corners. One bend can yield several neighbouring entries.
std::vector<RailCorner> RailCorners(const std::vector<cv::Point>& rail, float cornerAngle) {
    std::vector<RailCorner> corners;
    const int r = (int)rail.size();
    if (r < 21) return corners;
    for (int i = 20; i < r - 20; ++i)
        if (AngleAt(rail[(size_t)i], rail[(size_t)i - 10], rail[(size_t)i + 10]) <= cornerAngle)
            corners.push_back({i, rail[(size_t)i]});
    return corners;
}

// [a, b) of the outline.
void AppendRange(std::vector<cv::Point>& to, const std::vector<cv::Point>& from, int a, int b) {
    to.insert(to.end(), from.begin() + a, from.begin() + b);
}

}  // namespace

// Works in two parallel passes: the first draws each piece and runs a child engine on it, the
// second derives the column's geometry from that child. Raw and final outlines are paired by
// index, and the smaller count decides how many columns there are. It uses up m_Spare, so a
// repeated call allocates its images afresh.
void CSegmentBitmap::BuildColumns() {
    m_Columns.clear();
    const int count = (int)std::min(m_RawPieces.size(), m_Pieces.size());
    const int p = m_nPieceMargin;
    std::vector<SColumnPiece> columns((size_t)count);
    std::vector<cv::Rect> rects((size_t)count);
    for (int i = 0; i < count; ++i) rects[(size_t)i] = cv::boundingRect(m_Pieces[(size_t)i].m_Outline);

    // The pieces' images (the piece, its distance map, ridge and scratch) are laid, piece by
    // piece while they fit, in the memory of the region split's finished buffers: pages already
    // touched, where fresh ones would cost more than the work on them.
    struct Lent {
        cv::Mat image, distance, skeleton, scratch;
        std::vector<cv::Mat> lenders;
    };
    std::vector<Lent> lent((size_t)count);
    {
        std::vector<cv::Mat> spare = std::move(m_Spare);
        m_Spare.clear();
        // Bytes already handed out from each spare buffer. Lending is done here on one thread,
        // before the tasks start, so the slices cannot overlap and the offsets need no lock.
        std::vector<size_t> used(spare.size(), 0);
        auto lend = [&](Lent& to, int rows, int cols, int type) {
            cv::Mat slice;
            const size_t bytes = (size_t)rows * (size_t)cols * CV_ELEM_SIZE(type);
            for (size_t k = 0; k < spare.size() && slice.empty(); ++k) {
                const size_t capacity = spare[k].total() * spare[k].elemSize();
                if (bytes > capacity - used[k]) continue;
                // A matrix built on a raw pointer does not own its memory, so the piece also keeps
                // a counted reference to the buffer in lenders; without it the slice would dangle
                // once spare goes out of scope.
                slice = cv::Mat(rows, cols, type, spare[k].data + used[k]);
                // Offsets advance in steps of 64 bytes: a slice of 5000 bytes moves the offset by
                // 5056.
                used[k] += (bytes + 63) / 64 * 64;
                // The rounding may pass the end of the buffer; the cap keeps the unsigned capacity
                // - used[k] above from wrapping to a huge number.
                used[k] = std::min(used[k], capacity);
                to.lenders.push_back(spare[k]);
            }
            return slice;
        };
        for (int i = 0; i < count; ++i) {
            const int rows = rects[(size_t)i].height + 2 * p, cols = rects[(size_t)i].width + 2 * p;
            if (rows <= 0 || cols <= 0) continue;
            Lent& l = lent[(size_t)i];
            // The distance map needs four bytes a pixel and is served first. Each request may land
            // in a different buffer, and one that fits nowhere stays empty, in which case new
            // memory is allocated later.
            l.distance = lend(l, rows, cols, CV_32FC1);
            l.image = lend(l, rows, cols, CV_8UC1);
            l.skeleton = lend(l, rows, cols, CV_8UC1);
            l.scratch = lend(l, rows, cols, CV_8UC1);
        }
    }

    // Pieces are independent: each slot is filled by its own task, so the order is the pieces'.
    ParallelForSafe(count, Threads(), [&](int i) {
        SPieceImage piece;
        const cv::Rect rect = rects[(size_t)i];
        Lent& l = lent[(size_t)i];
        // The size must be the one used for lending, or the slice is refused and a new image is
        // created. Its contents are undefined either way, hence the clearing that follows.
        piece.m_Image = TakeMemory(l.image, rect.height + 2 * p, rect.width + 2 * p, CV_8UC1);
        piece.m_Image.setTo(cv::Scalar::all(0));
        // Moves the bounding box to (p, p). With margin 4 and rect.x 100 the shift is -96, so x
        // 100 becomes 4; the origin set below is 96, and adding it gives 100 again.
        const cv::Point shift(p - rect.x, p - rect.y);
        for (cv::Point q : m_RawPieces[(size_t)i].m_Outline) piece.m_RawOutline.push_back(q + shift);
        for (cv::Point q : m_Pieces[(size_t)i].m_Outline) piece.m_Outline.push_back(q + shift);
        for (const SCutSegment& c : m_Pieces[(size_t)i].m_Cuts) piece.m_Cuts.push_back({c.m_pt1 + shift, c.m_pt2 + shift});
        if (!piece.m_RawOutline.empty()) {
            const std::vector<std::vector<cv::Point>> polys{piece.m_RawOutline};
            cv::fillPoly(piece.m_Image, polys, cv::Scalar::all(255), cv::LINE_8, 0);
        }
        // The opening removes parts too narrow to hold a 5 x 5 square, so thin spikes do not reach
        // the child's skeleton.
        cv::morphologyEx(piece.m_Image, piece.m_Image, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(5, 5)),
                         cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
        piece.m_ptOrigin = cv::Point(rect.x - p, rect.y - p);

        auto child = std::make_shared<CSegmentBitmap>();
        child->m_fStraightAngle = m_fStraightAngle / 360.0f * (float)kPi;
        child->m_fCutRadius = m_fCutRadius;
        child->m_fCutReach = m_fCutReach;
        child->m_fSpurRatio = m_fSpurRatio;
        child->m_fEndRatio = m_fEndRatio;
        child->m_bRefineCuts = m_bRefineCuts;
        child->m_nLimitInit = m_nLimitInit;
        // The pieces are already spread over the threads, so a child must not start more of its
        // own.
        child->m_nThreads = 1;
        // The lent memory has to be in place before BuildSkeleton runs, and the lenders go along
        // with it so that the buffers live as long as the child uses them.
        child->m_DistanceMemory = std::move(l.distance);
        child->m_SkeletonMemory = std::move(l.skeleton);
        child->m_Scratch = std::move(l.scratch);
        child->m_Lenders = std::move(l.lenders);
        child->BuildSkeleton(piece.m_Image, 1);
        // The mask and scratch image are not needed after the skeleton. The distance and junction
        // maps stay, since the second pass still reads them.
        child->m_Mask.release();
        child->m_Scratch.release();
        piece.m_Image.release();

        SColumnPiece& col = columns[(size_t)i];
        col.m_pEngine = std::move(child);
        col.m_RawOutline = std::move(piece.m_RawOutline);
        col.m_Outline = std::move(piece.m_Outline);
        col.m_Cuts = std::move(piece.m_Cuts);
        col.m_ptOrigin = piece.m_ptOrigin;
    });
    // Published only when the whole pass has succeeded: if a task throws, m_Columns stays empty.
    m_Columns = std::move(columns);

    // The four steps depend on each other in this order: corners need the spine, rails need the
    // corners, and cross lines need the rails.
    ParallelForSafe((int)m_Columns.size(), Threads(), [&](int i) {
        SColumnPiece& col = m_Columns[(size_t)i];
        ColumnSpine(col);
        ColumnCorners(col);
        ColumnRails(col);
        ColumnCross(col);
        // The child's images are done with; the rails and cross lines hold what is kept.
        col.m_pEngine->m_Distance.release();
        col.m_pEngine->m_JunctionMap.release();
        // The buffers go after the two maps that may lie in them. They are shared by reference
        // count, so one is freed only when its last holder lets go.
        col.m_pEngine->m_Lenders.clear();
    });
}

// Without junctions the spine is the longest branch by pixel count, the first one on a tie.
// Otherwise the paths leaving the child's cut sites are gathered and chained end to end. With no
// candidates the spine stays empty, and ColumnCorners falls back to the outline alone.
void CSegmentBitmap::ColumnSpine(SColumnPiece& col) const {
    const CSegmentBitmap& c = *col.m_pEngine;
    std::vector<std::vector<cv::Point>> candidates;
    if (c.m_Junctions.empty()) {
        const std::list<cv::Point>* longest = nullptr;
        for (const auto& b : c.m_Branches)
            if (!longest || b.size() > longest->size()) longest = &b;
        if (longest) candidates.emplace_back(longest->begin(), longest->end());
    } else {
        const std::vector<SBranchCut> sites = c.CollectSites(false, false, nullptr);
        // A branch between two sites can turn up once from each, in opposite directions; a path
        // with the same two ends as an earlier one is therefore skipped.
        auto add = [&](const std::vector<cv::Point>& path) {
            if (path.empty()) return;
            for (const auto& have : candidates)
                if ((have.front() == path.front() && have.back() == path.back()) ||
                    (have.front() == path.back() && have.back() == path.front()))
                    return;
            candidates.push_back(path);
        };
        for (const SBranchCut& site : sites) {
            for (const SBranchTrace& t : site.m_Traces)
                if (!t.m_bShort) add(t.m_Path);
            // A site with more than two short traces and no long one would add nothing above, so
            // its first two traces are taken instead.
            if (site.m_nShort > 2 && site.m_nLong == 0)
                for (size_t k = 0; k < 2 && k < site.m_Traces.size(); ++k) add(site.m_Traces[k].m_Path);
        }
    }
    if (candidates.empty()) return;
    std::vector<cv::Point>& spine = col.m_Spine;
    spine = candidates.front();
    // A single pass in candidate order: a path that touches neither end of the spine at its turn
    // is dropped. For a spine A..B and a path A..C, the spine is turned to B..A and the path
    // appended, giving B..A A..C with the shared pixel A twice.
    for (size_t k = 1; k < candidates.size(); ++k) {
        std::vector<cv::Point> cand = candidates[k];
        if (cand.front() == spine.front() || cand.back() == spine.front()) std::reverse(spine.begin(), spine.end());
        if (cand.front() == spine.back()) {
            spine.insert(spine.end(), cand.begin(), cand.end());
        } else if (cand.back() == spine.back()) {
            spine.insert(spine.end(), cand.rbegin(), cand.rend());
        }
    }
}

// Tries the cheap shapes first: a near rectangle, then a near ellipse, then a piece without a
// spine, and only then the caps at the two spine ends. The corners must be exact points of the raw
// outline, because ColumnRails finds them again by equality. Margin and angle limit come from this
// engine, the distances from the child.
void CSegmentBitmap::ColumnCorners(SColumnPiece& col) const {
    const CSegmentBitmap& c = *col.m_pEngine;
    const std::vector<cv::Point>& outline = col.m_RawOutline;
    const int n = (int)outline.size();
    if (n == 0) return;
    const int m = c.m_nMaxDistance, p = m_nPieceMargin;
    const float S = m_fStraightAngle;
    const int rows = c.m_Distance.rows, cols = c.m_Distance.cols;
    auto setCorners = [&](cv::Point a, cv::Point b, cv::Point d, cv::Point e) {
        col.m_ptCorner1 = a;
        col.m_ptCorner2 = b;
        col.m_ptCorner3 = d;
        col.m_ptCorner4 = e;
    };
    const std::vector<std::vector<cv::Point>> polys{outline};

    // Compact pieces that are nearly a rectangle or an ellipse.
    if (std::abs(rows - cols) <= 2 * p && rows - 2 * p >= 1 && cols - 2 * p >= 1) {
        cv::Mat scratch = cv::Mat::zeros(rows, cols, CV_8UC1);
        cv::rectangle(scratch, cv::Rect(p, p, cols - 2 * p, rows - 2 * p), cv::Scalar::all(255), cv::FILLED);
        // Painting the piece out leaves the box pixels it does not cover. In a 100 x 100 box fewer
        // than 500 may remain for the piece to count as a rectangle.
        cv::fillPoly(scratch, polys, cv::Scalar::all(0), cv::LINE_8, 0);
        if ((double)cv::countNonZero(scratch) / ((double)(rows - 2 * p) * (cols - 2 * p)) < 0.05) {
            int yMin = outline[0].y, yMax = outline[0].y;
            for (const cv::Point& q : outline) {
                yMin = std::min(yMin, q.y);
                yMax = std::max(yMax, q.y);
            }
            // First and last outline index on the row just inside the top edge, and the same for
            // the bottom edge. These two pairs become the column's ends; if either row has no
            // outline point, the ellipse test follows.
            int f1 = -1, l1 = -1, f2 = -1, l2 = -1;
            for (int i = 0; i < n; ++i) {
                if (outline[(size_t)i].y == yMin + 1) {
                    if (f1 < 0) f1 = i;
                    l1 = i;
                }
                if (outline[(size_t)i].y == yMax - 1) {
                    if (f2 < 0) f2 = i;
                    l2 = i;
                }
            }
            if (f1 >= 0 && f2 >= 0) {
                setCorners(outline[(size_t)f1], outline[(size_t)l1], outline[(size_t)f2], outline[(size_t)l2]);
                return;
            }
        }
        // The image is reused, so the rectangle's remains must go first. What is left after the
        // second fill is the part of the ellipse that the piece does not cover.
        scratch.setTo(cv::Scalar::all(0));
        cv::ellipse(scratch, cv::Point(cols / 2, rows / 2), cv::Size((cols - 2 * p) / 2, (rows - 2 * p) / 2),
                    rows < cols ? 0.0 : 90.0, 0.0, 360.0, cv::Scalar::all(255), cv::FILLED);
        cv::fillPoly(scratch, polys, cv::Scalar::all(0), cv::LINE_8, 0);
        const int z = (cols + rows) / 2 - 2 * p;
        const int area = (int)(z * kPi * z * 0.5);
        if (area > 0 && (double)cv::countNonZero(scratch) / area < 0.05) {
            // Each end shrinks to one point, half the outline apart. With 100 distinct points the
            // corners are 0, 0, 50, 50, and ColumnRails makes the rails from the two halves.
            setCorners(outline[0], outline[0], outline[(size_t)n / 2], outline[(size_t)n / 2]);
            return;
        }
    }
    const std::vector<cv::Point>& spine = col.m_Spine;
    if (spine.empty()) {
        setCorners(outline[0], outline[0], outline[(size_t)n / 2], outline[(size_t)n / 2]);
        return;
    }

    // The cap of one spine end: the outline beyond a cross-section near that end.
    auto capCorners = [&](const std::vector<cv::Point>& sp, cv::Point& first, cv::Point& second) {
        const int count = (int)sp.size();
        // Where the shape at the spine's end is thin against m, the cross-section is taken further
        // in. For m 20 the limit is 8: a distance of 5 gives W 30, while a distance of 8 or more
        // gives m_nSpan.
        const int W = 0.4 * m > c.DistAt(sp.front()) ? (int)(1.5 * m) : m_nSpan;
        const int i = std::max(0, std::min(W, count - 1));
        const cv::Point P = sp[(size_t)i];
        // Q lies up to m_nSpan points back towards the end, so the ray from P to Q gives the
        // spine's direction there. A spine of one point makes P and Q equal, and no outline point
        // then passes the angle test.
        const cv::Point Q = sp[(size_t)(i - std::min(i, m_nSpan))];
        int best[2] = {-1, -1};
        long long bestD[2] = {0, 0};
        for (int k = 0; k < n; ++k) {
            const cv::Point& O = outline[(size_t)k];
            const float a = AngleAt(P, O, Q);
            // Accepts 75 to 105 degrees, roughly square to the spine. The negated form also
            // rejects NaN, which comes when O or Q coincides with P.
            if (!(a >= 1.3089969375f && a <= 1.8325957125f)) continue;
            // The sign of the cross product tells on which side of the spine O lies; the nearest
            // point of each side is kept, the earlier one on a tie.
            const long long cr = (long long)(O.x - P.x) * (Q.y - P.y) - (long long)(O.y - P.y) * (Q.x - P.x);
            const int side = cr > 0 ? 1 : 0;
            const long long d = SqDist(O, P);
            if (best[side] < 0 || d < bestD[side]) {
                best[side] = k;
                bestD[side] = d;
            }
        }
        // With a side missing there is no cross-section; the corners stay unset and ColumnRails
        // leaves both rails empty.
        if (best[0] < 0 || best[1] < 0) return;
        const int a = std::min(best[0], best[1]), b = std::max(best[0], best[1]);
        std::vector<cv::Point> stretches[2];
        // Both stretches contain both crossing points. For n 100, a 20 and b 60 the first has 41
        // points and the second, which wraps past the end of the outline, has 61.
        AppendRange(stretches[0], outline, a, b + 1);
        AppendRange(stretches[1], outline, b, n);
        AppendRange(stretches[1], outline, 0, a + 1);
        // Each stretch is closed through P, not by the chord between its ends: the two sides are
        // chosen apart, so the chord may pass beyond the spine's end (at a slanted cut) and the
        // far stretch, the rest of the piece, would take the end.
        const cv::Point2f end((float)sp.front().x, (float)sp.front().y);
        const std::vector<cv::Point>* cap = nullptr;
        for (auto& s : stretches) {
            if (s.empty()) continue;
            s.push_back(P);
            // A point on the edge counts as inside, and the first stretch that holds the end wins.
            // P is only there for the test and is removed again, so it cannot become a corner.
            const bool holds = cv::pointPolygonTest(s, end, false) >= 0;
            s.pop_back();
            if (holds) {
                cap = &s;
                break;
            }
        }
        if (!cap) return;
        SideCorner sharpest;
        if (!FindSideCorner(*cap, sharpest)) return;
        first = sharpest.point;
        // The cap is split at its sharpest point and each part is searched for a second corner. A
        // part too short to have one gets an infinite angle and so fails the limit.
        const std::vector<cv::Point> before(cap->begin(), cap->begin() + sharpest.index);
        const std::vector<cv::Point> from(cap->begin() + sharpest.index, cap->end());
        SideCorner c1, c2;
        const float inf = std::numeric_limits<float>::infinity();
        const float a1 = FindSideCorner(before, c1) ? c1.angle : inf;
        const float a2 = FindSideCorner(from, c2) ? c2.angle : inf;
        // The sharper part wins if its angle is below S, the later part on a tie. With S 2.88,
        // angles 2.0 and 1.5 give c2, 2.0 and 3.0 give c1, and 3.0 twice gives the first corner
        // again, an end that narrows to one point.
        if (a1 < S)
            second = (a2 < S && a1 >= a2) ? c2.point : c1.point;
        else
            second = a2 < S ? c2.point : first;
    };
    capCorners(spine, col.m_ptCorner1, col.m_ptCorner2);
    // The same search serves the other end, since capCorners works on the front of the path it is
    // given.
    const std::vector<cv::Point> reversed(spine.rbegin(), spine.rend());
    capCorners(reversed, col.m_ptCorner3, col.m_ptCorner4);
}

// Cuts the closed outline at the two corner pairs into two rails that run the same way. Both stay
// empty when a corner is missing or the pairs do not separate cleanly.
void CSegmentBitmap::ColumnRails(SColumnPiece& col) const {
    const std::vector<cv::Point>& outline = col.m_RawOutline;
    const int n = (int)outline.size();
    auto lookup = [&](const cv::Point& pt) {
        if (Unset(pt)) return -1;
        // Searched from the back, so a point that occurs twice in the outline yields its last
        // index.
        for (int i = n; i-- > 0;)
            if (outline[(size_t)i] == pt) return i;
        return -1;
    };
    col.m_nCorner1 = lookup(col.m_ptCorner1);
    col.m_nCorner2 = lookup(col.m_ptCorner2);
    col.m_nCorner3 = lookup(col.m_ptCorner3);
    col.m_nCorner4 = lookup(col.m_ptCorner4);
    // Puts the larger index first in each pair, which also moves a -1 into the second place, where
    // one test below finds it. Only the indices are swapped, so after this they may no longer
    // match m_ptCorner1 to m_ptCorner4 by number.
    if (col.m_nCorner1 < col.m_nCorner2) std::swap(col.m_nCorner1, col.m_nCorner2);
    if (col.m_nCorner3 < col.m_nCorner4) std::swap(col.m_nCorner3, col.m_nCorner4);
    col.m_Rail1.clear();
    col.m_Rail2.clear();
    const int shi = col.m_nCorner1, slo = col.m_nCorner2, ehi = col.m_nCorner3, elo = col.m_nCorner4;
    if (slo < 0 || elo < 0) return;
    std::vector<cv::Point>& r1 = col.m_Rail1;
    std::vector<cv::Point>& r2 = col.m_Rail2;
    // Ranges include their first index and exclude their last. For n 100, start pair 10 and 5, end
    // pair 60 and 50, rail 1 is 10 to 49 and rail 2 is 60 to 99 followed by 0 to 4.
    if (shi < elo) {  // start pair before end pair
        AppendRange(r1, outline, shi, elo);
        AppendRange(r2, outline, ehi, n);
        AppendRange(r2, outline, 0, slo);
    } else if (ehi < slo) {  // end pair before start pair
        AppendRange(r1, outline, ehi, slo);
        AppendRange(r2, outline, shi, n);
        AppendRange(r2, outline, 0, elo);
    } else if (elo < slo && shi < ehi) {  // start pair inside end pair
        AppendRange(r1, outline, shi, ehi);
        AppendRange(r2, outline, elo, slo);
    } else if (slo < elo && ehi < shi) {  // end pair inside start pair
        AppendRange(r1, outline, ehi, shi);
        AppendRange(r2, outline, slo, elo);
    } else {
        return;  // interleaved pairs, or a start index equal to an end index
    }
    // Rail 2 was collected against the direction of rail 1. Reversing it makes equal fractions of
    // the two rails face each other, which ColumnCross relies on.
    std::reverse(r2.begin(), r2.end());
}

// Places lines at the rails' corners first, then fills the gaps between them with evenly spaced
// ones. m_Cross therefore holds the corner lines in the order found, followed by the even ones,
// and is not sorted along the rail.
void CSegmentBitmap::ColumnCross(SColumnPiece& col) const {
    col.m_Cross.clear();
    const std::vector<cv::Point>& r1 = col.m_Rail1;
    const std::vector<cv::Point>& r2 = col.m_Rail2;
    if (r1.empty() || r2.empty()) return;
    const int m = col.m_pEngine->m_nMaxDistance;
    const int n1 = (int)r1.size(), n2 = (int)r2.size();

    struct Candidate {
        cv::Point p1, p2;
        int i1, i2;
        int dist;
    };
    std::vector<Candidate> candidates;
    // Keeps lines from crowding on one point: a candidate sharing its rail-1 point with an earlier
    // one, or failing that its rail-2 point, replaces it only when shorter.
    auto collect = [&](const Candidate& cand) {
        auto it = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) { return c.p1 == cand.p1; });
        if (it == candidates.end())
            it = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& c) { return c.p2 == cand.p2; });
        if (it == candidates.end())
            candidates.push_back(cand);
        else if (cand.dist < it->dist)
            *it = cand;
    };
    // From the corners of one rail to the other: the nearest corner there, else the nearest point.
    auto fromCorners = [&](const std::vector<cv::Point>& a, const std::vector<cv::Point>& b, bool aIsRail1) {
        const int na = (int)a.size(), nb = (int)b.size();
        const std::vector<RailCorner> ca = RailCorners(a, m_fCornerAngle), cb = RailCorners(b, m_fCornerAngle);
        // The two positions, as fractions of their rails, must differ by less than 0.2: 50 of 100
        // goes with 130 of 200, but not with 150 of 200.
        auto relativeOk = [&](int ia, int ib) { return std::fabs((float)ia / (float)na - (float)ib / (float)nb) < 0.2f; };
        // True when both points lie within about m places of a rail end; such lines are left out.
        auto nearEnds = [&](int ia, int ib) { return (ia < m || ia > na - m) && (ib < m || ib > nb - m); };
        auto add = [&](int ia, int ib) {
            const int dist = (int)std::sqrt((double)SqDist(a[(size_t)ia], b[(size_t)ib]));
            // The second call swaps the rails, so the ends are put back here; p1 and i1 must
            // belong to rail 1 for the matching and the sort.
            if (aIsRail1)
                collect({a[(size_t)ia], b[(size_t)ib], ia, ib, dist});
            else
                collect({b[(size_t)ib], a[(size_t)ia], ib, ia, dist});
        };
        for (const RailCorner& s : ca) {
            bool tryPoint = cb.empty();
            if (!cb.empty()) {
                int best = -1;
                long long bestD = 0;
                for (int k = 0; k < (int)cb.size(); ++k) {
                    const long long d = SqDist(cb[(size_t)k].point, s.point);
                    if (best < 0 || d <= bestD) {
                        best = k;
                        bestD = d;
                        if (d == 0) break;
                    }
                }
                const RailCorner& t = cb[(size_t)best];
                if ((int)std::sqrt((double)bestD) < 2 * m && relativeOk(s.index, t.index)) {
                    // A matching corner close to the ends gives no line, and the nearest point is
                    // not tried in its place.
                    if (!nearEnds(s.index, t.index)) add(s.index, t.index);
                } else {
                    tryPoint = true;
                }
            }
            if (!tryPoint) continue;
            const int j = Nearest(b, s.point);
            // The point must lie more than 20 places from either end of its rail, as the corners
            // themselves do.
            if (j > 20 && j < nb - 20 && relativeOk(s.index, j) && !nearEnds(s.index, j)) add(s.index, j);
        }
    };
    fromCorners(r1, r2, true);
    fromCorners(r2, r1, false);
    for (const Candidate& c : candidates) {
        col.m_Cross.push_back(c.p1);
        col.m_Cross.push_back(c.p2);
    }
    // Sorted by place on rail 1 so that neighbours bound the gaps filled below; m_Cross has
    // already been written and keeps its order.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) { return a.i1 < b.i1; });

    const int step = m * m_nSteps;
    // A step of 0 would divide by zero in even, so only the corner lines remain then.
    if (step < 1) return;
    auto even = [&](int start, int length) {
        if (length <= 0) return;
        // For a step of 60 and a length of 200, k is 3 and the spacing 50, giving lines at 50, 100
        // and 150 from the start. A gap shorter than one step gets none.
        const int k = length / step;
        if (k <= 0) return;
        const int spacing = length / (k + 1);
        for (int j = 1; j <= k; ++j) {
            const int v = start + j * spacing;
            if (v < 0 || v >= n1) continue;
            // The same fraction on rail 2: v 50 of 200 becomes 75 of 300. The cap guards against
            // float rounding up to n2.
            const int u = std::min(n2 - 1, (int)((float)v / (float)n1 * (float)n2));
            const cv::Point mid((r1[(size_t)v].x + r2[(size_t)u].x) / 2, (r1[(size_t)v].y + r2[(size_t)u].y) / 2);
            // The line joins the points nearest to the middle of v and u, not v and u themselves.
            // This turns a slanted pair into a shorter crossing where the rails allow one.
            col.m_Cross.push_back(r1[(size_t)Nearest(r1, mid)]);
            col.m_Cross.push_back(r2[(size_t)Nearest(r2, mid)]);
        }
    };
    if (candidates.empty()) {
        even(0, n1);
        return;
    }
    // Fills the stretch before the first corner line, those between neighbours and the one after
    // the last. With lines at 100 and 300 on a rail of 500 the lengths are 100, 200 and 200; two
    // lines at the same index give length 0 and are skipped.
    even(0, candidates.front().i1);
    for (size_t k = 1; k < candidates.size(); ++k) even(candidates[k - 1].i1, candidates[k].i1 - candidates[k - 1].i1);
    even(candidates.back().i1, n1 - candidates.back().i1);
}

}  // namespace ostrel
