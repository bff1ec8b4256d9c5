// The conversions of the selection into other object types: centre input, complex fill, the
// opposite-side column, the eight run kinds, manual stitch, vector curves and one combined group
// curve. Each takes its sources out of the design, puts the new objects in (embroidery objects into
// the stitch chain, where their stitches are generated) and records one undo step: the removed
// sources first, the added objects second.
#include <new>
#include <stdexcept>
#include <vector>

#include "commands/command_helpers.h"
#include "globals/settings.h"
#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "primitives/centric.h"
#include "primitives/close_curve.h"
#include "primitives/complex.h"
#include "primitives/contour_lines.h"
#include "primitives/group_curve.h"
#include "primitives/manual_run.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "primitives/open_curve.h"
#include "primitives/oppoiste.h"
#include "primitives/run_object.h"
#include "quorith/arcfit.h"
#include "tessaro/fillstitch.h"

namespace {

using cmdhelp::Guarded;
using cmdhelp::UniteFullBounds;

enum {
    TYPE_CENTRE_INPUT = 12,
    TYPE_COMPLEX = 13,
    TYPE_RUN = 14,
    TYPE_CLOSED_CURVE = 26,
    TYPE_GROUPED_CURVE = 30,
};

// The fill kinds are both written to m_nStitchType and compared with GetStitchTypeIndex, so the
// two uses must keep the same numbering.
constexpr int FILL_KIND_CENTRE = 1;
constexpr int FILL_KIND_TATAMI = 3;
constexpr int FILL_KIND_TOOTHBRUSH = 5;
constexpr int FILL_KIND_STIPPLE = 8;
constexpr int RUN_KIND_MANUAL = 50;

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

// The test shared by the conversions here. A null pointer simply fails it, so callers need no
// check of their own.
bool Qualifies(const CNrvPrimitive* o)
{
    return o && o->IsSelected() && o->IsTopLevel() && o->IsVisible() && !o->IsLocked();
}

void UniteRect(RECT& rc, const RECT& r)
{
    // UnionRect ignores an empty rectangle, so an out that starts as 0,0,0,0 takes the size of the
    // first area added and does not stretch to the origin.
    CRect u(rc);
    u.UnionRect(u, CRect(r));
    rc = u;
}

// The list holds bare pointers and would not delete its records itself. It ends up empty, so a
// second call, or a call after ownership was handed over by RemoveAll, does nothing.
void FreeLines(CObList& lines)
{
    while (!lines.IsEmpty()) delete static_cast<CComplexline*>(lines.RemoveHead());
}

// What a scheme-A operation makes.
enum class Make { CentreInput, Run, ManualStitch, OppositeEdge };

// Filled by position in the command methods: {Make::Run, 41, 42, true, true} makes run kind 41,
// records undo code 42, converts several curves separately and keeps an embroidery source's
// colour.
struct Conversion {
    Make make;
    int runKind;       // Make::Run only
    int opCode;
    bool setPath;      // two or more selected curves each become their own object
    bool sourceColour; // an embroidery source gives its colour
};

// The points a scheme-A source gives; false when it gives none, so that it is never taken out.
bool TakePoints(CNrvPrimitive* s, const Conversion& c, CList<CTPoint, CTPoint>& pts, int& closed, CObList& paths)
{
    // ConvertFirst offers object after object with the same list, so points left by a refused one
    // must not reach the next.
    pts.RemoveAll();
    closed = 0;
    if (s->GetKind() == PRIM_KIND_VECTOR) {
        // Manual stitches are built from the stitches of the source, which is why a vector object
        // is turned down here.
        if (c.make == Make::ManualStitch) return false;
        s->GetControlPoints(pts, closed);
        return !pts.IsEmpty();
    }
    if (s->GetKind() != PRIM_KIND_EMBROIDERY) return false;
    // These two fills give their stitch path as separate lines in paths, while pts stays empty.
    // ConvertFirst tells the two forms apart by whether paths has entries, and makes one run for
    // each line.
    if (c.make == Make::Run && s->GetObjectType() == TYPE_COMPLEX &&
        (s->GetStitchTypeIndex() == FILL_KIND_STIPPLE || s->GetStitchTypeIndex() == FILL_KIND_TOOTHBRUSH)) {
        static_cast<CNrvPComplex*>(s)->GetFillPath(paths, 0);
        // A path without points would make a run from nothing.
        for (POSITION p = paths.GetHeadPosition(); p;) {
            // GetNext moves p on, so the position of the current record is kept for RemoveAt, and
            // the walk goes on from p undisturbed.
            const POSITION here = p;
            auto* line = static_cast<CComplexline*>(paths.GetNext(p));
            if (line->m_listPoint.IsEmpty()) {
                delete line;
                paths.RemoveAt(here);
            }
        }
        return !paths.IsEmpty();
    }
    if (c.make == Make::ManualStitch) {
        // The stitch positions themselves become the points, in stitch order, and closed stays 0
        // even when the source outline is closed.
        const CStitchPosList& list = s->GetStitch()->m_listStitch;
        for (POSITION p = list.GetHeadPosition(); p;) {
            const CStitchPos& st = list.GetNext(p);
            pts.AddTail(CTPoint(st.x, st.y));
        }
        return !pts.IsEmpty();
    }
    s->GetControlPoints(pts, closed);
    return !pts.IsEmpty();
}

// The opposite-side column along a centre-input object's centre line, with its fill, effect and
// colour; null when a side comes out too short to be a rail.
CNrvPrimitive* MakeOppositeEdge(CNrvStyle* style, CNrvPrimitive* s, CList<CTPoint, CTPoint>& centre, int closed)
{
    // Works from the source's fill, which sets the two sides g_GetCentricTwoSidePoint computes
    // from the centre line. The sides are then turned into control points, and those become the
    // rails of the new column.
    CStitchFillType fill;
    s->GetFillType(fill);
    CStitchEffect effect;
    s->GetEffect(effect);
    CList<CTPoint, CTPoint> side[2], rail[2], dirs;
    g_GetCentricTwoSidePoint(centre, fill, closed, side[0], side[1], dirs);
    for (auto& l : side)
        if (l.GetCount() < 2) return nullptr;
    for (int i = 0; i < 2; ++i) {
        // A closed side gets its first point again at the end before the curve points are found:
        // A, B, C becomes A, B, C, A. The rail is closed the same way, but only after the count
        // test, so the repeated point cannot make a one-point rail pass.
        if (closed) side[i].AddTail(side[i].GetHead());
        g_IdCurveCtrlPoint(side[i], rail[i], g_bShapeOperateMode, closed);
        if (rail[i].GetCount() < 2) return nullptr;
        if (closed) rail[i].AddTail(rail[i].GetHead());
    }
    auto* o = new CNrvPOppoiste(style, rail[1], rail[0], 0);
    o->SetEffect(effect);
    o->SetFillType(fill);
    o->SetColorIndex(s->GetColorIndex());
    o->SetDirectionLines(dirs);
    // Works on the direction lines set just above, so it has to follow SetDirectionLines.
    o->ExtendDirectionLines();
    return o;
}

// The constructors may throw on points they refuse, so callers run this inside Guarded and treat
// null as nothing made. OppositeEdge gives null because it needs the source object as well as its
// points; ConvertFirst sends it to MakeOppositeEdge.
CNrvPrimitive* MakeFromPoints(CNrvStyle* style, const Conversion& c, CList<CTPoint, CTPoint>& pts, int closed)
{
    switch (c.make) {
    case Make::CentreInput: {
        auto* o = new CNrvPCentric(style, pts, closed);
        // A copy, so that setting the stitch type for this object leaves the style's default fill
        // as it was.
        CStitchFillType fill = style->m_DefFillType;
        fill.m_nStitchType = FILL_KIND_CENTRE;
        o->SetFillType(fill);
        return o;
    }
    case Make::Run:
        return new CNrvPRun(style, pts, c.runKind, closed);
    case Make::ManualStitch:
        return new CNrvPManualRun(style, pts, RUN_KIND_MANUAL);
    case Make::OppositeEdge:
        break;
    }
    return nullptr;
}

// The removed-objects atom with the chain records and vector order taken before any change.
UNREDO_ATOM* NewRemovedAtom(CNrvStyle& s, bool withChain)
{
    // Must be called before the first source is taken out, since the chain records and vector
    // order have to describe the design as it was.
    auto* a = new UNREDO_ATOM;
    a->nKind = UNDO_ATOM_REMOVED;
    if (withChain) {
        s.CollectStitchedObjectInfo(a->listInfo);
        s.GetVectorObjectIds(a->listVectorIds);
    }
    return a;
}

UNREDO_ATOM* NewAddedAtom()
{
    auto* a = new UNREDO_ATOM;
    a->nKind = UNDO_ATOM_ADDED;
    return a;
}

void PushStep(CNrvStyle& s, UNREDO_ITEM* item, UNREDO_ATOM* removed, UNREDO_ATOM* added, int opCode)
{
    // Both go in at the head, so the added atom ends up in front of the removed one in listAtom.
    item->listAtom.AddHead(removed);
    item->listAtom.AddHead(added);
    s.PushUndo(opCode, item);
}

// Where the cursor stood before a walk that chains new objects after the chain's end. A place on
// a link is not kept: the insertion regenerates the links it touches.
struct CursorNote {
    // State 1 means pos can be restored, 2 means the cursor goes to the end of the last selected
    // object, and other values send it to the last stitch. A null anchor makes the first new
    // object go in at the cursor.
    int state = 0;
    POSITION pos = nullptr;
    CNrvPrimitive* anchor = nullptr;
};

CursorNote NoteCursorForAppend(CNrvStyle& s)
{
    // Without a cursor owner the note stays blank: the objects are inserted from the cursor on,
    // and the cursor ends at the last stitch.
    CursorNote n;
    if (!s.m_StitchCursor.pOwner) return n;
    n.state = s.GetCursorEditState(n.pos);
    if (n.state == 1 && s.m_StitchCursor.bOwnerIsLink) n.state = 0;
    n.anchor = s.GetChainTail();
    return n;
}

// Chains the kept objects one after the other after the anchor (at the cursor without one), selects
// them, records the step and puts the cursor back.
void InsertKeptAndFinish(CNrvStyle& s, std::vector<CNrvPrimitive*>& kept, const CursorNote& note,
                         UNREDO_ITEM* item, UNREDO_ATOM* removed, UNREDO_ATOM* added, int opCode, RECT& out)
{
    // The anchor moves to the object just inserted, which keeps the order of the list: with tail T
    // and kept A, B the chain becomes T, A, B. Inserting after T each time would give T, B, A.
    CNrvPrimitive* anchor = note.anchor;
    for (CNrvPrimitive* o : kept) {
        if (anchor) {
            s.InsertObjectAfter(anchor, o);
        } else {
            RECT r;
            s.InsertObject(&r, o, 0);
            UniteRect(out, r);
        }
        anchor = o;
        o->SetSelected(1);
        UniteFullBounds(out, o);
        added->listObject.AddTail(o);
    }
    PushStep(s, item, removed, added, opCode);
    s.UpdateSelectionRect();
    // Counted before the cursor is placed, because the last branch below places it by the stitch
    // count.
    s.CountAllStitches();
    // State 2 can still find no selected object in stitch order; it then falls through to the last
    // stitch like state 0.
    if (note.state == 1) {
        s.SetStitchCursorToPos(note.pos);
    } else if (CNrvPrimitive* last = note.state == 2 ? s.GetLastSelectedInStitchOrder() : nullptr) {
        s.SetStitchCursorToObjectEnd(last);
    } else {
        s.LocateCursorStitch(s.GetStitchCount());
    }
}

// Every qualifying vector object becomes its own new object, chained after the chain's end.
int ConvertEachVector(CNrvStyle& s, const Conversion& c, RECT& out)
{
    // The cursor, the stitch numbers and the chain records are all read before the loop, because
    // the loop already takes objects out.
    const CursorNote note = NoteCursorForAppend(s);
    auto* item = new UNREDO_ITEM(s.GetCursorStitchNumber(), s.GetStitchCount());
    UNREDO_ATOM* removed = NewRemovedAtom(s, true);
    UNREDO_ATOM* added = NewAddedAtom();
    std::vector<CNrvPrimitive*> kept;
    for (POSITION p = s.m_listObject.GetHeadPosition(); p;) {
        // GetNext has moved p past v before v may be removed, so the walk survives the removal.
        // New objects wait in kept until the walk is over, and so are not met by it.
        CNrvPrimitive* v = Prim(s.m_listObject.GetNext(p));
        if (!Qualifies(v) || v->GetKind() != PRIM_KIND_VECTOR) continue;
        CList<CTPoint, CTPoint> pts;
        int closed = 0;
        v->GetControlPoints(pts, closed);
        if (pts.IsEmpty()) continue;
        // Made before v is touched: a curve the library refuses stays in the design, and the
        // others are still converted.
        CNrvPrimitive* o = Guarded([&] { return MakeFromPoints(&s, c, pts, closed); });
        if (!o) continue;
        removed->listObject.AddTail(v);
        UniteFullBounds(out, v);
        s.RemoveObjectFromList(v);
        removed->bVectorRemoved = 1;
        o->SetColorIndex(s.m_nCurColorIndex);
        o->SetSelected(0);
        kept.push_back(o);
    }
    // Nothing was made, so nothing was removed either. The empty atoms and the item are dropped
    // and no undo step appears.
    if (kept.empty()) {
        delete removed;
        delete added;
        delete item;
        return 0;
    }
    InsertKeptAndFinish(s, kept, note, item, removed, added, c.opCode, out);
    return 1;
}

// Scheme A: the first qualifying object that gives points is converted, or with several selected
// curves each of them.
int ConvertFirst(CNrvStyle& s, const Conversion& c, int condition, RECT& out)
{
    // Returns 1 when a step was recorded and 0 when the design is unchanged. The source is found
    // and the new objects are built first; then the source leaves, the new ones take its place,
    // and the cursor is set last.
    out = RECT{0, 0, 0, 0};
    if (!condition) return 0;
    if (c.setPath && s.CountSelectedVectorCurves() >= 2) return ConvertEachVector(s, c, out);

    CNrvPrimitive* src = nullptr;
    CList<CTPoint, CTPoint> pts;
    int closed = 0;
    CObList paths;
    // Stops at the first object that gives points, so further selected objects stay as they are.
    // One that gives none is passed over and the search goes on.
    for (POSITION p = s.m_listObject.GetHeadPosition(); p && !src;) {
        CNrvPrimitive* o = Prim(s.m_listObject.GetNext(p));
        if (Qualifies(o) && TakePoints(o, c, pts, closed, paths)) src = o;
    }
    if (!src) return 0;
    const bool embroidery = src->GetKind() == PRIM_KIND_EMBROIDERY;
    const bool isRun = embroidery && src->GetObjectType() == TYPE_RUN;
    // Set when there is nothing to convert: centre input from centre input, or a run already of
    // the wanted kind, as kind 40 asked to become 40. For OppositeEdge it is set for whatever is
    // not a centre-input object, since that is its sole valid source.
    bool same = false;
    if (c.make == Make::CentreInput) same = embroidery && src->GetObjectType() == TYPE_CENTRE_INPUT;
    if (c.make == Make::Run && isRun)
        if (auto* run = dynamic_cast<CNrvPRun*>(src)) same = run->GetRunKind() == c.runKind;
    if (c.make == Make::OppositeEdge) same = !embroidery || src->GetObjectType() != TYPE_CENTRE_INPUT;
    if (same) {
        FreeLines(paths);
        return 0;
    }

    // The new objects are made before anything changes, so that a refusal leaves the design whole.
    std::vector<CNrvPrimitive*> made;
    if (!paths.IsEmpty()) {
        while (!paths.IsEmpty()) {
            auto* line = static_cast<CComplexline*>(paths.RemoveHead());
            // A line the run constructor refuses is skipped and the rest still become runs.
            // Guarded catches the refusal, so the record is deleted in both cases.
            CNrvPrimitive* o = Guarded([&] { return new CNrvPRun(&s, line->m_listPoint, c.runKind, line->m_bClosed); });
            delete line;
            if (o) made.push_back(o);
        }
    } else if (c.make == Make::OppositeEdge) {
        if (CNrvPrimitive* o = Guarded([&] { return MakeOppositeEdge(&s, src, pts, closed); })) made.push_back(o);
    } else if (CNrvPrimitive* o = Guarded([&] { return MakeFromPoints(&s, c, pts, closed); })) {
        made.push_back(o);
    }
    if (made.empty()) return 0;

    auto* item = new UNREDO_ITEM(s.GetCursorStitchNumber(), s.GetStitchCount());
    UNREDO_ATOM* removed = NewRemovedAtom(s, true);
    UNREDO_ATOM* added = NewAddedAtom();
    // The current palette colour, which an embroidery source replaces only when sourceColour is
    // set. The sequin and bead runs leave it unset and so take the current colour.
    int colour = s.m_nCurColorIndex;
    POSITION restore = nullptr;
    if (!embroidery) {
        removed->listObject.AddTail(src);
        UniteFullBounds(out, src);
        s.RemoveObjectFromList(src);
        removed->bVectorRemoved = 1;
    } else {
        CTPoint start, end;
        // Start and end points pass from run to run for target kinds up to 44: a run turned into
        // kind 41 keeps them, one turned into 45 does not. They are read here while the source is
        // still in the design.
        const bool keepEnds = c.make == Make::Run && isRun && c.runKind <= 44;
        if (keepEnds) src->GetStartEndPoints(start, end);
        CNrvLink* in = src->GetInLink();
        // The neighbour is read through the incoming link before RemoveObject, as it is needed
        // afterwards to find the join.
        CNrvPrimitive* prev = in ? in->GetPrevObject() : nullptr;
        CNrvPrimitive* cursorObj = s.GetCursorObject();
        // A cursor in another object keeps its place and goes back there at the end. With the
        // cursor in the source itself, restore stays null and the cursor ends after the last new
        // object.
        if (in && cursorObj && cursorObj != src) restore = s.m_StitchCursor.pos;
        if (c.sourceColour) colour = src->GetColorIndex();
        if (keepEnds)
            for (CNrvPrimitive* o : made) o->SetStartEndPoints(start, end);
        removed->listObject.AddTail(src);
        UniteFullBounds(out, src);
        s.RemoveObject(src);
        // Puts the cursor where the source was cut out, because InsertObject below inserts at the
        // cursor. Without this the new object would land wherever the cursor happened to be in the
        // chain.
        if (in) s.SetStitchCursorToJoinPoint(prev, src);
    }

    CNrvPrimitive* last = nullptr;
    for (CNrvPrimitive* o : made) {
        o->SetColorIndex(colour);
        // The first object goes in at the cursor; later ones are chained after their predecessor,
        // so several runs from one fill keep the order of its paths.
        if (!last) {
            RECT r;
            s.InsertObject(&r, o, 0);
            UniteRect(out, r);
        } else {
            s.InsertObjectAfter(last, o);
        }
        o->SetSelected(1);
        UniteFullBounds(out, o);
        added->listObject.AddTail(o);
        last = o;
    }
    PushStep(s, item, removed, added, c.opCode);
    s.UpdateSelectionRect();
    s.CountAllStitches();
    if (restore) s.SetStitchCursorToPos(restore);
    else s.SetStitchCursorToObjectEnd(last);
    return 1;
}

// An outline record of a closed curve for the complex fill or the group curve.
CComplexline* LineOf(CList<CTPoint, CTPoint>& pts)
{
    // Marks the outline closed and not a hole whatever the source said. AddTail copies the points,
    // so pts stays usable, and the caller owns the record until a fill or group takes it over.
    auto* line = new CComplexline;
    line->m_bClosed = 1;
    line->m_bHole = 0;
    line->m_listPoint.AddTail(&pts);
    return line;
}

// Vector parameters of a filled shape in the colour of palette entry index.
CVectorPara FilledVectorPara(const CNrvStyle& s, int index)
{
    // Line style and width come from the current vector settings, and line and fill share one
    // palette colour.
    CVectorPara vp;
    vp.m_nLineStyle = s.m_vpCurrent.m_nLineStyle;
    vp.m_nLineWidth = s.m_vpCurrent.m_nLineWidth;
    vp.m_nFillType = 1;
    vp.m_clrLine = vp.m_clrFill = s.GetPaletteColor(index);
    return vp;
}

}  // namespace

