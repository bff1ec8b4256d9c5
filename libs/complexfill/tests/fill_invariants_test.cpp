// Every fill type of the complex fill at factory values on the rectangle, the ring, the letter "A"
// and a few hundred seeded outlines with holes: what every fill keeps (fill_invariants.h). A
// failing case prints its seed and leaves its picture in the test output folder; the pictures of
// every fill type on the three shapes are written there too.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>

#include "fill_invariants.h"
#include "plorwin/complexfill.h"

using namespace fill_invariants;

namespace {

constexpr int kRandomShapes = 240;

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
    bool endOnRow = false;  // the row count decides which end of the end row comes last
};

// The test's name shows the fill type.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

// Start and end: the row fills start at the row end nearest the start point; the tatami also
// ends on the row nearest the end point, at its near end where the row count allows. The others
// end where their sewing order leaves them: the grid, straight-line and pattern fills in the end
// point's group, the toothbrush and towel regions in their builder's order from the start point,
// the cloud where its tour ends.
std::vector<FillCase> Fills() {
    const Ends rows{4000, 4000}, startOnly{4000, -1}, none;
    return {
        {1, "satin", startOnly, {}},
        {2, "zigzag", startOnly, {}},
        {3, "tatami", rows, {}, true},
        {4, "estitch", startOnly, {}},
        {5, "toothbrush", startOnly, {}},
        {6, "grid", startOnly, {}},
        {8, "cloud", none, {}},
        {9, "motif", startOnly, {}},
        {10, "pattern_split", startOnly, {}},
        {11, "straight_line", startOnly, {}},
        {13, "towel", none, {}},
        {14, "simple_towel", none,
         // The turn points at the top and bottom of a run's first and last column are sewn
         // twice on purpose: the engine marks them so that cleaning keeps them.
         {{kZero, "", "each turn point of a run's first and last column sewn twice, as the engine means"}}},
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

std::vector<CStitchPos> Sew(int type, const Shape& shape, double angle) {
    Outlines lines;
    for (const Ring& r : shape.outers) lines.AddTail(Line(r, 0));
    for (const Ring& r : shape.holes) lines.AddTail(Line(r, 1));
    CStitchFillType fill;
    CStitchEffect effect;
    CStitchConnectType connect;
    fill.m_nStitchType = type;
    CTypedPtrList<CObList, CDefinedSplit*> splits;
    CList<CStitchPos, CStitchPos> out;
    const CTPoint d0(0, 0), d1((int)std::lround(10000 * std::cos(angle)), (int)std::lround(10000 * std::sin(angle)));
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
    const std::filesystem::path folder = OutputFolder("fill_invariants/plorwin");
    std::vector<Shape> shapes = ThreeShapes();
    for (unsigned seed = 1; seed <= kRandomShapes; ++seed) shapes.push_back(RandomShape(seed));
    std::map<size_t, int> seen;  // known fault -> cases showing it
    int failing = 0;
    for (size_t i = 0; i < shapes.size(); ++i) {
        const Shape& shape = shapes[i];
        const bool named = i < 3;
        // Rows along x on the three shapes; a seeded direction on the others.
        const double angle = named ? 0.0 : (i * 37 % 180) * kPi / 180;
        const std::vector<CStitchPos> st = Sew(fc.type, shape, angle);
        Ends ends = fc.ends;
        if (fc.endOnRow) ends.rowAngle = angle;
        std::vector<Finding> found = Inspect(shape, st, ends);
        if (named || i % 8 == 0)
            if (!Same(st, Sew(fc.type, shape, angle))) found.push_back({kRepeat, ""});
        if (named) WritePicture(folder / (std::string(fc.name) + "_" + shape.name + ".svg"), shape, st);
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
            ADD_FAILURE() << fc.name << " (type " << fc.type << ") on " << shape.name << ": " << CheckName(f.check)
                          << ": " << f.what;
        }
        // The motif is read from the library folder, which holds none here.
        if (st.empty() && named && fc.type != 9) {
            fails = true;
            ADD_FAILURE() << fc.name << " sews nothing on " << shape.name;
        }
        if (fails && ++failing <= 20) {
            const std::filesystem::path pic = folder / ("failing_" + std::string(fc.name) + "_" + shape.name + ".svg");
            WritePicture(pic, shape, st);
            std::printf("seed %s: picture in %s\n", shape.name.c_str(), pic.c_str());
        }
    }
    for (size_t k = 0; k < fc.known.size(); ++k)
        if (!seen.count(k))
            ADD_FAILURE() << fc.name << ": the known fault \"" << fc.known[k].fault
                          << "\" no longer shows; take it off the list";
        else
            std::printf("known fault of %s (%s): %d cases\n", fc.name, fc.known[k].fault, seen[k]);
}

INSTANTIATE_TEST_SUITE_P(EveryFillType, PlorwinFillInvariants, testing::ValuesIn(Fills()),
                         [](const testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });
