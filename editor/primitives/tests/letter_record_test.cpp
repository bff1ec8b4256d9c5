// The text object's record in the design file, and copies of the object.
#include <gtest/gtest.h>

#include "primitives/tests/letter_test_support.h"
#include "primitives/tests/record_test_support.h"

using namespace lettertest;

namespace {

using Bytes = std::vector<BYTE>;

void PutB(Bytes& b, BYTE v) { b.push_back(v); }
// Low byte first, as the archive stores integers; PutD does the same over four bytes, so
// 0x12345678 becomes 78 56 34 12.
void PutW(Bytes& b, WORD v) { b.push_back(v & 0xFF); b.push_back(v >> 8); }
void PutD(Bytes& b, DWORD v) { for (int i = 0; i < 4; ++i) b.push_back((BYTE)(v >> (8 * i))); }
// Ten bytes, with the selection byte ahead of the type byte. CTPoint's constructor takes them the
// other way round: CTPoint(1, 2, 0, 1) is type 0, selected, and ends in the bytes 1, 0.
void PutPoint10(Bytes& b, const CTPoint& p) { PutD(b, (DWORD)p.x); PutD(b, (DWORD)p.y); PutB(b, p.bSelect); PutB(b, p.nType); }

template <class F>
Bytes Stored(F write)
{
    // The archive buffers what it writes, so it is closed before the file's bytes are read. The
    // inner scope also destroys it while the file it points to still exists.
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        write(ar);
        ar.Close();
    }
    return f.Data();
}

std::unique_ptr<CNrvPLetter> Loaded(const Bytes& bytes)
{
    auto letter = std::make_unique<CNrvPLetter>();
    // A cause of -1 means that loading raised no archive exception; otherwise the value is the
    // exception's cause, which the refusal tests compare.
    EXPECT_EQ(record_test::LoadCause(bytes, *letter), -1);
    return letter;
}

// A text object as the design file holds it, with the fields it stores set to telling values.
struct Sample {
    // Declared before the letter so that it is destroyed after it: the letter is given this style
    // as its owner.
    CNrvStyle style;
    std::unique_ptr<CNrvPLetter> letter;
    Sample()
    {
        CLetterPara lp = Para(LETTER_BASELINE_SHAPE, 2);
        lp.m_strText = L"Hi";
        letter = Make(&style, Points({CTPoint(100, 200, 0), CTPoint(5000, 200, 2, 1)}), lp, {});
        // The two points differ in every field, so swapped points or swapped type and selection
        // bytes would show in the stored record.
        letter->SetStartEndPoints(CTPoint(1, 2, 0, 1), CTPoint(3, 4, 2, 0));
    }
};

}  // namespace

TEST(LetterRecord, TheOwnRecordFollowsTheBaseRecordItemByItem)
{
    Sample s;
    CNrvPLetter& l = *s.letter;
    CStitchConnectType connect;
    l.GetConnectType(connect);
    CStitchFillType fill;
    l.GetFillType(fill);
    CStitchEffect effect;
    l.GetEffect(effect);
    CLetterPara lp;
    l.GetLetterPara(lp);

    // Passing true stores the base class part alone. What the text object adds begins right after
    // it, and the expected bytes are built up from there.
    Bytes want = record_test::Store(l, true);
    PutD(want, 0);  // version
    PutPoint10(want, CTPoint(1, 2, 0, 1));
    PutPoint10(want, CTPoint(3, 4, 2, 0));
    PutD(want, 0);  // the connection records follow
    // These parts are written by their own Serialize methods, so the comparison fixes their order
    // and place within the record and not their inner layout.
    const Bytes records = Stored([&](CArchive& ar) {
        connect.m_LinkInside.Serialize(ar);
        connect.m_LinkAfter.Serialize(ar);
        fill.Serialize(ar);
        effect.Serialize(ar);
        lp.Serialize(ar);
        l.GetStitch()->Serialize(ar);
    });
    want.insert(want.end(), records.begin(), records.end());
    PutW(want, 2);  // baseline: count, then 12-byte points
    for (const CTPoint& p : {CTPoint(100, 200, 0), CTPoint(5000, 200, 2, 1)}) {
        PutPoint10(want, p);
        // A baseline point takes two bytes more than the start and end points: the ten of
        // PutPoint10 and then a zero word.
        PutW(want, 0);
    }
    PutW(want, 0);                 // no characters
    PutD(want, 2);                 // build mode
    PutB(want, 0xFF);              // "" as the framework writes strings: UTF-16 mark, length, units
    PutW(want, 0xFFFE);
    PutB(want, 0);
    PutD(want, 0);                 // reset flag
    PutD(want, 0);                 // parts linked

    EXPECT_EQ(record_test::Store(l), want);
}

