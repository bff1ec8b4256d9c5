// Where the shape is cut: at every node, at blunt branch ends and on free branches the stroke
// that runs through is found and the others are cut off with straight lines between two outline
// corners; the pieces are the outer contours of what remains.
#include "segment_bitmap.h"

#include "parallel.h"
#include "point_grid.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <map>

namespace ostrel {

namespace {

// Both arrays are read with one index k. The four straight neighbours come before the diagonal
// ones, so a boundary walk takes in a corner pixel instead of jumping past it and leaving it
// behind.
constexpr int kWalkDx[8] = {0, 1, 0, -1, -1, 1, 1, -1};
constexpr int kWalkDy[8] = {-1, 0, 1, 0, -1, -1, 1, 1};

// With y pointing down, a positive result means b lies clockwise of a on screen: a = (1, 0) and b
// = (0, 1) give 1. The casts keep the products in 64 bits.
long long Cross(const cv::Point& a, const cv::Point& b) { return (long long)a.x * b.y - (long long)a.y * b.x; }
long long SqDist(const cv::Point& a, const cv::Point& b) {
    const long long dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}
bool InImage(const cv::Mat& m, const cv::Point& p) { return p.x >= 0 && p.y >= 0 && p.x < m.cols && p.y < m.rows; }
// (-1, -1) marks a cut end that was never set; no pixel of an image has these coordinates.
bool Unset(const cv::Point& p) { return p.x == -1 && p.y == -1; }

// p strictly inside the angle (below 180 degrees) from u to v.
bool InCone(const cv::Point& u, const cv::Point& v, const cv::Point& p) {
    // All three turns must have the same sign, so u and v may be given in either order. With u =
    // (1, 0), v = (0, 1) and p = (1, 1) all are 1 and p is inside; p = (-1, -1) gives c1 = -1 and
    // is outside.
    const long long c1 = Cross(u, p), c2 = Cross(p, v), c3 = Cross(u, v);
    // A zero means p lies on the line of u or v, or u and v are parallel and enclose no angle;
    // both count as outside.
    if (c1 == 0 || c2 == 0 || c3 == 0) return false;
    return (c1 > 0) == (c3 > 0) && (c2 > 0) == (c3 > 0);
}

// The vector must not be empty. An even count gives the later of the two middle points: four
// points give index 2.
const cv::Point& Middle(const std::vector<cv::Point>& v) { return v[v.size() / 2]; }

// A side takes an offered arc when empty, else only a longer one whose middle is nearer the end.
void Offer(std::vector<cv::Point>& side, std::vector<cv::Point> arc, const cv::Point& end) {
    // Returns before Middle is called, which needs at least one point.
    if (arc.empty()) return;
    // The limit of 6 points holds only for replacing an arc; the first one offered is taken
    // whatever its length, so the order of the offers can matter.
    if (side.empty() || (arc.size() > 6 && SqDist(Middle(arc), end) < SqDist(Middle(side), end))) side = std::move(arc);
}

// The result starts at the end the caller works from: reversed is passed when that end is the back
// of the branch.
std::vector<cv::Point> Path(const std::list<cv::Point>& branch, bool reversed) {
    if (reversed) return std::vector<cv::Point>(branch.rbegin(), branch.rend());
    return std::vector<cv::Point>(branch.begin(), branch.end());
}

// Keeps the first reach points. With a reach of 12 a path of 30 points keeps 12, while one of 8
// points stays whole.
void Trim(std::vector<cv::Point>& path, int reach) {
    // The site itself always stays, so every trace has a direction to start from.
    path.resize((size_t)std::min<long long>(std::max(reach, 1), (long long)path.size()));
}

// Cut ends of a trace by the blunt-end rule: a sharp corner of a side, else its middle point.
bool BluntCutEnds(SBranchTrace& t, float straight) {
    SideCorner cl, cr;
    // Both sides must yield a corner, even if only one proves sharp, so a side of fewer than 7
    // points prevents the cut.
    if (!FindSideCorner(t.m_Left, cl) || !FindSideCorner(t.m_Right, cr)) return false;
    const bool sharpL = cl.angle < straight, sharpR = cr.angle < straight;
    // Two flat sides give no cut; the cut ends then stay untouched and SplitRegions skips the
    // trace if they are unset.
    if (!sharpL && !sharpR) return false;
    // With a limit of 150, say, corners of 120 on the left and 170 on the right put the cut from
    // the left corner to the middle of the right side.
    t.m_ptCut1 = sharpL ? cl.point : Middle(t.m_Left);
    t.m_ptCut2 = sharpR ? cr.point : Middle(t.m_Right);
    // The far end of the trimmed path; RefineCut uses it to find the piece this cut belongs to.
    t.m_ptEnd = t.m_Path.back();
    return true;
}

// The contours of an image, found in the box round its shape pixels: OpenCV copies what it is
// given into a padded image of its own, and outside the box there is only background, which
// the padding stands for, so the contours, their order and their hierarchy are the same.
void FindContours(const cv::Mat& image, std::vector<std::vector<cv::Point>>& contours, std::vector<cv::Vec4i>* hierarchy,
                  int mode) {
    // Cleared first, so an image without shape pixels returns empty lists and not those of an
    // earlier call.
    contours.clear();
    if (hierarchy) hierarchy->clear();
    const cv::Rect box = image.empty() ? cv::Rect() : cv::boundingRect(image);
    if (box.empty()) return;
    // The box's top left corner is passed as offset, which puts the points back into whole-image
    // coordinates. Every outline pixel is kept, because RefineCut compares outline points with cut
    // points for equality.
    if (hierarchy)
        cv::findContours(image(box), contours, *hierarchy, mode, cv::CHAIN_APPROX_NONE, box.tl());
    else
        cv::findContours(image(box), contours, mode, cv::CHAIN_APPROX_NONE, box.tl());
}

}  // namespace

// Walks the longer axis one pixel at a time and adds a filler pixel whenever the other coordinate
// changes, so successive points always share an edge. Contours also connect pixels diagonally, so
// only such a line parts a shape. (0, 0) to (3, 1) gives (0, 0), (1, 0), (2, 0), (2, 1), (3, 1).
std::vector<cv::Point> DigitalLine4(cv::Point a, cv::Point b) {
    std::vector<cv::Point> line{a};
    const int dx = b.x - a.x, dy = b.y - a.y;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int steps = xMajor ? std::abs(dx) : std::abs(dy);
    if (steps == 0) return line;
    const int s = (xMajor ? dx : dy) > 0 ? 1 : -1;
    int prevMinor = xMajor ? a.y : a.x;
    for (int i = 1; i <= steps; ++i) {
        const float t = (float)i / (float)steps;
        const int major = (xMajor ? a.x : a.y) + i * s;
        // The cast drops the fraction, so the minor coordinate changes late. In the last step t is
        // exactly 1 and the line ends on b.
        const int minor = xMajor ? (int)((float)a.y + t * (float)dy) : (int)((float)a.x + t * (float)dx);
        if (minor != prevMinor) {
            // The filler has the old major and the new minor coordinate, and has to go in before
            // the pixel of this step.
            line.push_back(xMajor ? cv::Point(major - s, minor) : cv::Point(minor, major - s));
            prevMinor = minor;
        }
        line.push_back(xMajor ? cv::Point(major, minor) : cv::Point(minor, major));
    }
    return line;
}

// The same walk without fillers, so diagonal steps remain: (0, 0) to (3, 1) gives (0, 0), (1, 0),
// (2, 0), (3, 1). It serves for rebuilding outlines, where diagonal neighbours are normal. Equal
// ends give the one point, as the loop does not run.
std::vector<cv::Point> DigitalLine8(cv::Point a, cv::Point b) {
    std::vector<cv::Point> line{a};
    const int dx = b.x - a.x, dy = b.y - a.y;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int steps = xMajor ? std::abs(dx) : std::abs(dy);
    const int s = (xMajor ? dx : dy) > 0 ? 1 : -1;
    for (int i = 1; i <= steps; ++i) {
        const float t = (float)i / (float)steps;
        const int major = (xMajor ? a.x : a.y) + i * s;
        const int minor = xMajor ? (int)((float)a.y + t * (float)dy) : (int)((float)a.x + t * (float)dx);
        line.push_back(xMajor ? cv::Point(major, minor) : cv::Point(minor, major));
    }
    return line;
}

// Looks for the point with the smallest angle between two arms along the side. The corner is reset
// first, so after a false return it holds only its defaults.
bool FindSideCorner(const std::vector<cv::Point>& side, SideCorner& corner) {
    const int n = (int)side.size();
    corner = SideCorner{};
    bool found = false;
    auto consider = [&](int i, float angle) {
        // A NaN taken as the first angle would stay for good, since no later comparison with it
        // could succeed.
        if (std::isnan(angle)) return;
        // Of equal angles the last one wins.
        if (!found || angle <= corner.angle) {
            corner.index = i;
            corner.angle = angle;
            corner.point = side[(size_t)i];
            found = true;
        }
    };
    // Long sides use arms of 10 points, which makes the angle local. With n = 21 only index 10
    // qualifies, its arms ending at 0 and 20.
    if (n >= 21) {
        for (int i = 10; i <= n - 11; ++i) consider(i, AngleAt(side[(size_t)i], side[(size_t)i - 10], side[(size_t)i + 10]));
    } else if (n >= 7) {
        // Sides of 7 to 20 points measure against their two ends instead, leaving out the 3 points
        // next to each. With n = 7 only index 3 is tried.
        for (int i = 3; i <= n - 4; ++i) consider(i, AngleAt(side[(size_t)i], side.front(), side.back()));
    }
    return found;
}

// Gathers the places to cut in three groups: a kind 0 site for each junction, kind 1 for blunt
// ends of branches with a junction at one end only, and kind 3 (closed) or 2 (open) for branches
// that touch no junction. Reach and disc radius scale with the distance value at the site. The
// blunt ends are collected only when draw is set.
std::vector<SBranchCut> CSegmentBitmap::CollectSites(bool draw, bool trim, cv::Mat* disc) const {
    std::vector<SBranchCut> sites;
    // Marks the branches that touch a junction; the last loop handles the others as free ones.
    std::vector<char> used(m_Branches.size(), 0);
    auto drawDisc = [&](const cv::Point& at, int radius) {
        // A negative radius is kept away from cv::circle, which rejects it.
        if (draw && disc && radius >= 0) cv::circle(*disc, at, radius, cv::Scalar::all(255), -1, cv::LINE_8, 0);
    };
    // The counters are raised together with the list, so m_nLong and m_nShort add up to the number
    // of traces; SiteCutEnds decides by m_nLong.
    auto addTrace = [](SBranchCut& site, std::vector<cv::Point> path, bool isShort) {
        SBranchTrace t;
        t.m_Path = std::move(path);
        t.m_bShort = isShort ? 1 : 0;
        if (isShort)
            ++site.m_nShort;
        else
            ++site.m_nLong;
        site.m_Traces.push_back(std::move(t));
    };

    for (const cv::Point& node : m_Junctions) {
        SBranchCut site;
        site.m_nKind = 0;
        site.m_ptSite = node;
        const float d = (float)DistAt(node);
        const int reach = (int)(d * m_fCutReach), nShort = (int)(d * m_fSpurRatio);
        for (size_t i = 0; i < m_Branches.size(); ++i) {
            const std::list<cv::Point>& b = m_Branches[i];
            // Both ends are tested, so a branch that leaves the node and returns to it gives two
            // traces, one in each direction.
            for (int end = 0; end < 2; ++end) {
                if ((end == 0 ? b.front() : b.back()) != node) continue;
                used[i] = 1;
                std::vector<cv::Point> path = Path(b, end == 1);
                // Has to be decided before trimming, which would replace the branch's far end by
                // some point on the way and shorten the count. A branch that leads to another
                // junction is never short.
                const bool isShort = !IsJunction(path.back()) && (int)path.size() < nShort;
                if (trim) Trim(path, reach);
                addTrace(site, std::move(path), isShort);
            }
        }
        drawDisc(node, (int)(d * m_fCutRadius));
        sites.push_back(std::move(site));
    }

    if (draw) {
        for (const std::list<cv::Point>& b : m_Branches) {
            const bool frontNode = IsJunction(b.front()), backNode = IsJunction(b.back());
            // Equal flags mean a link between two junctions or a free branch; only a branch with
            // exactly one loose end goes on.
            if (frontNode == backNode) continue;
            const cv::Point e = frontNode ? b.back() : b.front();
            const cv::Point n = frontNode ? b.front() : b.back();
            const int dE = DistAt(e), dN = DistAt(n);
            const int count = (int)b.size();
            const int dMin = std::min(dE, dN);
            // The end must be wide compared with the node, and the branch long compared with the
            // smaller of the two distances. Say m_fRatio is 0.5 and m_fEndRatio 3: dN = 10 and dE
            // = 6 pass the first test as 5 < 6, and the branch then needs more than 18 points.
            if (!((float)dN * m_fRatio < (float)dE && (float)dMin * m_fEndRatio < (float)count)) continue;
            SBranchCut site;
            site.m_nKind = 1;
            site.m_ptSite = e;
            // The path starts at the loose end and runs towards the node, so a node at the front
            // calls for reversal.
            std::vector<cv::Point> path = Path(b, frontNode);
            if (trim) Trim(path, (int)(m_fCutReach * (float)dE));
            // count was taken from the whole branch, so the trimming above does not affect this
            // test.
            addTrace(site, std::move(path), (float)dMin * m_fSpurRatio > (float)count);
            drawDisc(e, (int)(m_fCutRadius * (float)dE));
            sites.push_back(std::move(site));
        }
    }

    for (size_t i = 0; i < m_Branches.size(); ++i) {
        if (used[i]) continue;
        const std::list<cv::Point>& b = m_Branches[i];
        const int count = (int)b.size();
        const cv::Point f = b.front(), k = b.back();
        // Ends that coincide or touch make a closed loop, which gets one site at its front; an
        // open branch gets one at each end.
        if (std::abs(f.x - k.x) <= 1 && std::abs(f.y - k.y) <= 1) {
            SBranchCut site;
            site.m_nKind = 3;
            site.m_ptSite = f;
            const float d = (float)DistAt(f);
            std::vector<cv::Point> path = Path(b, false);
            if (trim) Trim(path, (int)(d * m_fCutReach));
            addTrace(site, std::move(path), d * m_fSpurRatio > (float)count);
            drawDisc(f, (int)(d * m_fCutRadius));
            sites.push_back(std::move(site));
            continue;
        }
        // The larger end distance decides for both ends, so the two sites of a branch agree on
        // whether it is short.
        const bool isShort = (float)std::max(DistAt(f), DistAt(k)) * m_fSpurRatio > (float)count;
        for (int end = 0; end < 2; ++end) {
            const cv::Point at = end == 0 ? f : k;
            const float d = (float)DistAt(at);
            SBranchCut site;
            site.m_nKind = 2;
            site.m_ptSite = at;
            std::vector<cv::Point> path = Path(b, end == 1);
            if (trim) Trim(path, (int)(d * m_fCutReach));
            addTrace(site, std::move(path), isShort);
            drawDisc(at, (int)(d * m_fCutRadius));
            sites.push_back(std::move(site));
        }
    }
    return sites;
}

// Copies into the site the stretches of the boundary arcs that lie inside its disc. The shared
// arcs are only read, which lets many sites do this at once.
void CSegmentBitmap::SiteArcs(SBranchCut& site, const std::vector<std::vector<cv::Point>>& arcs) const {
    const float d = (float)DistAt(site.m_ptSite);
    const long long r2 = (long long)(d * d * m_fCutRadius * m_fCutRadius);
    auto inside = [&](const cv::Point& p) { return SqDist(p, site.m_ptSite) < r2; };
    for (const auto& arc : arcs) {
        bool takes = false;
        // Only every tenth point, beginning with the first, decides whether the arc is walked in
        // full.
        for (size_t i = 0; i < arc.size() && !takes; i += 10) takes = inside(arc[i]);
        if (!takes) continue;
        std::vector<cv::Point> piece;
        int outside = 0;
        for (const cv::Point& p : arc) {
            // Up to three points outside the disc are left out without ending the piece; the
            // fourth closes it. They are counted over the whole piece, not in a row: two outside,
            // some inside and two more outside also close it.
            if (inside(p)) {
                piece.push_back(p);
            } else if (!piece.empty() && ++outside == 4) {
                site.m_Arcs.push_back(std::move(piece));
                piece.clear();
                outside = 0;
            }
        }
        // A piece still open when the arc ends is kept too.
        if (!piece.empty()) site.m_Arcs.push_back(std::move(piece));
    }
}

// Picks the two traces that run on most nearly straight through the site. Every pair is measured
// twice, close to the site and at the far ends of the traces, and the measurement with the larger
// angle decides.
void CSegmentBitmap::SiteThroughPair(SBranchCut& site) const {
    const size_t n = site.m_Traces.size();
    if (n < 2) return;
    const cv::Point& s = site.m_ptSite;
    // Half the distance value serves as index into the path: 13 gives 6. Paths too short for that
    // use their last point.
    const size_t h = (size_t)(int)(0.5f * m_Distance.at<float>(s));
    auto near = [&](const SBranchTrace& t) { return t.m_Path.size() > h ? t.m_Path[h] : t.m_Path.back(); };
    // Starts below any angle, so even 0 is recorded; a NaN never compares greater and is passed
    // over.
    float best[2] = {-1.0f, -1.0f};
    size_t pair[2][2] = {{0, 0}, {0, 0}};
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b) {
            const SBranchTrace& ta = site.m_Traces[a];
            const SBranchTrace& tb = site.m_Traces[b];
            const float angles[2] = {AngleAt(s, near(ta), near(tb)), AngleAt(s, ta.m_Path.back(), tb.m_Path.back())};
            // The strict comparison keeps the earliest pair when angles are equal.
            for (int k = 0; k < 2; ++k)
                if (angles[k] > best[k]) {
                    best[k] = angles[k];
                    pair[k][0] = a;
                    pair[k][1] = b;
                }
        }
    int chosen = -1;
    // The near measurement wins a tie. Without an angle above 0 no pair is marked, and SiteSides
    // then leaves the site without sides, so nothing is cut there.
    if (best[0] > 0 && best[0] >= best[1])
        chosen = 0;
    else if (best[1] > 0 && best[1] >= best[0])
        chosen = 1;
    if (chosen < 0) return;
    site.m_fThrough = best[chosen];
    SBranchTrace& a = site.m_Traces[pair[chosen][0]];
    SBranchTrace& b = site.m_Traces[pair[chosen][1]];
    // Marked traces are the stroke itself; the later steps leave them uncut.
    a.m_bThrough = b.m_bThrough = 1;
    site.m_Through1 = a.m_Path;
    site.m_Through2 = b.m_Path;
}

