// Commands that write parameters back into the selection: toggles, favourites, panel and sheet
// edits, bead and sequin tables, embroidery processing and the small attribute edits.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "globals/favorite_style.h"
#include "model/undo_records.h"
#include "model/common_para.h"
#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "primitives/run_object.h"

namespace {

// Positions in these tests are offsets from this origin.
constexpr int O = DESIGN_ORIGIN;
using Bytes = std::vector<BYTE>;

// An object that counts its regenerations and copies itself whole for the undo steps.
class Probe : public CNrvPrimitive {
public:
    // Counts calls to GenerateStitches, not stitches. It starts at 0 and the attribute setters do
    // not raise it, so after one command it shows how often that command regenerated the object.
    int generated = 0;
    Probe(CNrvStyle* s, int type, int kind = PRIM_KIND_EMBROIDERY) : CNrvPrimitive(s, type, kind) {}
    void GenerateStitches() override { ++generated; }
    // Fills the object already in *target when there is one, otherwise allocates a new Probe and
    // stores it there. With a null target the caller gets the clone only through the return value.
    // The counter is not copied, so a new clone starts at 0.
    CNrvPrimitive* CloneWithStitches(CNrvPrimitive** target) override
    {
        CNrvPrimitive* c = target && *target ? *target : new Probe(GetOwner(), GetObjectType(), GetKind());
        c->CopyAttributes(this);
        c->CopyStitches(this);
        if (target) *target = c;
        return c;
    }
    // Replaces the stitches with one per code, 100 units apart along x. Because x is advanced
    // before use, codes {0, 1, 3} land at O + 100, O + 200 and O + 300. Codes() reads them back in
    // the same order, which the rewrite test compares element by element.
    void SetCodes(std::vector<int> codes)
    {
        RemoveAllStitches();
        int x = O;
        for (int c : codes) InsertStitchAfter(nullptr, x += 100, O, 0, 0, 0, 0, (BYTE)c, 1, 0, 0, 0);
    }
    std::vector<int> Codes() const
    {
        std::vector<int> v;
        for (POSITION p = GetFirstStitchPosition(); p;) {
            // GetNextStitch fills st and moves p on; p becomes null after the last stitch, which
            // ends the loop.
            CStitchPos st;
            GetNextStitch(st, p);
            v.push_back(st.nAttrCode);
        }
        return v;
    }
};

// Adds a selected object. It leaves no undo step behind, which the tests expecting an empty undo
// list depend on. fillKind has an effect only for embroidery objects; vector and picture probes
// get no fill record.
Probe* AddProbe(CNrvStyle& s, int type, int fillKind = FILL_SATIN, int kind = PRIM_KIND_EMBROIDERY)
{
    auto* o = new Probe(&s, type, kind);
    s.AddObject(o);
    o->SetSelected(1);
    if (kind == PRIM_KIND_EMBROIDERY) {
        // Starts from a default record and changes only its kind, so the spacings keep the
        // defaults that later checks compare against.
        CStitchFillType f;
        f.m_nStitchType = fillKind;
        o->SetFillType(f);
    }
    return o;
}

// Adds a selected closed square whose top left corner is (x0, O). The last constructor argument
// closes the outline, so four corners are enough. Two runs at O and O + 5000 with the default size
// of 3000 stay 2000 units apart. Like AddProbe, it leaves no undo step.
CNrvPRun* AddRun(CNrvStyle& s, int runKind, int x0 = O, int size = 3000)
{
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(CTPoint(x0, O));
    pts.AddTail(CTPoint(x0 + size, O));
    pts.AddTail(CTPoint(x0 + size, O + size));
    pts.AddTail(CTPoint(x0, O + size));
    auto* run = new CNrvPRun(&s, pts, runKind, 1);
    RECT rc;
    s.InsertObject(&rc, run, 0);
    run->SetSelected(1);
    return run;
}

// Serializes the object to bytes so that two states can be compared whole. A difference in any
// stored field shows up, not just in the fields a test thinks of.
Bytes Archived(CNrvPrimitive* o)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        o->Serialize(ar);
        // The archive buffers its output, so it has to be closed before the file's bytes are read.
        ar.Close();
    }
    return f.Data();
}

const UNREDO_ITEM* LastStep(const CNrvStyle& s) { return s.m_listUndo.IsEmpty() ? nullptr : s.m_listUndo.GetTail(); }

// Counts the objects in the first atom of the newest step. It returns -1 when there is no step at
// all, which keeps that case apart from a step that was recorded with 0 objects.
int RecordedObjects(const CNrvStyle& s)
{
    const UNREDO_ITEM* step = LastStep(s);
    return step ? (int)step->listAtom.GetHead()->listObject.GetCount() : -1;
}

