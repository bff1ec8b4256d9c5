/*
 * Checks how node edits rewrite a path, which is a flat list where a curve is an anchor, two
 * control points of kind 3 and the next anchor. Kind 0 is a corner and kind 2 a smooth node.
 * g_bShapeOperateMode decides the outcome: with 0 the existing controls are kept and adjusted,
 * with 1 the curves are regenerated from the anchors, so tests that depend on it hold a ModeGuard.
 * A closed path does not repeat its first anchor; the controls of its closing curve stand at the
 * end of the list.
 */
#include "records/node_editing.h"

#include "globals/settings.h"
#include "quorith/bezier.h"
#include "quorith/lines.h"
#include "records/tests/path_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <vector>

namespace {
// Works on a copy and returns it, so a selected point can be written inline in a path.
CTPoint Sel(CTPoint p) {
    p.bSelect = 1;
    return p;
}

// Runs the body with the curve mode set, restoring it afterwards.
struct ModeGuard {
    int saved;
    explicit ModeGuard(int mode) : saved(g_bShapeOperateMode) { g_bShapeOperateMode = mode; }
    // Runs also when a failed ASSERT leaves the test early, so the next test does not inherit the
    // mode.
    ~ModeGuard() { g_bShapeOperateMode = saved; }
};

// Gives the curves that mode 1 should produce, built without the editing functions: the anchors
// are copied out and the controls computed from them. With closed set, the closing segment is
// included.
std::vector<CTPoint> Regenerated(CList<CTPoint, CTPoint>& path, int closed) {
    CList<CTPoint, CTPoint> anchors, out;
    g_CopyAnchorPoints(path, anchors);
    g_ReGetTBCtrlPointList(anchors, out, closed);
    return Points(out);
}
}  // namespace

