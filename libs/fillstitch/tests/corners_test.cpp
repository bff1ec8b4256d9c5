#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../src/region_piece.h"

using namespace tessaro;

namespace {

constexpr double kPi = 3.14159265358979323846;

// A side line with one corner at (0, cy): two arms of length len leave it at +-phi/2 from the
// +y axis, with a point every 10 units. Open: left arm end, down to the corner, up the right arm.
// Closed: from the corner up the right arm, across, down the left arm back to the corner, so the
// corner is the closing corner.
CList<dPOINT> Vee(double cy, double phiDeg, bool closed, double len = 400) {
    const double h = phiDeg * kPi / 360.0;
    const int n = (int)(len / 10);
    CList<dPOINT> l;
    auto arm = [&](int k, double sx) { return dPOINT(sx * std::sin(h) * 10 * k, cy + std::cos(h) * 10 * k); };
    if (!closed) {
        for (int k = n; k > 0; --k) l.AddTail(arm(k, -1));
        l.AddTail(dPOINT(0, cy, 0, 4));
        for (int k = 1; k <= n; ++k) l.AddTail(arm(k, 1));
    } else {
        l.AddTail(dPOINT(0, cy, 0, 4));
        for (int k = 1; k <= n; ++k) l.AddTail(arm(k, 1));
        for (int k = n; k > 0; --k) l.AddTail(arm(k, -1));
        l.AddTail(dPOINT(0, cy, 0, 4));
    }
    return l;
}

// The markers of a list in order, plain points (0) and curve points (3) left out.
std::string Flags(const CList<dPOINT>& l) {
    std::string s;
    for (POSITION p = l.GetHeadPosition(); p;) {
        BYTE f = l.GetNext(p).bSelect;
        if (f != 0 && f != 3) s += char('0' + f);
    }
    return s;
}

bool Has(const CList<dPOINT>& l, double x, double y) {
    for (POSITION p = l.GetHeadPosition(); p;) {
        const dPOINT& q = l.GetNext(p);
        if (std::fabs(q.x - x) < 1e-9 && std::fabs(q.y - y) < 1e-9) return true;
    }
    return false;
}

FILL_PARAM Corners(bool mitre, bool cap, bool overlap) {
    FILL_PARAM p;
    p.SetDefaults();
    p.bMitreCornerOn = mitre;
    p.bCapCornerOn = cap;
    p.bOverlapCornerOn = overlap;
    return p;
}

}  // namespace

TEST(CornerCuts, DefaultsMatchTheCornerTable) {
    FILL_PARAM p;
    p.SetDefaults();
    EXPECT_EQ(p.dMitreAngle, 75);
    EXPECT_EQ(p.dCapAngle, 45);
    EXPECT_EQ(p.bCapMaxLen10, 80);
    EXPECT_EQ(p.dOverlapMaxAngle, 95);
    EXPECT_EQ(p.dMitreOverlap, 0.5);
}

struct CornerCase {
    const char* name;
    double phi1, phi2, width;
    bool mitre, cap, overlap, closed;
    const char* flags1;  // markers left in the first (inner) side
    const char* flags2;  // and in the second (outer) side
    int pieces;
    int capPiece;  // index of the cap piece, -1 for none
    double bulge;  // |x| of the mitre curve's middle point (the overlap), 0 for none
    bool untouched;
};