// Reads the effect, edits it and writes it back, so fields the lambda does not touch keep their
// values. This bypasses the commands under test and is meant for setting up state beforehand.
void Modify(CNrvPrimitive* o, std::function<void(CStitchEffect&)> edit)
{
    CStitchEffect e;
    o->GetEffect(e);
    edit(e);
    o->SetEffect(e);
}

// ---- Toggles ----------------------------------------------------------------------------------

TEST(ParamToggles, AutoJumpOnMixedSelectionSwitchesOnForAllAndUndoesExactly)
{
    CNrvStyle s;
    CNrvPRun* a = AddRun(s, 40);
    CNrvPRun* b = AddRun(s, 40, O + 5000);
    // One object off and one on makes the selection mixed. The length of 650 marks b's own record,
    // so that overwriting it with the given effect would be noticed.
    Modify(a, [](CStitchEffect& e) { e.m_Jump.m_bUse = 0; });
    Modify(b, [](CStitchEffect& e) {
        e.m_Jump.m_bUse = 1;
        e.m_Jump.m_nJumpLength = 650;
    });
    const Bytes beforeA = Archived(a), beforeB = Archived(b);
    // Only the growth of the list matters here, so the count is taken just before the toggle.
    const int steps = (int)s.m_listUndo.GetCount();

    CStitchEffect on = s.m_DefEffect;
    on.m_Jump.m_bUse = 1;
    s.ToggleSelectedEffect(0, on);
    ASSERT_EQ((int)s.m_listUndo.GetCount(), steps + 1);
    EXPECT_EQ(LastStep(s)->nOpCode, 32);
    // Both objects are in the step, although b was already on and keeps its parameters.
    EXPECT_EQ(RecordedObjects(s), 2);
    CStitchEffect e;
    a->GetEffect(e);
    EXPECT_EQ(e.m_Jump.m_bUse, 1);
    b->GetEffect(e);
    EXPECT_EQ(e.m_Jump.m_nJumpLength, 650);  // already on: its own values stay

    // Taken before Undo, so that Redo can be held to the exact state the toggle produced.
    const Bytes afterA = Archived(a), afterB = Archived(b);
    RECT rc;
    s.Undo(rc);
    EXPECT_EQ(Archived(a), beforeA);
    EXPECT_EQ(Archived(b), beforeB);
    s.Redo(rc);
    EXPECT_EQ(Archived(a), afterA);
    EXPECT_EQ(Archived(b), afterB);
}

TEST(ParamToggles, NothingEligibleRecordsNothing)
{
    CNrvStyle s;
    // All three objects are selected, and each is ruled out for a different reason: locked,
    // hidden, or not embroidery. An empty undo list therefore shows that the commands filter the
    // selection before recording anything.
    AddProbe(s, 10)->SetLocked(1);
    AddProbe(s, 10)->SetVisible(0);
    AddProbe(s, 26, 0, PRIM_KIND_VECTOR);
    RECT rc;
    s.ToggleSelectedEffect(0, s.m_DefEffect);
    s.SetSelectedThreadWidth(28);
    s.SetSelectedFillKind(FILL_TATAMI, s.m_DefFillType);
    CStitchSequinRun run;
    s.SetSelectedSequinRun(rc, run);
    EXPECT_EQ(s.m_listUndo.GetCount(), 0);
}

TEST(ParamToggles, SequinKindLeavesOtherRunKindsUnrecorded)
{
    CNrvStyle s;
    // Both runs are selected, but only kind 45 accepts the sequin settings. The run of kind 40 has
    // to stay out of the undo step as well as keep its bytes.
    CNrvPRun* sequins = AddRun(s, 45);
    CNrvPRun* plain = AddRun(s, 40, O + 5000);
    const Bytes plainBefore = Archived(plain);
    CStitchSequinRun run;
    run.m_nSequinType = 33;
    RECT rc;
    s.SetSelectedSequinRun(rc, run);
    EXPECT_EQ(RecordedObjects(s), 1);
    CStitchOutlineType t;
    sequins->GetOutlineType(t);
    EXPECT_EQ(t.m_SequinRun.m_nSequinType, 33);
    EXPECT_EQ(Archived(plain), plainBefore);
    CRect bounds;
    sequins->GetFullBounds(bounds);
    EXPECT_FALSE(CRect(rc).IsRectEmpty());
}

