#include "fontbuilder.h"

using namespace fontbuilder;

namespace {
// Each point 10 units right of the one before, all on one line.
std::vector<Node> Row(std::initializer_list<std::pair<BYTE, int>> kindsAndCounts) {
    std::vector<Node> nodes;
    bool first = true;
    for (auto [kind, count] : kindsAndCounts) {
        Node n{kind, {}};
        for (int i = 0; i < count; ++i) {
            n.pts.push_back({first ? 0 : 10, 0});
            first = false;
        }
        nodes.push_back(n);
    }
    return nodes;
}
}  // namespace

using GlyphTemplate = FontTest;

TEST_F(GlyphTemplate, SignedNumbers) {
    struct Case { Bytes bytes; int value; };
    const std::vector<Case> cases = {
        {{0x00, 0x00}, 0},        {{0x01, 0x00}, -1},       {{0x02, 0x00}, 1},
        {{0xFE, 0x7F}, 16383},    {{0xFF, 0x7F}, -16384},   {{0x00, 0x80, 0x01}, 16384},
        {{0x01, 0x80, 0x81, 0x01}, -2113537},
    };
    for (const Case& c : cases) {
        // Node 1 lies the number to the right of node 0; the y that follows must still read 0.
        Bytes payload = Cat({U(0), U(2), {0}, S(0), S(0), {0}, c.bytes, S(0)});
        CList<CCharCell, CCharCell> cells;
        CPoint p1, p2;
        ASSERT_EQ(Glyph(Cat({NewCell(), Cmd(1, payload)}), cells, p1, p2), 1);
        auto pts = PointsOf(cells.GetHead().m_listPath.GetHead());
        ASSERT_EQ(pts.size(), 2u);
        EXPECT_EQ(pts[1].x - pts[0].x, c.value);
        EXPECT_EQ(pts[1].y, pts[0].y);
    }
}

TEST_F(GlyphTemplate, WaysGiveNodeKinds) {
    struct Case {
        const char* what;
        std::vector<Node> nodes;
        std::vector<KPt> want;
    };
    const std::vector<Case> cases = {
        {"curve way of seven points", Row({{2, 2}, {1, 2}, {3, 3}}),
         {{0, 0, 0}, {10, 0, 3}, {20, 0, 3}, {30, 0, 2}, {40, 0, 3}, {50, 0, 3}, {60, 0, 0}}},
        {"kind-3 start of seven points", Row({{3, 3}, {1, 2}, {5, 2}}),
         {{0, 0, 0}, {10, 0, 2}, {20, 0, 2}, {30, 0, 3}, {40, 0, 3}, {50, 0, 3}, {60, 0, 0}}},
        {"first curve node closes the path", Row({{1, 2}, {0, 1}, {0, 1}}),
         {{20, 0, 0}, {30, 0, 0}, {0, 0, 0}, {10, 0, 0}}},
        {"kind 9 holds one point", Row({{2, 2}, {9, 1}, {0, 1}}),
         {{0, 0, 0}, {10, 0, 3}, {20, 0, 0}, {30, 0, 0}}},
        {"kind 7 gives its second point", Row({{7, 3}}), {{10, 0, 0}}},
        {"corner way takes kinds 4 and 8", Row({{0, 1}, {8, 1}, {4, 1}}), {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}},
    };
    for (const Case& c : cases) {
        CList<CCharCell, CCharCell> cells;
        CPoint p1, p2;
        ASSERT_EQ(Glyph(Cat({NewCell(), Path(c.nodes)}), cells, p1, p2), 1) << c.what;
        EXPECT_EQ(PointsOf(cells.GetHead().m_listPath.GetHead()), c.want) << c.what;
    }
}

