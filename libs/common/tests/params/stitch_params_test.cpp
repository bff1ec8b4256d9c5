/*
 * Pins down the stored form of the stitch, outline, effect, link, letter and image records, byte
 * by byte. Small functions spell out each record's factory stream; the tests compare these with
 * what StoreRecord yields, or join, cut and re-version them to imitate older streams for
 * LoadRecord. Loads are judged by three things: whether the version was known, how many bytes were
 * left, and which preset fields kept their value. The aggregates are built from the same member
 * streams, so a change in one record's layout shows up in several tests. The last test covers the
 * flag classes that accompany the records.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "archive_bytes.h"
#include "common/params/stitch_params.h"

namespace {

// ---- factory records, written out from the archive order and factory values ----------------

Bytes SatinFactory() { return ByteWriter().I(3).B(1).Is({40, 0, 700, 40, 0, 0, 2, 5, 0, 2, 5, 0}); }
Bytes SawtoothFactory() { return ByteWriter().I(1).I(100).B(1).Is({0, 1, 3}); }
// The version 2 table always has 24 entries, whatever the value 4 in front of it: eight of 50,
// then sixteen of 0. The whole record is 170 bytes, 96 of them table.
Bytes TatamiFactory()
{
    ByteWriter w;
    w.I(2).Is({40, 300, 100, 0}).B(1).B(0).Is({33, 33, 90}).Is({0, 1, 8, 8, 8, 8, 8, 8}).Is({0, 4});
    for (int i = 0; i < 24; ++i) w.I(i < 8 ? 50 : 0);
    return w;
}
Bytes ECharFactory() { return ByteWriter().I(0).B(1).I(50); }
Bytes ContourFactory() { return ByteWriter().I(0).Is({400, 40, 25, 50}).B(0).Is({80, 1, 50, 5}); }
Bytes LineFactory() { return ByteWriter().Is({0, 40, 180}); }
Bytes GridFactory() { return ByteWriter().I(0).B(0).Is({180, 200, 90}); }
// Each string starts with FF FE FF and a count of characters, not bytes: "default" has the count 7
// and takes 4 + 14 = 18 bytes. Mutate relies on this prefix to find strings.
Bytes MotifFactory() { return ByteWriter().Is({0, 0, 0}).S("default").S("motif001").Is({1024, 896, 1024, 896}); }
Bytes TextureFactory()
{
    return ByteWriter().Is({0, 0, 600, 600, 600, 600, 0, 0, 40, 400, 40, 25, 0}).S("Arrow");
}
Bytes StipplingFactory() { return ByteWriter().Is({0, 300, 0, 300, 0, 150, 80, 5}); }
Bytes ZigzagFactory() { return ByteWriter().Is({0, 50, 70, 0, 0, 50, 0, 1, 50, 0, 0}); }
Bytes TowelFactory() { return ByteWriter().Is({0, 0, 200, 200, 10, 50}); }
Bytes Towel2Factory() { return ByteWriter().Is({1, 160, 40, 400, 160}); }
Bytes FillSequinFactory() { return ByteWriter().Is({0, 1}).B(0).B(30).Is({220, 20}); }

Bytes RunFactory() { return ByteWriter().Is({4, 300, 0, 60, 7, 1, 0, 50, 0, 1, 50, 0, 0, 0, 33, 10, 25}); }
Bytes ThreeRunFactory() { return ByteWriter().Is({2, 0}).B(3).Is({300, 60, 7}).B(0).Is({200, 10, 0}); }
Bytes MotifRunFactory()
{
    return ByteWriter().Is({0, 1, 1, 0, 0, 0, 0, 30, 1024, 896, 1024}).S("default").S("motif001");
}
Bytes RepeatRunFactory() { return ByteWriter().Is({0, 300, 60, 7}).B(3).Is({20, 50}); }
Bytes RopeRunFactory() { return ByteWriter().I(0).B(1).Is({300, 50, 200, 40}); }
// The record ends with a fixed block of twenty pairs of ints. Two pairs are filled and the loop
// from 2 pads the other eighteen, so the block is 160 bytes whatever is in use.
Bytes SequinRunFactory()
{
    ByteWriter w;
    w.I(2).B(0).B(30).Is({300, 20}).B(3).I(0).B(2).I(350).B(1).Is({30, 1, 31, 1});
    for (int i = 2; i < 20; ++i) w.Is({0, 0});
    return w;
}
Bytes BeadRunFactory() { return ByteWriter().Is({4, 70, 0, 30, 0, 0, 400, 0, 0}); }

Bytes JumpFactory() { return ByteWriter().Is({0, 1, 1210, 700}).B(0); }
// Ten values are each written twice, as pairs. Negative ints go out in two's complement, so -20 is
// EC FF FF FF. The final 15 is the field that version 1 lacks.
Bytes SawtoothEffectFactory()
{
    ByteWriter w;
    w.Is({2, 0}).B(1).B(2).Is({300, 0}).B(0).B(0).Is({2, 2});
    for (int r : {-20, -33, -28, -24, -20, -23, -27, -33, -29, -25}) w.Is({r, r});
    return w.Is({0, -20, -33, 25, -20, -33, 25, 15});
}
Bytes ShortFactory()
{
    return ByteWriter().Is({0, 1, 50, 5, 80, 85, 72, 70, 90, 70, 70, 90, 80, 70, 70, 87, 65, 83, 70});
}
Bytes CompensateFactory() { return ByteWriter().Is({0, 0}).B(0).I(13); }
Bytes DegradeFactory() { return ByteWriter().Is({0, 0}).B(0).Is({200, 40}); }
// One version covers both layers. Each layer is 25 ints, and the two differ only in the angle, 90
// and 135, so the record takes 4 + 2 * 100 = 204 bytes.
Bytes UnderlayFactory()
{
    ByteWriter w;
    w.I(1);
    for (int angle : {90, 135})
        w.Is({0, 0, 40, 40, 40, 220, 0, 0, 300, 500, 90, 300, 1210, 80, 220, 0, 80, 400, 300, angle, 4, 220, 100,
              300, 30});
    return w;
}
Bytes DefSplitFactory() { return ByteWriter().Is({0, 0, 0}); }
Bytes EffectTextureFactory() { return ByteWriter().Is({0, 0, 0, 600, 600, 600, 600, 0, 0, 0}).S("Arrow"); }
Bytes SmartAngleFactory() { return ByteWriter().Is({0, 0, 75, 50, 0, 45, 1, 80, 0, 95, 200}); }

// The first line after the version holds the 52 bytes up to the lock values, the second the 31
// bytes of the stop values. Each part ends with two ints and a byte, here 2, 100 and 3, which
// version 0 does not have.
Bytes LinkFactory()
{
    return ByteWriter()
        .I(1).B(0).D(3.0).D(7.0).B(1).D(2.0).B(0).I(1).I(0).D(2.0).I(2).I(100).B(1)
        .B(0).B(0).I(1).I(0).I(0).D(2.0).I(2).I(100).B(3);
}
// An empty string still takes the four prefix bytes, with a count of 0. The last two ints are the
// newer fields: the first came with version 1, the second with version 2.
Bytes LetterFactory()
{
    return ByteWriter().I(2).B(0).B(1).B(0).B(1).B(2).Is({1200, 100, 100, 0}).S("Block2").S("").Is({4, 0});
}
Bytes VectorFactory() { return ByteWriter().Is({0, 0, 1, 0, 255, 0}); }
Bytes ImageFactory() { return ByteWriter().Is({0, 0, 0, 121}); }

// Own fields of the aggregates at their factory values.
Bytes FillHead()
{
    // Seventeen ints: version, stitch type, twelve centre values, then run length, edge distance
    // and the along-edge switch. The older-version tests shorten this head from the end, and
    // version 0 has only two centre values.
    return ByteWriter().Is({8, 1}).Is({50, 300, 0, 0, 90, 90, 100, 100, 0, 100, 0, 100}).Is({120, 60, 0});
}

// The list holds Bytes, so a ByteWriter among the parts is turned into one by its conversion
// operator.
Bytes Join(std::initializer_list<Bytes> parts)
{
    ByteWriter w;
    for (const Bytes& p : parts) w.Append(p);
    return w;
}

// The order is that of the aggregate's stream. Each member carries its own version, so nothing
// else marks where one ends and the next begins.
Bytes FillMembers()
{
    return Join({SatinFactory(), SawtoothFactory(), TatamiFactory(), ECharFactory(), ContourFactory(), LineFactory(),
                 GridFactory(), MotifFactory(), TextureFactory(), StipplingFactory(), ZigzagFactory(), TowelFactory(),
                 Towel2Factory(), FillSequinFactory()});
}

template <class R>
Bytes Factory()
{
    // StoreRecord takes a non-const reference, so the record needs a name; a temporary would not
    // bind.
    R r;
    return StoreRecord(r);
}

// Both sides are functions rather than finished bytes, so one table can hold records of different
// types and each record is created only when its case runs.
struct FactoryCase {
    const char* name;
    std::function<Bytes()> stored;
    std::function<Bytes()> expected;
};

}  // namespace

TEST(StitchParams, FactoryRecordsStoreTheirBytes)
{
    const FactoryCase cases[] = {
        {"satin", Factory<CStitchSatin>, SatinFactory},
        {"sawtooth", Factory<CStitchSawtooth>, SawtoothFactory},
        {"tatami", Factory<CStitchTatami>, TatamiFactory},
        {"E-stitch", Factory<CStitchEChar>, ECharFactory},
        {"contour", Factory<CStitchContour>, ContourFactory},
        {"line", Factory<CStitchLine>, LineFactory},
        {"grid", Factory<CStitchGrid>, GridFactory},
        {"motif", Factory<CStitchMotif>, MotifFactory},
        {"texture", Factory<CStitchTexture>, TextureFactory},
        {"stippling", Factory<CStitchStippling>, StipplingFactory},
        {"toothbrush", Factory<CStitchZigzag>, ZigzagFactory},
        {"towel", Factory<CStitchTowel>, TowelFactory},
        {"simple towel", Factory<CStitchTowel2>, Towel2Factory},
        {"sequin fill", Factory<CStitchFillSequin>, FillSequinFactory},
        {"fill aggregate", Factory<CStitchFillType>, [] { return Join({FillHead(), FillMembers()}); }},
        {"run", Factory<CStitchRun>, RunFactory},
        {"triple run", Factory<CStitchThreeRun>, ThreeRunFactory},
        {"motif run", Factory<CStitchMotifRun>, MotifRunFactory},
        {"return stitch", Factory<CStitchRepeatRun>, RepeatRunFactory},
        {"rope", Factory<CStitchRopeRun>, RopeRunFactory},
        {"sequin run", Factory<CStitchSequinRun>, SequinRunFactory},
        {"bead run", Factory<CStitchBeadRun>, BeadRunFactory},
        {"outline aggregate", Factory<CStitchOutlineType>,
         [] {
             // 1 is the aggregate's own version and 20 its stitch type; the versions of the seven
             // members come with their streams.
             return Join({ByteWriter().Is({1, 20}), RunFactory(), ThreeRunFactory(), MotifRunFactory(),
                          RepeatRunFactory(), RopeRunFactory(), SequinRunFactory(), BeadRunFactory()});
         }},
        {"jump", Factory<CEffectJump>, JumpFactory},
        {"sawtooth edge", Factory<CEffectSawtooth>, SawtoothEffectFactory},
        {"short stitches", Factory<CEffectShort>, ShortFactory},
        {"compensation", Factory<CEffectCompensate>, CompensateFactory},
        {"gradient", Factory<CEffectDegrade>, DegradeFactory},
        {"underlay", Factory<CEffectUnderlay>, UnderlayFactory},
        {"defined split", Factory<CEffectDefSplit>, DefSplitFactory},
        {"texture split", Factory<CEffectTexture>, EffectTextureFactory},
        {"corners", Factory<CEffectSmartAngle>, SmartAngleFactory},
        {"effect aggregate", Factory<CStitchEffect>,
         [] {
             return Join({ByteWriter().Is({0, 0}), JumpFactory(), SawtoothEffectFactory(), ShortFactory(),
                          CompensateFactory(), DegradeFactory(), UnderlayFactory(), DefSplitFactory(),
                          EffectTextureFactory(), SmartAngleFactory()});
         }},
        {"link", Factory<CStitchLink>, LinkFactory},
        {"connection aggregate", Factory<CStitchConnectType>,
         [] { return Join({ByteWriter().I(0), LinkFactory(), LinkFactory()}); }},
        {"letters", Factory<CLetterPara>, LetterFactory},
        {"vector", Factory<CVectorPara>, VectorFactory},
        {"image", Factory<CImagePara>, ImageFactory},
    };
    // Comparing whole byte vectors checks field order, field widths and factory values together.
    // The name is printed because the loop would otherwise not tell which record failed.
    for (const FactoryCase& c : cases) EXPECT_EQ(c.stored(), c.expected()) << c.name;

    // The sizes the file formats rely on.
    EXPECT_EQ(LinkFactory().size(), 4u + 83u);
    EXPECT_EQ(SequinRunFactory().size(), 4u + 2 + 8 + 1 + 4 + 1 + 4 + 1 + 160);
}

namespace {

// Changes every byte after the leading version (inside a string only the characters), so that a
// field that is not read back, or read into the wrong place, shows in the stored bytes.
Bytes Mutate(const Bytes& in)
{
    Bytes out = in;
    // The first four bytes stay, since a changed version would be refused and nothing more read.
    size_t i = 4;
    int step = 1;
    while (i < out.size()) {
        // Marker and count are kept, or the string's length would change and all later fields
        // would shift. Only the low byte of each character is flipped in its last bit, so 'd' (64)
        // becomes 'e' (65) and the text stays ASCII.
        if (i + 3 < out.size() && in[i] == 0xFF && in[i + 1] == 0xFE && in[i + 2] == 0xFF) {
            size_t count = in[i + 3];
            i += 4;
            for (size_t c = 0; c < count; ++c, i += 2) out[i] = (BYTE)(in[i] ^ 0x01);
            continue;
        }
        // The step runs from 1 to 250 and starts over, so it is never 0 and the byte always
        // changes, wrapping past 255. A run of zeros becomes 1, 2, 3 and so on, which makes
        // swapped neighbours of equal value visible.
        out[i] = (BYTE)(in[i] + step);
        step = step % 250 + 1;
        ++i;
    }
    return out;
}

// An empty fixture that only carries the type. The four aggregates are absent from its list,
// because Mutate spares just the first version and would spoil those of the members inside them.
template <class R>
class LeafRecord : public ::testing::Test {};

using LeafTypes =
    ::testing::Types<CStitchSatin, CStitchSawtooth, CStitchTatami, CStitchEChar, CStitchContour, CStitchLine,
                     CStitchGrid, CStitchMotif, CStitchTexture, CStitchStippling, CStitchZigzag, CStitchTowel,
                     CStitchTowel2, CStitchFillSequin, CStitchRun, CStitchThreeRun, CStitchMotifRun, CStitchRepeatRun,
                     CStitchRopeRun, CStitchSequinRun, CStitchBeadRun, CEffectJump, CEffectSawtooth, CEffectShort,
                     CEffectCompensate, CEffectDegrade, CEffectUnderlay, CEffectDefSplit, CEffectTexture,
                     CEffectSmartAngle, CStitchLink, CLetterPara, CVectorPara, CImagePara, CSequinInfo, CBeadInfo>;
TYPED_TEST_SUITE(LeafRecord, LeafTypes);

// This list includes the aggregates: an unknown version ends the load before any member is
// reached.
template <class R>
class AnyRecord : public ::testing::Test {};

using AnyTypes =
    ::testing::Types<CStitchSatin, CStitchSawtooth, CStitchTatami, CStitchEChar, CStitchContour, CStitchLine,
                     CStitchGrid, CStitchMotif, CStitchTexture, CStitchStippling, CStitchZigzag, CStitchTowel,
                     CStitchTowel2, CStitchFillSequin, CStitchFillType, CStitchRun, CStitchThreeRun, CStitchMotifRun,
                     CStitchRepeatRun, CStitchRopeRun, CStitchSequinRun, CStitchBeadRun, CStitchOutlineType,
                     CEffectJump, CEffectSawtooth, CEffectShort, CEffectCompensate, CEffectDegrade, CEffectUnderlay,
                     CEffectDefSplit, CEffectTexture, CEffectSmartAngle, CStitchEffect, CStitchLink,
                     CStitchConnectType, CLetterPara, CVectorPara, CImagePara, CSequinInfo, CBeadInfo>;

}  // namespace

TYPED_TEST(LeafRecord, EveryStoredFieldRoundTrips)
{
    TypeParam factory;
    // The factory stream serves only as a layout here, so a new record type needs no hand-written
    // bytes for this test. A value that is not stored at all cannot show up; the satin's
    // both-sides field is such a case and has a check of its own.
    const Bytes changed = Mutate(StoreRecord(factory));
    TypeParam loaded;
    LoadResult r = LoadRecord(loaded, changed);
    EXPECT_TRUE(r.known);
    EXPECT_EQ(r.left, 0u);
    EXPECT_EQ(StoreRecord(loaded), changed);

    // Copies take every value, strings included.
    TypeParam copy(loaded);
    TypeParam assigned;
    assigned = loaded;
    EXPECT_EQ(StoreRecord(copy), changed);
    EXPECT_EQ(StoreRecord(assigned), changed);

    // SetDefault brings the factory values back.
    loaded.SetDefault();
    EXPECT_EQ(StoreRecord(loaded), StoreRecord(factory));
}

TYPED_TEST_SUITE(AnyRecord, AnyTypes);

TYPED_TEST(AnyRecord, UnknownVersionReadsNothingMore)
{
    // One version above the newest and one below zero, so a reader that tests only the upper limit
    // fails. The stream is eight bytes; four left means that just the version was taken. Comparing
    // with the bytes stored before shows that no stored field was touched.
    for (int version : {TypeParam::VERSION + 1, -1}) {
        TypeParam record;
        const Bytes before = StoreRecord(record);
        LoadResult r = LoadRecord(record, ByteWriter().I(version).I(0x12345678));
        EXPECT_FALSE(r.known) << version;
        EXPECT_EQ(r.left, 4u) << version;
        EXPECT_EQ(StoreRecord(record), before) << version;
    }
}

// The aggregates, loaded from streams whose own fields and members all differ from the factory
// values, in the order the format gives.
TEST(StitchParams, AggregatesRoundTripInFormatOrder)
{
    auto m = [](auto record) { return Mutate(StoreRecord(record)); };
    struct Case {
        const char* name;
        Bytes stream;
        std::function<Bytes(const Bytes&)> reload;
    };
    // The record is captured by value, and the inner lambda is mutable because loading changes
    // that copy. This hides the record's type, so all four aggregates fit in one table.
    auto reload = [](auto record) {
        return [record](const Bytes& b) mutable {
            LoadResult r = LoadRecord(record, b);
            EXPECT_TRUE(r.known);
            EXPECT_EQ(r.left, 0u);
            return StoreRecord(record);
        };
    };
    // The heads are written by hand with valid versions, and the members are mutated one by one so
    // that theirs survive. In the connection case the first link is mutated and the second is not,
    // so exchanging the two would show.
    const Case cases[] = {
        {"fill",
         Join({ByteWriter().Is({8, 12}).Is({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}).Is({13, 14, 15}),
               m(CStitchSatin()), m(CStitchSawtooth()), m(CStitchTatami()), m(CStitchEChar()), m(CStitchContour()),
               m(CStitchLine()), m(CStitchGrid()), m(CStitchMotif()), m(CStitchTexture()), m(CStitchStippling()),
               m(CStitchZigzag()), m(CStitchTowel()), m(CStitchTowel2()), m(CStitchFillSequin())}),
         reload(CStitchFillType())},
        {"outline",
         Join({ByteWriter().Is({1, 25}), m(CStitchRun()), m(CStitchThreeRun()), m(CStitchMotifRun()),
               m(CStitchRepeatRun()), m(CStitchRopeRun()), m(CStitchSequinRun()), m(CStitchBeadRun())}),
         reload(CStitchOutlineType())},
        {"effect",
         Join({ByteWriter().Is({0, 1}), m(CEffectJump()), m(CEffectSawtooth()), m(CEffectShort()),
               m(CEffectCompensate()), m(CEffectDegrade()), m(CEffectUnderlay()), m(CEffectDefSplit()),
               m(CEffectTexture()), m(CEffectSmartAngle())}),
         reload(CStitchEffect())},
        {"connection", Join({ByteWriter().I(0), m(CStitchLink()), LinkFactory()}), reload(CStitchConnectType())},
    };
    for (const Case& c : cases) EXPECT_EQ(c.reload(c.stream), c.stream) << c.name;
}

TEST(StitchParams, FillOlderVersionsKeepOrResetTheNewerParts)
{
    const Bytes firstNine = Join({SatinFactory(), SawtoothFactory(), TatamiFactory(), ECharFactory(), ContourFactory(),
                                  LineFactory(), GridFactory(), MotifFactory(), TextureFactory()});
    // The presets tell three outcomes apart after a load: 999 means the field was left alone, the
    // factory value means it was reset, and a value from the stream means it was read.
    auto target = [] {
        CStitchFillType f;
        f.m_nUnderEdgeDist = 999;
        f.m_bUnderAlongEdge = 1;
        f.m_Stippling.m_nRingSpacing = 999;
        f.m_Zigzag.m_nSpacing = 999;
        f.m_Towel.m_nValue[0] = 999;
        f.m_Towel2.m_nSpacing = 999;
        f.m_FillSequin.m_nSequinSpacing = 999;
        return f;
    };

    // Version 2: cloud and toothbrush start from their factory values, the rest keep theirs.
    CStitchFillType v2 = target();
    // After version 2 and type 3 come the twelve centre values 1 to 12 and the run length 130. The
    // stream ends with the nine oldest members, so the factory values checked below for cloud and
    // toothbrush cannot come from it.
    Bytes bytes = Join({ByteWriter().Is({2, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 130}), firstNine});
    LoadResult r = LoadRecord(v2, bytes);
    EXPECT_TRUE(r.known);
    EXPECT_EQ(r.left, 0u);
    EXPECT_EQ(v2.m_nStitchType, 3);
    EXPECT_EQ(v2.m_InputCenterC.m_nTailRoundLength, 12);
    EXPECT_EQ(v2.m_nUnderRunLength, 130);
    EXPECT_EQ(v2.m_Stippling.m_nRingSpacing, 300);
    EXPECT_EQ(v2.m_Zigzag.m_nSpacing, 50);
    EXPECT_EQ(v2.m_Towel.m_nValue[0], 999);
    EXPECT_EQ(v2.m_Towel2.m_nSpacing, 999);
    EXPECT_EQ(v2.m_FillSequin.m_nSequinSpacing, 999);
    EXPECT_EQ(v2.m_nUnderEdgeDist, 999);
    EXPECT_EQ(v2.m_bUnderAlongEdge, 1);

    // Version 0 reads two centre values; version 5 reads the edge distance but not the switch.
    CStitchFillType v0 = target();
    v0.m_InputCenterC.m_bCornerRound = 1;
    // Here 40 and 250 are the two centre values, the second being the width, and 130 follows
    // directly. The corner switch is set to 1 beforehand and has to stay, as this version has no
    // slot for it.
    r = LoadRecord(v0, Join({ByteWriter().Is({0, 3, 40, 250, 130}), firstNine}));
    EXPECT_EQ(r.left, 0u);
    EXPECT_EQ(v0.m_InputCenterC.m_nWidth, 250);
    EXPECT_EQ(v0.m_InputCenterC.m_bCornerRound, 1);

    CStitchFillType v5 = target();
    // The int 70 after the run length is the edge distance. Three members follow the first nine,
    // so the towel's 999 gives way to the stored 0 while the simple towel keeps its 999.
    r = LoadRecord(v5, Join({ByteWriter().Is({5, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 130, 70}), firstNine,
                             StipplingFactory(), ZigzagFactory(), TowelFactory()}));
    EXPECT_EQ(r.left, 0u);
    EXPECT_EQ(v5.m_nUnderEdgeDist, 70);
    EXPECT_EQ(v5.m_bUnderAlongEdge, 1);
    EXPECT_EQ(v5.m_Towel.m_nValue[0], 0);
    EXPECT_EQ(v5.m_Towel2.m_nSpacing, 999);

    // Version 6 adds the simple towel and still no switch; version 7 reads the switch, then the
    // same members.
    const Bytes upToTowel2 = Join({firstNine, StipplingFactory(), ZigzagFactory(), TowelFactory(), Towel2Factory()});
    CStitchFillType v6 = target();
    r = LoadRecord(v6, Join({ByteWriter().Is({6, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 130, 70}), upToTowel2}));
    EXPECT_TRUE(r.known);
    EXPECT_EQ(r.left, 0u);
    EXPECT_EQ(v6.m_nUnderEdgeDist, 70);
    EXPECT_EQ(v6.m_bUnderAlongEdge, 1);
    EXPECT_EQ(v6.m_Towel2.m_nSpacing, 160);
    EXPECT_EQ(v6.m_FillSequin.m_nSequinSpacing, 999);

    CStitchFillType v7 = target();
    // The final 0 of the head is the switch. The target holds 1, so the 0 found afterwards must
    // have been read. The sequin fill is still missing from this version and keeps 999.
    r = LoadRecord(v7, Join({ByteWriter().Is({7, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 130, 70, 0}), upToTowel2}));
    EXPECT_TRUE(r.known);
    EXPECT_EQ(r.left, 0u);
    EXPECT_EQ(v7.m_nUnderEdgeDist, 70);
    EXPECT_EQ(v7.m_bUnderAlongEdge, 0);
    EXPECT_EQ(v7.m_Towel2.m_nSpacing, 160);
    EXPECT_EQ(v7.m_FillSequin.m_nSequinSpacing, 999);
}

TEST(StitchParams, SatinOlderVersions)
{
    // None of these is the factory value, so a reset and a field left alone give different
    // results.
    auto target = [] {
        CStitchSatin s;
        s.m_nInterval = 7;
        s.m_bCompA = s.m_bCompB = 1;
        s.m_nCompPosA = s.m_nCompPosB = 9;
        s.m_nCompValueA = s.m_nCompValueB = 9;
        s.m_nCompType = 9;
        return s;
    };
    // Version 0 stored both sides where later versions store the interval.
    CStitchSatin v0 = target();
    // The last 1 goes to the both-sides field and not to the interval, which therefore keeps its
    // 7.
    LoadResult r = LoadRecord(v0, ByteWriter().I(0).B(5).Is({45, 1, 650, 35, 1}));
    EXPECT_EQ(r.left, 0u);
    EXPECT_EQ(v0.m_nRepeatCount, 5);
    EXPECT_EQ(v0.m_nMinStitch, 35);
    EXPECT_EQ(v0.m_bBothSides, 1);
    EXPECT_EQ(v0.m_nInterval, 7);
    // The compensation fields are reset rather than kept: the preset 9 gives way to position 2 and
    // value 5 on both sides. The labels count from 8, the place of the first of them in the
    // record.
    const int reset[] = {0, 2, 5, 0, 2, 5, 0};
    const int got[] = {v0.m_bCompA, v0.m_nCompPosA, v0.m_nCompValueA, v0.m_bCompB, v0.m_nCompPosB, v0.m_nCompValueB,
                       v0.m_nCompType};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(got[i], reset[i]) << "field " << 8 + i;

    // Version 2 stores side A and the type, and resets side B.
    CStitchSatin v2 = target();
    // In this stream the interval 4 is followed by the switch of side A, then the type 2, and only
    // then position 1 and value 8. Reading the type last would put three fields wrong.
    r = LoadRecord(v2, ByteWriter().I(2).B(3).Is({45, 1, 650, 35, 4, 1, 2, 1, 8}));
    EXPECT_EQ(r.left, 0u);
    EXPECT_EQ(v2.m_nInterval, 4);
    EXPECT_EQ(v2.m_bCompA, 1);
    EXPECT_EQ(v2.m_nCompType, 2);
    EXPECT_EQ(v2.m_nCompPosA, 1);
    EXPECT_EQ(v2.m_nCompValueA, 8);
    EXPECT_EQ(v2.m_bCompB, 0);
    EXPECT_EQ(v2.m_nCompPosB, 2);
    EXPECT_EQ(v2.m_nCompValueB, 5);

    // Both sides survives an assignment but not a store and load.
    CStitchSatin both;
    both.m_bBothSides = 1;
    CStitchSatin copy;
    copy = both;
    EXPECT_EQ(copy.m_bBothSides, 1);
    CStitchSatin loaded;
    // The current stream has no slot for this field, so a load into a new record leaves its 0.
    LoadRecord(loaded, StoreRecord(both));
    EXPECT_EQ(loaded.m_bBothSides, 0);
}

TEST(StitchParams, TatamiOlderTableAndUnsetEntries)
{
    CStitchTatami t;
    // All 24 entries get 77 first. Version 1 brings only sixteen, 0 to 15, so entry 15 is read and
    // entry 16 keeps 77. SetDefault must then rewrite the whole table, the part a load may leave
    // alone included.
    for (int& v : t.m_nPatternOffsets) v = 77;
    ByteWriter w;
    w.I(1).Is({40, 300, 100, 0}).B(1).B(2).Is({33, 33, 90}).Is({0, 1, 8, 8, 8, 8, 8, 8}).Is({3, 16});
    for (int i = 0; i < 16; ++i) w.I(i);
    EXPECT_EQ(LoadRecord(t, w).left, 0u);
    EXPECT_EQ(t.m_nOffsetMode, 2);
    EXPECT_EQ(t.m_nPatternOffsets[15], 15);
    EXPECT_EQ(t.m_nPatternOffsets[16], 77);
    t.SetDefault();
    EXPECT_EQ(t.m_nPatternOffsets[7], 50);
    EXPECT_EQ(t.m_nPatternOffsets[8], 0);
    EXPECT_EQ(t.m_nPatternOffsets[23], 0);
}

TEST(StitchParams, OutlineOlderVersions)
{
    // Version 0 has no bead run: it gets its factory values whatever it held.
    CStitchOutlineType outline;
    // These presets differ from the factory values 70, 400 and 0, so the comparison below proves a
    // real reset and not just a new object's state.
    outline.m_BeadRun.m_nBeadType = 75;
    outline.m_BeadRun.m_nSpacing = 1;
    outline.m_BeadRun.m_bOffset = 1;
    Bytes bytes = Join({ByteWriter().Is({0, 21}), RunFactory(), ThreeRunFactory(), MotifRunFactory(),
                        RepeatRunFactory(), RopeRunFactory(), SequinRunFactory()});
    LoadResult r = LoadRecord(outline, bytes);
    EXPECT_TRUE(r.known);
    EXPECT_EQ(r.left, 0u);
    EXPECT_EQ(outline.m_nStitchType, 21);
    const CStitchBeadRun& b = outline.m_BeadRun;
    const int got[] = {b.m_nBeadType, b.m_nSpare2, b.m_nEdgeDistance, b.m_nSplitMode, b.m_nSpacing, b.m_bKeepVertex,
                       b.m_bCentreNeedle, b.m_bOffset};
    const int want[] = {70, 0, 30, 0, 400, 0, 0, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], want[i]) << "field " << i + 1;

    // Triple run version 0: swing values from the factory, interval and repeat type kept.
    CStitchThreeRun three;
    three.m_nIntervalRepeat = 5;
    three.m_nRepeatType = 1;
    three.m_nSwingSpacing = 1;
    three.m_nSwingOffset = 2;
    // Two rules meet in one version: the missing swing values are reset to 200 and 10, while the
    // missing interval and repeat type keep the 5 and 1 set above. The reader must not treat them
    // alike.
    EXPECT_EQ(LoadRecord(three, ByteWriter().Is({0, 1}).B(7).Is({310, 70, 8})).left, 0u);
    EXPECT_EQ(three.m_bVariableLength, 1);
    EXPECT_EQ(three.m_nRepeatCount, 7);
    EXPECT_EQ(three.m_nChordHeight, 8);
    EXPECT_EQ(three.m_nSwingSpacing, 200);
    EXPECT_EQ(three.m_nSwingOffset, 10);
    EXPECT_EQ(three.m_nIntervalRepeat, 5);
    EXPECT_EQ(three.m_nRepeatType, 1);

    // Run version 2 leaves fields 11 to 16.
    CStitchRun run;
    run.m_bKeepVertex = 1;
    run.m_nRandomFactor = 99;
    // Ten values follow the version, the last being the offset distance 60. The presets 1 and 99
    // lie in the six fields after it.
    EXPECT_EQ(LoadRecord(run, ByteWriter().Is({2, 250, 1, 50, 6, 2, 3, 40, 1, 0, 60})).left, 0u);
    EXPECT_EQ(run.m_nStitchLength, 250);
    EXPECT_EQ(run.m_bVariableLength, 1);
    EXPECT_EQ(run.m_nOffsetDistance, 60);
    EXPECT_EQ(run.m_bKeepVertex, 1);
    EXPECT_EQ(run.m_nRandomFactor, 99);

    // Version 1 of the bead run and the sequin run carried a table of their own: read and dropped.
    ByteWriter beadV1;
    // Five ints, then fifteen bead entries of 24 bytes, 360 in all. The int 0x7777 behind them
    // acts as the next record: exactly four bytes left means the table was passed over in full and
    // nothing beyond it was touched.
    beadV1.Is({1, 72, 0, 35, 1});
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) beadV1.Is({0, 500, 500, 0, 0x123456, 10});
    beadV1.I(0x7777);
    CStitchBeadRun bead;
    EXPECT_EQ(LoadRecord(bead, beadV1).left, 4u);
    EXPECT_EQ(bead.m_nBeadType, 72);
    EXPECT_EQ(bead.m_nSplitMode, 1);
    EXPECT_EQ(bead.m_nSpacing, 400);
    // Version 3 adds the keep-vertex field and nothing after it.
    CStitchBeadRun beadV3;
    beadV3.m_nSpacing = 123;
    EXPECT_EQ(LoadRecord(beadV3, ByteWriter().Is({3, 72, 0, 35, 1, 1})).left, 0u);
    EXPECT_EQ(beadV3.m_nSplitMode, 1);
    EXPECT_EQ(beadV3.m_bKeepVertex, 1);
    EXPECT_EQ(beadV3.m_nSpacing, 123);

    Bytes sequinV1 = SequinRunFactory();
    // Only the low byte of the version changes, since the fields before the table are the same as
    // in version 2. The table adds fifteen sequin entries of 4 + 1 + 20 = 25 bytes, and none of
    // its 375 bytes may stay unread.
    sequinV1[0] = 1;
    ByteWriter table;
    for (int i = 0; i < SEQUIN_DEVICE_COUNT; ++i) table.I(1).B(0).Is({1, 2, 3, 4, 5});
    CStitchSequinRun sequin;
    EXPECT_EQ(LoadRecord(sequin, Join({sequinV1, table})).left, 0u);
}

TEST(StitchParams, EffectOlderVersionsAndUnstoredValues)
{
    // Underlay version 0: fourteen ints and eight bytes; the last of C, D, E that is set decides.
    struct {
        // The rows are the three switches and the type expected from them: E gives 1, otherwise D
        // gives 4, otherwise C gives 0. With none set, the type is the 3 that the layer held
        // before the load.
        int c, d, e, kind;
    } kinds[] = {{1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 0, 4}, {1, 0, 0, 0}, {0, 0, 0, 3}};
    for (const auto& k : kinds) {
        CEffectUnderlay u;
        u.m_Layer[0].m_nType = 3;
        u.m_Layer[0].m_nRunLength = 999;
        u.m_Layer[1].m_bUse = 1;
        ByteWriter w;
        // The fields of no interest are all 9, so a reader that is off by one field finds a 9
        // where 1, 55 or a switch belongs. The old record fills the first layer only; the second
        // keeps its use flag.
        w.Is({1, 55, k.c}).B(9).I(9).I(k.d).B(9).I(9).B(9).Is({9, 9, k.e}).B(9).I(9).B(9).I(9).B(9).Is({9, 9, 9});
        w.B(9).B(9);
        ASSERT_EQ(w.Get().size(), 14u * 4 + 8);
        LoadResult r = LoadRecord(u, ByteWriter().I(0).Append(w));
        EXPECT_EQ(r.left, 0u);
        EXPECT_EQ(u.m_Layer[0].m_nType, k.kind) << k.c << k.d << k.e;
        EXPECT_EQ(u.m_Layer[0].m_bUse, 1);
        EXPECT_EQ(u.m_Layer[0].m_nEdgeDist1, 55);
        EXPECT_EQ(u.m_Layer[0].m_nRunLength, 999);
        EXPECT_EQ(u.m_Layer[1].m_bUse, 1);
    }

    // Sawtooth version 1 keeps the wave amplitude, version 0 everything after the range.
    Bytes v2 = SawtoothEffectFactory();
    // Version 1 is made from the version 2 stream by dropping its last int and changing the
    // version byte; everything between is laid out alike.
    Bytes v1(v2.begin(), v2.end() - 4);
    v1[0] = 1;
    CEffectSawtooth saw;
    saw.m_nFluctuation = 77;
    EXPECT_EQ(LoadRecord(saw, v1).left, 0u);
    EXPECT_EQ(saw.m_nFluctuation, 77);
    CEffectSawtooth saw0;
    saw0.m_nCountA = 9;
    // This oldest form ends with the range 450, so the count preset to 9 must survive.
    EXPECT_EQ(LoadRecord(saw0, ByteWriter().Is({0, 1}).B(0).B(5).I(450)).left, 0u);
    EXPECT_EQ(saw0.m_nDegree, 5);
    EXPECT_EQ(saw0.m_nCountA, 9);

    // The short-stitch switch and the reseed value are not stored.
    CStitchEffect stored;
    // Source and target differ in both values, 1 against 0 and 3 against 5. That way a load that
    // did carry them over would be noticed.
    stored.m_Short.m_bUse = 1;
    stored.m_nReseed = 3;
    CStitchEffect target;
    target.m_Short.m_bUse = 0;
    target.m_nReseed = 5;
    LoadRecord(target, StoreRecord(stored));
    EXPECT_EQ(target.m_Short.m_bUse, 0);
    EXPECT_EQ(target.m_nReseed, 5);
    // A copy starts without reseeding; an assignment keeps the target's.
    EXPECT_EQ(CStitchEffect(stored).m_nReseed, 0);
    target = stored;
    EXPECT_EQ(target.m_nReseed, 5);
    target.SetDefault();
    EXPECT_EQ(target.m_nReseed, 0);
}

TEST(StitchParams, LinkVersionZeroSkipsTheStitchCounts)
{
    // The same layout as version 1 without the two ints and one byte that end each half: 83 - 2 *
    // 9 = 65 bytes after the version. A reader that expected those 9 bytes would take the stop
    // fields from the wrong place.
    Bytes v0 = ByteWriter()
                   .I(0).B(1).D(2.5).D(6.0).B(2).D(1.5).B(2).I(0).I(1).D(3.25)
                   .B(1).B(1).I(0).I(1).I(1).D(4.75);
    ASSERT_EQ(v0.size(), 4u + 65u);
    CStitchLink link;
    // All six differ from the 2, 100 and 3 of the factory stream, so neither a reset nor a
    // misplaced read could pass as a kept value.
    link.m_nLockCount = 5;
    link.m_nLockLength = 150;
    link.m_nLockSpare = 9;
    link.m_nStopCount = 6;
    link.m_nStopLength = 160;
    link.m_nStopSpare = 8;
    LoadResult r = LoadRecord(link, v0);
    EXPECT_TRUE(r.known);
    EXPECT_EQ(r.left, 0u);
    EXPECT_EQ(link.m_nLinkType, 1);
    EXPECT_EQ(link.m_dLockPrevLength, 3.25);
    EXPECT_EQ(link.m_nStopMode, 1);  // read right after field 9
    EXPECT_EQ(link.m_nStopMethod, 1);
    EXPECT_EQ(link.m_bStopIfNextLonger, 1);
    EXPECT_EQ(link.m_dStopNextLength, 4.75);
    EXPECT_EQ(link.m_nLockCount, 5);
    EXPECT_EQ(link.m_nLockLength, 150);
    EXPECT_EQ(link.m_nLockSpare, 9);
    EXPECT_EQ(link.m_nStopCount, 6);
    EXPECT_EQ(link.m_nStopLength, 160);
    EXPECT_EQ(link.m_nStopSpare, 8);

    // Each link of a pair is read by its own version.
    CStitchConnectType pair;
    // The pair is 4 + 69 + 87 bytes. If the second link were read by the first one's version, 18
    // bytes would be left over; its last byte, the spare 3, is checked as well.
    EXPECT_EQ(LoadRecord(pair, Join({ByteWriter().I(0), v0, LinkFactory()})).left, 0u);
    EXPECT_EQ(pair.m_LinkInside.m_dStopNextLength, 4.75);
    EXPECT_EQ(pair.m_LinkAfter.m_nStopSpare, 3);
}

TEST(StitchParams, LetterOlderVersionsAndLongText)
{
    CLetterPara v0;
    v0.m_nBaseline = 2;
    v0.m_bReverse = 1;
    // Five one-byte fields, four ints and two strings. Baseline and reverse are not part of
    // version 0, so the 2 and 1 set above have to remain.
    Bytes bytes = ByteWriter().I(0).B(1).B(2).B(1).B(0).B(1).Is({800, 90, 50, 10}).S("Sans").S("AB");
    EXPECT_EQ(LoadRecord(v0, bytes).left, 0u);
    EXPECT_EQ(v0.m_strFont, CString(L"Sans"));
    EXPECT_EQ(v0.m_strText, CString(L"AB"));
    EXPECT_EQ(v0.m_nBaseline, 2);
    EXPECT_EQ(v0.m_bReverse, 1);

    CLetterPara v1;
    v1.m_bReverse = 1;
    bytes[0] = 1;
    // Version 1 only appends the baseline, so the same bytes with a new version byte and one more
    // int will do. The reverse field is still absent and stays 1.
    EXPECT_EQ(LoadRecord(v1, ByteWriter().Append(bytes).I(3)).left, 0u);
    EXPECT_EQ(v1.m_nBaseline, 3);
    EXPECT_EQ(v1.m_bReverse, 1);

    // 300 characters take the 16-bit count form.
    CLetterPara text;
    text.m_strText = CString(std::wstring(300, L'x'));
    ByteWriter want;
    want.I(2).B(0).B(1).B(0).B(1).B(2).Is({1200, 100, 100, 0}).S("Block2");
    // A count byte of FF says that a 16-bit count follows: 300 is written as 2C 01, then come 600
    // bytes of text. ByteWriter::S writes only the one-byte form, so this prefix is put together
    // by hand.
    want.B(0xFF).W(0xFFFE).B(0xFF).W(300);
    for (int i = 0; i < 300; ++i) want.W(L'x');
    want.Is({4, 0});
    EXPECT_EQ(StoreRecord(text), want.Get());
    CLetterPara back;
    EXPECT_EQ(LoadRecord(back, want).left, 0u);
    EXPECT_EQ(back.m_strText.GetLength(), 300);
}

TEST(StitchParams, TwinsStartSetAndClearToTheLastFlag)
{
    CStitchFillData fill;
    // A new flag object has its flags set. Two are sampled, one of them deep in an array, before
    // everything is cleared.
    EXPECT_EQ(fill.m_Tatami.m_bPattern, 1);
    EXPECT_EQ(fill.m_Zigzag.m_bValue[8], 1);
    fill.SetAll(0);
    EXPECT_EQ(fill.IsAnySet(), 0);
    // The flag sits in the last member of the stream order, so IsAnySet has to search all the way
    // through the nested objects to find it.
    fill.m_FillSequin.m_bOuterDistance = 1;
    EXPECT_EQ(fill.IsAnySet(), 1);
    CStitchFillData copy(fill);
    EXPECT_EQ(copy.m_FillSequin.m_bOuterDistance, 1);
    EXPECT_EQ(copy.m_bStitchType, 0);

    CStitchEffectData effect;
    effect.SetAll(0);
    EXPECT_EQ(effect.m_Underlay.m_Layer[1].m_bReturnLength, 0);
    effect.m_Underlay.m_Layer[1].m_bReturnLength = 1;
    EXPECT_EQ(effect.IsAnySet(), 1);
    // The first flag is cleared again so that the last array entry alone accounts for the answer.
    effect.m_Underlay.m_Layer[1].m_bReturnLength = 0;
    effect.m_Sawtooth.m_bRatioB[9] = 1;
    EXPECT_EQ(effect.IsAnySet(), 1);

    CStitchOutlineData outline;
    outline.SetAll(0);
    // The flag holds 2 but the answer must be 1: IsAnySet reports a plain yes or no and not the
    // stored value.
    outline.m_BeadRun.m_bOffset = 2;
    EXPECT_EQ(outline.IsAnySet(), 1);

    CStitchConnectData connect;
    connect.SetAll(0);
    EXPECT_EQ(connect.m_LinkAfter.IsAnySet(), 0);
    // Only one link is changed, which shows that the two keep separate flags.
    connect.m_LinkAfter.m_bStopSpare = 1;
    EXPECT_EQ(connect.m_LinkAfter.IsAnySet(), 1);
    EXPECT_EQ(connect.m_LinkInside.IsAnySet(), 0);

    // Here the three flags start cleared, unlike those of the fill. As a sum, one check covers
    // them all.
    CStitchSheetData sheet;
    EXPECT_EQ(sheet.m_bColumn + sheet.m_bImage + sheet.m_bReserved, 0);
}