TEST(ParamToggles, ThreadWidthSetsTheSpacingOfTheObjectsOwnKind)
{
    CNrvStyle s;
    Probe* satin = AddProbe(s, 10, FILL_SATIN);
    Probe* tatami = AddProbe(s, 13, FILL_TATAMI);
    Probe* motif = AddProbe(s, 13, FILL_MOTIF);
    CStitchFillType motifBefore;
    motif->GetFillType(motifBefore);
    // The width goes into the spacing of the record that the object's own fill kind selects:
    // m_Satin for the first probe, m_Tatami for the second.
    s.SetSelectedThreadWidth(110);
    CStitchFillType f;
    satin->GetFillType(f);
    EXPECT_EQ(f.m_Satin.m_nSpacing, 110);
    // The satin object's unused tatami record must keep its default; a command that wrote 110 into
    // every record would fail here.
    EXPECT_EQ(f.m_Tatami.m_nSpacing, CStitchTatami().m_nSpacing);
    tatami->GetFillType(f);
    EXPECT_EQ(f.m_Tatami.m_nSpacing, 110);
    // A motif fill has no spacing to set, but is still recorded and stitched again.
    motif->GetFillType(f);
    EXPECT_EQ(f.m_nStitchType, FILL_MOTIF);
    EXPECT_EQ(f.m_Satin.m_nSpacing, motifBefore.m_Satin.m_nSpacing);
    EXPECT_EQ(f.m_Tatami.m_nSpacing, motifBefore.m_Tatami.m_nSpacing);
    EXPECT_EQ(motif->generated, 1);
    EXPECT_EQ(RecordedObjects(s), 3);
}

TEST(ParamToggles, FillKindKeepsTheValuesOfObjectsThatHaveIt)
{
    CNrvStyle s;
    Probe* has = AddProbe(s, 10, FILL_TATAMI);
    CStitchFillType own;
    has->GetFillType(own);
    // 77 is the object's own spacing and 50 below is the offered one, so the result tells which
    // record won.
    own.m_Tatami.m_nSpacing = 77;
    has->SetFillType(own);
    Probe* other = AddProbe(s, 10, FILL_SATIN);
    CStitchFillType given = s.m_DefFillType;
    given.m_nStitchType = FILL_TATAMI;
    given.m_Tatami.m_nSpacing = 50;
    // The first probe is already tatami and keeps 77. The second is satin, so it takes the given
    // record and ends with spacing 50.
    s.SetSelectedFillKind(FILL_TATAMI, given);
    CStitchFillType f;
    has->GetFillType(f);
    EXPECT_EQ(f.m_Tatami.m_nSpacing, 77);
    other->GetFillType(f);
    EXPECT_EQ(f.m_nStitchType, FILL_TATAMI);
    EXPECT_EQ(f.m_Tatami.m_nSpacing, 50);
    // An object that keeps its values is still stitched again and still recorded.
    EXPECT_EQ(has->generated, 1);
    EXPECT_EQ(RecordedObjects(s), 2);
}

// ---- Favourite styles and current attributes --------------------------------------------------

TEST(FavoriteStyles, TakenFromARunKeepsTheSlotsFillRecord)
{
    CNrvStyle s;
    CNrvStyleSink sink;
    s.SetSink(&sink);
    CFavoriteStyle slot;
    // The value 99 marks the fill record already in the slot. A run supplies outline and effect
    // but no fill, so the mark must survive.
    slot.m_FillType.m_Satin.m_nSpacing = 99;
    sink.SetFavoriteStyle(2, slot);
    // This object comes first in the design but is not selected, so the command has to pass over
    // it to reach the run.
    AddProbe(s, 15)->SetSelected(0);
    Probe* run = AddProbe(s, 14);
    CStitchOutlineType t;
    t.m_nStitchType = OUTLINE_ROPE_RUN;
    run->SetOutlineType(t);
    Modify(run, [](CStitchEffect& e) { e.m_Degrade.m_nMaxSpacing = 321; });
    // This one has a default outline. Had the last selected object been taken instead, the slot
    // would not show the rope run.
    AddProbe(s, 14);  // only the first is taken
    s.AddFavoriteStyle(2);
    const CFavoriteStyle got = sink.GetFavoriteStyle(2);
    EXPECT_EQ(got.m_FillType.m_Satin.m_nSpacing, 99);
    EXPECT_EQ(got.m_OutlineType.m_nStitchType, OUTLINE_ROPE_RUN);
    EXPECT_EQ(got.m_Effect.m_Degrade.m_nMaxSpacing, 321);
    // The favourite is written to the sink and the design itself does not change, so there is
    // nothing to undo.
    EXPECT_EQ(s.m_listUndo.GetCount(), 0);
}

