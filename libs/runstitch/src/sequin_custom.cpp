// The custom sequin run (code 56): the sequins take the codes of the setting's custom sequence in
// turn, each with its own size, which also sets the room kept free beside it.
#include "sequin_run.h"

namespace dravik {

// Expands the setting's steps into one entry per sequin with a parallel list of sizes, then walks
// the positions section by section, placing sequins and the run points between them, and passes
// the linked points on to be tacked. The spread run ends a section at a marked position, the node
// run where NextSequinSection cuts the path. Both carry one cycle position from section to
// section, so the sections must be built in path order. List, sizes, points, links and tacks
// follow in that order, each needing the one before.
void g_BuildCustomSequinList(const SEQUIN_PARAM& setting, CList<CustomSequin>& list) {
    for (const SEQUIN_STEP& step : setting.aCustom) {
        // A zero code is skipped, not taken as the end: steps (30, 2), (0, 5), (31, 1) give 30,
        // 30, 31. A count of zero or less adds nothing.
        if (step.bCode == 0) continue;
        for (int k = 0; k < step.nCount; ++k) list.AddTail(CustomSequin{step.bCode, 1});
    }
}

// Keeps sizes parallel to list, entry for entry, which MakeCycle checks later. A code outside 30
// to 55 gets size 0 but still holds its slot.
void g_BuildCustomSequinSizes(const SEQUIN_PARAM& setting, const CList<CustomSequin>& list, CList<double>& sizes) {
    sizes.RemoveAll();
    for (POSITION pos = list.GetHeadPosition(); pos;)
        sizes.AddTail(g_GetSequinSizeOfCode(setting, list.GetNext(pos).bCode) * 10);
}

double g_GetLargestCustomSequinSize(const CList<double>& sizes) {
    double m = 0.0;
    for (POSITION pos = sizes.GetHeadPosition(); pos;) m = std::max(m, sizes.GetNext(pos));
    return m;
}

namespace {

// The cycle of codes and sizes: the i-th sequin takes entry i modulo its length.
struct Cycle {
    std::vector<BYTE> codes;
    std::vector<double> sizes;
    size_t at = 0;
    BYTE Code() const { return codes[at]; }
    double Size() const { return sizes[at]; }
    void Advance() { at = (at + 1) % codes.size(); }
};

// Codes are appended while sizes are replaced, so c must come in fresh. False for an empty list or
// unequal lengths; the builders then stop, as Advance would otherwise take a modulo by zero.
bool MakeCycle(const CList<CustomSequin>& list, const CList<double>& sizes, Cycle& c) {
    for (POSITION pos = list.GetHeadPosition(); pos;) c.codes.push_back(list.GetNext(pos).bCode);
    c.sizes = ToVector(sizes);
    return !c.codes.empty() && c.codes.size() == c.sizes.size();
}

struct SectionEnds {
    BYTE cs = 0;
    double zs = 0.0;
    BYTE ce = 0;
    double zBack = 0.0;    // the size of the sequin at the end: its room and, when emitted, its own
    bool emitEnd = false;
};

// Each end is trimmed by the allowance of the sequin standing there. When nothing is left between
// them, division stays empty and the sequins follow each other without run points, which otherwise
// carry code 0.
void ProcessCustomSection(const CList<dPOINT>& section, BYTE style, double T, double runLen, const SectionEnds& e,
                          bool alwaysDropLast, CSequinPtList& points) {
    CList<dPOINT> trimmed, division;
    if (g_TrimCustomSequinSection(section, trimmed, SequinAllowance(style, 30, e.zs, T),
                                  SequinAllowance(style, 30, e.zBack, T)) > 0)
        g_ResamplePolylineByStep(trimmed, division, runLen);
    const dPOINT start = section.GetHead();
    if (!points.IsEmpty()) {
        const dPOINT& first = points.GetTail().ptPrev;
        // The end sequin of the section before is also the start of this one, so the older entry
        // goes or it would be laid twice. The node run drops the tail untested; the spread run
        // compares positions, because a closed run can reach its closing section with a run point
        // at the tail.
        if (alwaysDropLast || DistXY(first.x, first.y, start.x, start.y) < 1e-6) points.RemoveTail();
    }
    points.AddTail(MakeSequinPt(start, e.cs, e.zs));
    for (POSITION pos = division.GetHeadPosition(); pos;)
        points.AddTail(MakeSequinPt(division.GetNext(pos), 0, e.zs));
    if (e.emitEnd) points.AddTail(MakeSequinPt(section.GetTail(), e.ce, e.zBack));
}

}  // namespace

void g_BuildCustomSequinPointsKind30(BYTE style, double T, const CList<double>& sizes,
                                     const CList<CustomSequin>& list, CSequinPtList& points,
                                     const CList<dPOINT>& positions, BYTE closed, double runLen) {
    const std::vector<dPOINT> v = ToVector(positions);
    Cycle c;
    if (v.empty() || !MakeCycle(list, sizes, c)) return;
    CList<dPOINT> section;
    section.AddTail(v[0]);
    for (size_t i = 1; i < v.size(); ++i) {
        section.AddTail(v[i]);
        if (v[i].bSelect != 1) continue;
        SectionEnds e;
        e.cs = c.Code();
        e.zs = c.Size();
        // One step per section: the entry read after it serves as this end and as the next start.
        // With codes 30 and 31 the sections run 30 to 31, then 31 to 30.
        c.Advance();
        e.ce = c.Code();
        e.zBack = c.Size();
        // Every sequin is tacked at its own size, the last of an open run too.
        e.emitEnd = i + 1 < v.size() || !closed;
        ProcessCustomSection(section, style, T, runLen, e, false, points);
        section.RemoveAll();
        section.AddTail(v[i]);
    }
    if (closed) {
        section.AddTail(v[0]);
        SectionEnds e;
        e.cs = c.Code();
        e.zs = c.Size();
        e.zBack = c.sizes.front();  // the closing section ends on the first sequin
        ProcessCustomSection(section, style, T, runLen, e, false, points);
    }
}

void g_BuildCustomSequinPointsKind31(BYTE style, double T, const CList<double>& sizes,
                                     const CList<CustomSequin>& list, CSequinPtList& points,
                                     const CList<dPOINT>& path, BYTE closed, double runLen) {
    const std::vector<dPOINT> v = ToVector(path);
    const size_t n = v.size();
    Cycle c;
    if (n == 0 || !MakeCycle(list, sizes, c)) return;
    if (n == 1) {
        if (closed) points.AddTail(MakeSequinPt(v[0], c.Code(), c.Size()));
        return;
    }
    size_t i = 0;
    bool closedByCurve = false;
    while (i < n) {
        CList<dPOINT> section;
        size_t j;
        if (!NextSequinSection(v, i, closed != 0, section, j, closedByCurve)) break;
        SectionEnds e;
        e.cs = c.Code();
        e.zs = c.Size();
        c.Advance();
        e.ce = c.Code();
        // A curve closing the ring ends on the first sequin, already in the list.
        e.zBack = closedByCurve ? c.sizes.front() : c.Size();
        e.emitEnd = !closedByCurve;
        ProcessCustomSection(section, style, T, runLen, e, true, points);
        i = j;
    }
    if (closed && !closedByCurve) {
        // The ring is still open between the last node and the first, so this section has just
        // those two points.
        CList<dPOINT> section;
        section.AddTail(v[n - 1]);
        section.AddTail(v[0]);
        SectionEnds e;
        e.cs = c.Code();
        e.zs = c.Size();
        e.zBack = c.sizes.front();
        ProcessCustomSection(section, style, T, runLen, e, true, points);
    }
}

void g_LinkCustomSequinPointsKind31(BYTE closed, CSequinPtList& points) {
    // A sequin within half its own size of the last kept sequin goes.
    if (points.IsEmpty()) return;
    POSITION pos = points.GetHeadPosition();
    // The first point is never removed, and ref moves only to a kept sequin: with size 30 and
    // centres at 0, 10 and 20 on a line, the one at 10 goes and the one at 20 stays.
    dPOINT ref = CentreOf(points.GetNext(pos));
    while (pos) {
        // GetNext moves pos past the node first, so removing the node does not break the walk.
        const POSITION at = pos;
        const SEQUIN_PT& p = points.GetNext(pos);
        if (!IsSequinPt(p)) continue;
        if (DistXY(p.stitch.x, p.stitch.y, ref.x, ref.y) < p.dSize / 2) points.RemoveAt(at);
        else ref = CentreOf(p);
    }
    g_LinkCustomSequinPointsKind30(closed, points);
}

namespace {

// Style 0: the stitches, then the exit point of a last sequin at its own size.
void CustomStyle0(const CSequinPtList& pts, bool all, double T, CList<STITCH_PT>& out) {
    for (POSITION pos = pts.GetHeadPosition(); pos;) {
        const SEQUIN_PT& p = pts.GetNext(pos);
        if (all || IsSequinPt(p)) out.AddTail(p.stitch);
    }
    if (!pts.IsEmpty()) AddExitOfLast(pts, pts.GetTail().dSize, T, out);
}

}  // namespace

void g_CustomSequinRunKind30(const CList<dPOINT>& path, BYTE closed, const SEQUIN_PARAM& setting,
                             CList<STITCH_PT>& out) {
    CList<CustomSequin> list;
    g_BuildCustomSequinList(setting, list);
    if (list.IsEmpty()) return;
    CList<double> sizes;
    g_BuildCustomSequinSizes(setting, list, sizes);
    const double M = g_GetLargestCustomSequinSize(sizes);
    const double T = setting.dTackDistance * 10, R = setting.dRunLength * 10;
    double S = setting.dSpacing * 10;
    const BYTE style = setting.bStyle;
    // The centres are set one largest size apart: with sizes 30 and 50 the spacing is 50, which
    // leaves 10 between a 30 and a 50.
    if (style == 15 || style == 16 || style == 19 || style == 20) S = M;
    if (S < 1e-6) S = M / 2;

    CList<dPOINT> positions;
    g_PlaceSequinPositions(setting.bDistribution, setting.bSplitCorners, S, M, positions, path, closed);
    CSequinPtList pts;
    g_BuildCustomSequinPointsKind30(style, T, sizes, list, pts, positions, closed, R);
    g_LinkCustomSequinPointsKind30(closed, pts);
    // Run points are laid only past this limit: with R 20 and M 30, a spacing of 60 keeps them and
    // 50 drops them.
    if (style == 0) CustomStyle0(pts, S > R + M, T, out);
    else TackByStyle(SequinFamily::Custom, pts, setting, 0, T, closed, out);
}

void g_CustomSequinRunKind31(const CList<dPOINT>& path, BYTE closed, const SEQUIN_PARAM& setting,
                             CList<STITCH_PT>& out) {
    CList<CustomSequin> list;
    g_BuildCustomSequinList(setting, list);
    if (list.IsEmpty()) return;
    CList<double> sizes;
    g_BuildCustomSequinSizes(setting, list, sizes);
    const double T = setting.dTackDistance * 10, R = setting.dRunLength * 10;
    CSequinPtList pts;
    g_BuildCustomSequinPointsKind31(setting.bStyle, T, sizes, list, pts, path, closed, R);
    g_LinkCustomSequinPointsKind31(closed, pts);
    if (setting.bStyle == 0) CustomStyle0(pts, true, T, out);
    else TackByStyle(SequinFamily::Custom, pts, setting, 0, T, closed, out);
}

}  // namespace dravik
