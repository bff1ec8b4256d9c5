#include "ostrel/skeleton_lines.h"

#include "export_guard.h"
#include "quorith/quorith.h"
#include "skeleton_resort.h"
#include "thin_bitmap.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

using namespace ostrel;

namespace {

// Rounds a working-size length that may be far out of range.
int ClampedInt(double v) { return g_FloatToInt(std::clamp(v, -1e9, 1e9)); }

// Open lines from pixel paths, fitted in design units of the working size; empty paths give none.
OwnedLines FittedLines(const std::vector<PixelPath>& paths, const RasterFrame& frame) {
    OwnedLines lines;
    for (const PixelPath& path : paths) {
        if (path.empty()) continue;
        std::unique_ptr<CComplexline> line(NewSkeletonLine(path));
        FitPixelLine(*line, frame, 0);
        lines.push_back(std::move(line));
    }
    return lines;
}

// For every path that is not empty, in order, whether its first and its last pixel touch
// another path (an end at a junction rather than a free end of a spur).
std::vector<std::pair<bool, bool>> JoinedEnds(const std::vector<PixelPath>& paths, const RasterFrame& frame) {
    cv::Mat1i owner(frame.height, frame.width, -1);  // path index, -2 where paths share a pixel
    const auto inside = [&](const cv::Point& p) { return p.x >= 0 && p.y >= 0 && p.x < owner.cols && p.y < owner.rows; };
    for (size_t i = 0; i < paths.size(); ++i)
        for (const cv::Point& p : paths[i]) {
            if (!inside(p)) continue;
            int& o = owner(p);
            o = (o == -1 || o == (int)i) ? (int)i : -2;
        }
    const auto joined = [&](const cv::Point& e, int self) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const cv::Point q(e.x + dx, e.y + dy);
                if (inside(q) && owner(q) != -1 && owner(q) != self) return true;
            }
        return false;
    };
    std::vector<std::pair<bool, bool>> ends;
    for (size_t i = 0; i < paths.size(); ++i)
        if (!paths[i].empty()) ends.emplace_back(joined(paths[i].front(), (int)i), joined(paths[i].back(), (int)i));
    return ends;
}

}  // namespace

int g_GetSkeletonLine(CTypedPtrList<CObList, CComplexline*>& lines, int n, int filter, int minLength,
                      CTypedPtrList<CObList, CComplexline*>& out) {
    return Guarded(
        [&]() -> int {
            const LineSet src = Collect(lines);
            if (src.empty() || n < 1 || !AllInRange(src)) return 0;
            OwnedLines copies;
            for (CComplexline* line : src) copies.push_back(CopyLine(*line, false));
            const LineSet work = Raw(copies);
            double scale;
            if (!NormalizeLineSet(work, n, scale)) return 0;
            const CRect working = GetLineSetBounds(work);
            SunkenLines records = BuildSunkenLines(work);
            RasterFrame frame;
            if (!MakeRasterFrame(records, frame)) return 0;

            // Shapes black on white, holes white.
            cv::Mat image(frame.height, frame.width, CV_8UC1, cv::Scalar::all(255));
            const PolygonSet polygons = BuildPolygons(records, frame);
            if (!polygons.empty()) cv::fillPoly(image, polygons, cv::Scalar::all(0), cv::LINE_4, 0, cv::Point(0, 0));
            CleanMask(image, true, true);

            CThinBitmap thin;
            thin.Thin(image, 0);
            CSkeletonResort resort(frame.width, frame.height, 0, frame.height, 4, 10, 10);
            const std::vector<NodePtr> nodes = resort.BuildNodes(thin.m_Paths);
            const std::vector<PixelPath> paths = resort.Resort(thin.m_Paths, nodes, 0);
            OwnedLines result = FittedLines(paths, frame);

            if (filter) {
                // A short line stays only between two junctions; a short spur with a free end is
                // noise of the thinning.
                const std::vector<std::pair<bool, bool>> joined = JoinedEnds(paths, frame);
                const double shortLimit = 10.0 * minLength;
                OwnedLines kept;
                for (size_t i = 0; i < result.size(); ++i) {
                    const double length = g_GetPolylineLength(result[i]->m_listPoint);
                    if (length < 1000) continue;
                    if (length < shortLimit && !(joined[i].first && joined[i].second)) continue;
                    kept.push_back(std::move(result[i]));
                }
                result = std::move(kept);
            }
            RestoreLineSet(Raw(result), scale, working);
            AppendOwned(out, result);
            return 1;
        },
        0);
}

int g_GetComplexLineSkeletonLine(CList<CComplexline*, CComplexline*>& outer, CList<CComplexline*, CComplexline*>& holes,
                                 CTypedPtrList<CObList, CComplexline*>& guides, int penFactor, int prune,
                                 CTypedPtrList<CObList, CComplexline*>& out) {
    return Guarded(
        [&]() -> int {
            const LineSet srcOuter = Collect(outer), srcHoles = Collect(holes), srcGuides = Collect(guides);
            if (srcOuter.empty() || !AllInRange(srcOuter) || !AllInRange(srcHoles) || !AllInRange(srcGuides)) return 0;

            // Copies marked by role: 2 guide, 0 outer, 1 hole.
            OwnedLines copies;
            const std::pair<const LineSet*, BYTE> roles[] = {{&srcGuides, 2}, {&srcOuter, 0}, {&srcHoles, 1}};
            for (const auto& [set, role] : roles) {
                for (CComplexline* line : *set) {
                    copies.push_back(CopyLine(*line, false));
                    copies.back()->m_bHole = role;
                }
            }
            const LineSet work = Raw(copies);
            double scale;
            if (!NormalizeLineSet(work, 5, scale)) return 0;
            const CRect working = GetLineSetBounds(work);
            SunkenLines records = BuildSunkenLines(work);
            RasterFrame frame;
            if (!MakeRasterFrame(records, frame)) return 0;
            PolygonSet byRole[3];
            for (const auto& rec : records) {
                if (rec->m_Points.IsEmpty() || rec->m_bHole > 2) continue;
                byRole[rec->m_bHole].push_back(PixelPolyline(*rec, frame));
            }

            cv::Mat image(frame.height, frame.width, CV_8UC1, cv::Scalar::all(255));
            if (!byRole[0].empty()) cv::fillPoly(image, byRole[0], cv::Scalar::all(0), cv::LINE_4, 0, cv::Point(0, 0));
            if (!byRole[1].empty()) cv::fillPoly(image, byRole[1], cv::Scalar::all(255), cv::LINE_4, 0, cv::Point(0, 0));
            // The guides are cut out of the region as white strokes; no pen, no strokes.
            if (penFactor >= 1 && !byRole[2].empty()) {
                const int pen = std::max(1, ClampedInt(41.0 / scale / (400.0 / penFactor)));
                cv::polylines(image, byRole[2], false, cv::Scalar::all(255), pen, cv::LINE_8, 0);
            }
            CleanMask(image, true, false);

            CThinBitmap thin;
            thin.ThinAndPrune(image, 0, ClampedInt(prune / scale));
            OwnedLines result = FittedLines(thin.m_Paths, frame);
            RestoreLineSet(Raw(result), scale, working);
            AppendOwned(out, result);
            return 1;
        },
        0);
}

int g_SortlistOfPrimitivePath(CList<CSortPrimitivePath*, CSortPrimitivePath*>&) { return 1; }
