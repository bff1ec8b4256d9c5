#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <cstring>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "formats/dxf_file.h"
#include "formats/metafile.h"
#include "formats/plt_file.h"
#include "formats/svg_import.h"
#include "formats/vector_common.h"

namespace {

void EnsureApp()
{
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// DXF text from group code / value pairs, as a drawing program writes it.
std::string Dxf(std::initializer_list<std::pair<int, const char*>> groups)
{
    std::string s = "0\nSECTION\n2\nENTITIES\n";
    for (const auto& g : groups) s += std::to_string(g.first) + "\n" + g.second + "\n";
    return s + "0\nENDSEC\n0\nEOF\n";
}

std::vector<CTPoint> Points(const CList<CTPoint, CTPoint>& list)
{
    std::vector<CTPoint> v;
    for (POSITION p = list.GetHeadPosition(); p;) v.push_back(list.GetNext(p));
    return v;
}

std::vector<std::vector<CPoint>> Polylines(const CReadPlt& r)
{
    std::vector<std::vector<CPoint>> out;
    for (POSITION p = r.m_listPolyline.GetHeadPosition(); p;) {
        const auto* line = static_cast<const CPolyLine*>(r.m_listPolyline.GetNext(p));
        std::vector<CPoint> v;
        for (POSITION q = line->m_listPoint.GetHeadPosition(); q;) v.push_back(line->m_listPoint.GetNext(q));
        out.push_back(v);
    }
    return out;
}

// Little-endian record bytes.
struct Bytes {
    std::vector<BYTE> b;
    Bytes& u32(unsigned v)
    {
        for (int k = 0; k < 4; ++k) b.push_back((BYTE)(v >> (8 * k)));
        return *this;
    }
    Bytes& u16(unsigned v)
    {
        b.push_back((BYTE)v);
        b.push_back((BYTE)(v >> 8));
        return *this;
    }
    Bytes& zeros(size_t n)
    {
        b.insert(b.end(), n, 0);
        return *this;
    }
    Bytes& add(const Bytes& o)
    {
        b.insert(b.end(), o.b.begin(), o.b.end());
        return *this;
    }
};

// An enhanced metafile: 88-byte header, the records, end-of-file record.
std::vector<BYTE> Emf(const std::vector<Bytes>& records)
{
    Bytes body;
    for (const Bytes& r : records) body.add(r);
    Bytes eof;
    eof.u32(14).u32(20).u32(0).u32(16).u32(20);
    Bytes h;
    const unsigned total = 88 + (unsigned)body.b.size() + 20;
    h.u32(1).u32(88).zeros(32).u32(0x464D4520).u32(0x10000).u32(total).u32((unsigned)records.size() + 2);
    h.u16(3).u16(0).u32(0).u32(0).u32(0).zeros(16);
    EXPECT_EQ(h.b.size(), 88u);
    return h.add(body).add(eof).b;
}

Bytes EmfPen(unsigned colour) { return Bytes().u32(38).u32(28).u32(1).u32(0).u32(1).u32(0).u32(colour); }
Bytes EmfBrush(unsigned colour) { return Bytes().u32(39).u32(24).u32(2).u32(0).u32(colour).u32(0); }
Bytes EmfPolygon16(std::initializer_list<std::pair<int, int>> pts)
{
    Bytes r;
    r.u32(86).u32(28 + 4 * (unsigned)pts.size()).zeros(16).u32((unsigned)pts.size());
    for (auto p : pts) r.u16((unsigned)(p.first & 0xFFFF)).u16((unsigned)(p.second & 0xFFFF));
    return r;
}
// Polygon and polyline records: bounds, count at 24, points from 28; 32-bit for types 3 and 4,
// 16-bit for 86 and 87.
Bytes EmfPointList(unsigned type, std::initializer_list<std::pair<int, int>> pts)
{
    const bool wide = type == 3 || type == 4;
    Bytes r;
    r.u32(type).u32(28 + (wide ? 8 : 4) * (unsigned)pts.size()).zeros(16).u32((unsigned)pts.size());
    for (auto p : pts) {
        if (wide) r.u32((unsigned)p.first).u32((unsigned)p.second);
        else r.u16((unsigned)(p.first & 0xFFFF)).u16((unsigned)(p.second & 0xFFFF));
    }
    return r;
}
// Move to (27) and line to (54): one 32-bit point at 8.
Bytes EmfPenAt(unsigned type, int x, int y) { return Bytes().u32(type).u32(16).u32((unsigned)x).u32((unsigned)y); }
// Poly records: 16-bit (types 90, 91) or 32-bit (types 7, 8) points.
Bytes EmfPoly(unsigned type, std::vector<std::vector<std::pair<int, int>>> polys)
{
    const bool wide = type == 7 || type == 8;
    unsigned count = 0;
    for (auto& p : polys) count += (unsigned)p.size();
    Bytes r;
    r.u32(type).u32(32 + 4 * (unsigned)polys.size() + (wide ? 8 : 4) * count).zeros(16);
    r.u32((unsigned)polys.size()).u32(count);
    for (auto& p : polys) r.u32((unsigned)p.size());
    for (auto& p : polys)
        for (auto q : p) {
            if (wide) r.u32((unsigned)q.first).u32((unsigned)q.second);
            else r.u16((unsigned)(q.first & 0xFFFF)).u16((unsigned)(q.second & 0xFFFF));
        }
    return r;
}

}  // namespace

// ---- DXF ---------------------------------------------------------------------------------------

TEST(DxfReader, EntitiesGiveThePartsOutlinesAndClosedFlags)
{
    struct Case {
        const char* name;
        std::string text;
        size_t count;
        CTPoint first, last;
        int closed;
    };
    const Case cases[] = {
        {"line", Dxf({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "2"}}), 2, CTPoint(6000000, 6000000),
         CTPoint(6001000, 5998000), 0},
        {"polyline flag 1", Dxf({{0, "LWPOLYLINE"}, {90, "3"}, {70, "1"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"},
                                 {10, "1"}, {20, "1"}}),
         3, CTPoint(6000000, 6000000), CTPoint(6001000, 5999000), 1},
        {"polyline flag 129 repeating its start",
         Dxf({{0, "POLYLINE"}, {70, "129"}, {0, "VERTEX"}, {10, "0"}, {20, "0"}, {0, "VERTEX"}, {10, "2"}, {20, "0"},
              {0, "VERTEX"}, {10, "2"}, {20, "1"}, {0, "VERTEX"}, {10, "0"}, {20, "0"}, {0, "SEQEND"}}),
         3, CTPoint(6000000, 6000000), CTPoint(6002000, 5999000), 1},
        {"polyline flag 129", Dxf({{0, "POLYLINE"}, {70, "129"}, {0, "VERTEX"}, {10, "0"}, {20, "0"}, {0, "VERTEX"},
                                   {10, "2"}, {20, "0"}, {0, "SEQEND"}}),
         2, CTPoint(6000000, 6000000), CTPoint(6002000, 6000000), 0},
        // 350 to 10 degrees runs through 0 degrees: one cubic.
        {"arc across 0", Dxf({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "350"}, {51, "10"}}), 4,
         CTPoint(6000985, 6000174), CTPoint(6000985, 5999826), 0},
        {"arc of 340 degrees", Dxf({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "10"}, {51, "350"}}), 7,
         CTPoint(6000985, 5999826), CTPoint(6000985, 6000174), 0},
        {"spline flag 11", Dxf({{0, "SPLINE"}, {70, "11"}, {71, "3"}, {72, "0"}, {73, "4"}, {10, "0"}, {20, "0"},
                                {10, "1"}, {20, "0"}, {10, "1"}, {20, "1"}, {10, "0"}, {20, "1"}}),
         4, CTPoint(6000000, 6000000), CTPoint(6000000, 5999000), 0},
        // Five knots for four control points of degree 3 cannot be evaluated: the control points.
        {"spline with a wrong knot count",
         Dxf({{0, "SPLINE"}, {70, "8"}, {71, "3"}, {72, "5"}, {73, "4"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "1"},
              {40, "1"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}, {10, "2"}, {20, "1"}, {10, "3"}, {20, "0"}}),
         4, CTPoint(6000000, 6000000), CTPoint(6003000, 6000000), 0},
        {"decreasing knots", Dxf({{0, "SPLINE"}, {70, "8"}, {71, "1"}, {72, "4"}, {73, "2"}, {40, "0"}, {40, "1"},
                                  {40, "0.5"}, {40, "1"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "1"}}),
         2, CTPoint(6000000, 6000000), CTPoint(6001000, 5999000), 0},
    };
    for (const Case& c : cases) {
        CDxfAdapter a;
        ASSERT_EQ(a.ReadBytes(c.text.data(), c.text.size()), 1) << c.name;
        std::vector<DXF_OUTLINE> out;
        ASSERT_EQ(g_MakeDxfOutlines(a, 0, out), 1) << c.name;
        ASSERT_EQ(out.size(), 1u) << c.name;
        const std::vector<CTPoint> v = Points(out[0].points);
        ASSERT_EQ(v.size(), c.count) << c.name;
        EXPECT_EQ(v.front().x, c.first.x) << c.name;
        EXPECT_EQ(v.front().y, c.first.y) << c.name;
        EXPECT_EQ(v.back().x, c.last.x) << c.name;
        EXPECT_EQ(v.back().y, c.last.y) << c.name;
        EXPECT_EQ(out[0].closed, c.closed) << c.name;
    }
}

