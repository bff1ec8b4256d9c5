/*
 * Turns a list of coloured cells into manual run objects and puts them into the design as one
 * undoable step. CreateCrossStitch takes the colours in turn, splits each colour's cells into
 * regions and passes every region, in turned coordinates, to BuildCrossStitchRun. There the legs
 * become lines, the lines areas, and the areas one point path, with graph searches filling the way
 * from one area to the next. The design's object list is touched only after the last progress
 * report, so a cancel has just the palette and the unplaced runs to undo.
 */
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "commands/cross_stitch.h"
#include "image/image_progress.h"
#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "model/undo_records.h"
#include "primitives/manual_run.h"
#include "primitives/nrvprimitive.h"

namespace {

constexpr int kVectorKind = PRIM_KIND_VECTOR;
constexpr int kClosedCurve = 26;
constexpr int kGroupedCurve = 30;
// Legs whose ends lie at most this far apart (in the turned frame) are one run.
constexpr int kLegGap = 140;

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

// Keep this the same test as IsSampledCurve in the command code, so that the curves removed on
// replace are the ones the cells were sampled from.
bool IsReplaceable(const CNrvPrimitive* o)
{
    return o->GetKind() == kVectorKind && (o->GetObjectType() == kGroupedCurve || o->GetObjectType() == kClosedCurve) &&
           o->IsSelected() && o->IsVisible() && !o->IsLocked();
}

// Into the turned, scaled frame and back; exact for every grid corner and centre (the cell side
// is even).
CTPoint ToFrame(const CTPoint& c, int x, int y)
{
    // Example: for a cell of side 200 centred on c, top-left (-100,-100) becomes (-200,0) and
    // bottom-right becomes (200,0), so the first leg lies on y = 0. Bottom-left (-100,100) becomes
    // (0,200) and top-right (0,-200), so the second leg lies on x = 0.
    const int dx = x - c.x, dy = y - c.y;
    return CTPoint(dx + dy, dy - dx);
}
CTPoint FromFrame(const CTPoint& c, const CTPoint& p)
{
    // With p.x = dx + dy and p.y = dy - dx, the difference is 2dx and the sum 2dy, so halving
    // gives back the exact offsets.
    return CTPoint(c.x + (p.x - p.y) / 2, c.y + (p.x + p.y) / 2);
}

// Along is the position on a leg's own diagonal, Across the value naming that diagonal. With Make,
// which puts the two back together, they let the same code serve both leg families.
int Along(const CTPoint& p, int direction) { return direction ? p.x : p.y; }
int Across(const CTPoint& p, int direction) { return direction ? p.y : p.x; }
CTPoint Make(int along, int across, int direction)
{
    return direction ? CTPoint(along, across) : CTPoint(across, along);
}

void StableSortBy(CList<CTPoint, CTPoint>& points, int direction)
{
    std::vector<CTPoint> v;
    v.reserve((size_t)points.GetCount());
    for (POSITION p = points.GetHeadPosition(); p;) v.push_back(points.GetNext(p));
    std::stable_sort(v.begin(), v.end(),
                     [direction](const CTPoint& a, const CTPoint& b) { return Along(a, direction) < Along(b, direction); });
    points.RemoveAll();
    for (const CTPoint& q : v) points.AddTail(q);
}

struct PointKey {
    size_t operator()(const CTPoint& p) const
    {
        // Both coordinates go through unsigned because frame values are often negative: a
        // sign-extended y would set all the upper bits and wipe out x.
        return std::hash<long long>()(((long long)(unsigned)p.x << 32) | (unsigned)p.y);
    }
};
struct PointEq {
    bool operator()(const CTPoint& a, const CTPoint& b) const { return a.x == b.x && a.y == b.y; }
};

// The leg network of one region: every leg end and every leg's midpoint (a cross's centre) is a
// node. Built once and searched for every travel between areas.
class TravelGraph {
public:
    // Links neighbours in each sequence both ways. The two leg families become one network because
    // they share nodes: a cross's centre lies on both its legs, and a corner can end a first leg
    // of one cell and a second leg of the next.
    void Add(const std::vector<std::vector<CTPoint>>& sequences)
    {
        for (const std::vector<CTPoint>& s : sequences) {
            for (size_t i = 0; i < s.size(); ++i) {
                std::vector<CTPoint>& n = m_links[s[i]];
                if (i > 0) n.push_back(s[i - 1]);
                if (i + 1 < s.size()) n.push_back(s[i + 1]);
            }
        }
    }
    // Breadth-first search, so the path has the fewest steps, not necessarily the shortest length.
    // The result includes both start and end; it stays empty if either is not a node or no path
    // joins them.
    void Search(std::vector<CTPoint>& out, const CTPoint& start, const CTPoint& end) const
    {
        out.clear();
        if (!m_links.count(start) || !m_links.count(end)) return;
        if (PointEq()(start, end)) {
            out.push_back(start);
            return;
        }
        std::unordered_map<CTPoint, CTPoint, PointKey, PointEq> parent;
        std::vector<CTPoint> queue{start};
        // The start is its own parent, which marks it as visited and gives the walk back a place
        // to stop.
        parent.emplace(start, start);
        for (size_t head = 0; head < queue.size(); ++head) {
            // A copy, not a reference: the push_back below can reallocate the queue.
            const CTPoint at = queue[head];
            if (PointEq()(at, end)) {
                for (CTPoint p = end;; p = parent.at(p)) {
                    out.push_back(CTPoint(p.x, p.y));
                    if (PointEq()(p, start)) break;
                }
                std::reverse(out.begin(), out.end());
                return;
            }
            for (const CTPoint& n : m_links.at(at)) {
                // emplace succeeds only the first time a node is reached, so each node is queued
                // once and keeps the parent from its shortest path.
                if (parent.emplace(n, at).second) queue.push_back(n);
            }
        }
    }

private:
    std::unordered_map<CTPoint, std::vector<CTPoint>, PointKey, PointEq> m_links;
};

// Each polyline with the midpoint of every two neighbours put between them.
void WithMidpoints(const std::vector<CCrossArea>& areas, int direction, std::vector<std::vector<CTPoint>>& out)
{
    for (const CCrossArea& a : areas) {
        if (a.m_nDirection != direction) continue;
        for (const std::vector<CTPoint>& line : a.m_polylines) {
            std::vector<CTPoint> s;
            for (size_t i = 0; i < line.size(); ++i) {
                if (i > 0) s.push_back(CTPoint((line[i - 1].x + line[i].x) / 2, (line[i - 1].y + line[i].y) / 2));
                s.push_back(CTPoint(line[i].x, line[i].y));
            }
            out.push_back(std::move(s));
        }
    }
}

void BuildGraph(const std::vector<CCrossArea>& areas, TravelGraph& graph)
{
    std::vector<std::vector<CTPoint>> a, b;
    WithMidpoints(areas, 1, a);
    WithMidpoints(areas, 0, b);
    graph.Add(a);
    graph.Add(b);
}

// The legs of one family joined into lines: legs on one diagonal that touch make one line.
// ends(cell) gives the leg's two ends; key is the diagonal's value.
template <class Ends>
void MakeLines(const std::vector<CCrossCellData>& cells, int direction, Ends ends, std::vector<CLineData>& lines)
{
    // The ordered map matters: lines leave here by ascending diagonal, and MakeAreas, which only
    // scans forward, builds its chains on that order.
    std::map<int, CList<CTPoint, CTPoint>> rows;
    for (const CCrossCellData& c : cells) {
        CTPoint s, e;
        ends(c, s, e);
        if (Across(s, direction) != Across(e, direction)) continue;
        CList<CTPoint, CTPoint>& row = rows[Across(s, direction)];
        row.AddTail(s);
        row.AddTail(e);
    }
    for (auto& [value, row] : rows) {
        // After sorting, odd entries are leg starts and even ones leg ends, also for second legs,
        // whose ends come in from high y to low. This pairing needs legs on one diagonal not to
        // overlap, which holds for distinct cells of one grid.
        if (direction) g_SortPointsByX(row);
        else g_SortPointsByY(row);
        CLineData open;
        CTPoint prevEnd;
        int n = 0;
        const int count = (int)row.GetCount();
        for (POSITION p = row.GetHeadPosition(); p;) {
            const CTPoint pt = row.GetNext(p);
            ++n;
            if (n == 1) {
                open.m_ptStart = pt;
            } else if (n % 2 == 0) {
                prevEnd = pt;
                if (n == count) {
                    open.m_ptEnd = pt;
                    lines.push_back(open);
                }
            } else if (std::abs(Along(pt, direction) - Along(prevEnd, direction)) > kLegGap) {
                open.m_ptEnd = prevEnd;
                lines.push_back(open);
                open.m_ptStart = pt;
            }
        }
    }
}

// Chains of lines on neighbouring diagonals, each overlapping the one before.
void MakeAreas(std::vector<CLineData> lines, int direction, int tolerance, std::vector<CCrossArea>& areas)
{
    std::vector<bool> used(lines.size(), false);
    for (size_t first = 0; first < lines.size(); ++first) {
        // Each line not yet taken starts an area of its own, so every line ends up in exactly one
        // area.
        if (used[first]) continue;
        used[first] = true;
        CCrossArea area;
        area.m_nDirection = direction;
        area.m_lines.push_back(lines[first]);
        // The line last added, not the first, is what the next one is compared with, so a chain
        // can move sideways over many diagonals. As lines on the same diagonal as ref are refused,
        // an area holds at most one line per diagonal; other pieces wait for a later area.
        CLineData ref = lines[first];
        for (size_t i = first + 1; i < lines.size(); ++i) {
            if (used[i]) continue;
            const CLineData& L = lines[i];
            const int dAcross = Across(L.m_ptStart, direction) - Across(ref.m_ptStart, direction);
            if (dAcross != 0 && std::abs(dAcross) < tolerance &&
                Along(ref.m_ptStart, direction) <= Along(L.m_ptEnd, direction) &&
                Along(L.m_ptStart, direction) <= Along(ref.m_ptEnd, direction)) {
                used[i] = true;
                area.m_lines.push_back(L);
                ref = L;
            }
        }
        areas.push_back(std::move(area));
    }
}

// The leg ends lying on each line of the area, in order along it, each place once.
template <class Ends>
void MakePolylines(const std::vector<CCrossCellData>& cells, Ends ends,
                   const std::unordered_map<int, std::vector<size_t>>& byDiagonal, CCrossArea& area)
{
    const int d = area.m_nDirection;
    for (const CLineData& line : area.m_lines) {
        std::vector<CTPoint> pts;
        const auto row = byDiagonal.find(Across(line.m_ptStart, d));
        if (row == byDiagonal.end()) continue;
        for (size_t k : row->second) {
            const CCrossCellData& c = cells[k];
            CTPoint s, e;
            ends(c, s, e);
            if (Across(s, d) != Across(line.m_ptStart, d) || Across(e, d) != Across(line.m_ptStart, d)) continue;
            const int lo = std::min(Along(s, d), Along(e, d)), hi = std::max(Along(s, d), Along(e, d));
            // One diagonal can carry several separate lines, so only legs wholly inside this one
            // are taken.
            if (lo < Along(line.m_ptStart, d) || hi > Along(line.m_ptEnd, d)) continue;
            pts.push_back(CTPoint(s.x, s.y));
            pts.push_back(CTPoint(e.x, e.y));
        }
        std::stable_sort(pts.begin(), pts.end(),
                         [d](const CTPoint& a, const CTPoint& b) { return Along(a, d) < Along(b, d); });
        // Legs that follow each other share a corner: 0..200 and 200..400 give 0, 200, 200, 400
        // and leave 0, 200, 400. AreaPath relies on these points being in order and on no polyline
        // being empty.
        pts.erase(std::unique(pts.begin(), pts.end(), PointEq()), pts.end());
        if (!pts.empty()) area.m_polylines.push_back(std::move(pts));
    }
}

void FirstLeg(const CCrossCellData& c, CTPoint& s, CTPoint& e) { s = c.m_ptCross[0], e = c.m_ptCross[1]; }
void SecondLeg(const CCrossCellData& c, CTPoint& s, CTPoint& e) { s = c.m_ptCross[2], e = c.m_ptCross[3]; }

// Sews every polyline of the area forth and back and steps to the next polyline by half legs.
void AreaPath(const CCrossArea& area, std::vector<CTPoint>& P)
{
    const int d = area.m_nDirection;
    const auto& lines = area.m_polylines;
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::vector<CTPoint>& Q = lines[k];
        P.insert(P.end(), Q.begin(), Q.end());
        // Starts at the last point but one and runs back to the front: 0, 200, 400 is sewn as 0,
        // 200, 400, 200, 0. The needle therefore always finishes a polyline at Q.front(), from
        // where the step below sets out.
        for (size_t i = Q.size() - 1; i-- > 0;) P.push_back(Q[i]);
        if (k + 1 == lines.size()) break;
        const std::vector<CTPoint>& R = lines[k + 1];
        const int q1 = Along(Q.front(), d), r1 = Along(R.front(), d);
        if (r1 < q1) {
            // The next polyline starts further back: step straight across to its diagonal, then go
            // back along it. With q1 = 400 and R = 100, 300, 500 this adds 400 and 300 on R's
            // diagonal, and the next round begins at 100.
            P.push_back(Make(q1, Across(R.front(), d), d));
            for (size_t i = R.size(); i-- > 1;)
                if (Along(R[i], d) < q1) P.push_back(R[i]);
        } else if (r1 > q1) {
            for (size_t i = 1; i < Q.size(); ++i)
                if (Along(Q[i], d) < r1) P.push_back(Q[i]);
            P.push_back(Make(r1, Across(Q.front(), d), d));
        }
    }
}