TEST(FavoriteStyles, AppliedToAManualStitchChangesConnectionAndEffectOnly)
{
    CNrvStyle s;
    CNrvStyleSink sink;
    s.SetSink(&sink);
    CFavoriteStyle slot;
    // All four records in the slot carry a recognisable value, so each one that reaches the object
    // can be told from those that do not.
    slot.m_FillType.m_nStitchType = FILL_TATAMI;
    slot.m_OutlineType.m_nStitchType = OUTLINE_THREE_RUN;
    slot.m_ConnectType.m_LinkAfter.m_nLinkType = 1;
    slot.m_Effect.m_Jump.m_nJumpLength = 444;
    sink.SetFavoriteStyle(5, slot);
    Probe* manual = AddProbe(s, 15);
    Probe* unstitched = AddProbe(s, 15);
    // An object not marked as generated is passed over even though it is selected: it keeps its
    // effect and is missing from the step, which holds 1 object.
    unstitched->SetGenerated(0);
    RECT rc;
    s.ApplyFavoriteStyle(rc, 5);
    CStitchFillType f;
    CStitchOutlineType t;
    CStitchConnectType c;
    CStitchEffect e;
    manual->GetFillType(f);
    manual->GetOutlineType(t);
    manual->GetConnectType(c);
    manual->GetEffect(e);
    EXPECT_EQ(f.m_nStitchType, FILL_SATIN);
    EXPECT_EQ(t.m_nStitchType, OUTLINE_RUN);
    EXPECT_EQ(c.m_LinkAfter.m_nLinkType, 1);
    EXPECT_EQ(e.m_Jump.m_nJumpLength, 444);
    unstitched->GetEffect(e);
    EXPECT_NE(e.m_Jump.m_nJumpLength, 444);
    // The step code follows the slot: slot 5 gives 79 and slot 3 gives 77, which is 74 plus the
    // slot number. UseCurrentAttributes records 74 itself.
    EXPECT_EQ(LastStep(s)->nOpCode, 79);
    EXPECT_EQ(RecordedObjects(s), 1);
}

TEST(FavoriteStyles, EmptyApplyRecordsTheSlotsStepAndABadSlotNothing)
{
    CNrvStyle s;
    CNrvStyleSink sink;
    s.SetSink(&sink);
    RECT rc;
    // The design is empty, yet the command records a step with no objects in it. Callers cannot
    // take a new step as proof that something changed.
    s.ApplyFavoriteStyle(rc, 3);
    ASSERT_EQ(s.m_listUndo.GetCount(), 1);
    EXPECT_EQ(LastStep(s)->nOpCode, 77);
    EXPECT_EQ(RecordedObjects(s), 0);
    s.UseCurrentAttributes(rc);
    EXPECT_EQ(LastStep(s)->nOpCode, 74);
    // With an eligible object selected, the slot number is the only reason left for the calls
    // below to do nothing.
    AddProbe(s, 10);
    for (int slot : {0, 9, -1}) {
        s.ApplyFavoriteStyle(rc, slot);
        s.AddFavoriteStyle(slot);
    }
    // These are the two steps from the empty applies above; slots 0, 9 and -1 added none, neither
    // when applied nor when stored.
    EXPECT_EQ(s.m_listUndo.GetCount(), 2);
}

// ---- Panel and sheet edits --------------------------------------------------------------------

struct EditSet {
    // Each record of values is paired with a record of flags, and a value is written to the
    // selection only where its flag is set. A test therefore sets both.
    CStitchSheetData pages;
    CStitchOutlineData outlineFlags;
    CStitchOutlineType outline;
    CStitchFillData fillFlags;
    CStitchFillType fill;
    CStitchEffectData effectFlags;
    CStitchEffect effect;
    CStitchConnectData connectFlags;
    CStitchConnectType connect;
    CVectorParaData vectorFlags;
    CVectorPara vector;
    CImageParaData imageFlags;
    CImagePara image;
    CLetterParaData letterFlags;
    CLetterPara letter;
    COMMON_PARA geometry;
    COMMON_PARA_DATA geometryFlags;

    // Clears the seven parameter flag sets so that a test switches on just the values it means to
    // change. The page and geometry flags are not touched here and keep the state their own
    // constructors give them.
    EditSet()
    {
        outlineFlags.SetAll(0);
        fillFlags.SetAll(0);
        effectFlags.SetAll(0);
        connectFlags.SetAll(0);
        vectorFlags.SetAll(0);
        imageFlags.SetAll(0);
        letterFlags.SetAll(0);
    }
    // Applies the edits without geometry.
    void Panel(CNrvStyle& s)
    {
        s.ApplyParametersToSelection(nullptr, pages, outlineFlags, outline, fillFlags, fill, effectFlags, effect,
                                     connectFlags, connect, vectorFlags, vector, imageFlags, image, letterFlags,
                                     letter);
    }
    // Passes the same records as Panel plus the geometry pair, which only the sheet command takes.
    void Sheet(CNrvStyle& s)
    {
        s.ApplyPropertySheetToSelection(nullptr, pages, outlineFlags, outline, fillFlags, fill, effectFlags, effect,
                                        connectFlags, connect, vectorFlags, vector, imageFlags, image, letterFlags,
                                        letter, geometry, geometryFlags);
    }
};