TEST(DxfReader, ArcThroughZeroStaysOnThatSide)
{
    const std::string t = Dxf({{0, "ARC"}, {10, "0"}, {20, "0"}, {40, "1"}, {50, "350"}, {51, "10"}});
    CDxfAdapter a;
    ASSERT_EQ(a.ReadBytes(t.data(), t.size()), 1);
    CTPoint pts[3];
    ASSERT_EQ(static_cast<CDxfArc*>(a.m_listEntity.GetHead())->GetThreePoints(pts), 1);
    EXPECT_EQ(pts[1].x, 6001000);
    EXPECT_EQ(pts[1].y, 6000000);
}

TEST(DxfReader, EllipsesRunOverWholeDegreesOfTheirParameter)
{
    struct Case {
        const char* name;
        const char *start, *end;
        int full;
        size_t count;
        int firstDegree, lastDegree;
    } cases[] = {
        {"full", "0", "6.283185307179586", 1, 360, 0, 359},
        {"short of a turn", "0", "6.2831853", 0, 359, 0, 358},
        // A hair over a turn, as drawings written with fewer digits give it: the whole turn, open.
        {"just over a turn", "0", "6.2831853072", 0, 360, 0, 359},
        {"just over a turn, 11 digits", "0", "6.28318530718", 0, 360, 0, 359},
        {"300 to 420", "5.2360", "7.3304", 0, 120, 300, 59},
        {"300 to 60", "5.2360", "1.0472", 0, 120, 300, 59},
        // Parameters past two turns run on as written, round and round.
        {"to 13 radians", "0", "13", 0, 744, 0, 383},
        {"to 12.6 radians", "0", "12.6", 0, 721, 0, 360},
        {"4 pi to 6 pi", "12.566370614359", "18.849555921539", 0, 720, 0, 719},
        {"to 100 radians", "0", "100", 0, 5729, 0, 5368},
        // Up to a hundred turns are drawn. Past that a run of a turn or more is the whole ellipse,
        // closed and drawn once; a shorter run is taken within one turn.
        {"a degree short of 100 turns", "0", "628.3098040716986", 0, 35999, 0, 35638},
        {"a degree past 100 turns", "0", "628.3447106567385", 1, 360, 0, 359},
        {"101 turns", "0", "634.6017160251382", 1, 360, 0, 359},
        {"100.5 turns", "0", "631.4601233715484", 1, 360, 0, 359},
        {"10,000 turns", "0", "62831.853071795864", 1, 360, 0, 359},
        {"-101 turns to 0", "-634.6017160251382", "0", 1, 360, 0, 359},
        {"-50,000 to 50,000 radians", "-50000", "50000", 1, 360, 0, 359},
        {"beyond any drawing", "0", "1e9", 1, 360, 0, 359},
        // 1,000 to 1,001 radians: 55.8 to 113.1 degrees.
        {"part of a turn at 1,000 radians", "1000", "1001", 0, 58, 55, 112},
        // From 1 to 2 turns past the cap: whole.
        {"101 to 102.05 turns", "634.6017160251382", "641.1990605976767", 1, 360, 0, 359},
        {"101 to 102.5 turns", "634.6017160251382", "644.0264939859076", 1, 360, 0, 359},
        // Backwards: a turn or more either way is the whole ellipse, under the cap and past it.
        {"2 pi to 0", "6.283185307179586", "0", 1, 360, 0, 359},
        {"two turns to 0", "12.566370614359172", "0", 1, 360, 0, 359},
        {"0 to -99.5 turns", "0", "-625.1769380643689", 1, 360, 0, 359},
        {"0 to -100.5 turns", "0", "-631.4601233715484", 1, 360, 0, 359},
        {"0 to -101 turns", "0", "-634.6017160251382", 1, 360, 0, 359},
        {"0 to -10,000 turns", "0", "-62831.853071795864", 1, 360, 0, 359},
        // Backwards by less than a turn: round from the start to where the end falls.
        {"420 to 380 degrees", "7.3303828583761845", "6.632251157578453", 0, 320, 60, 19},
        {"0 to -90 degrees", "0", "-1.5707963267948966", 0, 270, 0, 269},
    };
    for (const auto& c : cases) {
        const std::string t = Dxf({{0, "ELLIPSE"}, {10, "0"}, {20, "0"}, {11, "2"}, {21, "0"}, {40, "0.5"},
                                   {41, c.start}, {42, c.end}});
        CDxfAdapter a;
        ASSERT_EQ(a.ReadBytes(t.data(), t.size()), 1) << c.name;
        auto* e = static_cast<CDxfEllipse*>(a.m_listEntity.GetHead());
        EXPECT_EQ(e->m_bFull, c.full) << c.name;
        CList<CTPoint, CTPoint> pts;
        ASSERT_EQ(e->GetPoints(pts), 1) << c.name;
        const std::vector<CTPoint> v = Points(pts);
        ASSERT_EQ(v.size(), c.count) << c.name;
        for (auto [at, degree] : {std::pair{v.front(), c.firstDegree}, std::pair{v.back(), c.lastDegree}}) {
            const double t0 = degree * 3.14159265358979323846 / 180.0;
            EXPECT_NEAR(at.x, 6000000 + 2000 * std::cos(t0), 1.0) << c.name << " " << degree;
            EXPECT_NEAR(at.y, 6000000 - 1000 * std::sin(t0), 1.0) << c.name << " " << degree;
        }
        std::vector<DXF_OUTLINE> out;
        ASSERT_EQ(g_MakeDxfOutlines(a, 0, out), 1) << c.name;
        ASSERT_EQ(out.size(), 1u) << c.name;
        EXPECT_EQ(out[0].closed, c.full) << c.name;
    }
    // The full ellipse is closed, the partial one open.
    const std::string t = Dxf({{0, "ELLIPSE"}, {10, "0"}, {20, "0"}, {11, "2"}, {21, "0"}, {40, "0.5"}, {41, "0"},
                               {42, "6.283185307179586"}, {0, "ELLIPSE"}, {10, "0"}, {20, "0"}, {11, "2"}, {21, "0"},
                               {40, "0.5"}, {41, "5.2360"}, {42, "1.0472"}});
    CDxfAdapter a;
    ASSERT_EQ(a.ReadBytes(t.data(), t.size()), 1);
    std::vector<DXF_OUTLINE> out;
    ASSERT_EQ(g_MakeDxfOutlines(a, 0, out), 1);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].closed, 1);
    EXPECT_EQ(out[1].closed, 0);
}