// The areas of one region's cells: first-leg areas, then second-leg areas.
void MakeRegionAreas(const std::vector<CCrossCellData>& cells, int tolerance, std::vector<CCrossArea>& areas)
{
    std::vector<CLineData> first, second;
    MakeLines(cells, 1, FirstLeg, first);
    MakeLines(cells, 0, SecondLeg, second);
    // First-leg areas must go in before second-leg ones: BuildCrossStitchRun sews areas in list
    // order, and that order puts the second legs on top.
    MakeAreas(first, 1, tolerance, areas);
    MakeAreas(second, 0, tolerance, areas);
    // The cells by the diagonal of each leg, in cell order.
    std::unordered_map<int, std::vector<size_t>> rows, columns;
    for (size_t k = 0; k < cells.size(); ++k) {
        // In the turned frame a first leg has one y and a second leg one x, so either end gives
        // the key that MakePolylines looks up with Across.
        rows[cells[k].m_ptCross[0].y].push_back(k);
        columns[cells[k].m_ptCross[2].x].push_back(k);
    }
    for (CCrossArea& a : areas) {
        if (a.m_nDirection) MakePolylines(cells, FirstLeg, rows, a);
        else MakePolylines(cells, SecondLeg, columns, a);
    }
}

CRect Ordered(const CRect& r)
{
    return CRect(std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right), std::max(r.top, r.bottom));
}

