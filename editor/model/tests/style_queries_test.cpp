/*
 * Checks the yes-or-no and counting queries of CNrvStyle against selections whose answers are
 * known. A table runs the queries on one mixed selection in three work modes, and later tests
 * change one flag at a time to find where an answer turns. The work mode is a global that the
 * queries read, so a test that depends on it sets it through WorkMode, which puts the old value
 * back at the end of its scope.
 */
#include <gtest/gtest.h>

#include <functional>

#include "globals/settings.h"
#include "model/tests/style_test_support.h"
#include "primitives/complex.h"
#include "primitives/tests/letter_test_support.h"

using namespace modeltest;

namespace {

// The old mode is stored by the member initialiser, which runs before the constructor body
// overwrites the global. The destructor restores it even when a failed assertion leaves the test
// early.
struct WorkMode {
    int saved = g_nWorkMode;
    explicit WorkMode(int mode) { g_nWorkMode = mode; }
    ~WorkMode() { g_nWorkMode = saved; }
};

// A selection of one stitched and one unstitched embroidery object, two closed curves, a hidden
// open curve and a locked guide line; an image stays unselected.
struct QueryDesign {
    CNrvStyle s;
    KeptRun* add(int type, int kind, int selected)
    {
        auto* o = new KeptRun(&s, Row(2), type, kind);
        o->SetNumber(++s.m_nLastObjectId);
        o->SetSelected(selected);
        // Objects other than embroidery are marked as not generated, so stitched is the only one
        // left that counts as having stitches once the constructor below clears unstitched.
        if (kind != PRIM_KIND_EMBROIDERY) o->SetGenerated(0);
        s.m_listObject.AddTail(o);
        return o;
    }
    // Members are initialised in the order they are declared, and add uses s, so s must stay above
    // these lines. The same order decides the object numbers and the list order; the constructor
    // body changes flags only after all objects exist.
    KeptRun* stitched = add(15, PRIM_KIND_EMBROIDERY, 1);
    KeptRun* unstitched = add(14, PRIM_KIND_EMBROIDERY, 1);
    KeptRun* v1 = add(26, PRIM_KIND_VECTOR, 1);
    KeptRun* v2 = add(26, PRIM_KIND_VECTOR, 1);
    KeptRun* hidden = add(25, PRIM_KIND_VECTOR, 1);
    KeptRun* image = add(27, PRIM_KIND_IMAGE, 0);
    KeptRun* guide = add(29, PRIM_KIND_GUIDELINE, 1);
    QueryDesign()
    {
        unstitched->SetGenerated(0);
        hidden->SetVisible(0);
        guide->SetLocked(1);
    }
};

}  // namespace

TEST(StyleQueries, AnswersFollowTheSelectionAndTheWorkMode)
{
    QueryDesign d;
    struct Case {
        const char* name;
        // The design is passed as const, and auto& in the lambdas keeps that, so a query added to
        // the table must be a const method.
        std::function<int(const CNrvStyle&)> query;
        int select, reshape, stitchEdit;
    };
    // The three numbers are the answers in modes 100, 101 and 102. In mode 100 the generate state
    // is 2 because a stitched and an unstitched object are both selected. The curve count is 2
    // because the hidden curve is left out. HasSingleImage gives 1 for an image that is not
    // selected, while HasSingleImageSelected gives 0 for it.
    const std::vector<Case> cases = {
        {"GetGenerateState", [](auto& s) { return s.GetGenerateState(); }, 2, 0, 0},
        {"HasEditableSelection", [](auto& s) { return s.HasEditableSelection(); }, 1, 0, 0},
        {"HasEditableStitchedSelection", [](auto& s) { return s.HasEditableStitchedSelection(); }, 1, 1, 0},
        {"HasTwoVectorsSelected", [](auto& s) { return s.HasTwoVectorsSelected(); }, 0, 0, 0},
        {"HasSelectedVector", [](auto& s) { return s.HasSelectedVector(); }, 1, 0, 0},
        {"HasSingleClosedCurveSelected", [](auto& s) { return s.HasSingleClosedCurveSelected(); }, 0, 0, 0},
        {"CountSelectedVectorCurves", [](auto& s) { return s.CountSelectedVectorCurves(); }, 2, 0, 0},
        {"HasSingleStitchedSelected", [](auto& s) { return s.HasSingleStitchedSelected(); }, 1, 0, 0},
        {"HasTwoStitchedSelected", [](auto& s) { return s.HasTwoStitchedSelected(); }, 0, 0, 0},
        {"CanConvertToCentreInput", [](auto& s) { return s.CanConvertToCentreInput(); }, 1, 0, 0},
        {"CanConvertToManualStitch", [](auto& s) { return s.CanConvertToManualStitch(); }, 0, 0, 0},
        {"HasSelectedEmbroideryObject", [](auto& s) { return s.HasSelectedEmbroideryObject(); }, 1, 1, 1},
        {"HasHiddenSelected", [](auto& s) { return s.HasHiddenSelected(); }, 1, 1, 1},
        {"HasLockedSelectedGuideLine", [](auto& s) { return s.HasLockedSelectedGuideLine(); }, 1, 1, 1},
        {"HasUnlockedSelectedGuideLine", [](auto& s) { return s.HasUnlockedSelectedGuideLine(); }, 0, 0, 0},
        {"HasSingleImage", [](auto& s) { return s.HasSingleImage(); }, 1, 1, 1},
        {"HasSingleImageSelected", [](auto& s) { return s.HasSingleImageSelected(); }, 0, 0, 0},
        {"CanGroupSelection", [](auto& s) { return s.CanGroupSelection(); }, 1, 1, 1},
        {"CanMakeMotifPattern", [](auto& s) { return s.CanMakeMotifPattern(); }, 1, 1, 1},
        {"HasStitchedObject", [](auto& s) { return s.HasStitchedObject(); }, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto [mode, expected] : {std::pair{100, c.select}, std::pair{101, c.reshape}, std::pair{102, c.stitchEdit}}) {
            WorkMode m(mode);
            EXPECT_EQ(c.query(d.s), expected) << "work mode " << mode;
        }
    }
}

