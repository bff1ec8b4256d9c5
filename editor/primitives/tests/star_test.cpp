/*
 * Checks how a star object is stored, initialised, edited and turned into stitches. The fixture
 * swaps the library's star call for a recorder, which notes the outline, end points, fill type and
 * reseed value it is given and answers with stitches the test chooses. The tests then compare what
 * reached the recorder, what the star holds afterwards, and the bytes it serializes. The recorder
 * is reached through a static pointer, so a star may generate stitches here only while the fixture
 * is alive.
 */
#include <gtest/gtest.h>

#include <vector>

#include "globals/settings.h"
#include "model/nrvstyle.h"
#include "primitives/star.h"
#include "quorith/quorith.h"
#include "records/path_geometry.h"
#include "record_test_support.h"
#include "run_test_support.h"
#include "records/draw_para.h"

using namespace runtest;

namespace {

// Keeps whole points, so node types can be compared as well as coordinates; Xy would drop them.
std::vector<CTPoint> Vec(const CList<CTPoint, CTPoint>& l)
{
    std::vector<CTPoint> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

// A recording stand-in for the fill library's star call.
struct FakeStar {
    int calls = 0;
    // What Create returns. The failure test sets it to 0 to play a library that reports an error.
    int result = 1;
    std::vector<CStitchPos> answer{St(0, 0), St(100, 0)};
    std::vector<CTPoint> outline;
    CTPoint start, end;
    int stitchType = -1;
    // Starts at -1, so the 0 expected after a generation can only come from a recorded call.
    int reseed = -1;

    static FakeStar*& Current()
    {
        static FakeStar* f = nullptr;
        return f;
    }
    // Copies the arguments during the call, as the lists and records belong to the caller. The
    // answer is appended to out without clearing it, and result is returned whether or not
    // stitches were added.
    static int Create(CList<CTPoint, CTPoint>& path, CTypedPtrList<CObList, CDefinedSplit*>&, CTPoint s, CTPoint e,
                      CStitchFillType& fill, CStitchEffect& effect, CList<CStitchPos, CStitchPos>& out)
    {
        FakeStar& f = *Current();
        ++f.calls;
        f.outline = Vec(path);
        f.start = s;
        f.end = e;
        f.stitchType = fill.m_nStitchType;
        f.reseed = effect.m_nReseed;
        for (const CStitchPos& st : f.answer) out.AddTail(st);
        return f.result;
    }
};

class Star : public ::testing::Test {
protected:
    CNrvStyle style;
    FakeStar lib;
    // This initialiser runs before the constructor body, so it captures the table before the slot
    // is replaced.
    STAR_STITCH_LIBRARY saved = g_StarStitchLibrary;

    Star()
    {
        FakeStar::Current() = &lib;
        g_StarStitchLibrary.CreateStarStitch = FakeStar::Create;
        // The style's default is deliberately a different type, so a star found with the sawtooth
        // type cannot have simply inherited it.
        style.m_DefFillType.m_nStitchType = FILL_TATAMI;
    }
    ~Star() override
    {
        g_StarStitchLibrary = saved;
        FakeStar::Current() = nullptr;
    }
};

// A star that lets the test reach its fill record directly.
struct StarProbe : CNrvPStar {
    using CNrvPStar::CNrvPStar;
    // Returns a reference to the live record, so a write through it bypasses the setter and its
    // mask.
    CStitchFillType& Fill() { return m_FillType; }
};

}  // namespace

// Builds the expected record by hand next to the star's own output: the base class part, a DWORD,
// five points of 10 bytes each, another DWORD, then links, fill, effect and stitches. The order of
// the Put calls is the file format, so changing it here means changing what older readers expect.
TEST_F(Star, RecordIsTheEllipseRecordUnderItsOwnName)
{
    // The third argument is the node type and the fourth the selection. The record holds them the
    // other way round, so b ends in the bytes 01 03. The differing values make a swapped axis or
    // field show up.
    const CTPoint c(3000, 4000, 0, 1), a(5000, 4000, 2, 0), b(3000, 3000, 3, 1);
    CNrvPStar star(&style, c, a, b);
    star.SetColorIndex(4);
    star.GetStitch()->m_listStitch.AddTail(St(1, 2));
    CTPoint s, e;
    star.GetStartEndPoints(s, e);
    CStitchConnectType links;
    star.GetConnectType(links);
    CStitchFillType fill;
    star.GetFillType(fill);
    CStitchEffect effect;
    star.GetEffect(effect);

    const Bytes all = Stored([&](CArchive& ar) { star.Serialize(ar); });
    Bytes expected = Stored([&](CArchive& ar) { star.CNrvPrimitive::Serialize(ar); });
    // Offset of the first DWORD after the base class part, which is patched near the end of the
    // test.
    const size_t baseSize = expected.size();
    PutD(expected, 0);
    for (const CTPoint& p : {c, a, b, s, e}) {
        PutD(expected, p.x);
        PutD(expected, p.y);
        PutB(expected, p.bSelect);
        PutB(expected, p.nType);
    }
    PutD(expected, 0);
    PutBytes(expected,
             Stored([&](CArchive& ar) { links.m_LinkInside.Serialize(ar); links.m_LinkAfter.Serialize(ar); }));
    PutBytes(expected, Stored([&](CArchive& ar) { fill.Serialize(ar); effect.Serialize(ar); }));
    PutBytes(expected, Stored([&](CArchive& ar) { star.GetStitch()->Serialize(ar); }));
    EXPECT_EQ(all, expected) << "first difference at byte " << FirstDifference(all, expected);

    // Goes through the runtime class, the way an archive creates objects by name, so the class
    // name and dynamic creation are checked together.
    CObject* made = RUNTIME_CLASS(CNrvPStar)->CreateObject();
    EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, "CNrvPStar");
    auto* back = dynamic_cast<CNrvPStar*>(made);
    ASSERT_NE(back, nullptr);
    Loaded(all, [&](CArchive& ar) { back->Serialize(ar); });
    EXPECT_EQ(back->GetAxis2().bSelect, 1);
    EXPECT_EQ(back->GetAxis2().nType, 3);
    // Storing the loaded star again compares all the stored fields, including those without a
    // getter.
    EXPECT_EQ(Stored([&](CArchive& ar) { back->Serialize(ar); }), all);
    delete made;