TEST(CornerCuts, CornerChoiceTable) {
    const CornerCase cases[] = {
        // Mitre: the outer side is cut at the corner between the two mitre crossings.
        {"60 both, defaults", 60, 60, 60, true, true, false, false, "54", "454", 2, -1, 5, false},
        {"30 both, defaults", 30, 30, 100, true, true, false, false, "4", "565", 3, 1, 0, false},
        // The cap cut points lie 2 w tan 15 = 107 apart: a mitre with overlap 8 instead.
        {"30 both, wide cap", 30, 30, 200, true, true, false, false, "54", "454", 2, -1, 8, false},
        {"cap only, 30 and 50", 30, 50, 60, false, true, false, false, "54", "454", 2, -1, 5, false},
        {"overlap, 90 and 120", 90, 120, 30, false, false, true, false, "4744", "4744", 2, -1, 0, false},
        {"overlap, closing 90 and 120", 90, 120, 30, false, false, true, true, "44", "44", 1, -1, 0, true},
        {"overlap, closing 90 and 90", 90, 90, 30, false, false, true, true, "44447", "4447", 1, -1, 0, false},
        {"all off", 60, 60, 60, false, false, false, false, "4", "4", 0, -1, 0, true},
    };
    for (const CornerCase& c : cases) {
        SCOPED_TRACE(c.name);
        CList<dPOINT> s1 = Vee(0, c.phi1, c.closed), s2 = Vee(-c.width, c.phi2, c.closed);
        const INT_PTR n1 = s1.GetCount(), n2 = s2.GetCount();
        CRegionList regions;
        g_ApplyCornerCuts(s1, s2, c.closed, regions, Corners(c.mitre, c.cap, c.overlap));
        EXPECT_EQ(Flags(s1), c.flags1);
        EXPECT_EQ(Flags(s2), c.flags2);
        ASSERT_EQ(regions.GetCount(), c.pieces);
        if (c.untouched) {
            // Nothing built: the sides are as they were.
            EXPECT_EQ(s1.GetCount(), n1);
            EXPECT_EQ(s2.GetCount(), n2);
        }
        int index = 0;
        for (POSITION r = regions.GetHeadPosition(); r; ++index) {
            const tagRegionInfo* piece = regions.GetNext(r);
            EXPECT_EQ(piece->Index, index);
            EXPECT_EQ(piece->Cap, index == c.capPiece ? 1 : 0);
            EXPECT_GE(piece->Side1.GetCount(), 1);
            EXPECT_GE(piece->Side2.GetCount(), 1);
        }
        if (c.bulge > 0) {
            // O lies at the overlap from the mitre line x = 0, two fifths of the way from A to B.
            EXPECT_TRUE(Has(s1, c.bulge, -c.width * 2.0 / 5.0) || Has(s1, -c.bulge, -c.width * 2.0 / 5.0));
        }
    }
}

TEST(CornerCuts, MitrePiecesMeetAtTheCutPoints) {
    CList<dPOINT> s1 = Vee(0, 60, false), s2 = Vee(-60, 60, false);
    CRegionList regions;
    g_ApplyCornerCuts(s1, s2, 0, regions, Corners(true, true, false));
    ASSERT_EQ(regions.GetCount(), 2);
    const tagRegionInfo* a = regions.GetHead();
    const tagRegionInfo* b = regions.GetTail();
    // The inner side ends at T, a fifth of |AB| from B; the outer side at B itself.
    EXPECT_NEAR(a->Side1.GetTail().x, 0, 1e-9);
    EXPECT_NEAR(a->Side1.GetTail().y, -48, 1e-9);
    EXPECT_EQ(a->Side1.GetTail().bSelect, 4);
    EXPECT_NEAR(a->Side2.GetTail().y, -60, 1e-9);
    EXPECT_EQ(a->Side2.GetTail().bSelect, 4);
    // The next piece starts at the same two cut points, then A again on the inner side.
    EXPECT_NEAR(b->Side1.GetHead().y, -48, 1e-9);
    EXPECT_NEAR(b->Side2.GetHead().y, -60, 1e-9);
    POSITION p = b->Side1.GetHeadPosition();
    b->Side1.GetNext(p);
    EXPECT_EQ(b->Side1.GetAt(p), dPOINT(0, 0, 0, 4));
    // Every point of both sides is in exactly one piece, the shared cut points twice.
    EXPECT_EQ(a->Side1.GetCount() + b->Side1.GetCount(), s1.GetCount() + 1);
    EXPECT_EQ(a->Side2.GetCount() + b->Side2.GetCount(), s2.GetCount() + 1);
}

