// The branch graph of the engine's skeleton: paths between ends and junctions, short spurs
// pruned, close junctions merged, branches joined at nodes of degree two.
#include "segment_bitmap.h"

#include "parallel.h"

#include <algorithm>

namespace ostrel {

namespace {

struct Offset {
    int dx, dy;
};
// Walk order N, E, S, W, NW, NE, SE, SW; row order NW, N, NE, W, E, SW, S, SE; clockwise order
// NW, N, NE, E, SE, S, SW, W.
constexpr Offset kWalk[8] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
// Traces take the first free neighbour in the table's order, so reordering a table changes the
// branches where several are free.
constexpr Offset kRow[8] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
constexpr Offset kClockwise[8] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};

bool Inside(const cv::Mat& m, const cv::Point& p) { return p.x >= 0 && p.y >= 0 && p.x < m.cols && p.y < m.rows; }

bool Set(const cv::Mat& m, const cv::Point& p) { return Inside(m, p) && m.at<uchar>(p) != 0; }
// The skeleton is stored inverted: 0 is a line pixel, and writing 255 takes it out. The junction
// map is the other way round, with nonzero for set.
bool Free(const cv::Mat& skel, const cv::Point& p) { return Inside(skel, p) && skel.at<uchar>(p) == 0; }

// Pixels of the image's inner part (rows and columns 1 to size - 2) for which test holds, row by
// row.
template <class Test>
std::vector<cv::Point> ScanInner(const cv::Mat& m, int threads, Test test) {
    std::vector<cv::Point> found;
    if (m.rows < 3 || m.cols < 3) return found;
    // Each row has its own list, so the threads need no lock and the joined result is in row order
    // whatever their number.
    std::vector<std::vector<cv::Point>> byRow(m.rows);
    ParallelForSafe(m.rows - 2, threads, [&](int i) {
        const int y = 1 + i;
        for (int x = 1; x <= m.cols - 2; ++x)
            if (test(x, y)) byRow[y].emplace_back(x, y);
    });
    for (auto& row : byRow) found.insert(found.end(), row.begin(), row.end());
    return found;
}

}  // namespace

// Straight steps count 1 and others 1.414214, and the sum is truncated: (0, 0), (1, 0), (2, 1)
// give 2.41 and so 2. A single point has length 0.
int BranchLength(const std::list<cv::Point>& branch) {
    float length = 0.0f;
    auto it = branch.begin();
    if (it == branch.end()) return 0;
    for (auto prev = it++; it != branch.end(); prev = it++)
        length += (prev->x == it->x || prev->y == it->y) ? 1.0f : 1.414214f;
    return (int)length;
}