TEST(StyleQueries, ShapeBooleansNeedExactlyTwoVisibleVectors)
{
    WorkMode m(100);
    QueryDesign d;
    d.stitched->SetSelected(0);
    d.unstitched->SetSelected(0);
    // The hidden third vector is not counted.
    EXPECT_EQ(d.s.HasTwoVectorsSelected(), 1);
    d.hidden->SetVisible(1);
    // Three visible vectors are as wrong as one: the query wants exactly two, and the stitched
    // object selected further down beside two vectors spoils it as well.
    EXPECT_EQ(d.s.HasTwoVectorsSelected(), 0);
    d.hidden->SetVisible(0);
    d.stitched->SetSelected(1);
    EXPECT_EQ(d.s.HasTwoVectorsSelected(), 0);

    // One selected object: manual stitch and offset take it by its type.
    for (KeptRun* o : {d.unstitched, d.v1, d.v2, d.hidden, d.guide}) o->SetSelected(0);
    EXPECT_EQ(d.s.CanConvertToManualStitch(), 0);  // a manual-stitch object
    EXPECT_EQ(d.s.CanOffsetSelection(), 0);
    d.stitched->SetSelected(0);
    d.unstitched->SetSelected(1);
    EXPECT_EQ(d.s.CanConvertToManualStitch(), 1);
    EXPECT_EQ(d.s.CanOffsetSelection(), 1);
}

TEST(StyleQueries, FillHolesNeedsOneSelectedComplexFillWithHoles)
{
    CNrvStyle s;
    auto box = [](int l, int t, int r, int b) {
        auto* line = new CComplexline;
        line->m_bClosed = 1;
        for (CTPoint p : {CTPoint(l, t), CTPoint(r, t), CTPoint(r, b), CTPoint(l, b)}) line->m_listPoint.AddTail(p);
        line->m_rcBound = CRect(l, t, r, b);
        return line;
    };
    auto add = [&](int holes) {
        CObList lines;
        lines.AddTail(box(O, O, O + 1000, O + 1000));
        // The first line is the outer box and later ones are holes inside it. Two holes span 100
        // to 300 and 400 to 600, so they do not touch each other or the outer edge at 1000.
        for (int i = 0; i < holes; ++i) lines.AddTail(box(O + 100 + 300 * i, O + 100, O + 300 + 300 * i, O + 300));
        auto* c = new CNrvPComplex(&s, lines, 0);
        c->SetNumber(++s.m_nLastObjectId);
        c->SetSelected(1);
        s.m_listObject.AddTail(c);
        return c;
    };
    CNrvPComplex* holed = add(1);
    EXPECT_EQ(s.CanFillHoles(), 1);
    CNrvPComplex* plain = add(0);
    EXPECT_EQ(s.CanFillHoles(), 1);  // a plain fill beside the holed one is not counted
    plain->SetSelected(0);
    CNrvPComplex* other = add(2);
    // Two selected fills with holes leave no single candidate, so the answer is 0 even though
    // either alone would do.
    EXPECT_EQ(s.CanFillHoles(), 0);
    other->SetSelected(0);
    holed->SetLocked(1);
    // Only holed is still selected here, so the lock alone turns the answer to 0.
    EXPECT_EQ(s.CanFillHoles(), 0);
    holed->SetLocked(0);
    holed->SetSelected(0);
    add(0);
    EXPECT_EQ(s.CanFillHoles(), 0);
}

TEST(StyleQueries, SplitTextNeedsOneSelectedEditableTextOfTwoCharactersOrMore)
{
    using namespace lettertest;
    CNrvStyle s;
    EXPECT_EQ(s.CanSplitSelectedText(), 0);
    auto add = [&](const wchar_t* text) {
        auto baseline = Points({CTPoint(O, O), CTPoint(O + 5000, O)});
        auto* t = new CNrvPLetter(&s, text, baseline, nullptr);
        t->SetNumber(++s.m_nLastObjectId);
        t->SetSelected(1);
        s.m_listObject.AddTail(t);
        return t;
    };
    // This text stays selected to the end of the test but never counts as a candidate, so the
    // later answers depend only on the two longer texts.
    CNrvPLetter* one = add(L"A");
    EXPECT_EQ(s.CanSplitSelectedText(), 0);  // a single character has nothing to split
    CNrvPLetter* two = add(L"AB");
    EXPECT_EQ(s.CanSplitSelectedText(), 1);
    CNrvPLetter* other = add(L"CD");
    EXPECT_EQ(s.CanSplitSelectedText(), 0);  // two candidates
    other->SetLocked(1);
    EXPECT_EQ(s.CanSplitSelectedText(), 1);
    // With other locked and two hidden, every selected text fails a different condition: too
    // short, locked or not visible.
    two->SetVisible(0);
    EXPECT_EQ(s.CanSplitSelectedText(), 0);
    (void)one;
}
