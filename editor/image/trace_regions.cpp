/*
 * Turns the pixels of one colour into vector outlines. g_TraceColorRegions marks the matching
 * pixels in a one-bit bitmap, lets potrace trace it and groups the resulting paths into regions,
 * with g_TracedCurveToPoints converting each curve to design points. g_TraceColors does this for
 * several colours on worker threads, each writing to result lists of its own. The regions are heap
 * objects that g_FreeTracedRegions releases.
 */
#include "image/trace_regions.h"

#include <potracelib.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>
#include <thread>
#include <vector>

#include "image/picture_file.h"
#include "quorith/angles.h"
#include "quorith/numbers.h"

namespace {

constexpr int kWordBits = (int)(sizeof(potrace_word) * CHAR_BIT);

CTPoint DesignPoint(const potrace_dpoint_t& p, BYTE kind)
{
    // Y is subtracted because it grows the other way in the design: (2.5, 3) becomes (6000250,
    // 5999700).
    return CTPoint((int)g_FloatToInt(TRACE_ORIGIN + 100.0 * p.x), (int)g_FloatToInt(TRACE_ORIGIN - 100.0 * p.y), kind);
}

CComplexline* NewOutline(const potrace_path_t* path, BYTE hole)
{
    auto* line = new CComplexline;
    line->m_bClosed = 1;
    line->m_bHole = hole;
    g_TracedCurveToPoints(line->m_listPoint, &path->curve);
    return line;
}

}  // namespace

// Each segment writes its start point and two more: both control points of a curve, or the vertex
// of a corner. Its end is written as the start of the next segment, so no node appears twice.
void g_TracedCurveToPoints(CList<CTPoint, CTPoint>& out, const potrace_curve_s* curve)
{
    out.RemoveAll();
    if (!curve || curve->n <= 0) return;
    const int n = curve->n;
    for (int i = 0; i < n; ++i) {
        // The curve is closed, so segment 0 starts where segment n - 1 ends.
        const potrace_dpoint_t& prevEnd = curve->c[(i + n - 1) % n][2];
        out.AddTail(DesignPoint(prevEnd, TPOINT_CORNER));
        if (curve->tag[i] == POTRACE_CURVETO) {
            out.AddTail(DesignPoint(curve->c[i][0], TPOINT_CONTROL));
            out.AddTail(DesignPoint(curve->c[i][1], TPOINT_CONTROL));
        } else {
            // For a corner segment potrace leaves c[0] unused and puts the vertex in c[1].
            out.AddTail(DesignPoint(curve->c[i][1], TPOINT_CORNER));
        }
    }
    // A corner between two control points that lie on one line through it is a smooth node.
    const double pi = 2 * std::asin(1.0);
    POSITION pos = out.GetHeadPosition();
    if (!pos) return;
    POSITION prev = pos;
    out.GetNext(pos);
    // The walk looks at each point with its two neighbours in the list and does not wrap around,
    // so the first and last points keep their type.
    while (pos) {
        POSITION here = pos;
        CTPoint& p = out.GetNext(pos);
        if (!pos) break;
        const CTPoint& a = out.GetAt(prev);
        const CTPoint& b = out.GetAt(pos);
        if (p.nType == TPOINT_CORNER && a.nType == TPOINT_CONTROL && b.nType == TPOINT_CONTROL &&
            std::fabs(g_Get3PointAngle(p, a, b) * 180.0 / pi) > 175.0)
            p.nType = TPOINT_SMOOTH;
        prev = here;
    }
}

