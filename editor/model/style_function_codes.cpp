// Machine function codes at the stitch cursor: putting codes on the cursor stitch or a new stitch
// after it, clearing them, re-applying the trim settings, dropping short stitches and splitting
// stitches too long for the machine when a design is written out.
#include <cmath>
#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "formats/machine_stitches.h"
#include "formats/sequin_signals.h"
#include "model/undo_records.h"
#include "model/nrvstyle.h"
#include "model/style_sink.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "quorith/lines.h"
#include "quorith/numbers.h"
#include "records/stitch_list_helpers.h"
#include "records/unit_conversions.h"

namespace {

CNrvPrimitive* Prim(CObject* o) { return static_cast<CNrvPrimitive*>(o); }

bool SequinFeed(int code) { return (code >= 30 && code <= 33) || (code >= 45 && code <= 55); }

void UniteFullBounds(RECT& rc, CNrvPrimitive* o)
{
    CRect r;
    o->GetFullBounds(r);
    CRect u(rc);
    u.UnionRect(u, r);
    rc = u;
}

CNrvPrimitive* CloneStitched(CNrvPrimitive* o)
{
    CNrvPrimitive* c = nullptr;
    o->CloneWithStitches(&c);
    return c;
}

// Takes a stitch out without breaking the object: the first and last flags move to the
// neighbours, and a marker or the stitch resuming after one stays (false).
bool RemoveStitch(CNrvPrimitive* o, POSITION pos)
{
    CStitchPosList& list = o->GetStitch()->m_listStitch;
    if (list.GetCount() <= 1) return false;
    const CStitchPos s = list.GetAt(pos);
    POSITION prev = pos, next = pos;
    list.GetPrev(prev);
    list.GetNext(next);
    if (s.nEmbedObject || (prev && list.GetAt(prev).nEmbedObject)) return false;
    if (s.bFirst && next) list.GetAt(next).bFirst = 1;
    if (s.bLast && prev) list.GetAt(prev).bLast = 1;
    list.RemoveAt(pos);
    return true;
}

}  // namespace

void CNrvStyle::RecolourRun(UNREDO_ATOM* atom, const CList<int, int>& ids, CNrvPrimitive* from, int oldColour,
                            int colour, int includeFrom)
{
    const IdMap map = BuildIdMap();
    auto recolour = [&](CNrvPrimitive* o) {
        CNrvPrimitive* c = nullptr;
        o->Clone(&c);
        if (c) atom->listObject.AddTail(c);
        o->SetColorIndex(colour);
        o->UpdateLinks();
    };
    if (includeFrom) recolour(from);
    bool after = false;
    for (POSITION p = ids.GetHeadPosition(); p;) {
        const int id = ids.GetNext(p);
        if (!after) {
            after = id == from->GetNumber();
            continue;
        }
        auto it = map.find(id);
        if (it == map.end()) continue;
        if (it->second->GetColorIndex() != oldColour) break;
        recolour(it->second);
    }
}

int CNrvStyle::InsertFunctionCode(int code, int atCurrent, int colour)
{
    return InsertFunctionCodeAs(code, atCurrent, colour, 71);
}

int CNrvStyle::InsertTrim() { return InsertFunctionCodeAs(25, 1, 0, 101); }
int CNrvStyle::InsertColourChange(int colour) { return InsertFunctionCodeAs(8, 0, colour, 105); }
int CNrvStyle::InsertEmptyStitch() { return InsertFunctionCodeAs(103, 0, 0, 103); }
int CNrvStyle::InsertEmptyJump() { return InsertFunctionCodeAs(5, 0, 0, 104); }
int CNrvStyle::InsertStop() { return InsertFunctionCodeAs(15, 1, 0, 102); }

