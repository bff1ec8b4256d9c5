// The walk of the main stitch chain shared by the cursor operations and the stitch tool.
#pragma once

#include <unordered_set>

#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"
#include "primitives/stitch_walk.h"

namespace chainwalk {

// The main chain from its head: each object after its in link (the object walks its own side
// chains), then the last object's out link. Stops as soon as a call answers 1, and answers 1 then.
template <class LinkFn, class ObjectFn>
int WalkChain(CNrvPrimitive* head, LinkFn&& onLink, ObjectFn&& onObject)
{
    if (!head) return 0;
    // One guard over the whole walk, so that no list is entered twice.
    stitchwalk::CWalkGuard walk(head->GetStitch());
    std::unordered_set<const CNrvPrimitive*> seen;
    CNrvPrimitive* last = nullptr;
    for (CNrvPrimitive* o = head; o && seen.insert(o).second;) {
        if (CNrvLink* in = o->GetInLink(); in && onLink(*in)) return 1;
        if (onObject(*o)) return 1;
        last = o;
        CNrvLink* out = o->GetOutLink();
        o = out ? out->GetNextObject() : nullptr;
    }
    if (last && last->GetOutLink() && onLink(*last->GetOutLink())) return 1;
    return 0;
}

// The first stitch of an object as the previous point of a walk; the origin without stitches.
inline CTPoint FirstStitchPoint(const CNrvPrimitive* o)
{
    if (!o || o->GetStitchCount() == 0) return CTPoint();
    CStitchPos s;
    o->GetFirstStitch(s);
    return CTPoint(s.x, s.y);
}

}  // namespace chainwalk
