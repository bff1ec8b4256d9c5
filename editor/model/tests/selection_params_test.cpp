// The shared parameters of the selection: records with their flags, kinds, switches and pages.
#include <gtest/gtest.h>

#include <functional>

#include "model/nrvstyle.h"
#include "model/param_gather.h"
#include "primitives/nrvprimitive.h"
#include "primitives/run_object.h"
#include "records/property_page_state.h"

namespace {

// Adds a bare primitive of the given type and kind and selects it. The returned pointer lets a
// case lock, hide or deselect the object afterwards. The kind matters because the gathers filter
// on it: a vector or a group does not take part in the fill and outline gathers.
CNrvPrimitive* Add(CNrvStyle& s, int type, int kind = PRIM_KIND_EMBROIDERY)
{
    auto* o = new CNrvPrimitive(&s, type, kind);
    s.AddObject(o);
    o->SetSelected(1);
    return o;
}

// Starts from a newly constructed record, not from the style's defaults, so a case can change
// those defaults without changing its objects. The kind is set first and the optional edit runs
// after it; an empty function is skipped.
CNrvPrimitive* AddFill(CNrvStyle& s, int type, int kind, std::function<void(CStitchFillType&)> edit = {})
{
    CNrvPrimitive* o = Add(s, type);
    CStitchFillType f;
    f.m_nStitchType = kind;
    if (edit) edit(f);
    o->SetFillType(f);
    return o;
}

// The same pattern as AddFill for the outline record, on an object of type 14.
CNrvPrimitive* AddRun(CNrvStyle& s, int outlineKind, std::function<void(CStitchOutlineType&)> edit = {})
{
    CNrvPrimitive* o = Add(s, 14);
    CStitchOutlineType t;
    t.m_nStitchType = outlineKind;
    if (edit) edit(t);
    o->SetOutlineType(t);
    return o;
}

// Reads the object's current effect, edits it and stores it back, so values the edit does not
// touch are kept.
void SetEffect(CNrvPrimitive* o, std::function<void(CStitchEffect&)> edit)
{
    CStitchEffect e;
    o->GetEffect(e);
    edit(e);
    o->SetEffect(e);
}

// Runs the six gathers on one selection, so that a check can look at their results side by side.
// The flag records go in with their constructed values, 1 for the flags tested here, and a gather
// clears a flag where the objects disagree. The two kinds start at -1, so a result of 0 shows that
// the call wrote it.
struct Gathered {
    CStitchEffectData effectFlags;
    CStitchEffect effect;
    CStitchFillData fillFlags;
    CStitchFillType fill;
    CStitchOutlineData outlineFlags;
    CStitchOutlineType outline;
    int fillKind = -1, outlineKind = -1;
    CStitchSheetData sheet;