TEST(CornerCuts, CapPieceIsFlaggedAndTrimmed) {
    CList<dPOINT> s1 = Vee(0, 30, false), s2 = Vee(-100, 30, false);
    CRegionList regions;
    g_ApplyCornerCuts(s1, s2, 0, regions, Corners(true, true, false));
    ASSERT_EQ(regions.GetCount(), 3);
    POSITION r = regions.GetHeadPosition();
    regions.GetNext(r);
    const tagRegionInfo* cap = regions.GetAt(r);
    ASSERT_EQ(cap->Cap, 1);
    // Both cap sides start at the apex (0, -100), each moved 8 along its first segment, flag 0.
    for (const CList<dPOINT>* side : {&cap->Side1, &cap->Side2}) {
        POSITION p = side->GetHeadPosition();
        const dPOINT first = side->GetNext(p);
        const dPOINT second = side->GetAt(p);
        EXPECT_EQ(first.bSelect, 0);
        EXPECT_NEAR(std::hypot(first.x, first.y + 100), 8.0, 1e-9);
        EXPECT_NEAR(std::hypot(second.x, second.y + 100) - 8.0, std::hypot(second.x - first.x, second.y - first.y),
                    1e-9);
        // And end at the cut points D and E on the perpendicular to AB at A (y = 0).
        EXPECT_NEAR(side->GetTail().y, 0, 1e-9);
        EXPECT_NEAR(std::fabs(side->GetTail().x), 100 * std::tan(15 * kPi / 180), 1e-9);
    }
    // The pieces either side stop and start at the cut points and at the inner corner.
    EXPECT_NEAR(regions.GetHead()->Side2.GetTail().y, 0, 1e-9);
    EXPECT_EQ(regions.GetHead()->Side1.GetTail(), dPOINT(0, 0, 0, 4));
    EXPECT_EQ(regions.GetTail()->Side1.GetHead(), dPOINT(0, 0, 0, 4));
}

TEST(CornerCuts, ClosingOverlapCornerStartsTheInnerSideAtP3ThenIB) {
    // A closed band turning 90 degrees at its closing corner: the inner side (list A) is the
    // first, the outer corner B the last point of the second side.
    CList<dPOINT> s1 = Vee(0, 90, true), s2 = Vee(-30, 90, true);
    POSITION tail = s2.GetTailPosition();
    const dPOINT B = s2.GetPrev(tail), PB = s2.GetAt(tail);
    g_MarkCornerCuts(s1, s2, 1, Corners(false, false, true));

    POSITION p = s1.GetHeadPosition();
    const dPOINT first = s1.GetNext(p), second = s1.GetAt(p);
    // P3: on the outer side's last segment, short of its predecessor, and not a point of that side.
    const double along = ((first.x - B.x) * (PB.x - B.x) + (first.y - B.y) * (PB.y - B.y)) / 10.0;
    EXPECT_NEAR((first.x - B.x) * (PB.y - B.y) - (first.y - B.y) * (PB.x - B.x), 0.0, 1e-9);
    EXPECT_GT(along, 1.0);
    EXPECT_LT(along, 10.0);
    EXPECT_FALSE(Has(s2, first.x, first.y));
    // I_B: the crossing put into the outer side, then the inner corner again.
    EXPECT_EQ(first.bSelect, 4);
    EXPECT_EQ(second.bSelect, 4);
    EXPECT_TRUE(Has(s2, second.x, second.y)) << second.x << " " << second.y;
    s1.GetNext(p);
    EXPECT_EQ(s1.GetAt(p).x, 0);
    EXPECT_EQ(s1.GetAt(p).y, 0);
}

TEST(CornerCuts, DegenerateClosingCornerIsLeftAlone) {
    // The closing corner's predecessor coincides with it: no angle, no cut, no division by zero.
    for (bool overlap : {false, true}) {
        CList<dPOINT> s1 = Vee(0, 90, true), s2 = Vee(-30, 90, true);
        s1.InsertBefore(s1.GetTailPosition(), dPOINT(0, 0));
        s2.InsertBefore(s2.GetTailPosition(), dPOINT(0, -30));
        const INT_PTR n1 = s1.GetCount();
        CRegionList regions;
        g_ApplyCornerCuts(s1, s2, 1, regions, Corners(!overlap, !overlap, overlap));
        EXPECT_EQ(s1.GetCount(), n1);
        EXPECT_EQ(Flags(s1), "44");
        EXPECT_EQ(regions.GetCount(), 1);
    }
}

