// What the walks over stitches in sewing order share: the sequin device state, the jump runs
// the machine takes as a trim, the motion values of the stitch cursor, and the guard that keeps a
// damaged chain from sending a walk round in circles.
#pragma once

#include <vector>

#include "afx.h"
#include "common/stitchpos.h"
#include "common/tpoint.h"
#include "model/nrvstyle.h"
#include "primitives/nrv_link.h"
#include "primitives/nrvprimitive.h"

class CNrvStitch;
class CNrvStyle;
struct STITCH_CURSOR;

namespace stitchwalk {

// Function codes 9 and 11 switch the sequin device on, 10 and 12 off.
inline void TrackSequin(int& state, const CStitchPos& s)
{
    if (s.nFuncCode == 9 || s.nFuncCode == 11) state = 1;
    else if (s.nFuncCode == 10 || s.nFuncCode == 12) state = 0;
}

// Kinds 2 and 3 are jumps.
inline bool IsJump(const CStitchPos& s) { return s.nStitchKind == 2 || s.nStitchKind == 3; }

// Consecutive jumps from pos on; after is set to the node after the run (null at the end).
int JumpRun(const CList<CStitchPos, CStitchPos>& list, POSITION pos, POSITION& after);

// Jumps in a row that the machine takes as a trim.
int JumpTrimCount(const CNrvStyle* style);

// dx, dy, length and angle of s from prev: design units / 10, hundredths of a degree, turned
// by half a turn.
void FillCursorMotion(STITCH_CURSOR& cursor, const CStitchPos& s, const CTPoint& prev);

// Marks the stitch lists on the current walk. The outermost guard starts a fresh walk; every
// list entered stays marked until the outermost guard ends, so no list is walked twice.
class CWalkGuard {
public:
    explicit CWalkGuard(const CNrvStitch* list);
    ~CWalkGuard();
    CWalkGuard(const CWalkGuard&) = delete;
    CWalkGuard& operator=(const CWalkGuard&) = delete;
    static bool Seen(const CNrvStitch* list);
};

// The chain embedded at a marker naming number: each object after its in link, following the
// out links, then the out link of the chain's last object. Objects already on the walk are not
// entered again. Stops and answers 1 as soon as a call answers 1 (they answer 0 to go on).
template <class LinkFn, class ObjectFn>
int WalkEmbeddedChain(const CNrvStyle* style, int number, LinkFn&& onLink, ObjectFn&& onObject)
{
    CNrvPrimitive* cur = style ? style->FindObject(number) : nullptr;
    CNrvPrimitive* last = nullptr;
    while (cur && !CWalkGuard::Seen(cur->GetStitch())) {
        CWalkGuard entered(cur->GetStitch());
        if (CNrvLink* in = cur->GetInLink(); in && onLink(*in)) return 1;
        if (onObject(*cur)) return 1;
        last = cur;
        CNrvLink* out = cur->GetOutLink();
        cur = out ? out->GetNextObject() : nullptr;
    }
    if (last && last->GetOutLink() && onLink(*last->GetOutLink())) return 1;
    return 0;
}

}  // namespace stitchwalk