// Sorts the site's arcs to the left and right of each trace that may be cut. Needs the arcs from
// SiteArcs and, with several traces, the pair from SiteThroughPair.
void CSegmentBitmap::SiteSides(SBranchCut& site) const {
    const cv::Point& s = site.m_ptSite;
    if (site.m_Traces.size() == 1) {
        SBranchTrace& t = site.m_Traces.front();
        const cv::Point end = t.m_Path.back();
        for (const auto& arc : site.m_Arcs) {
            if (arc.empty()) continue;
            // With the trace running to (1, 0) and an arc's middle at (0, 1), below it on screen,
            // the product is -1 and the arc goes right. An arc exactly in line also goes right.
            if (Cross(Middle(arc) - s, end - s) <= 0)
                Offer(t.m_Right, arc, end);
            else
                Offer(t.m_Left, arc, end);
        }
        return;
    }
    if (site.m_Through1.empty() || site.m_Through2.empty()) return;
    // The two directions of the through stroke bound the sides: left is the angle between the
    // trace and the first, right the one between the trace and the second.
    const cv::Point a1 = site.m_Through1.back() - s, a2 = site.m_Through2.back() - s;
    for (SBranchTrace& t : site.m_Traces) {
        if (t.m_bThrough) continue;
        const cv::Point end = t.m_Path.back();
        const cv::Point tv = end - s;
        for (const auto& arc : site.m_Arcs) {
            if (arc.empty()) continue;
            const cv::Point m = Middle(arc) - s;
            if (InCone(tv, a1, m)) {
                Offer(t.m_Left, arc, end);
            } else if (InCone(tv, a2, m)) {
                Offer(t.m_Right, arc, end);
            } else {
                // The middle lies in neither angle, but the arc may still run into one towards its
                // end. Its last point then decides, and only the second half is offered. The half
                // is never empty, since the arc is not.
                std::vector<cv::Point> half(arc.begin() + (std::ptrdiff_t)(arc.size() / 2), arc.end());
                const cv::Point last = half.back() - s;
                if (InCone(tv, a1, last))
                    Offer(t.m_Left, std::move(half), end);
                else if (InCone(tv, a2, last))
                    Offer(t.m_Right, std::move(half), end);
            }
        }
    }
}

