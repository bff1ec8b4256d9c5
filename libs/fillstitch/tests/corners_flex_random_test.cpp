// Random columns through the corner cuts and the flexible split: random centre lines with sharp
// turns, open and closed, random corner settings, random satin rows and random patterns of every
// split type. Every call must end; the pieces stay near the column and the stitch list only grows.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "../src/flexible_split.h"
#include "../src/region_piece.h"
#include "../src/row_groups.h"
#include "../src/side_lines.h"

using namespace tessaro;

namespace {

// The generator's sequence is fixed by its seed, so run 17 of a test meets the same column each
// time with the same standard library. The draws share one stream: adding, removing or reordering
// a draw changes everything drawn after it, in later runs too.
typedef std::mt19937 Rng;

double Uniform(Rng& rng, double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
// Both ends are included, so Int(rng, 0, 3) == 0 holds in about one draw of four.
int Int(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// Projects p on the line through a and b and clamps the foot to the segment. With a = (0, 0), b =
// (10, 0) and p = (13, 4), t is 1.3, clamped to 1, and the distance is hypot(3, 4) = 5. If a and b
// coincide, t stays 0 and the result is the distance to a.
double SegmentDistance(const dPOINT& p, const dPOINT& a, const dPOINT& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

double CentreDistance(const dPOINT& p, const std::vector<dPOINT>& c, bool closed) {
    double best = 1e300;
    for (size_t i = 0; i + 1 < c.size(); ++i) best = std::fmin(best, SegmentDistance(p, c[i], c[i + 1]));
    // A closed centre line does not repeat its first point, so the segment from last to first has
    // to be measured separately.
    if (closed) best = std::fmin(best, SegmentDistance(p, c.back(), c.front()));
    return best;
}

// Segments are at least 20 long and turn by at most 175 degrees, so neighbouring points do not
// coincide and no drawn segment doubles straight back. The closing segment of a closed column has
// no such limits. maxSegment must not be below 20.
std::vector<dPOINT> RandomCentre(Rng& rng, double maxSegment) {
    const int n = Int(rng, 3, 12);
    std::vector<dPOINT> c{dPOINT(0, 0)};
    double heading = Uniform(rng, 0, 6.283);
    for (int i = 1; i < n; ++i) {
        if (i > 1) heading += Uniform(rng, -175, 175) * 3.14159265358979 / 180;
        const double len = Uniform(rng, 20, maxSegment);
        c.push_back(dPOINT(c.back().x + len * std::cos(heading), c.back().y + len * std::sin(heading)));
    }
    return c;
}

// The reset comes first, as it would otherwise wipe the values drawn here.
void RandomCorners(Rng& rng, FILL_PARAM& p) {
    p.SetDefaults();
    p.bMitreCornerOn = (BYTE)Int(rng, 0, 1);
    p.bCapCornerOn = (BYTE)Int(rng, 0, 1);
    p.bOverlapCornerOn = (BYTE)(Int(rng, 0, 3) == 0);
    p.dMitreAngle = Uniform(rng, 0, 180);
    p.dMitreOverlap = Uniform(rng, 0, 3);
    p.dCapAngle = Uniform(rng, 0, 180);
    p.bCapMaxLen10 = (BYTE)Int(rng, 0, 255);
    p.dOverlapMaxAngle = Uniform(rng, 0, 180);
    p.dOverlapMaxExtension = Uniform(rng, 0, 400);
}

// All lines share one point list, and each group holds the first and last index of its own points,
// both inclusive. Lines of 3 and 5 points give 0 to 2 and 3 to 7. Points are appended, so p should
// come in with an empty pattern. With no lines drawn, the split is still switched on.
void RandomPattern(Rng& rng, FILL_PARAM& p) {
    const int lines = Int(rng, 0, 4);
    for (int l = 0; l < lines; ++l) {
        GROUP_INDEX g;
        g.First = (int)p.stFlex.lstPoints.GetCount();
        const int n = Int(rng, 1, 8);
        const double scale = Int(rng, 0, 9) == 0 ? 1e4 : 100;
        for (int i = 0; i < n; ++i) {
            // Kinds 0, 4 and 5 leave the type at 0, so about half of the points are plain.
            const int kind = Int(rng, 0, 5);
            BYTE type = 0;
            if (kind == 1) type = 1;
            else if (kind == 2) type = 3;
            else if (kind == 3) type = 2;
            p.stFlex.lstPoints.AddTail(dPOINT(Uniform(rng, -scale, scale), Uniform(rng, -scale, scale), type));
        }
        g.Last = (int)p.stFlex.lstPoints.GetCount() - 1;
        g.Kind = (BYTE)Int(rng, 0, 1);
        p.stFlex.lstLines.AddTail(g);
    }
    p.stFlex.bOn = 1;
    p.stFlex.bType = (BYTE)Int(rng, 0, 5);
    // About one length in eight is exactly 0, which puts zero sizes and spacings to the split as
    // well.
    auto length = [&] { return Int(rng, 0, 7) == 0 ? 0.0 : Uniform(rng, 1, 10); };
    p.dFlexSizeX = length();
    p.dFlexSizeY = length();
    p.dFlexColSpacing = length();
    p.dFlexRowSpacing = length();
    p.dFlexColOffset = Uniform(rng, -5, 5);
    p.dFlexRowOffset = Uniform(rng, -5, 5);
}

}  // namespace

TEST(CornersFlexRandom, ColumnsEndAndStayInShape) {
    Rng rng(30);
    for (int run = 0; run < 1000; ++run) {
        SCOPED_TRACE(run);
        const bool closed = Int(rng, 0, 1) == 1;
        const std::vector<dPOINT> centre = RandomCentre(rng, 300);
        CList<dPOINT> line;
        for (const dPOINT& q : centre) line.AddTail(q);
        // The ratio shares the width between the two sides, from nearly all on one side to nearly
        // all on the other.
        const double width = Uniform(rng, 10, 120), ratio = Uniform(rng, 0, 1);
        FILL_REGION region;
        CList<dPOINT> side1, side2;
        g_GetCentricSideLines(line, closed, region, side1, side2, width * ratio, width * (1 - ratio), 4);

        FILL_PARAM p;
        RandomCorners(rng, p);
        // The side builder's mitre joints reach a / cos(turn / 2) out at sharp turns: the pieces
        // keep within twice the width or within the side lines' own reach, whichever is more, plus
        // the bulge of a mitre curve: a round curve whose apex lies the mitre overlap (0.8 mm where a
        // cap falls back to a mitre) off the mitre line, taken twice for the flattened curve.
        double reach = 2 * width + 5;
        for (const CList<dPOINT>* side : {&side1, &side2})
            for (POSITION q = side->GetHeadPosition(); q;)
                reach = std::fmax(reach, CentreDistance(side->GetNext(q), centre, closed) + 1e-9);
        // Side coordinates are tenths of a millimetre, hence the factor 10. An overlap of 0.5
        // gives 5, so the floor of 8 applies and 16 is added; an overlap of 3 adds 60.
        reach += 2 * std::fmax(10 * p.dMitreOverlap, 8.0);
        CRegionList regions;
        g_ApplyCornerCuts(side1, side2, closed, regions, p);
        for (POSITION r = regions.GetHeadPosition(); r;) {
            const tagRegionInfo* piece = regions.GetNext(r);
            for (const CList<dPOINT>* side : {&piece->Side1, &piece->Side2})
                for (POSITION q = side->GetHeadPosition(); q;) {
                    const dPOINT& d = side->GetNext(q);
                    ASSERT_LE(CentreDistance(d, centre, closed), reach) << d.x << " " << d.y << " flag " << (int)d.bSelect;
                }
        }
    }
}

TEST(CornersFlexRandom, FlexibleSplitOnlyAddsNeedlePoints) {
    Rng rng(3030);
    for (int run = 0; run < 1000; ++run) {
        SCOPED_TRACE(run);
        const bool closed = Int(rng, 0, 1) == 1;
        CList<dPOINT> line;
        for (const dPOINT& q : RandomCentre(rng, 120)) line.AddTail(q);
        const double width = Uniform(rng, 10, 120);
        CList<dPOINT> side1, side2;
        g_GetCentricSideLines2(line, closed, side1, side2, width / 2, width / 2, Uniform(rng, 3, 10));

        // Satin rows from rung end to rung end.
        CList<STITCH_PT> stitches;
        POSITION a = side1.GetHeadPosition(), b = side2.GetHeadPosition();
        // Every other row is reversed, so the stitches run p0, q0, q1, p1, p2, q2.
        for (int i = 0; a && b; ++i) {
            const dPOINT& p = side1.GetNext(a);
            const dPOINT& q = side2.GetNext(b);
            stitches.AddTail(STITCH_PT(i % 2 ? q.x : p.x, i % 2 ? q.y : p.y, 0, 1));
            stitches.AddTail(STITCH_PT(i % 2 ? p.x : q.x, i % 2 ? p.y : q.y, 0, 1));
        }
        CList<GROUP_INFO> rows;
        g_AddPlainRowGroups(stitches, rows, 0);
        // The copy is taken before the split changes the list in place.
        std::vector<STITCH_PT> before;
        for (POSITION q = stitches.GetHeadPosition(); q;) before.push_back(stitches.GetNext(q));

        FILL_PARAM p;
        RandomPattern(rng, p);
        g_ApplyFlexibleSplit(side1, side2, p, stitches, rows);
        // k is the next original stitch still awaited. Originals A, B against a result A, x, B
        // move k to 1, check x as an added point, then move k to 2.
        size_t k = 0;
        for (POSITION q = stitches.GetHeadPosition(); q;) {
            const STITCH_PT& s = stitches.GetNext(q);
            if (k < before.size() && s == before[k]) {
                ++k;
                continue;
            }
            ASSERT_EQ(s.nStitchType, 5);
            ASSERT_EQ(s.nMark, 1);
            ASSERT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
        }
        // An original that was dropped, moved or altered is not matched, and k stops short of the
        // count.
        ASSERT_EQ(k, before.size());
    }
}