TEST(DxfReader, ClampedCubicSplineIsSampledAndEndsOnItsLastControlPoint)
{
    const std::string t = Dxf({{0, "SPLINE"}, {70, "8"}, {71, "3"}, {72, "8"}, {73, "4"}, {40, "0"}, {40, "0"},
                               {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"}, {40, "1"}, {10, "0"}, {20, "0"},
                               {10, "1"}, {20, "1"}, {10, "2"}, {20, "1"}, {10, "3"}, {20, "0"}});
    CDxfAdapter a;
    ASSERT_EQ(a.ReadBytes(t.data(), t.size()), 1);
    auto* s = static_cast<CDxfSpline*>(a.m_listEntity.GetHead());
    CList<CTPoint, CTPoint> pts;
    int sampled = 0;
    ASSERT_EQ(s->GetPoints(pts, &sampled), 1);
    EXPECT_EQ(sampled, 1);
    const std::vector<CTPoint> v = Points(pts);
    // u = 0, 0.001, ..., 0.999; u = 1 gives no point and the last control point ends the list.
    ASSERT_EQ(v.size(), 1001u);
    EXPECT_EQ(v[0].x, 6000000);
    EXPECT_EQ(v[0].y, 6000000);
    EXPECT_NEAR(v[500].x, 6001500, 1);
    EXPECT_NEAR(v[500].y, 5999250, 1);
    EXPECT_EQ(v[1000].x, 6003000);
    EXPECT_EQ(v[1000].y, 6000000);
    double x = 0, y = 0;
    EXPECT_EQ(s->EvaluateAt(1.0, x, y), 0);
}

TEST(DxfReader, ValuesBeyondTheDesignOrNotFiniteRefuseTheFile)
{
    const std::string cases[] = {
        Dxf({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1000001"}, {21, "0"}}),
        Dxf({{0, "CIRCLE"}, {10, "999999"}, {20, "0"}, {40, "5"}}),
        Dxf({{0, "LWPOLYLINE"}, {90, "1"}, {10, "1e300"}, {20, "0"}}),
        // A count the text cannot hold is refused before anything is sized by it.
        Dxf({{0, "SPLINE"}, {70, "8"}, {71, "3"}, {72, "2000000000"}, {73, "4"}}),
        Dxf({{0, "LWPOLYLINE"}, {90, "500"}, {10, "0"}, {20, "0"}}),
    };
    for (const std::string& t : cases) {
        CDxfAdapter a;
        EXPECT_EQ(a.ReadBytes(t.data(), t.size()), 0) << t;
    }
    // Values that are not finite (dxflib itself reads "nan" as 0, but its callers may not).
    {
        CDxfAdapter a;
        a.addArc(DL_ArcData(0, 0, 0, 1, std::nan(""), 10));
        EXPECT_EQ(a.m_bBad, 1);
        CDxfAdapter b;
        b.addEllipse(DL_EllipseData(0, 0, 0, 1, 0, 0, HUGE_VAL, 0, 1));
        EXPECT_EQ(b.m_bBad, 1);
    }
    // Ellipse parameters finite in radians but not in degrees give no points, and the drawing
    // opens nothing.
    {
        const std::string t = Dxf({{0, "ELLIPSE"}, {10, "0"}, {20, "0"}, {11, "2"}, {21, "0"}, {40, "0.5"},
                                   {41, "1e307"}, {42, "1e307"}});
        CDxfAdapter a;
        ASSERT_EQ(a.ReadBytes(t.data(), t.size()), 1);
        auto* e = static_cast<CDxfEllipse*>(a.m_listEntity.GetHead());
        ASSERT_EQ(e->m_dStart, 1e307);
        CList<CTPoint, CTPoint> pts;
        pts.AddTail(CTPoint(1, 1));
        EXPECT_EQ(e->GetPoints(pts), 0);
        EXPECT_TRUE(pts.IsEmpty());
        std::vector<DXF_OUTLINE> out;
        EXPECT_EQ(g_MakeDxfOutlines(a, 0, out), 0);
        EXPECT_TRUE(out.empty());
    }
    // Entities we do not take contribute nothing.
    const std::string text = Dxf({{0, "TEXT"}, {10, "0"}, {20, "0"}, {1, "abc"}, {0, "INSERT"}, {2, "b"}});
    CDxfAdapter a;
    ASSERT_EQ(a.ReadBytes(text.data(), text.size()), 1);
    EXPECT_TRUE(a.m_listEntity.IsEmpty());
}

TEST(DxfReader, PreviewDrawsRedOnGrey)
{
    EnsureApp();
    const std::string t = Dxf({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "10"}, {21, "0"}, {0, "CIRCLE"}, {10, "5"},
                               {20, "0"}, {40, "5"}});
    CDxfAdapter a;
    ASSERT_EQ(a.ReadBytes(t.data(), t.size()), 1);
    CDC dc;
    std::unique_ptr<CBitmap> bmp(a.CreatePreviewBitmap(&dc, CRect(0, 0, 40, 40)));
    ASSERT_TRUE(bmp);
    const QImage& img = *bmp->GetImage();
    EXPECT_EQ(img.pixel(0, 0) & 0xFFFFFF, 0xC0C0C0u);
    int red = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == 0xFF0000u) ++red;
    EXPECT_GT(red, 40);
}

// ---- Plotter files -----------------------------------------------------------------------------

TEST(PltReader, HpglAndDmplTablesFollowTheRules)
{
    using Run = std::vector<CPoint>;
    struct Case {
        const char* text;
        std::vector<Run> runs;
    };
    const Case cases[] = {
        {"IN;SP1;PU100,100;PD200,100,200,200;PU;", {{{100, -100}, {200, -100}, {200, -200}}}},
        // Relative moves with the pen down go on with the run.
        {"PD0,0;PR10,0,0,10;", {{{0, 0}, {0, 0}, {10, 0}, {10, -10}}}},
        {"PU0,0;PD;PA10,0;", {{{0, 0}, {10, 0}}}},
        // Decimals are cut, negative values kept, the command may touch its numbers.
        {"PA10.7,3;PD-5,-7;", {{{10, -3}, {-5, 7}}}},
        // Lower case is no command: it ends the run.
        {"PD0,0,10,0;pd20,0;PD30,0;", {{{0, 0}, {0, 0}, {10, 0}}, {{10, 0}, {30, 0}}}},
        // A line feed ends an instruction as a semicolon does.
        {"PU0,0\nPD5,5\nPU", {{{0, 0}, {5, -5}}}},
        // An odd number is left over.
        {"PD1,2,3;", {{{0, 0}, {1, -2}}}},
        {";: EC5 U 100,100 D 200,100 200,200 U", {{{100, -100}, {200, -100}, {200, -200}}}},
        // A bare coordinate line goes on with the last pen command; before any, it moves up.
        {";:\n5,5\nD 10,10\n20,20\n", {{{5, -5}, {10, -10}, {20, -20}}}},
        {";:\nU 1,1 R D 5,0\n", {{{1, -1}, {6, -1}}}},
        // 10.5,3 is no coordinate line; it ends the run.
        {";:\nD 1,1\n10.5,3\nD 2,2\n", {{{0, 0}, {1, -1}}, {{1, -1}, {2, -2}}}},
        // Tokens split at the next letter: U-5 is U and -5.
        {";:U-5,5D0,0", {{{-5, -5}, {0, 0}}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        CReadPlt r;
        const int ok = r.LoadBytes(c.text, std::strlen(c.text));
        EXPECT_EQ(ok, *c.text ? 1 : 0) << c.text;
        const auto got = Polylines(r);
        ASSERT_EQ(got.size(), c.runs.size()) << c.text;
        for (size_t k = 0; k < got.size(); ++k) {
            ASSERT_EQ(got[k].size(), c.runs[k].size()) << c.text << " run " << k;
            for (size_t i = 0; i < got[k].size(); ++i) {
                EXPECT_EQ(got[k][i].x, c.runs[k][i].x) << c.text << " run " << k << " point " << i;
                EXPECT_EQ(got[k][i].y, c.runs[k][i].y) << c.text << " run " << k << " point " << i;
            }
        }
    }
}

TEST(PltReader, LineEndsAreEqualAndLongInstructionsStayWhole)
{
    const std::string lf = "IN;\nPU0,0;\nPD10,0,10,10;\nPU;\n";
    std::string cr = lf, crlf;
    for (char& c : cr)
        if (c == '\n') c = '\r';
    for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    std::vector<std::vector<std::vector<CPoint>>> results;
    for (const std::string* t : std::vector<const std::string*>{&lf, &cr, &crlf}) {
        CReadPlt r;
        ASSERT_EQ(r.LoadBytes(t->data(), t->size()), 1);
        results.push_back(Polylines(r));
    }
    ASSERT_EQ(results[0].size(), 1u);
    for (const auto& r : results) {
        ASSERT_EQ(r.size(), results[0].size());
        ASSERT_EQ(r[0].size(), results[0][0].size());
        for (size_t i = 0; i < r[0].size(); ++i) EXPECT_EQ(r[0][i], results[0][0][i]);
    }

    std::string pd = "PU0,0;PD";
    for (int i = 1; i <= 5000; ++i) pd += std::to_string(i) + "," + std::to_string(i % 7) + (i < 5000 ? "," : ";");
    CReadPlt r;
    ASSERT_EQ(r.LoadBytes(pd.data(), pd.size()), 1);
    const auto runs = Polylines(r);
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].size(), 5001u);
    EXPECT_EQ(runs[0].back(), CPoint(5000, -(5000 % 7)));
}

TEST(PltReader, NumbersSaturateAndFarPointsRefuseTheFile)
{
    EXPECT_EQ(g_PlotterNumber("99999999999999999999"), 2147483647);
    EXPECT_EQ(g_PlotterNumber("-99999999999999999999"), -2147483648LL);
    EXPECT_EQ(g_PlotterNumber("+12x"), 12);
    EXPECT_EQ(g_PlotterToDesign(-5), -100);
    EXPECT_EQ(g_PlotterToDesign(7), 100);
    for (const char* text : {"PD40000004,0;", "PD0,0;PR2147483647,0,2147483647,0;"}) {
        CReadPlt r;
        EXPECT_EQ(r.LoadBytes(text, std::strlen(text)), 0) << text;
        EXPECT_TRUE(r.m_listPolyline.IsEmpty()) << text;
    }
    const char* edge = "PD40000003,0;";
    CReadPlt r;
    EXPECT_EQ(r.LoadBytes(edge, std::strlen(edge)), 1);
}

TEST(PltReader, PreviewDrawsTheRunsRedOnGrey)
{
    EnsureApp();
    const char* text = "PU0,0;PD100,0,100,100;";
    CReadPlt r;
    ASSERT_EQ(r.LoadBytes(text, std::strlen(text)), 1);
    CDC dc;
    std::unique_ptr<CBitmap> bmp(r.CreatePreviewBitmap(&dc, CRect(0, 0, 30, 30)));
    ASSERT_TRUE(bmp);
    const QImage& img = *bmp->GetImage();
    int red = 0, grey = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const unsigned c = img.pixel(x, y) & 0xFFFFFF;
            red += c == 0xFF0000u;
            grey += c == 0xC0C0C0u;
        }
    EXPECT_GT(red, 40);
    EXPECT_GT(grey, 500);
}