    Bytes v1 = all;
    // The lowest byte of the DWORD at baseSize, so its value turns from 0 to 1 and loading must
    // stop with badSchema.
    v1[baseSize] = 1;
    CNrvPStar refused;
    EXPECT_EQ(record_test::LoadCause(v1, refused), (int)CArchiveException::badSchema);
}

TEST_F(Star, ANewStarStartsAndEndsAtTheSecondAxisWithTheSawtoothType)
{
    const CTPoint b(0, -1000);
    CNrvPStar star(&style, CTPoint(0, 0), CTPoint(2000, 0), b);
    CTPoint s, e;
    star.GetStartEndPoints(s, e);
    EXPECT_EQ(s.x, b.x);
    EXPECT_EQ(s.y, b.y);
    EXPECT_EQ(e.x, b.x);
    EXPECT_EQ(e.y, b.y);
    CStitchFillType fill;
    star.GetFillType(fill);
    EXPECT_EQ(fill.m_nStitchType, FILL_SAWTOOTH);
}

TEST_F(Star, TheLibraryGetsTheTwelveOutlinePointsAndTheSawtoothType)
{
    const CTPoint c(0, 0), a(2000, 0), b(0, -1000);
    StarProbe star(&style, c, a, b);
    star.Fill().m_nStitchType = FILL_TATAMI;  // as the setter may leave it
    CStitchEffect effect;
    star.GetEffect(effect);
    // Set to 1 on purpose: the recorder must still see 0, which shows that generation clears the
    // value it passes on.
    effect.m_nReseed = 1;
    star.SetEffect(effect);
    star.GenerateStitches();
    ASSERT_EQ(lib.calls, 1);
    CList<CTPoint, CTPoint> path;
    // The star must use the same outline as an ellipse with this centre and these axes, node types
    // included.
    g_MakeEllipsePath(c, a, b, path);
    const std::vector<CTPoint> want = Vec(path);
    ASSERT_EQ(want.size(), 12u);
    ASSERT_EQ(lib.outline.size(), 12u);
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(lib.outline[i].x, want[i].x) << i;
        EXPECT_EQ(lib.outline[i].y, want[i].y) << i;
        EXPECT_EQ(lib.outline[i].nType, want[i].nType) << i;
    }
    EXPECT_EQ(lib.start.x, b.x);
    EXPECT_EQ(lib.end.y, b.y);
    EXPECT_EQ(lib.stitchType, FILL_SAWTOOTH);
    EXPECT_EQ(lib.reseed, 0);
    EXPECT_EQ(star.GetStitchCount(), 2);
}

