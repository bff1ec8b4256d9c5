#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "scanlines.h"
#include "sewingorder.h"

using namespace plorwin;

namespace {
struct RowSpec {
    double y, x0, x1;
    int cutLine;
};

// Named groups of horizontal rows, linked by hand, with their mid paths built.
struct Groups {
    LINKLIST list;
    std::map<std::string, LINKNODE*> node;
    ~Groups() { g_FreeFillGroups(list); }

    LINKNODE* Add(const std::string& name, std::vector<RowSpec> rows) {
        auto* g = new FILL_GROUP;
        for (const RowSpec& r : rows) {
            auto* s = new FILL_SEGMENT;
            tagSunkenPoint a = tagSunkenPoint::At(r.x0, r.y), b = tagSunkenPoint::At(r.x1, r.y);
            a.CutLine = b.CutLine = r.cutLine;
            s->First = g->Points.AddTail(new tagSunkenPoint(a));
            s->Last = g->Points.AddTail(new tagSunkenPoint(b));
            s->CutLine = r.cutLine;
            g->Rows.AddTail(s);
        }
        return node[name] = list.AddTail(g);
    }
    // from's successor is to.
    void Link(const std::string& from, const std::string& to) {
        auto* c = new LINK_CELL;
        c->Group = node[to];
        DataOf<FILL_GROUP>(node[from])->Next.AddTail(c);
        c = new LINK_CELL;
        c->Group = node[from];
        DataOf<FILL_GROUP>(node[to])->Prev.AddTail(c);
    }
    std::string Name(const LINKNODE* n) const {
        for (auto& [k, v] : node)
            if (v == n) return k;
        return "?";
    }
    LINE_END End(const std::string& name, int atFirst = 1) {
        LINE_END e;
        e.Group = node[name];
        e.Row = DataOf<FILL_GROUP>(e.Group)->Rows.Head;
        e.RowIndex = 0;
        e.AtFirst = (BYTE)atFirst;
        const FILL_SEGMENT& r = *DataOf<FILL_SEGMENT>(e.Row);
        e.Point = *PointOf(atFirst ? r.First : r.Last);
        return e;
    }
    std::vector<std::string> Order(const LINKLIST& order) const {
        std::vector<std::string> v;
        for (LINKNODE* n = order.Head; n; n = n->Next) v.push_back(Name(DataOf<ORDER_STEP>(n)->Group));
        return v;
    }
    std::vector<std::string> Path(const GROUP_CONNECTION& c) const {
        std::vector<std::string> v;
        for (LINKNODE* n = c.Path.Head; n; n = n->Next) v.push_back(Name(DataOf<LINK_CELL>(n)->Group));
        return v;
    }
};

// A one-row group at a given cut line.
std::vector<RowSpec> OneRow(double y, int cutLine) { return {{y, 0, 100, cutLine}}; }

using XY = std::vector<std::pair<double, double>>;
XY Points(const LINKLIST& l) {
    XY v;
    for (LINKNODE* n = l.Head; n; n = n->Next) v.emplace_back(PointOf(n)->x, PointOf(n)->y);
    return v;
}
ORDER_STEP& Step(const LINKLIST& order, int i) {
    LINKNODE* n = order.Head;
    while (i-- > 0) n = n->Next;
    return *DataOf<ORDER_STEP>(n);
}
}  // namespace

