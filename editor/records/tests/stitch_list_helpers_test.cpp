/*
 * Checks the helpers that turn paths and lines into stitch lists, and those that measure lists and
 * scale them into a preview-sized box. The stitch makers replace whatever the output list held, so
 * the tests put stale entries in first or reuse the list between calls. Items copies a list into a
 * vector so that results can be compared by index against tables.
 */
#include "records/stitch_list_helpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
template <class T>
std::vector<T> Items(const CList<T, T>& list) {
    std::vector<T> v;
    for (POSITION pos = list.GetHeadPosition(); pos;) v.push_back(list.GetNext(pos));
    return v;
}
}  // namespace

TEST(StitchListHelpers, ManualRunDividesLongSegmentsWithJumps) {
    CList<CTPoint, CTPoint> path;
    path.AddTail(CTPoint(0, 0));
    path.AddTail(CTPoint(2500, 0));
    path.AddTail(CTPoint(3510, 0, 9));  // 1010 long: not divided; kind 9 is a jump
    CList<CStitchPos, CStitchPos> out;
    out.AddTail(CStitchPos(1, 1));
    // The 2500-long segment becomes six pieces of 416.67. Each position is rounded from the exact
    // value, not added up from rounded steps: the second is 833, not 2 * 417 = 834. The added
    // points are of kind 2, like the jump, while the path's own points at 0 and 2500 get kind 1.
    // The stale (1, 1) is gone.
    g_MakeManualRunStitches(path, 1000, 450, out);
    std::vector<CStitchPos> v = Items(out);
    const int xs[] = {0, 417, 833, 1250, 1667, 2083, 2500, 3510};
    const int kinds[] = {1, 2, 2, 2, 2, 2, 1, 2};
    ASSERT_EQ(v.size(), 8u);
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].x, xs[i]) << i;
        EXPECT_EQ(v[i].nStitchKind, kinds[i]) << i;
        EXPECT_EQ(v[i].bFirst, i == 0 ? 1 : 0);
        EXPECT_EQ(v[i].bLast, i == 7 ? 1 : 0);
    }

    CList<CTPoint, CTPoint> one;
    one.AddTail(CTPoint(5, 6));
    g_MakeManualRunStitches(one, 1000, 450, out);
    ASSERT_EQ(out.GetCount(), 1);
    // A lone stitch is both the first and the last.
    EXPECT_EQ(out.GetHead().bFirst, 1);
    EXPECT_EQ(out.GetHead().bLast, 1);

    // A piece length that would divide by zero leaves the segment undivided.
    g_MakeManualRunStitches(path, 1000, -50, out);
    EXPECT_EQ(out.GetCount(), 3);

    CList<CTPoint, CTPoint> empty;
    bool raised = false;
    try {
        g_MakeManualRunStitches(empty, 1000, 450, out);
    } catch (CInvalidArgException* e) {
        // MFC exceptions are thrown as pointers, and whoever catches one without rethrowing it has
        // to call Delete.
        e->Delete();
        raised = true;
    }
    EXPECT_TRUE(raised);
}

TEST(StitchListHelpers, TripleStitchOrder) {
    CList<CTPoint, CTPoint> path;
    for (int x : {0, 100, 200}) path.AddTail(CTPoint(x, 0));
    CList<CStitchPos, CStitchPos> out;
    g_MakeManualTripleStitches(path, 1000, 450, out);
    std::vector<CStitchPos> v = Items(out);
    // Each segment is sewn forward, back and forward again, sharing its start with the stitch
    // before: 1 + 3 * 2 = 7 stitches.
    const int xs[] = {0, 100, 0, 100, 200, 100, 200};
    ASSERT_EQ(v.size(), 7u);
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].x, xs[i]) << i;
    }
    // Copies keep every byte, so the flags travel with S0 and S2; S1 has none.
    EXPECT_EQ(v[0].bFirst, 1);
    EXPECT_EQ(v[6].bLast, 1);
    // v[2] and v[4] are copies of S0 and S2 and are left out of this sum, so code that looks for
    // bFirst or bLast must not expect just one match.
    EXPECT_EQ(v[1].bFirst + v[1].bLast + v[3].bFirst + v[5].bLast, 0);
}

