// The skeleton of the engine: the ridge of the distance map, cleaned, thinned to one pixel, with
// facing ends bridged.
#include "segment_bitmap.h"

#include "distance_map.h"
#include "parallel.h"
#include "thin_bitmap.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace ostrel {

namespace {

// Walk order: N, E, S, W, NW, NE, SE, SW.
constexpr int kWalkDx[8] = {0, 1, 0, -1, -1, 1, 1, -1};
constexpr int kWalkDy[8] = {-1, 0, 1, 0, -1, -1, 1, 1};

// End patterns (NW 1, N 2, NE 4, W 8, E 16, SW 32, S 64, SE 128) whose pixel is trimmed.
bool Trimmed(int code) {
    switch (code) {
    case 0: case 3: case 6: case 7: case 9: case 20: case 40: case 41:
    case 96: case 144: case 148: case 192: case 224:
        return true;
    default:
        return false;
    }
}

// Bits of the ridge's marks image: part of a long plateau, a tie, cut by a plateau walk; the
// neighbour count sits above them.
constexpr uchar kLong = 1, kTie = 2, kCut = 4;
constexpr int kCountShift = 3;

bool Inside(const cv::Mat& m, int x, int y) { return x >= 0 && y >= 0 && x < m.cols && y < m.rows; }

}  // namespace

float AngleAt(const cv::Point& a, const cv::Point& b, const cv::Point& c) {
    const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
    const double len = std::sqrt(cx * cx + cy * cy) * std::sqrt(bx * bx + by * by);
    if (len == 0.0) return std::numeric_limits<float>::quiet_NaN();
    const double cosine = std::clamp((cx * bx + cy * by) / len, -1.0, 1.0);
    return (float)std::acos(cosine);
}

void CSegmentBitmap::BuildSkeleton(const cv::Mat& mask, BYTE nMode) {
    CV_Assert(mask.type() == CV_8UC1);
    m_Mask = mask;
    m_Junctions.clear();
    m_Branches.clear();
    m_Distance = TakeMemory(m_DistanceMemory, mask.rows, mask.cols, CV_32FC1);
    DistanceMap(mask, m_Distance);
    double maxValue = 0.0;
    if (!m_Distance.empty()) cv::minMaxIdx(m_Distance, nullptr, &maxValue);
    m_nMaxDistance = (int)maxValue;
    BuildRidge();
    ThinRidge();
    BridgeEnds();
    // Thin until the second sub-iteration of a round changes nothing (each removal turns a shape
    // pixel into background, so removing nothing is changing nothing).
    {
        CThinSweeps sweeps(m_Skeleton, kThinTable, nullptr, &m_Scratch);
        for (;;) {
            sweeps.ColumnPass();
            if (sweeps.RowPass() == 0) break;
        }
    }
    BuildBranchGraph(nMode + 1);
    // The skeleton's memory serves the region split's scratch.
    m_Scratch = m_Skeleton;
    m_Skeleton.release();
}