// ---- Metafiles ---------------------------------------------------------------------------------

namespace {

struct MetaSeen {
    int kind;
    std::vector<CTPoint> pts;
    COLORREF pen, brush;
};

std::vector<MetaSeen> Entities(const CReadMeta& m)
{
    std::vector<MetaSeen> out;
    for (POSITION p = m.m_listEntity.GetHeadPosition(); p;) {
        const CMetaEntity* e = m.m_listEntity.GetNext(p);
        out.push_back({e->m_nKind, Points(e->m_listPoint), e->m_clrPen, e->m_clrBrush});
    }
    return out;
}

// The drawing both metafile tests use: a polygon before any pen, then a pen and brush, a
// 16-bit polygon, a poly-polygon of two triangles, a 32-bit poly-polyline of two lines, a
// Bezier (nothing), a 16-bit square polyline, a 32-bit polyline, two lines drawn on from a
// move and a Bezier-to (nothing).
std::vector<BYTE> EmfDrawing()
{
    return Emf({EmfPolygon16({{0, 0}, {4, 0}, {4, 4}}), EmfPen(0x0000FF), EmfBrush(0x00FF00),
                EmfPolygon16({{1, 2}, {30, 2}, {30, 20}, {-1, 20}}),
                EmfPoly(91, {{{0, 0}, {10, 0}, {0, 10}}, {{20, 0}, {30, 0}, {20, 10}}}),
                EmfPoly(7, {{{5, 5}, {6, 7}}, {{-8, 9}, {10, 11}}}), EmfPoly(2, {{{1, 1}, {2, 2}}}),
                EmfPointList(87, {{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}}), EmfPointList(4, {{-3, -3}, {3000, 5}}),
                EmfPenAt(27, 3, 4), EmfPenAt(54, 9, 4), EmfPenAt(54, 9, 12), Bytes().u32(5).u32(12).u32(0)});
}

}  // namespace