TEST_F(GlyphTemplate, CellsDirectionsAndBox) {
    CList<CCharCell, CCharCell> cells;
    CPoint p1, p2;
    // Zero bytes between commands are skipped; a command without payload does nothing; a cell
    // whose only path is empty is dropped; directions pair the first path with the last.
    const Bytes commands = Cat({
        {0, 0}, U((6 << 1) | 1), U(5), {0},
        NewCell(), Cmd(1, PathPayload({}, 0)),
        NewCell({{0, 1.9f, 1, 0.0f}, {0, 5.0f, 0, -0.5f}}),
        Path(Row({{0, 1}, {0, 1}})),
        Path({{0, {{0, 100}}}, {0, {{30, 0}}}}),
        Box(-50, 130, 60, -5),
    });
    ASSERT_EQ(Glyph(commands, cells, p1, p2), 1);
    ASSERT_EQ(cells.GetCount(), 1);
    const CCharCell& cell = cells.GetHead();
    auto paths = ToVector(cell.m_listPath);
    ASSERT_EQ(paths.size(), 2u);
    // The box: x from -50, y up to 130; y turns down from there.
    EXPECT_EQ(PointsOf(paths[0]), (std::vector<KPt>{{50, 130, 0}, {60, 130, 0}}));
    EXPECT_EQ(PointsOf(paths[1]), (std::vector<KPt>{{50, 30, 0}, {80, 30, 0}}));
    EXPECT_EQ(p1, CPoint(0, 0));
    EXPECT_EQ(p2, CPoint(110, 135));
    // Indexes are listed in range or not; only the points in range are given.
    EXPECT_EQ(ToVector(cell.m_listDirIndex), (std::vector<int>{1, 1, 5, 0}));
    auto dirPts = ToVector(cell.m_listDirPoint);
    ASSERT_EQ(dirPts.size(), 3u);
    EXPECT_EQ(CPoint(dirPts[0]), CPoint(60, 130));
    EXPECT_EQ(CPoint(dirPts[1]), CPoint(80, 30));
    EXPECT_EQ(CPoint(dirPts[2]), CPoint(50, 30));

    // Without a character box the box of the outlines stands for it.
    cells.RemoveAll();
    ASSERT_EQ(Glyph(Cat({NewCell(), Path({{0, {{5, 5}}}, {0, {{20, 10}}}})}), cells, p1, p2), 1);
    EXPECT_EQ(p1, CPoint(0, 0));
    EXPECT_EQ(p2, CPoint(20, 10));

    // A path that declares far more nodes than it holds keeps the nodes it has.
    cells.RemoveAll();
    ASSERT_EQ(Glyph(Cat({NewCell(), Cmd(1, PathPayload(Row({{0, 1}, {1, 2}}), 100000000))}), cells, p1, p2), 1);
    EXPECT_EQ(PointsOf(cells.GetHead().m_listPath.GetHead()), (std::vector<KPt>{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}}));
}

TEST_F(GlyphTemplate, DamagedStreamsYieldNothing) {
    const Bytes onePath = Path(Row({{0, 1}}));
    struct Case { const char* what; Bytes commands; };
    const std::vector<Case> cases = {
        {"head and end byte only", {}},
        {"path before any cell", Cat({onePath, NewCell(), onePath})},
        {"node kind without a way", Cat({NewCell(), Path(Row({{8, 1}}))})},
        {"direction record cut off", Cat({NewCell(), Cmd(6, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), onePath})},
        {"direction count cut off", Cat({Cmd(6, {1}), onePath})},
        {"box of three numbers", Cat({NewCell(), onePath, Cmd(46, Cat({S(1), S(2), S(3)}))})},
        {"value cut off at the payload end", Cat({NewCell(), Cmd(1, Cat({U(0), U(1), {0}, S(0), {0x00, 0x80}}))})},
        {"direction to a node past the payload", Cat({NewCell({{0, 3.0f, 0, 0.0f}}), Cmd(1, PathPayload(Row({{0, 1}}), 10))})},
        {"cell reference before any cell", Cat({Cmd(3, Cat({S(1), S(2), S(3), S(4)})), NewCell(), onePath})},
    };
    for (const Case& c : cases) {
        CList<CCharCell, CCharCell> cells;
        cells.AddTail(CCharCell());
        CPoint p1(-7, -7), p2(-7, -7);
        EXPECT_EQ(Glyph(c.commands, cells, p1, p2), 0) << c.what;
        if (c.commands.empty()) {
            EXPECT_EQ(cells.GetCount(), 1) << c.what;  // no cell made: the caller's list stays
        } else {
            EXPECT_TRUE(cells.IsEmpty()) << c.what;
        }
    }
}
