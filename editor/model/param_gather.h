// Merging the parameter records of several objects into one shown record. Each member record has
// one table of (value, flag) pairs; one routine walks a table for any member. A value that holds
// for every object keeps its flag; one that differs shows the default and its flag goes to 0.
#pragma once

#include <vector>

#include "afx.h"
#include "common/params/stitch_params.h"

class CNrvStyle;

namespace paramgather {

// One value of a record, seen through a pointer: an int, a byte, a colour, a text, a run of ints
// or a length in millimetres.
struct FieldRef {
    enum Kind { None, Int, Byte, Color, Text, Ints, Double };
    Kind kind = None;
    void* p = nullptr;
    int n = 0;
};

inline FieldRef MakeRef(int& v) { return {FieldRef::Int, &v, 1}; }
inline FieldRef MakeRef(BYTE& v) { return {FieldRef::Byte, &v, 1}; }
inline FieldRef MakeRef(COLORREF& v) { return {FieldRef::Color, &v, 1}; }
inline FieldRef MakeRef(CString& v) { return {FieldRef::Text, &v, 1}; }
inline FieldRef MakeRef(double& v) { return {FieldRef::Double, &v, 1}; }
template <size_t N>
FieldRef MakeRef(int (&v)[N])
{
    return {FieldRef::Ints, v, (int)N};
}

// Texts compare as text, runs of ints entry by entry.
bool Equal(const FieldRef& a, const FieldRef& b);
void Assign(const FieldRef& dst, const FieldRef& src);

template <class R, class D>
struct Pair {
    FieldRef (*value)(R&) = nullptr;  // the value compared
    int* (*flag)(D&) = nullptr;        // its flag
    // Compared whatever the flag says (a difference still clears it).
    bool ignoreFlag = false;
    // Put back on a difference instead of the compared value (which then keeps the first
    // object's); null: the compared value itself.
    FieldRef (*putBack1)(R&) = nullptr;
    FieldRef (*putBack2)(R&) = nullptr;
};

template <class R, class D>
using Table = std::vector<Pair<R, D>>;

// What one member record contributes: the first object that carries it copies all of it (or only
// the table's values when copyWhole is false); later objects are compared pair by pair.
template <class R, class D>
void MergeMember(const Table<R, D>& table, R& out, D& flags, const R& work, const R& def, int& seen,
                 bool copyWhole = true)
{
    R& w = const_cast<R&>(work);
    R& d = const_cast<R&>(def);
    if (!seen) {
        seen = 1;
        if (copyWhole) {
            out = work;
            return;
        }
        for (const Pair<R, D>& p : table) {
            Assign(p.value(out), p.value(w));
            if (p.putBack1) Assign(p.putBack1(out), p.putBack1(w));
            if (p.putBack2) Assign(p.putBack2(out), p.putBack2(w));
        }
        return;
    }
    for (const Pair<R, D>& p : table) {
        int* f = p.flag(flags);
        if (!p.ignoreFlag && !*f) continue;
        if (Equal(p.value(out), p.value(w))) continue;
        if (p.putBack1) {
            Assign(p.putBack1(out), p.putBack1(d));
            if (p.putBack2) Assign(p.putBack2(out), p.putBack2(d));
        } else {
            Assign(p.value(out), p.value(d));
        }
        *f = 0;
    }
}

// The bead and sequin tables' rule: the first object gives every value; a later object that
// differs in a flagged value gives its own value and clears the flag.
template <class R, class D>
void MergeTakingLast(const Table<R, D>& table, R& out, D& flags, const R& work, bool first)
{
    R& w = const_cast<R&>(work);
    if (first) {
        out = work;
        return;
    }
    for (const Pair<R, D>& p : table) {
        int* f = p.flag(flags);
        if (!*f || Equal(p.value(out), p.value(w))) continue;
        Assign(p.value(out), p.value(w));
        *f = 0;
    }
}

const Table<CBeadInfo, CBeadInfoData>& BeadInfoTable();
const Table<CSequinInfo, CSequinInfoData>& SequinInfoTable();

// The tables, one per member record, in the pairing the property pages use.
const Table<CEffectJump, CEffectJumpData>& JumpTable();
const Table<CEffectSawtooth, CEffectSawtoothData>& SawtoothEffectTable();
const Table<CEffectShort, CEffectShortData>& ShortTable();
const Table<CEffectCompensate, CEffectCompensateData>& CompensateTable();
const Table<CEffectDegrade, CEffectDegradeData>& DegradeTable();
const Table<CEffectDefSplit, CEffectDefSplitData>& DefSplitTable();
const Table<CEffectTexture, CEffectTextrueData>& TextureEffectTable();
const Table<CEffectUnderlay, CEffectUnderlayData>& UnderlayTable();
const Table<CEffectSmartAngle, CEffectSmartAngleData>& SmartAngleTable();

// The fill record's own four values, compared whatever their flags.
const Table<CStitchFillType, CStitchFillData>& FillOwnTable();
const Table<CInputCenterC, CInputCenterCData>& InputCenterTable();
const Table<CStitchSatin, CStitchSatinData>& SatinTable();
const Table<CStitchSawtooth, CStitchSawtoothData>& SawtoothFillTable();
const Table<CStitchTatami, CStitchTatamiData>& TatamiTable();
const Table<CStitchEChar, CStitchECharData>& ECharTable();
const Table<CStitchZigzag, CStitchZigzagData>& ZigzagTable();
const Table<CStitchGrid, CStitchGridData>& GridTable();
const Table<CStitchStippling, CStitchStipplingData>& StipplingTable();
const Table<CStitchMotif, CStitchMotifData>& MotifTable();
const Table<CStitchTexture, CStitchTextureData>& TextureFillTable();
const Table<CStitchLine, CStitchLineData>& LineTable();
const Table<CStitchContour, CStitchContourData>& ContourTable();
const Table<CStitchTowel, CStitchTowelData>& TowelTable();
const Table<CStitchTowel2, CStitchTowel2Data>& Towel2Table();
const Table<CStitchFillSequin, CStitchFillSequinData>& FillSequinTable();

const Table<CStitchRun, CStitchRunData>& RunTable();
const Table<CStitchThreeRun, CStitchThreeRunData>& ThreeRunTable();
const Table<CStitchMotifRun, CStitchMotifRunData>& MotifRunTable();
const Table<CStitchRepeatRun, CStitchRepeatRunData>& RepeatRunTable();
const Table<CStitchRopeRun, CStitchRopeRunData>& RopeRunTable();
const Table<CStitchSequinRun, CStitchSequinRunData>& SequinRunTable();
const Table<CStitchBeadRun, CStitchBeadRunData>& BeadRunTable();

const Table<CVectorPara, CVectorParaData>& VectorTable();
// The letters record whole, its two texts compared as text.
const Table<CLetterPara, CLetterParaData>& LetterTable();
// One connection (inside or after the object): its counts, lengths and spare values of the lock
// and stop stitches are never compared, so their flags stay as they are.
const Table<CStitchLink, CStitchLinkData>& LinkTable();

// The shared records of the selected, visible, unlocked objects, by the rule above: the connection
// pair of embroidery objects and the letters record of text objects, starting as the design's
// defaults. Any selected image shows the neutral values (nothing to add to its own), brightness and
// contrast flagged; without one the default image record, the flags as given.
void GatherSelectionConnectType(CNrvStyle& style, CStitchConnectData& flags, CStitchConnectType& out);
void GatherSelectionLetterPara(CNrvStyle& style, CLetterParaData& flags, CLetterPara& out);
void GatherSelectionImagePara(CNrvStyle& style, CImageParaData& flags, CImagePara& out);

}  // namespace paramgather
