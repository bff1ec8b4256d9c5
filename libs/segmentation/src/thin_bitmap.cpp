#include "thin_bitmap.h"

#include "common/records.h"
#include "parallel.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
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

// Below this many pixels a sweep runs on the calling thread alone: handing out the bands would
// cost more than it saves.
constexpr long long kParallelPixels = 1 << 18;

int SweepThreads(const cv::Mat& image) {
    return (long long)image.rows * image.cols >= kParallelPixels ? WorkerThreads() : 1;
}

int TeamSize(const cv::Mat& image, WorkerTeam* team) {
    return team && (long long)image.rows * image.cols >= kParallelPixels ? team->Size() : 1;
}

// First index in [from, to) whose byte is not 0, else to.
int FirstNonZero(const uchar* p, int from, int to) {
    int i = from;
    for (; i + 8 <= to; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        if (word) return i + __builtin_ctzll(word) / 8;
    }
    for (; i < to; ++i)
        if (p[i]) return i;
    return to;
}

// Columns 1 .. cols - 2 of one row, left to right, in place; the removed columns go to removed.
// Only a shape pixel with a background pixel beside it in the row can go, that is the ends of
// the row's shape runs: background runs and the insides of shape runs are passed over whole.
void SweepRow(const uchar* prev, uchar* cur, const uchar* next, int cols, const int* table, std::vector<int>& removed) {
    removed.clear();
    const int x1 = cols - 1;
    int x = 1;
    while (x < x1) {
        if (cur[x] != 0) {
            const void* hit = std::memchr(cur + x, 0, (size_t)(x1 - x));
            if (!hit) break;
            x = (int)((const uchar*)hit - cur);
            continue;
        }
        if (cur[x - 1] == 0 && cur[x + 1] == 0) {
            // The last shape pixel of this run is the next one that can have a background side.
            x = FirstNonZero(cur, x + 2, x1 + 1) - 1;
            continue;
        }
        const int code = (prev[x - 1] & 1) | (prev[x] & 2) | (prev[x + 1] & 4) | (cur[x - 1] & 8) | (cur[x + 1] & 16) |
                         (next[x - 1] & 32) | (next[x] & 64) | (next[x + 1] & 128);
        if (table[code]) {
            cur[x] = 255;
            removed.push_back(x);
            x += 2;  // the pixel after a removal is not visited
        } else {
            ++x;
        }
    }
}

using RowRemovals = std::vector<std::vector<int>>;

// A row as it was before the sweep: the sweep only turns 0 into 255.
void RowBefore(const uchar* now, const std::vector<int>& removed, int cols, std::vector<uchar>& out) {
    out.assign(now, now + cols);
    for (int x : removed) out[x] = 0;
}

// The row sweep (rows top to bottom, each left to right), removals recorded per row.
//
// A row's result depends on the final row above it, so rows are not independent. Bands of rows
// are swept at the same time, each taking the row above it as it was before the sweep; then,
// band by band from the top, the first rows are swept again with the true row above until a row
// comes out as it already is: from there on the band saw exactly what the one-thread sweep shows
// it.
int SweepRows(cv::Mat& image, const int table[256], WorkerTeam* team, RowRemovals& removed) {
    CV_Assert(image.type() == CV_8UC1);
    const int rows = image.rows, cols = image.cols;
    removed.resize(std::max(rows, 0));
    for (auto& r : removed) r.clear();
    if (rows < 3 || cols < 3) return 0;
    const int threads = TeamSize(image, team);
    const int inner = rows - 2;
    const int bands = std::min(inner, threads * 4);
    if (threads <= 1 || bands < 2) {
        for (int y = 1; y <= rows - 2; ++y)
            SweepRow(image.ptr<uchar>(y - 1), image.ptr<uchar>(y), image.ptr<uchar>(y + 1), cols, table, removed[y]);
    } else {
        auto bandStart = [&](int b) { return 1 + (int)((long long)inner * b / bands); };
        // The rows just outside each band, before anything changes.
        std::vector<std::vector<uchar>> above(bands), below(bands);
        for (int b = 0; b < bands; ++b) {
            const uchar* a = image.ptr<uchar>(bandStart(b) - 1);
            const uchar* z = image.ptr<uchar>(bandStart(b + 1));
            above[b].assign(a, a + cols);
            below[b].assign(z, z + cols);
        }
        team->Run(bands, [&](int b) {
            const int y0 = bandStart(b), y1 = bandStart(b + 1);
            for (int y = y0; y < y1; ++y) {
                const uchar* prev = y == y0 ? above[b].data() : image.ptr<uchar>(y - 1);
                const uchar* next = y == y1 - 1 ? below[b].data() : image.ptr<uchar>(y + 1);
                SweepRow(prev, image.ptr<uchar>(y), next, cols, table, removed[y]);
            }
        });
        std::vector<uchar> redo, nextBefore;
        std::vector<int> redoRemoved;
        for (int b = 1; b < bands; ++b) {
            const int y0 = bandStart(b), y1 = bandStart(b + 1);
            for (int y = y0; y < y1; ++y) {
                uchar* row = image.ptr<uchar>(y);
                RowBefore(row, removed[y], cols, redo);
                if (y + 1 == y1)
                    nextBefore = below[b];
                else
                    RowBefore(image.ptr<uchar>(y + 1), removed[y + 1], cols, nextBefore);
                SweepRow(image.ptr<uchar>(y - 1), redo.data(), nextBefore.data(), cols, table, redoRemoved);
                if (redoRemoved == removed[y]) break;
                std::copy(redo.begin(), redo.end(), row);
                removed[y].swap(redoRemoved);
            }
        }
    }
    size_t total = 0;
    for (const auto& r : removed) total += r.size();
    return (int)total;
}