TEST(LetterRecord, ARoundTripKeepsCharactersBaselineBuildModeAndFlags)
{
    Sample s;
    auto& chars = s.letter->GetCharacters();
    chars.AddTail(Strokes(&s.style, {{CTPoint(0, 0), CTPoint(1000, 0)}, {CTPoint(0, 500), CTPoint(1000, 900)}}, 'H'));
    chars.AddTail(Blank());
    CLetterPara lp;
    s.letter->GetLetterPara(lp);
    lp.m_nJoinType = 2;
    s.letter->SetLetterPara(lp);
    // Stitches have to be generated before storing. This sets the linked flag and gives the record
    // stitches, both of which are compared after loading.
    s.letter->GenerateStitches();  // links the parts
    ASSERT_TRUE(s.letter->ArePartsLinked());

    const Bytes bytes = record_test::Store(*s.letter);
    auto back = Loaded(bytes);
    EXPECT_EQ(Xy(back->GetBaseline()), Xy(s.letter->GetBaseline()));
    EXPECT_EQ(back->GetBaseline().GetTail().nType, 2);
    EXPECT_EQ(back->GetBuildMode(), 2);
    EXPECT_EQ(back->ArePartsLinked(), 1);
    EXPECT_EQ(back->GetResetStartEnd(), 0);
    ASSERT_EQ(back->GetCharacters().GetCount(), 2);
    EXPECT_EQ(back->GetCharacters().GetHead()->GetCharCode(), 'H');
    EXPECT_EQ(back->GetCharacters().GetHead()->GetPartCount(), 2);
    EXPECT_EQ(back->GetCharacters().GetTail()->IsEmpty(), 1);
    CLetterPara got;
    back->GetLetterPara(got);
    EXPECT_EQ(got.m_nJoinType, 2);
    EXPECT_EQ(back->GetStitchCount(), s.letter->GetStitchCount());
    // Storing the loaded object gives the same bytes again.
    EXPECT_EQ(record_test::Store(*back), bytes);
    // The loaded parts have no links yet; the next generation chains them.
    back->GenerateStitches();
    EXPECT_EQ(back->GetStitchCount(), s.letter->GetStitchCount());
}

TEST(LetterRecord, AnotherVersionIsRefusedAndAMissingConnectionPairIsSkipped)
{
    Sample s;
    const Bytes bytes = record_test::Store(*s.letter);
    // The length of the base part is also the offset of the version number, so raising the byte at
    // that place turns version 0 into version 1.
    const size_t head = record_test::Store(*s.letter, true).size();

    Bytes wrong = bytes;
    wrong[head] = 1;
    CNrvPLetter refused;
    EXPECT_EQ(record_test::LoadCause(wrong, refused), CArchiveException::badSchema);

    // A nonzero marker: the two connection records are absent and the fill record follows.
    CStitchConnectType connect;
    s.letter->GetConnectType(connect);
    const size_t links = Stored([&](CArchive& ar) {
        connect.m_LinkInside.Serialize(ar);
        connect.m_LinkAfter.Serialize(ar);
    }).size();
    // Past the version's 4 bytes and the start and end points of 10 bytes each lies the marker
    // that tells whether the connection records follow.
    const size_t marker = head + 4 + 20;
    Bytes without(bytes.begin(), bytes.begin() + marker);
    PutD(without, 5);
    // Copying resumes after the old marker's 4 bytes and the measured length of both connection
    // records, so the fill record comes directly after the new marker.
    without.insert(without.end(), bytes.begin() + marker + 4 + links, bytes.end());
    auto back = Loaded(without);
    EXPECT_EQ(Xy(back->GetBaseline()), Xy(s.letter->GetBaseline()));

    // Cut short anywhere inside the own record: refused, not half-loaded silently.
    for (size_t cut : {head + 2, marker + 2, bytes.size() - 3}) {
        Bytes shortened(bytes.begin(), bytes.begin() + cut);
        CNrvPLetter partial;
        EXPECT_NE(record_test::LoadCause(shortened, partial), -1) << cut;
    }
}

TEST(LetterRecord, AStrokeWhereACharacterBelongsIsRefused)
{
    // A damaged file: a running-stitch object in the place of a character.
    Sample s;
    auto pts = Points({CTPoint(0, 0), CTPoint(100, 0)});
    CNrvPRun run(&s.style, pts, RUN_KIND_RUN, 0);
    // The cast goes through CObject so that the list holds the run's CObject address. Storing then
    // writes the run's real class, which is what the loader has to reject.
    s.letter->GetCharacters().AddTail(reinterpret_cast<CNrvPWord*>(static_cast<CObject*>(&run)));
    const Bytes bytes = record_test::Store(*s.letter);
    // The run is a local declared after the sample and is destroyed before it. Without this the
    // letter would be left with a pointer to a dead object.
    s.letter->GetCharacters().RemoveAll();

    CNrvPLetter refused;
    EXPECT_EQ(record_test::LoadCause(bytes, refused), CArchiveException::badClass);
    EXPECT_EQ(refused.GetCharacters().GetCount(), 0);
}

TEST(LetterRecord, AnArcBaselineSurvivesSavingLoadingAndCloningUntouched)
{
    Sample s;
    s.letter->GetCharacters().AddTail(Blank());
    CLetterPara lp;
    CLetterParaData flags;
    flags.SetAll(0);
    s.letter->GetLetterPara(lp);
    lp.m_nBaseline = LETTER_BASELINE_ARC_CW;
    flags.m_bBaseline = 1;
    s.letter->ApplyLetterPara(nullptr, lp, flags);
    const auto arc = Xy(s.letter->GetBaseline());
    // The straight line had two nodes. More than two proves that the arc was really built, as
    // otherwise the comparisons below would hold for an unchanged line.
    ASSERT_GT(arc.size(), 2u);

    auto loaded = Loaded(record_test::Store(*s.letter));
    // Layout is run on the loaded object because it works on the baseline by its type; the arc
    // must not be reshaped or stretched a second time.
    loaded->LayoutCharacters();
    EXPECT_EQ(Xy(loaded->GetBaseline()), arc);

    // Clone creates the object when the target pointer is null, and the test takes ownership of
    // the result.
    CNrvPrimitive* target = nullptr;
    s.letter->Clone(&target);
    std::unique_ptr<CNrvPrimitive> owned(target);
    auto* clone = dynamic_cast<CNrvPLetter*>(target);
    ASSERT_NE(clone, nullptr);
    clone->LayoutCharacters();
    EXPECT_EQ(Xy(clone->GetBaseline()), arc);
    EXPECT_EQ(clone->GetCharacters().GetCount(), 1);
}