TEST(MetafileReader, EmfRecordsGiveCurvesInTheirColours)
{
    const std::vector<BYTE> emf = EmfDrawing();
    CReadMeta m;
    ASSERT_NE(m.LoadBytes(emf.data(), emf.size(), 0), 0);
    const auto e = Entities(m);
    ASSERT_EQ(e.size(), 7u);
    // Before any pen or brush: black and white.
    EXPECT_EQ(e[0].kind, 2);
    EXPECT_EQ(e[0].pen, 0u);
    EXPECT_EQ(e[0].brush, 0xFFFFFFu);
    EXPECT_EQ(e[1].kind, 2);
    EXPECT_EQ(e[1].pen, 0x0000FFu);
    EXPECT_EQ(e[1].brush, 0x00FF00u);
    ASSERT_EQ(e[1].pts.size(), 4u);
    EXPECT_EQ(e[1].pts[0], CTPoint(100, 200));
    EXPECT_EQ(e[1].pts[3], CTPoint(-100, 2000));
    // Two triangles make one polygon of six points.
    EXPECT_EQ(e[2].kind, 2);
    ASSERT_EQ(e[2].pts.size(), 6u);
    EXPECT_EQ(e[2].pts[5], CTPoint(2000, 1000));
    // The 32-bit points come after the two counts.
    EXPECT_EQ(e[3].kind, 1);
    ASSERT_EQ(e[3].pts.size(), 4u);
    EXPECT_EQ(e[3].pts[0], CTPoint(500, 500));
    EXPECT_EQ(e[3].pts[2], CTPoint(-800, 900));
    // Polylines of 16 and 32 bits, and the lines drawn on from the move as one polyline.
    const struct {
        size_t index;
        std::vector<CTPoint> pts;
    } lines[] = {
        {4, {CTPoint(0, 0), CTPoint(800, 0), CTPoint(800, 800), CTPoint(0, 800), CTPoint(0, 0)}},
        {5, {CTPoint(-300, -300), CTPoint(300000, 500)}},
        {6, {CTPoint(300, 400), CTPoint(900, 400), CTPoint(900, 1200)}},
    };
    for (const auto& l : lines) {
        EXPECT_EQ(e[l.index].kind, 1) << l.index;
        EXPECT_EQ(e[l.index].pen, 0x0000FFu) << l.index;
        EXPECT_EQ(e[l.index].pts, l.pts) << l.index;
    }
    CList<CTPoint, CTPoint> shifted;
    m.m_listEntity.GetHead()->GetPoints(shifted);
    EXPECT_EQ(shifted.GetHead(), CTPoint(6000000, 6000000));
}

