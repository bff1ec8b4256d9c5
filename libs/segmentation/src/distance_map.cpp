#include "distance_map.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ostrel {

void DistanceMap(const cv::Mat& mask, cv::Mat& dist) {
    CV_Assert(mask.type() == CV_8UC1);
    if (mask.empty()) {
        cv::distanceTransform(mask, dist, cv::DIST_L2, 3, CV_32F);
        return;
    }
    constexpr int kShift = 16;
    constexpr uint32_t kFar = INT_MAX;          // outside the image
    constexpr uint32_t kMax = INT_MAX >> 2;     // the largest value written
    const uint32_t straight = (uint32_t)cvRound(0.955f * (1 << kShift));
    const uint32_t diagonal = (uint32_t)cvRound(1.3693f * (1 << kShift));
    const float scale = 1.0f / (float)(1 << kShift);
    const int rows = mask.rows, cols = mask.cols;
    dist.create(rows, cols, CV_32FC1);
    static_assert(sizeof(float) == sizeof(uint32_t));

    // Rows with one pixel of border either side; a border pixel is far.
    std::vector<uint32_t> rowA((size_t)cols + 2, kFar), rowB((size_t)cols + 2, kFar);
    uint32_t* above = rowA.data() + 1;
    uint32_t* cur = rowB.data() + 1;

    // Top down, each row left to right: the fixed-point values are kept in the output's memory.
    for (int y = 0; y < rows; ++y) {
        const uchar* s = mask.ptr<uchar>(y);
        for (int x = 0; x < cols; ++x) {
            if (!s[x]) {
                cur[x] = 0;
                continue;
            }
            uint32_t t0 = above[x - 1] + diagonal;
            t0 = std::min(t0, above[x] + straight);
            t0 = std::min(t0, above[x + 1] + diagonal);
            t0 = std::min(t0, cur[x - 1] + straight);
            cur[x] = t0;
        }
        std::memcpy(dist.ptr<float>(y), cur, sizeof(uint32_t) * (size_t)cols);
        std::swap(above, cur);
    }

    // Bottom up, each row right to left, turning each row into distances once it is final.
    uint32_t* below = above;
    std::fill(rowA.begin(), rowA.end(), kFar);
    std::fill(rowB.begin(), rowB.end(), kFar);
    for (int y = rows - 1; y >= 0; --y) {
        float* d = dist.ptr<float>(y);
        std::memcpy(cur, d, sizeof(uint32_t) * (size_t)cols);
        for (int x = cols - 1; x >= 0; --x) {
            uint32_t t0 = cur[x];
            if (t0 > straight) {
                t0 = std::min(t0, below[x + 1] + diagonal);
                t0 = std::min(t0, below[x] + straight);
                t0 = std::min(t0, below[x - 1] + diagonal);
                t0 = std::min(t0, cur[x + 1] + straight);
                cur[x] = t0;
            }
            t0 = std::min(t0, kMax);
            d[x] = (float)t0 * scale;
        }
        std::swap(below, cur);
    }
}

}  // namespace ostrel