TEST(CornerCuts, SpikesAndRepeatedMarksEnd) {
    // Every point a corner mark, zigzag spikes and coincident points: the walk ends and every
    // piece keeps to the band.
    CList<dPOINT> s1, s2;
    for (int i = 0; i < 40; ++i) {
        const double x = i * 7.0, y = (i % 2) ? 50.0 : 0.0;
        s1.AddTail(dPOINT(x, y, 0, 4));
        s2.AddTail(dPOINT(x + (i % 3 == 0 ? 0.0 : 1.0), y - 20.0, 0, 4));
        if (i % 5 == 0) s1.AddTail(dPOINT(x, y, 0, 4));
    }
    for (int mode = 0; mode < 4; ++mode) {
        CList<dPOINT> a(s1), b(s2);
        CRegionList regions;
        g_ApplyCornerCuts(a, b, mode & 1, regions, Corners(mode != 3, mode >= 1, mode == 3));
        for (POSITION r = regions.GetHeadPosition(); r;) {
            const tagRegionInfo* piece = regions.GetNext(r);
            for (const CList<dPOINT>* side : {&piece->Side1, &piece->Side2})
                for (POSITION p = side->GetHeadPosition(); p;) {
                    const dPOINT& q = side->GetNext(p);
                    EXPECT_TRUE(q.x > -100 && q.x < 400 && q.y > -120 && q.y < 150) << q.x << " " << q.y;
                }
        }
    }
}

TEST(CornerCuts, EveryCornerOfAZigzagIsCut) {
    // Four 60-degree corners, turning left and right by turns: the inner corner changes sides, and
    // the crossing marks a mitre or an overlap adds further along must not shift the pairing of
    // the corners after it. Cap and mitre angles of 130 take every corner; the caps would be
    // 13.9 mm wide, so they fall back to mitres.
    const double turn = 120 * kPi / 180, half = 30;
    std::vector<dPOINT> c{dPOINT(0, 0)};
    double heading = 0;
    for (int i = 0; i <= 4; ++i) {
        c.push_back(dPOINT(c.back().x + 200 * std::cos(heading), c.back().y + 200 * std::sin(heading)));
        heading += i % 2 ? -turn : turn;
    }
    auto side = [&](double off) {
        CList<dPOINT> out;
        std::vector<dPOINT> v;
        for (size_t k = 0; k < c.size(); ++k) {
            // The offset vertex: along the sum of the two segment normals, scaled to the offset.
            auto normal = [&](size_t i) {
                const dPOINT &a = c[i], &b = c[i + 1];
                const double l = std::hypot(b.x - a.x, b.y - a.y);
                return dPOINT(-(b.y - a.y) / l, (b.x - a.x) / l);
            };
            const dPOINT n1 = normal(k == 0 ? 0 : k - 1), n2 = normal(k + 1 < c.size() ? k : k - 1);
            const dPOINT m(n1.x + n2.x, n1.y + n2.y);
            const double dot = m.x * n1.x + m.y * n1.y;
            v.push_back(dPOINT(c[k].x + m.x * off / dot, c[k].y + m.y * off / dot));
        }
        for (size_t k = 0; k + 1 < v.size(); ++k)
            for (int i = 0; i < 50; ++i)
                out.AddTail(dPOINT(v[k].x + (v[k + 1].x - v[k].x) * i / 50, v[k].y + (v[k + 1].y - v[k].y) * i / 50, 0,
                                   i == 0 && k > 0 ? 4 : 0));
        out.AddTail(v.back());
        return out;
    };
    struct {
        bool mitre, cap, overlap;
        const char* flags1;
        const char* flags2;
    } cases[] = {
        {true, false, false, "5445454454", "4545445454"},
        {false, true, false, "5445454454", "4545445454"},
        {false, false, true, "4744474447444744", "4744474447444744"},
    };
    for (const auto& k : cases) {
        CList<dPOINT> s1 = side(half), s2 = side(-half);
        FILL_PARAM p = Corners(k.mitre, k.cap, k.overlap);
        p.dMitreAngle = p.dCapAngle = 130;
        CRegionList regions;
        g_ApplyCornerCuts(s1, s2, 0, regions, p);
        EXPECT_EQ(Flags(s1), k.flags1);
        EXPECT_EQ(Flags(s2), k.flags2);
        EXPECT_EQ(regions.GetCount(), 5);
    }
}