TEST(SewingOrder, SideBranchesFirstEndGroupLast) {
    struct Case {
        const char* name;
        std::string end;
        int type;
        std::vector<std::string> want;
    };
    // S links to A (with A1 beyond), B and C (with E beyond). S's last row lies on an odd cut
    // line, so type 4 keeps the link order and type 3 reverses it.
    const Case cases[] = {
        {"end below the third child", "E", 4, {"A1", "A", "B", "S", "C", "E"}},
        {"end is the start group", "S", 4, {"A1", "A", "B", "E", "C", "S"}},
        {"type 3 takes successors from the last", "S", 3, {"E", "C", "B", "A1", "A", "S"}},
        {"type 3, end below the last", "A1", 3, {"E", "C", "B", "S", "A", "A1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Groups g;
        g.Add("S", OneRow(0, 1));
        g.Add("A", OneRow(10, 2));
        g.Add("A1", OneRow(20, 3));
        g.Add("B", OneRow(10, 2));
        g.Add("C", OneRow(10, 2));
        g.Add("E", OneRow(20, 3));
        g.Link("S", "A");
        g.Link("A", "A1");
        g.Link("S", "B");
        g.Link("S", "C");
        g.Link("C", "E");
        g_BuildGroupMidPaths2(g.list);
        SEWING_ORDER so;
        g_OrderGroups(g.list, g.End("S"), g.End(c.end), so.Order, so.Root, c.type);
        EXPECT_EQ(g.Order(so.Order), c.want);
    }
}

TEST(SewingOrder, Type4ReversesBelowEvenCutLines) {
    // The same links under type 4 with S's last row on an even cut line: reversed, as type 3.
    for (int cut : {1, 2}) {
        Groups g;
        g.Add("S", OneRow(0, cut));
        g.Add("A", OneRow(10, 3));
        g.Add("B", OneRow(10, 3));
        g.Link("S", "A");
        g.Link("S", "B");
        g_BuildGroupMidPaths2(g.list);
        SEWING_ORDER so;
        g_OrderGroups(g.list, g.End("S"), g.End("S"), so.Order, so.Root, 4);
        EXPECT_EQ(g.Order(so.Order), cut == 1 ? (std::vector<std::string>{"A", "B", "S"})
                                              : (std::vector<std::string>{"B", "A", "S"}));
    }
}

TEST(SewingOrder, UnreachableGroupsHangBelowTheRoot) {
    Groups g;
    g.Add("S", OneRow(0, 0));
    g.Add("X", OneRow(50, 5));   // no link at all
    g.Add("Y", OneRow(80, 8));
    g.Add("Z", OneRow(90, 9));
    g.Link("Y", "Z");
    g_BuildGroupMidPaths2(g.list);
    SEWING_ORDER so;
    g_OrderGroups(g.list, g.End("S"), g.End("S"), so.Order, so.Root, 4);
    // Y is met through its successor Z; every group once, S last.
    EXPECT_EQ(g.Order(so.Order), (std::vector<std::string>{"X", "Y", "Z", "S"}));
    // A null end group emits nothing.
    SEWING_ORDER none;
    LINE_END noEnd;
    g_OrderGroups(g.list, g.End("S"), noEnd, none.Order, none.Root, 4);
    EXPECT_EQ(none.Order.Count, 0);
}

TEST(Connections, DirectionStartSidesAndDirectTravel) {
    struct Case {
        const char* name;
        double toY;
        int toCut;
        XY want;
    };
    // F: two rows at y 0 and 10 (cut lines 0, 1) sewn from the row start, so it ends at (0, 10).
    const Case cases[] = {
        {"20 apart: no travel", 30, 2, {}},
        {"60 apart on neighbouring lines", 70, 2, {{0, 10}, {0, 30}, {0, 50}}},
        {"lines further apart: exit, mid path, entry", 70, 4, {{0, 10}, {50, 70}, {50, 80}, {0, 70}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Groups g;
        g.Add("F", {{0, 0, 100, 0}, {10, 0, 100, 1}});
        g.Add("T", {{c.toY, 0, 100, c.toCut}, {c.toY + 10, 0, 100, c.toCut + 1}});
        g.Link("F", "T");
        g_BuildGroupMidPaths2(g.list);
        SEWING_ORDER so;
        LINE_END start = g.End("F");
        g_OrderGroups(g.list, start, g.End("T", 0), so.Order, so.Root, 4);
        ASSERT_EQ(g.Order(so.Order), (std::vector<std::string>{"F", "T"}));
        g_BuildGroupConnections(so.Root, start, so.Connections, g.list, so.Order);
        ASSERT_EQ(so.Connections.Count, 1);
        EXPECT_EQ(g.Path(*DataOf<GROUP_CONNECTION>(so.Connections.Head)), (std::vector<std::string>{"F", "T"}));
        ORDER_STEP& f = Step(so.Order, 0);
        ORDER_STEP& t = Step(so.Order, 1);
        EXPECT_EQ(f.Forward, 1);
        EXPECT_EQ(t.Forward, 1);
        EXPECT_EQ(f.StartAtRowStart, 1);  // two rows: ends on the side it began
        EXPECT_EQ(t.StartAtRowStart, 1);
        EXPECT_EQ(Points(f.Travel), XY{});  // the start point lies on the first row's start
        EXPECT_EQ(Points(t.Travel), c.want);
    }
}

TEST(Connections, BackwardsThroughPredecessorAndPassThrough) {
    // S in the middle with A below (its predecessor) and B above; end S: A, B, S. A to B runs
    // through S: one window.
    Groups g;
    g.Add("A", {{0, 0, 100, 0}, {10, 0, 100, 1}, {20, 0, 100, 2}});
    g.Add("S", {{30, 0, 100, 3}, {40, 0, 100, 4}});
    g.Add("B", {{50, 0, 100, 5}, {60, 0, 100, 6}});
    g.Link("A", "S");
    g.Link("S", "B");
    g_BuildGroupMidPaths2(g.list);
    SEWING_ORDER so;
    LINE_END start = g.End("S");
    g_OrderGroups(g.list, start, start, so.Order, so.Root, 4);
    ASSERT_EQ(g.Order(so.Order), (std::vector<std::string>{"A", "B", "S"}));
    g_BuildGroupConnections(so.Root, start, so.Connections, g.list, so.Order);
    ASSERT_EQ(so.Connections.Count, 2);
    EXPECT_EQ(g.Path(*DataOf<GROUP_CONNECTION>(so.Connections.Head)), (std::vector<std::string>{"A", "S", "B"}));
    EXPECT_EQ(g.Path(*DataOf<GROUP_CONNECTION>(so.Connections.Tail)), (std::vector<std::string>{"B", "S"}));
    ORDER_STEP& a = Step(so.Order, 0);
    ORDER_STEP& b = Step(so.Order, 1);
    ORDER_STEP& s = Step(so.Order, 2);
    EXPECT_EQ(a.Forward, 1);  // towards its successor S
    EXPECT_EQ(b.Forward, 0);  // towards its predecessor S
    EXPECT_EQ(s.Forward, 0);  // the last step takes the last pair's direction
    // The travel into B starts at A's exit point and passes S.
    ASSERT_GE(b.Travel.Count, 2);
    const tagSunkenPoint exitA = g_GetExitPoint(a);
    EXPECT_EQ(Points(b.Travel)[0], std::make_pair(exitA.x, exitA.y));
    // Lead-in from S's first row start into A: the start lies on S's row facing A, so no run
    // along that row; from the start point itself to the passage point (A's last-row mark, as
    // both facing rows are equally long) and A's mid path down to its first row. The fill's
    // first penetration is the start point, not the passage point.
    EXPECT_EQ(Points(a.Travel), (XY{{0, 30}, {50, 20}, {50, 20}, {50, 10}, {50, 0}}));
}

TEST(Connections, SingleGroupLeadIn) {
    struct Case {
        const char* name;
        int rows;
        double startX;
        size_t travel;
    };
    const Case cases[] = {
        {"one row: none", 1, 100, 0},
        {"start on the target row's start: none", 3, 0, 0},
        {"far start: start point, row midpoint, mid path", 3, 100, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Groups g;
        std::vector<RowSpec> rows;
        for (int i = 0; i < c.rows; ++i) rows.push_back({10.0 * i, 0, 100, i});
        g.Add("G", rows);
        g_BuildGroupMidPaths2(g.list);
        SEWING_ORDER so;
        LINE_END start = g.End("G", c.startX == 0 ? 1 : 0);
        g_OrderGroups(g.list, start, start, so.Order, so.Root, 3);
        g_BuildGroupConnections(so.Root, start, so.Connections, g.list, so.Order);
        ASSERT_EQ(so.Order.Count, 1);
        EXPECT_EQ(so.Connections.Count, 0);
        ORDER_STEP& s = Step(so.Order, 0);
        EXPECT_EQ(s.Forward, 1);
        EXPECT_EQ(s.StartAtRowStart, 0);
        ASSERT_EQ((size_t)s.Travel.Count, c.travel);
        if (c.travel) {
            // Start (100, 0), midpoint of the start row, then the marks from row 0 towards the
            // end of the mid path nearer the first row.
            EXPECT_EQ(Points(s.Travel), (XY{{100, 0}, {50, 0}, {50, 0}}));
        }
    }
}