void CSegmentBitmap::BuildRidge() {
    const int rows = m_Distance.rows, cols = m_Distance.cols, m = m_nMinRidge;
    m_Skeleton = TakeMemory(m_SkeletonMemory, rows, cols, CV_8UC1);
    m_Skeleton.setTo(cv::Scalar::all(0));
    if (rows == 0 || cols == 0) return;
    // The marks of the steps share one image: fresh whole-image buffers cost more in first
    // touches of their pages than the scans on them.
    m_Scratch = TakeScratch(rows, cols);
    cv::Mat& marks = m_Scratch;
    marks.setTo(cv::Scalar::all(0));
    cv::Mat& ridge = m_Skeleton;

    // Runs marked downwards or upwards reach rows of other threads: they are kept per row and
    // marked after the scan (every mark writes 255, so the order does not matter).
    std::vector<std::vector<std::pair<cv::Point, int>>> verticalRuns(rows);
    ParallelForSafe(std::max(0, rows - 2 * m), Threads(), [&](int i) {
        const int y = m + i;
        const float* d = m_Distance.ptr<float>(y);
        const uchar* mk = m_Mask.ptr<uchar>(y);
        uchar* r = ridge.ptr<uchar>(y);
        uchar* mks = marks.ptr<uchar>(y);
        auto at = [&](int yy, int xx) { return m_Distance.at<float>(yy, xx); };
        auto search = [&](int x, int dx, int dy, float I) {
            for (int n = 2; n <= m; ++n)
                if (at(y + n * dy, x + n * dx) < I) return n;
            return -1;
        };
        auto markTie = [&](int x) {
            r[x] = 255;
            mks[x] |= kTie;
        };
        for (int x = m; x < cols - m; ++x) {
            const float I = d[x];
            if (mk[x] == 0 || !(I > (float)m)) continue;
            const float L = d[x - 1], R = d[x + 1], U = at(y - 1, x), B = at(y + 1, x);
            auto horizontal = [&](int dx) {
                const int n = search(x, dx, 0, I);
                if (n > 3) {
                    for (int k = 0; k < n; ++k) {
                        r[x + k * dx] = 255;
                        mks[x + k * dx] |= kLong;
                    }
                } else {
                    markTie(x);
                }
            };
            auto vertical = [&](int dy) {
                const int n = search(x, 0, dy, I);
                if (n > 3)
                    verticalRuns[y].push_back({cv::Point(x, y), n * dy});
                else
                    markTie(x);
            };
            if (I > L && I > R)
                r[x] = 255;
            else if (I > L && I == R)
                horizontal(1);
            else if (R < I && I == L)
                horizontal(-1);
            else if (U < I && B < I)
                r[x] = 255;
            else if (U < I && I == B)
                vertical(1);
            else if (B < I && I == U)
                vertical(-1);
        }
    });
    for (const auto& runs : verticalRuns)
        for (const auto& [p, signedN] : runs) {
            const int n = std::abs(signedN), dy = signedN > 0 ? 1 : -1;
            for (int k = 0; k < n; ++k) {
                ridge.at<uchar>(p.y + k * dy, p.x) = 255;
                marks.at<uchar>(p.y + k * dy, p.x) |= kLong;
            }
        }
    verticalRuns = {};

    // Long plateaus that reach low distance values go. The walks run after the scan, in scan
    // order, each skipping a start an earlier walk has cleared.
    std::vector<std::vector<int>> starts(rows);
    ParallelForSafe(std::max(0, rows - m - 1), Threads(), [&](int i) {
        const int y = 1 + i;
        const uchar* mks = marks.ptr<uchar>(y);
        const float* d = m_Distance.ptr<float>(y);
        for (int x = 1; x < cols - m; ++x)
            if ((mks[x] & kLong) && d[x] < (float)(m + 1)) starts[y].push_back(x);
    });
    // A walked pixel leaves the plateau and is marked to leave the ridge.
    auto walked = [&](int xx, int yy) {
        uchar& v = marks.at<uchar>(yy, xx);
        v = (uchar)((v & ~kLong) | kCut);
    };
    for (int y = 0; y < rows; ++y)
        for (int x : starts[y]) {
            if (!(marks.at<uchar>(y, x) & kLong)) continue;
            int cx = x, cy = y;
            walked(cx, cy);
            auto set = [&](int xx, int yy) { return Inside(marks, xx, yy) && (marks.at<uchar>(yy, xx) & kLong) != 0; };
            for (;;) {
                if (set(cx + 1, cy)) {
                    ++cx;
                } else if (set(cx, cy + 1)) {
                    ++cy;
                } else if (set(cx - 1, cy)) {
                    --cx;
                } else {
                    // The step up is taken whatever lies there and clears that pixel too; the walk
                    // ends there unless it is on the plateau.
                    if (!Inside(marks, cx, cy - 1)) break;
                    const bool on = set(cx, --cy);
                    walked(cx, cy);
                    if (!on) break;
                    continue;
                }
                walked(cx, cy);
            }
        }
    starts = {};
    ParallelForSafe(rows, Threads(), [&](int y) {
        uchar* r = ridge.ptr<uchar>(y);
        const uchar* mks = marks.ptr<uchar>(y);
        for (int x = 0; x < cols; ++x)
            if (mks[x] & kCut) r[x] = 0;
    });

    // One-pixel gaps: rows first, then columns; a pixel filled counts for the next test.
    ParallelForSafe(rows, Threads(), [&](int y) {
        uchar* r = ridge.ptr<uchar>(y);
        for (int x = 0; x + 2 < cols; ++x)
            if (r[x + 1] == 0 && r[x] != 0 && r[x + 2] != 0) r[x + 1] = 255;
    });
    // Each column top to bottom, worked a row at a time over bands of columns to stay in cache.
    const int bandWidth = 256;
    ParallelForSafe((cols + bandWidth - 1) / bandWidth, Threads(), [&](int band) {
        const int x0 = band * bandWidth, x1 = std::min(cols, x0 + bandWidth);
        for (int y = 0; y + 2 < rows; ++y) {
            const uchar* a = ridge.ptr<uchar>(y);
            uchar* b = ridge.ptr<uchar>(y + 1);
            const uchar* c = ridge.ptr<uchar>(y + 2);
            for (int x = x0; x < x1; ++x)
                if (b[x] == 0 && a[x] != 0 && c[x] != 0) b[x] = 255;
        }
    });

    // Isolated pixels and short tie spurs, on the neighbour counts from before the step.
    if (rows >= 3 && cols >= 3) {
        // The counts (0 to 8) go above the mark bits.
        auto count = [&](int x, int y) { return marks.at<uchar>(y, x) >> kCountShift; };
        ParallelForSafe(rows - 2, Threads(), [&](int i) {
            const int y = 1 + i;
            const uchar* up = ridge.ptr<uchar>(y - 1);
            const uchar* row = ridge.ptr<uchar>(y);
            const uchar* down = ridge.ptr<uchar>(y + 1);
            uchar* mks = marks.ptr<uchar>(y);
            for (int x = 1; x <= cols - 2; ++x) {
                if (!row[x]) continue;
                const int n = (up[x - 1] != 0) + (up[x] != 0) + (up[x + 1] != 0) + (row[x - 1] != 0) + (row[x + 1] != 0) +
                              (down[x - 1] != 0) + (down[x] != 0) + (down[x + 1] != 0);
                mks[x] = (uchar)(mks[x] | (n << kCountShift));
            }
        });
        // A pixel with no neighbour touches no spur, so the clears can run before the walks.
        std::vector<std::vector<int>> spurStarts(rows);
        ParallelForSafe(rows - 2, Threads(), [&](int i) {
            const int y = 1 + i;
            uchar* r = ridge.ptr<uchar>(y);
            const uchar* mks = marks.ptr<uchar>(y);
            const float* d = m_Distance.ptr<float>(y);
            for (int x = 1; x <= cols - 2; ++x) {
                if (!r[x]) continue;
                const int c = mks[x] >> kCountShift;
                if (c == 0)
                    r[x] = 0;
                else if (c == 1 && d[x] < (float)(m + 1) && (mks[x] & kTie))
                    spurStarts[y].push_back(x);
            }
        });
        for (int y = 0; y < rows; ++y)
            for (int x0 : spurStarts[y]) {
                if (!ridge.at<uchar>(y, x0)) continue;
                int x = x0, yy = y;
                for (;;) {
                    if (std::abs(x - x0) > 3 && std::abs(yy - y) > 3) break;
                    ridge.at<uchar>(yy, x) = 0;
                    int k = 0;
                    for (; k < 8; ++k) {
                        const int nx = x + kWalkDx[k], ny = yy + kWalkDy[k];
                        if (Inside(ridge, nx, ny) && ridge.at<uchar>(ny, nx) && (marks.at<uchar>(ny, nx) & kTie)) break;
                    }
                    if (k == 8) break;
                    x += kWalkDx[k];
                    yy += kWalkDy[k];
                    if (count(x, yy) >= 3) break;  // a junction stays
                }
            }
    }

    // End trimming, in place, row by row: a trimmed pixel's successor in the row is skipped.
    for (int y = 1; y + 1 < rows; ++y) {
        const uchar* up = ridge.ptr<uchar>(y - 1);
        uchar* row = ridge.ptr<uchar>(y);
        const uchar* down = ridge.ptr<uchar>(y + 1);
        for (int x = 1; x + 1 < cols; ++x) {
            if (!row[x]) {
                // Skip the row's background a word at a time.
                while (x + 9 < cols) {
                    uint64_t word;
                    std::memcpy(&word, row + x + 1, 8);
                    if (word) break;
                    x += 8;
                }
                continue;
            }
            const int code = (up[x - 1] ? 1 : 0) | (up[x] ? 2 : 0) | (up[x + 1] ? 4 : 0) | (row[x - 1] ? 8 : 0) |
                             (row[x + 1] ? 16 : 0) | (down[x - 1] ? 32 : 0) | (down[x] ? 64 : 0) | (down[x + 1] ? 128 : 0);
            if (Trimmed(code)) {
                row[x] = 0;
                ++x;
            }
        }
    }
}

