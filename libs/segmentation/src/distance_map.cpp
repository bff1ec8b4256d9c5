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

    // Top down, each row left to right; the fixed-point values are kept in the output's memory
    // (copied in and out by bytes, as the floats will be written over them). Outside the image
    // every value is far.
    auto load = [](const float* at) {
        uint32_t v;
        std::memcpy(&v, at, sizeof v);
        return v;
    };
    auto store = [](float* at, uint32_t v) { std::memcpy(at, &v, sizeof v); };
    for (int y = 0; y < rows; ++y) {
        const uchar* s = mask.ptr<uchar>(y);
        const float* up = y > 0 ? dist.ptr<float>(y - 1) : nullptr;
        float* cur = dist.ptr<float>(y);
        uint32_t left = kFar;
        for (int x = 0; x < cols; ++x) {
            uint32_t t0 = 0;
            if (s[x]) {
                if (up) {
                    t0 = (x > 0 ? load(up + x - 1) : kFar) + diagonal;
                    t0 = std::min(t0, load(up + x) + straight);
                    t0 = std::min(t0, (x + 1 < cols ? load(up + x + 1) : kFar) + diagonal);
                } else {
                    t0 = kFar + straight;
                }
                t0 = std::min(t0, left + straight);
            }
            store(cur + x, t0);
            left = t0;
        }
    }

    // Bottom up, each row right to left, turning each row into distances once it is final; the
    // final values of the row below are kept in a row of their own, with a far border.
    std::vector<uint32_t> rowA((size_t)cols + 2, kFar), rowB((size_t)cols + 2, kFar);
    uint32_t* below = rowA.data() + 1;
    uint32_t* next = rowB.data() + 1;
    for (int y = rows - 1; y >= 0; --y) {
        float* d = dist.ptr<float>(y);
        uint32_t right = kFar;
        for (int x = cols - 1; x >= 0; --x) {
            uint32_t t0 = load(d + x);
            if (t0 > straight) {
                t0 = std::min(t0, below[x + 1] + diagonal);
                t0 = std::min(t0, below[x] + straight);
                t0 = std::min(t0, below[x - 1] + diagonal);
                t0 = std::min(t0, right + straight);
            }
            next[x] = right = t0;
            d[x] = (float)std::min(t0, kMax) * scale;
        }
        std::swap(below, next);
    }
}

}  // namespace ostrel