TEST(NodeEditing, InsertOnStraightSegments) {
    ModeGuard mode(0);
    CList<CTPoint, CTPoint> path = Path({CTPoint(0, 0), CTPoint(1000, 0), CTPoint(1000, 1000)});
    // The click lies 3 away from the line, within the reach of 10. The node goes to the nearest
    // point on the segment, (500, 0), and not to the click itself.
    EXPECT_EQ(g_InsertNodeOnPath(path, CTPoint(500, 3), 10, 0), 1);
    ExpectPath(path, {{0, 0, 0}, {500, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}});

    // Within reach of two segments: only the first in list order gets the node.
    path = Path({CTPoint(0, 0), CTPoint(1000, 0), CTPoint(1000, 1000)});
    EXPECT_EQ(g_InsertNodeOnPath(path, CTPoint(995, 5), 10, 0), 1);
    ExpectPath(path, {{0, 0, 0}, {995, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}});

    // A smooth node turns the straight segment into two curves through it.
    path = Path({CTPoint(0, 0), CTPoint(1000, 0)});
    EXPECT_EQ(g_InsertNodeOnPath(path, CTPoint(500, 3, TPOINT_SMOOTH), 10, 0), 1);
    std::vector<CTPoint> v = Points(path);
    ASSERT_EQ(v.size(), 7u);
    // Corner, two controls, the smooth node, two controls, corner: one segment of 2 points has
    // become 7.
    const BYTE kinds[7] = {0, 3, 3, 2, 3, 3, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(v[i].nType, kinds[i]) << i;
    EXPECT_EQ(v[3].x, 500);
    EXPECT_EQ(v[3].y, 0);

    // The closing segment of a closed path.
    path = Path({CTPoint(0, 0), CTPoint(1000, 0), CTPoint(1000, 1000)});
    // The click is about 7 away from the diagonal back to the first anchor, since 10 / sqrt(2) =
    // 7.07, but 495 from both other segments. It can hit only when the path counts as closed, and
    // the node is then appended at the end of the list.
    EXPECT_EQ(g_InsertNodeOnPath(path, CTPoint(505, 495), 10, 0), 0);
    EXPECT_EQ(g_InsertNodeOnPath(path, CTPoint(505, 495), 10, 1), 1);
    ExpectPath(path, {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {500, 500, 0}});

    CList<CTPoint, CTPoint> empty;
    // An empty path gives 0 even when it is called closed.
    EXPECT_EQ(g_InsertNodeOnPath(empty, CTPoint(0, 0), 10, 1), 0);
}

TEST(NodeEditing, InsertOnCurveSplitsIt) {
    ModeGuard mode(0);
    CList<CTPoint, CTPoint> path = Path({CTPoint(0, 0, 0), CTPoint(0, 1000, 3), CTPoint(1000, 1000, 3), CTPoint(1000, 0, 0)});
    // The point lies on the curve at its middle: x = (3 * 1000 + 1000) / 8 = 500 and y = (3 * 1000
    // + 3 * 1000) / 8 = 750. The split leaves both outer anchors where they were.
    EXPECT_EQ(g_InsertPointOnPath(path, CTPoint(500, 750, 2), 0), 1);
    std::vector<CTPoint> v = Points(path);
    ASSERT_EQ(v.size(), 7u);
    const BYTE kinds[7] = {0, 3, 3, 2, 3, 3, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(v[i].nType, kinds[i]) << i;
    EXPECT_NEAR(v[3].x, 500, 1);
    EXPECT_NEAR(v[3].y, 750, 1);
    EXPECT_EQ(v[0].x, 0);
    EXPECT_EQ(v[6].x, 1000);

    // A curve without its end anchor on an open path stops the walk.
    CList<CTPoint, CTPoint> cut = Path({CTPoint(0, 0, 0), CTPoint(0, 1000, 3), CTPoint(1000, 1000, 3)});
    EXPECT_EQ(g_InsertPointOnPath(cut, CTPoint(500, 750), 0), 0);
    // The failed insert also leaves the list as it was.
    EXPECT_EQ(cut.GetCount(), 3);
}

TEST(NodeEditing, AutomaticModeRegeneratesTheCurves) {
    ModeGuard mode(1);
    // Holds anchors only. The smooth one in the middle is what makes regeneration add controls, so
    // the count grows beyond 3.
    CList<CTPoint, CTPoint> path = Path({CTPoint(0, 0, 0), CTPoint(1000, 0, 2), CTPoint(1000, 1000, 0)});
    const std::vector<CTPoint> regen = Regenerated(path, 0);
    ASSERT_GT(regen.size(), 3u);

    // Each call below edits its own copy, because in this mode even a call that returns 0 may
    // rewrite the list.
    CList<CTPoint, CTPoint> miss(path);
    EXPECT_EQ(g_InsertNodeOnPath(miss, CTPoint(5000, 5000), 10, 0), 0);
    EXPECT_EQ(Points(miss).size(), regen.size());  // regenerated even without a hit

    CList<CTPoint, CTPoint> toggle(path);
    EXPECT_EQ(g_SmoothSelectedNodes(toggle, 0), 0);  // nothing selected, still regenerated
    EXPECT_EQ(Points(toggle).size(), regen.size());

    CList<CTPoint, CTPoint> del(path);
    EXPECT_EQ(g_DeleteSelectedNodes(del, 0), 0);  // nothing removed: left as it was
    EXPECT_EQ(del.GetCount(), 3);

    CList<CTPoint, CTPoint> hit(path);
    EXPECT_EQ(g_InsertNodeOnPath(hit, CTPoint(500, 3), 10, 0), 1);
    CList<CTPoint, CTPoint> anchors;
    // Only anchors are compared, as the control positions depend on the regeneration. The new
    // corner stands between its neighbours, at (500, 0).
    g_CopyAnchorPoints(hit, anchors);
    ExpectPath(anchors, {{0, 0, 0}, {500, 0, 0}, {1000, 0, 2}, {1000, 1000, 0}});

    // The only smooth node is selected, so the toggle turns it into a corner.
    CList<CTPoint, CTPoint> sel = Path({CTPoint(0, 0, 0), Sel(CTPoint(1000, 0, 2)), CTPoint(1000, 1000, 0)});
    EXPECT_EQ(g_SmoothSelectedNodes(sel, 0), 1);
    g_CopyAnchorPoints(sel, anchors);
    EXPECT_EQ(anchors.GetAt(anchors.FindIndex(1)).nType, 0);
    EXPECT_EQ(sel.GetCount(), 3);  // all corners: no control points

    CList<CTPoint, CTPoint> del2 = Path({CTPoint(0, 0, 0), Sel(CTPoint(500, 0, 0)), CTPoint(1000, 0, 2), CTPoint(1000, 1000, 0)});
    // The selected corner goes and the smooth node keeps its kind, so the remaining anchors equal
    // those of the first path in this test.
    EXPECT_EQ(g_DeleteSelectedNodes(del2, 0), 1);
    g_CopyAnchorPoints(del2, anchors);
    ExpectPath(anchors, {{0, 0, 0}, {1000, 0, 2}, {1000, 1000, 0}});
}

TEST(NodeEditing, SmoothToCornerKeepsControlsTowardSmoothNeighbours) {
    ModeGuard mode(0);
    CList<CTPoint, CTPoint> path =
        Path({Sel(CTPoint(0, 0, 2)), CTPoint(0, 1000, 3), CTPoint(1000, 1000, 3), CTPoint(1000, 0, 2)});
    // The far end of the curve is still smooth, so its controls stay although the selected end
    // becomes a corner. The selection survives the toggle.
    EXPECT_EQ(g_SmoothSelectedNodes(path, 0), 1);
    ExpectPath(path, {{0, 0, 0}, {0, 1000, 3}, {1000, 1000, 3}, {1000, 0, 2}});
    EXPECT_EQ(path.GetHead().bSelect, 1);

    path = Path({Sel(CTPoint(0, 0, 2)), CTPoint(0, 1000, 3), CTPoint(1000, 1000, 3), CTPoint(1000, 0, 0)});
    // With a corner at the far end as well, neither end of the segment is smooth any more. Both
    // controls are dropped and the curve becomes a straight line.
    EXPECT_EQ(g_SmoothSelectedNodes(path, 0), 1);
    ExpectPath(path, {{0, 0, 0}, {1000, 0, 0}});

    // The first anchor of a closed path: its closing curve toward a corner goes straight.
    path = Path({Sel(CTPoint(0, 0, 2)), CTPoint(1000, 0, 0), CTPoint(1000, 1000, 0), CTPoint(500, 1200, 3),
                 CTPoint(-200, 500, 3)});
    EXPECT_EQ(g_SmoothSelectedNodes(path, 1), 1);
    ExpectPath(path, {{0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}});
}

TEST(NodeEditing, CornerToSmoothAddsControls) {
    ModeGuard mode(0);
    // The last anchor of an open path after a straight segment: controls at a third and two
    // thirds, so the shape stays straight.
    CList<CTPoint, CTPoint> path = Path({CTPoint(0, 0, 0), Sel(CTPoint(900, 0, 0))});
    EXPECT_EQ(g_SmoothSelectedNodes(path, 0), 1);
    ExpectPath(path, {{0, 0, 0}, {300, 0, 3}, {600, 0, 3}, {900, 0, 2}});

    path = Path({Sel(CTPoint(0, 0, 0)), CTPoint(900, 0, 0)});
    // The same rule for the first anchor: 900 / 3 = 300 and 2 * 900 / 3 = 600.
    EXPECT_EQ(g_SmoothSelectedNodes(path, 0), 1);
    ExpectPath(path, {{0, 0, 2}, {300, 0, 3}, {600, 0, 3}, {900, 0, 0}});

    // A middle corner between straight segments gets both sides curved.
    path = Path({CTPoint(0, 0, 0), Sel(CTPoint(1000, 0, 0)), CTPoint(2000, 1000, 0)});
    EXPECT_EQ(g_SmoothSelectedNodes(path, 0), 1);
    std::vector<CTPoint> v = Points(path);
    ASSERT_EQ(v.size(), 7u);
    const BYTE kinds[7] = {0, 3, 3, 2, 3, 3, 0};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(v[i].nType, kinds[i]) << i;
    EXPECT_EQ(v[3].x, 1000);
    EXPECT_EQ(v[3].bSelect, 1);
    // The selection stays on the toggled anchor; the controls created beside it come unselected.
    EXPECT_EQ(v[2].bSelect, 0);

    // Nothing selected, or only control points selected: nothing toggles.
    path = Path({CTPoint(0, 0, 0), Sel(CTPoint(300, 300, 3)), CTPoint(600, 300, 3), CTPoint(900, 0, 0)});
    EXPECT_EQ(g_SmoothSelectedNodes(path, 0), 0);
    EXPECT_EQ(path.GetCount(), 4);
}

TEST(NodeEditing, DeleteSelectedNodes) {
    ModeGuard mode(0);
    // A selected control point deletes the anchor it belongs to.
    CList<CTPoint, CTPoint> path = Path({CTPoint(0, 0, 0), CTPoint(0, 1000, 3), Sel(CTPoint(1000, 1000, 3)),
                                         CTPoint(1000, 0, 0), CTPoint(2000, 0, 0)});
    // The second control of a curve belongs to the anchor after it, here (1000, 0). That anchor
    // has a curve on one side and a line on the other, so its neighbours end up joined by a
    // straight segment and both controls go too.
    EXPECT_EQ(g_DeleteSelectedNodes(path, 0), 1);
    ExpectPath(path, {{0, 0, 0}, {2000, 0, 0}});

    // Between two curves the curves merge.
    path = Path({CTPoint(0, 0, 0), CTPoint(0, 500, 3), CTPoint(200, 1000, 3), Sel(CTPoint(500, 1000, 2)),
                 CTPoint(800, 1000, 3), CTPoint(1000, 500, 3), CTPoint(1000, 0, 0)});
    // The merged curve keeps the controls next to the surviving anchors, (0, 500) and (1000, 500).
    // The two handles of the deleted node, (200, 1000) and (800, 1000), disappear with it.
    EXPECT_EQ(g_DeleteSelectedNodes(path, 0), 1);
    ExpectPath(path, {{0, 0, 0}, {0, 500, 3}, {1000, 500, 3}, {1000, 0, 0}});

    // The first anchor of a closed path between curves: the list still starts with an anchor and
    // ends with the merged closing segment's controls.
    path = Path({Sel(CTPoint(0, 0, 2)), CTPoint(300, -100, 3), CTPoint(700, -100, 3), CTPoint(1000, 0, 2),
                 CTPoint(1100, 300, 3), CTPoint(1100, 700, 3), CTPoint(1000, 1000, 2), CTPoint(700, 1100, 3),
                 CTPoint(300, 1100, 3), CTPoint(0, 1000, 0), CTPoint(-100, 700, 3), CTPoint(-100, 300, 3)});
    // (1000, 0) becomes the new head. The merged closing curve takes (-100, 700) from the old
    // closing curve and (700, -100) from the old first curve, the two controls that were not
    // handles of the deleted anchor.
    EXPECT_EQ(g_DeleteSelectedNodes(path, 1), 1);
    ExpectPath(path, {{1000, 0, 2}, {1100, 300, 3}, {1100, 700, 3}, {1000, 1000, 2}, {700, 1100, 3}, {300, 1100, 3},
                      {0, 1000, 0}, {-100, 700, 3}, {700, -100, 3}});

    // Two selected corners of a straight path.
    path = Path({Sel(CTPoint(0, 0)), CTPoint(100, 0), Sel(CTPoint(200, 0)), CTPoint(300, 0)});
    // Two nodes are removed and the result is still 1: it is a flag and not a count.
    EXPECT_EQ(g_DeleteSelectedNodes(path, 0), 1);
    ExpectPath(path, {{100, 0, 0}, {300, 0, 0}});

    path = Path({CTPoint(0, 0), CTPoint(100, 0)});
    EXPECT_EQ(g_DeleteSelectedNodes(path, 0), 0);
}

TEST(NodeEditing, SymmetricNodes) {
    CList<CTPoint, CTPoint> path =
        Path({CTPoint(-1000, 0, 0), CTPoint(-500, 0, 3), CTPoint(-100, 0, 3), Sel(CTPoint(0, 0, 2)), CTPoint(300, 0, 3),
              CTPoint(600, 0, 3), Sel(CTPoint(1000, 0, 2)), CTPoint(1200, 0, 3), CTPoint(1500, 0, 3), CTPoint(2000, 0, 0)});
    EXPECT_EQ(g_HasSelectedAsymmetricNode(path, 0), 1);
    // The first selected node has handles of 100 and 300, so the previous one moves from -100 out
    // to -300. The second has handles of 400 and 200 and keeps them, because one call handles only
    // the first selected node.
    EXPECT_EQ(g_MakeSelectedNodesSymmetric(path, 0), 1);
    std::vector<CTPoint> v = Points(path);
    EXPECT_EQ(v[2].x, -300);  // the shorter handle mirrors the longer
    EXPECT_EQ(v[2].nType, 3);
    EXPECT_EQ(v[5].x, 600);
    EXPECT_EQ(v[7].x, 1200);  // the second selected node is not reached
    // The node is symmetric by now, yet the call still returns 1: the result tells that a node was
    // handled, not that something moved.
    EXPECT_EQ(g_MakeSelectedNodesSymmetric(path, 0), 1);  // the first one again
    EXPECT_EQ(Points(path)[7].x, 1200);

    // Equal handles: nothing asymmetric, yet the previous handle is still rewritten.
    CList<CTPoint, CTPoint> equal =
        Path({CTPoint(-1000, 0, 0), CTPoint(-500, 0, 3), CTPoint(-200, 0, 3), Sel(CTPoint(0, 0, 2)), CTPoint(200, 0, 3),
              CTPoint(500, 0, 3), CTPoint(1000, 0, 0)});
    EXPECT_EQ(g_HasSelectedAsymmetricNode(equal, 0), 0);
    EXPECT_EQ(g_MakeSelectedNodesSymmetric(equal, 0), 1);
    EXPECT_EQ(Points(equal)[2].x, -200);

    // A corner gets arc handles first, then mirrored; it stays a corner.
    CList<CTPoint, CTPoint> corner =
        Path({CTPoint(-1000, 0, 0), CTPoint(-700, 0, 3), CTPoint(-50, 0, 3), Sel(CTPoint(0, 0, 0)), CTPoint(0, 900, 3),
              CTPoint(0, 1200, 3), CTPoint(0, 2000, 0)});
    EXPECT_EQ(g_MakeSelectedNodesSymmetric(corner, 0), 1);
    v = Points(corner);
    EXPECT_EQ(v[3].nType, 0);
    // The handles start out 50 and 900 long and not in line with each other. The slack leaves room
    // for rounding in the computed points.
    EXPECT_NEAR(g_DistOfTwoPoint(v[2], v[3]), g_DistOfTwoPoint(v[3], v[4]), 1.5);
    EXPECT_NEAR(v[2].x + v[4].x, 0, 1);  // mirror images through the node
    EXPECT_NEAR(v[2].y + v[4].y, 0, 1);

    CList<CTPoint, CTPoint> none = Path({Sel(CTPoint(0, 0, 2)), CTPoint(100, 0, 3)});
    // The selected node is the head of an open path and has no handle before it, so there is
    // nothing to mirror and neither function reports it.
    EXPECT_EQ(g_MakeSelectedNodesSymmetric(none, 0), 0);
    EXPECT_EQ(g_HasSelectedAsymmetricNode(none, 0), 0);
}

TEST(NodeEditing, SelectionTests) {
    CList<CTPoint, CTPoint> open = Path({Sel(CTPoint(0, 0)), CTPoint(100, 0, 3), CTPoint(200, 0, 3), Sel(CTPoint(300, 0, 2)),
                                         CTPoint(400, 0)});
    // The first selected anchor is the head, which is refused on an open path and accepted on a
    // closed one.
    EXPECT_EQ(g_CanEditSelectedNode(open, 0), 0);  // only the first selected anchor counts
    EXPECT_EQ(g_CanEditSelectedNode(open, 1), 1);
    // Unlike the check above, these two look at every selected anchor: the head is the corner and
    // (300, 0) the smooth one, so both answer 1.
    EXPECT_EQ(g_HasSelectedSmoothNode(open, 0), 1);
    EXPECT_EQ(g_HasSelectedCornerNode(open, 0), 1);
    open.GetHead().bSelect = 0;
    // With the head deselected, the first selected anchor is an inner one and editable on the open
    // path.
    EXPECT_EQ(g_CanEditSelectedNode(open, 0), 1);
    EXPECT_EQ(g_HasSelectedCornerNode(open, 0), 0);

    CList<CTPoint, CTPoint> two = Path({CTPoint(0, 0), Sel(CTPoint(100, 0))});
    // A path of two anchors is refused here even though it is called closed.
    EXPECT_EQ(g_CanEditSelectedNode(two, 1), 0);
}

TEST(NodeEditing, BreakApartAndAnchors) {
    CList<CTPoint, CTPoint> ring = Path({CTPoint(0, 0), CTPoint(100, 0), Sel(CTPoint(100, 100, 2)), CTPoint(0, 100)});
    CList<CTPoint, CTPoint> first, second, result;
    first.AddTail(CTPoint(9, 9));
    // The selected node ends the first part and starts the second, so it appears in both and keeps
    // its kind. The first part is appended after the point already in the list.
    EXPECT_EQ(g_SplitPathAtSelectedNode(ring, first, second), 1);
    ExpectPath(first, {{9, 9, 0}, {0, 0, 0}, {100, 0, 0}, {100, 100, 2}});
    ExpectPath(second, {{100, 100, 2}, {0, 100, 0}});
    // The copy that starts the second part loses its selection.
    EXPECT_EQ(second.GetHead().bSelect, 0);

    result.AddTail(CTPoint(9, 9));
    // Unrolls the ring from the selected node all the way round and back to it, so 4 points become
    // 5. Here the earlier point in the list is dropped, not kept as in the split.
    EXPECT_EQ(g_OpenPathAtSelectedNode(ring, result), 1);
    ExpectPath(result, {{100, 100, 2}, {0, 100, 0}, {0, 0, 0}, {100, 0, 0}, {100, 100, 2}});

    CList<CTPoint, CTPoint> path = Path({CTPoint(0, 0, 0), CTPoint(1, 1, 3), CTPoint(2, 2, 3), CTPoint(3, 3, 1),
                                         CTPoint(4, 4, 6), CTPoint(5, 5, 2)});
    CList<CTPoint, CTPoint> anchors;
    anchors.AddTail(CTPoint(7, 7));
    // The copy empties its target first, so (7, 7) is gone. Everything but kind 3 counts as an
    // anchor here.
    g_CopyAnchorPoints(path, anchors);
    ExpectPath(anchors, {{0, 0, 0}, {3, 3, 1}, {4, 4, 6}, {5, 5, 2}});
    // The walk is stricter than the copy: it passes over kinds 1 and 6 as well as the controls, so
    // from index 0 it stops only at the smooth point at index 5.
    EXPECT_EQ(g_FindNextAnchor(path, path.GetHeadPosition()), path.FindIndex(5));
    EXPECT_EQ(g_FindPrevAnchor(path, path.FindIndex(5)), path.FindIndex(0));
    // The search does not count the point it starts from and does not wrap, so it gives null at
    // either end of the list.
    EXPECT_EQ(g_FindPrevAnchor(path, path.GetHeadPosition()), nullptr);
    EXPECT_EQ(g_FindNextAnchor(path, path.GetTailPosition()), nullptr);

    CList<CTPoint, CTPoint> curves = Path({CTPoint(0, 0, 0), CTPoint(1000, 0, 2), CTPoint(1000, 1000, 0)});
    const std::vector<CTPoint> regen = Regenerated(curves, 1);
    // There is no closed argument; the size expected is that of a closed regeneration.
    EXPECT_EQ(g_RebuildPathCurves(curves), 1);
    EXPECT_EQ(Points(curves).size(), regen.size());
}