void CSegmentBitmap::ThinRidge() {
    cv::bitwise_not(m_Skeleton, m_Skeleton);
    CThinSweeps sweeps(m_Skeleton, kThinTable, nullptr, &m_Scratch);
    for (int round = 0; round < 2; ++round) {
        sweeps.ColumnPass();
        sweeps.RowPass();
    }
}

void CSegmentBitmap::BridgeEnds() {
    cv::Mat& skel = m_Skeleton;
    const int rows = skel.rows, cols = skel.cols;
    if (rows < 3 || cols < 3) return;
    std::vector<std::vector<cv::Point>> endsByRow(rows);
    ParallelForSafe(rows - 2, Threads(), [&](int i) {
        const int y = 1 + i;
        const uchar* up = skel.ptr<uchar>(y - 1);
        const uchar* row = skel.ptr<uchar>(y);
        const uchar* down = skel.ptr<uchar>(y + 1);
        for (int x = 1; x <= cols - 2; ++x) {
            if (row[x]) continue;
            const int n = !up[x - 1] + !up[x] + !up[x + 1] + !row[x - 1] + !row[x + 1] + !down[x - 1] + !down[x] + !down[x + 1];
            if (n == 1) endsByRow[y].emplace_back(x, y);
        }
    });
    std::vector<std::vector<cv::Point>> paths;
    for (const auto& ends : endsByRow)
        for (const cv::Point& e : ends) {
            std::vector<cv::Point> path;
            cv::Point p = e;
            for (;;) {
                path.push_back(p);
                skel.at<uchar>(p) = 255;
                if (path.size() >= 11) break;
                int k = 0;
                for (; k < 8; ++k) {
                    const int nx = p.x + kWalkDx[k], ny = p.y + kWalkDy[k];
                    if (Inside(skel, nx, ny) && skel.at<uchar>(ny, nx) == 0) break;
                }
                if (k == 8) break;
                p += cv::Point(kWalkDx[k], kWalkDy[k]);
            }
            for (const cv::Point& q : path) skel.at<uchar>(q) = 0;
            paths.push_back(std::move(path));
        }
    for (size_t i = 0; i + 1 < paths.size(); ++i) {
        const cv::Point& pi = paths[i].front();
        for (size_t j = i + 1; j < paths.size(); ++j) {
            const cv::Point& pj = paths[j].front();
            const int di = DistAt(pi), dj = DistAt(pj);
            const int r = std::min(std::min(di, dj) / 2, m_nBridgeRadius);
            const long long dx = pj.x - pi.x, dy = pj.y - pi.y;
            if (dx * dx + dy * dy > (long long)r * r) continue;
            if (AngleAt(pi, paths[i].back(), paths[j].back()) > m_fBridgeAngle) {
                cv::line(skel, pi, pj, cv::Scalar::all(0), 1, cv::LINE_8, 0);
                break;
            }
        }
    }
}

}  // namespace ostrel