    explicit Gathered(CNrvStyle& s)
    {
        s.GatherSelectionEffect(effectFlags, effect);
        s.GatherSelectionFillType(fillFlags, fill);
        s.GatherSelectionOutlineType(outlineFlags, outline);
        s.GetCommonFillKind(fillKind);
        s.GetCommonOutlineKind(outlineKind);
        s.GetSelectionSheetFlags(sheet);
    }
};

// build fills an empty style and selects objects, then check looks at the gathered result. It also
// gets the style, because differing values are expected to fall back to the style's defaults.
struct GatherCase {
    const char* name;
    std::function<void(CNrvStyle&)> build;
    std::function<void(const CNrvStyle&, const Gathered&)> check;
};

TEST(SelectionParams, GathersOverSelections)
{
    const GatherCase cases[] = {
        {"nothing eligible: defaults, flags as given",
         [](CNrvStyle& s) {
             // Defaults with unusual values, so a result of 77 or 555 can only have come from the
             // style and not from a newly constructed record.
             s.m_DefFillType.m_Satin.m_nSpacing = 77;
             s.m_DefOutlineType.m_nStitchType = OUTLINE_ROPE_RUN;
             s.m_DefEffect.m_Jump.m_nJumpLength = 555;
             // Four ways of not taking part, one per object: locked, hidden, deselected, and of
             // kind group.
             AddFill(s, 10, FILL_TATAMI)->SetLocked(1);
             AddFill(s, 11, FILL_SATIN)->SetVisible(0);
             AddRun(s, OUTLINE_RUN)->SetSelected(0);
             Add(s, 0, PRIM_KIND_GROUP);
         },
         [](const CNrvStyle&, const Gathered& g) {
             EXPECT_EQ(g.fill.m_Satin.m_nSpacing, 77);
             EXPECT_EQ(g.fill.m_nStitchType, FILL_SATIN);
             EXPECT_EQ(g.outline.m_nStitchType, OUTLINE_ROPE_RUN);
             EXPECT_EQ(g.effect.m_Jump.m_nJumpLength, 555);
             EXPECT_TRUE(g.fillFlags.m_bStitchType && g.outlineFlags.m_bStitchType && g.effectFlags.m_Jump.m_bUse);
             EXPECT_EQ(g.fillKind, 0);
             EXPECT_EQ(g.outlineKind, 0);
             const CStitchSheetData& f = g.sheet;
             // A sum of 0 stands for none of these pages being offered.
             EXPECT_EQ(f.m_bColumn + f.m_bComplex + f.m_bStar + f.m_bOutline + f.m_bRun + f.m_bCentric +
                           f.m_bLetter + f.m_bManualRun + f.m_bVector + f.m_bImage,
                       0);
         }},
        {"one object: its values, every flag 1",
         [](CNrvStyle& s) {
             CNrvPrimitive* o = AddFill(s, 12, FILL_TATAMI, [](CStitchFillType& f) {
                 f.m_Tatami.m_nSpacing = 55;
                 f.m_InputCenterC.m_nWidth = 444;
             });
             SetEffect(o, [](CStitchEffect& e) {
                 e.m_Short.m_anPercent[3] = 11;
                 e.m_Texture.m_strPattern = L"Wave";
             });
         },
         [](const CNrvStyle&, const Gathered& g) {
             EXPECT_EQ(g.fill.m_nStitchType, FILL_TATAMI);
             EXPECT_EQ(g.fill.m_Tatami.m_nSpacing, 55);
             // The object is a tatami fill, yet the width 444 from a record of another fill kind
             // arrives as well: with a single object the whole record is taken over.
             EXPECT_EQ(g.fill.m_InputCenterC.m_nWidth, 444);
             EXPECT_EQ(g.effect.m_Short.m_anPercent[3], 11);
             EXPECT_EQ(g.effect.m_Texture.m_strPattern, CString(L"Wave"));
             CStitchFillData allFill;
             CStitchEffectData allEffect;
             // Compares four consecutive ints from m_bStitchType on with a newly constructed
             // record, so it depends on those flags staying next to each other in the struct.
             EXPECT_EQ(memcmp(&g.fillFlags.m_bStitchType, &allFill.m_bStitchType, sizeof(int) * 4), 0);
             EXPECT_TRUE(g.fillFlags.m_Tatami.m_bSpacing && g.fillFlags.m_InputCenterC.m_bWidth);
             EXPECT_TRUE(g.effectFlags.m_Short.m_bPercent && g.effectFlags.m_Texture.m_bPattern);
             EXPECT_EQ(g.fillKind, FILL_TATAMI);
             EXPECT_TRUE(g.sheet.m_bCentric && g.sheet.m_bColumn);
         }},
        {"two fill kinds: default kind, flag cleared, members from their own objects",
         [](CNrvStyle& s) {
             // Both satin objects hold 33 and the tatami object holds 66. A kind's record is
             // merged over the objects of that kind alone, so the satin spacing in the tatami
             // object cannot clear the satin flag.
             AddFill(s, 10, FILL_SATIN, [](CStitchFillType& f) { f.m_Satin.m_nSpacing = 33; });
             AddFill(s, 13, FILL_TATAMI, [](CStitchFillType& f) { f.m_Tatami.m_nSpacing = 66; });
             AddFill(s, 10, FILL_SATIN, [](CStitchFillType& f) { f.m_Satin.m_nSpacing = 33; });
         },
         [](const CNrvStyle& s, const Gathered& g) {
             EXPECT_EQ(g.fill.m_nStitchType, s.m_DefFillType.m_nStitchType);
             EXPECT_EQ(g.fillFlags.m_bStitchType, 0);
             EXPECT_EQ(g.fill.m_Satin.m_nSpacing, 33);
             EXPECT_EQ(g.fill.m_Tatami.m_nSpacing, 66);
             EXPECT_TRUE(g.fillFlags.m_Satin.m_bSpacing && g.fillFlags.m_Tatami.m_bSpacing);
             EXPECT_EQ(g.fillKind, 0);
             EXPECT_TRUE(g.sheet.m_bColumn && g.sheet.m_bComplex);
         }},
        {"outline kinds 20, 21, 20: the first that differs, flag cleared",
         [](CNrvStyle& s) {
             AddRun(s, OUTLINE_RUN, [](CStitchOutlineType& t) { t.m_Run.m_nStitchLength = 250; });
             AddRun(s, OUTLINE_THREE_RUN, [](CStitchOutlineType& t) { t.m_ThreeRun.m_nRepeatType = 1; });
             AddRun(s, OUTLINE_RUN, [](CStitchOutlineType& t) { t.m_Run.m_nStitchLength = 260; });
         },
         [](const CNrvStyle& s, const Gathered& g) {
             // Unlike the fill kind, which falls back to the default, a mixed outline kind shows
             // the first one that differs from the first object: 20, 21, 20 gives 21. The common
             // kind is still 0. The two run lengths, 250 and 260, differ, so that value shows the
             // default and its flag is cleared.
             EXPECT_EQ(g.outline.m_nStitchType, OUTLINE_THREE_RUN);
             EXPECT_EQ(g.outlineFlags.m_bStitchType, 0);
             EXPECT_EQ(g.outline.m_ThreeRun.m_nRepeatType, 1);
             EXPECT_EQ(g.outline.m_Run.m_nStitchLength, s.m_DefOutlineType.m_Run.m_nStitchLength);
             EXPECT_EQ(g.outlineFlags.m_Run.m_bStitchLength, 0);
             EXPECT_EQ(g.outlineKind, 0);
         }},
        {"star and column: short stitches from the column alone",
         [](CNrvStyle& s) {
             // If the star counted, 90 against 20 would clear the flag and show the default. The
             // expected 20 with flag 1 shows that type 21 is left out of the short stitch merge.
             SetEffect(AddFill(s, 21, FILL_SAWTOOTH), [](CStitchEffect& e) { e.m_Short.m_nThreshold = 90; });
             SetEffect(AddFill(s, 10, FILL_SAWTOOTH), [](CStitchEffect& e) { e.m_Short.m_nThreshold = 20; });
         },
         [](const CNrvStyle&, const Gathered& g) {
             EXPECT_EQ(g.effect.m_Short.m_nThreshold, 20);
             EXPECT_EQ(g.effectFlags.m_Short.m_bThreshold, 1);
             EXPECT_TRUE(g.sheet.m_bStar && g.sheet.m_bColumn);
         }},
        {"textures differing in values 7 and 8, underlay in its spares: every flag kept",
         [](CNrvStyle& s) {
             SetEffect(AddFill(s, 11, FILL_SATIN), [](CStitchEffect& e) {
                 e.m_Texture.m_nRowOffset = 5;
                 e.m_Underlay.m_Layer[1].m_nSpare17 = 1;
             });
             SetEffect(AddFill(s, 11, FILL_SATIN), [](CStitchEffect& e) {
                 e.m_Texture.m_nColOffset = 9;
                 e.m_Underlay.m_Layer[0].m_nSpare11 = 3;
             });
         },
         [](const CNrvStyle&, const Gathered& g) {
             CEffectTextrueData all;
             // Checks ten consecutive flags from m_bUse on. The offsets differ between the two
             // objects, but these values take no part in the comparison, so the flags stay set and
             // the first object's 5 is shown.
             EXPECT_EQ(memcmp(&g.effectFlags.m_Texture.m_bUse, &all.m_bUse, sizeof(int) * 10), 0);
             EXPECT_EQ(g.effect.m_Texture.m_nRowOffset, 5);  // the first object's
             EXPECT_TRUE(g.effectFlags.m_Underlay.m_Layer[0].m_bSpare11 && g.effectFlags.m_Underlay.m_Layer[1].m_bSpare17);
         }},
        {"a differing value shows the default; a different tatami library keeps the first index",
         [](CNrvStyle& s) {
             s.m_DefFillType.m_Tatami.m_nPatternPeriod = 9;
             AddFill(s, 13, FILL_TATAMI, [](CStitchFillType& f) {
                 f.m_Tatami.m_nPatternIndex = 2;
                 f.m_Tatami.m_nPatternPeriod = 5;
                 f.m_Tatami.m_nOrder[7] = 1;
                 f.m_Motif.m_strMotif = L"x";
             });
             AddFill(s, 13, FILL_TATAMI, [](CStitchFillType& f) {
                 f.m_Tatami.m_nPatternIndex = 3;
                 f.m_Tatami.m_nPatternPeriod = 5;
                 f.m_Tatami.m_nOrder[7] = 2;
             });
         },
         [](const CNrvStyle& s, const Gathered& g) {
             const CStitchTatami& t = g.fill.m_Tatami;
             EXPECT_EQ(t.m_nPatternIndex, 2);
             // Both objects hold period 5, but their pattern indexes are 2 and 3. That clears
             // m_bPattern, which covers the period too, so the period shows the style's 9 while
             // the index keeps the first object's 2.
             EXPECT_EQ(t.m_nPatternPeriod, 9);
             EXPECT_EQ(g.fillFlags.m_Tatami.m_bPattern, 0);
             // One flag stands for the whole order array: the difference 1 against 2 in element 7
             // is enough to clear it.
             EXPECT_EQ(t.m_nOrder[7], s.m_DefFillType.m_Tatami.m_nOrder[7]);
             EXPECT_EQ(g.fillFlags.m_Tatami.m_bOrder, 0);
             EXPECT_EQ(g.fillFlags.m_Tatami.m_bSpacing, 1);
         }},
    };
    for (const GatherCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new style for each case, filled before Gathered is constructed, so neither objects nor
        // changed defaults reach the next case.
        CNrvStyle s;
        c.build(s);
        const Gathered g(s);
        c.check(s, g);
    }
}

TEST(SelectionParams, FlagAlreadyClearedIsNotComparedAgain)
{
    CNrvStyle s;
    AddRun(s, OUTLINE_BEAD_RUN, [](CStitchOutlineType& t) {
        t.m_BeadRun.m_nSpacing = 100;
        t.m_BeadRun.m_bKeepVertex = 1;
    });
    AddRun(s, OUTLINE_BEAD_RUN, [](CStitchOutlineType& t) { t.m_BeadRun.m_nSpacing = 200; });
    CStitchOutlineData flags;
    flags.m_BeadRun.m_bKeepVertex = 0;  // the caller's own 0 stays 0
    CStitchOutlineType out;
    s.GatherSelectionOutlineType(flags, out);
    // The spacings 100 and 200 differ while their flag is still set, so it is cleared and the
    // default is shown. m_bEdgeDistance below stays 1 because both objects hold the constructed
    // value.
    EXPECT_EQ(flags.m_BeadRun.m_bSpacing, 0);
    EXPECT_EQ(out.m_BeadRun.m_nSpacing, s.m_DefOutlineType.m_BeadRun.m_nSpacing);
    // Not compared: the first object's value stays.
    EXPECT_EQ(out.m_BeadRun.m_bKeepVertex, 1);
    EXPECT_EQ(flags.m_BeadRun.m_bKeepVertex, 0);
    EXPECT_EQ(flags.m_BeadRun.m_bEdgeDistance, 1);
}

TEST(SelectionParams, VectorGatherComparesOnlyVectors)
{
    CNrvStyle s;
    CVectorPara a, b;
    a.m_nLineWidth = 4;
    a.m_clrFill = 0x112233;
    b.m_nLineWidth = 4;
    b.m_clrFill = 0x445566;
    Add(s, 26, PRIM_KIND_VECTOR)->SetVectorPara(a);
    Add(s, 26, PRIM_KIND_VECTOR)->SetVectorPara(b);
    // An embroidery object in the same selection, which must not affect the vector record.
    AddFill(s, 10, FILL_SATIN);
    CVectorParaData flags;
    CVectorPara out;
    s.GatherSelectionVectorPara(flags, out);
    EXPECT_EQ(out.m_nLineWidth, 4);
    EXPECT_EQ(flags.m_bLineWidth, 1);
    // The fallback for vectors is m_vpCurrent, not one of the m_Def records. The equal line width
    // 4 is kept, while the two fill colours differ and so give way to it.
    EXPECT_EQ(out.m_clrFill, s.m_vpCurrent.m_clrFill);
    EXPECT_EQ(flags.m_bFill, 0);
}

TEST(SelectionParams, ConnectionLetterAndImageGathers)
{
    CNrvStyle s;
    s.m_DefConnectType.m_LinkAfter.m_dJumpLength = 4.5;
    CStitchConnectType a, b;
    a.m_LinkAfter.m_dJumpLength = 6.0;
    b.m_LinkAfter.m_dJumpLength = 6.5;
    a.m_LinkAfter.m_nLockCount = 2;
    b.m_LinkAfter.m_nLockCount = 5;  // never compared
    a.m_LinkInside.m_nTrimMode = b.m_LinkInside.m_nTrimMode = 2;
    CLetterPara la, lb;
    la.m_nHeight = 900;
    lb.m_nHeight = 1000;
    la.m_strText = lb.m_strText = L"AB";
    lb.m_strFont = L"Script";
    CNrvPrimitive* first = Add(s, 24);
    first->SetConnectType(a);
    first->SetLetterPara(la);
    CNrvPrimitive* second = Add(s, 24);
    second->SetConnectType(b);
    second->SetLetterPara(lb);
    Add(s, 26, PRIM_KIND_VECTOR)->SetConnectType(b);  // not embroidery: not taken

    CStitchConnectData cf;
    CStitchConnectType connect;
    paramgather::GatherSelectionConnectType(s, cf, connect);
    // The jump lengths 6.0 and 6.5 differ, so the style's 4.5 is shown and the flag cleared. The
    // lock counts 2 and 5 differ as well, but the first object's 2 stays with its flag set.
    EXPECT_EQ(connect.m_LinkAfter.m_dJumpLength, 4.5);
    EXPECT_EQ(cf.m_LinkAfter.m_bJumpLength, 0);
    EXPECT_EQ(connect.m_LinkAfter.m_nLockCount, 2);
    EXPECT_EQ(cf.m_LinkAfter.m_bLockCount, 1);
    EXPECT_EQ(connect.m_LinkInside.m_nTrimMode, 2);
    EXPECT_EQ(cf.m_LinkInside.m_bTrimMode, 1);

    CLetterParaData lf;
    CLetterPara letter;
    paramgather::GatherSelectionLetterPara(s, lf, letter);
    // The heights 900 and 1000 and the fonts differ and show the defaults; the common text "AB" is
    // kept.
    EXPECT_EQ(letter.m_nHeight, s.m_DefLetterPara.m_nHeight);
    EXPECT_EQ(lf.m_bHeight, 0);
    EXPECT_EQ(letter.m_strFont, s.m_DefLetterPara.m_strFont);
    EXPECT_EQ(lf.m_bFont, 0);
    EXPECT_EQ(letter.m_strText, CString(L"AB"));
    EXPECT_EQ(lf.m_bText, 1);

    // Without an image: the default record, the flags as given.
    s.m_DefImagePara.m_nBrightness = 7;
    CImageParaData imf;
    imf.SetAll(0);
    CImagePara image;
    paramgather::GatherSelectionImagePara(s, imf, image);
    EXPECT_EQ(image.m_nBrightness, 7);
    EXPECT_EQ(imf.m_bBrightness, 0);
    CImagePara own;
    own.m_nBrightness = 30;
    own.m_nSpare3 = 5;
    Add(s, 27, PRIM_KIND_IMAGE)->SetImagePara(own);
    paramgather::GatherSelectionImagePara(s, imf, image);
    // With an image selected the result is neither the object's values (30 and 5) nor the style's
    // 7, but a fixed record with brightness 0, contrast 0 and 121 in the spare. The two flags
    // checked return to 1 although they went in as 0, unlike in the other gathers, where a cleared
    // flag stays cleared.
    EXPECT_EQ(image.m_nBrightness, 0);
    EXPECT_EQ(image.m_nContrast, 0);
    EXPECT_EQ(image.m_nSpare3, 121);
    EXPECT_EQ(imf.m_bBrightness, 1);
    EXPECT_EQ(imf.m_bContrast, 1);
}

TEST(SelectionParams, EffectSwitchesFollowTypeAndStitchKind)
{
    CNrvStyle s;
    // Column with satin: jump on, short on, overlap not shown for type 10.
    SetEffect(AddFill(s, 10, FILL_SATIN), [](CStitchEffect& e) {
        e.m_Jump.m_bUse = 1;
        e.m_Compensate.m_bUse = 1;
        e.m_SmartAngle.m_bOverlap = 1;
    });
    // Motif fill: only jump and sequins merge, so its compensation 0 does not count.
    SetEffect(AddFill(s, 13, FILL_MOTIF), [](CStitchEffect& e) {
        e.m_Jump.m_bUse = 0;
        e.m_Compensate.m_bUse = 0;
    });
    PROPERTY_PAGE_STATE st;
    s.GatherSelectionEffectSwitches(st);
    // bSeen tells whether an object contributed to a switch, so a 0 in nSwitch can be told from a
    // switch that was not gathered. Jump is 1 on the column and 0 on the motif fill, which merges
    // to 0. Compensation stays 1 because the motif fill's 0 is left out, and overlap is not seen
    // at all.
    EXPECT_EQ(st.bSeen[PAGE_SWITCH_JUMP], 1);
    EXPECT_EQ(st.nSwitch[PAGE_SWITCH_JUMP], 0);
    EXPECT_EQ(st.nSwitch[PAGE_SWITCH_COMPENSATE], 1);
    EXPECT_EQ(st.bSeen[PAGE_SWITCH_OVERLAP_CORNER], 0);
}

TEST(SelectionParams, FillObjectKindsAndSheetFlagsOfRuns)
{
    CNrvStyle s;
    CList<CTPoint, CTPoint> pts;
    pts.AddTail(CTPoint(DESIGN_ORIGIN, DESIGN_ORIGIN));
    pts.AddTail(CTPoint(DESIGN_ORIGIN + 1000, DESIGN_ORIGIN));
    // A real CNrvPRun of type 45, in contrast to the bare primitives that Add creates.
    auto* sequinRun = new CNrvPRun(&s, pts, 45, 0);
    s.AddObject(sequinRun);
    sequinRun->SetSelected(1);
    Add(s, 15);
    // The image page follows the kind, not the type: the type is 1 here and 27 in the image gather
    // above.
    Add(s, 1, PRIM_KIND_IMAGE);
    AddFill(s, 21, FILL_SAWTOOTH);
    CStitchSheetData f;
    s.GetSelectionSheetFlags(f);
    EXPECT_TRUE(f.m_bRun && f.m_bOutline && f.m_bManualRun && f.m_bImage && f.m_bStar);
    EXPECT_FALSE(f.m_bReserved || f.m_bColumn || f.m_bVector);
    // Starting at -1 shows that the call writes all three results, the zeros included. Of the four
    // selected objects just the type 21 fill belongs to one of these groups, the star.
    int columns = -1, complexFill = -1, star = -1;
    s.GetSelectionFillObjectKinds(columns, complexFill, star);
    EXPECT_EQ(columns, 0);
    EXPECT_EQ(complexFill, 0);
    EXPECT_EQ(star, 1);
}

}  // namespace