// Traces the skeleton into branches and erases each traced pixel, so the order of the passes
// matters: first from loose ends, then between junctions, and what remains must be loops. Merging,
// pruning and joining then work on the lists alone. The skeleton is used up.
void CSegmentBitmap::BuildBranchGraph(int pruneMode) {
    cv::Mat& skel = m_Skeleton;
    m_JunctionMap = TakeScratch(skel.rows, skel.cols);
    m_JunctionMap.setTo(cv::Scalar::all(0));
    m_Junctions.clear();
    m_Branches.clear();
    if (skel.rows < 3 || skel.cols < 3) return;
    cv::Mat& jmap = m_JunctionMap;

    // Reads the neighbours without a bounds check, so it may be called only for inner pixels.
    auto skelCount = [&](int x, int y) {
        int n = 0;
        for (const Offset& o : kRow) n += skel.at<uchar>(y + o.dy, x + o.dx) == 0;
        return n;
    };
    std::vector<cv::Point> ends = ScanInner(skel, Threads(), [&](int x, int y) {
        return skel.at<uchar>(y, x) == 0 && skelCount(x, y) == 1;
    });
    std::vector<cv::Point> junctions = ScanInner(skel, Threads(), [&](int x, int y) {
        return skel.at<uchar>(y, x) == 0 && skelCount(x, y) >= 3;
    });
    for (const cv::Point& j : junctions) jmap.at<uchar>(j) = 255;

    // Clusters of junction pixels are thinned: a neighbour in a set orthogonal pair goes.
    for (const cv::Point& j : junctions) {
        const cv::Point n(j.x, j.y - 1), e(j.x + 1, j.y), s(j.x, j.y + 1), w(j.x - 1, j.y);
        const bool sn = Set(jmap, n), se = Set(jmap, e), ss = Set(jmap, s), sw = Set(jmap, w);
        bool clear[4] = {false, false, false, false};  // n, e, s, w
        // The pair is cleared while the pixel between them stays. The map changes during the loop,
        // so later pixels see what earlier ones removed.
        if (sn && se) clear[0] = clear[1] = true;
        if (se && ss) clear[1] = clear[2] = true;
        if (ss && sw) clear[2] = clear[3] = true;
        if (sw && sn) clear[3] = clear[0] = true;
        const cv::Point* pts[4] = {&n, &e, &s, &w};
        for (int k = 0; k < 4; ++k)
            if (clear[k]) jmap.at<uchar>(*pts[k]) = 0;
    }
    // Scanned again so that the list agrees with the thinned map.
    junctions = ScanInner(jmap, Threads(), [&](int x, int y) { return jmap.at<uchar>(y, x) != 0; });

    std::vector<std::list<cv::Point>> branches;
    auto junctionNeighbour = [&](const cv::Point& p, const cv::Point* except, cv::Point& found) {
        for (const Offset& o : kWalk) {
            const cv::Point q(p.x + o.dx, p.y + o.dy);
            // Lets a trace ignore the junction it has just left, which would otherwise end it at
            // once.
            if (except && q == *except) continue;
            if (Set(jmap, q)) {
                found = q;
                return true;
            }
        }
        return false;
    };

    // End branches.
    for (const cv::Point& e : ends) {
        std::list<cv::Point> branch;
        cv::Point p = e;
        for (;;) {
            branch.push_back(p);
            cv::Point j;
            // Tested before stepping on, so a branch ends at the first junction it comes next to.
            if (junctionNeighbour(p, nullptr, j)) {
                skel.at<uchar>(p) = 255;
                branch.push_back(j);
                break;
            }
            // Erased before the search for the next pixel, or the trace could step back. On a
            // plain line the first end uses up everything; the other end then yields a single
            // pixel, which the length filter drops.
            skel.at<uchar>(p) = 255;
            const Offset* next = nullptr;
            for (const Offset& o : kWalk)
                if (Free(skel, cv::Point(p.x + o.dx, p.y + o.dy))) {
                    next = &o;
                    break;
                }
            if (!next) break;
            p += cv::Point(next->dx, next->dy);
        }
        branches.push_back(std::move(branch));
    }

    // Junction branches, worked outwards from the junctions in rounds. Every round that finds a
    // branch has visited at least one pixel, so the rounds are bounded by the skeleton's size.
    std::vector<std::list<cv::Point>> junctionBranches;
    std::vector<cv::Point> frontier = junctions, nextFrontier;
    long long roundsLeft = (long long)skel.rows * skel.cols;
    while (!frontier.empty() && roundsLeft-- > 0) {
        for (const cv::Point& s : frontier) {
            std::list<cv::Point> branch;
            cv::Point p = s;
            for (;;) {
                branch.push_back(p);
                cv::Point j;
                if (junctionNeighbour(p, &s, j)) {
                    skel.at<uchar>(p) = 255;
                    // A lone start pixel next to another junction has nothing between them and
                    // makes no branch.
                    if (branch.size() > 1) {
                        branch.push_back(j);
                        nextFrontier.push_back(j);
                        // One visit follows only one branch from s, so both ends come back in the
                        // next round for any others.
                        nextFrontier.push_back(s);
                    }
                    break;
                }
                // Only ordinary pixels are erased; a junction pixel reached here stays free for
                // other branches.
                if (!Set(jmap, p)) {
                    skel.at<uchar>(p) = 255;
                } else if (p != s) {
                    if (branch.size() > 1) {
                        branch.push_back(p);
                        nextFrontier.push_back(p);
                        nextFrontier.push_back(s);
                    }
                    break;
                }
                const Offset* next = nullptr;
                for (const Offset& o : kRow) {
                    const cv::Point q(p.x + o.dx, p.y + o.dy);
                    // The start may still be free in the skeleton, so it is excluded explicitly to
                    // keep the trace from turning back.
                    if (q != s && Free(skel, q)) {
                        next = &o;
                        break;
                    }
                }
                if (!next) break;
                p += cv::Point(next->dx, next->dy);
            }
            if (branch.size() > 1) junctionBranches.push_back(std::move(branch));
        }
        frontier.swap(nextFrontier);
        nextFrontier.clear();
    }
    for (auto& b : junctionBranches) branches.push_back(std::move(b));
    junctionBranches.clear();

    // Closed loops: whatever is left of the skeleton.
    for (int y = 1; y <= skel.rows - 2; ++y)
        for (int x = 1; x <= skel.cols - 2; ++x) {
            // Line pixels left at this point belong to no end or junction branch.
            if (skel.at<uchar>(y, x) != 0) continue;
            std::list<cv::Point> branch;
            cv::Point p(x, y);
            for (;;) {
                branch.push_back(p);
                skel.at<uchar>(p) = 255;
                const Offset* next = nullptr;
                for (const Offset& o : kClockwise)
                    if (Free(skel, cv::Point(p.x + o.dx, p.y + o.dy))) {
                        next = &o;
                        break;
                    }
                if (!next) break;
                p += cv::Point(next->dx, next->dy);
            }
            branches.push_back(std::move(branch));
        }

    // Runs from the back, so an erasure does not shift the indices still to come.
    for (size_t i = branches.size(); i-- > 0;)
        if (branches[i].size() < 4) branches.erase(branches.begin() + (std::ptrdiff_t)i);

    // Junction pixels close together are merged.
    for (size_t a = 0; a < junctions.size(); ++a)
        for (size_t b = a + 1; b < junctions.size(); ++b) {
            const cv::Point& u = junctions[a];
            const cv::Point& v = junctions[b];
            const int dx = std::abs(u.x - v.x), dy = std::abs(u.y - v.y);
            if ((dx == 2 && dy <= 2) || (dy == 2 && dx <= 2)) {
                jmap.at<uchar>(u) = 0;
                jmap.at<uchar>(v) = 0;
                // The pair is replaced by its middle, rounded down: (10, 10) and (12, 11) become
                // (11, 10).
                jmap.at<uchar>((u.y + v.y) / 2, (u.x + v.x) / 2) = 255;
            } else if ((dx == 1 && dy <= 1) || (dy == 1 && dx <= 1)) {
                // Of two touching pixels the earlier in the list goes and the later stays.
                jmap.at<uchar>(u) = 0;
            }
        }

    // Branch ends next to a junction reach into it.
    ParallelForSafe((int)branches.size(), Threads(), [&](int i) {
        std::list<cv::Point>& b = branches[(size_t)i];
        auto attached = [&](const cv::Point& p, cv::Point& j) {
            // Points on the image edge are never attached, which lets the neighbours be read
            // without a bounds check.
            if (!(p.x > 0 && p.x < jmap.cols - 1 && p.y > 0 && p.y < jmap.rows - 1)) return false;
            for (const Offset& o : kClockwise) {
                const cv::Point q(p.x + o.dx, p.y + o.dy);
                if (jmap.at<uchar>(q)) {
                    j = q;
                    return true;
                }
            }
            return false;
        };
        cv::Point j;
        // Merging may have moved the junction by a pixel; adding it here makes the branches that
        // meet there share one end point, which the node table compares for equality.
        if (attached(b.front(), j)) b.push_front(j);
        if (attached(b.back(), j)) b.push_back(j);
    });

    if (pruneMode != 1 && pruneMode != 2) {
        // Other modes return the branches unpruned and unjoined, with m_Junctions left empty.
        m_Branches = std::move(branches);
        return;
    }
    auto isNode = [&](const cv::Point& p) { return jmap.at<uchar>(p) != 0; };
    if (pruneMode == 1) {
        for (size_t i = branches.size(); i-- > 0;) {
            const std::list<cv::Point>& b = branches[i];
            const int d = std::max(DistAt(b.front()), DistAt(b.back()));
            // Branches between two nodes are never dropped. Otherwise, with d = 20 and m_nMinRidge
            // = 5, a length of 14 goes and 15 stays.
            if (BranchLength(b) < d - m_nMinRidge && !(isNode(b.front()) && isNode(b.back())))
                branches.erase(branches.begin() + (std::ptrdiff_t)i);
        }
    } else {
        // Longest first, with equal sizes in their former order; the front is copied so that one
        // branch can be restored if pruning removes them all.
        std::stable_sort(branches.begin(), branches.end(),
                         [](const std::list<cv::Point>& a, const std::list<cv::Point>& b) { return a.size() > b.size(); });
        std::list<cv::Point> longest;
        if (!branches.empty()) longest = branches.front();
        for (size_t i = branches.size(); i-- > 0;) {
            const std::list<cv::Point>& b = branches[i];
            const int d = std::max(DistAt(b.front()), DistAt(b.back()));
            // The limit grows with the width: say d = 20, m_fSpurRatio = 1.5 and m_nMinRidge = 5,
            // then lengths below 25 go.
            if ((float)BranchLength(b) < (float)d * m_fSpurRatio - (float)m_nMinRidge &&
                !(isNode(b.front()) && isNode(b.back())))
                branches.erase(branches.begin() + (std::ptrdiff_t)i);
        }
        if (branches.empty() && !longest.empty()) branches.push_back(std::move(longest));
    }

    // Node table: how many branch ends meet at each end point.
    struct Node {
        cv::Point pt;
        int count;
    };
    std::vector<Node> table;
    for (const auto& b : branches) {
        const cv::Point f = b.front(), k = b.back();
        bool foundF = false, foundK = false;
        for (Node& n : table) {
            // Separate tests for the two ends, so a closed branch raises a known node by 2,
            // matching the 2 it is entered with when new.
            if (!foundF && n.pt == f) {
                ++n.count;
                foundF = true;
            }
            if (!foundK && n.pt == k) {
                ++n.count;
                foundK = true;
            }
            if (foundF && foundK) break;
        }
        if (f == k) {
            if (!foundF) table.push_back({f, 2});
        } else {
            if (!foundF) table.push_back({f, 1});
            if (!foundK) table.push_back({k, 1});
        }
    }
    // Rebuilt from the surviving branches: a junction that lost a spur and now has two ends is no
    // longer one, and its branches are joined below.
    jmap.setTo(cv::Scalar::all(0));
    m_Junctions.clear();
    for (const Node& n : table)
        if (n.count > 2) {
            jmap.at<uchar>(n.pt) = 255;
            m_Junctions.push_back(n.pt);
        }

    // Branches meeting at a node of degree two become one.
    for (const Node& n : table) {
        if (n.count != 2) continue;
        int first = -1, second = -1;
        bool firstAtBack = false, secondAtBack = false;
        // Searched afresh for every node, because each join changes the indices.
        for (size_t i = 0; i < branches.size() && second < 0; ++i) {
            const bool atFront = branches[i].front() == n.pt;
            // A closed branch counts once here, so it is never joined to itself.
            const bool atBack = !atFront && branches[i].back() == n.pt;
            if (!atFront && !atBack) continue;
            if (first < 0) {
                first = (int)i;
                firstAtBack = atBack;
            } else {
                second = (int)i;
                secondAtBack = atBack;
            }
        }
        if (second < 0) continue;
        std::list<cv::Point> a = std::move(branches[(size_t)first]);
        std::list<cv::Point> b = std::move(branches[(size_t)second]);
        std::list<cv::Point> joined;
        // The four cases turn or swap the lists so that the shared node ends up in the middle: two
        // backs append b reversed, two fronts reverse a first, and a front with a back puts the
        // one ending at the node first.
        if (firstAtBack && secondAtBack) {
            b.reverse();
            joined = std::move(a);
            joined.splice(joined.end(), b);
        } else if (firstAtBack) {
            joined = std::move(a);
            joined.splice(joined.end(), b);
        } else if (secondAtBack) {
            joined = std::move(b);
            joined.splice(joined.end(), a);
        } else {
            a.reverse();
            joined = std::move(a);
            joined.splice(joined.end(), b);
        }
        branches[(size_t)first] = std::move(joined);
        // second is always greater than first, so this erasure leaves the joined branch in its
        // place.
        branches.erase(branches.begin() + second);
    }
    m_Branches = std::move(branches);
}

}  // namespace ostrel
