#include "thin_bitmap.h"

#include "common/records.h"
#include "parallel.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <memory>


namespace ostrel {

const int kThinTable[256] = {
    0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1,  //
    1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,  //
    0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1,  //
    1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,  //
    1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 1, 1, 1, 0, 1,  //
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1,  //
    1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,  //
    0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 0, 1, 1, 1, 0, 1,  //
    1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,  //
    1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
    1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0,  //
    1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 1, 1, 1, 0, 0,  //
    1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0,  //
};

namespace {

// Below this many pixels a sweep runs on the calling thread alone: starting threads would cost
// more than they save.
constexpr long long kParallelPixels = 1 << 18;

int SweepThreads(const cv::Mat& image) {
    return (long long)image.rows * image.cols >= kParallelPixels ? WorkerThreads() : 1;
}

int TeamSize(const cv::Mat& image, WorkerTeam* team) {
    return team && (long long)image.rows * image.cols >= kParallelPixels ? team->Size() : 1;
}

// Columns x0 .. x1 - 1 of one row, left to right, in place. skip carries "the pixel after a
// removal is not visited" from one call to the next.
int SweepRowSpan(const uchar* prev, uchar* cur, const uchar* next, int x0, int x1, bool& skip, const int* table) {
    int removed = 0;
    for (int x = x0; x < x1; ++x) {
        if (skip) {
            skip = false;
            continue;
        }
        if (cur[x] != 0 || (cur[x - 1] == 0 && cur[x + 1] == 0)) continue;
        const int code = (prev[x - 1] & 1) | (prev[x] & 2) | (prev[x + 1] & 4) | (cur[x - 1] & 8) | (cur[x + 1] & 16) |
                         (next[x - 1] & 32) | (next[x] & 64) | (next[x + 1] & 128);
        if (table[code]) {
            cur[x] = 255;
            skip = true;
            ++removed;
        }
    }
    return removed;
}

// The neighbourhood code seen in the transposed image, turned into the code of the same pixel in
// the image itself: N and W, NE and SW, E and S trade places.
int TransposedCode(int c) {
    auto bit = [c](int b) { return (c & b) != 0; };
    return (bit(1) ? 1 : 0) | (bit(8) ? 2 : 0) | (bit(32) ? 4 : 0) | (bit(2) ? 8 : 0) | (bit(64) ? 16 : 0) |
           (bit(4) ? 32 : 0) | (bit(16) ? 64 : 0) | (bit(128) ? 128 : 0);
}

}  // namespace

// A row's result depends on the final row above it, so rows are not independent. Bands of rows
// are swept at the same time, each assuming the row above it unchanged; then, band by band from
// the top, the first rows are swept again from the saved image with the true row above until a
// row comes out as it already is: from there on the band saw exactly what the one-thread sweep
// shows it.
int ThinRowSweep(cv::Mat& image, const int table[256], WorkerTeam* team) {
    CV_Assert(image.type() == CV_8UC1);
    const int rows = image.rows, cols = image.cols;
    if (rows < 3 || cols < 3) return 0;
    const int threads = TeamSize(image, team);
    const int inner = rows - 2;
    const int bands = std::min(inner, threads * 4);
    if (threads <= 1 || bands < 2) {
        int removed = 0;
        for (int y = 1; y <= rows - 2; ++y) {
            bool skip = false;
            removed += SweepRowSpan(image.ptr<uchar>(y - 1), image.ptr<uchar>(y), image.ptr<uchar>(y + 1), 1, cols - 1,
                                    skip, table);
        }
        return removed;
    }
    const cv::Mat before = image.clone();
    std::vector<int> removedInRow(rows, 0);
    auto bandStart = [&](int b) { return 1 + (int)((long long)inner * b / bands); };

    team->Run(bands, [&](int b) {
        const int y0 = bandStart(b), y1 = bandStart(b + 1);
        for (int y = y0; y < y1; ++y) {
            const uchar* prev = y == y0 ? before.ptr<uchar>(y - 1) : image.ptr<uchar>(y - 1);
            const uchar* next = y == y1 - 1 ? before.ptr<uchar>(y + 1) : image.ptr<uchar>(y + 1);
            bool skip = false;
            removedInRow[y] = SweepRowSpan(prev, image.ptr<uchar>(y), next, 1, cols - 1, skip, table);
        }
    });

    std::vector<uchar> redo(cols);
    for (int b = 1; b < bands; ++b) {
        const int y0 = bandStart(b), y1 = bandStart(b + 1);
        for (int y = y0; y < y1; ++y) {
            std::copy_n(before.ptr<uchar>(y), cols, redo.data());
            bool skip = false;
            const int count =
                SweepRowSpan(image.ptr<uchar>(y - 1), redo.data(), before.ptr<uchar>(y + 1), 1, cols - 1, skip, table);
            uchar* row = image.ptr<uchar>(y);
            if (std::equal(redo.begin(), redo.end(), row)) break;
            std::copy(redo.begin(), redo.end(), row);
            removedInRow[y] = count;
        }
    }
    int removed = 0;
    for (int v : removedInRow) removed += v;
    return removed;
}

// The column sweep is the row sweep of the transposed image with the table read in the
// transposed neighbourhood; rows stay contiguous in memory.
int ThinColumnSweep(cv::Mat& image, const int table[256], cv::Mat& scratch, WorkerTeam* team) {
    CV_Assert(image.type() == CV_8UC1);
    if (image.rows < 3 || image.cols < 3) return 0;
    int transposed[256];
    for (int c = 0; c < 256; ++c) transposed[c] = table[TransposedCode(c)];
    cv::transpose(image, scratch);
    const int removed = ThinRowSweep(scratch, transposed, team);
    if (removed) cv::transpose(scratch, image);
    return removed;
}

cv::Mat ThinColumnPass(cv::Mat& image, const int table[256]) {
    WorkerTeam team(SweepThreads(image));
    cv::Mat scratch;
    ThinColumnSweep(image, table, scratch, &team);
    return image.clone();
}

cv::Mat ThinRowPass(cv::Mat& image, const int table[256]) {
    WorkerTeam team(SweepThreads(image));
    ThinRowSweep(image, table, &team);
    return image.clone();
}

// ---- CThinBitmap ------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CThinBitmap, CObject)

CThinBitmap::CThinBitmap() : m_nRounds(0) {}
CThinBitmap::~CThinBitmap() = default;

void CThinBitmap::ThinLoop(const cv::Mat& image, WorkerTeam* team) {
    CV_Assert(image.type() == CV_8UC1);
    m_nRounds = 0;
    m_Paths.clear();
    m_Image = image.clone();
    m_Junctions = cv::Mat::zeros(image.size(), CV_8UC1);
    cv::Mat scratch;
    // A round ends the loop when its row sweep removed nothing, whatever its column sweep did.
    int removed;
    do {
        ++m_nRounds;
        ThinColumnSweep(m_Image, kThinTable, scratch, team);
        removed = ThinRowSweep(m_Image, kThinTable, team);
    } while (removed != 0);
}

void CThinBitmap::Thin(const cv::Mat& image, int) {
    WorkerTeam team(SweepThreads(image));
    ThinLoop(image, &team);
    BreakAtJunctions(&team);
    TraceBranches(m_nRounds);
}

void CThinBitmap::ThinAndPrune(const cv::Mat& image, int, int minLength) {
    WorkerTeam team(SweepThreads(image));
    ThinLoop(image, &team);
    BreakAtJunctions(&team);
    TraceBranches(minLength);
}

void CThinBitmap::BreakAtJunctions() { BreakAtJunctions(nullptr); }

void CThinBitmap::BreakAtJunctions(WorkerTeam* team) {
    const int rows = m_Image.rows, cols = m_Image.cols;
    if (rows < 3 || cols < 3) return;

    // A skeleton pixel where three or more branches leave is a junction. Each row writes only its
    // own marks.
    auto markRow = [&](int y) {
        const uchar* up = m_Image.ptr<uchar>(y - 1);
        const uchar* row = m_Image.ptr<uchar>(y);
        const uchar* down = m_Image.ptr<uchar>(y + 1);
        uchar* mark = m_Junctions.ptr<uchar>(y);
        for (int x = 1; x <= cols - 2; ++x) {
            if (row[x] != 0) continue;
            // NW, N, NE, E, SE, S, SW, W and round to NW again.
            const uchar ring[9] = {up[x - 1], up[x], up[x + 1], row[x + 1], down[x + 1], down[x], down[x - 1], row[x - 1],
                                   up[x - 1]};
            int leaving = 0;
            for (int k = 0; k < 8; ++k)
                if (ring[k] == 0 && ring[k + 1] != 0) ++leaving;
            if (leaving >= 3) mark[x] = 255;
        }
    };
    const int threads = TeamSize(m_Image, team);
    if (threads > 1) {
        const int bands = threads * 4;
        const auto bandStart = [&](int b) { return 1 + (int)((long long)(rows - 2) * b / bands); };
        team->Run(bands, [&](int b) {
            for (int y = bandStart(b); y < bandStart(b + 1); ++y) markRow(y);
        });
    } else {
        for (int y = 1; y <= rows - 2; ++y) markRow(y);
    }

    // Neighbouring marks merge into one, first along the row, then down the column. Later pixels
    // of the scan see the changes, so this stays one sweep.
    for (int y = 0; y <= rows - 3; ++y) {
        for (int x = 0; x <= cols - 3; ++x) {
            uchar* row = m_Junctions.ptr<uchar>(y);
            if (row[x] == 0) continue;
            int sum = 0, count = 0;
            for (int k = 0; k < 3; ++k)
                if (row[x + k]) {
                    sum += x + k;
                    ++count;
                }
            const int mx = sum / count;
            row[x] = row[x + 1] = row[x + 2] = 0;
            row[mx] = 255;

            uchar* below1 = m_Junctions.ptr<uchar>(y + 1);
            uchar* below2 = m_Junctions.ptr<uchar>(y + 2);
            sum = 0;
            count = 0;
            if (mx == x) {
                sum += y;
                ++count;
            }
            if (below1[x]) {
                sum += y + 1;
                ++count;
            }
            if (below2[x]) {
                sum += y + 2;
                ++count;
            }
            if (count) {
                const int my = sum / count;
                row[x] = below1[x] = below2[x] = 0;
                m_Junctions.ptr<uchar>(my)[x] = 255;
            }
        }
    }

    // Everything within one pixel of a mark becomes background: the branches come apart there.
    cv::Mat dilated;
    cv::morphologyEx(m_Junctions, dilated, cv::MORPH_DILATE, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)),
                     cv::Point(-1, -1), 1, cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
    cv::bitwise_or(m_Image, dilated, m_Image);
}

