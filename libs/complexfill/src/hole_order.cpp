/*
 * Works out the order in which groups of rows are sewn around the holes, then each step's
 * direction, starting side and travel. Contour 0 is the outer one and contour k is holes[k - 1].
 * g_BuildHolePaths must run first, because the walks move from group to group through the hole
 * paths. They record progress in Visited and Stage, which g_OrderGroupsAroundHoles resets before
 * it starts. Steps point at nodes of the group list, so that list must stay unchanged until
 * g_FinishHoleOrder has laid the travel.
 */
#include "hole_order.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "common/fillgeom.h"
#include "contour_walks.h"
#include "kernel_lists.h"
#include "scanlines.h"

namespace plorwin {

namespace {
constexpr double kEps = 1e-6;
constexpr double kPi = 3.14159265358979323846;

FILL_GROUP& GroupOf(const LINKNODE* n) { return *DataOf<FILL_GROUP>(n); }
ORDER_STEP& StepOf(const LINKNODE* n) { return *DataOf<ORDER_STEP>(n); }
const FILL_SEGMENT* FirstRow(const FILL_GROUP& g) { return DataOf<FILL_SEGMENT>(g.Rows.Head); }
const FILL_SEGMENT* LastRow(const FILL_GROUP& g) { return DataOf<FILL_SEGMENT>(g.Rows.Tail); }
const tagSunkenPoint& StartOf(const FILL_SEGMENT* r) { return *PointOf(r->First); }
const tagSunkenPoint& EndOf(const FILL_SEGMENT* r) { return *PointOf(r->Last); }
int ContourNo(const tagSunkenPoint& p) { return p.Contour > 0 ? p.Contour : 0; }
// Both ends are judged by the group's first row alone; a group without rows counts as lying on
// contour 0.
int StartHole(const FILL_GROUP& g) { return g.Rows.Head ? ContourNo(StartOf(FirstRow(g))) : 0; }
int EndHole(const FILL_GROUP& g) { return g.Rows.Head ? ContourNo(EndOf(FirstRow(g))) : 0; }
bool Touches(const FILL_GROUP& g, int h) { return StartHole(g) == h || EndHole(g) == h; }
// Parity decides where the needle leaves. Rows alternate in direction, so three rows end on the
// side opposite the start and four end on the starting side; an even group needs two steps to
// carry the sewing across.
bool Odd(const FILL_GROUP& g) { return g.Rows.Count % 2 != 0; }

// True when the group has two hole paths and each leads to another group, so a walk can pass
// through it from hole to hole.
bool Shared(const FILL_GROUP& g) {
    if (g.HolePaths.Count <= 1) return false;
    for (LINKNODE* n = g.HolePaths.Head; n; n = n->Next)
        if (DataOf<HOLE_PATH>(n)->Groups.Count == 0) return false;
    return true;
}

// Every group named by G's hole paths, records in order, cells in order.
std::vector<LINKNODE*> Neighbours(const FILL_GROUP& g) {
    // A group can occur twice, for example when both paths belong to one hole, so callers recheck
    // Stage or Visited before taking one.
    std::vector<LINKNODE*> out;
    for (LINKNODE* n = g.HolePaths.Head; n; n = n->Next)
        for (LINKNODE* c = DataOf<HOLE_PATH>(n)->Groups.Head; c; c = c->Next) out.push_back(DataOf<LINK_CELL>(c)->Group);
    return out;
}

bool Qualifies(const FILL_GROUP& h, int hole) {
    if (hole == 0 && h.HolePaths.Count <= 1) return true;
    return Touches(h, hole);
}

ORDER_STEP* AddStep(LINKLIST& order, LINKNODE* group, int inHole, int outHole, BYTE side) {
    auto owned = std::make_unique<ORDER_STEP>();
    ORDER_STEP* s = owned.get();
    s->Group = group;
    s->Number = group ? GroupOf(group).Number : 0;
    s->InHole = inHole;
    s->OutHole = outHole;
    s->StartAtRowStart = side;
    order.AddTail(std::move(owned));
    return s;
}

// A step or a hole path not yet in its list frees the records its own list holds with itself.
struct STEP_DELETE {
    void operator()(ORDER_STEP* s) const {
        s->Travel.RemoveAllPoints();
        delete s;
    }
};
using OWNED_STEP = std::unique_ptr<ORDER_STEP, STEP_DELETE>;
struct PATH_DELETE {
    void operator()(HOLE_PATH* p) const {
        p->Groups.RemoveAllCells();
        delete p;
    }
};
using OWNED_PATH = std::unique_ptr<HOLE_PATH, PATH_DELETE>;

std::unique_ptr<LINK_CELL> NewCell(LINKNODE* group) { return std::make_unique<LINK_CELL>(LINK_CELL{group}); }

void FreeStep(LINKLIST& order, LINKNODE* n) {
    ORDER_STEP* s = DataOf<ORDER_STEP>(n);
    s->Travel.RemoveAllPoints();
    order.RemoveNode(n);
    delete s;
}

struct OwnedSteps : LINKLIST {
    ~OwnedSteps() { g_FreeContourRecords(*this); }
};

// Keeps side a for a group opposite across the hole and swaps it otherwise.
BYTE SideFor(LINKNODE* g, LINKNODE* h, int hole, BYTE a, const LINKLIST& groups) {
    return g_IsOppositeAcrossHole(g, h, hole, groups) ? a : BYTE(a ? 0 : 1);
}

void MarkChain(const LINKLIST& chain) {
    for (LINKNODE* n = chain.Head; n; n = n->Next) {
        FILL_GROUP& g = GroupOf(StepOf(n).Group);
        g.Visited = 1;
        g.Stage = 2;
    }
}

bool HasStep(const LINKLIST& order, const LINKNODE* group) {
    for (LINKNODE* n = order.Head; n; n = n->Next)
        if (StepOf(n).Group == group) return true;
    return false;
}

int StepsOf(const LINKLIST& order, const LINKNODE* group) {
    int k = 0;
    for (LINKNODE* n = order.Head; n; n = n->Next)
        if (StepOf(n).Group == group) ++k;
    return k;
}

const ORDER_STEP* EarlierStep(LINKNODE* stepNode) {
    const LINKNODE* g = StepOf(stepNode).Group;
    for (LINKNODE* n = stepNode->Prev; n; n = n->Prev) {
        // the first earlier step: the one nearest the head
        if (StepOf(n).Group == g) {
            LINKNODE* first = n;
            for (LINKNODE* m = n->Prev; m; m = m->Prev)
                if (StepOf(m).Group == g) first = m;
            return &StepOf(first);
        }
    }
    return nullptr;
}

// Appends the way along contour k between the contour points nearest to from and to. When either
// search fails nothing is added and the travel stays empty.
void Walk(const LINKLIST& outer, const LINKLIST* holes, int k, const tagSunkenPoint& from, const tagSunkenPoint& to,
          LINKLIST& out) {
    const LINKLIST& c = k == 0 ? outer : holes[k - 1];
    tagSunkenPoint p, q;
    LINKNODE *a = nullptr, *b = nullptr;
    if (!g_FindNearestNodeInRange(c, p, a, from.x, from.y, c.Tail, c.Head)) return;
    if (!g_FindNearestNodeInRange(c, q, b, to.x, to.y, c.Tail, c.Head)) return;
    g_WalkContourShorterWay(out, q.x, q.y, c, a);
}
}  // namespace

// ---- hole paths ----------------------------------------------------------------------------

void g_BuildHolePaths(LINKLIST& groups) {
    // A group from the outer contour to hole 2 gets one path, one from hole 1 to hole 2 gets two,
    // and one with both ends on hole 3 gets two paths for hole 3. One path or none therefore means
    // that an end lies on the outer contour, which Qualifies relies on.
    for (LINKNODE* gn = groups.Head; gn; gn = gn->Next) {
        FILL_GROUP& g = GroupOf(gn);
        g.HolePaths.RemoveAllPaths();
        const int a = StartHole(g), b = EndHole(g);
        if (a == 0 && b == 0) {
            g.TouchesHole = 0;
            continue;
        }
        g.TouchesHole = 1;
        auto recordFor = [&](int hole) {
            OWNED_PATH path(new HOLE_PATH);
            path->Hole = hole;
            for (LINKNODE* on = groups.Head; on; on = on->Next)
                if (on != gn && Touches(GroupOf(on), hole)) path->Groups.AddTail(NewCell(on));
            HOLE_PATH* kept = path.get();
            g.HolePaths.AddTail(std::move(path));
            return kept;
        };
        if (a > 0 && a == b) {
            HOLE_PATH* first = recordFor(a);
            OWNED_PATH second(new HOLE_PATH);
            second->Hole = a;
            g_CopyCells(first->Groups, second->Groups);
            g.HolePaths.AddTail(std::move(second));
            continue;
        }
        if (a > 0) recordFor(a);
        if (b > 0) recordFor(b);
    }
}

// Gives the hole at the far end when coming from hole: paths 1 and 2 give 2 for hole 1. With the
// single path 2, hole 0 gives 2 and hole 2 gives 0, the outer contour.
int g_GetOtherHole(int hole, LINKNODE* group) {
    if (!group) return 0;
    const FILL_GROUP& g = GroupOf(group);
    if (!g.TouchesHole) return 0;
    for (LINKNODE* n = g.HolePaths.Head; n; n = n->Next)
        if (DataOf<HOLE_PATH>(n)->Hole != hole) return DataOf<HOLE_PATH>(n)->Hole;
    return 0;
}

int g_GetExitHole(int hole, LINKNODE* group, const LINKLIST&) {
    if (!group) return 0;
    const FILL_GROUP& g = GroupOf(group);
    // Two paths for the same hole mean both ends touch it, so the exit is that hole again.
    if (g.TouchesHole && g.HolePaths.Count == 2 &&
        DataOf<HOLE_PATH>(g.HolePaths.Head)->Hole == DataOf<HOLE_PATH>(g.HolePaths.Tail)->Hole)
        return DataOf<HOLE_PATH>(g.HolePaths.Head)->Hole;
    return g_GetOtherHole(hole, group);
}

bool g_HasOnlySharedHoles(const LINKLIST&, LINKNODE* group, const LINKLIST&) {
    return group && Shared(GroupOf(group));
}

bool g_IsOppositeAcrossHole(LINKNODE* gn, LINKNODE* hn, int h, const LINKLIST& groups) {
    if (!gn || !hn || !groups.Head || h == 0) return false;
    const FILL_GROUP& g = GroupOf(gn);
    const FILL_GROUP& hg = GroupOf(hn);
    if (!g.Rows.Head || !hg.Rows.Head) return false;
    const tagSunkenPoint& gs = StartOf(FirstRow(g));
    const tagSunkenPoint& ge = EndOf(FirstRow(g));
    const tagSunkenPoint& hs = StartOf(FirstRow(hg));
    const tagSunkenPoint& he = EndOf(FirstRow(hg));
    const double t = g_GetHalfTurnAngle(dPOINT(gs.x, gs.y), dPOINT(ge.x, ge.y), dPOINT(he.x, he.y));
    if (std::fabs(t) <= kEps || std::fabs(t - kPi) <= kEps || std::fabs(t - kPi / 2) <= kEps) return true;
    const bool gStart = ContourNo(gs) == h;
    const tagSunkenPoint& pg = gStart ? gs : ge;
    const tagSunkenPoint& qg = gStart ? ge : gs;
    const bool hStart = ContourNo(hs) == h;
    const tagSunkenPoint& ph = hStart ? hs : he;
    const tagSunkenPoint& qh = hStart ? he : hs;
    // Tells on which side of the line joining the two hole ends a far end lies; opposite signs
    // mean opposite groups. Hole ends (0,0) and (10,0) with far ends (2,5) and (8,-5) give -50 and
    // 50. A far end on the line gives 0, and the result is false.
    auto cross = [&](const tagSunkenPoint& q) {
        return (q.x - pg.x) * (ph.y - pg.y) - (q.y - pg.y) * (ph.x - pg.x);
    };
    const double sg = cross(qg), sh = cross(qh);
    return (sg < 0 && sh > 0) || (sg > 0 && sh < 0);
}

// Run backwards, the copy retraces the source: the order is reversed, in and out holes change
// places and the starting side flips. Travel points are duplicated, so either list can be freed by
// itself.
void g_CopyGroupOrderList(LINKLIST& out, const LINKLIST& source, int forward) {
    for (LINKNODE* n = forward ? source.Head : source.Tail; n; n = forward ? n->Next : n->Prev) {
        const ORDER_STEP& s = StepOf(n);
        OWNED_STEP c(new ORDER_STEP);
        c->Group = s.Group;
        c->Number = s.Number;
        c->Forward = s.Forward;
        if (forward) {
            c->InHole = s.InHole;
            c->OutHole = s.OutHole;
            c->StartAtRowStart = s.StartAtRowStart;
        } else {
            c->InHole = s.OutHole;
            c->OutHole = s.InHole;
            c->StartAtRowStart = s.StartAtRowStart ? 0 : 1;
        }
        for (LINKNODE* p = s.Travel.Head; p; p = p->Next)
            c->Travel.AddTail(std::make_unique<tagSunkenPoint>(*PointOf(p)));
        out.AddTail(std::move(c));
    }
}

// ---- chains and walks ----------------------------------------------------------------------

void g_BuildHoleChain(LINKLIST& groups, LINKNODE* hn, LINKLIST& chain, BYTE a, int h) {
    // Each link raises a group's Stage, so the chain ends after at most one link per group.
    while (hn) {
        FILL_GROUP& H = GroupOf(hn);
        if (H.Stage > 0 || H.Visited || Odd(H)) return;
        const int o = g_GetOtherHole(h, hn);
        AddStep(chain, hn, h, o, a);
        H.Stage += 1;
        if (!H.TouchesHole) return;
        LINKNODE* next = nullptr;
        for (LINKNODE* k : Neighbours(H)) {
            const FILL_GROUP& K = GroupOf(k);
            if (!Qualifies(K, o)) continue;
            if (Shared(K) && !Odd(K) && K.Stage <= 0) {
                next = k;
                break;
            }
        }
        if (!next) return;
        // The side carries over to a group opposite across hole o and flips otherwise: a = 1 with
        // a neighbour on the same side gives 0.
        a = BYTE(a ^ (g_IsOppositeAcrossHole(hn, next, o, groups) ? 0 : 1));
        h = o;
        hn = next;
    }
}

// Adds side trips that leave hole h and come back to it. A chain P, Q goes in as P, Q, Q, P;
// g_OrderGroupsAroundHoles later joins the two Q steps, while P keeps two, the second for its
// withheld row. Marking the chain keeps other walks from taking its groups again.
void g_AddHoleChainsThereAndBack(LINKLIST& groups, LINKNODE* gn, LINKLIST& order, BYTE a, int h) {
    for (LINKNODE* hn : Neighbours(GroupOf(gn))) {
        const FILL_GROUP& H = GroupOf(hn);
        if (!Qualifies(H, h) || Odd(H) || H.Stage > 0 || !Shared(H)) continue;
        OwnedSteps chain;
        g_BuildHoleChain(groups, hn, chain, BYTE(a ^ (g_IsOppositeAcrossHole(gn, hn, h, groups) ? 0 : 1)), h);
        g_CopyGroupOrderList(order, chain, 1);
        g_CopyGroupOrderList(order, chain, 0);
        MarkChain(chain);
    }
}

// Deals with the groups around hole h before moving on. Those that return to h become steps from h
// to h, and chains are added there and back. The walk then moves to an unvisited odd group, or an
// even one at Stage 1, shared ones first. done becomes 1 only when no such group is left; arriving
// at a group that is not shared returns with done untouched, so the caller must set it to 0
// beforehand.
void g_WalkAroundHole(LINKLIST& groups, LINKNODE* gn, BYTE a, int h, LINKLIST& order, int& done, LINKNODE* avoid) {
    // Every pass marks one more group Visited or ends, so the walk is bounded by the groups.
    while (gn) {
        for (LINKNODE* hn : Neighbours(GroupOf(gn))) {
            FILL_GROUP& H = GroupOf(hn);
            if (!Qualifies(H, h)) continue;
            bool take = false;
            if (Odd(H) || H.Stage > 0) {
                bool allH = H.HolePaths.Count >= 2;
                for (LINKNODE* n = H.HolePaths.Head; n && allH; n = n->Next) allH = DataOf<HOLE_PATH>(n)->Hole == h;
                take = allH && !H.Visited;
            } else if (Shared(H)) {
                g_AddHoleChainsThereAndBack(groups, gn, order, a, h);
            } else {
                take = !H.Visited;
            }
            if (take) {
                AddStep(order, hn, h, h, SideFor(gn, hn, h, a, groups));
                H.Stage = 0;
                H.Visited = 1;
            }
        }
        auto pick = [&](bool shared) -> LINKNODE* {
            for (LINKNODE* hn : Neighbours(GroupOf(gn))) {
                const FILL_GROUP& H = GroupOf(hn);
                if (!Qualifies(H, h) || Shared(H) != shared || hn == avoid || H.Visited) continue;
                if (Odd(H) || H.Stage == 1) return hn;
            }
            return nullptr;
        };
        LINKNODE* next = pick(true);
        if (!next) next = pick(false);
        if (!next) {
            done = 1;
            return;
        }
        FILL_GROUP& N = GroupOf(next);
        AddStep(order, next, h, g_GetOtherHole(h, next), SideFor(gn, next, h, a, groups));
        N.Visited = 1;
        if (!Odd(N)) N.Stage = 2;
        const ORDER_STEP& last = StepOf(order.Tail);
        gn = last.Group;
        a = last.StartAtRowStart;
        h = last.OutHole;
        if (!Shared(GroupOf(gn))) return;
    }
}

// Starts the walk from an even group. If the walk runs dry, done is 1 and the way back is added:
// the chain reversed, then a second step for gn from h to the outer contour with the side flipped.
// If the walk ended on a group that is not shared, no way back is added.
void g_WalkFromEvenGroup(LINKLIST& groups, LINKNODE* gn, LINKLIST& order, BYTE a, int h) {
    OwnedSteps chain;
    g_BuildHoleChain(groups, gn, chain, a, h);
    g_CopyGroupOrderList(order, chain, 1);
    LINKNODE* from = gn;
    LINKNODE* avoid = nullptr;
    // With an empty chain, as when gn already has a Stage above 0, the walk starts at gn itself
    // and has nothing to avoid.
    if (chain.Head) {
        from = StepOf(order.Tail).Group;
        avoid = order.Tail->Prev ? StepOf(order.Tail->Prev).Group : nullptr;
    }
    int done = 0;
    g_WalkAroundHole(groups, from, a, h, order, done, avoid);
    if (!done) return;
    g_CopyGroupOrderList(order, chain, 0);
    MarkChain(chain);
    AddStep(order, gn, h, 0, BYTE(a ? 0 : 1));
    GroupOf(gn).Stage += 1;
    GroupOf(gn).Visited = 1;
}

// ---- the order -----------------------------------------------------------------------------

void g_SortCandidatesAlongOuter(const LINKLIST&, const LINKLIST& candidates, LINKLIST& sorted) {
    // The key is the point number of the first row's end on the outer contour, its start being
    // preferred. Groups without such an end follow in their old order.
    std::vector<std::pair<int, LINKNODE*>> keyed;
    std::vector<LINKNODE*> open;
    for (LINKNODE* c = candidates.Head; c; c = c->Next) {
        LINKNODE* gn = DataOf<LINK_CELL>(c)->Group;
        const FILL_GROUP& g = GroupOf(gn);
        if (g.Rows.Head && StartHole(g) == 0)
            keyed.emplace_back(StartOf(FirstRow(g)).Number, gn);
        else if (g.Rows.Head && EndHole(g) == 0)
            keyed.emplace_back(EndOf(FirstRow(g)).Number, gn);
        else
            open.push_back(gn);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& k : keyed) sorted.AddTail(NewCell(k.second));
    for (LINKNODE* g : open) sorted.AddTail(NewCell(g));
}

void g_OrderGroupsAroundHoles(LINKLIST& groups, const LINE_END& end, LINKLIST& order) {
    g_FreeContourRecords(order);
    for (LINKNODE* gn = groups.Head; gn; gn = gn->Next) {
        GroupOf(gn).Visited = 0;
        GroupOf(gn).Stage = 0;
    }
    OWNED_CELLS candidates, sorted;
    for (LINKNODE* gn = groups.Head; gn; gn = gn->Next) {
        const FILL_GROUP& g = GroupOf(gn);
        // A candidate can open a sequence: it has an end on the outer contour or a hole that no
        // other group touches.
        bool candidate = g.HolePaths.Count <= 1;
        for (LINKNODE* n = g.HolePaths.Head; n && !candidate; n = n->Next)
            candidate = DataOf<HOLE_PATH>(n)->Groups.Count == 0;
        if (candidate) candidates.AddTail(NewCell(gn));
    }
    std::vector<LINKNODE*> list;
    if (candidates.Head) {
        g_SortCandidatesAlongOuter(groups, candidates, sorted);
        for (LINKNODE* c = sorted.Head; c; c = c->Next) list.push_back(DataOf<LINK_CELL>(c)->Group);
    }
    if (end.Group) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] != end.Group) continue;
            // Rotates the list so that the end's group comes last: A, B, C, D with B as the end
            // becomes C, D, A, B.
            std::vector<LINKNODE*> r(list.begin() + long(i) + 1, list.end());
            r.insert(r.end(), list.begin(), list.begin() + long(i) + 1);
            list.swap(r);
            break;
        }
    }
    for (LINKNODE* cn : list) {
        FILL_GROUP& c = GroupOf(cn);
        if (c.Visited) continue;
        const BYTE side = c.TouchesHole && StartHole(c) == 0 ? 1 : 0;
        const ORDER_STEP* s = AddStep(order, cn, 0, c.TouchesHole ? g_GetOtherHole(0, cn) : 0, side);
        const int out = s->OutHole;
        if (!c.TouchesHole) {
            c.Visited = 1;
        } else if (Odd(c)) {
            c.Visited = 1;
            int done = 0;
            g_WalkAroundHole(groups, cn, side, out, order, done, nullptr);
        } else {
            // Stage 1 lets the walk pick this group once more for its second step.
            c.Stage += 1;
            g_WalkFromEvenGroup(groups, cn, order, side, out);
        }
    }
    // Two successive steps on one group become one that leaves where it entered: 1 to 2 followed
    // by 2 to 1 becomes 1 to 1. The later step survives, so a run of three also shrinks to one.
    for (LINKNODE* n = order.Head; n && n->Next;) {
        ORDER_STEP& s = StepOf(n);
        ORDER_STEP& t = StepOf(n->Next);
        LINKNODE* next = n->Next;
        if (s.Group == t.Group) {
            t.StartAtRowStart = s.StartAtRowStart;
            t.InHole = s.InHole;
            t.OutHole = s.InHole;
            FreeStep(order, n);
        }
        n = next;
    }
    // Groups no walk reached are still sewn, at the end.
    for (LINKNODE* gn = groups.Head; gn; gn = gn->Next)
        if (!HasStep(order, gn)) AddStep(order, gn, 0, 0, 0);
}