TEST(ApplyParams, EffectPageAloneLeavesTheOtherRecords)
{
    CNrvStyle s;
    CNrvPRun* run = AddRun(s, 40);
    CStitchOutlineType t;
    run->GetOutlineType(t);
    // The stitch length of 222 and the trim mode of 2 are marks in records that the effect edit
    // must not reach.
    t.m_Run.m_nStitchLength = 222;
    run->SetOutlineType(t);
    CStitchConnectType c;
    run->GetConnectType(c);
    c.m_LinkInside.m_nTrimMode = 2;
    run->SetConnectType(c);
    Probe* column = AddProbe(s, 10, FILL_TATAMI);

    EditSet e;
    e.effectFlags.m_Jump.m_bJumpLength = 1;
    e.effect.m_Jump.m_nJumpLength = 333;
    e.Panel(s);
    // The casts give the braced list a single element type; without them the loop could not deduce
    // one from two different pointer types.
    for (CNrvPrimitive* o : {(CNrvPrimitive*)run, (CNrvPrimitive*)column}) {
        CStitchEffect got;
        o->GetEffect(got);
        EXPECT_EQ(got.m_Jump.m_nJumpLength, 333);
    }
    // The outline, connection and fill flags are all clear, so the default records passed along
    // with the effect must not replace the objects' own.
    run->GetOutlineType(t);
    EXPECT_EQ(t.m_Run.m_nStitchLength, 222);
    run->GetConnectType(c);
    EXPECT_EQ(c.m_LinkInside.m_nTrimMode, 2);
    CStitchFillType f;
    column->GetFillType(f);
    EXPECT_EQ(f.m_nStitchType, FILL_TATAMI);
    EXPECT_EQ(LastStep(s)->nOpCode, 32);
    EXPECT_EQ(RecordedObjects(s), 2);
}

TEST(ApplyParams, EmptyApplyStillRecordsAStep)
{
    CNrvStyle s;
    // The only object is locked, so nothing can be edited. Unlike the toggles, the panel still
    // records a step, with 0 objects.
    AddProbe(s, 10)->SetLocked(1);
    EditSet().Panel(s);
    ASSERT_EQ(s.m_listUndo.GetCount(), 1);
    EXPECT_EQ(LastStep(s)->nOpCode, 32);
    EXPECT_EQ(RecordedObjects(s), 0);
}

TEST(ApplyParams, ChangedPictureValueLeavesEachPicturesOthers)
{
    CNrvStyle s;
    CImagePara p1, p2;
    // Different contrasts show whether the command merges one value into each picture or copies a
    // whole record over both.
    p1.m_nContrast = 10;
    p2.m_nContrast = 20;
    Probe* a = AddProbe(s, 1, 0, PRIM_KIND_IMAGE);
    Probe* b = AddProbe(s, 1, 0, PRIM_KIND_IMAGE);
    a->SetImagePara(p1);
    b->SetImagePara(p2);
    EditSet e;
    // The picture page is marked as well as the single brightness flag.
    e.pages.m_bImage = 1;
    e.imageFlags.m_bBrightness = 1;
    e.image.m_nBrightness = 50;
    e.Panel(s);
    a->GetImagePara(p1);
    b->GetImagePara(p2);
    EXPECT_EQ(p1.m_nBrightness, 50);
    EXPECT_EQ(p2.m_nBrightness, 50);
    EXPECT_EQ(p1.m_nContrast, 10);
    EXPECT_EQ(p2.m_nContrast, 20);
    EXPECT_EQ(a->generated, 1);
}

// Recalculates the selection rectangle before reading it, so that a check made after an edit does
// not see the earlier one.
CRect Selection(CNrvStyle& s)
{
    s.UpdateSelectionRect();
    return s.m_rcSelect;
}

