// One recorded edit (a step) and its changes (atoms). A step owns its atoms; an atom owns its chain
// records always and its objects unless it is an added-objects atom, whose objects the design owns.
#pragma once

#include "afx.h"
#include "common/tpoint.h"
#include "records/colorway.h"

#include <vector>

constexpr int UNDO_STEP_LIMIT = 40;

enum {
    UNDO_ATOM_REMOVED = 1,
    UNDO_ATOM_ADDED = 2,
    UNDO_ATOM_CHANGED = 3,
    UNDO_ATOM_MOVED = 4,
    UNDO_ATOM_ATTRIBUTES = 5,
    UNDO_ATOM_STITCH_STATE = 6,
    UNDO_ATOM_PALETTE = 7,
};

struct UNREDO_ATOM {
    int bGroup = 0;        // removed: groups went with their members
    int nKind = -1;
    int nSubMode = 0;      // stitch state: 1 stitches removed, 2 stitches generated
    int nDx = 0;           // moved: the offset of the step
    int nDy = 0;
    CTPoint ptCentre;      // moved: the centre of the step's rotation
    double dAngle = 0.0;
    CObList listObject;    // CNrvPrimitive*
    CObList listInfo;      // CPrimitiveInfo*, always owned
    COLORWAY_PARA Palette[256];
    int nUsedColorCount = 64;
    int nCurColorIndex = 0;
    int bVectorRemoved = 0;
    CList<int, int> listVectorIds;
    // Moved: the objects by ID when the step keeps no copies, the transform being all it needs.
    std::vector<int> vecMovedIds;

    // The palette starts as a new design's default palette.
    UNREDO_ATOM();
    // Frees the chain records and, unless the atom is of the added kind, the objects.
    ~UNREDO_ATOM();
    UNREDO_ATOM(const UNREDO_ATOM&) = delete;
    UNREDO_ATOM& operator=(const UNREDO_ATOM&) = delete;
};

struct UNREDO_ITEM {
    int nCursorStitch = 0;
    int nStitchTotal = 0;
    int nOpCode = -1;
    CList<UNREDO_ATOM*, UNREDO_ATOM*> listAtom;  // newest atom at the head; owned

    UNREDO_ITEM() = default;
    UNREDO_ITEM(int cursor, int total) : nCursorStitch(cursor), nStitchTotal(total) {}
    ~UNREDO_ITEM();
    UNREDO_ITEM(const UNREDO_ITEM&) = delete;
    UNREDO_ITEM& operator=(const UNREDO_ITEM&) = delete;
};