int CNrvStyle::CentreInputCommand(DRAW_PARA*, RECT& out)
{
    return ConvertFirst(*this, {Make::CentreInput, 0, 40, true, true}, CanConvertToCentreInput(), out);
}

int CNrvStyle::OppositeEdgeInputCommand(DRAW_PARA*, RECT& out)
{
    // Vector curves are no source for this conversion, so setPath is off and the run kind is an
    // unused 0.
    return ConvertFirst(*this, {Make::OppositeEdge, 0, 39, false, true}, CanConvertToOppositeEdge(), out);
}

int CNrvStyle::RunCommand(DRAW_PARA*, RECT& out)
{
    // The 40 appears twice, as the kind to make and as the kind the check is asked about, and the
    // two must agree. The 41 is the undo code. The run commands below follow the same pattern.
    return ConvertFirst(*this, {Make::Run, 40, 41, true, true}, CanConvertSelectionToRun(40), out);
}

int CNrvStyle::TripleRunCommand(DRAW_PARA*, RECT& out)
{
    return ConvertFirst(*this, {Make::Run, 41, 42, true, true}, CanConvertSelectionToRun(41), out);
}

int CNrvStyle::MotifRunCommand(DRAW_PARA*, RECT& out)
{
    return ConvertFirst(*this, {Make::Run, 42, 43, true, true}, CanConvertSelectionToRun(42), out);
}

