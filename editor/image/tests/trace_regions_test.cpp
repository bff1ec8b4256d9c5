/*
 * Tests turning the areas of one colour in a picture into closed outlines made of corner, smooth
 * and control nodes. Most of it paints rectangles into a white image, traces one colour and checks
 * the regions, each a list of lines with the outer outline ahead of its hole. The last test skips
 * the picture and passes hand-made potrace curves to the conversion, to pin how each segment
 * becomes nodes. Traced regions must be freed by the caller, which the Traced holder does.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <potracelib.h>

#include <vector>

#include "image/picture_file.h"
#include "image/trace_regions.h"

namespace {

const QRgb kWhite = qRgb(255, 255, 255), kInk = qRgb(20, 40, 60);
// The same colour as kInk in COLORREF channel order; the two have to be changed together.
const COLORREF kInkRef = RGB(20, 40, 60);

fipWinImage Picture(const QImage& img)
{
    fipWinImage f;
    EXPECT_TRUE(f.CopyFromImage(img));
    return f;
}

QImage Blank(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(kWhite);
    return img;
}

// The rectangle must lie inside the image, since setPixel does not accept coordinates outside it.
void Fill(QImage& img, int x, int y, int w, int h, QRgb c)
{
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) img.setPixel(i, j, c);
}

// Owns the traced regions and frees them when it goes out of scope, also after a failed ASSERT. It
// is passed by reference, because a copy would free the same regions again.
struct Traced {
    int ok = 0;
    TracedRegionList regions;
    ~Traced() { g_FreeTracedRegions(regions); }
};

void Trace(const QImage& img, COLORREF c, Traced& t) { t.ok = g_TraceColorRegions(Picture(img), c, t.regions); }

}  // namespace

TEST(TraceRegions, ASquareIsOneRegionOfEightCornerNodesOnWholePixels)
{
    QImage img = Blank(60, 50);
    Fill(img, 10, 5, 30, 30, kInk);  // rows 5..34 from the top: 15..44 from the bottom
    Traced t;
    Trace(img, kInkRef, t);
    ASSERT_EQ(t.ok, 1);
    ASSERT_EQ(t.regions.GetCount(), 1);
    TracedRegion* region = t.regions.GetHead();
    ASSERT_EQ(region->GetCount(), 1);
    CComplexline* line = region->GetHead();
    EXPECT_EQ(line->m_bHole, 0);
    EXPECT_EQ(line->m_bClosed, 1);
    // Each of the four corners gives two nodes, its vertex and the end point of its segment.
    ASSERT_EQ(line->m_listPoint.GetCount(), 8);
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (POSITION p = line->m_listPoint.GetHeadPosition(); p;) {
        const CTPoint& pt = line->m_listPoint.GetNext(p);
        EXPECT_EQ(pt.nType, TPOINT_CORNER);
        // A pixel is 100 units wide, so a multiple of 100 lies on a pixel edge.
        EXPECT_EQ(pt.x % 100, 0);
        EXPECT_EQ(pt.y % 100, 0);
        minX = std::min(minX, pt.x), maxX = std::max(maxX, pt.x);
        minY = std::min(minY, pt.y), maxY = std::max(maxY, pt.y);
    }
    EXPECT_EQ(minX, TRACE_ORIGIN + 1000);
    EXPECT_EQ(maxX, TRACE_ORIGIN + 4000);
    // y falls as the height above the bottom edge grows: the square spans heights 15 to 45, giving
    // TRACE_ORIGIN - 1500 down to TRACE_ORIGIN - 4500.
    EXPECT_EQ(minY, TRACE_ORIGIN - 4500);
    EXPECT_EQ(maxY, TRACE_ORIGIN - 1500);
}

TEST(TraceRegions, RingsBlobsSpecksAndAbsentColours)
{
    {
        QImage img = Blank(60, 60);
        Fill(img, 10, 10, 40, 40, kInk);
        Fill(img, 20, 20, 20, 20, kWhite);
        Traced t;
        Trace(img, kInkRef, t);
        ASSERT_EQ(t.regions.GetCount(), 1);
        TracedRegion* r = t.regions.GetHead();
        ASSERT_EQ(r->GetCount(), 2);
        // The outline comes first and the hole second, within the same region.
        EXPECT_EQ(r->GetHead()->m_bHole, 0);
        EXPECT_EQ(r->GetTail()->m_bHole, 1);
    }
    {
        // Two blobs are two regions; a speck of two pixels is dropped.
        QImage img = Blank(80, 40);
        Fill(img, 5, 5, 20, 20, kInk);
        Fill(img, 40, 10, 25, 15, kInk);
        Fill(img, 70, 35, 2, 1, kInk);
        Traced t;
        Trace(img, kInkRef, t);
        EXPECT_EQ(t.regions.GetCount(), 2);
    }
    {
        Traced t;
        Trace(Blank(30, 20), kInkRef, t);
        // A colour that does not occur still counts as success, with an empty list.
        EXPECT_EQ(t.ok, 1);
        EXPECT_TRUE(t.regions.IsEmpty());
    }
    {
        // A picture wider than one bitmap word traces its right-hand part too.
        QImage img = Blank(150, 20);
        Fill(img, 120, 5, 20, 10, kInk);
        Traced t;
        Trace(img, kInkRef, t);
        ASSERT_EQ(t.regions.GetCount(), 1);
        int minX = INT_MAX;
        for (POSITION p = t.regions.GetHead()->GetHead()->m_listPoint.GetHeadPosition(); p;)
            minX = std::min(minX, t.regions.GetHead()->GetHead()->m_listPoint.GetNext(p).x);
        EXPECT_EQ(minX, TRACE_ORIGIN + 12000);
    }
    {
        Traced t;
        t.ok = g_TraceColorRegions(fipWinImage(), kInkRef, t.regions);
        EXPECT_TRUE(t.regions.IsEmpty());
    }
}

TEST(TraceRegions, CurveSegmentsBecomeNodesAndStraightControlsMakeSmoothNodes)
{
    // Tags 1, 2, 1: corner, control, control, corner, vertex, corner, control, control.
    int tags[3] = {POTRACE_CURVETO, POTRACE_CORNER, POTRACE_CURVETO};
    // Each row is one segment and its third point is the end, where the next segment starts; the
    // first starts at the end of the last, here (0, 0). A corner segment uses its second point as
    // the vertex and ignores the first.
    potrace_dpoint_t c[3][3] = {
        {{1, 0}, {2, 0}, {3, 0}},   // from (0, 0) to (3, 0); its controls lie on the x axis
        {{0, 0}, {3, 3}, {0, 3}},   // corner at (3, 3)
        {{-1, 3}, {-1, 1}, {0, 0}},
    };
    potrace_curve_t curve{3, tags, c};
    CList<CTPoint, CTPoint> out;
    g_TracedCurveToPoints(out, &curve);
    // A curve gives its start and two controls, a corner its start and vertex, so the three
    // segments give 3 + 2 + 3 = 8 nodes and the closing point is not repeated.
    const BYTE kinds[] = {0, 3, 3, 0, 0, 0, 3, 3};
    ASSERT_EQ(out.GetCount(), 8);
    int i = 0;
    for (POSITION p = out.GetHeadPosition(); p; ++i) {
        const CTPoint& pt = out.GetNext(p);
        EXPECT_EQ(pt.nType, kinds[i]) << i;
    }
    EXPECT_EQ(out.GetHead().x, TRACE_ORIGIN);
    EXPECT_EQ(out.GetHead().y, TRACE_ORIGIN);

    // A node between two controls in one straight line through it becomes smooth; not the first.
    int tags2[2] = {POTRACE_CURVETO, POTRACE_CURVETO};
    // Node 3 at (3, 0) has controls at (2, 0) and (4, 0) and becomes smooth. Node 0 lies just as
    // straight between (-1, 0) and (1, 0) but stays a corner.
    potrace_dpoint_t s[2][3] = {{{1, 0}, {2, 0}, {3, 0}}, {{4, 0}, {-1, 0}, {0, 0}}};
    potrace_curve_t straight{2, tags2, s};
    g_TracedCurveToPoints(out, &straight);
    // Six and not fourteen: the conversion clears the list it is given before filling it.
    ASSERT_EQ(out.GetCount(), 6);
    EXPECT_EQ(out.GetHead().nType, TPOINT_CORNER);
    EXPECT_EQ(out.GetAt(out.FindIndex(3)).nType, TPOINT_SMOOTH);

    potrace_curve_t empty{0, nullptr, nullptr};
    g_TracedCurveToPoints(out, &empty);
    EXPECT_TRUE(out.IsEmpty());
}
