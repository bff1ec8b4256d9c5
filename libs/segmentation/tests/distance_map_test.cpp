/*
 * Holds DistanceMap to cv::distanceTransform with the L2 metric and a 3 x 3 mask: the same 32-bit
 * floats, byte for byte. The test first gathers named masks, from single pixels to random ellipses
 * and a region of a larger image, then passes each to one comparison helper, so a failure reports
 * the mask's name.
 */
#include "distance_map.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace ostrel;

namespace {

// Bit for bit: the engine compares these values for equality.
void ExpectSameAsOpenCv(const cv::Mat& mask, const std::string& name) {
    cv::Mat expected, got;
    cv::distanceTransform(mask, expected, cv::DIST_L2, 3, CV_32F);
    DistanceMap(mask, got);
    ASSERT_EQ(got.type(), CV_32FC1) << name;
    ASSERT_EQ(got.size(), mask.size()) << name;
    // memcmp reads the whole result as one block, so type and size must have been asserted before
    // it.
    EXPECT_EQ(0, std::memcmp(expected.data, got.data, expected.total() * sizeof(float))) << name;
}

}  // namespace

TEST(DistanceMap, GivesOpenCvValuesOnEdgeCasesAndRandomShapes) {
    std::vector<std::pair<std::string, cv::Mat>> masks = {
        {"one shape pixel", cv::Mat(1, 1, CV_8UC1, cv::Scalar::all(255))},
        {"one background pixel", cv::Mat(1, 1, CV_8UC1, cv::Scalar::all(0))},
        {"all shape, no background", cv::Mat(40, 70, CV_8UC1, cv::Scalar::all(255))},
        {"one row", cv::Mat(1, 50, CV_8UC1, cv::Scalar::all(255))},
        {"one column", cv::Mat(50, 1, CV_8UC1, cv::Scalar::all(255))},
    };
    // One zero at column 20 gives the row some background; the column mask keeps none.
    masks[3].second.at<uchar>(0, 20) = 0;
    std::mt19937 rng(11);
    for (int k = 0; k < 40; ++k) {
        const int w = 2 + (int)(rng() % 300), h = 2 + (int)(rng() % 300);
        cv::Mat m = cv::Mat::zeros(h, w, CV_8UC1);
        // Fill values run from 1 to 255, so a shape pixel is any nonzero value, not just 255.
        for (int i = 0; i < 6; ++i)
            cv::ellipse(m, cv::Point((int)(rng() % w), (int)(rng() % h)), cv::Size(1 + (int)(rng() % 120), 1 + (int)(rng() % 120)),
                        (double)(rng() % 180), 0, 360, cv::Scalar::all(1 + rng() % 255), -1);
        if (k % 3 == 0) cv::bitwise_not(m, m);  // shape reaching the border
        masks.push_back({"random " + std::to_string(k), m});
    }
    // A region of a larger image: rows that are not contiguous.
    cv::Mat big(300, 300, CV_8UC1, cv::Scalar::all(255));
    cv::circle(big, cv::Point(150, 150), 40, cv::Scalar::all(0), -1);
    // The region shares the pixels of big: 200 wide, but its rows lie 300 bytes apart.
    masks.push_back({"region", big(cv::Rect(37, 20, 200, 250))});
    for (const auto& [name, mask] : masks) ExpectSameAsOpenCv(mask, name);
}