int CNrvStyle::ReturnStitchCommand(DRAW_PARA*, RECT& out)
{
    return ConvertFirst(*this, {Make::Run, 43, 44, true, true}, CanConvertSelectionToRun(43), out);
}

int CNrvStyle::RopeCommand(DRAW_PARA*, RECT& out)
{
    return ConvertFirst(*this, {Make::Run, 44, 45, true, true}, CanConvertSelectionToRun(44), out);
}

int CNrvStyle::AutoSequinCommand(DRAW_PARA*, RECT& out)
{
    // Records undo code 47, the same as RunSequinCommand, so the code alone does not tell the two
    // apart. The source's colour is not carried over.
    return ConvertFirst(*this, {Make::Run, 45, 47, true, false}, CanConvertSelectionToRun(45), out);
}

int CNrvStyle::RunSequinCommand(DRAW_PARA*, RECT& out)
{
    // With setPath off, several selected curves are not converted together: only the first that
    // gives points is, unlike in AutoSequinCommand.
    return ConvertFirst(*this, {Make::Run, 46, 47, false, false}, CanConvertSelectionToRun(46), out);
}

int CNrvStyle::AutoBeadCommand(DRAW_PARA*, RECT& out)
{
    return ConvertFirst(*this, {Make::Run, 47, 175, true, false}, CanConvertSelectionToRun(47), out);
}