// Sets the two cut ends of each trace to be cut off, from the sides found before. A single trace
// of kind 2 gets none, so the end of an open free branch is not cut.
void CSegmentBitmap::SiteCutEnds(SBranchCut& site) const {
    if (site.m_Traces.size() == 1) {
        SBranchTrace& t = site.m_Traces.front();
        if (site.m_nKind == 1) {
            BluntCutEnds(t, m_fStraightAngle);
        } else if (site.m_nKind == 3) {
            SideCorner cl, cr;
            // The corners only show that both sides are long enough to measure; a loop is cut from
            // middle to middle, whatever the angles.
            if (FindSideCorner(t.m_Left, cl) && FindSideCorner(t.m_Right, cr)) {
                t.m_ptCut1 = Middle(t.m_Left);
                t.m_ptCut2 = Middle(t.m_Right);
                t.m_ptEnd = t.m_Path.front();
            }
        }
        return;
    }
    // With one long trace or none there is no second stroke to part, so the node stays whole.
    if (site.m_nLong <= 1) return;
    const bool three = site.m_Traces.size() == 3;
    for (SBranchTrace& t : site.m_Traces) {
        // Of exactly three traces a short one stays attached; with four or more, short ones are
        // cut like the others.
        if (t.m_bThrough || (three && t.m_bShort)) continue;
        BluntCutEnds(t, m_fStraightAngle);
    }
}

