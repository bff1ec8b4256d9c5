// The shape boolean exports: design units in, engine units (tenths of a millimetre) inside, new
// outline records out.
#include "zizodiviva/booleans.h"

#include <memory>
#include <new>

#include "bool_engine.h"
#include "shape_helpers.h"

namespace {

// The passes share this signature, so RunEngine can load the pair in the right form and then call
// whichever pass the export chose through one member pointer.
typedef void (Rl::*Pass)(OUTLINE_LIST&);

// One pass for each pairing: both outlines closed, one closed, none closed. The exports fill this
// by position and all three fields have the same type, so a swapped order still compiles and runs
// the wrong pass.
struct Passes {
    Pass closed;
    Pass mixed;
    Pass open;
};

// Step 1 of every export; remembers the selection byte of the last point read.
void ToEngine(CList<CTPoint, CTPoint>& in, DPOINT_LIST& out, BYTE& select) {
    // An empty list leaves select as it was. RunEngine passes the same variable for both outlines,
    // so the last point of b decides the byte that the results carry.
    POSITION pos = in.GetHeadPosition();
    while (pos) {
        const CTPoint& p = in.GetNext(pos);
        out.AddTail(dPOINT(p.x / 100.0, p.y / 100.0));
        select = p.bSelect;
    }
}

// The engine needs at least one point, and a closed outline two points more than 1e-6 apart.
bool Usable(const DPOINT_LIST& l, bool closed) {
    if (l.IsEmpty()) return false;
    if (!closed) return true;
    // Distances are measured from the head only. A closed list arrives here with its head repeated
    // at the end, so a single point gives two entries at distance 0 and is refused.
    const dPOINT& h = l.GetHead();
    POSITION pos = l.GetHeadPosition();
    while (pos) {
        const dPOINT& p = l.GetNext(pos);
        if (g_DistOfXYXY(h.x, h.y, p.x, p.y) >= 1e-6) return true;
    }
    return false;
}

// The list owns its outlines through plain pointers, so they are deleted before RemoveAll drops
// the nodes.
void DeleteOutlines(OUTLINE_LIST& l) {
    POSITION pos = l.GetHeadPosition();
    while (pos) delete l.GetNext(pos);
    l.RemoveAll();
}

// Steps 1 to 5: the engine's result outlines, or none. Only the invalid-argument exception of a
// closed empty list leaves here.
void RunEngine(CList<CTPoint, CTPoint>& a, int closedA, CList<CTPoint, CTPoint>& b, int closedB,
               const Passes& passes, OUTLINE_LIST& result, BYTE& select) {
    select = 0;
    try {
        DPOINT_LIST wa, wb;
        ToEngine(a, wa, select);
        // Repeating the first point closes the ring: A, B, C becomes A, B, C, A. It must follow
        // ToEngine, which supplies the head.
        if (closedA) wa.AddTail(dPOINT(wa.GetHead()));  // raises on an empty list
        ToEngine(b, wb, select);
        if (closedB) wb.AddTail(dPOINT(wb.GetHead()));
        // Leaving here keeps result empty, so the export ends with an empty out and no exception.
        if (!Usable(wa, closedA != 0) || !Usable(wb, closedB != 0)) return;
        Rl engine;
        if (closedA && closedB) {
            engine.LoadClosedPair(wa, wb);
            (engine.*passes.closed)(result);
        } else if (!closedA && !closedB) {
            engine.LoadOpenPair(wa, wb);
            (engine.*passes.open)(result);
        } else {
            // The outlines keep their order as a and b; the flags tell the engine which one is
            // closed.
            engine.LoadMixedPair(wa, closedA != 0, wb, closedB != 0);
            (engine.*passes.mixed)(result);
        }
        // A run that failed part way (out of work) gives no outline, not a part of one.
        if (engine.m_bFailed) DeleteOutlines(result);
    } catch (CInvalidArgException*) {
        // This handler must stay ahead of the CException one, which would otherwise catch the
        // derived type and swallow it. The bare throw passes the same exception object on, so it
        // is not deleted here.
        DeleteOutlines(result);
        throw;  // a closed flag with an empty list: the caller learns of it, out untouched
    } catch (CException* e) {
        // MFC exceptions are caught by pointer, so one that goes no further has to be released
        // here.
        e->Delete();
        DeleteOutlines(result);
    } catch (const std::bad_alloc&) {
        DeleteOutlines(result);
    }
}

// Appends to pts without clearing it. Scaling by 100 reverses ToEngine, so 123.45 goes back to
// 12345, and rounding absorbs the floating-point remainder. Every point gets the same selection
// byte.
void ToDesign(const OUTLINE* o, BYTE select, CList<CTPoint, CTPoint>& pts) {
    POSITION pos = o->points.GetHeadPosition();
    while (pos) {
        const dPOINT& p = o->points.GetNext(pos);
        pts.AddTail(CTPoint(g_RoundHalfEven(p.x * 100.0), g_RoundHalfEven(p.y * 100.0), 0, select));
    }
}

void RunExport(CList<CTPoint, CTPoint>& a, int closedA, CList<CTPoint, CTPoint>& b, int closedB,
               CTypedPtrList<CObList, CComplexline*>& out, const Passes& passes) {
    OUTLINE_LIST result;
    BYTE select = 0;
    RunEngine(a, closedA, b, closedB, passes, result, select);
    // Clearing waits until RunEngine has returned, which is what leaves out untouched when it
    // throws. RemoveAll drops only the pointers; the earlier records are not deleted.
    out.RemoveAll();
    try {
        while (!result.IsEmpty()) {
            // The outline stays at the head of result until its record is in out, so if an
            // allocation fails midway DeleteOutlines still finds and frees it.
            OUTLINE* o = result.GetHead();
            std::unique_ptr<CComplexline> line(new CComplexline);
            ToDesign(o, select, line->m_listPoint);
            line->m_bClosed = o->closed;
            // The unique_ptr gives up the record only after AddTail has succeeded; if AddTail
            // throws, the record is still freed.
            out.AddTail(line.get());
            line.release();
            result.RemoveHead();
            delete o;
        }
    } catch (const std::bad_alloc&) {
        DeleteOutlines(result);
    }
}

}  // namespace

