/*
 * Drives the palette and colour commands of a style and checks the palette, the objects' colour
 * indices, the undo steps and the calls that reach the sink. Most tests build a Design, which
 * fills the palette with distinguishable entries and attaches a recording sink, then add stitched
 * runs or vector curves to it by hand. Compression tests compare thread colours rather than
 * indices, because the command renumbers both palette entries and the needles that refer to them.
 * The later tests write files to temporary folders and read them back: the colour-stop list, DXF
 * lines and an image export that must produce nothing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <dl_writer_ascii.h>

#include "globals/resources.h"
#include "model/undo_records.h"
#include "model/tests/style_test_support.h"
#include "primitives/close_curve.h"
#include "primitives/group.h"
#include "primitives/manual_run.h"

using namespace modeltest;

namespace {

// The sink records what reaches the palette bar.
struct PaletteSink : RecordingSink {
    int tables = 0;
    // Stays at -1 until the style reports a count, so a missing call cannot pass for a real value.
    int lastCount = -1;
    void SetColorTable(const COLORWAY_PARA*, int) override { ++tables; }
    void SetColorCount(int count) override { lastCount = count; }
};

// A style with its sink attached. The sink member is declared after the style and is destroyed
// before it, so the destructor detaches it first, while both still exist.
struct Design {
    CNrvStyle s;
    PaletteSink sink;
    Design()
    {
        s.SetSink(&sink);
        // Distinct colours and codes, so that every entry can be told apart.
        for (int i = 0; i < PALETTE_SIZE; ++i) {
            // Entry 5 becomes 0x050037 with code "C5". The low 16 bits are 0x0037 throughout, so a
            // test colour with other low bits cannot match an entry by chance.
            s.m_Palette[i].Color = 0x010000u * i + 0x37;
            std::snprintf(s.m_Palette[i].Code, sizeof(s.m_Palette[i].Code), "C%d", i);
        }
    }
    ~Design() { s.SetSink(nullptr); }

    // A real manual stitch object at the end of the chain (or out of it when unchained).
    CNrvPManualRun* Run(int y, int colour, bool chained = true)
    {
        CList<CTPoint, CTPoint> pts;
        for (int x = 0; x <= 4000; x += 1000) pts.AddTail(CTPoint(O + x, O + y));
        auto* o = new CNrvPManualRun(&s, pts, MANUAL_KIND_RUN);
        o->SetColorIndex(colour);
        // Must come before InsertObject, since the flag decides whether the object joins the
        // stitch chain.
        if (!chained) o->SetGenerated(0);
        // Puts the cursor on the link leaving the last chained object, so that the insertion
        // appends there. With an empty chain there is no head and the cursor is left alone.
        if (CNrvPrimitive* head = s.GetChainHead()) CursorOnLink(s, CNrvPrimitive::GetLastOfChain(head)->GetOutLink());
        RECT rc;
        s.InsertObject(&rc, o, 0);
        // Leaves the run unselected, so each test sets up its own selection.
        o->SetSelected(0);
        s.CountAllStitches();
        return o;
    }
    // Adds a vector curve without InsertObject, so the id, the bounds and the list entry are set
    // by hand. It records no undo step, which lets tests still expect an empty undo list.
    CNrvPCloseCurve* Curve()
    {
        CList<CTPoint, CTPoint> pts;
        for (CTPoint p : {CTPoint(O, O), CTPoint(O + 1000, O), CTPoint(O + 1000, O + 1000)}) pts.AddTail(p);
        auto* c = new CNrvPCloseCurve(&s, pts, 60);
        c->SetNumber(++s.m_nLastObjectId);
        c->RecalcBounds();
        s.m_listObject.AddTail(c);
        return c;
    }
    // Null stands for "no step recorded"; the tail of an empty list must not be read.
    UNREDO_ITEM* LastStep() { return s.m_listUndo.IsEmpty() ? nullptr : s.m_listUndo.GetTail(); }
};

// Stitch n (0-based) becomes a colour change to needle.
void ColourChangeAt(CNrvPrimitive* o, int n, int needle)
{
    CStitchPos st;
    POSITION p = o->FindStitchIndex(n);
    // The stitch is copied out, edited and written back, so its position stays as it was.
    o->GetStitchAt(st, p);
    st.nFuncCode = 8;
    st.nNeedle = (BYTE)needle;
    o->SetStitchAt(p, st);
}

// The thread colour every colour change of the design asks for, in stitch order.
std::vector<COLORREF> ChangeColours(const CNrvStyle& s)
{
    CList<CStitchPos, CStitchPos> all;
    s.GetAllStitches(all);
    std::vector<COLORREF> v;
    for (POSITION p = all.GetHeadPosition(); p;) {
        const CStitchPos& st = all.GetNext(p);
        // Looks the needle up in the current palette. The list therefore stays equal when
        // compression moves an entry and renumbers its needles together, and differs if only one
        // of them changes.
        if (st.nFuncCode == 8) v.push_back(s.m_Palette[st.nNeedle].Color);
    }
    return v;
}

std::vector<int> Ints(const CList<int, int>& l)
{
    std::vector<int> v;
    for (POSITION p = l.GetHeadPosition(); p;) v.push_back(l.GetNext(p));
    return v;
}

}  // namespace

// ---- Palette compression and removal ---------------------------------------------------------

TEST(PaletteCompress, UsedColoursComeFirstAndEveryObjectKeepsItsThread)
{
    Design d;
    CNrvPManualRun* a = d.Run(0, 5);
    CNrvPManualRun* b = d.Run(2000, 2);
    ColourChangeAt(b, 2, 5);  // b goes back to a's thread half way
    CNrvPManualRun* off = d.Run(4000, 7, false);
    // A count that differs from the number of colours sewn gives the command work to do; when the
    // two agree it leaves the palette alone.
    d.s.m_nUsedColorCount = 64;
    d.s.m_nCurColorIndex = 9;
    COLORWAY_PARA old[PALETTE_SIZE];
    std::memcpy(old, d.s.m_Palette, sizeof(old));
    const std::vector<COLORREF> changes = ChangeColours(d.s);
    ASSERT_GE(changes.size(), 2u);  // the link's change and b's own
    const std::vector<CStitchPos> bBefore = Stitches(b);
    const int cursor = d.s.GetCursorStitchNumber();

    d.s.CompressPalette();
    // Only 5 and 2 are sewn in the chain. The unchained run's colour 7 does not count.
    EXPECT_EQ(d.s.m_nUsedColorCount, 2);
    EXPECT_EQ(d.s.m_nCurColorIndex, 0);
    // Entries 5 and 2 first, then 0, 1, 3, 4, 6, 7, ... in their old order.
    const int from[] = {5, 2, 0, 1, 3, 4, 6, 7, 255};
    const int to[] = {0, 1, 2, 3, 4, 5, 6, 7, 255};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(d.s.m_Palette[to[k]].Color, old[from[k]].Color) << to[k];
        EXPECT_STREQ(d.s.m_Palette[to[k]].Code, old[from[k]].Code);
        // Colour and code travel with the entry, while Number always tells the slot it now stands
        // in.
        EXPECT_EQ(d.s.m_Palette[to[k]].Number, to[k]);
    }
    EXPECT_EQ(a->GetColorIndex(), 0);
    EXPECT_EQ(b->GetColorIndex(), 1);
    // The change set up on stitch 2 asked for needle 5, and old entry 5 is now entry 0.
    EXPECT_EQ(Stitches(b)[2].nNeedle, 0);
    // An object outside the chain keeps its own thread.
    EXPECT_EQ(d.s.GetPaletteColor(off->GetColorIndex()), old[7].Color);
    EXPECT_EQ(ChangeColours(d.s), changes);
    UNREDO_ITEM* step = d.LastStep();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->nOpCode, 124);
    // One atom holds the palette and a second the changed objects. Its three objects are a, b and
    // the unchained run, so that one is recorded too.
    ASSERT_EQ(step->listAtom.GetCount(), 2);
    EXPECT_EQ(step->listAtom.GetHead()->nKind, UNDO_ATOM_PALETTE);
    EXPECT_EQ(step->listAtom.GetTail()->nKind, UNDO_ATOM_CHANGED);
    EXPECT_EQ(step->listAtom.GetTail()->listObject.GetCount(), 3);

    RECT rc;
    d.s.Undo(rc);
    // Undo must bring back the palette byte for byte, along with the count, the current colour,
    // the object indices and the needles inside b.
    EXPECT_EQ(std::memcmp(d.s.m_Palette, old, sizeof(old)), 0);
    EXPECT_EQ(d.s.m_nUsedColorCount, 64);
    EXPECT_EQ(d.s.m_nCurColorIndex, 9);
    EXPECT_EQ(a->GetColorIndex(), 5);
    EXPECT_EQ(b->GetColorIndex(), 2);
    EXPECT_EQ(off->GetColorIndex(), 7);
    const std::vector<CStitchPos> bAfter = Stitches(b);
    ASSERT_EQ(bAfter.size(), bBefore.size());
    for (size_t i = 0; i < bAfter.size(); ++i) {
        EXPECT_EQ(bAfter[i].x, bBefore[i].x);
        EXPECT_EQ(bAfter[i].nFuncCode, bBefore[i].nFuncCode);
        EXPECT_EQ(bAfter[i].nNeedle, bBefore[i].nNeedle);
    }
    EXPECT_EQ(ChangeColours(d.s), changes);
    EXPECT_EQ(d.s.GetCursorStitchNumber(), cursor);

    d.s.Redo(rc);
    EXPECT_EQ(d.s.m_nUsedColorCount, 2);
    EXPECT_EQ(b->GetColorIndex(), 1);
    EXPECT_EQ(ChangeColours(d.s), changes);
}

TEST(PaletteCompress, AnObjectSewnInsideAnotherCountsAndMovesWithItsThread)
{
    Design d;
    CNrvPManualRun* a = d.Run(0, 5);
    CNrvPManualRun* b = d.Run(2000, 2);
    // An object inserted at a middle stitch of b is sewn in a side chain of b.
    CList<CTPoint, CTPoint> pts;
    for (int x = 0; x <= 2000; x += 1000) pts.AddTail(CTPoint(O + x, O + 5000));
    auto* e = new CNrvPManualRun(&d.s, pts, MANUAL_KIND_RUN);
    e->SetColorIndex(9);
    CursorOnStitch(d.s, b, 2);
    RECT rc;
    d.s.InsertObject(&rc, e, 0);
    // The rest of the test means nothing unless the object really landed in a side chain.
    ASSERT_EQ(e->IsEmbedded(), 1);
    ASSERT_EQ(StitchOrder(d.s), (std::vector<int>{a->GetNumber(), b->GetNumber(), e->GetNumber()}));
    d.s.m_nUsedColorCount = 64;
    COLORWAY_PARA old[PALETTE_SIZE];
    std::memcpy(old, d.s.m_Palette, sizeof(old));

    d.s.CompressPalette();
    // Colours are met in stitch order 5, 2, 9 and become 0, 1, 2, so the embedded object's thread
    // gets the third slot.
    EXPECT_EQ(d.s.m_nUsedColorCount, 3);
    EXPECT_EQ(a->GetColorIndex(), 0);
    EXPECT_EQ(b->GetColorIndex(), 1);
    EXPECT_EQ(e->GetColorIndex(), 2);
    EXPECT_EQ(d.s.GetPaletteColor(e->GetColorIndex()), old[9].Color);
}

TEST(PaletteCompress, NothingStitchedOrCountsAgree)
{
    {
        Design d;
        d.Run(0, 7, false);
        d.s.m_nUsedColorCount = 64;
        d.s.m_nCurColorIndex = 12;
        const COLORREF e7 = d.s.m_Palette[7].Color;
        d.s.CompressPalette();
        // With nothing in the chain no colour is in use, yet the count stops at 1 rather than 0.
        EXPECT_EQ(d.s.m_nUsedColorCount, 1);
        EXPECT_EQ(d.s.m_nCurColorIndex, 0);
        EXPECT_EQ(d.s.m_Palette[7].Color, e7);
        ASSERT_NE(d.LastStep(), nullptr);
        EXPECT_EQ(d.LastStep()->nOpCode, 124);
        // No entry moved, so no object had to change and the step holds the palette atom alone.
        ASSERT_EQ(d.LastStep()->listAtom.GetCount(), 1);
        EXPECT_EQ(d.LastStep()->listAtom.GetHead()->nKind, UNDO_ATOM_PALETTE);
    }
    {
        // Two used colours, not the first two entries, and a count of two: left alone.
        Design d;
        d.Run(0, 9);
        d.Run(2000, 4);
        d.s.m_nUsedColorCount = 2;
        const COLORREF e0 = d.s.m_Palette[0].Color;
        d.s.CompressPalette();
        EXPECT_EQ(d.s.m_Palette[0].Color, e0);
        // An unchanged palette must not leave an undo step either.
        EXPECT_EQ(d.LastStep(), nullptr);
    }
}

TEST(PaletteRemove, LeavesTheEntryBehindAndRefusesTheLastOne)
{
    Design d;
    d.s.m_nUsedColorCount = 5;
    d.s.m_nCurColorIndex = 1;
    // Entry 4 is the last of the five in use, the one that falls out of the used part when the
    // count drops to 4.
    const COLORWAY_PARA e4 = d.s.m_Palette[4];
    d.s.RemovePaletteEntry();
    EXPECT_EQ(d.s.m_nUsedColorCount, 4);
    // The current colour moves to the last entry still in use, 4 - 1 = 3.
    EXPECT_EQ(d.s.m_nCurColorIndex, 3);
    ASSERT_NE(d.LastStep(), nullptr);
    EXPECT_EQ(d.LastStep()->nOpCode, 122);
    d.s.AddPaletteEntry();
    EXPECT_EQ(d.s.m_nUsedColorCount, 5);
    // Removal only lowered the count; the old entry stayed behind it and comes back unchanged when
    // the count grows again.
    EXPECT_EQ(std::memcmp(&d.s.m_Palette[4], &e4, sizeof(e4)), 0);
    RECT rc;
    d.s.Undo(rc);
    // The first Undo takes back the added entry, the second the removal, which also restores the
    // current colour 1.
    d.s.Undo(rc);
    EXPECT_EQ(d.s.m_nUsedColorCount, 5);
    EXPECT_EQ(d.s.m_nCurColorIndex, 1);

    d.s.m_nUsedColorCount = 1;
    d.s.m_nCurColorIndex = 0;
    const INT_PTR steps = d.s.m_listUndo.GetCount();
    d.s.RemovePaletteEntry();
    EXPECT_EQ(d.s.m_nUsedColorCount, 1);
    EXPECT_EQ(d.s.m_nCurColorIndex, 0);
    EXPECT_EQ(d.s.m_listUndo.GetCount(), steps);
    // The list holds the refusal alone, so the earlier removal and addition raised no message.
    EXPECT_EQ(d.sink.messages, (std::vector<UINT>{IDS_INVALID_OPERATION}));
}

// ---- Colour commands of the selection --------------------------------------------------------

TEST(SetSelectedColor, EmbroideryTakesTheIndexVectorsTheColour)
{
    Design d;
    CNrvPManualRun* a = d.Run(0, 1);
    CNrvPManualRun* locked = d.Run(2000, 1);
    CNrvPManualRun* other = d.Run(4000, 1);
    CNrvPCloseCurve* v = d.Curve();
    const int vIndex = v->GetColorIndex();
    a->SetSelected(1);
    locked->SetSelected(1);
    locked->SetLocked(1);
    v->SetSelected(1);

    d.s.SetSelectedColor(9);
    EXPECT_EQ(a->GetColorIndex(), 9);
    EXPECT_EQ(locked->GetColorIndex(), 1);
    EXPECT_EQ(other->GetColorIndex(), 1);
    // A vector object keeps its palette index; the colour goes into its line and fill instead.
    EXPECT_EQ(v->GetColorIndex(), vIndex);
    CVectorPara vp;
    v->GetVectorPara(vp);
    EXPECT_EQ(vp.m_clrLine, d.s.m_Palette[9].Color);
    EXPECT_EQ(vp.m_clrFill, d.s.m_Palette[9].Color);
    // The link out of a now changes back to the thread of the next object.
    EXPECT_EQ(ChangeColours(d.s), (std::vector<COLORREF>{d.s.m_Palette[1].Color}));
    UNREDO_ITEM* step = d.LastStep();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->nOpCode, 31);
    EXPECT_EQ(step->listAtom.GetHead()->nKind, UNDO_ATOM_ATTRIBUTES);
    // The two objects are the run a and the curve. The locked run is selected but skipped, and the
    // third run was not selected.
    EXPECT_EQ(step->listAtom.GetHead()->listObject.GetCount(), 2);

    RECT rc;
    d.s.Undo(rc);
    EXPECT_EQ(a->GetColorIndex(), 1);
    v->GetVectorPara(vp);
    EXPECT_NE(vp.m_clrLine, d.s.m_Palette[9].Color);

    // Only a locked object selected: an empty step all the same.
    a->SetSelected(0);
    v->SetSelected(0);
    d.s.SetSelectedColor(3);
    ASSERT_NE(d.LastStep(), nullptr);
    EXPECT_EQ(d.LastStep()->nOpCode, 31);
    EXPECT_EQ(d.LastStep()->listAtom.GetHead()->listObject.GetCount(), 0);
    EXPECT_EQ(locked->GetColorIndex(), 1);
}

TEST(ShowObjectsByColor, ChosenShownOthersHiddenWithTheirWholeGroup)
{
    Design d;
    CNrvPManualRun* a = d.Run(0, 3);
    CNrvPManualRun* hidden = d.Run(2000, 4);
    CNrvPManualRun* m1 = d.Run(4000, 3);
    CNrvPManualRun* m2 = d.Run(6000, 5);
    CNrvPCloseCurve* v = d.Curve();
    // Two objects start hidden: this one has a chosen colour and must appear, while m1 also has
    // one but is held back by its group.
    hidden->SetVisible(0);
    m1->SetVisible(0);
    // The chosen member stands after the unchosen one in the list.
    CObList members;
    members.AddTail(m2);
    members.AddTail(m1);
    auto* g = new CNrvPGroup(&d.s, members);
    g->SetNumber(++d.s.m_nLastObjectId);
    m1->SetTopLevel(0);
    m2->SetTopLevel(0);
    d.s.m_listObject.AddTail(g);
    // Moves m1 to the tail, behind both m2 and the group, so the result cannot depend on the
    // chosen member being met first.
    d.s.m_listObject.RemoveAt(d.s.m_listObject.Find(m1));
    d.s.m_listObject.AddTail(m1);
    m1->SetColorIndex(3);
    m2->SetColorIndex(5);
    d.s.DeselectAll();

    CList<int, int> chosen;
    chosen.AddTail(3);
    chosen.AddTail(4);
    RECT out;
    RECT* r = d.s.ShowObjectsByColor(out, chosen);
    EXPECT_EQ(r, &out);
    EXPECT_TRUE(a->IsVisible());
    EXPECT_TRUE(hidden->IsVisible());
    // Colour 5 of m2 was not chosen, and one such member hides the group with both of its members,
    // although m1 has colour 3.
    EXPECT_FALSE(g->IsVisible());
    EXPECT_FALSE(m1->IsVisible());
    EXPECT_FALSE(m2->IsVisible());
    EXPECT_TRUE(v->IsVisible());
    RECT hb, gb;
    hidden->GetFullBounds(hb);
    g->GetFullBounds(gb);
    CRect all(out), expect;
    // The returned rectangle covers just what changed visibility: the run that appeared and the
    // group that vanished.
    expect.UnionRect(CRect(hb), CRect(gb));
    EXPECT_EQ(all, expect);  // a stayed as it was
    EXPECT_TRUE(d.s.m_listUndo.IsEmpty());
}

TEST(AddPaletteEntries, AppendedAfterTheUsedPartOrIntoTheLastEntries)
{
    struct Case {
        int count;
        int colours;
        int firstEntry;
        int countAfter;
    };
    // Without enough room the last entries are overwritten: 255 + 3 exceeds 256, so the colours go
    // to 253, 254 and 255. With 300 colours writing starts at entry 0 and the first 256 are kept.
    for (const Case& c : {Case{10, 2, 10, 12}, Case{255, 3, 253, 256}, Case{256, 1, 255, 256}, Case{5, 300, 0, 256}}) {
        Design d;
        d.s.m_nUsedColorCount = c.count;
        CList<int, int> colours;
        for (int i = 0; i < c.colours; ++i) colours.AddTail(0x400000 + i);
        const std::string code = d.s.m_Palette[c.firstEntry].Code;
        d.s.AddPaletteEntries(colours);
        // Names the failing case in one number, for example 255003 for a count of 255 and 3
        // colours.
        SCOPED_TRACE(c.count * 1000 + c.colours);
        EXPECT_EQ(d.s.m_nUsedColorCount, c.countAfter);
        const int written = std::min(c.colours, PALETTE_SIZE);
        for (int i = 0; i < written; ++i) EXPECT_EQ(d.s.m_Palette[c.firstEntry + i].Color, 0x400000u + i);
        // The entry just before the written range must keep its setup colour; when writing starts
        // at 0 there is none.
        if (c.firstEntry > 0) EXPECT_EQ(d.s.m_Palette[c.firstEntry - 1].Color, 0x010000u * (c.firstEntry - 1) + 0x37);
        // Only the colour is replaced; the entry keeps its old code.
        EXPECT_EQ(d.s.m_Palette[c.firstEntry].Code, code);
        // The palette bar is told once for the whole batch, not once per colour.
        EXPECT_EQ(d.sink.tables, 1);
        EXPECT_EQ(d.sink.lastCount, c.countAfter);
        EXPECT_TRUE(d.s.m_listUndo.IsEmpty());
    }
}

TEST(SelectedColorQueries, FirstSelectedAndColourAtTheCursor)
{
    Design d;
    EXPECT_EQ(d.s.GetFirstSelectedColorIndex(), 0);
    CNrvPManualRun* b = d.Run(2000, 8);
    // A selected group of a curve stands first; the group's own index does not count.
    d.s.m_nCurColorIndex = 3;
    CObList members;
    members.AddTail(d.Curve());
    auto* g = new CNrvPGroup(&d.s, members);
    g->SetNumber(++d.s.m_nLastObjectId);
    d.s.m_listObject.AddHead(g);
    d.s.DeselectAll();
    g->SetSelected(1);
    b->SetSelected(1);
    b->SetLocked(1);
    b->SetVisible(0);
    EXPECT_EQ(d.s.GetFirstSelectedColorIndex(), 8);  // hidden and locked count too

    d.s.m_nCurColorIndex = 1;
    CursorOnStitch(d.s, b, 1);
    d.s.m_StitchCursor.nColorIndex = 8;
    d.s.SyncColorToStitchCursor();
    EXPECT_EQ(d.s.m_nCurColorIndex, 8);
    // Once the cursor record is reset, synchronising has no colour to take over and the current
    // one stays at 2.
    CNrvStyle::ResetCursorRecord(d.s.m_StitchCursor);
    d.s.m_nCurColorIndex = 2;
    d.s.SyncColorToStitchCursor();
    EXPECT_EQ(d.s.m_nCurColorIndex, 2);
}

// ---- Palette services ------------------------------------------------------------------------

TEST(FindOrAddThreadColor, FoundAnywhereElseAddedAtTheEnd)
{
    struct Case {
        int count;
        bool held;  // entry 100 already holds the colour
        int index;
        int countAfter;
    };
    // A match beyond the used part counts: entry 100 is returned with a count of 10, and the count
    // does not grow. A new colour goes to the slot after the used part, or over entry 255 when the
    // palette is full.
    for (const Case& c : {Case{10, true, 100, 10}, Case{10, false, 10, 11}, Case{255, false, 255, 256},
                          Case{256, false, 255, 256}}) {
        Design d;
        SCOPED_TRACE(c.count);
        d.s.m_nUsedColorCount = c.count;
        const COLORREF colour = 0xABCDEF;
        if (c.held) d.s.m_Palette[100].Color = colour;
        const std::string code = d.s.m_Palette[c.index].Code;
        EXPECT_EQ(d.s.FindOrAddThreadColor(colour), c.index);
        EXPECT_EQ(d.s.m_nUsedColorCount, c.countAfter);
        EXPECT_EQ(d.s.m_Palette[c.index].Color, colour);
        EXPECT_EQ(d.s.m_Palette[c.index].Code, code);
        // A colour that was found changes nothing, so the palette bar is not refreshed.
        EXPECT_EQ(d.sink.tables, c.held ? 0 : 1);
        EXPECT_TRUE(d.s.m_listUndo.IsEmpty());
    }
}

namespace {

std::string ReadAll(const QString& path)
{
    QFile f(path);
    // A marker instead of an empty string tells a file that cannot be opened from an empty one.
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
}

void WriteFile(const QString& path, const char* text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

CString Path(const QString& p) { return CString::FromUtf8(p.toStdString()); }

// Cuts the text to size - 1 characters and ends it with a zero, so size must be the real length of
// the field.
void SetField(char* field, size_t size, const char* text) { std::snprintf(field, size, "%s", text); }

}  // namespace

// The colour-stop list: the heading in the code page the palette's texts are kept in, "# #:",
// then one line per palette entry in use, whatever the design sews; the texts as stored, each
// field followed by two spaces (an empty one leaves four), CR LF.
TEST(ColorStopList, OneLinePerPaletteEntryInUse)
{
    Design d;
    d.Run(0, 2);
    d.s.m_nUsedColorCount = 3;
    SetField(d.s.m_Palette[0].Brand, 32, "Velmora");
    SetField(d.s.m_Palette[0].Explain, 64, "Sky Blue");
    SetField(d.s.m_Palette[1].Brand, 32, "\xBA\xEC");  // "red" in the stored code page
    SetField(d.s.m_Palette[1].Explain, 64, "");
    SetField(d.s.m_Palette[2].Code, 16, "1801");
    SetField(d.s.m_Palette[2].Brand, 32, "");
    SetField(d.s.m_Palette[2].Explain, 64, "\xC0\xB6");  // "blue"
    // Entry 3 lies just past the count of 3 and must not appear in the list.
    SetField(d.s.m_Palette[3].Brand, 32, "not in use");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("颜色.txt"));
    WriteFile(file, "an older, longer list that must go entirely");
    ASSERT_EQ(d.s.WriteColorStopList(Path(file)), 1);
    EXPECT_EQ(ReadAll(file),
              "\xCD\xA3\xD6\xB9\xCB\xB3\xD0\xF2:\r\n"  // 停止顺序: in the stored code page
              "# #:\r\n"
              "1.  C0  Velmora  Sky Blue  \r\n"
              "2.  C1  \xBA\xEC    \r\n"
              "3.  1801    \xC0\xB6  \r\n");
    // Hidden files are counted too, so a leftover temporary file would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST(ColorStopList, UnwritablePlacesAnswerZeroAndKeepTheOldFile)
{
    Design d;
    QTemporaryDir dir;
    EXPECT_EQ(d.s.WriteColorStopList(Path(dir.filePath("no/such/folder/list.txt"))), 0);

    const QString file = dir.filePath("list.txt");
    WriteFile(file, "old");
    // Root is not bound by permission bits, so this part would fail for that user.
    if (geteuid() != 0) {
        // Write permission is taken from the folder, not the file, so no new file can be created
        // beside the old one.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        EXPECT_EQ(d.s.WriteColorStopList(Path(file)), 0);
        // Restored so that the write below fails because of the size limit, and the temporary
        // folder can be removed.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(ReadAll(file), "old");
    }
    // A write that fails half way (the file size limit binds every user) leaves the old file.
    struct rlimit saved;
    getrlimit(RLIMIT_FSIZE, &saved);
    // By default SIGXFSZ ends the process. Ignored, it lets the oversized write return an error
    // that the command can report.
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered; a lowered hard limit could not be raised again by an
    // ordinary user.
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    for (int i = 0; i < 8; ++i) d.Run(1000 * i, i);
    const int result = d.s.WriteColorStopList(Path(file));
    // The limit is lifted before the expectations run, so that output written by the test
    // framework is not cut off by it.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadAll(file), "old");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

namespace {

// Collects line entities in file order; the adapter base ignores the other kinds.
struct DxfLines : DL_CreationAdapter {
    std::vector<DL_LineData> lines;
    void addLine(const DL_LineData& data) override { lines.push_back(data); }
};

}  // namespace

TEST(WriteVectorObjectsDxf, EveryVectorObjectInListOrder)
{
    Design d;
    CNrvPCloseCurve* hidden = d.Curve();
    hidden->SetVisible(0);
    d.Run(0, 1);
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(CTPoint(5000, 0));
    pts.AddTail(CTPoint(6000, 0));
    pts.AddTail(CTPoint(6000, 2000));
    auto* shown = new CNrvPCloseCurve(&d.s, pts, 60);
    shown->SetNumber(++d.s.m_nLastObjectId);
    d.s.m_listObject.AddTail(shown);

    QTemporaryDir dir;
    const std::string path = dir.filePath("v.dxf").toStdString();
    {
        DL_Dxf dxf;
        DL_WriterA* w = dxf.out(path.c_str(), DL_Codes::AC1015);
        ASSERT_NE(w, nullptr);
        // The caller opens and closes the entities section, and the method under test only writes
        // into it. The writer must be closed before the file is read back.
        w->sectionEntities();
        d.s.WriteVectorObjectsDxf(&dxf, w);
        w->sectionEnd();
        w->dxfEOF();
        w->close();
        delete w;
    }
    DxfLines r;
    DL_Dxf in;
    ASSERT_TRUE(in.in(path, &r));
    // Three sides of each triangle: the hidden curve's first, the run writes nothing.
    ASSERT_EQ(r.lines.size(), 6u);
    // Design units are divided by 1000. Index 3 is the first side of the second triangle, where
    // 5000 becomes 5.0, and index 4 runs up to y 2000, giving 2.0 with its sign kept.
    EXPECT_DOUBLE_EQ(r.lines[0].x1, (double)O / 1000);
    EXPECT_DOUBLE_EQ(r.lines[3].x1, 5.0);
    EXPECT_DOUBLE_EQ(r.lines[4].y2, 2.0);
}

TEST(SaveFirstImage, NothingWrittenWithoutAPicture)
{
    Design d;
    d.Curve();
    QTemporaryDir dir;
    const QString file = dir.filePath("p.png");
    // The design holds a curve but no picture, so the answer is 0 and not even an empty file may
    // be created.
    EXPECT_EQ(d.s.SaveFirstImage(Path(file)), 0);
    EXPECT_FALSE(QFile::exists(file));
}
