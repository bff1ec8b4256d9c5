// Every fill type of the complex fill at factory values on two rectangles, two rings, two letters
// "A", a square with small holes, a few hundred seeded outlines with holes and a few dozen seeded
// stars with notches and holes, with the direction line both ways: what every fill keeps
// (fill_invariants.h). A failing case prints its seed and leaves its picture in the test output
// folder; the pictures of every fill type on the named shapes are written there too.
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <ostream>
#include <set>

#include "fendral/libraryfiles.h"
#include "fill_invariants.h"
#include "plorwin/complexfill.h"

using namespace fill_invariants;

namespace {

constexpr int kRandomShapes = 240;
constexpr int kNotchedShapes = 40;

// A fault this fill type still has: the check it breaks, on which shapes ("" every shape, else
// the shape's name or the random outlines), and what an embroiderer sees. A listed fault that no
// longer shows fails the test, so that the list stays true.
struct KnownFault {
    int check;
    const char* shapes;
    const char* fault;
};

struct FillCase {
    int type;
    const char* name;
    Ends ends;
    std::vector<KnownFault> known;
    // How far from its sewn thread a point of a named shape may lie, 4 mm or more inside it (0:
    // not checked).
    double bare = 0;
    // The cloud's curve type (0 to 2 for "Type 1" to "Type 3").
    int cloudType = 0;
};

// The test's name shows the fill type.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

// Start and end: the row fills start at the row end nearest the start point; the tatami and the
// pattern split also end at the row end nearest the end point, where the next object's
// connection starts. The others end where their sewing order leaves them: the grid and
// straight-line fills in the end point's group, the toothbrush and towel regions in their
// builder's order from the start point, the cloud where its tour ends. The grid fill starts its
// lead-in at the outline node nearest the row end nearest the start point (the motif fill at
// that row end itself) and walks the outline from there to the first row it sews: on an outline
// with few nodes that node lies away from the start point, which is not checked for them.
std::vector<FillCase> Fills() {
    const Ends rows{4000, 5000}, startOnly{4000, -1}, none;
    return {
        {1, "satin", startOnly, {}},
        {2, "zigzag", startOnly, {}},
        {3, "tatami", rows, {}},
        {4, "estitch", startOnly, {}},
        {5, "toothbrush", startOnly, {}},
        {6, "grid", none, {}},
        {8, "cloud", none, {}, 6000},
        {8, "cloud_type2", none, {}, 6000, 1},
        {8,
         "cloud_type3",
         none,
         {{kBare, "letter_A", "a leg of a letter is left bare where no corner of the 6 mm square tiling falls in it"},
          {kBare, "letter_A_45x50",
           "a leg of a letter is left bare where no corner of the 6 mm square tiling falls in it"}},
         6000,
         2},
        {9, "motif", none, {}},
        {10, "pattern_split", rows, {}},
        {11, "straight_line", startOnly, {}},
        {13, "towel", none, {}},
        {14, "simple_towel", none, {}},
    };
}

struct Outlines : CTypedPtrList<CObList, CComplexline*> {
    ~Outlines() {
        while (!IsEmpty()) delete RemoveHead();
    }
};

CComplexline* Line(const Ring& r, BYTE hole) {
    auto* l = new CComplexline;
    for (const Pt& p : r) l->m_listPoint.AddTail(CTPoint((int)std::lround(p.x), (int)std::lround(p.y)));
    l->m_listPoint.AddTail(l->m_listPoint.GetHead());
    l->m_bHole = hole;
    l->RecalcBoundRect();
    return l;
}

// The direction line as the editor lays it on a new object, 1 mm below the outline's box and
// 1 mm past its sides, turned by angle about its middle; reversed, it runs the other way.
std::pair<CTPoint, CTPoint> DirectionLine(const Shape& shape, double angle, bool reversed) {
    double x0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const Ring& r : shape.outers)
        for (const Pt& p : r) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    const double cx = (x0 + x1) / 2, cy = y1 + 1000, h = (x1 - x0) / 2 + 1000;
    const CTPoint a((int)std::lround(cx - h * std::cos(angle)), (int)std::lround(cy - h * std::sin(angle)));
    const CTPoint b((int)std::lround(cx + h * std::cos(angle)), (int)std::lround(cy + h * std::sin(angle)));
    return reversed ? std::make_pair(b, a) : std::make_pair(a, b);
}

