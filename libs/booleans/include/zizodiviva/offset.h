// Offsets of outlines and lines: parallel rings and side lines at signed distances.
#pragma once

#include "afx.h"
#include "common/records.h"
#include "common/tpoint.h"
#include "zizodiviva/zizodiviva_api.h"

// The editor's offset settings, passed by value. Every field is a 32-bit signed integer; the field
// names are also the names of the stored settings values, so they stay as they are.
struct COffsetPara {
    int m_bClose = 0;         // closed flag of the shape (the exports take it as an argument)
    int m_nSum = 0;           // rings made by one run
    int m_nSize = 0;          // single distance, 0.01 mm for design lists (signed)
    int m_bOffet[8] = {};     // stepped distances enabled
    int m_nOffet[8] = {};     // stepped distances
    int m_nOffsetType = 0;    // 0 one distance repeated, 1 the enabled stepped distances
    int m_nType = 0;          // kind of offset command (editor)
    int m_bSprial = 0;        // link the rings of a closed shape into spirals
    int m_bRepalceOrg = 0;    // editor: replace the source shape
    int m_nStitchDir = 0;     // 0 rings from the outside in, 1 from the inside out
    int m_nOpenTailType = 0;  // open lines: 0 trim at the chord of the end points, else no trim
    int m_nOPenLink = 0;      // editor option for open lines
    int m_nCorner = 0;        // editor corner option
    int m_nAngle = 0;         // editor angle option
};
static_assert(sizeof(COffsetPara) == 28 * 4, "COffsetPara is 28 ints");

// Offsets path (design units) by the settings; every result becomes a new CComplexline appended to
// out, which is emptied first (its former objects stay the caller's). False, with out empty, when
// the offset ran out of work before it was done: a part-made offset is never handed out.
ZIZODIVIVA_API bool g_OffsetPrimitive(CList<CTPoint, CTPoint>& path, int closed, COffsetPara para,
                                      CTypedPtrList<CObList, CComplexline*>& out);

// Offsets path once by distance (0.01 mm for design units; signed) and puts every result point in
// out. Also drops from path the points closer than 1 unit to their successor.
ZIZODIVIVA_API void g_Offsetlist(CList<CTPoint, CTPoint>& path, int closed, int distance,
                                 CList<CTPoint, CTPoint>& out);

// The same on unscaled double points; the offset is distance / 10 in the points' unit.
ZIZODIVIVA_API void g_Offsetlist(CList<dPOINT, dPOINT>& path, int closed, int distance,
                                 CList<dPOINT, dPOINT>& out);
