// The design's stitch cursor: the stitch under it, where that stitch lives and what it shows.
#pragma once

#include "afx.h"
#include "common/stitchpos.h"

struct STITCH_CURSOR {
    CStitchPos stitch;            // copy of the current stitch; a cleared record has kind 1, all else 0
    POSITION pos = nullptr;       // its node in the owner's stitch list
    CObject* pOwner = nullptr;    // the design object or the link holding it
    int bOwnerIsLink = 0;
    int nColorIndex = 0;          // palette index in force at the stitch
    int bSequinOn = 0;            // sequin device state after the stitch
    int nDx = 0;                  // vector from the previous stitch in stitch order, design units / 10
    int nDy = 0;
    int nLength = 0;
    int nAngle = 0;               // direction in hundredths of a degree
    CString strText;              // text of the stitch's machine function
    int bValid = 0;               // the record holds a located stitch
};