int CNrvStyle::ManualStitchCommand(DRAW_PARA*, RECT& out)
{
    // Shares undo code 41 with RunCommand.
    return ConvertFirst(*this, {Make::ManualStitch, 0, 41, false, true}, CanConvertToManualStitch(), out);
}

int CNrvStyle::ComplexFillCommand(DRAW_PARA*, RECT& out)
{
    out = RECT{0, 0, 0, 0};
    if (!CanConvertToComplexFill()) return 0;
    // Noted before the loop removes curves, with the chain's tail as the place after which the new
    // fills are chained.
    const CursorNote note = NoteCursorForAppend(*this);
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    UNREDO_ATOM* removed = NewRemovedAtom(*this, true);
    UNREDO_ATOM* added = NewAddedAtom();
    std::vector<CNrvPrimitive*> kept;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!Qualifies(o) || o->GetKind() != PRIM_KIND_VECTOR) continue;
        CObList lines;
        // A closed curve is replaced by its fill and leaves the design, while a group curve is
        // only read. Other vector types are skipped.
        const bool curve = o->GetObjectType() == TYPE_CLOSED_CURVE;
        if (curve) {
            CList<CTPoint, CTPoint> pts;
            int closed = 0;
            o->GetControlPoints(pts, closed);
            if (pts.IsEmpty()) continue;
            CComplexline* line = LineOf(pts);
            CRect r;
            o->GetBounds(r);
            line->m_rcBound = r;
            lines.AddTail(line);
        } else if (o->GetObjectType() == TYPE_GROUPED_CURVE) {
            // The group curve stays in the design; the fill takes copies of its outlines.
            CComplexlineList& own = static_cast<CNrvPGroupCurve*>(o)->GetLines();
            for (POSITION q = own.GetHeadPosition(); q;) lines.AddTail(g_CopyLine(*own.GetNext(q)));
            if (lines.IsEmpty()) continue;
        } else {
            continue;
        }
        CNrvPrimitive* fill = Guarded([&]() -> CNrvPrimitive* {
            // Ownership changes hands here. If the constructor throws, RemoveAll is not reached
            // and FreeLines below deletes the records; once it has succeeded the list is empty and
            // FreeLines has nothing to delete.
            auto* c = new CNrvPComplex(this, lines, 1);
            lines.RemoveAll();  // the fill owns the records now
            CStitchFillType type = m_DefFillType;
            type.m_nStitchType = FILL_KIND_TATAMI;
            c->SetFillType(type);
            return c;
        });
        FreeLines(lines);
        if (!fill) continue;
        // Done only once the fill exists, so a refused curve stays in the design. A group curve
        // was not removed and must not be recorded as such.
        if (curve) {
            removed->listObject.AddTail(o);
            UniteFullBounds(out, o);
            RemoveObjectFromList(o);
            removed->bVectorRemoved = 1;
        }
        fill->SetColorIndex(m_nCurColorIndex);
        fill->SetSelected(0);
        kept.push_back(fill);
    }
    if (kept.empty()) {
        delete removed;
        delete added;
        delete item;
        return 0;
    }
    InsertKeptAndFinish(*this, kept, note, item, removed, added, 46, out);
    return 1;
}