// ---- directions, sides and travel ----------------------------------------------------------

tagSunkenPoint g_GetExitPoint(const LINKLIST& order, LINKNODE* sn) {
    // Follows the way g_OrderStepsToRowLines sews a step, so the two must change together. For
    // rows 1 to 4 started forwards at the row start, a single step ends at the start of row 4. The
    // first of two steps ends at the end of row 3, as row 4 is withheld, and the later one at the
    // start of row 4. An odd group ends in its far row on the opposite side.
    const ORDER_STEP& s = StepOf(sn);
    const FILL_GROUP& g = GroupOf(s.Group);
    if (Odd(g)) {
        const FILL_SEGMENT* r = s.Forward == 1 ? LastRow(g) : FirstRow(g);
        return s.StartAtRowStart ? EndOf(r) : StartOf(r);
    }
    if (StepsOf(order, s.Group) <= 1) {
        if (s.Forward == 1) return s.StartAtRowStart ? StartOf(LastRow(g)) : EndOf(LastRow(g));
        return s.StartAtRowStart ? StartOf(FirstRow(g)) : EndOf(FirstRow(g));
    }
    if (const ORDER_STEP* e = EarlierStep(sn)) {
        const FILL_SEGMENT* r = e->Forward == 1 ? LastRow(g) : FirstRow(g);
        return e->StartAtRowStart ? StartOf(r) : EndOf(r);
    }
    const FILL_SEGMENT* r = s.Forward == 1 ? DataOf<FILL_SEGMENT>(g.Rows.Tail->Prev) : DataOf<FILL_SEGMENT>(g.Rows.Head->Next);
    return s.StartAtRowStart ? EndOf(r) : StartOf(r);
}

