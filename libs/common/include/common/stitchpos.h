// One needle penetration. Lists of it are archived byte for byte, so the layout is a file format.
#pragma once

#include "afx.h"

class CStitchPos {
public:
    int x = 0;                // design units
    int y = 0;
    WORD nEmbedObject = 0;    // number of an object sewn at this point, 0 for an ordinary stitch
    BYTE nStitchType = 0;     // stitch class written by the stitch libraries (1-6), else 0
    BYTE bSelected = 0;       // 1 while selected in stitch editing
    BYTE nFuncCode = 0;       // machine function (8 colour change, 9-12 sequin, 13/14 cutter, 15 stop...)
    BYTE nAttrCode = 0;       // trim, sequin, bead and device codes
    BYTE nStitchKind = 1;     // 1 normal, 2 jump, 3 jump in parentheses / divided line, 4 empty, 5 empty jump
    BYTE nNeedle = 0;         // for a colour change the palette index of the new thread
    BYTE bFirst = 0;          // first stitch of a generated run
    BYTE bLast = 0;           // last stitch of a generated run
    BYTE pad[2] = {0, 0};

    CStitchPos() = default;
    CStitchPos(int ix, int iy) : x(ix), y(iy) {}
    CStitchPos(const CStitchPos& o) { CopyFields(o); }
    // The padding is not copied.
    CStitchPos& operator=(const CStitchPos& o) {
        if (this != &o) CopyFields(o);
        return *this;
    }
    bool operator==(const CStitchPos& o) const {
        return x == o.x && y == o.y && nEmbedObject == o.nEmbedObject && nStitchType == o.nStitchType &&
               bSelected == o.bSelected && nFuncCode == o.nFuncCode && nAttrCode == o.nAttrCode &&
               nStitchKind == o.nStitchKind && nNeedle == o.nNeedle && bFirst == o.bFirst && bLast == o.bLast;
    }

private:
    void CopyFields(const CStitchPos& o) {
        x = o.x; y = o.y; nEmbedObject = o.nEmbedObject;
        nStitchType = o.nStitchType; bSelected = o.bSelected; nFuncCode = o.nFuncCode;
        nAttrCode = o.nAttrCode; nStitchKind = o.nStitchKind; nNeedle = o.nNeedle;
        bFirst = o.bFirst; bLast = o.bLast;
    }
};
static_assert(sizeof(CStitchPos) == 20, "CStitchPos is stored as 20 raw bytes");

// Each record as its 20 raw bytes: x, y, the object number, bytes 10-17 and two padding bytes.
template <>
inline void SerializeElements<CStitchPos>(CArchive& ar, CStitchPos* s, INT_PTR count) {
    for (INT_PTR i = 0; i < count; ++i) {
        CStitchPos& p = s[i];
        if (ar.IsStoring()) {
            ar << p.x << p.y << p.nEmbedObject << p.nStitchType << p.bSelected << p.nFuncCode << p.nAttrCode
               << p.nStitchKind << p.nNeedle << p.bFirst << p.bLast << p.pad[0] << p.pad[1];
        } else {
            ar >> p.x >> p.y >> p.nEmbedObject >> p.nStitchType >> p.bSelected >> p.nFuncCode >> p.nAttrCode
               >> p.nStitchKind >> p.nNeedle >> p.bFirst >> p.bLast >> p.pad[0] >> p.pad[1];
        }
    }
}
template <> constexpr size_t AfxMinStoredSize<CStitchPos>() { return 20; }

typedef CList<CStitchPos, CStitchPos> CStitchPosList;
