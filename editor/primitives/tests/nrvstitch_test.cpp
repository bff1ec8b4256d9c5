/*
 * Checks a stitch list on its own: the bytes it archives, reversal, the transfer of codes between
 * lists, the ways of copying it, and the edits made on selected stitches. Small helpers build
 * stitches and lists, write expected archive bytes by hand, and flatten a list into a vector so
 * that results can be compared by index. Positions are mostly given relative to one origin, and
 * the tests read x back relative to it. Each test builds its own lists, so the tests share no
 * state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/nrvstyle.h"
#include "primitives/nrvstitch.h"

namespace {

// Xs subtracts this again, so expected positions read as small offsets and may be negative.
constexpr int O = 6000000;  // design origin

using Bytes = std::vector<BYTE>;
// Low byte first, so 0x1234 becomes 34 12. Expected bytes are put together here without Serialize,
// otherwise a wrong layout would agree with itself.
void PutW(Bytes& b, WORD v) { b.push_back(v & 0xFF); b.push_back(v >> 8); }
// Negative coordinates go through a cast to DWORD: -2 becomes FE FF FF FF.
void PutD(Bytes& b, DWORD v) { for (int i = 0; i < 4; ++i) b.push_back((BYTE)(v >> (8 * i))); }

// The archive is closed before the file's bytes are read, because a CArchive may still hold
// written data in its buffer until then.
Bytes Store(CNrvStitch& st)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        st.Serialize(ar);
        ar.Close();
    }
    return f.Data();
}

// An exception thrown by Serialize passes through to the caller, which the refusal test relies on.
void Load(const Bytes& bytes, CNrvStitch& st)
{
    CMemFile f(bytes.data(), (UINT)bytes.size());
    CArchive ar(&f, CArchive::load);
    st.Serialize(ar);
}

// Kind 1 is also what CStitchPos gives itself when built from coordinates alone, as the
// hand-written records in the archive test show.
CStitchPos St(int x, int y, BYTE func = 0, BYTE attr = 0, BYTE kind = 1)
{
    CStitchPos s(x, y);
    s.nFuncCode = func;
    s.nAttrCode = attr;
    s.nStitchKind = kind;
    return s;
}

// Appends without clearing, so a test can call it again to grow the same list.
void Fill(CNrvStitch& st, std::initializer_list<CStitchPos> stitches)
{
    for (const CStitchPos& s : stitches) st.m_listStitch.AddTail(s);
}

// Stitches at the origin and span units right of it, with a selected one halfway.
void ThreeWithMiddleSelected(CNrvStitch& st, int span)
{
    CStitchPos mid(O + span / 2, O);
    mid.bSelected = 1;
    Fill(st, {St(O, O), mid, St(O + span, O)});
}

// Returns copies in list order; later changes to the list do not show in the vector.
std::vector<CStitchPos> All(const CNrvStitch& st)
{
    std::vector<CStitchPos> v;
    for (POSITION p = st.m_listStitch.GetHeadPosition(); p;) v.push_back(st.m_listStitch.GetNext(p));
    return v;
}

std::vector<int> Xs(const CNrvStitch& st)
{
    std::vector<int> v;
    for (const CStitchPos& s : All(st)) v.push_back(s.x - O);
    return v;
}

}  // namespace

TEST(NrvStitch, ArchiveIsVersionColourCountAndRawRecords)
{
    CNrvStitch st;
    st.SetColorIndex(5);
    // The fields get values that differ from each other where possible, so that two swapped fields
    // show up in the bytes.
    CStitchPos a(O, -2);
    a.nEmbedObject = 0x1234; a.nStitchType = 3; a.bSelected = 1; a.nFuncCode = 8; a.nAttrCode = 23;
    a.nStitchKind = 2; a.nNeedle = 7; a.bFirst = 1;
    CStitchPos b(1, 2);
    CStitchPos c(0x01020304, 5);
    c.bLast = 1;
    Fill(st, {a, b, c});

    Bytes want;
    PutD(want, 0);      // version
    PutD(want, 5);      // colour index
    PutW(want, 3);      // count
    PutD(want, O); PutD(want, (DWORD)-2); PutW(want, 0x1234);
    // In order: type, selected, function code, attribute code, kind, needle, first flag, last
    // flag, then two zero bytes that fill the record up to 20.
    for (BYTE v : {3, 1, 8, 23, 2, 7, 1, 0, 0, 0}) want.push_back(v);
    PutD(want, 1); PutD(want, 2); PutW(want, 0);
    for (BYTE v : {0, 0, 0, 0, 1, 0, 0, 0, 0, 0}) want.push_back(v);
    PutD(want, 0x01020304); PutD(want, 5); PutW(want, 0);
    for (BYTE v : {0, 0, 0, 0, 1, 0, 0, 1, 0, 0}) want.push_back(v);
    // Header 4 + 4 + 2 = 10 bytes, plus three records of 4 + 4 + 2 + 10 = 20 bytes each.
    ASSERT_EQ(want.size(), 70u);
    EXPECT_EQ(Store(st), want);

    // Loading appends to what the list holds.
    CNrvStitch back;
    // This stitch must remain at index 0, with the loaded ones at 1 to 3, while the colour index
    // is replaced.
    Fill(back, {St(9, 9)});
    Load(want, back);
    EXPECT_EQ(back.m_nColorIndex, 5);
    const std::vector<CStitchPos> got = All(back);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[1], a);
    EXPECT_EQ(got[2], b);
    EXPECT_EQ(got[3], c);
}

TEST(NrvStitch, UnknownVersionOrShortListLoadsNothing)
{
    // A complete header with no records, so the version number alone has to cause the refusal.
    Bytes v1;
    PutD(v1, 1); PutD(v1, 5); PutW(v1, 0);
    Bytes shortList;
    // The count promises two records, 40 bytes, but 30 follow. The first record can be read in
    // full, and still nothing of it may end up in the list.
    PutD(shortList, 0); PutD(shortList, 5); PutW(shortList, 2);
    for (int i = 0; i < 30; ++i) shortList.push_back(0);  // one and a half records

    for (const Bytes& bytes : {v1, shortList}) {
        CNrvStitch st;
        st.SetColorIndex(2);
        Fill(st, {St(1, 1)});
        bool refused = false;
        try {
            Load(bytes, st);
        } catch (CArchiveException* e) {
            refused = true;
            // MFC exceptions are caught by pointer, and the handler has to release them.
            e->Delete();
        }
        EXPECT_TRUE(refused);
        // Colour and stitches are as before the load, so a refused archive leaves the list usable.
        EXPECT_EQ(st.m_nColorIndex, 2);
        EXPECT_EQ(st.m_listStitch.GetCount(), 1);
    }
}

TEST(NrvStitch, ReverseMovesTheEndFlagsAndKeepsTheMiddle)
{
    CNrvStitch st;
    CStitchPos a(1, 0), m(2, 0), z(3, 0);
    a.bFirst = 1;
    m.bFirst = 1; m.bLast = 1;  // a middle stitch keeps whatever it carries
    z.bLast = 1;
    Fill(st, {a, m, z});
    st.Reverse();
    const std::vector<CStitchPos> v = All(st);
    ASSERT_EQ(v.size(), 3u);
    // The old tail carried last = 1 and first = 0; as the new head it has the two exchanged. The
    // old head changes the same way at the other end.
    EXPECT_EQ(v[0].x, 3); EXPECT_EQ(v[0].bFirst, 1); EXPECT_EQ(v[0].bLast, 0);
    EXPECT_EQ(v[1].x, 2); EXPECT_EQ(v[1].bFirst, 1); EXPECT_EQ(v[1].bLast, 1);
    EXPECT_EQ(v[2].x, 1); EXPECT_EQ(v[2].bFirst, 0); EXPECT_EQ(v[2].bLast, 1);

    // A single stitch is head and tail at once, yet its flags are exchanged one time. Doing it
    // once per end would give back the original flags.
    CNrvStitch one;
    CStitchPos s(5, 5);
    s.bLast = 1;
    Fill(one, {s});
    one.Reverse();
    EXPECT_EQ(one.m_listStitch.GetHead().bFirst, 1);
    EXPECT_EQ(one.m_listStitch.GetHead().bLast, 0);
}

TEST(NrvStitch, TransferPlacesCodesProportionally)
{
    // Positions scale by 7/10 and are cut to whole numbers: the tenth stitch gives 7, the fifth
    // gives 3.5 and so 3.
    CNrvStitch old, fresh;
    for (int i = 0; i < 10; ++i) old.m_listStitch.AddTail(St(i, 0));
    for (int i = 0; i < 7; ++i) fresh.m_listStitch.AddTail(St(i, 0));
    CStitchPos& tenth = old.m_listStitch.GetTail();
    tenth.nFuncCode = 8; tenth.nNeedle = 3; tenth.nAttrCode = 23;  // attribute lands at 7 = m: dropped
    old.m_listStitch.GetAt(old.m_listStitch.FindIndex(4)).nAttrCode = 23;  // stitch 5: 3.5 -> 3

    // A function code and an attribute both arrive, yet the result is 1, so it does not count the
    // codes moved.
    EXPECT_EQ(fresh.TransferFunctionCodes(old), 1);
    const std::vector<CStitchPos> v = All(fresh);
    // The function code from position 7 sits on the last stitch, index 6, whereas an attribute
    // uses its position as the index: 3 goes to index 3, and 7 would be past the end.
    EXPECT_EQ(v[6].nFuncCode, 8);
    EXPECT_EQ(v[6].nNeedle, 3);
    EXPECT_EQ(v[6].nAttrCode, 0);
    EXPECT_EQ(v[3].nAttrCode, 23);
    // Counts stitches with either code, to show that none besides indices 3 and 6 was touched.
    int coded = 0;
    for (const CStitchPos& s : v) coded += s.nFuncCode != 0 || s.nAttrCode != 0;
    EXPECT_EQ(coded, 2);
}

TEST(NrvStitch, TransferLeavesConnectionTrimAndSequinCodesBehind)
{
    CNrvStitch old, fresh;
    // Four function codes and eight attributes make twelve stitches, the same number as in the new
    // list, so the scale is one to one.
    const BYTE funcs[] = {11, 12, 19, 20};
    const BYTE attrs[] = {25, 26, 27, 30, 44, 55, 70, 200};
    for (BYTE f : funcs) old.m_listStitch.AddTail(St(0, 0, f));
    for (BYTE a : attrs) old.m_listStitch.AddTail(St(0, 0, 0, a));
    for (int i = 0; i < 12; ++i) fresh.m_listStitch.AddTail(St(i, 0));
    EXPECT_EQ(fresh.TransferFunctionCodes(old), 0);
    for (const CStitchPos& s : All(fresh)) EXPECT_TRUE(s.nFuncCode == 0 && s.nAttrCode == 0);

    // Into an empty list nothing happens.
    CNrvStitch codes, empty;
    codes.m_listStitch.AddTail(St(0, 0, 15));
    EXPECT_EQ(empty.TransferFunctionCodes(codes), 0);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(NrvStitch, CopiesAndAssignment)
{
    CNrvStyle style;
    CNrvStitch src;
    // Visible is set to 0 against a default of 1, so that the checks can tell a copied flag from
    // one left alone.
    src.SetColorIndex(4); src.SetSelected(1); src.SetLocked(1); src.SetVisible(0); src.SetDocument(&style);
    CStitchPos s(1, 2);
    s.bSelected = 1;
    Fill(src, {s, St(3, 4)});

    CNrvStitch assigned;
    // Assignment has to replace this stitch, which is why the count below is 2 and not 3.
    Fill(assigned, {St(7, 7)});
    assigned = src;
    EXPECT_EQ(assigned.m_nColorIndex, 4);
    EXPECT_EQ(assigned.m_bLocked, 1);
    EXPECT_EQ(assigned.m_bVisible, 1);  // not copied
    EXPECT_EQ(assigned.m_pStyle, &style);
    ASSERT_EQ(assigned.m_listStitch.GetCount(), 2);
    // Assignment copies the stitches but drops their selection.
    EXPECT_EQ(assigned.m_listStitch.GetHead().bSelected, 0);

    CNrvStitch appended;
    Fill(appended, {St(7, 7)});
    appended.CopyFrom(src);
    ASSERT_EQ(appended.m_listStitch.GetCount(), 3);
    // CopyFrom keeps the old stitch at index 0 and, unlike assignment, brings the selection of the
    // copied stitches along.
    EXPECT_EQ(All(appended)[1].bSelected, 1);

    // A copy starts with the default tables, for the owner to set its own.
    CSequinInfo sequins[SEQUIN_DEVICE_COUNT];
    sequins[0].m_nSize = 1234;
    src.SetSequinInfos(sequins);
    EXPECT_EQ(src.m_SequinInfo[0].m_nSize, 1234);
    CNrvStitch copy(src);
    EXPECT_EQ(copy.m_SequinInfo[0].m_nSize, 300);
    EXPECT_EQ(copy.m_SequinInfo[0].m_nTransparency, 0);
    EXPECT_EQ(copy.m_BeadInfo[14].m_clrColor, 0x7ECCFFu);
    // The copy constructor differs from assignment here: the lock is left behind, while the
    // visible and selected flags are taken over.
    EXPECT_EQ(copy.m_bLocked, 0);
    EXPECT_EQ(copy.m_bVisible, 0);
    EXPECT_EQ(copy.m_bSelected, 1);
    EXPECT_EQ(copy.m_listStitch.GetCount(), 2);

    // Assigning a list to itself keeps its stitches, deselected.
    CNrvStitch& alias = src;
    // Source and target are the same list, so clearing the target before reading the source would
    // lose the stitches.
    src = alias;
    ASSERT_EQ(src.m_listStitch.GetCount(), 2);
    EXPECT_EQ(src.m_listStitch.GetHead().bSelected, 0);

    src.Reset();
    EXPECT_TRUE(src.IsEmpty());
    EXPECT_EQ(src.m_nColorIndex, 0);
    EXPECT_EQ(src.m_bSelected, 0);
}

// ---- Editing ------------------------------------------------------------------------------

TEST(NrvStitchEdit, DeleteRefillsTheGapWithJumps)
{
    // Removing the stitch at 15000 leaves a gap of 30000. With no design bound it is cut into five
    // parts of 6000, which takes four new stitches of kind 2.
    CNrvStitch st;
    ThreeWithMiddleSelected(st, 30000);
    RECT rc{};
    EXPECT_EQ(st.DeleteSelected(rc), 1);
    EXPECT_EQ(Xs(st), (std::vector<int>{0, 6000, 12000, 18000, 24000, 30000}));
    const std::vector<CStitchPos> v = All(st);
    for (size_t i = 1; i + 1 < v.size(); ++i) EXPECT_EQ(v[i].nStitchKind, 2);
    // The stitches were built without end flags; the deletion sets them on the new ends.
    EXPECT_EQ(v.front().bFirst, 1);
    EXPECT_EQ(v.back().bLast, 1);
    // The rectangle covers the deleted stitch, not the refilled gap. A single point becomes one
    // unit wide and high.
    EXPECT_EQ(CRect(rc), CRect(O + 15000, O, O + 15001, O + 1));

    // A list bound to a design takes its maximum jump: 14.5 mm gives three parts.
    CNrvStyle style;
    // Hundredths of a millimetre against coordinates in thousandths: 1450 means 14500 units, and
    // 30000 / 14500 = 2.07 is rounded up to three parts.
    style.m_nMachMaxJump = 1450;
    CNrvStitch bound;
    bound.SetDocument(&style);
    ThreeWithMiddleSelected(bound, 30000);
    bound.DeleteSelected(rc);
    EXPECT_EQ(Xs(bound), (std::vector<int>{0, 10000, 20000, 30000}));
}

TEST(NrvStitchEdit, DeleteEverythingOrNothing)
{
    CNrvStitch st;
    Fill(st, {St(1, 1), St(2, 2)});
    // These values show that the rectangle is not written when nothing is selected.
    RECT rc{7, 7, 7, 7};
    EXPECT_EQ(st.DeleteSelected(rc), 0);
    EXPECT_EQ(rc.left, 7);
    // GetNext returns a reference on a non-const list, so this marks the stitches in the list
    // itself.
    for (POSITION p = st.m_listStitch.GetHeadPosition(); p;) st.m_listStitch.GetNext(p).bSelected = 1;
    EXPECT_EQ(st.DeleteSelected(rc), 1);
    EXPECT_TRUE(st.IsEmpty());
}

TEST(NrvStitchEdit, SelectionRectanglesAndCodes)
{
    CNrvStitch st;
    // Selected beforehand and outside the rectangle used below: it must stay selected but not
    // enlarge the returned area.
    CStitchPos earlier = St(O - 5000, O, 0, 30);
    earlier.bSelected = 1;
    Fill(st, {earlier, St(O, O, 0, 31), St(O + 100, O, 0, 5)});
    // Right and bottom edges are outside: only the stitch at the origin is taken.
    EXPECT_EQ(st.SelectInRect(CRect(O - 10, O - 10, O + 100, O + 10)), CRect(O - 250, O - 250, O + 251, O + 251));
    // A rectangle that hits nothing gives an empty result and keeps the earlier selection, as the
    // attribute change further down shows.
    EXPECT_EQ(st.SelectInRect(CRect(0, 0, 10, 10)), CRect(0, 0, 0, 0));

    st.m_listStitch.GetTail().bSelected = 1;
    st.SetSelectedAttribute(40);
    std::vector<CStitchPos> v = All(st);
    EXPECT_EQ(v[0].nAttrCode, 40);
    EXPECT_EQ(v[1].nAttrCode, 40);
    EXPECT_EQ(v[2].nAttrCode, 5);  // not a sequin or bead code

    // Runs from the smallest to the largest selected coordinate, -5000 to 100. The height would be
    // 0, so it is made one unit.
    EXPECT_EQ(st.ClearSelection(), CRect(O - 5000, O, O + 100, O + 1));
    for (const CStitchPos& s : All(st)) EXPECT_EQ(s.bSelected, 0);
    EXPECT_EQ(st.ClearSelection(), CRect(0, 0, 0, 0));
}

TEST(NrvStitchEdit, MoveRefillsBothSides)
{
    CNrvStitch st;
    ThreeWithMiddleSelected(st, 2000);
    RECT rc{};
    EXPECT_EQ(st.MoveSelected(0, 30000, rc), 1);
    // Covers the old and the new place of the stitch, since both need redrawing.
    EXPECT_EQ(CRect(rc), CRect(O + 1000, O, O + 1001, O + 30000));
    const std::vector<CStitchPos> v = All(st);
    // sqrt(1000^2 + 30000^2) = 30017: five parts, four jumps on each side.
    ASSERT_EQ(v.size(), 11u);
    EXPECT_EQ(v[5].y, O + 30000);
    EXPECT_EQ(v[5].bSelected, 1);
    for (size_t i : {1u, 2u, 3u, 4u, 6u, 7u, 8u, 9u}) EXPECT_EQ(v[i].nStitchKind, 2) << i;
    // The fill stitches run in sewing order, up to the moved stitch and down again.
    for (size_t i = 1; i <= 5; ++i) EXPECT_GT(v[i].y, v[i - 1].y);
    for (size_t i = 6; i <= 10; ++i) EXPECT_LT(v[i].y, v[i - 1].y);

    CNrvStitch none;
    Fill(none, {St(1, 1)});
    EXPECT_EQ(none.MoveSelected(5, 5, rc), 0);
    EXPECT_EQ(none.m_listStitch.GetHead().x, 1);
}

TEST(NrvStitchEdit, RemoveShortStitches)
{
    // The result is 1 where a stitch goes and 0 where the list stays as it was. The first and last
    // stitch survive in each case.
    struct Case {
        const char* name;
        std::vector<CStitchPos> in;
        int result;
        std::vector<int> xs;  // origin-relative x of what is left
    };
    // A non-zero nEmbedObject is what makes this stitch a marker.
    CStitchPos marker = St(O + 1, O);
    marker.nEmbedObject = 4;
    const std::vector<Case> cases = {
        {"two plain stay", {St(O, O), St(O + 1, O)}, 0, {0, 1}},
        {"three plain lose the middle", {St(O, O), St(O + 1, O), St(O + 2, O)}, 1, {0, 2}},
        {"the plain one next to a colour change goes",
         {St(O, O), St(O + 3000, O), St(O + 3001, O, 8), St(O + 6000, O)}, 1, {0, 3001, 6000}},
        {"two coded stitches stay",
         {St(O, O), St(O + 3000, O, 8), St(O + 3001, O, 0, 25), St(O + 6000, O)}, 0, {0, 3000, 3001, 6000}},
        {"a marker stays", {St(O - 3000, O), St(O, O), marker, St(O + 3000, O)}, 0, {-3000, 0, 1, 3000}},
        {"on a straight line the earlier one goes",
         {St(O - 1000, O), St(O, O), St(O + 1, O), St(O + 1000, O)}, 1, {-1000, 1, 1000}},
        {"at a sharp turn the later one goes",
         {St(O + 1000, O + 10), St(O, O), St(O + 1, O), St(O + 1000, O)}, 1, {1000, 0, 1000}},
        {"a gap left behind gets a middle jump", {St(O, O), St(O + 1, O), St(O + 20001, O)}, 1, {0, 10000, 20001}},
    };
    for (const Case& c : cases) {
        CNrvStitch st;
        for (const CStitchPos& s : c.in) st.m_listStitch.AddTail(s);
        // The limit is 10 and the close pairs are 1 apart, so they count as short while the other
        // distances do not.
        EXPECT_EQ(st.RemoveShortStitches(10), c.result) << c.name;
        EXPECT_EQ(Xs(st), c.xs) << c.name;
    }
}

TEST(NrvStitchEdit, InsertCodeBetweenEveryTwoStitches)
{
    // Each row gives a code and the fields expected on the new stitch: some codes go into the
    // function code, some into the attribute, and others only choose the kind. The given needle 6
    // is used for code 8 alone.
    struct Row { int code; BYTE func, attr, kind, needle; };
    const Row rows[] = {
        {4, 0, 0, 4, 0},   {8, 8, 0, 1, 6},   {9, 9, 0, 1, 0},   {10, 10, 0, 1, 0}, {15, 15, 0, 1, 0},
        {25, 0, 25, 1, 0}, {30, 0, 30, 1, 0}, {33, 0, 33, 1, 0}, {45, 0, 45, 1, 0}, {55, 0, 55, 1, 0},
        {2, 0, 0, 2, 0},   {5, 0, 0, 2, 0},   {34, 0, 0, 2, 0},
    };
    for (const Row& r : rows) {
        CNrvStitch st;
        Fill(st, {St(0, 0), St(3, -3), St(10, 10, 8), St(20, 10)});
        st.InsertCodeBetween(r.code, 6);
        const std::vector<CStitchPos> v = All(st);
        // Four stitches have three gaps, so new stitches sit at the odd indices 1, 3 and 5.
        ASSERT_EQ(v.size(), 7u) << r.code;
        EXPECT_EQ(v[1].x, 1);  // halves towards zero
        EXPECT_EQ(v[1].y, -1);
        EXPECT_EQ(v[2].x, 3);
        EXPECT_EQ(v[3].x, 6);
        for (size_t i : {1u, 3u, 5u}) {
            EXPECT_EQ(v[i].nFuncCode, r.func) << r.code;
            EXPECT_EQ(v[i].nAttrCode, r.attr) << r.code;
            EXPECT_EQ(v[i].nStitchKind, r.kind) << r.code;
            EXPECT_EQ(v[i].nNeedle, r.needle) << r.code;
        }
    }
}

TEST(NrvStitchEdit, RenumberNeedlesSkipsOnlyTheMissingOne)
{
    CNrvStitch st;
    CStitchPos a = St(0, 0, 8), b = St(1, 0, 8), c = St(2, 0, 8), plain = St(3, 0);
    // Needle 7 is not in the order below. The plain stitch has needle 5, which is, but carries no
    // function code, so it is not renumbered.
    a.nNeedle = 2; b.nNeedle = 7; c.nNeedle = 9; plain.nNeedle = 5;
    Fill(st, {a, b, c, plain});
    // A needle becomes its place in this list, counted from 0: 5 gives 0, 2 gives 1 and 9 gives 2.
    CList<int, int> order;
    for (int n : {5, 2, 9}) order.AddTail(n);
    st.RenumberNeedles(order);
    const std::vector<CStitchPos> v = All(st);
    EXPECT_EQ(v[0].nNeedle, 1);
    EXPECT_EQ(v[1].nNeedle, 7);
    EXPECT_EQ(v[2].nNeedle, 2);
    EXPECT_EQ(v[3].nNeedle, 5);
}

TEST(NrvStitchEdit, InPolygonAndJumps)
{
    float xs[] = {0, 100, 100, 0}, ys[] = {0, 0, 100, 100};
    CNrvStitch st;
    // An empty list counts as inside any polygon and as having no jump.
    EXPECT_EQ(st.IsInPolygon(4, xs, ys), 1);
    EXPECT_EQ(st.HasJump(), 0);
    Fill(st, {St(10, 10), St(50, 50, 0, 0, 3)});
    EXPECT_EQ(st.IsInPolygon(4, xs, ys), 1);
    EXPECT_EQ(st.HasJump(), 1);
    // One stitch outside is enough for the whole list to count as outside.
    Fill(st, {St(150, 50)});
    EXPECT_EQ(st.IsInPolygon(4, xs, ys), 0);
}
