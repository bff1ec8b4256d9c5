// An embroidery object's place in the stitch chain, kept by undo before its stitches change and
// written back into the object when the step is undone.
#pragma once

#include "afx.h"
#include "common/tpoint.h"

class CPrimitiveInfo : public CObject {
public:
    int m_bFirst = 0;            // first in stitch order (chain head)
    int m_bHasEmbed = 0;         // hosts embedded objects
    int m_bSelected = 0;
    int m_bEmbedded = 0;         // is itself embedded in a host
    int m_nObjectId = 0;
    int m_nPrevId = 0;           // object before it in stitch order, 0 for none
    int m_nNextId = 0;           // object after it in stitch order, 0 for none
    int m_nHostId = 0;
    int m_nHostStitchIndex = 0;  // 1-based index of the marker stitch in the host's stitches
    CTPoint m_ptAnchor;          // position of that marker stitch
    CList<int, int> m_listEmbedIds;  // objects embedded in this one, in marker order

    CPrimitiveInfo() = default;
    ~CPrimitiveInfo() override = default;
};
