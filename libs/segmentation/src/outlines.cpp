/*
 * Turns line sets into pixels for two exports: one traces the outline around the lines, the other
 * writes them as a grey picture file. Both work on flattened copies, fit a raster frame around
 * them and fill the polygons. The outline export first scales to a working size and scales its
 * traced contours back afterwards, while the picture export keeps the lines' own size so that a
 * pixel has a fixed measure. Each changes its target, a list or a file, only in its final step.
 */
#include "ostrel/outlines.h"

#include "export_guard.h"
#include "quorith/quorith.h"

#include <opencv2/imgproc.hpp>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cctype>

using namespace ostrel;

namespace {

// The result owns the copies; pointers taken from it with Raw are good only while it lives.
OwnedLines FlatCopies(const LineSet& lines) {
    OwnedLines copies;
    copies.reserve(lines.size());
    for (CComplexline* line : lines) copies.push_back(CopyLine(*line, true));
    return copies;
}

// The extension of the file name, with its dot; empty when there is none.
std::string ExtensionOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: a.b/c gives an empty string, a/b.PNG gives
    // .PNG.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    return path.substr(dot);
}

// A grey picture in the type its extension names (PNG, BMP, TGA or JPEG, in any case); false for
// any other type.
bool EncodeGrey(const cv::Mat& picture, std::string ext, std::vector<uchar>& bytes) {
    // tolower needs a value that fits unsigned char, hence the parameter type; a plain char may be
    // negative.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return (char)std::tolower(c); });
    // stb reaches its sink through a plain function pointer, so the lambda captures nothing and
    // gets the vector as its context. It may be called several times for one picture, and each
    // call appends.
    stbi_write_func* sink = [](void* context, void* data, int size) {
        const auto* from = static_cast<const uchar*>(data);
        static_cast<std::vector<uchar>*>(context)->insert(static_cast<std::vector<uchar>*>(context)->end(), from,
                                                          from + size);
    };
    // Only the PNG writer is given a row step; the others read the rows back to back, so gaps
    // between rows must be gone.
    const cv::Mat grey = picture.isContinuous() ? picture : picture.clone();
    const int w = grey.cols, h = grey.rows;
    if (ext == ".png") return stbi_write_png_to_func(sink, &bytes, w, h, 1, grey.data, (int)grey.step) != 0;
    if (ext == ".bmp" || ext == ".dib") return stbi_write_bmp_to_func(sink, &bytes, w, h, 1, grey.data) != 0;
    if (ext == ".tga") return stbi_write_tga_to_func(sink, &bytes, w, h, 1, grey.data) != 0;
    if (ext == ".jpg" || ext == ".jpeg" || ext == ".jpe")
        return stbi_write_jpg_to_func(sink, &bytes, w, h, 1, grey.data, 95) != 0;
    return false;
}

}  // namespace