TEST(StitchListHelpers, SplitLineToStitches) {
    CList<CStitchPos, CStitchPos> out;
    // A step of 2.0 means 2000 units. 4900 gives two equal pieces of 2450, and only the inner
    // division point is stored, never the two ends.
    g_SplitLineToStitches(out, 2.0, CTPoint(0, 0), CTPoint(4900, 0));
    ASSERT_EQ(out.GetCount(), 1);
    EXPECT_EQ(out.GetHead().x, 2450);
    EXPECT_EQ(out.GetHead().nStitchKind, 3);
    EXPECT_EQ(out.GetHead().bFirst, 0);

    // 4000 / 1000 makes four pieces and so three inner points; the stitch from the previous call
    // is cleared.
    g_SplitLineToStitches(out, 1.0, CTPoint(0, 0), CTPoint(0, 4000));
    std::vector<CStitchPos> v = Items(out);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].y, 1000);
    EXPECT_EQ(v[2].y, 3000);

    // No stitches result when the line is shorter than one step, or when the step is zero,
    // negative or so tiny that it would ask for about 1.9 billion pieces. The list is still
    // emptied each time.
    for (double step : {2.0, 0.0, -1.0, 1e-9}) {
        out.AddTail(CStitchPos(1, 1));
        g_SplitLineToStitches(out, step, CTPoint(0, 0), CTPoint(1900, 0));
        EXPECT_TRUE(out.IsEmpty()) << step;
    }
}

TEST(StitchListHelpers, PointListRect) {
    CList<CStitchPos, CStitchPos> st;
    EXPECT_EQ(g_GetPointListRect(st), CRect(0, 0, 0, 0));
    st.AddTail(CStitchPos(5, 7));
    // A single point is widened to one unit so that the rectangle is not empty. With two points,
    // right and bottom are the plain maxima with nothing added, unlike g_GetSplitListBoundRect.
    EXPECT_EQ(g_GetPointListRect(st), CRect(5, 7, 6, 8));
    st.AddTail(CStitchPos(-5, 20));
    EXPECT_EQ(g_GetPointListRect(st), CRect(-5, 7, 5, 20));
}

TEST(StitchListHelpers, FitToBoxScalesDownAndCentres) {
    // Smaller than the box: kept at size and centred.
    CList<CPoint, CPoint> pts;
    pts.AddTail(CPoint(100, 200));
    pts.AddTail(CPoint(140, 220));
    // The caller supplies the bounds. At 40 by 20 the offsets are (100 - 40) / 2 = 30 and (100 -
    // 20) / 2 = 40, and nothing is enlarged to fill the box.
    g_FitPointsToBox(100, 100, CRect(100, 200, 140, 220), pts);
    EXPECT_EQ(pts.GetHead(), CPoint(30, 40));
    EXPECT_EQ(pts.GetTail(), CPoint(70, 60));

    // Twice as wide as the box: halved; other fields kept.
    CList<CStitchPos, CStitchPos> st;
    CStitchPos a(0, 0), b(200, 50);
    b.nFuncCode = 8;
    st.AddTail(a);
    st.AddTail(b);
    // One factor serves both axes: 100 / 200 = 0.5, so the height becomes 25 and the proportions
    // stay.
    g_FitStitchesToBox(100, 100, CRect(0, 0, 200, 50), st);
    EXPECT_EQ(st.GetHead().x, 0);
    EXPECT_EQ(st.GetHead().y, 37);  // (100 - 25) / 2 in integers
    EXPECT_EQ(st.GetTail().x, 100);
    EXPECT_EQ(st.GetTail().nFuncCode, 8);

    CTypedPtrList<CObList, CDefinedSplit*> splits;
    auto* s1 = new CDefinedSplit;
    auto* s2 = new CDefinedSplit;
    s1->m_listPoint.AddTail(CTPoint(0, 0, 2));
    s2->m_listPoint.AddTail(CTPoint(400, 400));
    splits.AddTail(s1);
    splits.AddTail(s2);
    // All splits share one scale and offset, here 100 / 400, so they keep their places relative to
    // each other.
    g_FitSplitListToBox(100, 100, CRect(0, 0, 400, 400), splits);
    EXPECT_EQ(s1->m_listPoint.GetHead().x, 0);
    EXPECT_EQ(s1->m_listPoint.GetHead().nType, 2);
    EXPECT_EQ(s2->m_listPoint.GetHead().x, 100);
    EXPECT_EQ(s2->m_listPoint.GetHead().y, 100);
    // The pointer list does not own its elements, so the test frees them itself.
    delete s1;
    delete s2;
}