// Turns the mask and the branch graph into separate outlines: find sites, trace the boundary near
// them, compute the cuts, clear them from a copy of the mask and take its contours. It uses up its
// inputs, as the mask, the junction map and the distances are released on the way.
void CSegmentBitmap::SplitRegions() {
    m_RawPieces.clear();
    m_Pieces.clear();
    if (m_Mask.empty()) {
        m_JunctionMap.release();
        m_Scratch.release();
        return;
    }
    const cv::Mat& mask = m_Mask;
    std::vector<SBranchCut> sites;
    std::vector<std::vector<cv::Point>> arcs;
    // Whole-image buffers are handed on (the skeleton's to the discs and then the cut mask, the
    // junction map's to the boundary): first touches of fresh pages cost more than the work.
    cv::Mat cut;
    {
        cv::Mat disc = TakeScratch(mask.rows, mask.cols);
        disc.setTo(cv::Scalar::all(0));
        sites = CollectSites(true, true, &disc);
        cv::Mat boundary = std::move(m_JunctionMap);
        m_JunctionMap.release();
        // Mask minus its erosion leaves the shape pixels with background directly above, below,
        // left or right; the default border value keeps the image edge from counting as
        // background. The discs then limit this to the surroundings of the sites.
        cv::morphologyEx(mask, boundary, cv::MORPH_ERODE, cv::getStructuringElement(cv::MORPH_CROSS, cv::Size(3, 3)),
                         cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
        cv::bitwise_not(boundary, boundary);
        cv::bitwise_and(boundary, mask, boundary);
        cv::bitwise_and(boundary, disc, boundary);
        // The discs have had their last use above, so their buffer can become the cut mask.
        cut = std::move(disc);

        // Boundary arcs: open ones from their ends first, then the closed ones.
        const int rows = boundary.rows, cols = boundary.cols;
        auto neighbours = [&](int x, int y) {
            int n = 0;
            for (int k = 0; k < 8; ++k) {
                const cv::Point q(x + kWalkDx[k], y + kWalkDy[k]);
                n += InImage(boundary, q) && boundary.at<uchar>(q) != 0;
            }
            return n;
        };
        // Erases each pixel as it passes, so no pixel enters two arcs and the walk must come to an
        // end.
        auto walk = [&](cv::Point p) {
            std::vector<cv::Point> arc;
            for (;;) {
                arc.push_back(p);
                boundary.at<uchar>(p) = 0;
                int k = 0;
                for (; k < 8; ++k) {
                    const cv::Point q(p.x + kWalkDx[k], p.y + kWalkDy[k]);
                    if (InImage(boundary, q) && boundary.at<uchar>(q)) break;
                }
                if (k == 8) break;
                p += cv::Point(kWalkDx[k], kWalkDy[k]);
            }
            arcs.push_back(std::move(arc));
        };
        // A walk begun in the middle of an open arc would follow one half and leave the other as a
        // second arc; hence the first pass starts only at pixels with a single neighbour.
        for (int pass = 0; pass < 2; ++pass)
            for (int y = 1; y <= rows - 2; ++y)
                for (int x = 1; x <= cols - 2; ++x)
                    if (boundary.at<uchar>(y, x) && (pass == 1 || neighbours(x, y) == 1)) walk(cv::Point(x, y));
        // Freed here, where the contour search's own copies can take its memory.
    }

    // The order is fixed: the sides need the arcs and the through pair, and the cut ends need the
    // sides. Each task writes only to its own site.
    ParallelForSafe((int)sites.size(), Threads(), [&](int i) {
        SBranchCut& site = sites[(size_t)i];
        SiteArcs(site, arcs);
        SiteThroughPair(site);
        SiteSides(site);
        SiteCutEnds(site);
    });
    arcs = {};

    mask.copyTo(cut);
    for (SBranchCut& site : sites)
        for (SBranchTrace& t : site.m_Traces) {
            if (t.m_bThrough || Unset(t.m_ptCut1) || Unset(t.m_ptCut2)) continue;
            t.m_Cut = DigitalLine4(t.m_ptCut1, t.m_ptCut2);
            for (const cv::Point& p : t.m_Cut)
                if (InImage(cut, p)) cut.at<uchar>(p) = 0;
        }

    // Holes are opened to their outer contour, so every piece is simply connected.
    {
        std::vector<std::vector<cv::Point>> contours;
        std::vector<cv::Vec4i> hierarchy;
        FindContours(cut, contours, &hierarchy, cv::RETR_CCOMP);
        // Each hole is joined to the nearest point of its outer contour, found through the
        // contour's points filed in cells (one filing per outer contour).
        std::map<int, CPointGrid> grids;
        for (size_t i = 0; i < contours.size(); ++i) {
            // In this mode an outer contour has no parent and gives -1; a hole names the outer
            // contour round it.
            const int parent = hierarchy[i][3];
            if (parent < 0 || contours[i].empty() || contours[(size_t)parent].empty()) continue;
            const cv::Point& h = contours[i].front();
            const std::vector<cv::Point>& outer = contours[(size_t)parent];
            const CPointGrid& grid = grids.try_emplace(parent, outer).first->second;
            const size_t best = (size_t)grid.Nearest(h);
            // The channel has to be edge-connected as well, or diagonal contact across it would
            // keep the hole closed.
            for (const cv::Point& p : DigitalLine4(outer[best], h))
                if (InImage(cut, p)) cut.at<uchar>(p) = 0;
        }
    }

    std::vector<SPieceOutline> pieces;
    {
        std::vector<std::vector<cv::Point>> contours;
        FindContours(cut, contours, nullptr, cv::RETR_LIST);
        for (auto& c : contours) {
            // Outlines with fewer points than m_nMaxDistance are dropped as pieces.
            if ((int)c.size() < m_nMaxDistance) continue;
            SPieceOutline piece;
            piece.m_Outline = std::move(c);
            pieces.push_back(std::move(piece));
        }
    }
    // A copy from before the refinement, which changes only the outlines in pieces.
    m_RawPieces = pieces;

    // Runs one cut after another, since several cuts may reshape the same outline and each starts
    // from what the last one left.
    if (m_bRefineCuts)
        for (SBranchCut& site : sites)
            for (SBranchTrace& t : site.m_Traces)
                if (!t.m_bThrough && !Unset(t.m_ptCut1) && !Unset(t.m_ptCut2) && !t.m_Cut.empty()) RefineCut(t, pieces);
    // RefineCut reads the mask, so it cannot be released earlier.
    m_Mask.release();

    ParallelForSafe((int)pieces.size(), Threads(), [&](int i) {
        std::vector<cv::Point>& o = pieces[(size_t)i].m_Outline;
        o.erase(std::unique(o.begin(), o.end()), o.end());  // the first of each run of repeats stays
        // Outlines are closed by implication, so a last point equal to the first is dropped; a
        // lone point stays.
        if (o.size() > 1 && o.front() == o.back()) o.pop_back();
    });
    m_Pieces = std::move(pieces);
    // The columns work on images of their own, in the memory of these when it suffices.
    m_Spare.clear();
    // Copying a cv::Mat shares its memory, so the releases below give up only these handles while
    // m_Spare keeps the buffers.
    for (cv::Mat* done : {&m_Distance, &cut, &m_Scratch})
        if (!done->empty() && done->isContinuous()) m_Spare.push_back(*done);
    m_Distance.release();
    cut.release();
    m_Scratch.release();
}

// Finds the stretch of a piece's outline that runs along the cut, records it as a cut segment and
// replaces it with a straightened or shifted line. Any failed search leaves the outline as it is.
void CSegmentBitmap::RefineCut(SBranchTrace& trace, std::vector<SPieceOutline>& pieces) const {
    SPieceOutline* piece = nullptr;
    for (SPieceOutline& p : pieces)
        if (!p.m_Outline.empty() && cv::pointPolygonTest(p.m_Outline, cv::Point2f((float)trace.m_ptEnd.x, (float)trace.m_ptEnd.y), false) >= 0) {
            piece = &p;
            break;
        }
    if (!piece) return;
    std::vector<cv::Point>& outline = piece->m_Outline;
    const int n = (int)outline.size();
    const std::vector<cv::Point>& cutLine = trace.m_Cut;
    // An outline no longer than the cut itself cannot have it as one side.
    if ((int)cutLine.size() >= n) return;

    // The outline runs one pixel beside the cut: take the shifted copy on the side of the end.
    const cv::Point first = cutLine.front(), last = cutLine.back();
    const bool flat = std::abs(last.y - first.y) < std::abs(last.x - first.x);
    const cv::Point shift = flat ? cv::Point(0, 1) : cv::Point(1, 0);
    auto lineDistance = [&](const cv::Point& a, const cv::Point& b, const cv::Point& p) {
        const double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
        if (len == 0.0) return std::hypot((double)(p.x - a.x), (double)(p.y - a.y));
        return std::fabs(dx * (p.y - a.y) - dy * (p.x - a.x)) / len;
    };
    const double dPlus = lineDistance(first + shift, last + shift, trace.m_ptEnd);
    const double dMinus = lineDistance(first - shift, last - shift, trace.m_ptEnd);
    std::vector<cv::Point> copy(cutLine);
    // The end point shows on which side the piece lies; a tie takes the positive shift.
    const cv::Point by = dPlus <= dMinus ? shift : -shift;
    for (cv::Point& p : copy) p += by;

    // Anchor: the outline point on the copy's middle, else on one of its neighbours.
    int anchor = -1, copyAt = -1;
    const int mid = (int)copy.size() / 2;
    for (int c : {mid, mid - 1, mid + 1}) {
        if (c < 0 || c >= (int)copy.size()) continue;
        const auto it = std::find(outline.begin(), outline.end(), copy[(size_t)c]);
        if (it != outline.end()) {
            anchor = (int)(it - outline.begin());
            copyAt = c;
            break;
        }
    }
    if (anchor < 0) return;
    // Follows the outline from the anchor while it keeps to the copy (skipping up to two copy
    // points per step); returns the last matched outline index and the steps made.
    auto follow = [&](int dirO, int dirC, int& steps) {
        int oi = anchor, ci = copyAt;
        steps = 0;
        while (steps < n - 1) {
            // The double remainder keeps the index valid when walking backwards: from 0 with dirO
            // = -1 it gives n - 1.
            const int no = ((oi + dirO) % n + n) % n;
            bool matched = false;
            for (int skip = 1; skip <= 3 && !matched; ++skip) {
                const int nc = ci + dirC * skip;
                if (nc < 0 || nc >= (int)copy.size()) break;
                if (outline[(size_t)no] == copy[(size_t)nc]) {
                    ci = nc;
                    matched = true;
                }
            }
            if (!matched) break;
            oi = no;
            ++steps;
        }
        return oi;
    };
    int sf, sb, rf, rb;
    int h = follow(1, 1, sf), l = follow(-1, -1, sb);
    // The outline may run against the cut's direction.
    const int h2 = follow(1, -1, rf), l2 = follow(-1, 1, rb);
    // The direction that matched more steps is the true one; a tie keeps the first.
    if (rf + rb > sf + sb) {
        h = h2;
        l = l2;
    }
    // Stored as points, because the indices lose their meaning once the outline is rebuilt, and
    // before the returns below, so the segment is recorded even if the outline stays.
    piece->m_Cuts.push_back(SCutSegment{outline[(size_t)l], outline[(size_t)h]});

    const int K = m_nLimitInit < m_nLimitLow ? (int)trace.m_Path.size() / 4 : m_nLimitInit;
    if (l > h) std::swap(l, h);
    // A stretch across the start of the list shows up as a long span: with n = 100, ends at 95 and
    // 5 give 90, not below 50, and the outline is left alone.
    if (!(h - l < n / 2)) return;
    const cv::Mat& mask = m_Mask;
    auto keep = [&](const cv::Point& p) { return InImage(mask, p) && mask.at<uchar>(p) != 0; };
    std::vector<cv::Point> rebuilt;
    if (K < 1) {
        // K is zero or negative here and widens the stretch: l = 20, h = 40 and K = -3 replace 17
        // to 43 by a straight line.
        const int lo = l + K, hi = h - K;
        if (lo < 0 || hi >= n) return;  // a widened stretch that wraps is left as it is
        rebuilt.assign(outline.begin(), outline.begin() + lo);
        for (const cv::Point& p : DigitalLine8(outline[(size_t)lo], outline[(size_t)hi]))
            if (keep(p)) rebuilt.push_back(p);
        rebuilt.insert(rebuilt.end(), outline.begin() + hi + 1, outline.end());
    } else {
        const std::vector<cv::Point>& path = trace.m_Path;
        const size_t w = std::min((size_t)K, path.size());
        // The move leads from the site along the branch over its first w points, fewer if the path
        // is shorter.
        const cv::Point delta = w ? path[w - 1] - path[0] : cv::Point(0, 0);
        const cv::Point pl = outline[(size_t)l], ph = outline[(size_t)h];
        const cv::Point ml = pl + delta, mh = ph + delta;
        std::vector<cv::Point> moved(cutLine);
        for (cv::Point& p : moved) p += delta;
        // The moved cut must begin at the end near ml, or the rebuilt outline would cross itself.
        if (SqDist(moved.back(), ml) < SqDist(moved.front(), ml)) std::reverse(moved.begin(), moved.end());
        rebuilt.assign(outline.begin(), outline.begin() + l);
        for (const cv::Point& p : DigitalLine8(pl, ml))
            if (InImage(mask, p)) rebuilt.push_back(p);
        for (const cv::Point& p : moved)
            if (keep(p)) rebuilt.push_back(p);
        for (const cv::Point& p : DigitalLine8(mh, ph))
            if (InImage(mask, p)) rebuilt.push_back(p);
        // Points repeated where the parts meet are removed at the end of SplitRegions.
        rebuilt.insert(rebuilt.end(), outline.begin() + h + 1, outline.end());
    }
    outline = std::move(rebuilt);
}

}  // namespace ostrel