int CNrvStyle::InsertFunctionCodeAs(int code, int atCurrent, int colour, int opCode)
{
    STITCH_CURSOR& c = m_StitchCursor;
    if (!c.pOwner || !c.pos) return 0;
    auto item = std::make_unique<UNREDO_ITEM>(m_nCursorStitch, m_nStitchTotal);
    auto atom = std::make_unique<UNREDO_ATOM>();
    CList<int, int> ids;
    GetIdsInStitchOrder(ids);
    const int number = m_nCursorStitch;
    auto finish = [&](int kind) {
        atom->nKind = kind;
        item->listAtom.AddHead(atom.release());
        PushUndo(opCode, item.release());
        CountAllStitches();
        LocateCursorStitch(number);
        return 1;
    };

    if (c.bOwnerIsLink) {
        auto* link = static_cast<CNrvLink*>(c.pOwner);
        if (code != 8) {
            m_pSink->MessageBox(IDS_INVALID_OPERATION);
            return 0;
        }
        if (CNrvPrimitive* next = link->GetNextObject()) {
            if (next->GetColorIndex() == colour) return 0;
            RecolourRun(atom.get(), ids, next, next->GetColorIndex(), colour, 1);
        } else {
            CNrvPrimitive* prev = link->GetPrevObject();
            CNrvPrimitive* host = prev && prev->IsEmbedded() ? FindObject(prev->GetHostNumber()) : nullptr;
            if (!host) return 0;
            RecolourRun(atom.get(), ids, host, host->GetColorIndex(), colour, 1);
        }
        return finish(UNDO_ATOM_ATTRIBUTES);
    }

    CNrvPrimitive* owner = Prim(c.pOwner);
    CStitchPosList& list = owner->GetStitch()->m_listStitch;
    CStitchPos w = list.GetAt(c.pos);
    switch (code) {
    case 2:
    case 5:
        w.nStitchKind = 2;
        break;
    case 4:
        w.nStitchKind = 4;
        break;
    case 8:
        if (owner->GetColorIndex() == colour) return 0;
        w.nFuncCode = 8;
        w.nNeedle = (BYTE)colour;
        break;
    case 9:
    case 10:
    case 15:
        w.nFuncCode = (BYTE)code;
        break;
    case 25:
        w.nAttrCode = 25;
        break;
    default:
        if (SequinFeed(code)) w.nAttrCode = (BYTE)code;
        break;
    }
    if (CNrvPrimitive* clone = CloneStitched(owner)) atom->listObject.AddTail(clone);
    if (code == 8) {
        auto* recoloured = new UNREDO_ATOM;
        recoloured->nKind = UNDO_ATOM_ATTRIBUTES;
        RecolourRun(recoloured, ids, owner, owner->GetColorIndex(), colour, 0);
        item->listAtom.AddHead(recoloured);
    }

    if (atCurrent) {
        list.SetAt(c.pos, w);
        if (code == 25 && m_bMachOutputTrim) {
            POSITION next = c.pos;
            list.GetNext(next);
            POSITION at = c.pos;
            if (next) {
                const CStitchPos to = list.GetAt(next);
                const double length = g_CoordToLength(g_DistOfTwoPoint(w.x, w.y, to.x, to.y));
                CStitchPosList jumps;
                g_SplitLineToStitches(jumps, length / (m_nMachJumpTrim + 1), CTPoint(w.x, w.y),
                                      CTPoint(to.x, to.y));
                for (POSITION j = jumps.GetHeadPosition(); j;) at = list.InsertAfter(at, jumps.GetNext(j));
            } else {
                // The trim ends the object: the jumps stay at the cursor, and so does the end flag.
                CStitchPos jump(w.x, w.y);
                jump.nStitchKind = 2;
                const BYTE last = w.bLast;
                list.GetAt(c.pos).bLast = 0;
                for (int k = 0; k < 3; ++k) at = list.InsertAfter(at, jump);
                list.GetAt(at).bLast = last;
            }
        }
    } else {
        // The new stitch is an ordinary one: it names no side chain, and takes over the end flag.
        CStitchPos added = w;
        added.nStitchKind = code == 5 ? 2 : 4;
        added.nEmbedObject = 0;
        added.bFirst = 0;
        added.bSelected = 0;
        added.bLast = 0;
        CStitchPos& here = list.GetAt(c.pos);
        if (here.bLast && !here.nEmbedObject) {
            here.bLast = 0;
            added.bLast = 1;
        }
        list.InsertAfter(c.pos, added);
    }

    if (SequinFeed(code) && !c.bSequinOn && !list.IsEmpty()) {
        const CStitchPos first = list.GetHead();
        CStitchPos on(first.x, first.y);
        on.nFuncCode = 9;
        list.InsertAfter(list.GetHeadPosition(), on);
        CStitchPos& last = list.GetTail();
        last.nFuncCode = 10;
        last.nAttrCode = 0;
        last.nStitchKind = 1;
    }

    if (owner->HasEmbeddedObjects()) owner->UpdateEmbedIndices();
    owner->UpdateLinks();
    owner->RecalcBounds();
    return finish(UNDO_ATOM_CHANGED);
}