// The cells split into regions: cells touching at a side or a corner (where their legs meet)
// belong together. Larger regions (by bounding area) first, else in the order their first cell
// comes; each region's cells in list order.
void ConnectedRegions(const std::vector<const CCrossCellData*>& cells,
                      std::vector<std::vector<const CCrossCellData*>>& regions)
{
    // Union-find: each cell starts as its own root, and every shared corner merges two trees.
    std::vector<size_t> parent(cells.size());
    for (size_t i = 0; i < parent.size(); ++i) parent[i] = i;
    // Each step points a cell at its grandparent, which shortens the chain for later lookups.
    auto root = [&](size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    std::unordered_map<CTPoint, size_t, PointKey, PointEq> corners;
    for (size_t i = 0; i < cells.size(); ++i) {
        const CRect r = Ordered(cells[i]->m_rcCell);
        for (const CTPoint& c : {CTPoint(r.left, r.top), CTPoint(r.right, r.top), CTPoint(r.left, r.bottom),
                                 CTPoint(r.right, r.bottom)}) {
            // Corners are matched by exact coordinates, so the cells must come from one grid. The
            // map keeps only the first cell at a corner; that is enough, as each later one is
            // merged with it. Cells (0,0) and (1,1) meet in one corner and so form one region.
            auto [it, fresh] = corners.emplace(c, i);
            if (!fresh) parent[root(i)] = root(it->second);
        }
    }
    std::unordered_map<size_t, size_t> slot;
    std::vector<CRect> bounds;
    for (size_t i = 0; i < cells.size(); ++i) {
        const CRect r = Ordered(cells[i]->m_rcCell);
        // The root is mapped to the next free region index, so regions are numbered by their first
        // cell, and bounds stays parallel to regions.
        auto [it, fresh] = slot.emplace(root(i), regions.size());
        if (fresh) {
            regions.emplace_back();
            bounds.push_back(r);
        } else {
            bounds[it->second].UnionRect(bounds[it->second], r);
        }
        regions[it->second].push_back(cells[i]);
    }
    std::vector<size_t> order(regions.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sides are cut to whole hundreds before multiplying, so 250 x 420 counts as 2 * 4 = 8.
    // Regions of nearly equal size can tie, and the stable sort then keeps their first-cell order.
    auto area = [&](size_t i) { return (long long)(bounds[i].Width() / 100) * (bounds[i].Height() / 100); };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return area(a) > area(b); });
    std::vector<std::vector<const CCrossCellData*>> sorted;
    for (size_t i : order) sorted.push_back(std::move(regions[i]));
    regions = std::move(sorted);
}

}  // namespace