// The neighbourhood code seen in the transposed image, turned into the code of the same pixel in
// the image itself: N and W, NE and SW, E and S trade places.
int TransposedCode(int c) {
    auto bit = [c](int b) { return (c & b) != 0; };
    return (bit(1) ? 1 : 0) | (bit(8) ? 2 : 0) | (bit(32) ? 4 : 0) | (bit(2) ? 8 : 0) | (bit(64) ? 16 : 0) |
           (bit(4) ? 32 : 0) | (bit(16) ? 64 : 0) | (bit(128) ? 128 : 0);
}

// The column sweep is the row sweep of the transposed image with the table read in the
// transposed neighbourhood, so its rows stay contiguous in memory.
struct TransposedTable {
    int entries[256];
    explicit TransposedTable(const int table[256]) {
        for (int c = 0; c < 256; ++c) entries[c] = table[TransposedCode(c)];
    }
};

// Removals found in one orientation, made in the other.
void ApplyTransposed(const RowRemovals& removed, cv::Mat& other) {
    for (int r = 0; r < (int)removed.size(); ++r)
        for (int c : removed[r]) other.at<uchar>(c, r) = 255;
}

}  // namespace

int ThinColumnPass(cv::Mat& image, const int table[256]) { return CThinSweeps(image, table).ColumnPass(); }

int ThinRowPass(cv::Mat& image, const int table[256]) {
    WorkerTeam team(SweepThreads(image));
    RowRemovals removed;
    return SweepRows(image, table, &team, removed);
}

CThinSweeps::CThinSweeps(cv::Mat& image, const int table[256], WorkerTeam* team, const cv::Mat* spare)
    : m_Image(image), m_Table(table), m_Team(team) {
    CV_Assert(image.type() == CV_8UC1);
    const TransposedTable columns(table);
    std::copy(columns.entries, columns.entries + 256, m_ColumnTable);
    if (!m_Team) {
        m_OwnTeam = std::make_unique<WorkerTeam>(SweepThreads(image));
        m_Team = m_OwnTeam.get();
    }
    if (spare && !spare->empty() && !image.empty() && spare->type() == CV_8UC1 && spare->isContinuous() &&
        spare->total() == image.total() && spare->data != image.data)
        m_Transposed = spare->reshape(1, image.cols);
    cv::transpose(m_Image, m_Transposed);
}

CThinSweeps::~CThinSweeps() = default;

int CThinSweeps::ColumnPass() {
    const int count = SweepRows(m_Transposed, m_ColumnTable, m_Team, m_Removed);
    if (count) ApplyTransposed(m_Removed, m_Image);
    return count;
}

int CThinSweeps::RowPass() {
    const int count = SweepRows(m_Image, m_Table, m_Team, m_Removed);
    if (count) ApplyTransposed(m_Removed, m_Transposed);
    return count;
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
    CThinSweeps sweeps(m_Image, kThinTable, team);
    // A round ends the loop when its row sweep removed nothing, whatever its column sweep did.
    for (;;) {
        ++m_nRounds;
        sweeps.ColumnPass();
        if (!sweeps.RowPass()) break;
    }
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