int CNrvStyle::ClearCursorFunctionCode()
{
    STITCH_CURSOR& c = m_StitchCursor;
    if (!c.pOwner || !c.pos) return 0;
    auto item = std::make_unique<UNREDO_ITEM>(m_nCursorStitch, m_nStitchTotal);
    auto atom = std::make_unique<UNREDO_ATOM>();
    int number = m_nCursorStitch;
    auto finish = [&](int kind) {
        atom->nKind = kind;
        item->listAtom.AddHead(atom.release());
        PushUndo(72, item.release());
        CountAllStitches();
        LocateCursorStitch(std::min(number, m_nStitchTotal));
        return 1;
    };

    if (c.bOwnerIsLink) {
        auto* link = static_cast<CNrvLink*>(c.pOwner);
        CStitchPosList& list = link->GetStitch()->m_listStitch;
        const CStitchPos s = list.GetAt(c.pos);
        CNrvPrimitive* prev = link->GetPrevObject();
        CNrvPrimitive* next = link->GetNextObject();
        if (s.nFuncCode == 8 && prev && next) {
            CList<int, int> ids;
            GetIdsInStitchOrder(ids);
            RecolourRun(atom.get(), ids, prev, next->GetColorIndex(), prev->GetColorIndex(), 0);
            return finish(UNDO_ATOM_ATTRIBUTES);
        }
        if (s.nFuncCode == 12 && (prev || next)) {
            // The link is rebuilt from its ends on undo, which brings the stitch back.
            if (CNrvPrimitive* clone = CloneStitched(prev ? prev : next)) atom->listObject.AddTail(clone);
            list.RemoveAt(c.pos);
            number -= 1;
            return finish(UNDO_ATOM_CHANGED);
        }
        m_pSink->MessageBox(IDS_INVALID_OPERATION);
        return 0;
    }

    CNrvPrimitive* owner = Prim(c.pOwner);
    CStitchPosList& list = owner->GetStitch()->m_listStitch;
    if (CNrvPrimitive* clone = CloneStitched(owner)) atom->listObject.AddTail(clone);
    const CStitchPos s = list.GetAt(c.pos);
    bool removed = false;
    // A stitch on the previous one's place that carries no function was added for its code; the
    // design's first stitch has no previous one.
    if (s.nStitchKind == 4 || (number > 1 && c.nDx == 0 && c.nDy == 0 && s.nFuncCode == 0)) {
        removed = RemoveStitch(owner, c.pos);
    } else {
        CStitchPos w = s;
        if (w.nFuncCode == 8 || w.nFuncCode == 9 || w.nFuncCode == 10 || w.nFuncCode == 15) {
            w.nFuncCode = 0;
        } else if (w.nFuncCode == 11) {
            owner->SetEffectMarkFlag(0);
            owner->UpdateLinks();
        }
        if ((w.nAttrCode >= 30 && w.nAttrCode <= 55) || (w.nAttrCode >= 70 && w.nAttrCode <= 84)) {
            w.nAttrCode = 0;
        } else if (w.nAttrCode == 25) {
            w.nAttrCode = 0;
            POSITION p = c.pos;
            list.GetNext(p);
            for (int k = 0; k < m_nMachJumpTrim && p; ++k) {
                const POSITION here = p;
                const bool trimJump = list.GetNext(p).nStitchKind == 3;
                if (trimJump) RemoveStitch(owner, here);
            }
        } else if (w.nAttrCode == 26) {
            CStitchConnectType connect;
            owner->GetConnectType(connect);
            owner->SetConnectType(connect);
        }
        switch (s.nStitchKind) {
        case 1:
        case 2:
            w.nStitchKind = 1;
            list.SetAt(c.pos, w);
            break;
        case 4:
        case 5:
            removed = RemoveStitch(owner, c.pos);
            if (!removed) {
                w.nStitchKind = 1;
                list.SetAt(c.pos, w);
            }
            break;
        default:
            break;
        }
    }
    if (removed && number >= m_nStitchTotal) number -= 1;
    if (owner->HasEmbeddedObjects()) owner->UpdateEmbedIndices();
    owner->UpdateLinks();
    owner->RecalcBounds();
    return finish(UNDO_ATOM_CHANGED);
}