void g_SortPointsByX(CList<CTPoint, CTPoint>& points) { StableSortBy(points, 1); }
void g_SortPointsByY(CList<CTPoint, CTPoint>& points) { StableSortBy(points, 0); }

// The caller owns the cell and releases it through g_FreeCrossCells. Row 1, column 2, side 100
// gives left 6000200 and top 6000100. Points 0 and 1 are the first leg, 2 and 3 the second, here
// still in design coordinates.
CCrossCellData* g_NewCrossCell(int row, int column, int side, COLORREF colour)
{
    auto* cell = new CCrossCellData;
    const int l = 6000000 + column * side, t = 6000000 + row * side;
    cell->m_rcCell = CRect(l, t, l + side, t + side);
    cell->m_ptCross[0] = CTPoint(l, t);
    cell->m_ptCross[1] = CTPoint(l + side, t + side);
    cell->m_ptCross[2] = CTPoint(l, t + side);
    cell->m_ptCross[3] = CTPoint(l + side, t);
    cell->m_clrCell = (int)colour;
    return cell;
}

void g_FreeCrossCells(CrossCellList& cells)
{
    while (!cells.IsEmpty()) delete cells.RemoveHead();
}

// Works on frame coordinates, and both ends must be exact leg ends or midpoints of the areas. The
// graph is built anew on each call, so BuildCrossStitchRun keeps its own for its many searches.
void CNrvStyle::FindCrossTravelPath(CTPoint start, CTPoint end, const std::vector<CCrossArea>& areas,
                                    CList<CTPoint, CTPoint>& out)
{
    out.RemoveAll();
    TravelGraph graph;
    BuildGraph(areas, graph);
    std::vector<CTPoint> path;
    graph.Search(path, start, end);
    for (const CTPoint& p : path) out.AddTail(CTPoint(p.x, p.y));
}