namespace {

// The first junction mark at Chebyshev distance 2 around p, in the fixed search order.
bool FindMarkAround(const cv::Mat& marks, cv::Point p, cv::Point& found) {
    const int x = p.x, y = p.y;
    if (!(1 < x && x < marks.cols - 2 && 1 < y && y < marks.rows - 2)) return false;
    static const int ring[16][2] = {{-2, -2}, {-1, -2}, {0, -2}, {1, -2}, {2, -2}, {-2, 2}, {-1, 2}, {0, 2},
                                    {1, 2},   {2, 2},   {-2, -1}, {2, -1}, {-2, 0}, {2, 0}, {-2, 1}, {2, 1}};
    for (const auto& d : ring) {
        if (marks.at<uchar>(y + d[1], x + d[0])) {
            found = cv::Point(x + d[0], y + d[1]);
            return true;
        }
    }
    return false;
}

}  // namespace

void CThinBitmap::TraceBranches(int limit) {
    m_Paths.clear();
    if (m_Image.empty()) return;
    cv::Mat inverted = ~m_Image;
    std::vector<std::vector<cv::Point>> contours;
    cv::findContours(inverted, contours, cv::RETR_LIST, cv::CHAIN_APPROX_NONE, cv::Point(0, 0));

    // The contour of a one-pixel branch runs out and back: half of it, from a tip, is the branch.
    std::vector<std::list<cv::Point>> paths;
    for (const auto& C : contours) {
        const int N = (int)C.size(), n = N / 2;
        int tip = -1;
        for (int i = 1; i <= N - 2; ++i) {
            if (C[i - 1] == C[i + 1]) {
                tip = i;
                break;
            }
        }
        if (tip >= 0) {
            if (n > 2) {
                const int a = tip < n ? tip : tip - n;
                paths.emplace_back(C.begin() + a, C.begin() + a + n + 1);
            }
        } else if (N >= 6) {
            paths.emplace_back(C.begin(), C.begin() + n);
        }
    }

    // Ends cut off at a junction reach back to its mark through the midpoint.
    for (std::list<cv::Point>& path : paths) {
        const cv::Point first = path.front(), last = path.back();
        cv::Point J;
        if (FindMarkAround(m_Junctions, first, J)) {
            path.push_front(cv::Point((first.x + J.x) / 2, (first.y + J.y) / 2));
            path.push_front(J);
        }
        if (FindMarkAround(m_Junctions, last, J)) {
            path.push_back(cv::Point((last.x + J.x) / 2, (last.y + J.y) / 2));
            path.push_back(J);
        }
    }

    for (auto& path : paths) {
        const bool between = m_Junctions.at<uchar>(path.front()) && m_Junctions.at<uchar>(path.back());
        if (between || (int)path.size() - 2 > limit) m_Paths.push_back(std::move(path));
    }
}

CComplexline* NewSkeletonLine(const std::list<cv::Point>& path) {
    std::unique_ptr<CComplexline> line(new CComplexline);
    for (const cv::Point& p : path) line->m_listPoint.AddTail(CTPoint(p.x, p.y));
    return line.release();
}

void CThinBitmap::GetSkeletonLines(CObList& out) {
    for (const auto& path : m_Paths) {
        std::unique_ptr<CComplexline> line(NewSkeletonLine(path));
        out.AddTail(line.get());
        line.release();
    }
}

}  // namespace ostrel