// Gathers the outlines of the qualifying closed curves and builds one group from them. A single
// curve is enough, and group curves already in the selection are not taken in.
int CNrvStyle::CombineVectorsCommand(DRAW_PARA*, RECT& out)
{
    out = RECT{0, 0, 0, 0};
    CObList lines;
    std::vector<CNrvPrimitive*> sources;
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!Qualifies(o) || o->GetKind() != PRIM_KIND_VECTOR || o->GetObjectType() != TYPE_CLOSED_CURVE) continue;
        CList<CTPoint, CTPoint> pts;
        int closed = 0;
        o->GetControlPoints(pts, closed);
        if (pts.IsEmpty()) continue;
        lines.AddTail(LineOf(pts));
        sources.push_back(o);
    }
    if (sources.empty()) return 0;
    // Built while the sources are still in the design, so a refusal changes nothing. The records
    // are freed here only in that case; after success they are left to the group.
    CNrvPrimitive* group = Guarded([&] { return CNrvPGroupCurve::CNrvPGroupCurveFromList(this, lines, 0); });
    if (!group) {
        FreeLines(lines);
        return 0;
    }
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    UNREDO_ATOM* removed = NewRemovedAtom(*this, false);
    UNREDO_ATOM* added = NewAddedAtom();
    // A second pass over the noted sources, separate from the gathering one, because removal has
    // to wait until the group is known to exist.
    for (CNrvPrimitive* o : sources) {
        removed->listObject.AddTail(o);
        UniteFullBounds(out, o);
        RemoveObjectFromList(o);
    }
    removed->bVectorRemoved = 1;
    group->SetVectorPara(FilledVectorPara(*this, m_nCurColorIndex));
    group->SetColorIndex(m_nCurColorIndex);
    AddObject(group);
    group->RecalcBounds();
    group->SetSelected(1);
    UniteFullBounds(out, group);
    added->listObject.AddTail(group);
    PushStep(*this, item, removed, added, 128);
    UpdateSelectionRect();
    return 1;
}

