// Selection commands over the draw order, and the reshape tool's stepping.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "model/nrvstyle.h"
#include "model/tests/style_test_support.h"
#include "primitives/group.h"

using namespace modeltest;

namespace {

// Draw order: the image, the vector, then the stitched runs r1, r2, r3 in chain order.
struct Design {
    CNrvStyle s;
    KeptRun* image;
    KeptRun* vector;
    KeptRun* r1;
    KeptRun* r2;
    KeptRun* r3;
    KeptRun* guide;
    std::vector<KeptRun*> all;

    Design()
    {
        r1 = Append(s, Row(2));
        r2 = Append(s, Row(2, O + 1000));
        r3 = Append(s, Row(2, O + 2000));
        auto add = [&](int kind) {
            auto* o = new KeptRun(&s, Row(2, O - 5000), 0, kind);
            s.AddObject(o);
            return o;
        };
        vector = add(PRIM_KIND_VECTOR);
        image = add(PRIM_KIND_IMAGE);
        guide = add(PRIM_KIND_GUIDELINE);
        all = {image, vector, r1, r2, r3};
        s.m_bShowVector = 1;
        s.m_bShowPicture = 1;
    }
    // One letter per object of the draw order: upper case while selected.
    std::string Selected() const
    {
        std::string out;
        const char* names = "ivabc";
        for (size_t i = 0; i < all.size(); ++i) out += all[i]->IsSelected() ? (char)toupper(names[i]) : names[i];
        return out;
    }
    void Select(const std::string& pattern)
    {
        s.DeselectAll();
        for (size_t i = 0; i < all.size(); ++i) all[i]->SetSelected(isupper(pattern[i]) ? 1 : 0);
    }
};

}  // namespace

TEST(SelectCommands, StepsAndExtensionsAlongTheDrawOrder)
{
    enum Op { NEXT, PREV, EXT_NEXT, EXT_PREV };
    struct Case {
        Op op;
        const char* before;
        int result;
        const char* after;
    };
    const Case cases[] = {
        {EXT_NEXT, "ivabc", 1, "Ivabc"},  // images come first
        {EXT_PREV, "ivabc", 1, "ivabC"},
        {NEXT, "ivabc", 1, "Ivabc"},
        {PREV, "ivabc", 1, "ivabC"},
        {NEXT, "ivAbc", 1, "ivaBc"},
        {PREV, "ivAbc", 1, "iVabc"},
        {NEXT, "ivabC", 0, "ivabC"},  // no wrap-around
        {PREV, "Ivabc", 0, "Ivabc"},
        {NEXT, "iVAbc", 0, "iVAbc"},  // two selected
        {EXT_NEXT, "iVaBc", 1, "iVaBC"},
        {EXT_PREV, "ivaBC", 1, "ivABC"},
        {EXT_NEXT, "ivabC", 0, "ivabC"},
        {EXT_PREV, "Ivabc", 0, "Ivabc"},
    };
    for (const Case& c : cases) {
        Design d;
        d.Select(c.before);
        int r = 0;
        switch (c.op) {
        case NEXT: r = d.s.SelectNext(); break;
        case PREV: r = d.s.SelectPrevious(); break;
        case EXT_NEXT: r = d.s.ExtendSelectionToNext(); break;
        case EXT_PREV: r = d.s.ExtendSelectionToPrevious(); break;
        }
        EXPECT_EQ(r, c.result) << c.op << " " << c.before;
        EXPECT_EQ(d.Selected(), c.after) << c.op << " " << c.before;
        EXPECT_TRUE(d.s.m_listUndo.IsEmpty());
    }

    // Stepping from a group member moves the whole outermost group.
    Design d;
    CObList members;
    members.AddTail(d.r1);
    members.AddTail(d.r2);
    auto* g = new CNrvPGroup(&d.s, members);
    g->SetMembersTopLevel(0);
    d.s.AddObject(g);
    d.Select("iVabc");
    EXPECT_EQ(d.s.SelectNext(), 1);
    EXPECT_EQ(d.Selected(), "ivABc");
    EXPECT_TRUE(g->IsSelected());
}