int CNrvStyle::SetCursorStitchCode(int code)
{
    STITCH_CURSOR& c = m_StitchCursor;
    if (!c.pOwner || !c.pos || c.bOwnerIsLink) return 0;
    CNrvPrimitive* owner = Prim(c.pOwner);
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    atom->nKind = UNDO_ATOM_CHANGED;
    if (CNrvPrimitive* clone = CloneStitched(owner)) atom->listObject.AddTail(clone);
    owner->GetStitch()->m_listStitch.GetAt(c.pos).nAttrCode = (BYTE)code;
    owner->UpdateLinks();
    item->listAtom.AddHead(atom);
    const int number = m_nCursorStitch;
    PushUndo(71, item);
    CountAllStitches();
    LocateCursorStitch(number);
    return 1;
}

RECT CNrvStyle::ApplyMachineTrimSettings()
{
    RECT rc{0, 0, 0, 0};
    auto* item = new UNREDO_ITEM(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    atom->nKind = UNDO_ATOM_CHANGED;
    std::unordered_set<const CNrvPrimitive*> seen;
    CNrvPrimitive* last = nullptr;
    for (CNrvPrimitive* o = GetChainHead(); o && seen.insert(o).second;) {
        if (CNrvLink* in = o->GetInLink()) in->Regenerate();
        if (o->RebuildTrimJumps(atom->listObject)) {
            o->RecalcBounds();
            UniteFullBounds(rc, o);
        }
        last = o;
        o = o->GetOutLink() ? o->GetOutLink()->GetNextObject() : nullptr;
    }
    if (last && last->GetOutLink()) last->GetOutLink()->Regenerate();
    item->listAtom.AddHead(atom);
    PushUndo(70, item);
    CountAllStitches();
    LocateCursorStitch(m_nStitchTotal);
    return rc;
}

void CNrvStyle::RemoveShortStitches(int length)
{
    auto item = std::make_unique<UNREDO_ITEM>(m_nCursorStitch, m_nStitchTotal);
    auto* atom = new UNREDO_ATOM;
    atom->nKind = UNDO_ATOM_CHANGED;
    item->listAtom.AddHead(atom);
    CObList order;
    GetObjectsInStitchOrder(order);
    for (POSITION p = order.GetHeadPosition(); p;) {
        CNrvPrimitive* o = Prim(order.GetNext(p));
        CNrvPrimitive* clone = CloneStitched(o);
        if (o->RemoveShortStitches(length)) {
            if (clone) atom->listObject.AddTail(clone);
            if (o->HasEmbeddedObjects()) o->UpdateEmbedIndices();
            o->UpdateLinks();
            o->RecalcBounds();
        } else {
            delete clone;
        }
    }
    if (atom->listObject.IsEmpty()) return;
    PushUndo(69, item.release());
    CountAllStitches();
    LocateCursorStitch(m_nStitchTotal);
}

namespace {

// Whether the record of s lays thread: a needle record, not a move, colour change, signal or stop.
bool SewnRecord(const CStitchPos& s)
{
    return s.nStitchKind != 2 && s.nStitchKind != 3 && s.nStitchKind != 5 && s.nAttrCode != 30 && s.nFuncCode == 0;
}

// The longest record a machine takes, in 0.1 mm steps (12.1 mm, as a DST record reaches on either
// axis): no needle record longer, no jump record further on either axis.
constexpr long long LONGEST_RECORD_STEPS = 121;

// The share k of n of the move d on the 0.1 mm grid, halves up.
long long ShareOf(long long d, long long k, long long n)
{
    const long long num = 2 * d * k + n, den = 2 * n;
    return num >= 0 ? num / den : -((num * -1 + den - 1) / den);
}

// The fewest equal pieces on the 0.1 mm grid, none longer than LONGEST_RECORD_STEPS, of the move
// (dx, dy) in steps. A move whose x and y each fit one record stays whole.
long long SewnPieces(long long dx, long long dy)
{
    if (std::llabs(dx) <= LONGEST_RECORD_STEPS && std::llabs(dy) <= LONGEST_RECORD_STEPS) return 1;
    const long long most = LONGEST_RECORD_STEPS * LONGEST_RECORD_STEPS;
    long long n = (long long)std::ceil(std::sqrt((double)(dx * dx + dy * dy)) / (double)LONGEST_RECORD_STEPS);
    for (n = std::max<long long>(n, 2);; ++n) {
        bool fits = true;
        for (long long k = 1; k <= n && fits; ++k) {
            const long long px = ShareOf(dx, k, n) - ShareOf(dx, k - 1, n);
            const long long py = ShareOf(dy, k, n) - ShareOf(dy, k - 1, n);
            fits = px * px + py * py <= most;
        }
        if (fits) return n;
    }
}

// The fewest jump records that carry the move (dx, dy), each within LONGEST_RECORD_STEPS on
// either axis, as the files of other writers hold long moves.
long long JumpPieces(long long dx, long long dy)
{
    const long long m = std::max(std::llabs(dx), std::llabs(dy));
    return std::max<long long>(1, (m + LONGEST_RECORD_STEPS - 1) / LONGEST_RECORD_STEPS);
}

// Whether the writers put s out as a jump record: a run of them before a needle record is what
// machines and readers count towards a thread cut.
bool JumpRecord(const CStitchPos& s)
{
    const bool moves = s.nStitchKind == 2 || s.nStitchKind == 3 || s.nStitchKind == 5 || s.nAttrCode == 30;
    return moves && s.nFuncCode != 8 && s.nFuncCode != 15 && !g_IsSequinOnSignal(s.nFuncCode) &&
           !g_IsSequinOffSignal(s.nFuncCode);
}

// A move that only takes the needle on: its place may change without changing what is sewn.
bool PlainMove(const CStitchPos& s)
{
    return (s.nStitchKind == 2 || s.nStitchKind == 3) && s.nFuncCode == 0 && s.nAttrCode == 0;
}

struct Move {
    long long dx, dy;
};

// The move from a to b on the files' 0.1 mm grid.
Move MoveOf(const CStitchPos& a, const CStitchPos& b)
{
    return {g_DesignToStep(b.x) - g_DesignToStep(a.x), g_DesignToStep(b.y) - g_DesignToStep(a.y)};
}

long long PiecesBetween(const CStitchPos& a, const CStitchPos& b)
{
    const Move m = MoveOf(a, b);
    return SewnPieces(m.dx, m.dy);
}

long long JumpsBetween(const CStitchPos& a, const CStitchPos& b)
{
    const Move m = MoveOf(a, b);
    return JumpPieces(m.dx, m.dy);
}

// Puts the n - 1 points that cut the way from `from` to `to` into n equal pieces on the grid
// after at, each of the given kind.
void PutPieces(CList<CStitchPos, CStitchPos>& stitches, POSITION at, const CStitchPos& from,
               const CStitchPos& to, long long n, BYTE kind)
{
    const long long ax = g_DesignToStep(from.x), ay = g_DesignToStep(from.y);
    const Move d = MoveOf(from, to);
    for (long long k = 1; k < n; ++k) {
        CStitchPos piece((int)((ax + ShareOf(d.dx, k, n)) * MACHINE_UNITS_PER_STEP),
                         (int)((ay + ShareOf(d.dy, k, n)) * MACHINE_UNITS_PER_STEP));
        piece.nStitchKind = kind;
        piece.nNeedle = to.nNeedle;
        at = stitches.InsertAfter(at, piece);
    }
}

// A colour change, sequin signal or empty jump whose record cannot carry its move (reach steps
// on either axis; an empty jump none) gets the move from a jump of its own, as the writers would
// put it, so that it counts in the run of jumps like any other. An off signal takes it behind: in
// front, inside the sequin section, the jump would drop a sequin.
void GiveControlMovesTheirJumps(CList<CStitchPos, CStitchPos>& stitches, int reach)
{
    POSITION prev = nullptr;
    for (POSITION p = stitches.GetHeadPosition(); p;) {
        const POSITION at = p;
        CStitchPos& s = stitches.GetNext(p);
        const bool off = g_IsSequinOffSignal(s.nFuncCode);
        const bool empty = s.nStitchKind == 5 && s.nFuncCode == 0;
        if (prev && (empty || off || s.nFuncCode == 8 || g_IsSequinOnSignal(s.nFuncCode))) {
            const CStitchPos& a = stitches.GetAt(prev);
            const Move m = MoveOf(a, s);
            if (!g_FitsReach(m.dx, m.dy, empty ? 0 : reach)) {
                CStitchPos jump(s.x, s.y);
                jump.nStitchKind = 2;
                jump.nNeedle = off ? s.nNeedle : a.nNeedle;
                if (off) {
                    s.x = a.x;
                    s.y = a.y;
                    prev = stitches.InsertAfter(at, jump);
                    continue;
                }
                stitches.InsertBefore(at, jump);
            }
        }
        prev = at;
    }
}

// The run of jump records in front of the record at b (the list's end when b is null) goes out
// in records that each hold their move: moves in the fewest jumps of at most 12.1 mm per axis, and
// a sewn stitch at b that one record cannot hold in equal pieces, jumps before the stitch. Jumps in
// a row are a thread cut at the trim setting (and at three to other machines and readers): unless
// the design cuts there, or its moves need that many records by themselves (the format's own
// limit), the plain moves right before the stitch are laid anew to take its jumps in, or else the
// stitch is sewn in pieces: on the line from the needle point before short moves, which go, or
// from where long ones land. Inside a sequin section every jump drops a sequin: a stitch there is
// sewn in pieces.
void SplitRun(CList<CStitchPos, CStitchPos>& stitches, POSITION b, int trimJumps, bool inSequins, bool sewnBefore)
{
    std::vector<POSITION> run;
    POSITION anchor = b;
    if (anchor) stitches.GetPrev(anchor);
    else anchor = stitches.GetTailPosition();
    while (anchor && JumpRecord(stitches.GetAt(anchor))) {
        run.push_back(anchor);
        stitches.GetPrev(anchor);
    }
    std::reverse(run.begin(), run.end());
    const size_t r = run.size();
    auto from = [&](size_t i) { return i > 0 ? run[i - 1] : anchor; };
    // The records each move takes on its own.
    std::vector<long long> pieces(r, 1);
    long long written = 0;
    bool trim = anchor && stitches.GetAt(anchor).nAttrCode == 25;
    for (size_t i = 0; i < r; ++i) {
        if (from(i)) pieces[i] = JumpsBetween(stitches.GetAt(from(i)), stitches.GetAt(run[i]));
        written += pieces[i];
        trim = trim || stitches.GetAt(run[i]).nAttrCode == 25;
    }
    // Before the first needle point there is no thread to cut: the needle is only brought there.
    trim = trim || (long long)r >= trimJumps || !sewnBefore;
    auto splitMoves = [&](size_t upto) {
        for (size_t i = 0; i < upto; ++i)
            if (pieces[i] > 1)
                PutPieces(stitches, from(i), stitches.GetAt(from(i)), stitches.GetAt(run[i]), pieces[i], 2);
    };
    const bool plain = anchor && std::all_of(run.begin(), run.end(), [&](POSITION q) {
                           return PlainMove(stitches.GetAt(q));
                       });
    // The fewest jump records that take the needle where the moves land.
    const long long least = plain && r ? JumpsBetween(stitches.GetAt(anchor), stitches.GetAt(run.back())) : written;
    // Moves laid in the fewest records, straight from the record before them.
    auto keepMoves = [&] {
        if (!plain || least >= written) {
            splitMoves(r);
            return;
        }
        for (size_t i = 0; i + 1 < r; ++i) stitches.RemoveAt(run[i]);
        PutPieces(stitches, anchor, stitches.GetAt(anchor), stitches.GetAt(run.back()), least, 2);
    };

    const POSITION last = r ? run.back() : anchor;
    if (!b || !last || !SewnRecord(stitches.GetAt(b))) {
        splitMoves(r);
        return;
    }
    const CStitchPos to = stitches.GetAt(b);
    const long long n = PiecesBetween(stitches.GetAt(last), to);
    if (inSequins) {
        splitMoves(r);
        PutPieces(stitches, last, stitches.GetAt(last), to, n, 1);
        return;
    }
    const long long cut = (long long)r < 3 ? std::min(trimJumps, 3) : trimJumps;
    if (trim || written + n - 1 < cut) {
        splitMoves(r);
        PutPieces(stitches, last, stitches.GetAt(last), to, n, 2);
        return;
    }
    // Moves that make three jumps by themselves may go up to the setting.
    const bool longMoves = least >= cut;
    const long long bound = longMoves ? trimJumps : cut;
    // Lay the last f moves anew from the record before them, as few as reach the stitch.
    long long kept = written;
    for (size_t f = 1; f <= r && PlainMove(stitches.GetAt(run[r - f])); ++f) {
        kept -= pieces[r - f];
        const POSITION start = from(r - f);
        if (!start) break;
        const long long m = PiecesBetween(stitches.GetAt(start), to);
        if (kept + m - 1 >= bound) continue;
        splitMoves(r - f);
        for (size_t k = r - f; k < r; ++k) stitches.RemoveAt(run[k]);
        PutPieces(stitches, start, stitches.GetAt(start), to, m, 2);
        return;
    }
    if (least >= trimJumps) {
        keepMoves();
        PutPieces(stitches, last, stitches.GetAt(last), to, n, 2);
        return;
    }
    if (plain && !longMoves && SewnRecord(stitches.GetAt(anchor))) {
        for (POSITION q : run) stitches.RemoveAt(q);
        PutPieces(stitches, anchor, stitches.GetAt(anchor), to, PiecesBetween(stitches.GetAt(anchor), to), 1);
        return;
    }
    keepMoves();
    PutPieces(stitches, last, stitches.GetAt(last), to, n, 1);
}

}  // namespace

void CNrvStyle::SplitLongStitchesForExport(CList<CStitchPos, CStitchPos>& stitches, int controlReach)
{
    // This many jumps in a row are a thread cut to this program's reader and the machine.
    const int trimJumps = std::max(m_nMachJumpTrim, 1);
    GiveControlMovesTheirJumps(stitches, controlReach);
    bool inSequins = false, sewn = false;
    for (POSITION p = stitches.GetHeadPosition(); p;) {
        const POSITION b = p;
        const CStitchPos& s = stitches.GetNext(p);
        if (JumpRecord(s)) continue;
        SplitRun(stitches, b, trimJumps, inSequins, sewn);
        sewn = sewn || SewnRecord(s);
        if (g_IsSequinOnSignal(s.nFuncCode)) inSequins = true;
        else if (g_IsSequinOffSignal(s.nFuncCode)) inSequins = false;
    }
    SplitRun(stitches, nullptr, trimJumps, false, sewn);
}