// Draws each line as a filled shape with a thick border, so that shapes which touch or overlap
// merge, and traces the result. The holes found are gaps the shapes enclose, not the holes marked
// in the input.
void g_GetOutlineOflistPoint(CTypedPtrList<CObList, CComplexline*>& in, CTypedPtrList<CObList, CComplexline*>& out,
                             int fitCurves) {
    Guarded(
        [&]() -> int {
            const LineSet src = Collect(in);
            if (src.empty() || !AllInRange(src)) return 0;
            OwnedLines copies = FlatCopies(src);
            const LineSet work = Raw(copies);
            double scale;
            if (!NormalizeLineSetWide(work, 5, scale)) return 0;
            const CRect working = GetLineSetBounds(work);
            SunkenLines records = BuildSunkenLines(work);
            RasterFrame frame;
            if (!MakeRasterFrame(records, frame)) return 0;

            // Each contour filled on its own, so holes fill too; the pen widens every border.
            cv::Mat image = cv::Mat::zeros(frame.height, frame.width, CV_8UC1);
            for (const auto& rec : records) {
                if (rec->m_Points.IsEmpty()) continue;
                // One polygon per call, since fillPoly over several at once works by the even-odd
                // rule and would leave overlaps empty.
                const PolygonSet one{PixelPolyline(*rec, frame)};
                cv::polylines(image, one, true, cv::Scalar::all(255), 8, cv::LINE_8, 0);
                cv::fillPoly(image, one, cv::Scalar::all(255), cv::LINE_8, 0, cv::Point(0, 0));
            }
            std::vector<std::vector<cv::Point>> contours;
            std::vector<cv::Vec4i> hierarchy;
            cv::findContours(image, contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_SIMPLE, cv::Point(0, 0));

            OwnedLines result;
            for (size_t i = 0; i < contours.size(); ++i) {
                std::vector<cv::Point> approx;
                // The tolerance is ten pixels, so smaller steps and bumps are gone before any
                // curve is fitted.
                cv::approxPolyDP(contours[i], approx, 10.0, true);
                auto line = std::make_unique<CComplexline>();
                for (const cv::Point& p : approx) line->m_listPoint.AddTail(CTPoint(p.x, p.y));
                line->m_bClosed = 1;
                line->m_bHole = hierarchy[i][3] > -1 ? 1 : 0;
                result.push_back(std::move(line));
            }
            for (auto& line : result) {
                if (line->m_listPoint.IsEmpty()) continue;
                if (fitCurves) {
                    FitPixelLine(*line, frame, 1);
                } else {
                    CList<CTPoint, CTPoint> temp;
                    // PixelsToPoints empties its output first, so the line's own list cannot serve
                    // as both ends.
                    PixelsToPoints(line->m_listPoint, frame, temp);
                    line->m_rcBound = g_GetListBoundRect(temp);
                    line->m_listPoint.RemoveAll();
                    for (POSITION pos = temp.GetHeadPosition(); pos;) line->m_listPoint.AddTail(temp.GetNext(pos));
                }
            }
            RestoreLineSet(Raw(result), scale, working);
            // Nothing before this touches out, so a failure leaves it as it was; the results
            // follow whatever it already holds.
            AppendOwned(out, result);
            return 1;
        },
        0);
}

int g_GetCreateImageOfComplexline(CTypedPtrList<CObList, CComplexline*>& lines, CString path) {
    return Guarded(
        [&]() -> int {
            const LineSet src = Collect(lines);
            if (src.empty() || !AllInRange(src)) return 0;
            const std::string ext = ExtensionOf(path.ToUtf8());
            if (ext.empty()) return 0;
            OwnedLines copies = FlatCopies(src);
            // Half of a tenth of a millimetre: one pixel is 0.2 mm, and the picture has no margin.
            SunkenLines records = BuildSunkenLines(Raw(copies), 0.5);
            RasterFrame frame;
            // A shape 20000 units wide spans 20000 / 100 * 0.5 = 100 pixels, and without a margin
            // the picture is 100 wide.
            if (!MakeRasterFrame(records, frame, false)) return 0;
            cv::Mat picture(frame.height, frame.width, CV_8UC1, cv::Scalar::all(255));
            // All polygons go into one call: by the even-odd rule a hole inside an outer stays
            // white.
            cv::fillPoly(picture, BuildPolygons(records, frame), cv::Scalar::all(0), cv::LINE_4, 0, cv::Point(0, 0));

            std::vector<uchar> bytes;
            // Encoded in memory before the file is opened, so an unsupported type leaves the
            // target alone.
            if (!EncodeGrey(picture, ext, bytes) || bytes.empty()) return 0;
            // Written beside the target and renamed over it only when whole.
            CAtomicFile file;
            if (!file.Open(path.GetString(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) return 0;
            try {
                file.Write(bytes.data(), (UINT)bytes.size());
                file.Close();
            } catch (CException* e) {
                // Caught here and not left to Guarded, because Abort has to run on the open file.
                e->Delete();
                file.Abort();
                return 0;
            }
            return 1;
        },
        0);
}