int g_TraceColorRegions(fipWinImage picture, COLORREF colour, TracedRegionList& result)
{
    result.RemoveAll();
    const long long w = picture.isValid() ? picture.getWidth() : 0;
    const long long h = picture.isValid() ? picture.getHeight() : 0;
    if (w > SHRT_MAX || h > SHRT_MAX) return 0;
    potrace_bitmap_t bm{};
    bm.w = (int)w;
    bm.h = (int)h;
    // Words per row, rounded up: with 64-bit words a width of 64 takes one word and 65 takes two.
    bm.dy = w > 0 ? (int)((w - 1) / kWordBits + 1) : 0;
    std::vector<potrace_word> words;
    try {
        words.assign((size_t)bm.dy * (size_t)h, 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    bm.map = words.data();
    const BYTE red = GetRValue(colour), green = GetGValue(colour), blue = GetBValue(colour);
    // Plain 24-bit pictures are compared straight in the row's bytes; other formats go through the
    // slower getPixelColor.
    const bool packed24 = picture.getBitsPerPixel() == 24 && picture.getImageType() == FIT_BITMAP;
    // Both FreeImage and potrace count rows from the bottom, so y needs no flip.
    for (long long y = 0; y < h; ++y) {
        const BYTE* row = packed24 ? picture.getScanLine((unsigned)y) : nullptr;
        potrace_word* line = bm.map + y * bm.dy;
        for (long long x = 0; x < w; ++x) {
            bool match;
            if (row) {
                match = row[x * 3 + FI_RGBA_BLUE] == blue && row[x * 3 + FI_RGBA_GREEN] == green &&
                        row[x * 3 + FI_RGBA_RED] == red;
            } else {
                RGBQUAD c{};
                picture.getPixelColor((unsigned)x, (unsigned)y, &c);
                match = c.rgbBlue == blue && c.rgbGreen == green && c.rgbRed == red;
            }
            // potrace expects the leftmost pixel in the highest bit of a word.
            if (match) line[x / kWordBits] |= (potrace_word)1 << (kWordBits - 1 - x % kWordBits);
        }
    }
    // The picture came by value, so this frees only this call's copy, before tracing needs its own
    // memory.
    picture.clear();

    potrace_param_t* param = potrace_param_default();
    if (!param) return 0;
    // Drops specks of up to two pixels in area.
    param->turdsize = 2;
    param->turnpolicy = POTRACE_TURNPOLICY_MINORITY;
    param->alphamax = 0.8;
    param->opticurve = 1;
    param->opttolerance = 0.02;
    potrace_state_t* state = potrace_trace(param, &bm);
    potrace_param_free(param);
    words.clear();
    words.shrink_to_fit();
    if (!state) return 0;
    // An interrupted trace still returns a state, which has to be freed as well.
    if (state->status != POTRACE_STATUS_OK) {
        potrace_state_free(state);
        return 0;
    }
    TracedRegion* open = nullptr;
    // potrace lists the holes of an outline after it and before the next outer one, so each '+'
    // completes the region before it. The signs + - - + give a region of three outlines and a
    // region of one.
    for (const potrace_path_t* path = state->plist; path; path = path->next) {
        if (path->sign == '+') {
            if (open) result.AddTail(open);
            open = new TracedRegion;
            open->AddTail(NewOutline(path, 0));
        } else if (open) {
            open->AddTail(NewOutline(path, 1));
        }
    }
    // No further '+' follows the last region, so it is added here.
    if (open) result.AddTail(open);
    // The outlines hold converted points of their own and no longer need the state.
    potrace_state_free(state);
    return 1;
}

void g_FreeTracedRegions(TracedRegionList& regions)
{
    while (!regions.IsEmpty()) {
        // The list holds pointers only, so the outlines are deleted before the region that leads
        // to them.
        TracedRegion* region = regions.RemoveHead();
        while (!region->IsEmpty()) delete region->RemoveHead();
        delete region;
    }
}

int g_nImageTraceThreads = 4;

void g_TraceColors(const fipWinImage& picture, const COLORREF* colours, int count, TracedRegionList* out)
{
    const int threads = std::max(1, std::min(g_nImageTraceThreads, count));
    if (threads == 1) {
        for (int i = 0; i < count; ++i) g_TraceColorRegions(picture, colours[i], out[i]);
        return;
    }
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // The references stay valid because the function joins its workers before it returns; t is
        // copied because the loop goes on changing it.
        workers.emplace_back([&, t] {
            // Worker t fills out[t], out[t + threads] and so on, so no list is shared. Each call
            // gets its own copy of the picture, which it may clear.
            for (int i = t; i < count; i += threads) g_TraceColorRegions(picture, colours[i], out[i]);
        });
    }
    for (std::thread& w : workers) w.join();
}
