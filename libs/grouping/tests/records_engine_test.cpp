// The column line record, the engine's preparation of the input outlines, and the module state
// behind the three exports.
#include <gtest/gtest.h>

#include <QImage>
#include <functional>

#include "afxgdi.h"
#include "cambrin/group_complex.h"
#include "engine.h"
#include "test_support.h"

using namespace cambrin;
using cambrin_test::Region;
using cambrin_test::Vec;

namespace {

using Bytes = std::vector<BYTE>;

// Archives whatever fn writes into memory and returns the raw bytes. The archive is closed and
// goes out of scope before the file is read, because CArchive buffers its writes and the last ones
// would otherwise be absent from the result.
Bytes Store(const std::function<void(CArchive&)>& fn) {
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        fn(ar);
        ar.Close();
    }
    return f.Data();
}

// Clears the module state when the test scope ends, including when a failed ASSERT returns early,
// so kept engines do not leak into the next test.
struct ModuleReset {
    ~ModuleReset() { g_ClearComplexToTwain(); }
};

}  // namespace

TEST(GroupingRecords, DesignPointsRoundHalfAwayWithTheBias) {
    struct Case {
        double x;
        // The scale is 100, so 12.345 becomes 1234.5 and rounds away from zero to 1235. The two
        // tiny values bracket the bias: 0.4999992 still reaches 1 while 0.4999985 falls to 0.
        int want;
    } cases[] = {{12.345, 1235}, {-12.345, -1235}, {0.004999992, 1}, {0.004999985, 0}, {-0.004999992, -1}, {0, 0}};
    for (const Case& c : cases) {
        const CTPoint p = g_ToDesignPoint(dPOINT(c.x, -c.x, 3, 9));
        EXPECT_EQ(p.x, c.want) << c.x;
        EXPECT_EQ(p.y, -c.want) << c.x;
        EXPECT_EQ(p.nType, 3);
        // The point type is carried over, but the select byte 9 given above comes out as 0.
        EXPECT_EQ(p.bSelect, 0);
    }
    EXPECT_EQ(g_RoundHalfAway(2.5), 3);
    EXPECT_EQ(g_RoundHalfAway(-1.5), -2);
    // Together with the cases above this holds the bias between 8e-7 and 1.1e-6: a larger one
    // would lift 1.4999989 to 2.
    EXPECT_EQ(g_RoundHalfAway(1.4999989), 1);
    // NaN and out-of-range values need defined results, since converting them straight to int is
    // undefined behaviour.
    EXPECT_EQ(g_RoundHalfAway(std::nan("")), 0);
    EXPECT_EQ(g_RoundHalfAway(1e300), INT_MAX);
}

TEST(GroupingRecords, ColumnLineArchivesOnlyItsClass) {
    CTwainline line;
    line.m_listRail1.AddTail(CTPoint(1, 2));
    line.m_listDirection.AddTail(CTPoint(3, 4));
    const Bytes bytes = Store([&](CArchive& ar) { ar << static_cast<CObject*>(&line); });
    // The bytes are the new-class tag FFFF, a 16-bit schema of 0, the name length 10 in
    // little-endian order, and the name. Nothing follows, so the points added to the two lists
    // leave no trace in the stream.
    const Bytes want = {0xFF, 0xFF, 0x00, 0x00, 0x0A, 0x00, 'C', 'T', 'w', 'a', 'i', 'n', 'l', 'i', 'n', 'e'};
    EXPECT_EQ(bytes, want);

    CMemFile f(want.data(), (UINT)want.size());
    CArchive ar(&f, CArchive::load);
    CTwainline* loaded = nullptr;
    ar >> loaded;
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->m_listRail1.IsEmpty() && loaded->m_listRail2.IsEmpty() &&
                loaded->m_listDirection.IsEmpty() && loaded->m_listReserved.IsEmpty());
    // VERSIONABLE_SCHEMA is a flag above the low 16 bits, which is why the schema word in the
    // stream reads 0 although the class carries the flag.
    EXPECT_EQ(RUNTIME_CLASS(CTwainline)->m_wSchema, VERSIONABLE_SCHEMA);
    // An object created by reading a pointer from an archive belongs to the reader.
    delete loaded;
}

TEST(GroupingEngine, InputPointsBecomeLibraryUnitsWithTheirBytes) {
    Region region;
    // Design units are hundredths of a library unit, so 12345 has to arrive as 123.45. The hole
    // flag is set to 1 to show that it does not survive as the line number.
    region.Add({CTPoint(12345, -6789, 3, 7), CTPoint(0, 0), CTPoint(100, 100, 2)}).m_bHole = 1;
    CComplexToTwain engine(region.list);
    ASSERT_EQ(engine.m_listOutline.GetCount(), 1);
    const SUNKENLINE* o = engine.m_listOutline.GetHead();
    EXPECT_EQ(o->m_nLine, 0);  // the byte field is overwritten by the numbering
    const auto pts = Vec(o->m_listPoint);
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_DOUBLE_EQ(pts[0].x, 123.45);
    EXPECT_DOUBLE_EQ(pts[0].y, -67.89);
    EXPECT_EQ(pts[0].nType, 3);
    // On the way in the select byte is kept, unlike in g_ToDesignPoint, which resets it.
    EXPECT_EQ(pts[0].bSelect, 7);
    EXPECT_EQ(pts[2].nType, 2);
}