// A move ends the run of lines before it: line to, move to, line to gives two lines.
TEST(MetafileReader, MoveBetweenLinesStartsAnotherLine)
{
    const std::vector<BYTE> emf = Emf({EmfPenAt(54, 5, 0), EmfPenAt(27, 10, 10), EmfPenAt(54, 20, 10)});
    CReadMeta m;
    ASSERT_NE(m.LoadBytes(emf.data(), emf.size(), 0), 0);
    const auto e = Entities(m);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].pts, (std::vector<CTPoint>{CTPoint(0, 0), CTPoint(500, 0)}));
    EXPECT_EQ(e[1].pts, (std::vector<CTPoint>{CTPoint(1000, 1000), CTPoint(2000, 1000)}));
    for (const MetaSeen& l : e) EXPECT_EQ(l.kind, 1);
}

TEST(MetafileReader, PlaceableWmfOfTheSameDrawingGivesTheSameCurves)
{
    // 22-byte placeable header (0,0)-(2000,1000), 18-byte file header, the records, end.
    Bytes w;
    w.u32(0x9AC6CDD7).u16(0).u16(0).u16(0).u16(2000).u16(1000).u16(1440).u32(0).u16(0);
    w.u16(1).u16(9).u16(0x300).u32(0).u16(2).u32(0).u16(0);
    auto polygon = [&](std::initializer_list<std::pair<int, int>> pts) {
        w.u32(4 + 2 * (unsigned)pts.size()).u16(0x0324).u16((unsigned)pts.size());
        for (auto p : pts) w.u16((unsigned)(p.first & 0xFFFF)).u16((unsigned)(p.second & 0xFFFF));
    };
    polygon({{0, 0}, {4, 0}, {4, 4}});
    w.u32(8).u16(0x02FA).u16(0).u16(1).u16(0).u32(0x0000FF);
    w.u32(7).u16(0x02FC).u16(0).u32(0x00FF00).u16(0);
    polygon({{1, 2}, {30, 2}, {30, 20}, {-1, 20}});
    w.u32(4 + 2 + 6 * 2).u16(0x0538).u16(2).u16(3).u16(3);
    for (auto p : std::initializer_list<std::pair<int, int>>{{0, 0}, {10, 0}, {0, 10}, {20, 0}, {30, 0}, {20, 10}})
        w.u16((unsigned)p.first).u16((unsigned)p.second);
    // The square polyline (count, points) and two lines from a move (each y before x).
    w.u32(3 + 1 + 2 * 5).u16(0x0325).u16(5);
    for (auto p : std::initializer_list<std::pair<int, int>>{{0, 0}, {8, 0}, {8, 8}, {0, 8}, {0, 0}})
        w.u16((unsigned)p.first).u16((unsigned)p.second);
    w.u32(5).u16(0x0214).u16(4).u16(3);
    w.u32(5).u16(0x0213).u16(4).u16(9);
    w.u32(5).u16(0x0213).u16(12).u16(9);
    w.u32(3).u16(0);
    CReadMeta wmf, emf;
    ASSERT_NE(wmf.LoadBytes(w.b.data(), w.b.size(), 1), 0);
    const std::vector<BYTE> e = EmfDrawing();
    ASSERT_NE(emf.LoadBytes(e.data(), e.size(), 0), 0);
    const auto a = Entities(wmf), b = Entities(emf);
    // The enhanced twin's entities 3 and 5 are 32-bit records, which a WMF cannot hold.
    const size_t twin[] = {0, 1, 2, 4, 6};
    ASSERT_EQ(a.size(), std::size(twin));
    for (size_t k = 0; k < a.size(); ++k) {
        const MetaSeen& t = b[twin[k]];
        EXPECT_EQ(a[k].kind, t.kind) << k;
        EXPECT_EQ(a[k].pen, t.pen) << k;
        EXPECT_EQ(a[k].brush, t.brush) << k;
        EXPECT_EQ(a[k].pts, t.pts) << k;
    }
    // A WMF without the placeable key is not taken.
    std::vector<BYTE> plain(w.b.begin() + 22, w.b.end());
    CReadMeta m;
    EXPECT_EQ(m.LoadBytes(plain.data(), plain.size(), 1), 0);
}

TEST(MetafileReader, DamagedRecordsRefuseTheWholeFile)
{
    std::vector<std::vector<BYTE>> cases;
    // A record shorter than its head.
    cases.push_back(Emf({EmfPen(1), Bytes().u32(86).u32(4).u32(0)}));
    // A point count the record cannot hold.
    Bytes big = EmfPolygon16({{1, 1}, {2, 2}});
    big.b[24] = 200;
    cases.push_back(Emf({big}));
    Bytes poly = EmfPoly(8, {{{1, 1}, {2, 2}, {3, 3}}});
    poly.b[28] = 0xFF;
    cases.push_back(Emf({poly}));
    // A size running past the end.
    Bytes run = EmfPen(1);
    run.b[4] = 0xF0;
    cases.push_back(Emf({run}));
    // 32-bit points beyond the design's range.
    cases.push_back(Emf({EmfPoly(8, {{{0, 0}, {20000000, 0}, {0, 1}}})}));
    // No header record.
    cases.push_back(std::vector<BYTE>(100, 0));
    for (size_t k = 0; k < cases.size(); ++k) {
        CReadMeta m;
        EXPECT_EQ(m.LoadBytes(cases[k].data(), cases[k].size(), 0), 0) << k;
        EXPECT_TRUE(m.m_listEntity.IsEmpty()) << k;
    }
}

