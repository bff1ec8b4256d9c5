/*
 * Checks the stored form of a character by writing the expected bytes field by field and comparing
 * or loading them, then tries a few operations on characters with several strokes or none. The Put
 * helpers write the archive's basic items. Tail supplies the block that ends the record in each
 * version tested, and SetTailFields gives a live character the same values, so the two must change
 * together. LoadCause turns a failed load into a number, so accepted and refused records are
 * checked the same way.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/nrvstyle.h"
#include "primitives/oppoiste.h"
#include "primitives/run_object.h"
#include "primitives/word.h"
#include "run_test_support.h"
#include "word_test_support.h"

using wordtest::Column;

using namespace runtest;

namespace {

void PutDouble(Bytes& b, double v)
{
    BYTE raw[8];
    std::memcpy(raw, &v, 8);
    b.insert(b.end(), raw, raw + 8);
}

// The selection byte is stored before the node type, although the CTPoint constructor takes the
// type first.
void PutPoint(Bytes& b, int x, int y, BYTE sel = 0, BYTE kind = 0)
{
    PutD(b, (DWORD)x);
    PutD(b, (DWORD)y);
    PutB(b, sel);
    PutB(b, kind);
}

// The tag MFC writes before the first object of a class: 0xFFFF, the schema number, the name's
// length and the name without its terminating zero. A second object of the same class would get a
// short back reference instead, so this helper fits only the first one in a record.
void PutName(Bytes& b, const char* name)
{
    PutW(b, 0xFFFF);
    PutW(b, 0);
    PutW(b, (WORD)std::strlen(name));
    for (const char* s = name; *s; ++s) b.push_back((BYTE)*s);
}

// The records every character stores after its strokes, at their defaults.
Bytes DefaultRecords()
{
    CStitchFillType fill;
    CStitchEffect effect;
    CLetterPara letter;
    return Stored([&](CArchive& ar) {
        fill.Serialize(ar);
        effect.Serialize(ar);
        letter.Serialize(ar);
    });
}

// Ten points, code 65, mode 2, advance 700, rectangle (10, 20, 510, 1020), empty 0, selected 0,
// colour 3, visible 1.
Bytes Tail()
{
    Bytes b = DefaultRecords();
    for (int i = 0; i < 10; ++i) PutPoint(b, 100 + i, 200 + i, i == 6 ? 1 : 0, 0);
    PutD(b, 65);
    PutD(b, 2);
    PutD(b, 700);
    for (int v : {10, 20, 510, 1020}) PutD(b, (DWORD)v);
    PutD(b, 0);
    PutD(b, 0);
    PutD(b, 3);
    PutD(b, 1);
    return b;
}

// The pointers stand in the order the points have in the record, so point 6, the selected one, is
// the centre handle. The empty and selected flags are left at 0, as Tail has them.
void SetTailFields(CNrvPWord& w)
{
    CTPoint* pts[] = {&w.m_ptMetricStart, &w.m_ptMetricEnd, &w.m_ptPlaceStart, &w.m_ptPlaceEnd,
                      &w.m_ptOffsetStart, &w.m_ptOffsetEnd, &w.m_ptCentreHandle, &w.m_ptTopRightHandle,
                      &w.m_ptBottomRightHandle, &w.m_ptTopLeftHandle};
    for (int i = 0; i < 10; ++i) *pts[i] = CTPoint(100 + i, 200 + i, 0, i == 6 ? 1 : 0);
    w.m_nCharCode = 65;
    w.m_nBuildMode = 2;
    w.m_nAdvance = 700;
    w.m_rcBounds = RECT{10, 20, 510, 1020};
    w.SetColorIndex(3);
    w.SetVisible(1);
}

// The archive's cause when loading fails, -1 when the record loads.
int LoadCause(const Bytes& bytes, CNrvPWord& w)
{
    // MFC throws this exception by pointer, so the cause is read before Delete() frees the object.
    try {
        Loaded(bytes, [&](CArchive& ar) { w.Serialize(ar); });
    } catch (CArchiveException* e) {
        const int cause = e->m_cause;
        e->Delete();
        return cause;
    }
    return -1;
}

}  // namespace

// The header is the version, reference height, width and aspect, the slant flag and its angle,
// then a WORD with the number of strokes. The column's expected bytes are taken after
// SetTailFields, so whatever the setters pass on to it appears on both sides.
TEST(WordRecord, StoresVersionThreeByteForByteAndLoadsItBack)
{
    CNrvStyle style;
    CNrvPWord w(&style, 65, 2);
    CNrvPOppoiste* part = Column(&style, 10, 20);
    w.m_listParts.AddTail(part);
    w.m_dRefHeight = 10000.0;
    w.m_dRefWidth = 5000.0;
    w.m_dAspect = 0.5;
    w.m_bSlanted = 1;
    w.m_dSlantAngle = 15.0;
    SetTailFields(w);

    Bytes expected;
    PutD(expected, 3);
    PutDouble(expected, 10000.0);
    PutDouble(expected, 5000.0);
    PutDouble(expected, 0.5);
    PutD(expected, 1);
    PutDouble(expected, 15.0);
    PutW(expected, 1);  // one stroke
    PutName(expected, "CNrvPOppoiste");
    PutBytes(expected, Stored([&](CArchive& ar) { part->Serialize(ar); }));
    PutBytes(expected, Tail());

    const Bytes stored = Stored([&](CArchive& ar) { w.Serialize(ar); });
    ASSERT_EQ(stored.size(), expected.size());
    EXPECT_EQ(FirstDifference(stored, expected), expected.size());

    CNrvPWord back;
    // Set beforehand to show that loading clears the state.
    back.m_nNodeEditState = WORD_NODE_EDIT;
    ASSERT_EQ(LoadCause(stored, back), -1);
    EXPECT_EQ(back.m_nNodeEditState, 0);
    EXPECT_EQ(back.GetPartCount(), 1);
    ASSERT_NE(dynamic_cast<CNrvPOppoiste*>(back.m_listParts.GetHead()), nullptr);
    EXPECT_EQ(back.m_dRefHeight, 10000.0);
    EXPECT_EQ(back.m_dSlantAngle, 15.0);
    EXPECT_EQ(back.m_bSlanted, 1);
    EXPECT_EQ(back.m_nCharCode, 65);
    EXPECT_EQ(back.m_nAdvance, 700);
    EXPECT_EQ(back.m_ptCentreHandle.bSelect, 1);
    EXPECT_EQ(back.m_ptTopLeftHandle.x, 109);
    EXPECT_EQ(back.m_rcBounds.bottom, 1020);
    EXPECT_EQ(back.m_nColorIndex, 3);
}

TEST(WordRecord, OlderVersionsReadTheirFieldsAndUnknownOnesAreRefused)
{
    // Version 1: strokes only before the tail; the reference size comes from the rectangle.
    {
        // The tail's rectangle is 510 - 10 = 500 wide and 1020 - 20 = 1000 high, which gives the
        // aspect 500 / 1000 = 0.5.
        Bytes b;
        PutD(b, 1);
        PutW(b, 0);
        PutBytes(b, Tail());
        CNrvPWord w;
        ASSERT_EQ(LoadCause(b, w), -1);
        EXPECT_DOUBLE_EQ(w.m_dRefHeight, 1000.0);
        EXPECT_DOUBLE_EQ(w.m_dAspect, 0.5);
        EXPECT_DOUBLE_EQ(w.m_dRefWidth, 500.0);
        EXPECT_EQ(w.m_nColorIndex, 3);
    }
    // Version 2: the reference size but no slant.
    {
        // The width must come back as the stored 2.0, not as the rectangle's 500. The advance of
        // 700 shows that the tail was read from the right position.
        Bytes b;
        PutD(b, 2);
        PutDouble(b, 1.0);
        PutDouble(b, 2.0);
        PutDouble(b, 3.0);
        PutW(b, 0);
        PutBytes(b, Tail());
        CNrvPWord w;
        ASSERT_EQ(LoadCause(b, w), -1);
        EXPECT_EQ(w.m_dRefWidth, 2.0);
        EXPECT_EQ(w.m_bSlanted, 0);
        EXPECT_EQ(w.m_nAdvance, 700);
    }
    for (int version : {4, -1}) {
        Bytes b;
        PutD(b, (DWORD)version);
        PutBytes(b, Tail());
        CNrvPWord w;
        EXPECT_EQ(LoadCause(b, w), CArchiveException::badSchema) << version;
    }
    // A record cut short ends in the archive's end-of-file error.
    Bytes b;
    PutD(b, 1);
    PutW(b, 0);
    Bytes tail = Tail();
    // Twenty bytes are the last five 4-byte fields, so the data runs out just before the
    // rectangle's bottom.
    tail.resize(tail.size() - 20);
    PutBytes(b, tail);
    CNrvPWord w;
    EXPECT_EQ(LoadCause(b, w), CArchiveException::endOfFile);
}

// Version 0 holds two stroke lists, one after the other. The run in the first must still be read
// for the archive to reach the second, but only the column stays in the character. No reference
// size is stored, so the height again comes from the rectangle.
TEST(WordRecord, VersionZeroKeepsTheColumnsAndDeletesTheOtherList)
{
    CNrvStyle style;
    auto runPts = Points({CTPoint(0, 0), CTPoint(1000, 0)});
    CNrvPRun dropped(&style, runPts, 40, 0);
    std::unique_ptr<CNrvPOppoiste> kept(Column(&style, 0, 0));
    kept->GetDirLines().AddTail(CTPoint(-50, 500));
    kept->GetDirLines().AddTail(CTPoint(550, 500));

    Bytes b;
    PutD(b, 0);
    PutW(b, 1);
    PutName(b, "CNrvPRun");
    PutBytes(b, Stored([&](CArchive& ar) { dropped.Serialize(ar); }));
    PutW(b, 1);
    PutName(b, "CNrvPOppoiste");
    PutBytes(b, Stored([&](CArchive& ar) { kept->Serialize(ar); }));
    PutBytes(b, Tail());

    CNrvPWord w;
    ASSERT_EQ(LoadCause(b, w), -1);
    ASSERT_EQ(w.GetPartCount(), 1);
    auto* column = dynamic_cast<CNrvPOppoiste*>(w.m_listParts.GetHead());
    ASSERT_NE(column, nullptr);
    // Build mode 2: the direction line is refitted to the rails and reaches beyond them.
    const auto lines = Xy(column->GetDirLines());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_LT(lines[0].first, 0);
    EXPECT_GT(lines[1].first, 500);
    EXPECT_DOUBLE_EQ(w.m_dRefHeight, 1000.0);
}

// CComplexline can be serialized but is no stroke. It must not remain in the list, because code
// that walks m_listParts takes each entry as a CNrvPrimitive.
TEST(WordRecord, AListHoldingSomethingElseThanStrokesIsRefused)
{
    Bytes b;
    PutD(b, 1);
    PutW(b, 1);
    PutName(b, "CComplexline");
    CComplexline line;
    PutBytes(b, Stored([&](CArchive& ar) { line.Serialize(ar); }));
    PutBytes(b, Tail());
    CNrvPWord w;
    EXPECT_EQ(LoadCause(b, w), CArchiveException::badClass);
    EXPECT_EQ(w.GetPartCount(), 0);
}

// With the empty flag set, the fill, colour and selection setters change nothing, while the letter
// record and both stitch ends are still stored. Stitch generation and the lasso test answer 0.
TEST(Word, AnEmptyCharacterTakesOnlyItsLetterRecordAndStitchEnds)
{
    CNrvStyle style;
    CNrvPWord w(&style, 32, 2);
    w.m_bEmpty = 1;
    CStitchFillType fill;
    fill.m_nStitchType = 7;
    CLetterPara letter;
    letter.m_nHeight = 600;
    w.SetFillType(fill);
    w.SetColorIndex(5);
    w.SetSelected(1);
    w.SetLetterPara(letter);
    w.SetStartPoint(CTPoint(1, 2));
    w.SetEndPoint(CTPoint(3, 4));
    EXPECT_NE(w.m_fill.m_nStitchType, 7);
    EXPECT_EQ(w.m_nColorIndex, 0);
    EXPECT_EQ(w.m_bSelected, 0);
    EXPECT_EQ(w.m_letterPara.m_nHeight, 600);
    EXPECT_EQ(w.m_ptStitchStart.x, 1);
    EXPECT_EQ(w.m_ptStitchEnd.y, 4);
    EXPECT_EQ(w.GenerateStitches(), 0);
    EXPECT_EQ(w.GenerateStitchesForCommand(), 0);
    auto lasso = Points({CTPoint(0, 0), CTPoint(10, 0), CTPoint(10, 10)});
    EXPECT_EQ(w.HitTestPolyline(lasso), 0);
}

// Given an existing word, CloneInto adds copies behind its strokes and overwrites its own fields:
// one stroke plus two makes three, and code 66 becomes 65. Given a null pointer it creates the
// word, which the caller deletes.
TEST(Word, SettersReachEveryStrokeAndCopiesAppendBehindExistingStrokes)
{
    CNrvStyle style;
    CNrvPWord src(&style, 65, 2);
    src.m_listParts.AddTail(Column(&style, 0, 0));
    src.m_listParts.AddTail(Column(&style, 1000, 0));
    CStitchFillType fill;
    fill.m_nUnderRunLength = 77;
    src.SetFillType(fill);
    src.SetSelected(1);
    for (POSITION p = src.m_listParts.GetHeadPosition(); p;) {
        CNrvPrimitive* part = src.m_listParts.GetNext(p);
        CStitchFillType got;
        part->GetFillType(got);
        EXPECT_EQ(got.m_nUnderRunLength, 77);
        EXPECT_EQ(part->IsSelected(), 1);
    }

    CNrvPWord dst(&style, 66, 2);
    dst.m_listParts.AddTail(Column(&style, 5000, 0));
    CNrvPWord* target = &dst;
    ASSERT_EQ(src.CloneInto(&target), &dst);
    ASSERT_EQ(dst.GetPartCount(), 3);
    EXPECT_EQ(static_cast<CNrvPOppoiste*>(dst.m_listParts.GetHead())->GetRail1().GetHead().x, 5000);
    EXPECT_EQ(static_cast<CNrvPOppoiste*>(dst.m_listParts.GetTail())->GetRail1().GetHead().x, 1000);
    EXPECT_EQ(dst.m_nCharCode, 65);
    // The strokes already there take the copied selected flag too.
    EXPECT_EQ(dst.m_listParts.GetHead()->IsSelected(), 1);

    CNrvPWord* fresh = nullptr;
    src.CloneInto(&fresh);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetPartCount(), 2);
    EXPECT_NE(fresh->m_listParts.GetHead(), src.m_listParts.GetHead());
    delete fresh;
}

// Start and end both lie 100 left of the near column, so it must be sewn last although it was
// added first. The far column is left at x = 3000 and the near one entered at 500, across the gap
// of 2500. The near one then ends at (0, 1000), its corner closest to the end point.
TEST(Word, OrderPartsPutsTheStrokeNearestBothEndsLastAndJoinsNeighbours)
{
    CNrvStyle style;
    CNrvPWord w(&style, 65, 2);
    CNrvPOppoiste* near = Column(&style, 0, 0);
    CNrvPOppoiste* far = Column(&style, 3000, 0);
    w.m_listParts.AddTail(near);
    w.m_listParts.AddTail(far);
    w.SetStartPoint(CTPoint(-100, 0));
    w.SetEndPoint(CTPoint(-100, 1000));
    w.OrderParts();
    ASSERT_EQ(w.m_listParts.GetHead(), far);
    ASSERT_EQ(w.m_listParts.GetTail(), near);
    CTPoint farEnd, nearStart, nearEnd;
    far->GetEndPoint(farEnd);
    near->GetStartPoint(nearStart);
    near->GetEndPoint(nearEnd);
    // The two strokes come closest between x = 500 and x = 3000.
    EXPECT_EQ(farEnd.x, 3000);
    EXPECT_EQ(nearStart.x, 500);
    EXPECT_EQ(nearEnd.x, 0);
    EXPECT_EQ(nearEnd.y, 1000);

    CNrvPWord none(&style, 65, 2);
    none.OrderParts();  // nothing to order, nothing happens
    EXPECT_EQ(none.GetPartCount(), 0);
}