TEST_F(Star, TheMaskedSetterAppliesOnlyTheSawtoothBlock)
{
    StarProbe star(&style, CTPoint(0, 0), CTPoint(2000, 0), CTPoint(0, -1000));
    CStitchFillType from;
    from.m_nStitchType = FILL_SAWTOOTH;
    from.m_Sawtooth.m_nSpacing = 77;
    from.m_Sawtooth.m_nRepeatCount = 5;
    // The opposite of the star's present value, so the copy is visible whatever the default is.
    from.m_Sawtooth.m_bWave = !star.Fill().m_Sawtooth.m_bWave;
    from.m_Sawtooth.m_nBackForth = 3;
    from.m_Sawtooth.m_nIntervalStitches = 9;
    from.m_Tatami.m_nSpacing = 12345;
    from.m_nUnderRunLength = 999;
    const CStitchFillType before = star.Fill();

    // The type's flag alone brings all five sawtooth values, and nothing unflagged.
    CStitchFillData mask;
    mask.SetAll(0);
    mask.m_bStitchType = 1;
    // Flagged, yet 12345 must not arrive: with the sawtooth type chosen, the tatami block is
    // ignored.
    mask.m_Tatami.m_bSpacing = 1;
    star.SetFillTypeSelected(from, mask);
    // A reference to the live record, not a snapshot; before is the copy that stays fixed.
    const CStitchFillType& got = star.Fill();
    EXPECT_EQ(got.m_Sawtooth.m_nSpacing, 77);
    EXPECT_EQ(got.m_Sawtooth.m_nRepeatCount, 5);
    EXPECT_EQ(got.m_Sawtooth.m_bWave, from.m_Sawtooth.m_bWave);
    EXPECT_EQ(got.m_Sawtooth.m_nBackForth, 3);
    EXPECT_EQ(got.m_Sawtooth.m_nIntervalStitches, 9);
    EXPECT_EQ(got.m_Tatami.m_nSpacing, before.m_Tatami.m_nSpacing);
    EXPECT_EQ(got.m_nUnderRunLength, before.m_nUnderRunLength);

    // Another type: the type changes, its block does not come along; the next generation goes
    // back to the sawtooth type.
    from.m_nStitchType = FILL_TATAMI;
    star.SetFillTypeSelected(from, mask);
    EXPECT_EQ(star.Fill().m_nStitchType, FILL_TATAMI);
    EXPECT_EQ(star.Fill().m_Tatami.m_nSpacing, before.m_Tatami.m_nSpacing);
    star.GenerateStitchesForCommand();
    EXPECT_EQ(lib.stitchType, FILL_SAWTOOTH);
}

TEST_F(Star, AFailedGenerationKeepsStitchesColourAndMarkers)
{
    CNrvPStar star(&style, CTPoint(0, 0), CTPoint(2000, 0), CTPoint(0, -1000));
    CStitchPos marker = St(9, 9, 31, 8);
    marker.nEmbedObject = 4;
    star.GetStitch()->m_listStitch.AddTail(marker);
    star.GetStitch()->SetColorIndex(3);
    // The stored bytes stand for the whole stitch list, so one comparison covers the marker, its
    // codes and the colour.
    const Bytes kept = Stored([&](CArchive& ar) { star.GetStitch()->Serialize(ar); });
    struct Case {
        int result;
        std::vector<CStitchPos> answer;
    };
    // Two ways to fail: the library returns 0 although it delivered a stitch, or it returns 1 with
    // an empty list. Both generation calls must leave the old stitches alone in either case.
    for (const Case& k : {Case{0, {St(5, 5)}}, Case{1, {}}}) {
        lib.result = k.result;
        lib.answer = k.answer;
        star.GenerateStitches();
        star.GenerateStitchesForCommand();
        EXPECT_EQ(Stored([&](CArchive& ar) { star.GetStitch()->Serialize(ar); }), kept) << k.result;
    }
}