TEST(MetafileReader, PreviewFillsPolygonsAndDrawsPolylinesRed)
{
    EnsureApp();
    const std::vector<BYTE> emf = Emf({EmfPen(0x0000FF), EmfBrush(0x00FF00),
                                       EmfPolygon16({{0, 0}, {100, 0}, {100, 100}, {0, 100}}),
                                       EmfPoly(90, {{{0, 150}, {100, 150}}})});
    CReadMeta m;
    ASSERT_NE(m.LoadBytes(emf.data(), emf.size(), 0), 0);
    CDC dc;
    std::unique_ptr<CBitmap> bmp(m.CreatePreviewBitmap(&dc, CRect(0, 0, 60, 60)));
    ASSERT_TRUE(bmp);
    const QImage& img = *bmp->GetImage();
    int green = 0, red = 0, grey = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const unsigned c = img.pixel(x, y) & 0xFFFFFF;
            green += c == 0x00FF00u;
            red += c == 0xFF0000u;
            grey += c == 0xC0C0C0u;
        }
    EXPECT_GT(green, 400);
    EXPECT_GT(red, 10);
    EXPECT_GT(grey, 100);
}

// ---- Every prefix of each fixture --------------------------------------------------------------

TEST(VectorReaders, EveryPrefixIsRefusedOrReadWithoutACrash)
{
    EnsureApp();
    const std::string dxf = Dxf({{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "2"}, {0, "SPLINE"}, {70, "8"},
                                 {71, "3"}, {72, "8"}, {73, "4"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "0"},
                                 {40, "1"}, {40, "1"}, {40, "1"}, {40, "1"}, {10, "0"}, {20, "0"}, {10, "1"},
                                 {20, "1"}, {10, "2"}, {20, "1"}, {10, "3"}, {20, "0"}, {0, "ELLIPSE"}, {10, "0"},
                                 {20, "0"}, {11, "2"}, {21, "0"}, {40, "0.5"}, {41, "1"}, {42, "2"}});
    CDC dc;
    for (size_t n = 0; n <= dxf.size(); ++n) {
        CDxfAdapter a;
        const int read = a.ReadBytes(dxf.data(), n);
        // Only a text that reaches its end marker is a drawing (the last line feed may go).
        EXPECT_EQ(read, n + 1 >= dxf.size() ? 1 : 0) << n;
        if (!read) continue;
        std::vector<DXF_OUTLINE> out;
        g_MakeDxfOutlines(a, n % 2, out);
        delete a.CreatePreviewBitmap(&dc, CRect(0, 0, 16, 16));
    }
    const std::string plt = ";:\nU 1,1 D 5,0 10,10\nU 3,3 EC5 F 2 D 1,1\n";
    const std::string hpgl = "IN;SP1;PU100,100;PD200,100,200,200;PR5,5;PU;";
    for (const std::string* t : {&plt, &hpgl})
        for (size_t n = 0; n <= t->size(); ++n) {
            CReadPlt r;
            if (r.LoadBytes(t->data(), n)) delete r.CreatePreviewBitmap(&dc, CRect(0, 0, 16, 16));
        }
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><g transform=\"rotate(5)\">"
                            "<path d=\"M1,1 C2,2 3,3 4,1 Z\" style=\"fill:#123456\"/><circle r=\"3\"/></g></svg>";
    for (size_t n = 0; n <= svg.size(); ++n) {
        std::vector<SVG_SHAPE> shapes;
        g_ReadSvgShapes(svg.data(), n, shapes);
    }
    const std::vector<BYTE> emf = EmfDrawing();
    for (size_t n = 0; n <= emf.size(); ++n) {
        CReadMeta m;
        const int read = m.LoadBytes(emf.data(), n, 0);
        // Every record, the end-of-file record too, must be whole.
        EXPECT_EQ(read != 0, n == emf.size()) << n;
        if (read) delete m.CreatePreviewBitmap(&dc, CRect(0, 0, 16, 16));
    }
}

// ---- SVG ---------------------------------------------------------------------------------------

namespace {

std::vector<SVG_SHAPE> Svg(const std::string& body, const char* root = "width=\"100mm\" height=\"100mm\" viewBox=\"0 0 100 100\"")
{
    const std::string text = std::string("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                         "xmlns:xlink=\"http://www.w3.org/1999/xlink\" ") +
                             root + ">" + body + "</svg>";
    std::vector<SVG_SHAPE> shapes;
    EXPECT_EQ(g_ReadSvgShapes(text.data(), text.size(), shapes), 1) << body;
    return shapes;
}

}  // namespace

TEST(SvgReader, ShapesComeInMillimetresThroughTransformsAndViewBox)
{
    // 2 mm per user unit; the group moves by (10, 5) and doubles.
    const auto s = Svg("<g transform=\"translate(10,5) scale(2)\"><path d=\"M0,0 L5,0 L5,5 Z\"/></g>",
                       "width=\"200mm\" height=\"100mm\" viewBox=\"0 0 100 50\"");
    ASSERT_EQ(s.size(), 1u);
    ASSERT_EQ(s[0].paths.size(), 1u);
    const SVG_SUBPATH& p = s[0].paths[0];
    EXPECT_EQ(p.closed, 1);
    // Three lines, the last one closing: 1 + 3 * 3 points, controls at thirds.
    ASSERT_EQ(p.points.size(), 10u);
    EXPECT_NEAR(p.points[0].x, 20, 1e-9);
    EXPECT_NEAR(p.points[0].y, 10, 1e-9);
    EXPECT_NEAR(p.points[1].x, 20 + 20.0 / 3, 1e-9);
    EXPECT_NEAR(p.points[3].x, 40, 1e-9);
    EXPECT_NEAR(p.points[6].y, 30, 1e-9);
    EXPECT_NEAR(p.points[9].x, 20, 1e-9);
    EXPECT_NEAR(p.points[9].y, 10, 1e-9);
    // 90 px make an inch.
    const auto px = Svg("<line x1=\"0\" y1=\"0\" x2=\"90\" y2=\"0\" stroke=\"black\"/>", "");
    ASSERT_EQ(px.size(), 1u);
    EXPECT_NEAR(px[0].paths[0].points.back().x, 25.4, 1e-9);
}