void CNrvStyle::BuildCrossStitchRun(const std::vector<CCrossCellData>& cells, int colorIndex, const CTPoint& centre,
                                    CObList& out)
{
    // Neighbouring diagonals lie one cell side apart in the scaled frame, the next ones two.
    const int side = cells.empty() ? 0 : cells.front().m_rcCell.Width();
    std::vector<CCrossArea> areas;
    // The limit is one and a half sides: with side 100 it is 150, so diagonals 100 apart are
    // chained and those 200 apart are not.
    MakeRegionAreas(cells, side + side / 2, areas);
    // The travel graph depends on the areas only: built once for all travels of the region.
    TravelGraph graph;
    BuildGraph(areas, graph);
    std::vector<CTPoint> F, P, travel;
    for (const CCrossArea& a : areas) {
        P.clear();
        AreaPath(a, P);
        if (!F.empty() && !P.empty()) {
            // The previous area ended at the front of its last polyline and this one begins at the
            // front of its first. Both are leg ends and so nodes of the graph, which lets the
            // search find them by exact match.
            graph.Search(travel, F.back(), P.front());
            F.insert(F.end(), travel.begin(), travel.end());
        }
        F.insert(F.end(), P.begin(), P.end());
    }
    if (F.empty()) return;
    CList<CTPoint, CTPoint> points;
    for (const CTPoint& p : F) points.AddTail(FromFrame(centre, p));
    auto* run = new CNrvPManualRun(this, points, MANUAL_KIND_RUN);
    run->SetColorIndex(colorIndex);
    out.AddTail(run);
}

