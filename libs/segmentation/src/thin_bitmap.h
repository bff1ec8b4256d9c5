// Thinning of a black-and-white raster to a one-pixel skeleton, cut into branch paths.
// Shape pixels are 0, background 255; the thinning only ever turns 0 into 255.
#pragma once

#include "ostrel/ostrel_api.h"

#include <opencv2/core.hpp>

#include <list>
#include <memory>
#include <vector>

class CComplexline;

namespace ostrel {

class WorkerTeam;

// 1 where a pixel with that neighbourhood code may be removed. The code has NW 1, N 2, NE 4, W 8,
// E 16, SW 32, S 64, SE 128 set for each background neighbour.
extern const int kThinTable[256];

// The two sub-iterations, in place; each returns the number of pixels it removed. Both define their
// result by one sweep in order (columns left to right, each top to bottom; rows top to bottom,
// each left to right), seeing earlier removals and skipping the pixel after each removal.
int ThinColumnPass(cv::Mat& image, const int table[256]);
int ThinRowPass(cv::Mat& image, const int table[256]);

// The two sub-iterations run again and again over one image: the image is kept together with a
// transposed copy, each sweep's removals made in the other, so the column sweep runs over
// contiguous rows without a transposition per pass. The image must change only through these
// passes while the object lives; each pass returns the number of pixels it removed. spare, when
// it is a continuous 8-bit image of as many pixels, lends its memory to the transposed copy (its
// contents are overwritten), so no fresh whole-image buffer is touched.
class CThinSweeps {
public:
    CThinSweeps(cv::Mat& image, const int table[256], WorkerTeam* team = nullptr, const cv::Mat* spare = nullptr);
    ~CThinSweeps();
    CThinSweeps(const CThinSweeps&) = delete;
    CThinSweeps& operator=(const CThinSweeps&) = delete;

    int ColumnPass();
    int RowPass();

private:
    cv::Mat& m_Image;
    cv::Mat m_Transposed;
    const int* m_Table;
    int m_ColumnTable[256];
    std::unique_ptr<WorkerTeam> m_OwnTeam;
    WorkerTeam* m_Team;
    std::vector<std::vector<int>> m_Removed;
};

class CThinBitmap : public CObject {
    DECLARE_DYNAMIC(CThinBitmap)
public:
    CThinBitmap();
    ~CThinBitmap() override;

    // Thins a copy of image and traces its paths; free branches no longer than the number of
    // rounds are dropped. The int is not used.
    void Thin(const cv::Mat& image, int unused = 0);
    // The same with minLength as the limit for dropping free branches.
    void ThinAndPrune(const cv::Mat& image, int unused, int minLength);
    // Appends one new line per path (pixels, both attribute bytes 0); the caller owns them.
    void GetSkeletonLines(CObList& out);

    void BreakAtJunctions();
    void TraceBranches(int limit);

    int m_nRounds;
    cv::Mat m_Image;
    cv::Mat m_Junctions;
    std::vector<std::list<cv::Point>> m_Paths;

private:
    void ThinLoop(const cv::Mat& image, WorkerTeam* team);
    void BreakAtJunctions(WorkerTeam* team);
};

// A new open line holding the path's pixels.
CComplexline* NewSkeletonLine(const std::list<cv::Point>& path);

}  // namespace ostrel
