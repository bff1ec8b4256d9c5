/*
 * Tests how UpdateStartEndPoints places a design's start and end points from their modes and
 * offsets. A table drives the first test: each row builds a new style with the same two runs, sets
 * the inputs, updates once and compares both points. The second test covers a design without
 * stitches.
 */
#include <gtest/gtest.h>

#include "model/tests/style_test_support.h"

namespace {

using namespace modeltest;

struct Case {
    const char* what;
    int differ, startMode, endMode;
    CPoint startOffset, endOffset;
    int hideAll;
    CPoint start, end;
};

// Two objects: the first from (3, 10) to (5, 10), the second from (5, 30) to (3, 30); their
// bounds are (3, 10) - (6, 31), so the centre is (4, 20) with halves toward zero.
TEST(StartEndPoints, ModesAndOffsets)
{
    // Starting values that no computed row produces, so a mode that leaves a point alone is told
    // apart from one that sets it.
    const CPoint unchanged(11, 22), unchangedEnd(33, 44), origin(O, O);
    const CPoint d(100, -50), e(-7, 9);
    // When the points don't differ, the start mode and start offset decide both, and the end
    // settings are ignored: centre (4, 20) plus (100, -50) gives (104, -30) twice, relative to O.
    // When they differ, each uses its own: the last stitch (3, 30) plus (-7, 9) gives (-4, 39).
    const Case cases[] = {
        {"same, centre", 0, 13, 2, d, e, 0, CPoint(O + 4 + 100, O + 20 - 50), CPoint(O + 4 + 100, O + 20 - 50)},
        {"same, top left", 0, 5, 2, d, e, 0, CPoint(O + 3 + 100, O + 10 - 50), CPoint(O + 3 + 100, O + 10 - 50)},
        {"same, right middle", 0, 8, 2, {}, {}, 0, CPoint(O + 6, O + 20), CPoint(O + 6, O + 20)},
        {"same, bottom centre", 0, 10, 2, {}, {}, 0, CPoint(O + 4, O + 31), CPoint(O + 4, O + 31)},
        {"same, first stitch", 0, 2, 3, d, e, 0, CPoint(O + 3 + 100, O + 10 - 50), CPoint(O + 3 + 100, O + 10 - 50)},
        {"same, user picked", 0, 4, 3, d, e, 0, unchanged, unchangedEnd},
        {"same, mode 14", 0, 14, 3, d, e, 0, unchanged, unchangedEnd},
        {"same, view centre", 0, 16, 3, d, e, 0, origin, origin},
        {"same, all hidden", 0, 13, 3, d, e, 1, origin, origin},
        {"differ, first and last", 1, 2, 3, d, e, 0, CPoint(O + 3 + 100, O + 10 - 50), CPoint(O + 3 - 7, O + 30 + 9)},
        {"differ, view centre not served", 1, 16, 9, d, e, 0, unchanged, CPoint(O + 6 - 7, O + 31 + 9)},
        {"differ, user end", 1, 11, 4, d, e, 0, CPoint(O + 3 + 100, O + 31 - 50), unchangedEnd},
    };
    for (const Case& c : cases) {
        CNrvStyle s;
        KeptRun* a = Append(s, {{O + 3, O + 10}, {O + 5, O + 10}});
        KeptRun* b = Append(s, {{O + 5, O + 30}, {O + 3, O + 30}});
        if (c.hideAll) {
            a->SetVisible(0);
            b->SetVisible(0);
        }
        s.m_ptStart = unchanged;
        s.m_ptEnd = unchangedEnd;
        s.m_bStartEndDiffer = c.differ;
        s.m_nStartMode = c.startMode;
        s.m_nEndMode = c.endMode;
        s.m_ptStartOffset = c.startOffset;
        s.m_ptEndOffset = c.endOffset;
        s.UpdateStartEndPoints();
        // Expected in every row, even with both runs hidden, where the points fall back to the
        // origin without offsets.
        EXPECT_EQ(s.m_bStartEndActive, 1) << c.what;
        EXPECT_EQ(s.m_ptStart, c.start) << c.what;
        EXPECT_EQ(s.m_ptEnd, c.end) << c.what;
    }
}

// Unlike hidden stitches, having none at all clears the active flag and leaves both points as they
// were.
TEST(StartEndPoints, WithoutStitchesThePointsStayAndGoInactive)
{
    CNrvStyle s;
    s.m_bStartEndActive = 1;
    s.m_ptStart = CPoint(1, 2);
    s.m_ptEnd = CPoint(3, 4);
    s.UpdateStartEndPoints();
    EXPECT_EQ(s.m_bStartEndActive, 0);
    EXPECT_EQ(s.m_ptStart, CPoint(1, 2));
    EXPECT_EQ(s.m_ptEnd, CPoint(3, 4));
}

}  // namespace