TEST(ApplyParams, SheetGeometry)
{
    struct Case {
        const char* name;
        // Receives the measured size and centre of the selection, so a case can state its target
        // relative to them rather than in fixed numbers.
        std::function<void(const SELECTION_SIZE_INFO&, COMMON_PARA&, COMMON_PARA_DATA&)> edit;
        std::function<void(const CRect& before, const CRect& after)> check;
    };
    const Case cases[] = {
        {"width alone keeps the centre",
         [](const SELECTION_SIZE_INFO& info, COMMON_PARA& g, COMMON_PARA_DATA& f) {
             // The height is filled in but not flagged, so only the width may change. The outlines
             // span 5000 by 3000 units, so the result is about 10000 wide and still about 3000
             // high, within the tolerance of 60.
             g.m_nWidth = info.nWidth * 2;
             g.m_nHeight = info.nHeight;
             f.m_bWidth = 1;
         },
         [](const CRect& before, const CRect& after) {
             EXPECT_NEAR(after.Width(), before.Width() * 2, 60);
             EXPECT_NEAR(after.Height(), before.Height(), 60);
             EXPECT_NEAR(after.CenterPoint().x, before.CenterPoint().x, 30);
             EXPECT_NEAR(after.CenterPoint().y, before.CenterPoint().y, 30);
         }},
        {"centre x as it is, y new: moves only vertically",
         [](const SELECTION_SIZE_INFO& info, COMMON_PARA& g, COMMON_PARA_DATA& f) {
             g.m_nPosX = info.nCentreX;
             // The sheet's y value grows upwards in hundredths of a millimetre, while design y
             // grows downwards at 1000 units per millimetre. Adding 1000 therefore moves the top
             // edge by -10000.
             g.m_nPosY = info.nCentreY + 1000;  // 10 mm up
             f.m_bPosX = f.m_bPosY = 1;
         },
         [](const CRect& before, const CRect& after) {
             EXPECT_EQ(after.left, before.left);
             EXPECT_EQ(after.right, before.right);
             EXPECT_NEAR(after.top - before.top, -10000, 2);
             EXPECT_EQ(after.Height(), before.Height());
         }},
        {"rotation 0 and slant 0 with their flags: nothing",
         [](const SELECTION_SIZE_INFO&, COMMON_PARA&, COMMON_PARA_DATA& f) { f.m_bRotate = f.m_bSlant = 1; },
         [](const CRect& before, const CRect& after) { EXPECT_EQ(after, before); }},
        {"rotation by 90 degrees about the centre",
         [](const SELECTION_SIZE_INFO&, COMMON_PARA& g, COMMON_PARA_DATA& f) {
             // The outlines' 5000 by 3000 span turns into about 3000 by 5000, so the new width is
             // compared with the old height while the centre stays put.
             g.m_nRotate = 90;
             f.m_bRotate = 1;
         },
         [](const CRect& before, const CRect& after) {
             EXPECT_NEAR(after.Width(), before.Height(), 60);
             EXPECT_NEAR(after.CenterPoint().x, before.CenterPoint().x, 60);
             EXPECT_NEAR(after.CenterPoint().y, before.CenterPoint().y, 60);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new design, so one transformation does not carry over into the next.
        CNrvStyle s;
        AddRun(s, 40, O, 3000);
        // The smaller second square moves the joint centre to x = O + 2500, away from the squares'
        // own centres at O + 1500 and O + 4500. Turning or scaling each object about its own
        // centre would not give the expected rectangle.
        AddRun(s, 40, O + 4000, 1000);
        const CRect before = Selection(s);
        SELECTION_SIZE_INFO info;
        s.GetSelectionSizeInfo(info);
        EditSet e;
        c.edit(info, e.geometry, e.geometryFlags);
        e.Sheet(s);
        c.check(before, Selection(s));
        // The whole sheet, geometry included, has to be undoable in one step.
        EXPECT_EQ(s.m_listUndo.GetCount(), 1);
    }
}

// ---- Bead and sequin tables -------------------------------------------------------------------

TEST(BeadSequinTables, GatherShowsTheLastDifferingValue)
{
    CNrvStyle s;
    Probe* a = AddProbe(s, 14);
    Probe* b = AddProbe(s, 10);
    CBeadInfo ta[SEQUIN_DEVICE_COUNT], tb[SEQUIN_DEVICE_COUNT];
    // Each table is read first and then edited, so entries that are not changed still agree
    // between the two objects.
    a->GetBeadTable(ta);
    b->GetBeadTable(tb);
    ta[0].m_clrColor = 0x0000FF;
    tb[0].m_clrColor = 0x00FF00;
    ta[4].m_nLength = 100;
    tb[4].m_nLength = 150;
    a->SetBeadTable(ta);
    b->SetBeadTable(tb);
    CBeadInfo out[SEQUIN_DEVICE_COUNT];
    CBeadInfoData flags[SEQUIN_DEVICE_COUNT];
    s.GatherSelectionBeads(out, flags);
    // b was added after a, so its colour is the one shown. The flag drops to 0 because the two
    // differ, while the length in the same entry agrees and keeps its flag at 1.
    EXPECT_EQ(out[0].m_clrColor, 0x00FF00u);
    EXPECT_EQ(flags[0].m_bColor, 0);
    EXPECT_EQ(flags[0].m_bLength, 1);
    EXPECT_EQ(out[4].m_nLength, 150);
    EXPECT_EQ(flags[4].m_bLength, 0);  // value 1 is guarded by flag 2
    EXPECT_EQ(flags[4].m_bShape, 1);
}

TEST(BeadSequinTables, SequinsOnAFillObjectChangeItsTableWithoutRegeneration)
{
    CNrvStyle s;
    Probe* fill = AddProbe(s, 13, FILL_TATAMI);
    CSequinInfo before[SEQUIN_DEVICE_COUNT];
    fill->GetSequinTable(before);
    CSequinInfo entries[SEQUIN_DEVICE_COUNT];
    CSequinInfoData flags[SEQUIN_DEVICE_COUNT];
    // Cleared first so that only the size of entry 2 is applied.
    for (CSequinInfoData& f : flags) f.SetAll(0);
    entries[2].m_nSize = 500;
    // Given without its flag, so the object must keep its own hole size.
    entries[2].m_nHoleSize = 77;
    flags[2].m_bSize = 1;
    s.ApplySequinSettingsToSelection(entries, flags);
    CSequinInfo after[SEQUIN_DEVICE_COUNT];
    fill->GetSequinTable(after);
    EXPECT_EQ(after[2].m_nSize, 500);
    EXPECT_EQ(after[2].m_nHoleSize, before[2].m_nHoleSize);
    // The table is changed and recorded for undo, but the stitches are left as they are.
    EXPECT_EQ(fill->generated, 0);
    EXPECT_EQ(RecordedObjects(s), 1);

    // The bead command records nothing for an empty design, unlike the panel, which records an
    // empty step.
    CNrvStyle empty;
    CBeadInfo beads[SEQUIN_DEVICE_COUNT];
    CBeadInfoData beadFlags[SEQUIN_DEVICE_COUNT];
    empty.ApplyBeadSettingsToSelection(beads, beadFlags);
    EXPECT_EQ(empty.m_listUndo.GetCount(), 0);
}

// ---- Embroidery processing --------------------------------------------------------------------

TEST(ProcessEmbroidery, PercentAbsoluteAndCompensation)
{
    CNrvStyle s;
    Probe* on = AddProbe(s, 10, FILL_SATIN);
    Probe* off = AddProbe(s, 10, FILL_SATIN);
    // Both objects hold the same amount and differ only in whether compensation is in use, so a
    // different outcome can only come from that switch.
    Modify(on, [](CStitchEffect& e) {
        e.m_Compensate.m_bUse = 1;
        e.m_Compensate.m_nAmount = 20;
    });
    Modify(off, [](CStitchEffect& e) {
        e.m_Compensate.m_bUse = 0;
        e.m_Compensate.m_nAmount = 20;
    });
    Probe* triple = AddProbe(s, 14);
    CStitchOutlineType t;
    t.m_nStitchType = OUTLINE_THREE_RUN;
    t.m_ThreeRun.m_nStitchLength = 250;
    triple->SetOutlineType(t);
    SELECTION_SIZE_INFO info;
    s.GetSelectionSizeInfo(info);

    RECT rc;
    // The leading numbers come as pairs, a relative value followed by an absolute one, where an
    // absolute 0 leaves the relative value in force. Passing the measured width and height back
    // asks for no resizing.
    s.ProcessSelectionEmbroidery(rc, 50, 0, 100, 0, 100, 0, 100, 0, 100, 0, 100, 0, 50, 0, -10, 0, info.nWidth,
                                 info.nHeight);
    CStitchFillType f;
    CStitchEffect e;
    on->GetFillType(f);
    // Half of the spacing the object started with.
    EXPECT_EQ(f.m_Satin.m_nSpacing, 20);
    on->GetEffect(e);
    EXPECT_EQ(e.m_Compensate.m_nAmount, 10);
    off->GetEffect(e);
    // Compensation is switched off here, so its stored amount is not adjusted.
    EXPECT_EQ(e.m_Compensate.m_nAmount, 20);
    triple->GetOutlineType(t);
    // The triple run keeps its length of 250 but still counts among the 3 recorded objects.
    EXPECT_EQ(t.m_ThreeRun.m_nStitchLength, 250);
    EXPECT_EQ(on->generated, 1);
    EXPECT_EQ(LastStep(s)->nOpCode, 38);
    EXPECT_EQ(RecordedObjects(s), 3);

    // The first call already brought this spacing to 20. If the 50 percent applied again it would
    // be 10; the result of 35 shows that a non-zero absolute value wins.
    s.ProcessSelectionEmbroidery(rc, 50, 35, 100, 0, 100, 0, 100, 0, 100, 0, 100, 0, 100, 0, 0, 0, info.nWidth,
                                 info.nHeight);
    off->GetFillType(f);
    EXPECT_EQ(f.m_Satin.m_nSpacing, 35);
}

// ---- Sequin codes, head and tail, outlines ----------------------------------------------------

TEST(AttributeEdits, SequinCodeRewrites)
{
    // The pairs are 1 to 2, 2 to 3 and 7 to 8. The target of the first is the source of the
    // second, so the order in which they are applied shows in the result.
    const int from[SEQUIN_DEVICE_COUNT] = {1, 2, 7};
    const int to[SEQUIN_DEVICE_COUNT] = {2, 3, 8};
    struct Case {
        const char* name;
        std::function<void(CNrvStyle&, RECT&)> run;
        std::vector<int> expected;
        int opCode;
    };
    const Case cases[] = {
        {"pair 3 to 5", [](CNrvStyle& s, RECT& rc) { s.ConvertSelectionSequinCode(rc, 3, 5, 0); }, {0, 1, 5, 5, 7}, 176},
        {"pair 3 to 5 reversed", [](CNrvStyle& s, RECT& rc) { s.ConvertSelectionSequinCode(rc, 3, 5, 1); },
         {0, 1, 3, 3, 7}, 176},
        {"batch chains 1 to 2 to 3", [&](CNrvStyle& s, RECT& rc) { s.ConvertSelectionSequinCodes(rc, from, to, 0); },
         {0, 3, 3, 5, 8}, 177},
        {"batch reversed: a second pass back", [&](CNrvStyle& s, RECT& rc) {
             s.ConvertSelectionSequinCodes(rc, from, to, 1);
         },
         // 3 meets 3 -> 2 after 2 -> 1 has passed.
         {0, 2, 2, 5, 7}, 177},
        {"to beads: the first pass only", [&](CNrvStyle& s, RECT& rc) {
             s.ConvertSelectionSequinsToBeads(rc, from, to);
         },
         {0, 3, 3, 5, 8}, 178},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CNrvStyle s;
        Probe* o = AddProbe(s, 14);
        o->SetCodes({0, 1, 3, 5, 7});
        RECT rc;
        c.run(s, rc);
        EXPECT_EQ(o->Codes(), c.expected);
        EXPECT_EQ(LastStep(s)->nOpCode, c.opCode);
    }
    CNrvStyle none;
    // Starts non-empty, so an empty result proves the command cleared it. The step is recorded
    // even though the design has no objects.
    RECT rc{1, 1, 2, 2};
    none.ConvertSelectionSequinCode(rc, 3, 5, 0);
    EXPECT_TRUE(CRect(rc).IsRectEmpty());
    EXPECT_EQ(none.m_listUndo.GetCount(), 1);
}

TEST(AttributeEdits, SwapHeadAndTailUndoneRestoresStitches)
{
    CNrvStyle s;
    CNrvPRun* run = AddRun(s, 40);
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(CTPoint(O, O));
    pts.AddTail(CTPoint(O + 4000, O + 1000));
    // The last argument of 0 leaves this line open, so its two ends are different points and
    // swapping them is visible in the first stitch.
    auto* open = new CNrvPRun(&s, pts, 40, 0);
    RECT rc;
    s.InsertObject(&rc, open, 0);
    // The closed run is deselected so that the swap acts on the open line alone.
    run->SetSelected(0);
    open->SetSelected(1);
    // Includes the stitches, so the final comparison fails if undo restores only the attributes.
    const Bytes before = Archived(open);
    CStitchPos first;
    open->GetFirstStitch(first);
    s.SwapHeadAndTail();
    EXPECT_EQ(LastStep(s)->nOpCode, 19);
    CStitchPos swappedFirst;
    open->GetFirstStitch(swappedFirst);
    EXPECT_NE(CPoint(swappedFirst.x, swappedFirst.y), CPoint(first.x, first.y));
    s.Undo(rc);
    EXPECT_EQ(Archived(open), before);
}

TEST(AttributeEdits, OutlinesOnlyForAComplexFillOfThisDesign)
{
    CNrvStyle s;
    Probe* notComplex = AddProbe(s, 13, FILL_TATAMI);
    CObList lines;
    RECT rc{1, 1, 2, 2};
    // Neither an object of another type nor a null pointer is accepted. The refused calls leave
    // the rectangle empty and record nothing.
    s.ReplaceComplexOutlines(rc, notComplex, lines);
    s.ReplaceComplexOutlines(rc, nullptr, lines);
    EXPECT_TRUE(CRect(rc).IsRectEmpty());
    EXPECT_EQ(s.m_listUndo.GetCount(), 0);
}

TEST(AttributeEdits, MakeAttributesCurrentTakesTheFirstObjectOnly)
{
    CNrvStyle s;
    Probe* column = AddProbe(s, 10, FILL_TATAMI);
    Modify(column, [](CStitchEffect& e) { e.m_Degrade.m_nMinSpacing = 12; });
    Probe* run = AddProbe(s, 14);
    CStitchOutlineType t;
    t.m_nStitchType = OUTLINE_ROPE_RUN;
    run->SetOutlineType(t);
    // The column comes first and supplies fill and effect. It has no outline to give, and the run
    // behind it is not consulted, so the default outline stays OUTLINE_RUN.
    s.MakeAttributesCurrent();
    EXPECT_EQ(s.m_DefFillType.m_nStitchType, FILL_TATAMI);
    EXPECT_EQ(s.m_DefEffect.m_Degrade.m_nMinSpacing, 12);
    EXPECT_EQ(s.m_DefOutlineType.m_nStitchType, OUTLINE_RUN);
    // Now the run is the first selected object. It replaces the default outline, while the default
    // fill taken from the column stays in place.
    column->SetSelected(0);
    s.MakeAttributesCurrent();
    EXPECT_EQ(s.m_DefOutlineType.m_nStitchType, OUTLINE_ROPE_RUN);
    EXPECT_EQ(s.m_DefFillType.m_nStitchType, FILL_TATAMI);
    EXPECT_EQ(s.m_listUndo.GetCount(), 0);
}

}  // namespace
