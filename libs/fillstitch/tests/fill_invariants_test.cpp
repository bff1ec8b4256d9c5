// Every fill type of the column fills at factory values on the 60 x 40 mm rectangle and the
// 50 mm ring as two-edge shapes, and on a few hundred seeded columns: what every fill keeps (the
// checks are shared with the complex fill's test). A failing case prints its seed and leaves its
// picture in the test output folder; the pictures of every fill type on the shapes are written
// there too.
#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "../../complexfill/tests/fill_invariants.h"
#include "common/params/effect_params.h"
#include "common/params/fill_params.h"
#include "tessaro/fillstitch.h"

using namespace fill_invariants;

namespace {

constexpr int kRandomColumns = 240;

// A fault this fill type still has: the check it breaks, on which shapes ("" every shape, else
// the shape's name or "column" for the seeded columns), and what an embroiderer sees. A listed
// fault that no longer shows fails the test, so that the list stays true.
struct KnownFault {
    int check;
    const char* shapes;
    const char* fault;
};

bool Covers(const KnownFault& k, const Shape& s) {
    const std::string only = k.shapes;
    return only.empty() || only == s.name || (only == "column" && s.name.rfind("column_", 0) == 0);
}

struct FillCase {
    int type;
    const char* name;
    Ends ends;
    std::vector<KnownFault> known;
};

// The test's name shows the fill type.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

std::vector<FillCase> Fills() {
    const Ends none;
    return {
        {1, "satin", none, {}},
        {2, "zigzag", none, {}},
        {3, "tatami", none, {}},
        {4, "estitch", none, {}},
        {6, "grid", none, {}},
        {9, "motif", none, {}},
        {10, "pattern_split", none, {}},
        {11, "straight_line", none, {}},
        {12, "contour", none, {}},
    };
}

// A column: its two edges, and the shape they bound.
struct Column {
    Shape shape;
    std::vector<Pt> edge1, edge2;
};

Column RectangleColumn() {
    Column c{Rectangle(), {{0, 0}, {60000, 0}}, {{0, 40000}, {60000, 40000}}};
    return c;
}
Column RingColumn() {
    Column c{RingShape(), {}, {}};
    c.edge1 = c.shape.outers[0];
    c.edge1.push_back(c.edge1.front());
    c.edge2 = c.shape.holes[0];
    c.edge2.push_back(c.edge2.front());
    return c;
}
// A bent strip 20 to 150 mm long and 1 to 20 mm wide, its centre turning gently.
Column RandomColumn(unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    const int n = 2 + (int)(unit(rng) * 30);
    const double length = 20000 + unit(rng) * 130000, step = length / (n - 1);
    const double h0 = 500 + unit(rng) * 9500;
    double x = 0, y = 0, heading = unit(rng) * 2 * kPi, h = h0;
    Column c;
    c.shape.name = "column_" + std::to_string(seed);
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            double turn = (unit(rng) - 0.5) * 0.6;
            if (std::fabs(turn) * h > 0.5 * step) turn = std::copysign(0.5 * step / h, turn);
            heading += turn;
            x += step * std::cos(heading);
            y += step * std::sin(heading);
            h = std::clamp(h + (unit(rng) - 0.5) * 0.2 * step, 0.3 * h0, h0);
        }
        const double nx = -std::sin(heading), ny = std::cos(heading);
        c.edge1.push_back({x + nx * h, y + ny * h});
        c.edge2.push_back({x - nx * h, y - ny * h});
    }
    Ring poly = c.edge1;
    poly.insert(poly.end(), c.edge2.rbegin(), c.edge2.rend());
    c.shape.outers.push_back(poly);
    c.shape.start = c.edge1.front();
    c.shape.end = c.edge2.back();
    return c;
}

CList<CTPoint, CTPoint> Points(const std::vector<Pt>& v) {
    CList<CTPoint, CTPoint> l;
    for (const Pt& p : v) l.AddTail(CTPoint((int)std::lround(p.x), (int)std::lround(p.y)));
    return l;
}

std::vector<CStitchPos> Sew(int type, const Column& c) {
    CStitchFillType fill;
    CStitchEffect effect;
    fill.m_nStitchType = type;
    CList<CTPoint, CTPoint> e1 = Points(c.edge1), e2 = Points(c.edge2), pairs;
    CTypedPtrList<CObList, CDefinedSplit*> splits;
    CList<CStitchPos, CStitchPos> out;
    const CTPoint start((int)std::lround(c.shape.start.x), (int)std::lround(c.shape.start.y));
    const CTPoint end((int)std::lround(c.shape.end.x), (int)std::lround(c.shape.end.y));
    g_CreateTwainStitch(e1, e2, pairs, splits, start, end, fill, effect, out);
    std::vector<CStitchPos> v;
    for (POSITION p = out.GetHeadPosition(); p;) v.push_back(out.GetNext(p));
    return v;
}

class TessaroFillInvariants : public testing::TestWithParam<FillCase> {};

}  // namespace

TEST_P(TessaroFillInvariants, HoldOnEveryColumn) {
    const FillCase& fc = GetParam();
    const std::filesystem::path folder = OutputFolder("fill_invariants/tessaro");
    std::vector<Column> columns{RectangleColumn(), RingColumn()};
    for (unsigned seed = 1; seed <= kRandomColumns; ++seed) columns.push_back(RandomColumn(seed));
    std::map<size_t, int> seen;
    int failing = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        const bool named = i < 2;
        const std::vector<CStitchPos> st = Sew(fc.type, c);
        std::vector<Finding> found = Inspect(c.shape, st, fc.ends);
        if (named || i % 8 == 0)
            if (!Same(st, Sew(fc.type, c))) found.push_back({kRepeat, ""});
        if (named) WritePicture(folder / (std::string(fc.name) + "_" + c.shape.name + ".svg"), c.shape, st);
        bool fails = false;
        for (const Finding& f : found) {
            bool known = false;
            for (size_t k = 0; k < fc.known.size(); ++k)
                if (fc.known[k].check == f.check && Covers(fc.known[k], c.shape)) {
                    ++seen[k];
                    known = true;
                }
            if (known) continue;
            fails = true;
            ADD_FAILURE() << fc.name << " (type " << fc.type << ") on " << c.shape.name << ": " << CheckName(f.check)
                          << ": " << f.what;
        }
        if (fails && ++failing <= 20) {
            const std::filesystem::path pic = folder / ("failing_" + std::string(fc.name) + "_" + c.shape.name + ".svg");
            WritePicture(pic, c.shape, st);
            std::printf("seed %s: picture in %s\n", c.shape.name.c_str(), pic.c_str());
        }
    }
    for (size_t k = 0; k < fc.known.size(); ++k)
        if (!seen.count(k))
            ADD_FAILURE() << fc.name << ": the known fault \"" << fc.known[k].fault
                          << "\" no longer shows; take it off the list";
        else
            std::printf("known fault of %s (%s): %d cases\n", fc.name, fc.known[k].fault, seen[k]);
}

INSTANTIATE_TEST_SUITE_P(EveryFillType, TessaroFillInvariants, testing::ValuesIn(Fills()),
                         [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });
