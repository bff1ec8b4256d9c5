/*
 * Base of the raster engine: default settings, a parallel loop that hands a task's exception to
 * its caller, and the reuse of image memory between steps. The two map lookups answer 0 and false
 * for a pixel outside the map, so callers may probe past the border. GetTwainlines reads what
 * BuildColumns left in m_Columns and adds each origin to bring the points into the parent's image;
 * before that step it appends nothing.
 */
#include "segment_bitmap.h"

#include "parallel.h"

#include <exception>
#include <mutex>

namespace ostrel {

void ParallelForSafe(int count, int threads, const std::function<void(int)>& task) {
    std::exception_ptr error;
    std::mutex guard;
    ParallelFor(count, threads, [&](int i) {
        try {
            task(i);
        } catch (...) {
            std::lock_guard<std::mutex> lock(guard);
            // Tasks can fail on several threads at once; under the lock the first exception is
            // kept and later ones are dropped.
            if (!error) error = std::current_exception();
        }
    });
    if (error) std::rethrow_exception(error);
}

CSegmentBitmap::CSegmentBitmap()
    : m_nMinRidge(4),
      m_nLimitLow(-999),
      m_fRatio(0.4f),
      m_nSpan(10),
      m_nPieceMargin(4),
      m_nMaxDistance(0),
      m_nBridgeRadius(10),
      m_nLimitInit(-1000),
      m_nSteps(5),
      m_bRefineCuts(true),
      m_fBridgeAngle(2.8797932f),
      m_fCornerAngle(2.6179938f),
      m_fStraightAngle(2.8797932f),
      m_fCutRadius(1.5f),
      m_fCutReach(2.0f),
      m_fSpurRatio(1.8f),
      m_fEndRatio(2.0f) {}

CSegmentBitmap::~CSegmentBitmap() = default;

int CSegmentBitmap::Threads() const { return m_nThreads > 0 ? m_nThreads : WorkerThreads(); }

cv::Mat TakeMemory(cv::Mat& from, int rows, int cols, int type) {
    cv::Mat image;
    // Only the pixel count must match, not the shape: a 100 x 40 buffer serves an 80 x 50 image.
    if (rows > 0 && cols > 0 && !from.empty() && from.type() == type && from.isContinuous() &&
        from.total() == (size_t)rows * (size_t)cols)
        image = from.reshape(1, rows);
    else
        image.create(rows, cols, type);
    from.release();
    return image;
}

cv::Mat CSegmentBitmap::TakeScratch(int rows, int cols) { return TakeMemory(m_Scratch, rows, cols, CV_8UC1); }

int CSegmentBitmap::DistAt(const cv::Point& p) const {
    if (p.x < 0 || p.y < 0 || p.x >= m_Distance.cols || p.y >= m_Distance.rows) return 0;
    return (int)m_Distance.at<float>(p);
}

bool CSegmentBitmap::IsJunction(const cv::Point& p) const {
    if (p.x < 0 || p.y < 0 || p.x >= m_JunctionMap.cols || p.y >= m_JunctionMap.rows) return false;
    return m_JunctionMap.at<uchar>(p) != 0;
}

int CSegmentBitmap::GetTwainlines(CTypedPtrList<CObList, CTwainline*>& out) {
    for (const SColumnPiece& col : m_Columns) {
        auto line = std::make_unique<CTwainline>();
        const std::pair<const std::vector<cv::Point>*, CList<CTPoint, CTPoint>*> lists[] = {
            {&col.m_Rail1, &line->m_listRail1}, {&col.m_Rail2, &line->m_listRail2}, {&col.m_Cross, &line->m_listDirection}};
        for (const auto& [from, to] : lists)
            for (const cv::Point& p : *from) to->AddTail(CTPoint(p.x + col.m_ptOrigin.x, p.y + col.m_ptOrigin.y));
        // The list gets the pointer before ownership is released, so a throw while adding still
        // frees the line.
        out.AddTail(line.get());
        line.release();
    }
    return (int)m_Columns.size();
}

}  // namespace ostrel