TEST(SvgReader, PaintIsInheritedStyledAndGradientsTakeTheirFirstStop)
{
    const auto s = Svg(
        "<defs><linearGradient id=\"lin\"><stop offset=\"0\" stop-color=\"#00ff00\"/>"
        "<stop offset=\"1\" stop-color=\"#ff0000\"/></linearGradient>"
        "<radialGradient id=\"empty\"/><rect width=\"5\" height=\"5\"/></defs>"
        "<g fill=\"#0000ff\" opacity=\"0.5\"><rect width=\"5\" height=\"5\"/></g>"
        "<rect width=\"5\" height=\"5\" style=\"fill:none;stroke:#ff0000;stroke-opacity:0.5\"/>"
        "<rect width=\"5\" height=\"5\" fill=\"url(#lin)\"/>"
        "<rect width=\"5\" height=\"5\" fill=\"url(#empty)\" stroke=\"#102030\"/>"
        "<rect width=\"5\" height=\"5\" style=\"display:none\"/>"
        "<g display=\"none\"><rect width=\"5\" height=\"5\"/></g>"
        "<text x=\"1\" y=\"1\">A</text><image width=\"5\" height=\"5\"/>"
        "<clipPath id=\"c\"><rect width=\"5\" height=\"5\"/></clipPath>"
        "<rect width=\"5\" height=\"5\"/>");
    struct Expect {
        int kind;
        unsigned fill, stroke;
    } const e[] = {
        {1, 0x80FF0000u, 0},           // inherited blue at half opacity
        {0, 0, 0x800000FFu},           // no fill; red stroke at half opacity
        {2, 0xFF00FF00u, 0},           // the linear gradient's first stop
        {3, 0xFF000000u, 0xFF302010u}, // a gradient without stops is black
        {1, 0xFF000000u, 0},           // the default: black fill, no stroke
    };
    ASSERT_EQ(s.size(), 5u);
    for (size_t k = 0; k < s.size(); ++k) {
        EXPECT_EQ(s[k].nFillKind, e[k].kind) << k;
        EXPECT_EQ(s[k].clrFill, e[k].fill) << k;
        EXPECT_EQ(s[k].clrStroke, e[k].stroke) << k;
    }
}

TEST(SvgReader, OpenAndClosedSubpathsAndRefusals)
{
    const auto s = Svg("<path d=\"M0,0 L10,0 L10,10 L0,0 M0,20 L10,20 M5,5 Q10,10 15,5 z\" fill=\"red\"/>");
    ASSERT_EQ(s.size(), 1u);
    ASSERT_EQ(s[0].paths.size(), 3u);
    EXPECT_EQ(s[0].paths[0].closed, 0);  // ends on its start but was not closed in the file
    EXPECT_EQ(s[0].paths[1].closed, 0);
    EXPECT_EQ(s[0].paths[2].closed, 1);
    for (const SVG_SUBPATH& p : s[0].paths) EXPECT_EQ(p.points.size() % 3, 1u);

    // An arc comes as cubics along the circle: the middle of the half circle lies 5 below the chord.
    const auto arc = Svg("<path d=\"M0,0 A5,5 0 0 0 10,0\"/>", "");
    ASSERT_EQ(arc.size(), 1u);
    const auto& ap = arc[0].paths[0].points;
    ASSERT_GE(ap.size(), 7u);
    double lowest = 0;
    for (const SVG_POINT& q : ap) lowest = std::max(lowest, q.y);
    EXPECT_NEAR(lowest, 5 * 25.4 / 90, 0.01);
    EXPECT_NEAR(ap.back().x, 10 * 25.4 / 90, 1e-9);
    // Zero or unusable radii draw a straight line; an arc onto its own start nothing.
    for (const char* d : {"M0,0 A0,5 0 0 1 10,10", "M0,0 A5,5 1e308 0 1 10,10", "M0,0 A1e-300,5 0 1 1 10,10"}) {
        const auto line = Svg(std::string("<path d=\"") + d + "\"/>", "");
        ASSERT_EQ(line.size(), 1u) << d;
        for (const SVG_POINT& q : line[0].paths[0].points) {
            EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y)) << d;
        }
    }

    std::vector<SVG_SHAPE> out;
    for (const char* text : {"", "<svg", "<html/>", "not xml at all"})
        EXPECT_EQ(g_ReadSvgShapes(text, std::strlen(text), out), 0) << text;
    // A damaged value is passed over as drawing programs do.
    const auto bad = Svg("<rect width=\"abc\" height=\"5\"/><rect width=\"5\" height=\"5\" fill=\"#zzz\"/>"
                         "<rect width=\"5\"/><circle cx=\"1\"/><path/><path d=\"M 1 1 L\"/>"
                         "<rect width=\"2\" height=\"2\"/>");
    ASSERT_GE(bad.size(), 1u);
    EXPECT_NEAR(bad.back().paths[0].points[3].x, 2.0, 1e-9);
}

TEST(SvgReader, ArcFlagsChooseTheCentreAndTheWayRound)
{
    // Radius 5 from (0,0) to (8,0): the two centres lie 3 above and below the chord, so each
    // flag pair gives its own arc: the short or the long way round one centre or the other.
    struct Case {
        int large, sweep;
        double cy, minY, maxY;
    } const cases[] = {
        {0, 0, -3, 0, 2},
        {0, 1, 3, -2, 0},
        {1, 0, 3, 0, 8},
        {1, 1, -3, -8, 0},
    };
    for (const Case& c : cases) {
        const std::string d = "M0,0 A5,5 0 " + std::to_string(c.large) + " " + std::to_string(c.sweep) + " 8,0";
        SCOPED_TRACE(d);
        const auto s = Svg("<path d=\"" + d + "\"/>");
        ASSERT_EQ(s.size(), 1u);
        const auto& p = s[0].paths[0].points;
        ASSERT_GE(p.size(), 4u);
        ASSERT_EQ(p.size() % 3, 1u);
        double lo = 0, hi = 0, offCircle = 0;
        for (size_t i = 0; i + 3 < p.size(); i += 3) {
            for (int k = 0; k <= 8; ++k) {
                const double t = k / 8.0, u = 1 - t;
                const double w[] = {u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t};
                double x = 0, y = 0;
                for (int j = 0; j < 4; ++j) x += w[j] * p[i + j].x, y += w[j] * p[i + j].y;
                offCircle = std::max(offCircle, std::fabs(std::hypot(x - 4, y - c.cy) - 5));
                lo = std::min(lo, y);
                hi = std::max(hi, y);
            }
        }
        EXPECT_LT(offCircle, 0.01);
        EXPECT_NEAR(lo, c.minY, 0.02);
        EXPECT_NEAR(hi, c.maxY, 0.02);
        EXPECT_NEAR(p.back().x, 8, 1e-9);
        EXPECT_NEAR(p.back().y, 0, 1e-9);
    }
}
