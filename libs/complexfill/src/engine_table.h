// Where the complex fill's engines and front ends plug in. Each fill kind and each front-end
// fill type has one row; an engine not built yet keeps the empty entry of its row.
#pragma once

#include "afx.h"
#include "common/params/connect_params.h"
#include "common/params/effect_params.h"
#include "common/params/fill_params.h"
#include "common/records.h"
#include "common/stitchparam.h"
#include "common/stitchpos.h"
#include "common/stitchrec.h"

namespace plorwin {

// An engine gets both prepared regions (the second is the underlay inset, or empty) and appends
// to the stitch list.
typedef void (*FILL_ENGINE)(CList<dPOINT>& outline, FILL_REGION& region, CList<dPOINT>& outline2,
                            FILL_REGION& region2, FILL_PARAM& fill, STITCH_PARAM& stitch,
                            CList<STITCH_PT>& stitches);

struct FILL_ENGINE_ROW {
    int Kind;
    FILL_ENGINE Engine;
};

// Everything the entry point was called with, for the front ends that take over from it.
struct FRONT_END_CALL {
    CTypedPtrList<CObList, CComplexline*>& Lines;
    CTPoint DirStart;
    CTPoint DirEnd;
    CTPoint Start;
    CTPoint End;
    CStitchFillType& Fill;
    CStitchEffect& Effect;
    CStitchConnectType& Connect;
};

// Appends finished stitches; the entry point reports 1 whatever the front end returns.
typedef int (*FRONT_END)(const FRONT_END_CALL& call, CList<CStitchPos, CStitchPos>& out);

struct FRONT_END_ROW {
    int FillType;
    FRONT_END FrontEnd;
};

// Underlay passes of the tatami engine, run on the inset region into the stitch list.
typedef void (*UNDERLAY_ENGINE)(CList<dPOINT>& outline2, FILL_REGION& region2, FILL_PARAM& fill,
                                STITCH_PARAM& stitch, CList<STITCH_PT>& stitches);

// Fill type to internal kind: 0 for the types sewn by a front end or by no engine at all.
int g_FillKindOfType(int fillType);
// The engine of a kind; null for a kind without a row (contour, 13, has a row but no engine).
FILL_ENGINE g_FindFillEngine(int kind);
// The front end of a fill type; null when the type goes through the dispatcher.
FRONT_END g_FindFrontEnd(int fillType);
// Never null: the empty entry runs no underlay.
UNDERLAY_ENGINE g_UnderlayEngine();

// The empty entries.
void g_EmptyFillEngine(CList<dPOINT>&, FILL_REGION&, CList<dPOINT>&, FILL_REGION&, FILL_PARAM&, STITCH_PARAM&,
                       CList<STITCH_PT>&);
int g_EmptyFrontEnd(const FRONT_END_CALL&, CList<CStitchPos, CStitchPos>&);
void g_EmptyUnderlay(CList<dPOINT>&, FILL_REGION&, FILL_PARAM&, STITCH_PARAM&, CList<STITCH_PT>&);

// The tatami engine (kind 4).
void g_CreateTatamiFill(CList<dPOINT>& outline, FILL_REGION& region, CList<dPOINT>& outline2, FILL_REGION& region2,
                        FILL_PARAM& fill, STITCH_PARAM& stitch, CList<STITCH_PT>& stitches);

}  // namespace plorwin