TEST(GroupingEngine, LargestBoundsAreTheOuterOutline) {
    struct Case {
        std::vector<int> sides;  // squares of these sides, areas side^2
        // For sides 10, 100, 50 the square of 100 moves to the front and the others keep their
        // input order, giving 1, 0, 2.
        std::vector<int> order;  // input index of each outline after renumbering
    } cases[] = {
        {{10, 100, 50}, {1, 0, 2}},
        {{40, 40, 10}, {0, 1, 2}},   // equal areas: the earlier one
        {{5, 20, 20}, {1, 0, 2}},
    };
    for (const Case& c : cases) {
        Region region;
        for (int side : c.sides) region.AddRect(0, 0, side * 100, side * 100);
        CComplexToTwain engine(region.list);
        ASSERT_EQ(engine.m_listOutline.GetCount(), (INT_PTR)c.sides.size());
        int k = 0;
        for (POSITION p = engine.m_listOutline.GetHeadPosition(); p; ++k) {
            const SUNKENLINE* o = engine.m_listOutline.GetNext(p);
            EXPECT_EQ(o->m_nLine, k);
            // Each square starts at the origin and is 100 times its side in design units, so the
            // right bound in library units is the side itself and identifies the outline.
            EXPECT_EQ(o->m_rcBound.right, c.sides[(size_t)c.order[(size_t)k]]);
        }
    }
    // With no input outlines, both construction and a run without a drawing context must leave the
    // lists empty.
    Region empty;
    CComplexToTwain none(empty.list);
    EXPECT_TRUE(none.m_listOutline.IsEmpty());
    none.Run(nullptr);
    EXPECT_TRUE(none.m_listTwain.IsEmpty());
}

TEST(GroupingEngine, KeptEnginesAreFreedByClearAndColumnLinesStayTheCallers) {
    ModuleReset reset;
    CCambrinApp& app = g_CambrinApp();
    EXPECT_EQ(app.m_bKeepForDraw, 1);
    // Earlier tests in the same process may have left engines behind; the count of 2 below needs
    // an empty start.
    g_ClearComplexToTwain();

    Region region;
    region.AddRect(0, 0, 40000, 10000);
    CTypedPtrList<CObList, CTwainline*> out;
    g_GroupComplexToTwain(nullptr, region.list, out);
    const INT_PTR once = out.GetCount();
    EXPECT_EQ(once, 1);  // a plain bar is one column
    // A second call appends to the caller's list instead of replacing it, and adds its own line
    // object and its own kept engine.
    g_GroupComplexToTwain(nullptr, region.list, out);
    EXPECT_EQ(out.GetCount(), 2 * once);
    EXPECT_NE(out.GetHead(), out.GetTail());
    EXPECT_EQ(app.m_listComplexToTwain.GetCount(), 2);

    // A kept engine that handed out a column line: clearing leaves the line to its owner.
    auto* engine = new CComplexToTwain(region.list);
    auto* line = new CTwainline;
    line->m_listRail1.AddTail(CTPoint(5, 6));
    // The same line now sits in the engine's list and in the caller's list. Only the caller may
    // delete it, so freeing the engine must not free the line.
    engine->m_listTwain.AddTail(line);
    out.AddTail(line);
    app.m_listComplexToTwain.AddTail(engine);

    g_ClearComplexToTwain();
    EXPECT_TRUE(app.m_listComplexToTwain.IsEmpty());
    EXPECT_TRUE(app.m_listOstrel.IsEmpty());
    ASSERT_EQ(out.GetCount(), 2 * once + 1);
    // Reads through the pointer after the engine is gone, which works only if the line outlived
    // it.
    EXPECT_EQ(out.GetTail()->m_listRail1.GetHead().x, 5);
    while (!out.IsEmpty()) {
        CTwainline* l = out.RemoveHead();
        EXPECT_FALSE(l->m_listRail1.IsEmpty());
        delete l;
    }
}

TEST(GroupingEngine, DrawingAfterAClearDrawsNothingAndKeepsTheBackgroundMode) {
    ModuleReset reset;
    Region region;
    region.AddRect(0, 0, 40000, 10000);
    CTypedPtrList<CObList, CTwainline*> out;
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    ASSERT_TRUE(dc.AttachImage(&image));
    // A mode chosen in advance, so that a draw which changes it and fails to restore it is
    // noticed.
    dc.SetBkMode(OPAQUE);
    CIDC2 idc{&dc, 0, 1.0, 10, 0, 0};
    g_GroupComplexToTwain(&idc, region.list, out);
    g_DrawGroupComplexToTwain(&idc);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    g_ClearComplexToTwain();
    g_DrawGroupComplexToTwain(&idc);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    // The image is not refilled between the two draws, so this check covers both of them.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255));
    g_DrawGroupComplexToTwain(nullptr);
    while (!out.IsEmpty()) delete out.RemoveHead();
}
