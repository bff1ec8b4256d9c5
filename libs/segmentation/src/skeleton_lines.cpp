/*
 * Turns closed outlines into open centre lines by way of a bitmap. Both skeleton functions copy
 * their input lines, bring the copies to a working size, paint them black on a white image, clean
 * and thin it, fit lines to the pixel paths, then scale the result back and append it to the
 * output list. One re-sorts the paths and can filter short lines; the other cuts guide strokes out
 * of the region and prunes. The working bounds must be taken after normalizing, since restoring
 * needs them together with the scale.
 */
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
        // Owned before the fit, so an exception there still frees the line.
        std::unique_ptr<CComplexline> line(NewSkeletonLine(path));
        FitPixelLine(*line, frame, 0);
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace

int g_GetSkeletonLine(CTypedPtrList<CObList, CComplexline*>& lines, int n, int filter, int minLength,
                      CTypedPtrList<CObList, CComplexline*>& out) {
    return Guarded(
        [&]() -> int {
            const LineSet src = Collect(lines);
            // An early return of 0 leaves the output list as it was, because appending comes last.
            // A return of 1 can still mean that nothing was added, for instance when the filter
            // drops every line.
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
            // All polygons go into one call, so the even-odd rule applies across them: a pixel
            // inside both an outline and its hole is crossed twice and stays 255.
            if (!polygons.empty()) cv::fillPoly(image, polygons, cv::Scalar::all(0), cv::LINE_4, 0, cv::Point(0, 0));
            CleanMask(image, true, true);

            CThinBitmap thin;
            thin.Thin(image, 0);
            CSkeletonResort resort(frame.width, frame.height, 0, frame.height, 4, 10, 10);
            const std::vector<NodePtr> nodes = resort.BuildNodes(thin.m_Paths);
            OwnedLines result = FittedLines(resort.Resort(thin.m_Paths, nodes, 0), frame);

            if (filter) {
                // Lines under 1 mm go; lines under ten times the minimum length stay only when both
                // their end nodes are marked 2 or more.
                const double shortLimit = 10.0 * minLength;
                // Lengths are compared before the scale is restored, so the limits are in working
                // units. With minLength 300 the limit is 3000: a line of 900 goes, one of 2000
                // needs both marks, one of 3000 stays. At minLength 100 or less the marks are
                // never consulted.
                std::erase_if(result, [&](const std::unique_ptr<CComplexline>& line) {
                    const double length = g_GetPolylineLength(line->m_listPoint);
                    if (length < 1000) return true;
                    if (length >= shortLimit) return false;
                    // Read as signed, so a byte of 255 becomes -1 and counts as unmarked.
                    const auto marked = [](const CTPoint& p) { return (signed char)p.bSelect >= 2; };
                    return !(marked(line->m_listPoint.GetHead()) && marked(line->m_listPoint.GetTail()));
                });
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
            // The role is also the index into the polygon sets further down.
            const std::pair<const LineSet*, BYTE> roles[] = {{&srcGuides, 2}, {&srcOuter, 0}, {&srcHoles, 1}};
            for (const auto& [set, role] : roles) {
                for (CComplexline* line : *set) {
                    copies.push_back(CopyLine(*line, false));
                    copies.back()->m_bHole = role;
                }
            }
            const LineSet work = Raw(copies);
            double scale;
            // Guides, outers and holes are normalized as one set, so they share a scale and stay
            // aligned.
            if (!NormalizeLineSet(work, 5, scale)) return 0;
            const CRect working = GetLineSetBounds(work);
            SunkenLines records = BuildSunkenLines(work);
            RasterFrame frame;
            if (!MakeRasterFrame(records, frame)) return 0;
            PolygonSet byRole[3];
            for (const auto& rec : records) {
                // A role above 2 would index past the three sets.
                if (rec->m_Points.IsEmpty() || rec->m_bHole > 2) continue;
                byRole[rec->m_bHole].push_back(PixelPolyline(*rec, frame));
            }

            cv::Mat image(frame.height, frame.width, CV_8UC1, cv::Scalar::all(255));
            if (!byRole[0].empty()) cv::fillPoly(image, byRole[0], cv::Scalar::all(0), cv::LINE_4, 0, cv::Point(0, 0));
            // Painted after the outers; in the reverse order the outers would fill the holes
            // again.
            if (!byRole[1].empty()) cv::fillPoly(image, byRole[1], cv::Scalar::all(255), cv::LINE_4, 0, cv::Point(0, 0));
            // The guides are cut out of the region as white strokes; no pen, no strokes.
            if (penFactor >= 1 && !byRole[2].empty()) {
                // The width grows with penFactor and shrinks with scale: penFactor 100 at scale
                // 0.25 gives 164 / 4 = 41 pixels. penFactor 1 at scale 1 gives about 0.1, raised
                // to 1 because a stroke needs a positive thickness.
                const int pen = std::max(1, ClampedInt(41.0 / scale / (400.0 / penFactor)));
                cv::polylines(image, byRole[2], false, cv::Scalar::all(255), pen, cv::LINE_8, 0);
            }
            CleanMask(image, true, false);

            CThinBitmap thin;
            // The prune length is converted to the working size, so 50 at scale 0.5 becomes 100.
            thin.ThinAndPrune(image, 0, ClampedInt(prune / scale));
            OwnedLines result = FittedLines(thin.m_Paths, frame);
            RestoreLineSet(Raw(result), scale, working);
            AppendOwned(out, result);
            return 1;
        },
        0);
}

int g_SortlistOfPrimitivePath(CList<CSortPrimitivePath*, CSortPrimitivePath*>&) { return 1; }