// Embroidery objects become an open, closed or group curve, and group curves are split into closed
// curves. The item and atoms are made up front to hold the design's earlier state and are deleted
// if nothing was converted.
int CNrvStyle::VectorObjectCommand(DRAW_PARA*, RECT& out)
{
    out = RECT{0, 0, 0, 0};
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    UNREDO_ATOM* removed = NewRemovedAtom(*this, true);
    UNREDO_ATOM* added = NewAddedAtom();
    CNrvPrimitive* cursorObj = GetCursorObject();
    POSITION restore = nullptr;
    bool cursorObjRemoved = false;
    // The walk is still running when this adds to the design, so it may meet the new objects.
    // Those from embroidery go in unselected, which makes Qualifies reject them; otherwise a new
    // group curve could be split at once. Closed curves split from a group can be selected, as
    // their type matches no branch.
    auto addNew = [&](CNrvPrimitive* n, int selected) {
        AddObject(n);
        n->RecalcBounds();
        n->SetSelected(selected);
        UniteFullBounds(out, n);
        added->listObject.AddTail(n);
    };
    for (POSITION p = m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(m_listObject.GetNext(p));
        if (!Qualifies(o)) continue;
        if (o->GetKind() == PRIM_KIND_EMBROIDERY) {
            CObList lines;
            CList<CTPoint, CTPoint> pts;
            int closed = 0;
            // A complex fill gives outline records and other objects give points, so one of the
            // two lists stays empty and decides below which curve is made.
            if (o->GetObjectType() == TYPE_COMPLEX) static_cast<CNrvPComplex*>(o)->GetFillPath(lines, 1);
            else o->GetControlPoints(pts, closed);
            if (lines.IsEmpty() && pts.IsEmpty()) continue;
            CNrvPrimitive* n = Guarded([&]() -> CNrvPrimitive* {
                if (!lines.IsEmpty()) {
                    CNrvPGroupCurve* g = CNrvPGroupCurve::CNrvPGroupCurveFromList(this, lines, 0);
                    // The group owns the records from here on, so the list is emptied before
                    // FreeLines runs. If the group was refused, this is not reached and FreeLines
                    // deletes them.
                    lines.RemoveAll();
                    g->SetVectorPara(FilledVectorPara(*this, o->GetColorIndex()));
                    g->SetColorIndex(o->GetColorIndex());
                    return g;
                }
                if (closed) return new CNrvPCloseCurve(this, pts, 60);
                return new CNrvPOpenCurve(this, pts, 55);
            });
            FreeLines(lines);
            if (!n) continue;
            // Read before RemoveObject while the cursor is still in an object that stays. If that
            // object is converted later in the walk, cursorObjRemoved cancels the noted place.
            if (cursorObj && cursorObj != o) restore = m_StitchCursor.pos;
            if (o == cursorObj) cursorObjRemoved = true;
            removed->listObject.AddTail(o);
            UniteFullBounds(out, o);
            RemoveObject(o);
            addNew(n, 0);
        } else if (o->GetObjectType() == TYPE_GROUPED_CURVE) {
            // Appearance, colour and outlines are read while the group is still in the design, and
            // the curves are built before it is removed. If none can be made, the group stays.
            CVectorPara vp;
            o->GetVectorPara(vp);
            const int colour = o->GetColorIndex();
            CComplexlineList& own = static_cast<CNrvPGroupCurve*>(o)->GetLines();
            std::vector<CNrvPrimitive*> curves;
            for (POSITION q = own.GetHeadPosition(); q;) {
                CComplexline* line = own.GetNext(q);
                if (line->m_listPoint.IsEmpty()) continue;
                if (CNrvPrimitive* c = Guarded([&] { return new CNrvPCloseCurve(this, line->m_listPoint, 60); }))
                    curves.push_back(c);
            }
            if (curves.empty()) continue;
            removed->listObject.AddTail(o);
            UniteFullBounds(out, o);
            RemoveObjectFromList(o);
            removed->bVectorRemoved = 1;
            for (CNrvPrimitive* c : curves) {
                // The curves take over the look of their group, not the current settings.
                c->SetVectorPara(vp);
                c->SetColorIndex(colour);
                addNew(c, 1);
            }
        }
    }
    if (added->listObject.IsEmpty()) {
        delete removed;
        delete added;
        delete item;
        return 0;
    }
    // Selected only now that the walk is over, when it can no longer take the new objects for
    // sources.
    for (POSITION p = added->listObject.GetHeadPosition(); p;) Prim(added->listObject.GetNext(p))->SetSelected(1);
    PushStep(*this, item, removed, added, 48);
    UpdateSelectionRect();
    CountAllStitches();
    // A place inside an object that left the design is gone with it.
    if (restore && !cursorObjRemoved) SetStitchCursorToPos(restore);
    else LocateCursorStitch(m_nStitchTotal);
    return 1;
}