// On a cancel, or when no run was made, the rectangle stays empty; otherwise it becomes the bounds
// of the new runs. The cells are only read and remain the caller's.
RECT* CNrvStyle::CreateCrossStitch(RECT* out, CList<CCrossCellData*, CCrossCellData*>& cells,
                                   CList<COLORREF, COLORREF>& colours, int replace,
                                   const std::function<bool(int, int)>& progress)
{
    *out = RECT{0, 0, 0, 0};
    CRect all(0, 0, 0, 0);
    for (POSITION p = cells.GetHeadPosition(); p;) {
        const CCrossCellData* c = cells.GetNext(p);
        if (all.IsRectEmpty()) all = Ordered(c->m_rcCell);
        else all.UnionRect(all, Ordered(c->m_rcCell));
    }
    // One centre serves every region, and the same value must go into ToFrame and FromFrame, or
    // the runs would come back shifted.
    const CTPoint centre((all.left + all.right) / 2, (all.top + all.bottom) / 2);

    // What a cancel puts back: the palette the colours are added to.
    auto palette = std::make_unique<COLORWAY_PARA[]>(PALETTE_SIZE);
    // Saved before the loop because FindOrAddThreadColor can add entries from the first colour on.
    std::memcpy(palette.get(), m_Palette, sizeof(m_Palette));
    const int usedBefore = m_nUsedColorCount;
    CObList made;
    // Usable only while the runs are held by made alone: once they are in the object list and the
    // undo item, deleting them here would leave dangling pointers. The sink is told as well, so
    // that it shows the restored palette.
    auto cancel = [&] {
        while (!made.IsEmpty()) delete Prim(made.RemoveHead());
        std::memcpy(m_Palette, palette.get(), sizeof(m_Palette));
        m_nUsedColorCount = usedBefore;
        m_pSink->SetColorTable(m_Palette, m_nUsedColorCount);
        m_pSink->SetColorCount(m_nUsedColorCount);
        return out;
    };

    const int total = (int)colours.GetCount();
    int done = 0;
    for (POSITION cp = colours.GetHeadPosition(); cp; ++done) {
        const COLORREF colour = colours.GetNext(cp);
        if (!g_ReportImageProgress(progress, done, total)) return cancel();
        const int index = FindOrAddThreadColor(colour);
        std::vector<const CCrossCellData*> mine;
        for (POSITION p = cells.GetHeadPosition(); p;) {
            const CCrossCellData* c = cells.GetNext(p);
            // Cells of a colour that is not listed are left out, and a colour listed twice would
            // be sewn twice, so the list must hold each colour once.
            if ((COLORREF)c->m_clrCell == colour) mine.push_back(c);
        }
        std::vector<std::vector<const CCrossCellData*>> regions;
        ConnectedRegions(mine, regions);
        for (const std::vector<const CCrossCellData*>& region : regions) {
            std::vector<CCrossCellData> turned;
            for (const CCrossCellData* c : region) {
                const CRect r = Ordered(c->m_rcCell);
                CCrossCellData t;
                // The rectangle stays in design units while the leg points are turned, since
                // BuildCrossStitchRun reads the cell side from its width.
                t.m_rcCell = r;
                t.m_clrCell = c->m_clrCell;
                t.m_ptCross[0] = ToFrame(centre, r.left, r.top);
                t.m_ptCross[1] = ToFrame(centre, r.right, r.bottom);
                t.m_ptCross[2] = ToFrame(centre, r.left, r.bottom);
                t.m_ptCross[3] = ToFrame(centre, r.right, r.top);
                turned.push_back(t);
            }
            BuildCrossStitchRun(turned, index, centre, made);
            // Reported again after every region, with the same count, so that a cancel takes
            // effect within a colour of many regions.
            if (!g_ReportImageProgress(progress, done, total)) return cancel();
        }
    }
    if (!g_ReportImageProgress(progress, total, total)) return cancel();
    if (made.IsEmpty()) return out;

    // The edit state, and the cursor and total stored in the undo item, are taken before any
    // object is removed or inserted, as they must describe the design before the command.
    POSITION kept = nullptr;
    const int editState = GetCursorEditState(kept);
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* added = new UNREDO_ATOM;
    added->nKind = UNDO_ATOM_ADDED;
    if (replace) {
        auto* removed = new UNREDO_ATOM;
        removed->nKind = UNDO_ATOM_REMOVED;
        // The object info and ids are collected before the curves leave the list, so they still
        // cover them.
        CollectStitchedObjectInfo(removed->listInfo);
        GetVectorObjectIds(removed->listVectorIds);
        // Gathered first and removed afterwards, because removing objects while walking
        // m_listObject would upset the walk.
        std::vector<CNrvPrimitive*> curves;
        for (POSITION p = m_listObject.GetHeadPosition(); p;) {
            CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
            if (IsReplaceable(o)) curves.push_back(o);
        }
        for (CNrvPrimitive* o : curves) {
            RemoveObjectFromList(o);
            // The curves are not deleted; the undo atom keeps them so that they can be put back.
            removed->listObject.AddTail(o);
            removed->bVectorRemoved = 1;
        }
        item->listAtom.AddHead(removed);
    }
    // Read after the removal, so the anchor comes from the list as it now stands.
    CNrvPrimitive* anchor = GetCursorObject();
    CRect u(0, 0, 0, 0);
    for (POSITION p = made.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(made.GetNext(p));
        InsertObjectAfter(anchor, o);
        o->SetSelected(1);
        o->RecalcBounds();
        CRect b;
        o->GetFullBounds(b);
        if (u.IsRectEmpty()) u = b;
        else u.UnionRect(u, b);
        added->listObject.AddTail(o);
        // Each run goes in behind the one before; with a fixed anchor they would end up in reverse
        // order.
        anchor = o;
    }
    item->listAtom.AddHead(added);
    *out = u;
    // Counting comes before the cursor is placed, as the branch for other edit states reads
    // m_nStitchTotal.
    CountAllStitches();
    if (editState == 1) SetStitchCursorToPos(kept);
    else LocateCursorStitch(m_nStitchTotal);
    PushUndo(206, item);
    UpdateSelectionRect();
    return out;
}