// The motif of the motif fill in a program folder of the test's own: a small zigzag, or the
// diamond the program folder comes with (a closed run at 1.2 mm steps round 0.8 x 0.9 mm).
class MotifFolder {
public:
    explicit MotifFolder(bool diamond = false) {
        m_root = std::filesystem::temp_directory_path() / ("plorwin_invariants_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_root / "theme" / "default");
        AfxSetProgramFolderOverride(CString::FromUtf8(m_root.string()));
        CList<CStitchPos, CStitchPos> motif;
        if (diamond) {
            const int corners[5][2] = {{0, -450}, {400, 0}, {0, 450}, {-400, 0}, {0, -450}};
            motif.AddTail(CStitchPos(0, -450));
            for (int i = 1; i < 5; ++i)
                for (int k = 1; k <= 5; ++k)
                    motif.AddTail(CStitchPos(corners[i - 1][0] + (corners[i][0] - corners[i - 1][0]) * k / 5,
                                             corners[i - 1][1] + (corners[i][1] - corners[i - 1][1]) * k / 5));
        } else {
            for (int i = 0; i < 5; ++i) motif.AddTail(CStitchPos(100 * i, (i % 2) * 80));
        }
        m_made = g_CreateMotifFile(motif, L"default", L"motif001") == 1;
    }
    ~MotifFolder() {
        AfxSetProgramFolderOverride(CString());
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    bool m_made = false;

private:
    std::filesystem::path m_root;
};

std::vector<CStitchPos> Sew(int type, const Shape& shape, double angle, bool reversed, int cloudType = 0,
                            const CStitchFillType& settings = CStitchFillType()) {
    Outlines lines;
    for (const Ring& r : shape.outers) lines.AddTail(Line(r, 0));
    for (const Ring& r : shape.holes) lines.AddTail(Line(r, 1));
    CStitchFillType fill = settings;
    CStitchEffect effect;
    CStitchConnectType connect;
    fill.m_nStitchType = type;
    fill.m_Stippling.m_nCurveType = cloudType;
    CTypedPtrList<CObList, CDefinedSplit*> splits;
    CList<CStitchPos, CStitchPos> out;
    const auto [d0, d1] = DirectionLine(shape, angle, reversed);
    const CTPoint start((int)std::lround(shape.start.x), (int)std::lround(shape.start.y));
    const CTPoint end((int)std::lround(shape.end.x), (int)std::lround(shape.end.y));
    g_CreateComplexStitch(lines, d0, d1, splits, start, end, fill, effect, connect, out);
    std::vector<CStitchPos> v;
    for (POSITION p = out.GetHeadPosition(); p;) v.push_back(out.GetNext(p));
    return v;
}

bool Covers(const KnownFault& k, const Shape& s) {
    const std::string only = k.shapes;
    return only.empty() || only == s.name || (only == "random" && s.name.rfind("random_", 0) == 0);
}

class PlorwinFillInvariants : public testing::TestWithParam<FillCase> {};

}  // namespace

TEST_P(PlorwinFillInvariants, HoldOnEveryShape) {
    const FillCase& fc = GetParam();
    const MotifFolder motif;
    ASSERT_TRUE(motif.m_made);
    const std::filesystem::path folder = OutputFolder("fill_invariants/plorwin");
    std::vector<Shape> shapes = ThreeShapes();
    shapes.push_back(BigRectangle());
    shapes.push_back(WideRing());
    shapes.push_back(TallLetterA());
    shapes.push_back(SmallHoles());
    const size_t namedCount = shapes.size();
    for (unsigned seed = 1; seed <= kRandomShapes; ++seed) shapes.push_back(RandomShape(seed));
    for (unsigned seed = 1; seed <= kNotchedShapes; ++seed) shapes.push_back(NotchedShape(seed));
    std::map<size_t, int> seen;  // known fault -> cases showing it
    int failing = 0;
    for (size_t c = 0; c < 2 * shapes.size(); ++c) {
        // Every shape with the direction line one way, then the other way.
        const size_t i = c % shapes.size();
        const bool reversed = c >= shapes.size();
        const Shape& shape = shapes[i];
        const bool named = i < namedCount;
        const std::string caseName = shape.name + (reversed ? "_reversed" : "");
        // Rows along x on the named shapes, as the editor lays the direction line; a seeded
        // direction on the others, numbered as when five named shapes came before them.
        const size_t order = named ? i : i - namedCount + 5;
        const double angle = named ? 0.0 : (order * 37 % 180) * kPi / 180;
        const std::vector<CStitchPos> st = Sew(fc.type, shape, angle, reversed, fc.cloudType);
        std::vector<Finding> found = Inspect(shape, st, fc.ends);
        Pt bare;
        if (fc.bare > 0 && named && FindBare(shape, st, 4000, fc.bare, bare))
            found.push_back({kBare, "(" + std::to_string((int)bare.x) + "," + std::to_string((int)bare.y) + ")"});
        if (named || order % 8 == 0)
            if (!Same(st, Sew(fc.type, shape, angle, reversed, fc.cloudType))) found.push_back({kRepeat, ""});
        if (named) WritePicture(folder / (std::string(fc.name) + "_" + caseName + ".svg"), shape, st);
        bool fails = false;
        for (const Finding& f : found) {
            bool known = false;
            for (size_t k = 0; k < fc.known.size(); ++k)
                if (fc.known[k].check == f.check && Covers(fc.known[k], shape)) {
                    ++seen[k];
                    known = true;
                }
            if (known) continue;
            fails = true;
            ADD_FAILURE() << fc.name << " (type " << fc.type << ") on " << caseName << ": " << CheckName(f.check)
                          << ": " << f.what;
        }
        if (st.empty() && named) {
            fails = true;
            ADD_FAILURE() << fc.name << " sews nothing on " << caseName;
        }
        if (fails && ++failing <= 20) {
            const std::filesystem::path pic = folder / ("failing_" + std::string(fc.name) + "_" + caseName + ".svg");
            WritePicture(pic, shape, st);
            std::printf("seed %s: picture in %s\n", caseName.c_str(), pic.c_str());
        }
    }
    for (size_t k = 0; k < fc.known.size(); ++k)
        if (!seen.count(k))
            ADD_FAILURE() << fc.name << ": the known fault \"" << fc.known[k].fault
                          << "\" no longer shows; take it off the list";
        else
            std::printf("known fault of %s (%s): %d cases\n", fc.name, fc.known[k].fault, seen[k]);
}

// With the factory values every fill sews its rows: jumps are a small share of the records, and a
// move of three jumps or more (which a machine cuts as a trim) starts with a trim, as a move
// between separate parts does. The pentagon is the one an embroiderer drew, about 55 x 52 mm; the
// two bands, 11 mm across either way, have rows a little shorter than the longest stitch, once
// jumped over.
TEST_P(PlorwinFillInvariants, SewTheirRowsWithFewJumps) {
    const FillCase& fc = GetParam();
    const MotifFolder motif;
    ASSERT_TRUE(motif.m_made);
    Shape pentagon;
    pentagon.name = "pentagon";
    Ring corners;
    for (int i = 0; i < 5; ++i) {
        const double a = -kPi / 2 + 2 * kPi * i / 5;
        corners.push_back({28900 * std::cos(a), 28900 * std::sin(a)});
    }
    pentagon.outers = {corners};
    pentagon.start = corners[4];
    pentagon.end = corners[2];
    std::vector<Shape> shapes = ThreeShapes();
    shapes.insert(shapes.begin(), pentagon);
    shapes.push_back(BigRectangle());
    shapes.push_back({"band_11x60", {{{0, 0}, {11000, 0}, {11000, 60000}, {0, 60000}}}, {}, {0, 0}, {11000, 60000}});
    shapes.push_back({"band_60x11", {{{0, 0}, {60000, 0}, {60000, 11000}, {0, 11000}}}, {}, {0, 0}, {60000, 11000}});
    for (const Shape& shape : shapes) {
        const std::vector<CStitchPos> st = Sew(fc.type, shape, 0.0, false, fc.cloudType);
        ASSERT_FALSE(st.empty()) << shape.name;
        size_t jumps = 0, untrimmedGroups = 0;
        for (size_t i = 0; i < st.size(); ++i) {
            if (IsSewn(st[i])) continue;
            size_t to = i;
            while (to + 1 < st.size() && !IsSewn(st[to + 1])) ++to;
            jumps += to - i + 1;
            if (to - i + 1 >= 3 && !(i > 0 && IsTrim(st[i - 1]))) ++untrimmedGroups;
            i = to;
        }
        EXPECT_LE(jumps, st.size() / 20) << fc.name << " on " << shape.name << ": " << jumps << " jumps in " << st.size();
        EXPECT_EQ(untrimmedGroups, 0u) << fc.name << " on " << shape.name;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFillType, PlorwinFillInvariants, testing::ValuesIn(Fills()),
                         [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

// A long stitch of the motif fill that passed over a hole 2 mm across was left straight, and the
// split of long stitches sewed its middle into the hole. With the diamond motif on this outline,
// no penetration lies in the hole and the stitches go round it.
TEST(PlorwinMotifFill, KeepsOutOfASmallHole) {
    const MotifFolder motif(true);
    ASSERT_TRUE(motif.m_made);
    Shape s;
    s.name = "star_with_small_hole";
    s.outers = {{{14892, 11070}, {18773, 9653},  {22957, 10300}, {26777, 6226},  {31226, 6782},  {33612, 12034},
                 {39807, 10027}, {39195, 16587}, {44235, 18000}, {42402, 22982}, {46036, 26321}, {43188, 30143},
                 {42175, 33643}, {41100, 37234}, {40763, 42137}, {34905, 41136}, {32189, 43454}, {29344, 47870},
                 {25059, 48054}, {21280, 45658}, {18712, 42115}, {12528, 44505}, {10556, 40320}, {6082, 37987},
                 {4470, 33608},  {4479, 28972},  {7639, 24925},  {5138, 19905},  {9426, 17171},  {9780, 11848}}};
    const Ring hole = {{19281, 37928}, {19974, 37403}, {20751, 37852}, {21127, 38721},
                       {20508, 39521}, {19606, 39297}, {19000, 38716}};
    s.holes = {hole};
    s.start = {14892, 11070};
    s.end = {34905, 41136};
    for (bool reversed : {false, true}) {
        const std::vector<CStitchPos> st = Sew(9, s, 1.9906122719386481, reversed);
        ASSERT_GT(st.size(), 100u);
        double in = 0, across = 0;
        auto depth = [&](Pt p) { return Contains(hole, p) ? EdgeDistance(hole, p) : 0.0; };
        for (size_t i = 0; i < st.size(); ++i) {
            if (!IsSewn(st[i])) continue;
            const Pt p{(double)st[i].x, (double)st[i].y};
            in = std::max(in, depth(p));
            if (i == 0 || !IsSewn(st[i - 1])) continue;
            const Pt q{(double)st[i - 1].x, (double)st[i - 1].y};
            for (int k = 1; k < 20; ++k)
                across = std::max(across, depth({q.x + (p.x - q.x) * k / 20, q.y + (p.y - q.y) * k / 20}));
        }
        // Rounding aside, no penetration in the hole; the way round cuts its corners by less than
        // 0.3 mm.
        EXPECT_LE(in, 50) << (reversed ? "reversed" : "");
        EXPECT_LE(across, 300) << (reversed ? "reversed" : "");
    }
}

// A band a little higher than one row of copies (8.96 mm) has its two rows of copies on one line:
// the first row's copies were not moved to the band's edge and lay on the second's, so the fill
// sewed a 2 mm strip along one side. Both rows are sewn, whichever way the direction line runs.
TEST(PlorwinMotifFill, CoversABandOfLittleMoreThanOneRow) {
    const MotifFolder motif;
    ASSERT_TRUE(motif.m_made);
    const Shape band{"band_60x11", {{{0, 0}, {60000, 0}, {60000, 11000}, {0, 11000}}}, {}, {0, 0}, {60000, 11000}};
    for (bool reversed : {false, true}) {
        const std::vector<CStitchPos> st = Sew(9, band, 0.0, reversed);
        ASSERT_GT(st.size(), 20u) << reversed;
        EXPECT_TRUE(Inspect(band, st, Ends()).empty()) << reversed;
        // Inside a copy of the zigzag no point lies 2.5 mm from its thread.
        Pt bare;
        EXPECT_FALSE(FindBare(band, st, 1000, 3000, bare)) << reversed << ": bare at " << bare.x << "," << bare.y;
    }
}

// A band lower than one row of copies (2 mm against 8.96 mm) got no line of copies across it:
// the first family's line lay on its edge and the second's beyond it, and nothing was sewn. One
// row of copies is laid along the band, their middles on its middle line, and clipped to it.
TEST(PlorwinMotifFill, CoversABandLowerThanOneRow) {
    const MotifFolder motif(true);
    ASSERT_TRUE(motif.m_made);
    const Shape band{"band_100x2", {{{0, 0}, {100000, 0}, {100000, 2000}, {0, 2000}}}, {}, {0, 0}, {100000, 2000}};
    for (bool reversed : {false, true}) {
        const std::vector<CStitchPos> st = Sew(9, band, 0.0, reversed);
        ASSERT_GT(st.size(), 20u) << reversed;
        EXPECT_TRUE(Inspect(band, st, Ends()).empty()) << reversed;
        // Along the band's middle line no point lies 2 mm from a thread, and the diamonds' side
        // corners lie on it, where each copy meets the next, every 10.24 mm.
        Pt bare;
        EXPECT_FALSE(FindBare(band, st, 1000, 2000, bare)) << reversed << ": bare at " << bare.x << "," << bare.y;
        std::set<int> corners;
        for (const CStitchPos& s : st)
            if (IsSewn(s) && std::abs(s.y - 1000) <= 100) corners.insert((int)std::lround(s.x / 1000.0));
        EXPECT_GE(corners.size(), 9u) << reversed;
    }
}

// The most other needle points within 0.1 mm of one needle point, and where.
std::pair<int, Pt> MostWithinATenth(const std::vector<CStitchPos>& st) {
    std::map<std::pair<int, int>, std::vector<Pt>> cells;
    for (const CStitchPos& s : st)
        if (IsSewn(s)) cells[{s.x / 100, s.y / 100}].push_back({(double)s.x, (double)s.y});
    int most = 0;
    Pt where{0, 0};
    for (const auto& [cell, points] : cells)
        for (const Pt& p : points) {
            int others = -1;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    const auto it = cells.find({cell.first + dx, cell.second + dy});
                    if (it == cells.end()) continue;
                    for (const Pt& q : it->second) others += std::hypot(p.x - q.x, p.y - q.y) <= 100;
                }
            if (others > most) most = others, where = p;
        }
    return {most, where};
}

const Shape kU{"u_50x50",
               {{{0, 0}, {15000, 0}, {15000, 35000}, {35000, 35000}, {35000, 0}, {50000, 0}, {50000, 50000}, {0, 50000}}},
               {},
               {0, 0},
               {50000, 0}};

// On a U the fill travels along the outline between the rows' pieces in the two legs, and each
// run went through the outline's own nodes, up and down the legs' inner sides and round the inner
// corners again and again: up to 9 needle points within 0.1 mm of one spot. None has more than 3
// others within 0.1 mm, and the fill still covers the U.
TEST(PlorwinMotifFill, TravelAlongTheOutlineDoesNotPunchOneSpotAgainAndAgain) {
    const MotifFolder motif(true);
    ASSERT_TRUE(motif.m_made);
    for (bool reversed : {false, true}) {
        const std::vector<CStitchPos> st = Sew(9, kU, 0.0, reversed);
        ASSERT_GT(st.size(), 100u) << reversed;
        EXPECT_TRUE(Inspect(kU, st, Ends()).empty()) << reversed;
        Pt bare;
        EXPECT_FALSE(FindBare(kU, st, 1000, 5000, bare)) << reversed << ": bare at " << bare.x << "," << bare.y;
        const auto [most, where] = MostWithinATenth(st);
        EXPECT_LE(most, 3) << reversed << ": at " << where.x << "," << where.y;
    }
}

// The grid's runs along the outline between its groups and passes cut each stretch into the same
// even steps: on a U with lines 0.2 mm apart, runs up and down a leg's inner side sewed the same
// points beside the rows' ends, 4 others within 0.1 mm of one. None has more than 3 others within
// 0.1 mm, and the lines still cover the U.
TEST(PlorwinGridFill, TravelAlongTheOutlineDoesNotPunchOneSpotAgainAndAgain) {
    CStitchFillType settings;
    settings.m_Grid.m_nSpacing = 20;
    for (bool reversed : {false, true}) {
        const std::vector<CStitchPos> st = Sew(6, kU, 0.0, reversed, 0, settings);
        ASSERT_GT(st.size(), 1000u) << reversed;
        EXPECT_TRUE(Inspect(kU, st, Ends()).empty()) << reversed;
        Pt bare;
        EXPECT_FALSE(FindBare(kU, st, 500, 300, bare)) << reversed << ": bare at " << bare.x << "," << bare.y;
        const auto [most, where] = MostWithinATenth(st);
        EXPECT_LE(most, 3) << reversed << ": at " << where.x << "," << where.y;
    }
}

// Copies of a motif 30 x 20 mm have strokes over the longest stitch, which were cut in equal
// pieces, the same in every copy: the cuts lay in lines across the fill. Each copy's cuts lie
// elsewhere in it than the copy's before.
TEST(PlorwinMotifFill, CutsOfLongStrokesMoveFromCopyToCopy) {
    const MotifFolder motif;
    ASSERT_TRUE(motif.m_made);
    CStitchFillType settings;
    settings.m_Motif.m_nWidth = settings.m_Motif.m_nHSpacing = 3000;
    settings.m_Motif.m_nHeight = settings.m_Motif.m_nVSpacing = 2000;
    const Shape box{"rectangle_150x100", {{{0, 0}, {150000, 0}, {150000, 100000}, {0, 100000}}}, {}, {0, 0}, {150000, 100000}};
    const std::vector<CStitchPos> st = Sew(9, box, 0.0, false, 0, settings);
    // Needle points inside a copy, away from its corners (every 7.5 mm along, at its top and
    // bottom), by their place in the copy.
    std::map<std::pair<int, int>, int> places;
    int cuts = 0;
    for (size_t i = 0; i < st.size(); ++i) {
        if (!IsSewn(st[i])) continue;
        if (i > 0 && IsSewn(st[i - 1]))
            EXPECT_LE(std::hypot(double(st[i].x - st[i - 1].x), double(st[i].y - st[i - 1].y)), kMachineMaximum + 1);
        const int u = st[i].x % 30000, v = st[i].y % 20000;
        if (v < 500 || v > 19500 || st[i].x < 500 || st[i].x > 149500) continue;
        ++cuts;
        ++places[{u / 100, v / 100}];
    }
    ASSERT_GT(cuts, 100);
    int most = 0;
    for (const auto& [place, count] : places) most = std::max(most, count);
    EXPECT_LE(most, cuts / 20) << "of " << cuts << " cuts, " << most << " at one place in their copies";
}

// Rows a little longer than 10.5 mm were cut in the middle, so an 11 mm band got a line of needle
// points down its centre; rows over 12.1 mm were cut in equal pieces at the same places in every
// row. A record holds 12.1 mm: only longer rows are cut, and neighbouring rows' cuts lie apart.
TEST(PlorwinLongRows, CutOnlyOverTheLongestStitchAndNotInLine) {
    const MotifFolder motif;
    ASSERT_TRUE(motif.m_made);
    auto band = [](double width) {
        return Shape{"band", {{{0, 0}, {width, 0}, {width, 60000}, {0, 60000}}}, {}, {0, 0}, {width, 60000}};
    };
    // Without a pattern file the pattern split's rows are cut by the split of long stitches alone.
    for (const auto& [type, name] : {std::pair{2, "zigzag"}, {4, "estitch"}, {10, "pattern_split"}}) {
        const std::vector<CStitchPos> narrow = Sew(type, band(11000), 0.0, false);
        ASSERT_GT(narrow.size(), 100u) << name;
        int central = 0;
        for (const CStitchPos& s : narrow)
            if (IsSewn(s) && std::abs(s.x - 5500) <= 250) ++central;
        EXPECT_LE(central, 6) << name << ": needle points along the centre line of the 11 mm band";

        // On the 25 mm band a row is the penetrations between two at its sides; its cuts are
        // those more than 1.5 mm in from the sides.
        const std::vector<CStitchPos> wide = Sew(type, band(25000), 0.0, false);
        ASSERT_GT(wide.size(), 100u) << name;
        std::vector<std::vector<Pt>> rows(1);
        for (size_t i = 0; i < wide.size(); ++i) {
            const CStitchPos& s = wide[i];
            if (i > 0 && IsSewn(s) && IsSewn(wide[i - 1]))
                EXPECT_LE(std::hypot(double(s.x - wide[i - 1].x), double(s.y - wide[i - 1].y)), kMachineMaximum + 1)
                    << name << ": stitch " << i;
            if (!IsSewn(s)) continue;
            if (s.x > 1500 && s.x < 23500) rows.back().push_back({(double)s.x, (double)s.y});
            else if (!rows.back().empty()) rows.emplace_back();
        }
        // A travel along the band (penetrations every 1.2 mm or so) is no row; the E-stitch sews
        // its way back through the holes of the way out: one row.
        rows.erase(std::remove_if(rows.begin(), rows.end(), [](const std::vector<Pt>& r) { return r.size() > 4; }),
                   rows.end());
        for (size_t r = 1; r < rows.size();)
            if (std::is_permutation(rows[r].begin(), rows[r].end(), rows[r - 1].begin(), rows[r - 1].end(),
                                    [](Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y) <= 3; }))
                rows.erase(rows.begin() + (long)r);
            else
                ++r;
        int cutRows = 0, close = 0;
        for (size_t r = 0; r + 1 < rows.size(); ++r) {
            if (!rows[r].empty()) ++cutRows;
            for (Pt a : rows[r])
                for (Pt b : rows[r + 1])
                    if (std::abs(a.x - b.x) < 500) ++close;
        }
        EXPECT_GT(cutRows, 50) << name;
        EXPECT_EQ(close, 0) << name << ": cuts of neighbouring rows within 0.5 mm of each other";
    }
}
