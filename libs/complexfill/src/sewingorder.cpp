/*
 * Puts the fill groups of a decomposed region into sewing order and builds the travel points
 * between them. g_OrderGroups comes first: it grows a tree from the start group over the Prev and
 * Next links and emits it with side branches ahead of the way to the end group.
 * g_BuildGroupConnections then walks that order backwards, finds the tree path between
 * neighbouring steps, sets directions and start sides, and ends by calling g_BuildTravelPaths. The
 * travel code reads those flags as well as the groups' rows, Corners and EdgeB, so the mid-path
 * pass must have run before. Travel points are kept in the step they lead to.
 */
#include "sewingorder.h"

#include <cmath>
#include <unordered_map>
#include <vector>

#include "scanlines.h"

namespace plorwin {

namespace {
// Lengths below this count as zero; the geometry helpers return early on them instead of dividing.
constexpr double kEps = 1e-6;

double Dist(const tagSunkenPoint& a, const tagSunkenPoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }
tagSunkenPoint XY(double x, double y) {
    tagSunkenPoint p;
    p.x = x;
    p.y = y;
    return p;
}

// A group is identified by its list node, not by its record: the tree, the steps and the link
// cells all compare node pointers. The groups list must therefore outlive them and keep its nodes.
FILL_GROUP& GroupOf(const LINKNODE* n) { return *DataOf<FILL_GROUP>(n); }
const FILL_SEGMENT* FirstRow(const FILL_GROUP& g) { return DataOf<FILL_SEGMENT>(g.Rows.Head); }
const FILL_SEGMENT* LastRow(const FILL_GROUP& g) { return DataOf<FILL_SEGMENT>(g.Rows.Tail); }
// Dereferences the row and its first point, so the travel helpers need groups that have at least
// one row.
const tagSunkenPoint& StartOf(const FILL_SEGMENT* row) { return *PointOf(row->First); }
const tagSunkenPoint& EndOf(const FILL_SEGMENT* row) { return *PointOf(row->Last); }

// Perpendicular distance of p to the line through the row (to its start when it has no length).
double LineDist(const tagSunkenPoint& p, const FILL_SEGMENT* row) {
    const tagSunkenPoint& a = StartOf(row);
    const tagSunkenPoint& b = EndOf(row);
    const double len = Dist(a, b);
    if (len < kEps) return Dist(p, a);
    // The cross product over the row length measures to the endless line, not to the row itself.
    // For a row from (0,0) to (10,0) the point (50,3) is 3 away, although it lies far beyond the
    // row's end.
    return std::fabs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / len;
}

// The foot of p on the row's line.
tagSunkenPoint Foot(const tagSunkenPoint& p, const FILL_SEGMENT* row) {
    const tagSunkenPoint& a = StartOf(row);
    const tagSunkenPoint& b = EndOf(row);
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    if (std::sqrt(l2) < kEps) return XY(a.x, a.y);
    // t is not clamped to 0..1, so the foot can lie outside the row: with a row from (0,0) to
    // (10,0) and p at (50,3), t is 5 and the foot is (50,0).
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2;
    return XY(a.x + dx * t, a.y + dy * t);
}

// Group corner points as the mid-path pass sets them.
const tagSunkenPoint& MiddleMark(const FILL_GROUP& g) { return g.Corners[1]; }
// Compares row pointers: anything but the first row gets the last row's mark. In a group of one
// row both are the same record and Corners[2] is used.
const tagSunkenPoint& MarkOf(const FILL_GROUP& g, const FILL_SEGMENT* row) {
    return row == FirstRow(g) ? g.Corners[2] : g.Corners[3];
}

bool HasCell(const LINKLIST& cells, const LINKNODE* group) {
    for (LINKNODE* c = cells.Head; c; c = c->Next)
        if (DataOf<LINK_CELL>(c)->Group == group) return true;
    return false;
}

bool InOrder(const LINKLIST& order, const LINKNODE* group) {
    for (LINKNODE* n = order.Head; n; n = n->Next)
        if (DataOf<ORDER_STEP>(n)->Group == group) return true;
    return false;
}

// True only when the node and all its descendants have been emitted; one missing group anywhere
// below makes it false.
bool SubtreeInOrder(const su_RegionTREE* node, const LINKLIST& order) {
    if (!InOrder(order, node->Group)) return false;
    for (POSITION p = node->Children.GetHeadPosition(); p;)
        if (!SubtreeInOrder(node->Children.GetNext(p), order)) return false;
    return true;
}

void AddStep(LINKLIST& order, LINKNODE* group) {
    auto s = std::make_unique<ORDER_STEP>();
    s->Group = group;
    order.AddTail(std::move(s));
}

// The tree owns its nodes through raw pointers. Parent holds the parent's group rather than its
// tree node, so climbing needs a search from the root. The node is released only after AddTail has
// taken it, so an exception there still frees it.
su_RegionTREE* AddChild(su_RegionTREE* parent, LINKNODE* group) {
    auto c = std::make_unique<su_RegionTREE>();
    c->Group = group;
    c->Parent = parent->Group;
    parent->Children.AddTail(c.get());
    return c.release();
}

std::vector<LINKNODE*> PathGroups(const LINKLIST& cells) {
    std::vector<LINKNODE*> v;
    for (LINKNODE* c = cells.Head; c; c = c->Next) v.push_back(DataOf<LINK_CELL>(c)->Group);
    return v;
}

void Append(LINKLIST& list, const tagSunkenPoint& p) { list.AddTail(std::make_unique<tagSunkenPoint>(p)); }

// ---- travel helpers ------------------------------------------------------------------------

const FILL_SEGMENT* FacingRow(const FILL_GROUP& a, const FILL_GROUP& b) {
    // Picks the row of a whose line is nearer to b's middle mark, which is the side of a that
    // looks towards b. A tie goes to the first row.
    const tagSunkenPoint& m = MiddleMark(b);
    return LineDist(m, LastRow(a)) < LineDist(m, FirstRow(a)) ? LastRow(a) : FirstRow(a);
}

tagSunkenPoint PassagePoint(const FILL_GROUP& a, const FILL_GROUP& b) {
    const FILL_SEGMENT* ra = FacingRow(a, b);
    const FILL_SEGMENT* rb = FacingRow(b, a);
    // The crossing is put at the mark of the shorter of the two facing rows, where the passage is
    // narrower; equal lengths use b's row.
    if (Dist(StartOf(ra), EndOf(ra)) < Dist(StartOf(rb), EndOf(rb))) return MarkOf(a, ra);
    return MarkOf(b, rb);
}

// Moves q across the nearer outer row of b to a point slightly beyond it, on the side away from q.
// h is the distance from the first row's mark to the last row's line and limits the step: a group
// 8 high gives 1.6 past the row, one 40 high gives 5. A point already on the row's line has no
// direction to move in and comes back as its foot.
tagSunkenPoint PointInsideGroup(const tagSunkenPoint& q, const FILL_GROUP& b) {
    const double h = LineDist(b.Corners[2], LastRow(b));
    const FILL_SEGMENT* row = LineDist(q, LastRow(b)) > LineDist(q, FirstRow(b)) ? FirstRow(b) : LastRow(b);
    const tagSunkenPoint f = Foot(q, row);
    const double d = Dist(q, f);
    if (d < kEps) return f;
    const double step = h <= 10 ? h / 5 : 5;
    return XY(f.x + (f.x - q.x) / d * step, f.y + (f.y - q.y) / d * step);
}

void AddMidPathIfFar(const tagSunkenPoint& q, const FILL_GROUP& b, LINKLIST& out) {
    const double a = LineDist(q, LastRow(b));
    const double m = LineDist(q, FirstRow(b));
    // Within 10 units (1 mm) of both outer row lines the group is too thin there for a detour, so
    // nothing is added.
    if (a < 10 && m < 10) return;
    // EdgeB runs from the last row to the first. Starting at the head when q is nearer the last
    // row, and at the tail otherwise, makes the path begin on q's side and cross the group without
    // doubling back.
    if (a < m) {
        for (LINKNODE* n = b.EdgeB.Head; n; n = n->Next) Append(out, *PointOf(n));
    } else {
        for (LINKNODE* n = b.EdgeB.Tail; n; n = n->Prev) Append(out, *PointOf(n));
    }
}

// The marks of the group's mid path from the mark of row max(r - 1, 0) to the end nearer the
// target row.
std::vector<tagSunkenPoint> MidPathRun(const FILL_GROUP& g, int r, const FILL_SEGMENT* target) {
    std::vector<const tagSunkenPoint*> marks;
    for (LINKNODE* n = g.EdgeB.Head; n; n = n->Next) marks.push_back(PointOf(n));
    std::vector<tagSunkenPoint> run;
    const int c = (int)marks.size();
    if (c == 0) return run;
    // Marks are stored last row first, so row k sits at index c - 1 - k, and row r - 1 at c - r.
    // With 6 marks and r = 3 the run starts at index 3, which is row 2 counted from 0. The clamps
    // below cover an r larger than the number of marks.
    int j = r > 1 ? c - r : c - 1;
    if (j < 0) j = 0;
    if (j > c - 1) j = c - 1;
    if (LineDist(*marks.front(), target) < LineDist(*marks.back(), target)) {
        for (int i = j; i >= 0; --i) run.push_back(*marks[(size_t)i]);
    } else {
        for (int i = j; i < c; ++i) run.push_back(*marks[(size_t)i]);
    }
    return run;
}

// kByDirection aims at the row where the step's own sewing begins, for a start inside the first
// sewn group; kFacing aims at the row towards the next group on the path.
enum LeadMode { kByDirection, kFacing };

// Leads from the stitching's start point to the target row by way of the middle of the start row
// and the group's mid path. In kByDirection mode it reads s.Forward, so the directions must be
// settled before.
void AddLeadInPath(const LINE_END& start, ORDER_STEP& s, const FILL_GROUP& a, const FILL_GROUP& b, LeadMode mode) {
    const FILL_SEGMENT* target =
        mode == kByDirection ? (s.Forward == 1 ? FirstRow(a) : LastRow(a)) : FacingRow(a, b);
    // Less than 10 units (1 mm) from the target row's start no way through the group is needed.
    if (Dist(start.Point, StartOf(target)) < 10) {
        // Starting on the facing row's start: the way on to the next group still leaves from
        // the start point, not from the row's middle.
        if (mode == kFacing) s.Travel.AddHead(std::make_unique<tagSunkenPoint>(start.Point));
        return;
    }
    std::vector<tagSunkenPoint> head{start.Point};
    if (const FILL_SEGMENT* row = DataOf<FILL_SEGMENT>(start.Row)) {
        head.push_back(XY((StartOf(row).x + EndOf(row).x) / 2, (StartOf(row).y + EndOf(row).y) / 2));
    }
    for (const tagSunkenPoint& p : MidPathRun(a, start.RowIndex, target)) head.push_back(p);
    // The points go in front of whatever Travel holds, so they are added from last to first to end
    // up in walking order.
    for (auto it = head.rbegin(); it != head.rend(); ++it) s.Travel.AddHead(std::make_unique<tagSunkenPoint>(*it));
}

// One window (a, b, c) of a longer path into the travel of t; p is the running point.
void AddPassThroughPath(const FILL_GROUP& a, const FILL_GROUP& b, const FILL_GROUP& c, ORDER_STEP& t,
                        tagSunkenPoint& p) {
    const tagSunkenPoint& s = StartOf(FirstRow(b));
    const tagSunkenPoint& e = EndOf(FirstRow(b));
    // The sign tells on which side of b's first row a point lies; only the sign is used, so the
    // value is not scaled to a distance.
    auto side = [&](const tagSunkenPoint& m) { return (e.x - s.x) * (m.y - s.y) - (e.y - s.y) * (m.x - s.x); };
    const double sa = side(MiddleMark(a)), sc = side(MiddleMark(c));
    // With a and c on the same side of b the way only dips into b and comes out again, so one
    // point just inside b replaces the walk along its mid path. The running point then moves to
    // the passage from b to c.
    if ((sa < 0 && sc < 0) || (sa > 0 && sc > 0)) {
        const tagSunkenPoint d = PassagePoint(a, b);
        const tagSunkenPoint q = PassagePoint(b, c);
        const tagSunkenPoint& near = Dist(p, q) < Dist(d, q) ? p : d;
        // The midpoint is taken from whichever of the running point and the a-to-b passage lies
        // nearer the exit, which keeps the dip short, and is then pushed over b's edge row.
        const tagSunkenPoint r = PointInsideGroup(XY((near.x + q.x) / 2, (near.y + q.y) / 2), b);
        Append(t.Travel, p);
        Append(t.Travel, r);
        p = q;
    } else {
        // With a and c on different sides, or one of them exactly on the line, b has to be crossed
        // from one side to the other along its mid path. The last point appended becomes the
        // running point for the next window.
        Append(t.Travel, p);
        AddMidPathIfFar(p, b, t.Travel);
        p = *PointOf(t.Travel.Tail);
    }
}

// Finishes a path of several groups at the group to be sewn. If p is on the side where sewing
// begins, the entry point follows directly; otherwise the mid path leads across the group to the
// far row first. Example: p near the first row with Forward 0 has to reach the last row.
void AddEntryPath(const tagSunkenPoint& p, ORDER_STEP& t) {
    const FILL_GROUP& g = GroupOf(t.Group);
    Append(t.Travel, p);
    if (LineDist(p, FirstRow(g)) < LineDist(p, LastRow(g))) {
        if (t.Forward == 1) Append(t.Travel, g_GetEntryPoint(t));
        else AddMidPathIfFar(p, g, t.Travel);
    } else {
        if (t.Forward == 0) Append(t.Travel, g_GetEntryPoint(t));
        else AddMidPathIfFar(p, g, t.Travel);
    }
}

void AddDirectTravel(const ORDER_STEP& f, ORDER_STEP& t) {
    const tagSunkenPoint x = g_GetExitPoint(f);
    const tagSunkenPoint y = g_GetEntryPoint(t);
    const double d = Dist(x, y);
    // Gaps up to 25 units (2.5 mm) get no travel points. Written as a negated comparison, the test
    // also returns when d is not a number.
    if (!(d > 25)) return;
    // Ends more than one cut line apart are not on neighbouring rows, so a straight line could
    // leave the fill; the way goes through the target group's mid path instead.
    if (std::abs(x.CutLine - y.CutLine) > 1) {
        Append(t.Travel, x);
        const FILL_GROUP& tg = GroupOf(t.Group);
        AddMidPathIfFar(PointInsideGroup(PassagePoint(GroupOf(f.Group), tg), tg), tg, t.Travel);
        Append(t.Travel, y);
        return;
    }
    // Splits the gap into k equal parts, each shorter than 25. For d = 60, k is 3 and points fall
    // at 0, 20 and 40; the entry point itself is not added. For d = 50, k is also 3, with parts of
    // about 16.7.
    const double k = 1 + std::floor(d / 25);
    for (double i = 0; i < k; i += 1) {
        tagSunkenPoint p = XY(x.x + (y.x - x.x) * i * (d / k) / d, x.y + (y.y - x.y) * i * (d / k) / d);
        // The first point is the full exit record, because XY fills in nothing but the
        // coordinates.
        if (i == 0) p = x;
        Append(t.Travel, p);
    }
}

// Leads from the start point to the first sewn group, which is often not the start group, since
// side branches are sewn before the root. Without a start group, or when the tree gives no path,
// the first step gets no lead-in.
void BuildLeadIn(const LINE_END& start, su_RegionTREE& root, ORDER_STEP& s1) {
    LINKNODE* g0 = start.Group;
    if (!g0 || !s1.Group) return;
    const FILL_GROUP& G0 = GroupOf(g0);
    if (s1.Group == g0) {
        // A start group of one row needs no way to another row.
        if (G0.Rows.Count > 1) AddLeadInPath(start, s1, G0, G0, kByDirection);
        return;
    }
    su_RegionTREE* node = nullptr;
    if (!g_FindTreeNodeOfGroup(&root, g0, node)) return;
    OWNED_CELLS cells;
    g_GetTreePathBetweenGroups(root, node, g0, s1.Group, cells);
    const std::vector<LINKNODE*> path = PathGroups(cells);
    cells.RemoveAllCells();
    const FILL_GROUP& G1 = GroupOf(s1.Group);
    if (path.size() == 2) {
        AddLeadInPath(start, s1, G0, G1, kFacing);
        Append(s1.Travel, PassagePoint(G0, G1));
        AddMidPathIfFar(*PointOf(s1.Travel.Tail), G1, s1.Travel);
    } else if (path.size() > 2) {
        AddLeadInPath(start, s1, G0, GroupOf(path[1]), kFacing);
        tagSunkenPoint p = PassagePoint(G0, GroupOf(path[1]));
        for (size_t i = 0; i + 2 < path.size(); ++i)
            AddPassThroughPath(GroupOf(path[i]), GroupOf(path[i + 1]), GroupOf(path[i + 2]), s1, p);
        if (s1.Travel.Tail) AddEntryPath(*PointOf(s1.Travel.Tail), s1);
    }
}
}  // namespace

// ---- records -------------------------------------------------------------------------------

su_RegionTREE::~su_RegionTREE() { Children.RemoveAll(); }

// The node's destructor only drops the child pointers, so this has to run before a node goes if
// its children are to be freed. The node passed in is kept, which lets the root be a plain member.
void g_FreeRegionTreeChildren(su_RegionTREE& node) {
    for (POSITION p = node.Children.GetHeadPosition(); p;) {
        su_RegionTREE* c = node.Children.GetNext(p);
        g_FreeRegionTreeChildren(*c);
        delete c;
    }
    node.Children.RemoveAll();
}

// Travel points go before the steps that hold them, and the list nodes last, because the loops
// still read n->Next after deleting a record.
void g_FreeContourRecords(LINKLIST& steps) {
    for (LINKNODE* n = steps.Head; n; n = n->Next) DataOf<ORDER_STEP>(n)->Travel.RemoveAllPoints();
    for (LINKNODE* n = steps.Head; n; n = n->Next) delete DataOf<ORDER_STEP>(n);
    steps.RemoveAll();
}

void g_FreeGroupConnections(LINKLIST& connections) {
    for (LINKNODE* n = connections.Head; n; n = n->Next) DataOf<GROUP_CONNECTION>(n)->Path.RemoveAllCells();
    for (LINKNODE* n = connections.Head; n; n = n->Next) delete DataOf<GROUP_CONNECTION>(n);
    connections.RemoveAll();
}

// The group nodes that connections, steps and tree nodes point at are not freed here.
SEWING_ORDER::~SEWING_ORDER() {
    g_FreeGroupConnections(Connections);
    g_FreeContourRecords(Order);
    g_FreeRegionTreeChildren(Root);
}

// ---- the tree and the order ----------------------------------------------------------------

bool g_IsGroupInTree(const su_RegionTREE* node, const LINKNODE* group) {
    if (!node) return false;
    if (node->Group == group) return true;
    for (POSITION p = node->Children.GetHeadPosition(); p;)
        if (g_IsGroupInTree(node->Children.GetNext(p), group)) return true;
    return false;
}

// out is written only on success, so callers set it to null beforehand. A group sits in the tree
// at most once, which makes the first match the only one.
bool g_FindTreeNodeOfGroup(su_RegionTREE* node, const LINKNODE* group, su_RegionTREE*& out) {
    if (!node || !group) return false;
    if (node->Group == group) {
        out = node;
        return true;
    }
    for (POSITION p = node->Children.GetHeadPosition(); p;)
        if (g_FindTreeNodeOfGroup(node->Children.GetNext(p), group, out)) return true;
    return false;
}

// Depth first: each linked group not yet in the tree becomes a child of current and is followed at
// once, before its siblings. The check against the whole tree ends cycles, such as the two ways
// round a hole. The order of children matters, because g_EmitGroupOrder emits side branches in
// that order.
void g_GrowOrderTree(LINKLIST& groups, LINKNODE* group, su_RegionTREE* current, su_RegionTREE& root, int type) {
    if (!groups.Head || !group || !current) return;
    FILL_GROUP& g = GroupOf(group);
    // A group without links cannot be reached from any other, so it is hung directly under
    // current.
    if (!g.Prev.Head && !g.Next.Head) {
        if (!g_IsGroupInTree(&root, group)) AddChild(current, group);
        return;
    }
    bool reverse = type == 3;
    if ((type == 4 || type == 12) && current->Group) {
        const FILL_SEGMENT* last = LastRow(GroupOf(current->Group));
        reverse = last && last->CutLine % 2 == 0;
    }
    for (LINKNODE* c = g.Prev.Head; c; c = c->Next) {
        LINKNODE* p = DataOf<LINK_CELL>(c)->Group;
        if (g_IsGroupInTree(&root, p)) continue;
        g_GrowOrderTree(groups, p, AddChild(current, p), root, type);
    }
    for (LINKNODE* c = reverse ? g.Next.Tail : g.Next.Head; c; c = reverse ? c->Prev : c->Next) {
        LINKNODE* p = DataOf<LINK_CELL>(c)->Group;
        if (g_IsGroupInTree(&root, p)) continue;
        g_GrowOrderTree(groups, p, AddChild(current, p), root, type);
    }
}

// Branches that contain the end group are passed over, since they are sewn after this node.
bool g_AreSideBranchesDone(LINKNODE* endGroup, su_RegionTREE* node, const LINKLIST& order) {
    for (POSITION p = node->Children.GetHeadPosition(); p;) {
        const su_RegionTREE* c = node->Children.GetNext(p);
        if (g_IsGroupInTree(c, endGroup)) continue;
        if (!order.Head || !SubtreeInOrder(c, order)) return false;
    }
    return true;
}

// Side branches come out children first, while the way to the end group comes out parent first.
// Example: root S has children A and B, A has child A1, and B has the end group E as its child.
// The order is A1, A, S, B, E. Without an end group nothing is emitted.
void g_EmitGroupOrder(LINKNODE* endGroup, su_RegionTREE* node, LINKLIST& order) {
    if (!endGroup) return;
    while (node) {
        if (node->Children.IsEmpty()) {
            AddStep(order, node->Group);
            return;
        }
        su_RegionTREE* next = nullptr;
        for (POSITION p = node->Children.GetHeadPosition(); p;) {
            su_RegionTREE* c = node->Children.GetNext(p);
            if (g_IsGroupInTree(c, endGroup)) next = c;
        }
        for (POSITION p = node->Children.GetHeadPosition(); p;) {
            su_RegionTREE* c = node->Children.GetNext(p);
            if (c != next) g_EmitGroupOrder(endGroup, c, order);
        }
        if (g_AreSideBranchesDone(endGroup, node, order)) AddStep(order, node->Group);
        node = next;
    }
}

void g_OrderGroups(LINKLIST& groups, const LINE_END& start, const LINE_END& end, LINKLIST& order,
                   su_RegionTREE& root, int type) {
    if (!groups.Head) return;
    // Old steps are freed, but the tree is not: root must arrive without children, because groups
    // already found in the tree are skipped.
    g_FreeContourRecords(order);
    root.Group = start.Group;
    root.Parent = nullptr;
    g_GrowOrderTree(groups, start.Group, &root, root, type);
    // Picks up groups the start group does not reach. Their parts of the region hang under the
    // root, so a tree path to them still exists; for groups already covered the call adds nothing.
    for (LINKNODE* g = groups.Head; g; g = g->Next) g_GrowOrderTree(groups, g, &root, root, type);
    g_EmitGroupOrder(end.Group, &root, order);
}

// ---- connections and start sides -----------------------------------------------------------

bool g_GetTreePathBetweenGroups(su_RegionTREE& root, su_RegionTREE* nodeA, LINKNODE* a, LINKNODE* b,
                                LINKLIST& cells) {
    if (!nodeA) return false;
    auto addCell = [&](LINKNODE* g, bool atHead) {
        auto c = std::make_unique<LINK_CELL>();
        c->Group = g;
        if (atHead) cells.AddHead(std::move(c));
        else cells.AddTail(std::move(c));
    };
    // The recursion ends here with b at the tail; each caller then puts its own group in front on
    // the way back. In a tree where A1 hangs under A and A and B under S, A1 to B gives A1, A, S,
    // B. Cells are added only after success, so a failed search leaves the list as it was.
    if (b == nodeA->Group) {
        addCell(b, false);
        return true;
    }
    su_RegionTREE* next = nullptr;
    // Goes down when b lies below this node, otherwise up to the parent; at a root that does not
    // contain b the search fails.
    if (g_IsGroupInTree(nodeA, b)) {
        for (POSITION p = nodeA->Children.GetHeadPosition(); p && !next;) {
            su_RegionTREE* c = nodeA->Children.GetNext(p);
            if (g_IsGroupInTree(c, b)) next = c;
        }
    } else if (nodeA->Parent) {
        g_FindTreeNodeOfGroup(&root, nodeA->Parent, next);
    }
    if (!next || !g_GetTreePathBetweenGroups(root, next, next->Group, b, cells)) return false;
    addCell(a, true);
    return true;
}

// Compares the four distances between the ends of the exit row and the entry row, and makes both
// steps use the side on which the shortest one enters. It reads both Forward flags, so they must
// be set first.
void g_SetStartSides(ORDER_STEP& from, ORDER_STEP& to, const LINKLIST& groups, int both) {
    if (!groups.Head || !from.Group || !to.Group) return;
    const FILL_GROUP& f = GroupOf(from.Group);
    const FILL_GROUP& t = GroupOf(to.Group);
    if (!f.Rows.Head || !t.Rows.Head) return;
    const FILL_SEGMENT* exit = from.Forward == 1 ? LastRow(f) : FirstRow(f);
    const FILL_SEGMENT* entry = to.Forward == 1 ? FirstRow(t) : LastRow(t);
    const double g = Dist(EndOf(exit), StartOf(entry)), h = Dist(StartOf(exit), StartOf(entry));
    const double u = Dist(EndOf(exit), EndOf(entry)), v = Dist(StartOf(exit), EndOf(entry));
    const bool even = f.Rows.Count % 2 == 0;
    if (std::fmin(g, h) <= std::fmin(u, v)) {
        if (both) to.StartAtRowStart = 1;
        // Rows are sewn back and forth: after an even number the needle is on the side where it
        // began, after an odd number on the other. To leave at the row start, 4 rows must begin
        // there and 5 rows must begin at the row end. g_GetExitPoint applies the same rule.
        from.StartAtRowStart = even ? 1 : 0;
    } else {
        if (both) to.StartAtRowStart = 0;
        from.StartAtRowStart = even ? 0 : 1;
    }
}

void g_BuildGroupConnections(su_RegionTREE& root, const LINE_END& start, LINKLIST& connections, LINKLIST& groups,
                             LINKLIST& order) {
    if (!order.Head) return;
    bool ranBefore = false;
    // Going backwards means t already has its direction, set when it was the earlier step of the
    // previous pair. AddHead keeps the connections in sewing order all the same.
    for (LINKNODE* fn = order.Tail ? order.Tail->Prev : nullptr; fn; fn = fn->Prev) {
        ORDER_STEP& f = *DataOf<ORDER_STEP>(fn);
        ORDER_STEP& t = *DataOf<ORDER_STEP>(fn->Next);
        su_RegionTREE* node = nullptr;
        if (f.Group == root.Group) {
            node = &root;
        } else {
            for (POSITION p = root.Children.GetHeadPosition(); p && !node;)
                g_FindTreeNodeOfGroup(root.Children.GetNext(p), f.Group, node);
        }
        auto made = std::make_unique<GROUP_CONNECTION>();
        GROUP_CONNECTION* conn = made.get();
        conn->From = f.Group;
        conn->To = t.Group;
        connections.AddHead(std::move(made));
        if (!node || !g_GetTreePathBetweenGroups(root, node, f.Group, t.Group, conn->Path)) {
            // No way through the tree: no travel, the flags stay.
            conn->Path.RemoveAllCells();
            ranBefore = false;
            continue;
        }
        const FILL_GROUP& fg = GroupOf(f.Group);
        if (conn->Path.Head && conn->Path.Head->Next) {
            LINKNODE* second = DataOf<LINK_CELL>(conn->Path.Head->Next)->Group;
            // Forward 0 sews from the last row to the first and so ends beside the Prev groups;
            // Forward 1 ends beside the Next groups. The choice lets the step finish where the
            // path leaves it.
            if (HasCell(fg.Prev, second)) f.Forward = 0;
            else if (HasCell(fg.Next, second)) f.Forward = 1;
        }
        // The last step has no following group to aim at, so it takes over the direction of the
        // step before.
        if (fn->Next == order.Tail) t.Forward = f.Forward;
        if (conn->Path.Count == 2) {
            // One call fixes both steps of a pair, so the next direct pair is skipped; running it
            // would overwrite the side just chosen for the shared step. For A, B, C, D, all direct
            // neighbours, C-D and A-B are set and B-C is left.
            if (!ranBefore) g_SetStartSides(f, t, groups, 1);
            ranBefore = !ranBefore;
        } else {
            ranBefore = false;
        }
    }
    g_BuildTravelPaths(start, root, order, groups, connections);
}

// ---- travel points -------------------------------------------------------------------------

tagSunkenPoint g_GetEntryPoint(const ORDER_STEP& step) {
    const FILL_GROUP& g = GroupOf(step.Group);
    const FILL_SEGMENT* row = step.Forward == 1 ? FirstRow(g) : LastRow(g);
    return step.StartAtRowStart ? StartOf(row) : EndOf(row);
}

// Sewing ends on the row opposite the entry row, and the parity of the row count decides at which
// end of it.
tagSunkenPoint g_GetExitPoint(const ORDER_STEP& step) {
    const FILL_GROUP& g = GroupOf(step.Group);
    const FILL_SEGMENT* row = step.Forward == 1 ? LastRow(g) : FirstRow(g);
    const bool atStart = (g.Rows.Count % 2 == 0) ? step.StartAtRowStart != 0 : step.StartAtRowStart == 0;
    return atStart ? StartOf(row) : EndOf(row);
}

// Expects Forward and StartAtRowStart to be final, because the entry and exit points come from
// them. It appends to Travel without clearing it, so it should run once per order.
void g_BuildTravelPaths(const LINE_END& start, su_RegionTREE& root, LINKLIST& order, LINKLIST& groups,
                        LINKLIST& connections) {
    if (!order.Head || !groups.Head) return;
    BuildLeadIn(start, root, *DataOf<ORDER_STEP>(order.Head));
    std::unordered_map<const LINKNODE*, ORDER_STEP*> stepOf;
    for (LINKNODE* n = order.Head; n; n = n->Next) stepOf.emplace(DataOf<ORDER_STEP>(n)->Group, DataOf<ORDER_STEP>(n));
    for (LINKNODE* cn = connections.Head; cn; cn = cn->Next) {
        const GROUP_CONNECTION& c = *DataOf<GROUP_CONNECTION>(cn);
        auto ft = stepOf.find(c.From), tt = stepOf.find(c.To);
        // Connections whose path is empty or a single group fall through both cases below and add
        // no travel.
        if (ft == stepOf.end() || tt == stepOf.end()) continue;
        ORDER_STEP& t = *tt->second;
        const std::vector<LINKNODE*> path = PathGroups(c.Path);
        if (path.size() == 2) {
            AddDirectTravel(*ft->second, t);
        } else if (path.size() > 2) {
            tagSunkenPoint p = g_GetExitPoint(*ft->second);
            // Each window of three groups crosses its middle one: a path A, B, C, D gives the
            // windows A-B-C and B-C-D, with p carried from one to the next and then into the entry
            // path.
            for (size_t i = 0; i + 2 < path.size(); ++i)
                AddPassThroughPath(GroupOf(path[i]), GroupOf(path[i + 1]), GroupOf(path[i + 2]), t, p);
            AddEntryPath(p, t);
        }
    }
}

}  // namespace plorwin