TEST(SelectCommands, RangesFromTheSelectionToTheClickedObject)
{
    struct Case {
        const char* before;
        int target;  // index into the draw order
        const char* after;
    };
    const Case cases[] = {
        {"ivabc", 2, "ivAbc"},  // nothing selected: the target alone
        {"iVabc", 4, "iVABC"},  // after the selection
        {"ivaBc", 0, "IVABc"},  // before it
        {"iVabC", 2, "iVabC"},  // inside it: nothing new
    };
    for (const Case& c : cases) {
        Design d;
        d.Select(c.before);
        d.s.SelectRangeTo(d.all[c.target]);
        EXPECT_EQ(d.Selected(), c.after) << c.before << " to " << c.target;
    }
    // A guide line lies outside the order: it alone is selected.
    Design d;
    d.Select("iVabc");
    d.s.SelectRangeTo(d.guide);
    EXPECT_EQ(d.Selected(), "iVabc");
    EXPECT_TRUE(d.guide->IsSelected());
}

TEST(SelectCommands, SelectAllAndByColourSkipWhatCannotBeEdited)
{
    Design d;
    d.s.m_bShowVector = 0;
    d.r2->SetLocked(1);
    d.guide->SetSelected(0);
    d.s.SelectAll();
    EXPECT_EQ(d.Selected(), "IvAbC");
    EXPECT_FALSE(d.guide->IsSelected());
    EXPECT_FALSE(CRect(d.s.m_rcSelect).IsRectEmpty());
    // The box holds every selected object, not just the first; the rotate centre is its middle.
    CRect want, r;
    d.image->GetBounds(want);
    for (KeptRun* o : {d.r1, d.r3}) {
        o->GetBounds(r);
        want |= r;
    }
    EXPECT_EQ(CRect(d.s.m_rcSelect), want);
    EXPECT_EQ(d.s.m_ptRotateCentre, want.CenterPoint());

    // Only guide lines: nothing, an empty rectangle and centre (0, 0).
    CNrvStyle s;
    auto* g = new KeptRun(&s, Row(2), 0, PRIM_KIND_GUIDELINE);
    s.AddObject(g);
    s.SelectAll();
    EXPECT_FALSE(g->IsSelected());
    EXPECT_TRUE(CRect(s.m_rcSelect).IsRectEmpty());
    EXPECT_EQ(s.m_ptRotateCentre, CPoint(0, 0));

    Design e;
    e.r1->SetColorIndex(3);
    e.r2->SetColorIndex(5);
    e.r3->SetColorIndex(3);
    e.r3->SetVisible(0);
    e.image->SetSelected(1);
    CList<int, int> colours;
    colours.AddTail(5);
    colours.AddTail(3);
    e.s.SelectByColors(colours);
    EXPECT_EQ(e.Selected(), "ivABc");
}

TEST(SelectCommands, ReshapeStepsSkipLockedAndHiddenObjectsWithoutWrapping)
{
    Design d;
    d.vector->SetLocked(1);
    d.r1->SetVisible(0);
    CNrvPrimitive* out = nullptr;
    EXPECT_EQ(d.s.GetNextEditableInDrawOrder(d.image, &out), 1);
    EXPECT_EQ(out, d.r2);
    EXPECT_EQ(d.s.GetPrevEditableInDrawOrder(d.r2, &out), 1);
    EXPECT_EQ(out, d.image);
    out = nullptr;
    EXPECT_EQ(d.s.GetNextEditableInDrawOrder(d.r3, &out), 0);
    EXPECT_EQ(d.s.GetPrevEditableInDrawOrder(d.image, &out), 0);
    EXPECT_EQ(out, nullptr);
}