void g_ShapeWeld(CList<CTPoint, CTPoint>& a, int closedA, CList<CTPoint, CTPoint>& b, int closedB,
                 CTypedPtrList<CObList, CComplexline*>& out) {
    RunExport(a, closedA, b, closedB, out, {&Rl::WeldClosed, &Rl::WeldMixed, &Rl::WeldOpen});
}

void g_ShapeFlatten(CList<CTPoint, CTPoint>& a, int closedA, CList<CTPoint, CTPoint>& b, int closedB,
                    CTypedPtrList<CObList, CComplexline*>& out) {
    RunExport(a, closedA, b, closedB, out, {&Rl::FlattenClosed, &Rl::FlattenMixed, &Rl::FlattenOpen});
}

void g_ShapeIntersect(CList<CTPoint, CTPoint>& a, int closedA, CList<CTPoint, CTPoint>& b, int closedB,
                      CTypedPtrList<CObList, CComplexline*>& out) {
    RunExport(a, closedA, b, closedB, out, {&Rl::IntersectClosed, &Rl::IntersectMixed, &Rl::IntersectOpen});
}

// A mixed pair runs the weld pass, so with exactly one closed outline the result is that of
// g_ShapeWeld.
void g_ShapeExclude(CList<CTPoint, CTPoint>& a, int closedA, CList<CTPoint, CTPoint>& b, int closedB,
                    CTypedPtrList<CObList, CComplexline*>& out) {
    RunExport(a, closedA, b, closedB, out, {&Rl::ExcludeClosed, &Rl::WeldMixed, &Rl::ExcludeOpen});
}

void g_ShapeFrontBack(CList<CTPoint, CTPoint>& a, int closedA, CList<CTPoint, CTPoint>& b, int closedB,
                      CTypedPtrList<CObList, CComplexline*>& out) {
    RunExport(a, closedA, b, closedB, out, {&Rl::FrontBackClosed, &Rl::FrontBackMixed, &Rl::FrontBackOpen});
}

void g_ShapeBackFront(CList<CTPoint, CTPoint>& a, int closedA, CList<CTPoint, CTPoint>& b, int closedB,
                      CTypedPtrList<CObList, CComplexline*>& out) {
    RunExport(a, closedA, b, closedB, out, {&Rl::BackFrontClosed, &Rl::BackFrontMixed, &Rl::BackFrontOpen});
}

void g_ShapeDivide(CList<CTPoint, CTPoint>& a, int closedA, CList<CTPoint, CTPoint>& b, int closedB,
                   CTypedPtrList<CObList, CComplexline*>& out) {
    RunExport(a, closedA, b, closedB, out, {&Rl::DivideClosed, &Rl::DivideMixed, &Rl::DivideOpen});
}

// Two closed outlines run the same pass as g_ShapeExclude; only the mixed and open pairs have
// combine passes of their own.
void g_ShapeCombine(CList<CTPoint, CTPoint>& a, int closedA, CList<CTPoint, CTPoint>& b, int closedB,
                    CTypedPtrList<CObList, CComplexline*>& out) {
    RunExport(a, closedA, b, closedB, out, {&Rl::ExcludeClosed, &Rl::CombineMixed, &Rl::CombineOpen});
}

// Runs the same passes as the overload above but returns bare points: just the first result
// outline is kept, and its closed flag is not passed on.
void g_ShapeBackFront(CList<CTPoint, CTPoint>& a, int closedA, CList<CTPoint, CTPoint>& b, int closedB,
                      CList<CTPoint, CTPoint>& out) {
    OUTLINE_LIST result;
    BYTE select = 0;
    RunEngine(a, closedA, b, closedB, {&Rl::BackFrontClosed, &Rl::BackFrontMixed, &Rl::BackFrontOpen}, result,
              select);
    // Both inputs have been read by now, so out may be the same list as a or b.
    out.RemoveAll();
    try {
        if (!result.IsEmpty()) ToDesign(result.GetHead(), select, out);
    } catch (const std::bad_alloc&) {
        out.RemoveAll();
    }
    // Reached after success and after a failed allocation alike, freeing the converted outline
    // along with the unused ones.
    DeleteOutlines(result);
}