TEST(CornerCuts, StartEndTakesTheFirstOfEquallyNearPoints) {
    CRegionList regions;
    for (int i = 0; i < 2; ++i) {
        auto* piece = new tagRegionInfo;
        piece->Index = i;
        regions.AddTail(piece);
        piece->Side1.AddTail(dPOINT(10.0 * i, 0));
        piece->Side1.AddTail(dPOINT(10.0 * i + 5, 0));
        piece->Side2.AddTail(dPOINT(10.0 * i, 5));
        piece->Side2.AddTail(dPOINT(10.0 * i + 5, 5));
    }
    SIDE_LOCATION s, e;
    // (7.5, 2.5) is as near to (5, 0), (5, 5), (10, 0) and (10, 5): the first side of piece 0 wins.
    g_FindRegionStartEnd(dPOINT(7.5, 2.5), dPOINT(16, 6), regions, s, e);
    EXPECT_EQ(s.Region, 0);
    EXPECT_EQ(s.Position, 1);
    EXPECT_EQ(s.Side, 1);
    EXPECT_EQ(s.Point.x, 5);
    EXPECT_EQ(e.Region, 1);
    EXPECT_EQ(e.Position, 1);
    EXPECT_EQ(e.Side, 0);
    EXPECT_EQ(e.Point.y, 5);
}

TEST(MitrePairs, OnlyPairsSharperOnBothSidesAreCut) {
    struct {
        double phi1, phi2;
        bool cut;
    } cases[] = {{60, 80, false}, {80, 60, false}, {60, 70, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phi1);
        CList<dPOINT> s1 = Vee(0, c.phi1, false), s2 = Vee(-60, c.phi2, false);
        const INT_PTR n1 = s1.GetCount(), n2 = s2.GetCount();
        g_MitreSharpCornerPairs(s1, s2, 75, 5);
        EXPECT_EQ(s1.GetCount() + s2.GetCount() > n1 + n2, c.cut);
        if (c.cut) {
            EXPECT_EQ(Flags(s1), "54");
            EXPECT_EQ(Flags(s2), "454");
            // The overlap handed on is 5 + 2.
            EXPECT_TRUE(Has(s1, 7, -24) || Has(s1, -7, -24));
        }
    }
    // Without corner marks nothing changes.
    CList<dPOINT> s1 = Vee(0, 30, false), s2 = Vee(-60, 30, false);
    for (CList<dPOINT>* s : {&s1, &s2})
        for (POSITION p = s->GetHeadPosition(); p;) s->GetNext(p).bSelect = 0;
    CList<dPOINT> c1(s1), c2(s2);
    g_MitreSharpCornerPairs(s1, s2, 75, 5);
    EXPECT_EQ(s1.GetCount(), c1.GetCount());
    EXPECT_EQ(s2.GetCount(), c2.GetCount());
}

TEST(MitrePairs, TwoPieceCurve) {
    CList<dPOINT> l;
    l.AddTail(dPOINT(0, 0));
    l.AddTail(dPOINT(100, 0));
    // Two points within 1e-6: nothing inserted, 0.
    {
        POSITION pos = l.GetHeadPosition();
        dPOINT p[3] = {dPOINT(0, 0), dPOINT(5e-7, 0), dPOINT(50, 50)}, ctrl[4];
        EXPECT_EQ(g_InsertTwoPieceCurve(l, pos, p, ctrl), 0);
        EXPECT_EQ(l.GetCount(), 2);
        EXPECT_EQ(pos, l.GetHeadPosition());
    }
    POSITION pos = l.GetHeadPosition();
    dPOINT p[3] = {dPOINT(0, 0, 0, 4), dPOINT(30, 30, 0, 4), dPOINT(60, 0)}, ctrl[4];
    ASSERT_EQ(g_InsertTwoPieceCurve(l, pos, p, ctrl), 1);
    // The run ends at P2 (flag 5), passes P1 (flag 0), inner points flag 3, before the old tail.
    EXPECT_EQ(l.GetAt(pos), dPOINT(60, 0, 0, 5));
    EXPECT_EQ(l.GetTail(), dPOINT(100, 0));
    EXPECT_TRUE(Has(l, 30, 30));
    EXPECT_EQ(ctrl[0].nType, 3);
    EXPECT_EQ(ctrl[3].nType, 3);
    int inner = 0;
    for (POSITION q = l.GetHeadPosition(); q;) {
        const dPOINT& d = l.GetNext(q);
        if (d.bSelect == 3) {
            ++inner;
            EXPECT_NEAR(std::hypot(d.x - 30, d.y), 30, 1.0);  // on the round curve through the three
        }
    }
    EXPECT_GT(inner, 2);
}
