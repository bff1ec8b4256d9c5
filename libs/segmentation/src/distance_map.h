// The distance map of a mask: for every shape pixel (not 0) the distance to the nearest
// background pixel by the 3 x 3 chamfer in 16-bit fixed point (0.955 a step, 1.3693 a diagonal),
// value for value what cv::distanceTransform gives with DIST_L2 and mask size 3.
#pragma once

#include <opencv2/core.hpp>

namespace ostrel {

// mask: CV_8UC1. dist becomes CV_32FC1 of the mask's size; both passes run in its own memory
// (plus two rows), where OpenCV first fills a second whole-image buffer of the same size.
void DistanceMap(const cv::Mat& mask, cv::Mat& dist);

}  // namespace ostrel