tagSunkenPoint g_GetHoleEntryPoint(const LINKLIST& order, LINKNODE* sn) {
    const ORDER_STEP& s = StepOf(sn);
    const FILL_GROUP& g = GroupOf(s.Group);
    if (!Odd(g) && StepsOf(order, s.Group) > 1) {
        // The later step sews only the withheld row, entering it on the side opposite the earlier
        // step's start.
        if (const ORDER_STEP* e = EarlierStep(sn)) {
            const FILL_SEGMENT* r = e->Forward == 1 ? LastRow(g) : FirstRow(g);
            return e->StartAtRowStart ? EndOf(r) : StartOf(r);
        }
    }
    return g_GetEntryPoint(s);
}

void g_FinishHoleOrder(const LINKLIST& outer, const LINKLIST* holes, int holeCount, const LINE_END& start,
                       const LINE_END& end, LINKLIST& groups, LINKLIST& order) {
    if (!order.Head || !groups.Head || !outer.Head) return;
    // Directions are set first, then starting sides, then travel, because entry and exit points
    // depend on both. A step runs forwards when the next group has the higher Number; the last
    // step takes the opposite of the one before it.
    for (LINKNODE* n = order.Head; n && n->Next; n = n->Next) {
        ORDER_STEP& s = StepOf(n);
        ORDER_STEP& t = StepOf(n->Next);
        s.Forward = GroupOf(s.Group).Number < GroupOf(t.Group).Number ? 1 : 0;
        if (!n->Next->Next) t.Forward = s.Forward ? 0 : 1;
    }
    for (LINKNODE* n = order.Head; n; n = n->Next) {
        ORDER_STEP& s = StepOf(n);
        const FILL_GROUP& g = GroupOf(s.Group);
        // Groups at a hole keep the side their walk gave them.
        if (Shared(g) || g.TouchesHole) continue;
        if (n->Next) {
            g_SetStartSides(s, StepOf(n->Next), groups, 0);
        } else if (end.Group) {
            // The last step has no successor, so it is matched against the end's group, with the
            // direction and side of that group's first step.
            ORDER_STEP probe;
            probe.Group = end.Group;
            for (LINKNODE* m = order.Head; m; m = m->Next)
                if (StepOf(m).Group == end.Group) {
                    probe.Forward = StepOf(m).Forward;
                    probe.StartAtRowStart = StepOf(m).StartAtRowStart;
                    break;
                }
            g_SetStartSides(s, probe, groups, 0);
        }
    }
    ORDER_STEP& first = StepOf(order.Head);
    first.Travel.RemoveAllPoints();
    Walk(outer, holes, 0, start.Point, g_GetHoleEntryPoint(order, order.Head), first.Travel);
    for (LINKNODE* n = order.Head; n && n->Next; n = n->Next) {
        ORDER_STEP& s = StepOf(n);
        ORDER_STEP& t = StepOf(n->Next);
        const int k = s.OutHole;
        // Travel is laid only when a step leaves from the contour on which the next one enters;
        // otherwise the next step's travel stays as it is.
        if (k != t.InHole || k < 0 || k > holeCount) continue;
        OWNED_POINTS walk;
        Walk(outer, holes, k, g_GetExitPoint(order, n), g_GetHoleEntryPoint(order, n->Next), walk);
        t.Travel.RemoveAllPoints();
        while (walk.Head) {
            // Each point passes to the step's travel and its old node is removed at once, so walk
            // is empty when it is destroyed and frees none of them.
            t.Travel.AddTail(PointOf(walk.Head));
            walk.RemoveNode(walk.Head);
        }
    }
}

}  // namespace plorwin
