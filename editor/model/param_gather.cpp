/*
 * Ties the settings held in stitch, effect and object records to int flags in twin records, and
 * gathers the settings of the selected objects with the help of these ties. A table is a list of
 * rows, and a row holds accessor functions: given a record they yield a FieldRef to one value,
 * given the twin a pointer to its flag. Equal and Assign then compare and copy such values by
 * kind, without knowing the record type. The gather functions at the end walk the style's object
 * list, read the record of each fitting object and pass it with a table to MergeMember; images
 * take a shorter path without a table.
 */
#include "model/param_gather.h"

#include <utility>

#include "model/selection_params_helpers.h"

namespace paramgather {

// The kind and the element count are read from a alone, and b's pointer is cast to the same type.
// Both refs must therefore come from the same field of two records, which holds when one accessor
// produces both; mixing kinds would read memory as the wrong type.
bool Equal(const FieldRef& a, const FieldRef& b)
{
    switch (a.kind) {
    case FieldRef::Int:
        return *static_cast<int*>(a.p) == *static_cast<int*>(b.p);
    case FieldRef::Byte:
        return *static_cast<BYTE*>(a.p) == *static_cast<BYTE*>(b.p);
    case FieldRef::Color:
        return *static_cast<COLORREF*>(a.p) == *static_cast<COLORREF*>(b.p);
    // CString's == compares the characters and is case-sensitive, so "Arial" and "arial" count as
    // different.
    case FieldRef::Text:
        return *static_cast<CString*>(a.p) == *static_cast<CString*>(b.p);
    // The array is one value: {10, 20, 30} against {10, 25, 30} returns false at i = 1 without
    // looking at the rest. An n of 0 gives true, and b must hold at least a.n elements.
    case FieldRef::Ints:
        for (int i = 0; i < a.n; ++i)
            if (static_cast<int*>(a.p)[i] != static_cast<int*>(b.p)[i]) return false;
        return true;
    // This is an exact comparison with no tolerance. A length computed as 0.1 + 0.2 differs from
    // one stored as 0.3, and a NaN differs even from itself.
    case FieldRef::Double:
        return *static_cast<double*>(a.p) == *static_cast<double*>(b.p);
    // A ref without a value has nothing to differ in, so it falls out of the switch to the true
    // below and its pointer is never read.
    case FieldRef::None:
        break;
    }
    return true;
}

// The counterpart of Equal, with the kind and count taken from dst. The source must refer to the
// same type of field, and both pointers must be valid unless the kind is None.
void Assign(const FieldRef& dst, const FieldRef& src)
{
    switch (dst.kind) {
    case FieldRef::Int:
        *static_cast<int*>(dst.p) = *static_cast<int*>(src.p);
        break;
    case FieldRef::Byte:
        *static_cast<BYTE*>(dst.p) = *static_cast<BYTE*>(src.p);
        break;
    case FieldRef::Color:
        *static_cast<COLORREF*>(dst.p) = *static_cast<COLORREF*>(src.p);
        break;
    // This goes through CString's own assignment, which releases the old text and takes on the new
    // one. The destination must therefore be a constructed CString; copying the raw bytes instead
    // would break its buffer handling.
    case FieldRef::Text:
        *static_cast<CString*>(dst.p) = *static_cast<CString*>(src.p);
        break;
    // The loop runs to dst.n, so a source with fewer elements would be read past its end. With n =
    // 15 it copies indexes 0 to 14.
    case FieldRef::Ints:
        for (int i = 0; i < dst.n; ++i) static_cast<int*>(dst.p)[i] = static_cast<int*>(src.p)[i];
        break;
    case FieldRef::Double:
        *static_cast<double*>(dst.p) = *static_cast<double*>(src.p);
        break;
    // Nothing is written for a ref without a value, so the destination keeps its contents.
    case FieldRef::None:
        break;
    }
}

namespace {

// The primary template is declared but not defined, so using an accessor with something other than
// a member pointer stops at compile time.
template <class T>
struct ClassOf;
// Splits the type of a member pointer into class C and member type T. It lets the accessors below
// take just the member and work out the parameter type themselves. For &CStitchRun::m_nMinLength
// declared in CStitchRun, type is CStitchRun; for a member inherited from a base, the pointer type
// names the base, and so does type.
template <class C, class T>
struct ClassOf<T C::*> {
    using type = C;
};

// Each member pointer gives its own function, so the member is fixed at compile time and the
// function's address alone is enough to put in a row. The FieldRef carries a raw pointer, so the
// record passed in must outlive it.
template <auto M>
FieldRef V(typename ClassOf<decltype(M)>::type& r)
{
    return MakeRef(r.*M);
}

// The counterpart of V for the twin. The return type makes the compiler check that the flag is an
// int: a bool or BYTE member, or a whole array, would not convert to int*.
template <auto F>
int* Fl(typename ClassOf<decltype(F)>::type& d)
{
    return &(d.*F);
}

template <auto M, int I>
FieldRef Elem(typename ClassOf<decltype(M)>::type& r)
{
    return MakeRef((r.*M)[I]);
}

template <auto F, int I>
int* FlagElem(typename ClassOf<decltype(F)>::type& d)
{
    return &(d.*F)[I];
}

// The layer number is a template argument because the accessor may take just the whole underlay
// record. M points into the layer type and is applied after the layer is picked.
template <int L, auto M>
FieldRef Layer(CEffectUnderlay& u)
{
    return MakeRef(u.m_Layer[L].*M);
}

// Finds the flag in the same way as Layer finds the value. L has to be the same in both halves of
// a row, or one layer's value would be tied to the other layer's flag.
template <int L, auto F>
int* LayerFlag(CEffectUnderlayData& d)
{
    return &(d.m_Layer[L].*F);
}

// A value and its flag, named alike in the record and its twin.
#define NRV_PAIR(R, value, flag) Pair<R, R##Data>{&V<&R::value>, &Fl<&R##Data::flag>}
// For twins whose name is not the record name plus Data, and for use with local aliases: NRV_PAIR
// pastes the name, so an alias R would become RData, which does not exist.
#define NRV_PAIR2(R, D, value, flag) Pair<R, D>{&V<&R::value>, &Fl<&D::flag>}

// M and F are given by the caller and the indexes are deduced from the sequence argument. The
// comma fold pushes left to right, so a sequence of 0, 1, 2 appends three rows in that order, and
// an empty one appends none.
template <auto M, auto F, size_t... I>
void AddElements(Table<CEffectSawtooth, CEffectSawtoothData>& t, std::index_sequence<I...>)
{
    (t.push_back({&Elem<M, (int)I>, &FlagElem<F, (int)I>}), ...);
}

// Appends the twenty rows of one layer to the end of t. The helper macro picks up L, Y, G and t
// from this function, which is why it is defined inside and undefined again at the end.
template <int L>
void AddLayer(Table<CEffectUnderlay, CEffectUnderlayData>& t)
{
    using Y = CEffectUnderlayLayer;
    using G = CUnderlayLayerData;
    // Fields 11 and 17 are spares the pages never show.
#define NRV_LAYER(v, f) t.push_back({&Layer<L, &Y::v>, &LayerFlag<L, &G::f>});
    // The macro already ends in a semicolon. It uses L for both value and flag, which keeps the
    // two halves of a row on the same layer.
    NRV_LAYER(m_bUse, m_bUse)
    NRV_LAYER(m_nType, m_bType)
    NRV_LAYER(m_nEdgeDist1, m_bEdgeDist1)
    NRV_LAYER(m_nEdgeDist2, m_bEdgeDist2)
    NRV_LAYER(m_nEdgeDist3, m_bEdgeDist3)
    NRV_LAYER(m_nRunLength, m_bRunLength)
    NRV_LAYER(m_nRunStartOffset, m_bRunStartOffset)
    NRV_LAYER(m_nRunEndOffset, m_bRunEndOffset)
    NRV_LAYER(m_nZigzagSpacing, m_bZigzagSpacing)
    NRV_LAYER(m_nZigzagLength, m_bZigzagLength)
    NRV_LAYER(m_nDZigzagSpacing, m_bDZigzagSpacing)
    NRV_LAYER(m_nDZigzagLength, m_bDZigzagLength)
    NRV_LAYER(m_nRunMinLength, m_bRunMinLength)
    NRV_LAYER(m_nCenterRunLength, m_bCenterRunLength)
    NRV_LAYER(m_nTatamiReturn, m_bTatamiReturn)
    NRV_LAYER(m_nTatamiLength, m_bTatamiLength)
    NRV_LAYER(m_nTatamiSpacing, m_bTatamiSpacing)
    NRV_LAYER(m_nTatamiAngle, m_bTatamiAngle)
    NRV_LAYER(m_nReturnCount, m_bReturnCount)
    NRV_LAYER(m_nReturnLength, m_bReturnLength)
#undef NRV_LAYER
}

}  // namespace

// ---- Effect members ---------------------------------------------------------------------------

const Table<CEffectJump, CEffectJumpData>& JumpTable()
{
    // A value and its flag may share a name and still be different things: CEffectJump::m_bUse is
    // the setting itself, CEffectJumpData::m_bUse is the flag that goes with it. The static is
    // built on the first call, and that one table is then handed out by reference for the rest of
    // the run, so callers may keep the reference.
    static const Table<CEffectJump, CEffectJumpData> t = {
        NRV_PAIR2(CEffectJump, CEffectJumpData, m_bUse, m_bUse),
        NRV_PAIR2(CEffectJump, CEffectJumpData, m_nMeasure, m_bMeasure),
        NRV_PAIR2(CEffectJump, CEffectJumpData, m_nMaxStitch, m_bMaxStitch),
        NRV_PAIR2(CEffectJump, CEffectJumpData, m_nJumpLength, m_bJumpLength),
    };
    return t;
}

const Table<CEffectSawtooth, CEffectSawtoothData>& SawtoothEffectTable()
{
    // The ratio rows are generated from an index sequence and cannot stand in the initializer
    // list, so a lambda that runs once builds the table and lets the static stay const.
    static const Table<CEffectSawtooth, CEffectSawtoothData> t = [] {
        using R = CEffectSawtooth;
        using D = CEffectSawtoothData;
        // Nine fixed rows come first, then the two ratio groups, then eight more. The size is 17 +
        // 2 * SAWTOOTH_RATIO_COUNT, so a count of 5 would give 27 rows.
        Table<R, D> v = {
            NRV_PAIR2(R, D, m_bUse, m_bUse),
            NRV_PAIR2(R, D, m_nEdgeSide, m_bEdgeSide),
            NRV_PAIR2(R, D, m_nDegree, m_bDegree),
            NRV_PAIR2(R, D, m_nRange, m_bRange),
            NRV_PAIR2(R, D, m_nSpare5, m_bSpare5),
            NRV_PAIR2(R, D, m_nTypeA, m_bTypeA),
            NRV_PAIR2(R, D, m_nTypeB, m_bTypeB),
            NRV_PAIR2(R, D, m_nCountA, m_bCountA),
            NRV_PAIR2(R, D, m_nCountB, m_bCountB),
        };
        // Every ratio gets a flag of its own, so a difference in one of them can be recorded
        // without touching its neighbours. SAWTOOTH_RATIO_COUNT must not exceed the length of the
        // value arrays or the flag arrays, for A as for B.
        AddElements<&R::m_anRatioA, &D::m_bRatioA>(v, std::make_index_sequence<SAWTOOTH_RATIO_COUNT>());
        AddElements<&R::m_anRatioB, &D::m_bRatioB>(v, std::make_index_sequence<SAWTOOTH_RATIO_COUNT>());
        // From here on the rows are pushed one by one, so that they follow the ratios. A new row
        // placed in the list above would land before them instead.
        v.push_back(NRV_PAIR2(R, D, m_nSpare12, m_bSpare12));
        v.push_back(NRV_PAIR2(R, D, m_nMaxRatioA, m_bMaxRatioA));
        v.push_back(NRV_PAIR2(R, D, m_nMinRatioA, m_bMinRatioA));
        v.push_back(NRV_PAIR2(R, D, m_nRandomA, m_bRandomA));
        v.push_back(NRV_PAIR2(R, D, m_nMaxRatioB, m_bMaxRatioB));
        v.push_back(NRV_PAIR2(R, D, m_nMinRatioB, m_bMinRatioB));
        v.push_back(NRV_PAIR2(R, D, m_nRandomB, m_bRandomB));
        v.push_back(NRV_PAIR2(R, D, m_nFluctuation, m_bFluctuation));
        return v;
    }();
    return t;
}

// Here m_anPercent is passed to V as a whole, unlike the sawtooth ratios. A change in one element
// makes the entire row differ, and the single flag cannot tell which element it was.
const Table<CEffectShort, CEffectShortData>& ShortTable()
{
    // The fifteen lengths compare as one value under one flag.
    static const Table<CEffectShort, CEffectShortData> t = {
        NRV_PAIR2(CEffectShort, CEffectShortData, m_bUse, m_bUse),
        NRV_PAIR2(CEffectShort, CEffectShortData, m_nShortType, m_bShortType),
        NRV_PAIR2(CEffectShort, CEffectShortData, m_nThreshold, m_bThreshold),
        NRV_PAIR2(CEffectShort, CEffectShortData, m_nMaxCount, m_bMaxCount),
        NRV_PAIR2(CEffectShort, CEffectShortData, m_anPercent, m_bPercent),
    };
    return t;
}

const Table<CEffectCompensate, CEffectCompensateData>& CompensateTable()
{
    static const Table<CEffectCompensate, CEffectCompensateData> t = {
        NRV_PAIR(CEffectCompensate, m_bUse, m_bUse),
        NRV_PAIR(CEffectCompensate, m_nSide, m_bSide),
        NRV_PAIR(CEffectCompensate, m_nAmount, m_bAmount),
    };
    return t;
}

const Table<CEffectDegrade, CEffectDegradeData>& DegradeTable()
{
    static const Table<CEffectDegrade, CEffectDegradeData> t = {
        NRV_PAIR(CEffectDegrade, m_bUse, m_bUse),
        NRV_PAIR(CEffectDegrade, m_nStyle, m_bStyle),
        NRV_PAIR(CEffectDegrade, m_nMaxSpacing, m_bMaxSpacing),
        NRV_PAIR(CEffectDegrade, m_nMinSpacing, m_bMinSpacing),
    };
    return t;
}

const Table<CEffectDefSplit, CEffectDefSplitData>& DefSplitTable()
{
    static const Table<CEffectDefSplit, CEffectDefSplitData> t = {
        NRV_PAIR(CEffectDefSplit, m_bUse, m_bUse),
        NRV_PAIR(CEffectDefSplit, m_bAlternate, m_bAlternate),
    };
    return t;
}

const Table<CEffectTexture, CEffectTextrueData>& TextureEffectTable()
{
    // The two offsets follow the object and are not compared.
    using R = CEffectTexture;
    using D = CEffectTextrueData;
    // The twin's name is spelled CEffectTextrueData, which NRV_PAIR could not form from
    // CEffectTexture. The rows therefore name both types through R and D.
    static const Table<R, D> t = {
        NRV_PAIR2(R, D, m_bUse, m_bUse),
        NRV_PAIR2(R, D, m_nSplitKind, m_bSplitKind),
        NRV_PAIR2(R, D, m_nSizeX, m_bSizeX),
        NRV_PAIR2(R, D, m_nSizeY, m_bSizeY),
        NRV_PAIR2(R, D, m_nRowSpacing, m_bRowSpacing),
        NRV_PAIR2(R, D, m_nColSpacing, m_bColSpacing),
        NRV_PAIR2(R, D, m_nRotation, m_bRotation),
        NRV_PAIR2(R, D, m_strPattern, m_bPattern),
    };
    return t;
}

const Table<CEffectUnderlay, CEffectUnderlayData>& UnderlayTable()
{
    // AddLayer needs its layer number at compile time, so there is one call per layer and no loop.
    // Layer 0 fills rows 0 to 19 and layer 1 rows 20 to 39; m_nType, for example, is row 1 for the
    // first layer and row 21 for the second.
    static const Table<CEffectUnderlay, CEffectUnderlayData> t = [] {
        Table<CEffectUnderlay, CEffectUnderlayData> v;
        AddLayer<0>(v);
        AddLayer<1>(v);
        return v;
    }();
    return t;
}

const Table<CEffectSmartAngle, CEffectSmartAngleData>& SmartAngleTable()
{
    // Unlike the other effect tables, this one has no m_bUse row. The rows m_bMitre, m_bCap and
    // m_bOverlap each have their own flag, and a difference in one says nothing about the other
    // two.
    static const Table<CEffectSmartAngle, CEffectSmartAngleData> t = {
        NRV_PAIR(CEffectSmartAngle, m_bMitre, m_bMitre),
        NRV_PAIR(CEffectSmartAngle, m_nMitreAngle, m_bMitreAngle),
        NRV_PAIR(CEffectSmartAngle, m_nMitreOverlap, m_bMitreOverlap),
        NRV_PAIR(CEffectSmartAngle, m_bCap, m_bCap),
        NRV_PAIR(CEffectSmartAngle, m_nCapAngle, m_bCapAngle),
        NRV_PAIR(CEffectSmartAngle, m_nCapRows, m_bCapRows),
        NRV_PAIR(CEffectSmartAngle, m_nCapMaxLength, m_bCapMaxLength),
        NRV_PAIR(CEffectSmartAngle, m_bOverlap, m_bOverlap),
        NRV_PAIR(CEffectSmartAngle, m_nMaxAngle, m_bMaxAngle),
        NRV_PAIR(CEffectSmartAngle, m_nMaxExtension, m_bMaxExtension),
    };
    return t;
}

// ---- Fill members -----------------------------------------------------------------------------

const Table<CStitchFillType, CStitchFillData>& FillOwnTable()
{
    using R = CStitchFillType;
    using D = CStitchFillData;
    // The rows are written out because the pair macros fill just the two accessors and leave the
    // rest of Pair at its defaults. The third member is true here, so compare it with the default
    // before turning a row into macro form.
    static const Table<R, D> t = {
        {&V<&R::m_nStitchType>, &Fl<&D::m_bStitchType>, true},
        {&V<&R::m_nUnderRunLength>, &Fl<&D::m_bUnderRunLength>, true},
        {&V<&R::m_nUnderEdgeDist>, &Fl<&D::m_bUnderEdgeDist>, true},
        {&V<&R::m_bUnderAlongEdge>, &Fl<&D::m_bUnderAlongEdge>, true},
    };
    return t;
}

const Table<CInputCenterC, CInputCenterCData>& InputCenterTable()
{
    // The two second values no page edits (4 and 6) are not compared.
    using R = CInputCenterC;
    using D = CInputCenterCData;
    // As in FillOwnTable, the third member is true in every row and is the reason for not using
    // the macros.
    static const Table<R, D> t = {
        {&V<&R::m_nOffsetRatio>, &Fl<&D::m_bOffsetRatio>, true},
        {&V<&R::m_nWidth>, &Fl<&D::m_bWidth>, true},
        {&V<&R::m_bCornerRound>, &Fl<&D::m_bCornerRound>, true},
        {&V<&R::m_nCornerAngle>, &Fl<&D::m_bCornerAngle>, true},
        {&V<&R::m_nFirstSideLength>, &Fl<&D::m_bFirstSideLength>, true},
        {&V<&R::m_nSecondSideLength>, &Fl<&D::m_bSecondSideLength>, true},
        {&V<&R::m_bHeadRound>, &Fl<&D::m_bHeadRound>, true},
        {&V<&R::m_nHeadRoundLength>, &Fl<&D::m_bHeadRoundLength>, true},
        {&V<&R::m_bTailRound>, &Fl<&D::m_bTailRound>, true},
        {&V<&R::m_nTailRoundLength>, &Fl<&D::m_bTailRoundLength>, true},
    };
    return t;
}

const Table<CStitchSatin, CStitchSatinData>& SatinTable()
{
    // The A and B groups have separate rows and flags, so two objects that differ in m_nCompValueA
    // can still agree on m_nCompValueB. The suffix must match on both sides of a row, since a
    // mixed-up pair of int flags would compile.
    static const Table<CStitchSatin, CStitchSatinData> t = {
        NRV_PAIR(CStitchSatin, m_nRepeatCount, m_bRepeatCount),
        NRV_PAIR(CStitchSatin, m_nSpacing, m_bSpacing),
        NRV_PAIR(CStitchSatin, m_bAutoSplit, m_bAutoSplit),
        NRV_PAIR(CStitchSatin, m_nSplitLength, m_bSplitLength),
        NRV_PAIR(CStitchSatin, m_nMinStitch, m_bMinStitch),
        NRV_PAIR(CStitchSatin, m_bBothSides, m_bBothSides),
        NRV_PAIR(CStitchSatin, m_nInterval, m_bInterval),
        NRV_PAIR(CStitchSatin, m_bCompA, m_bCompA),
        NRV_PAIR(CStitchSatin, m_nCompPosA, m_bCompPosA),
        NRV_PAIR(CStitchSatin, m_nCompValueA, m_bCompValueA),
        NRV_PAIR(CStitchSatin, m_bCompB, m_bCompB),
        NRV_PAIR(CStitchSatin, m_nCompPosB, m_bCompPosB),
        NRV_PAIR(CStitchSatin, m_nCompValueB, m_bCompValueB),
        NRV_PAIR(CStitchSatin, m_nCompType, m_bCompType),
    };
    return t;
}

const Table<CStitchSawtooth, CStitchSawtoothData>& SawtoothFillTable()
{
    // This maps the fill record CStitchSawtooth; the effect of similar name, CEffectSawtooth, has
    // its own table in SawtoothEffectTable.
    static const Table<CStitchSawtooth, CStitchSawtoothData> t = {
        NRV_PAIR(CStitchSawtooth, m_nSpacing, m_bSpacing),
        NRV_PAIR(CStitchSawtooth, m_nRepeatCount, m_bRepeatCount),
        NRV_PAIR(CStitchSawtooth, m_bWave, m_bWave),
        NRV_PAIR(CStitchSawtooth, m_nBackForth, m_bBackForth),
        NRV_PAIR(CStitchSawtooth, m_nIntervalStitches, m_bIntervalStitches),
    };
    return t;
}

const Table<CStitchTatami, CStitchTatamiData>& TatamiTable()
{
    using R = CStitchTatami;
    using D = CStitchTatamiData;
    // R and D serve the last row, which needs more than the macros give. It holds the index and
    // its flag, false as third member, and two further value accessors. The period and the offsets
    // therefore have no row or flag of their own and depend on the flag m_bPattern.
    static const Table<R, D> t = {
        NRV_PAIR(CStitchTatami, m_nReturnKind, m_bReturnKind),
        NRV_PAIR(CStitchTatami, m_nOffsetMode, m_bOffsetMode),
        NRV_PAIR(CStitchTatami, m_nSpacing, m_bSpacing),
        NRV_PAIR(CStitchTatami, m_nStitchLength, m_bStitchLength),
        NRV_PAIR(CStitchTatami, m_nMinStitch, m_bMinStitch),
        NRV_PAIR(CStitchTatami, m_nRandomFactor, m_bRandomFactor),
        NRV_PAIR(CStitchTatami, m_nOffsetA, m_bOffsetA),
        NRV_PAIR(CStitchTatami, m_nOffsetB, m_bOffsetB),
        NRV_PAIR(CStitchTatami, m_nAngle, m_bAngle),
        // The split line order block is one value.
        NRV_PAIR(CStitchTatami, m_nOrder, m_bOrder),
        // A different library file puts back its period and table; the index keeps the first
        // object's.
        {&V<&R::m_nPatternIndex>, &Fl<&D::m_bPattern>, false, &V<&R::m_nPatternPeriod>, &V<&R::m_nPatternOffsets>},
    };
    return t;
}

const Table<CStitchEChar, CStitchECharData>& ECharTable()
{
    static const Table<CStitchEChar, CStitchECharData> t = {
        NRV_PAIR(CStitchEChar, m_nRunCount, m_bRunCount),
        NRV_PAIR(CStitchEChar, m_nSpacing, m_bSpacing),
    };
    return t;
}

const Table<CStitchZigzag, CStitchZigzagData>& ZigzagTable()
{
    // Values 3, 6 and 9 (entries 1, 4 and 7 of the library's list) are not compared.
    using R = CStitchZigzag;
    using D = CStitchZigzagData;
    // The spacing is value 1, so entry i of the array is value i + 2: entry 4 is value 6 and is
    // left out, entry 5 is value 7 and is listed. Each row repeats its index for value and flag.
    // The skipped entries are the reason for not using a continuous index sequence as the sawtooth
    // ratios do.
    static const Table<R, D> t = {
        NRV_PAIR(CStitchZigzag, m_nSpacing, m_bSpacing),
        {&Elem<&R::m_nValue, 0>, &FlagElem<&D::m_bValue, 0>},
        {&Elem<&R::m_nValue, 2>, &FlagElem<&D::m_bValue, 2>},
        {&Elem<&R::m_nValue, 3>, &FlagElem<&D::m_bValue, 3>},
        {&Elem<&R::m_nValue, 5>, &FlagElem<&D::m_bValue, 5>},
        {&Elem<&R::m_nValue, 6>, &FlagElem<&D::m_bValue, 6>},
        {&Elem<&R::m_nValue, 8>, &FlagElem<&D::m_bValue, 8>},
    };
    return t;
}

const Table<CStitchGrid, CStitchGridData>& GridTable()
{
    static const Table<CStitchGrid, CStitchGridData> t = {
        NRV_PAIR(CStitchGrid, m_nDropType, m_bDropType),
        NRV_PAIR(CStitchGrid, m_nSpacing, m_bSpacing),
        NRV_PAIR(CStitchGrid, m_nStitchLength, m_bStitchLength),
        NRV_PAIR(CStitchGrid, m_nSecondAngle, m_bSecondAngle),
    };
    return t;
}

const Table<CStitchStippling, CStitchStipplingData>& StipplingTable()
{
    static const Table<CStitchStippling, CStitchStipplingData> t = {
        NRV_PAIR(CStitchStippling, m_nRingSpacing, m_bRingSpacing),
        NRV_PAIR(CStitchStippling, m_nCurveType, m_bCurveType),
        NRV_PAIR(CStitchStippling, m_nRingToOutline, m_bRingToOutline),
        NRV_PAIR(CStitchStippling, m_bFillOutline, m_bFillOutline),
        NRV_PAIR(CStitchStippling, m_nStitchLength, m_bStitchLength),
        NRV_PAIR(CStitchStippling, m_nMinLength, m_bMinLength),
        NRV_PAIR(CStitchStippling, m_nChordHeight, m_bChordHeight),
    };
    return t;
}

const Table<CStitchMotif, CStitchMotifData>& MotifTable()
{
    // Group and motif are two text rows with separate flags. Objects using the same m_strMotif
    // from different groups agree in the last row and differ in the one before it, so neither row
    // alone identifies the motif.
    static const Table<CStitchMotif, CStitchMotifData> t = {
        NRV_PAIR(CStitchMotif, m_nHArrange, m_bHArrange),
        NRV_PAIR(CStitchMotif, m_nVArrange, m_bVArrange),
        NRV_PAIR(CStitchMotif, m_nWidth, m_bWidth),
        NRV_PAIR(CStitchMotif, m_nHeight, m_bHeight),
        NRV_PAIR(CStitchMotif, m_nHSpacing, m_bHSpacing),
        NRV_PAIR(CStitchMotif, m_nVSpacing, m_bVSpacing),
        NRV_PAIR(CStitchMotif, m_strGroup, m_bGroup),
        NRV_PAIR(CStitchMotif, m_strMotif, m_bMotif),
    };
    return t;
}

const Table<CStitchTexture, CStitchTextureData>& TextureFillTable()
{
    // Here the row and column offsets are compared, whereas TextureEffectTable leaves its two
    // offsets out. The two tables should not be made alike.
    static const Table<CStitchTexture, CStitchTextureData> t = {
        NRV_PAIR(CStitchTexture, m_nPatternMode, m_bPatternMode),
        NRV_PAIR(CStitchTexture, m_nSizeX, m_bSizeX),
        NRV_PAIR(CStitchTexture, m_nSizeY, m_bSizeY),
        NRV_PAIR(CStitchTexture, m_nRowSpacing, m_bRowSpacing),
        NRV_PAIR(CStitchTexture, m_nColSpacing, m_bColSpacing),
        NRV_PAIR(CStitchTexture, m_nRowOffset, m_bRowOffset),
        NRV_PAIR(CStitchTexture, m_nColOffset, m_bColOffset),
        NRV_PAIR(CStitchTexture, m_nSpacing, m_bSpacing),
        NRV_PAIR(CStitchTexture, m_nStitchLength, m_bStitchLength),
        NRV_PAIR(CStitchTexture, m_nMinStitch, m_bMinStitch),
        NRV_PAIR(CStitchTexture, m_nOffset, m_bOffset),
        NRV_PAIR(CStitchTexture, m_nRandomFactor, m_bRandomFactor),
        NRV_PAIR(CStitchTexture, m_strPattern, m_bPattern),
    };
    return t;
}

const Table<CStitchLine, CStitchLineData>& LineTable()
{
    static const Table<CStitchLine, CStitchLineData> t = {
        NRV_PAIR(CStitchLine, m_nSpacing, m_bSpacing),
        NRV_PAIR(CStitchLine, m_nStitchLength, m_bStitchLength),
    };
    return t;
}

const Table<CStitchContour, CStitchContourData>& ContourTable()
{
    // The flag for the value m_bChordSpacing is m_bChordSpacingOn, because the twin uses the name
    // m_bChordSpacing for the flag of m_nChordSpacing in the last row. Pairing the first row by
    // equal names would compile and tie two values to one flag.
    static const Table<CStitchContour, CStitchContourData> t = {
        NRV_PAIR(CStitchContour, m_bChordSpacing, m_bChordSpacingOn),
        NRV_PAIR(CStitchContour, m_nTipType, m_bTipType),
        NRV_PAIR(CStitchContour, m_nStitchLength, m_bStitchLength),
        NRV_PAIR(CStitchContour, m_nSpacing, m_bSpacing),
        NRV_PAIR(CStitchContour, m_nOffsetFactor, m_bOffsetFactor),
        NRV_PAIR(CStitchContour, m_nRandomFactor, m_bRandomFactor),
        NRV_PAIR(CStitchContour, m_nChisel, m_bChisel),
        NRV_PAIR(CStitchContour, m_nMinStitch, m_bMinStitch),
        NRV_PAIR(CStitchContour, m_nChordSpacing, m_bChordSpacing),
    };
    return t;
}

const Table<CStitchTowel, CStitchTowelData>& TowelTable()
{
    using R = CStitchTowel;
    using D = CStitchTowelData;
    // All five entries are compared, each with its own flag. NRV_PAIR cannot be used for them, as
    // it would hand over the whole flag array where an int* is needed.
    static const Table<R, D> t = {
        {&Elem<&R::m_nValue, 0>, &FlagElem<&D::m_bValue, 0>}, {&Elem<&R::m_nValue, 1>, &FlagElem<&D::m_bValue, 1>},
        {&Elem<&R::m_nValue, 2>, &FlagElem<&D::m_bValue, 2>}, {&Elem<&R::m_nValue, 3>, &FlagElem<&D::m_bValue, 3>},
        {&Elem<&R::m_nValue, 4>, &FlagElem<&D::m_bValue, 4>},
    };
    return t;
}

const Table<CStitchTowel2, CStitchTowel2Data>& Towel2Table()
{
    static const Table<CStitchTowel2, CStitchTowel2Data> t = {
        NRV_PAIR(CStitchTowel2, m_nSpacing, m_bSpacing),
        NRV_PAIR(CStitchTowel2, m_nStitchLength, m_bStitchLength),
        NRV_PAIR(CStitchTowel2, m_nUnderlayLength, m_bUnderlayLength),
        NRV_PAIR(CStitchTowel2, m_nEdgeSpacing, m_bEdgeSpacing),
    };
    return t;
}

const Table<CStitchFillSequin, CStitchFillSequinData>& FillSequinTable()
{
    static const Table<CStitchFillSequin, CStitchFillSequinData> t = {
        NRV_PAIR(CStitchFillSequin, m_bRandomFill, m_bRandomFill),
        NRV_PAIR(CStitchFillSequin, m_nSequinStyle, m_bSequinStyle),
        NRV_PAIR(CStitchFillSequin, m_nSequinType, m_bSequinType),
        NRV_PAIR(CStitchFillSequin, m_nSequinSpacing, m_bSequinSpacing),
        NRV_PAIR(CStitchFillSequin, m_nOuterDistance, m_bOuterDistance),
    };
    return t;
}

// ---- Outline members --------------------------------------------------------------------------

const Table<CStitchRun, CStitchRunData>& RunTable()
{
    // Several names here are close: m_bOffset is a value with a flag of the same name, while
    // m_bOffsetRatio, m_bOffsetType and m_bOffsetDistance in the twin are the flags of the three
    // m_n values.
    static const Table<CStitchRun, CStitchRunData> t = {
        NRV_PAIR(CStitchRun, m_bVariableLength, m_bVariableLength),
        NRV_PAIR(CStitchRun, m_nStitchLength, m_bStitchLength),
        NRV_PAIR(CStitchRun, m_nMinLength, m_bMinLength),
        NRV_PAIR(CStitchRun, m_nChordHeight, m_bChordHeight),
        NRV_PAIR(CStitchRun, m_nRepeatCount, m_bRepeatCount),
        NRV_PAIR(CStitchRun, m_nRotateDistance, m_bRotateDistance),
        NRV_PAIR(CStitchRun, m_nOffsetRatio, m_bOffsetRatio),
        NRV_PAIR(CStitchRun, m_bOffset, m_bOffset),
        NRV_PAIR(CStitchRun, m_nOffsetType, m_bOffsetType),
        NRV_PAIR(CStitchRun, m_nOffsetDistance, m_bOffsetDistance),
        NRV_PAIR(CStitchRun, m_bKeepVertex, m_bKeepVertex),
        NRV_PAIR(CStitchRun, m_bRandom, m_bRandom),
        NRV_PAIR(CStitchRun, m_bSwing, m_bSwing),
        NRV_PAIR(CStitchRun, m_nMaxRatio, m_bMaxRatio),
        NRV_PAIR(CStitchRun, m_nMinRatio, m_bMinRatio),
        NRV_PAIR(CStitchRun, m_nRandomFactor, m_bRandomFactor),
    };
    return t;
}

// The rows follow the twin's order and pair by name, so the differing layouts do no harm here.
// Code that walked both records by position would go wrong: the third flag, m_bStitchLength,
// belongs to the fourth value, while the third value, m_nRepeatType, has the sixth flag.
const Table<CStitchThreeRun, CStitchThreeRunData>& ThreeRunTable()
{
    // The twin lists the repeat type after the chord height: flags 3-6 guard values 4, 5, 6, 3.
    static const Table<CStitchThreeRun, CStitchThreeRunData> t = {
        NRV_PAIR(CStitchThreeRun, m_bVariableLength, m_bVariableLength),
        NRV_PAIR(CStitchThreeRun, m_nRepeatCount, m_bRepeatCount),
        NRV_PAIR(CStitchThreeRun, m_nStitchLength, m_bStitchLength),
        NRV_PAIR(CStitchThreeRun, m_nMinLength, m_bMinLength),
        NRV_PAIR(CStitchThreeRun, m_nChordHeight, m_bChordHeight),
        NRV_PAIR(CStitchThreeRun, m_nRepeatType, m_bRepeatType),
        NRV_PAIR(CStitchThreeRun, m_nIntervalRepeat, m_bIntervalRepeat),
        NRV_PAIR(CStitchThreeRun, m_nSwingSpacing, m_bSwingSpacing),
        NRV_PAIR(CStitchThreeRun, m_nSwingOffset, m_bSwingOffset),
    };
    return t;
}

const Table<CStitchMotifRun, CStitchMotifRunData>& MotifRunTable()
{
    // The text rows work as in MotifTable, with group and motif flagged apart.
    static const Table<CStitchMotifRun, CStitchMotifRunData> t = {
        NRV_PAIR(CStitchMotifRun, m_bKeepFirst, m_bKeepFirst),
        NRV_PAIR(CStitchMotifRun, m_bKeepLast, m_bKeepLast),
        NRV_PAIR(CStitchMotifRun, m_bFireworks, m_bFireworks),
        NRV_PAIR(CStitchMotifRun, m_nHArrange, m_bHArrange),
        NRV_PAIR(CStitchMotifRun, m_nVArrange, m_bVArrange),
        NRV_PAIR(CStitchMotifRun, m_nDensityType, m_bDensityType),
        NRV_PAIR(CStitchMotifRun, m_nDensityLevel, m_bDensityLevel),
        NRV_PAIR(CStitchMotifRun, m_nWidth, m_bWidth),
        NRV_PAIR(CStitchMotifRun, m_nHeight, m_bHeight),
        NRV_PAIR(CStitchMotifRun, m_nSpacing, m_bSpacing),
        NRV_PAIR(CStitchMotifRun, m_strGroup, m_bGroup),
        NRV_PAIR(CStitchMotifRun, m_strMotif, m_bMotif),
    };
    return t;
}

const Table<CStitchRepeatRun, CStitchRepeatRunData>& RepeatRunTable()
{
    static const Table<CStitchRepeatRun, CStitchRepeatRunData> t = {
        NRV_PAIR(CStitchRepeatRun, m_nRoundTrips, m_bRoundTrips),
        NRV_PAIR(CStitchRepeatRun, m_nStitchLength, m_bStitchLength),
        NRV_PAIR(CStitchRepeatRun, m_nMinLength, m_bMinLength),
        NRV_PAIR(CStitchRepeatRun, m_nChordHeight, m_bChordHeight),
        NRV_PAIR(CStitchRepeatRun, m_nThickness, m_bThickness),
        NRV_PAIR(CStitchRepeatRun, m_nOverlap, m_bOverlap),
    };
    return t;
}

const Table<CStitchRopeRun, CStitchRopeRunData>& RopeRunTable()
{
    static const Table<CStitchRopeRun, CStitchRopeRunData> t = {
        NRV_PAIR(CStitchRopeRun, m_nRopeType, m_bRopeType),
        NRV_PAIR(CStitchRopeRun, m_nSpacing, m_bSpacing),
        NRV_PAIR(CStitchRopeRun, m_nAngle, m_bAngle),
        NRV_PAIR(CStitchRopeRun, m_nStitchThickness, m_bStitchThickness),
        NRV_PAIR(CStitchRopeRun, m_nThickness, m_bThickness),
    };
    return t;
}

// Values and flags run in step for the first six rows. The seventh row then ties the seventh flag,
// m_bLinkLength, to the eighth value, so a position in one record cannot be used as a position in
// the other.
const Table<CStitchSequinRun, CStitchSequinRunData>& SequinRunTable()
{
    // Flag 7 guards value 8; the spares and the custom sequence are not compared.
    static const Table<CStitchSequinRun, CStitchSequinRunData> t = {
        NRV_PAIR(CStitchSequinRun, m_nSequinStyle, m_bSequinStyle),
        NRV_PAIR(CStitchSequinRun, m_nSequinType, m_bSequinType),
        NRV_PAIR(CStitchSequinRun, m_nSequinSpacing, m_bSequinSpacing),
        NRV_PAIR(CStitchSequinRun, m_nOuterDistance, m_bOuterDistance),
        NRV_PAIR(CStitchSequinRun, m_nSplitMode, m_bSplitMode),
        NRV_PAIR(CStitchSequinRun, m_bKeepVertex, m_bKeepVertex),
        NRV_PAIR(CStitchSequinRun, m_nLinkLength, m_bLinkLength),
    };
    return t;
}

// Positions five and six are crossed between the records, and naming the member on both sides
// keeps each flag with its value. The row for m_nSpare2 is compared like the others, whereas
// SequinRunTable leaves its spares out.
const Table<CStitchBeadRun, CStitchBeadRunData>& BeadRunTable()
{
    // The twin lists keep vertex before the spacing: flags 5 and 6 guard values 6 and 5.
    static const Table<CStitchBeadRun, CStitchBeadRunData> t = {
        NRV_PAIR(CStitchBeadRun, m_nBeadType, m_bBeadType),
        NRV_PAIR(CStitchBeadRun, m_nSpare2, m_bSpare2),
        NRV_PAIR(CStitchBeadRun, m_nEdgeDistance, m_bEdgeDistance),
        NRV_PAIR(CStitchBeadRun, m_nSplitMode, m_bSplitMode),
        NRV_PAIR(CStitchBeadRun, m_bKeepVertex, m_bKeepVertex),
        NRV_PAIR(CStitchBeadRun, m_nSpacing, m_bSpacing),
        NRV_PAIR(CStitchBeadRun, m_bCentreNeedle, m_bCentreNeedle),
        NRV_PAIR(CStitchBeadRun, m_bOffset, m_bOffset),
    };
    return t;
}

const Table<CVectorPara, CVectorParaData>& VectorTable()
{
    // The colour flags are simply m_bLine and m_bFill, next to m_bLineWidth, m_bLineStyle and
    // m_bFillType, which belong to the int values. A COLORREF is compared as a whole number, so
    // colours that differ by one step in one channel count as different.
    static const Table<CVectorPara, CVectorParaData> t = {
        NRV_PAIR(CVectorPara, m_nLineWidth, m_bLineWidth),
        NRV_PAIR(CVectorPara, m_nLineStyle, m_bLineStyle),
        NRV_PAIR(CVectorPara, m_clrLine, m_bLine),
        NRV_PAIR(CVectorPara, m_nFillType, m_bFillType),
        NRV_PAIR(CVectorPara, m_clrFill, m_bFill),
    };
    return t;
}

const Table<CLetterPara, CLetterParaData>& LetterTable()
{
    // GatherSelectionLetterPara merges with this table. Font name and text are rows like the rest,
    // so two letterings with different m_strText can still agree on font, height and spacing.
    static const Table<CLetterPara, CLetterParaData> t = {
        NRV_PAIR(CLetterPara, m_nFontType, m_bFontType),
        NRV_PAIR(CLetterPara, m_nAlign, m_bAlign),
        NRV_PAIR(CLetterPara, m_nJoinType, m_bJoinType),
        NRV_PAIR(CLetterPara, m_nPosition, m_bPosition),
        NRV_PAIR(CLetterPara, m_nFillType, m_bFillType),
        NRV_PAIR(CLetterPara, m_nBaseline, m_bBaseline),
        NRV_PAIR(CLetterPara, m_nHeight, m_bHeight),
        NRV_PAIR(CLetterPara, m_nWidth, m_bWidth),
        NRV_PAIR(CLetterPara, m_nCharSpacing, m_bCharSpacing),
        NRV_PAIR(CLetterPara, m_nSlant, m_bSlant),
        NRV_PAIR(CLetterPara, m_bReverse, m_bReverse),
        NRV_PAIR(CLetterPara, m_strFont, m_bFont),
        NRV_PAIR(CLetterPara, m_strText, m_bText),
    };
    return t;
}

const Table<CStitchLink, CStitchLinkData>& LinkTable()
{
    // One table serves both links of a connect type: it describes CStitchLink, and the caller
    // decides whether the inside or the after link is passed with it.
    static const Table<CStitchLink, CStitchLinkData> t = {
        NRV_PAIR(CStitchLink, m_nLinkType, m_bLinkType),
        NRV_PAIR(CStitchLink, m_dRunLength, m_bRunLength),
        NRV_PAIR(CStitchLink, m_dJumpLength, m_bJumpLength),
        NRV_PAIR(CStitchLink, m_nTrimMode, m_bTrimMode),
        NRV_PAIR(CStitchLink, m_dTrimLength, m_bTrimLength),
        NRV_PAIR(CStitchLink, m_nLockMode, m_bLockMode),
        NRV_PAIR(CStitchLink, m_bLockAfterTrim, m_bLockAfterTrim),
        NRV_PAIR(CStitchLink, m_bLockIfPrevLonger, m_bLockIfPrevLonger),
        NRV_PAIR(CStitchLink, m_dLockPrevLength, m_bLockPrevLength),
        NRV_PAIR(CStitchLink, m_nStopMode, m_bStopMode),
        NRV_PAIR(CStitchLink, m_nStopMethod, m_bStopMethod),
        NRV_PAIR(CStitchLink, m_bStopBeforeTrim, m_bStopBeforeTrim),
        NRV_PAIR(CStitchLink, m_bStopLastObject, m_bStopLastObject),
        NRV_PAIR(CStitchLink, m_bStopIfNextLonger, m_bStopIfNextLonger),
        NRV_PAIR(CStitchLink, m_dStopNextLength, m_bStopNextLength),
    };
    return t;
}

// ---- Bead and sequin entries ------------------------------------------------------------------

const Table<CBeadInfo, CBeadInfoData>& BeadInfoTable()
{
    // The flags come in the order shape, length, width, colour, transparency.
    static const Table<CBeadInfo, CBeadInfoData> t = {
        NRV_PAIR(CBeadInfo, m_nShape, m_bShape),
        NRV_PAIR(CBeadInfo, m_nLength, m_bLength),
        NRV_PAIR(CBeadInfo, m_nWidth, m_bWidth),
        NRV_PAIR(CBeadInfo, m_clrColor, m_bColor),
        NRV_PAIR(CBeadInfo, m_nTransparency, m_bTransparency),
    };
    return t;
}

const Table<CSequinInfo, CSequinInfoData>& SequinInfoTable()
{
    // The two colours have a row and a flag each, so objects may agree on m_clrColor and differ in
    // m_clrColor2.
    static const Table<CSequinInfo, CSequinInfoData> t = {
        NRV_PAIR(CSequinInfo, m_nShape, m_bShape),
        NRV_PAIR(CSequinInfo, m_nSize, m_bSize),
        NRV_PAIR(CSequinInfo, m_nHoleSize, m_bHoleSize),
        NRV_PAIR(CSequinInfo, m_clrColor, m_bColor),
        NRV_PAIR(CSequinInfo, m_clrColor2, m_bColor2),
        NRV_PAIR(CSequinInfo, m_nTransparency, m_bTransparency),
    };
    return t;
}

// ---- Gathers of the selection ------------------------------------------------------------------

void GatherSelectionConnectType(CNrvStyle& style, CStitchConnectData& f, CStitchConnectType& out)
{
    // Starting from the style's defaults gives the caller a complete record even when the list is
    // empty or no object passes the test below. In that case f is not touched at all, so the
    // caller must have set the flags beforehand.
    out = style.m_DefConnectType;
    const CStitchConnectType& d = style.m_DefConnectType;
    // A working record that GetConnectType fills for one object after another. It is kept apart
    // from out, which holds the merged result, and from d, which must go on showing the unchanged
    // defaults.
    CStitchConnectType w = style.m_DefConnectType;
    // Both counters start at 0 and live outside the loop, so that what the merge has seen carries
    // over from object to object. The inside and the after link are merged independently and so
    // need one each.
    int seenInside = 0, seenAfter = 0;
    // GetNext returns the current entry and moves p on before the body runs, so the continue below
    // cannot get stuck on one object. p becomes null after the last entry, and is null from the
    // start for an empty list.
    for (POSITION p = style.m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = selparams::Prim(style.m_listObject.GetNext(p));
        if (!selparams::IsTakenEmbroidery(o)) continue;
        o->GetConnectType(w);
        // The inside links are merged among themselves and the after links likewise, each into its
        // own part of out and f. A differing trim length in the after link therefore leaves the
        // flags of the inside link alone.
        MergeMember(LinkTable(), out.m_LinkInside, f.m_LinkInside, w.m_LinkInside, d.m_LinkInside, seenInside);
        MergeMember(LinkTable(), out.m_LinkAfter, f.m_LinkAfter, w.m_LinkAfter, d.m_LinkAfter, seenAfter);
    }
}

void GatherSelectionLetterPara(CNrvStyle& style, CLetterParaData& f, CLetterPara& out)
{
    // With no fitting object the result is the style's default lettering, and f stays as the
    // caller passed it.
    out = style.m_DefLetterPara;
    CLetterPara w = style.m_DefLetterPara;
    // Counts across the whole walk. Declared inside the loop it would restart at 0, and every
    // object would be merged as if it were the first.
    int seen = 0;
    for (POSITION p = style.m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = selparams::Prim(style.m_listObject.GetNext(p));
        // The order of the two tests matters: GetObjectType is called just for objects that
        // IsTakenEmbroidery has accepted. Objects of another type are skipped before
        // GetLetterPara, so they affect neither out nor the flags.
        if (!selparams::IsTakenEmbroidery(o) || o->GetObjectType() != 24) continue;
        o->GetLetterPara(w);
        MergeMember(LetterTable(), out, f, w, style.m_DefLetterPara, seen);
    }
}

void GatherSelectionImagePara(CNrvStyle& style, CImageParaData& f, CImagePara& out)
{
    // This is the result when the selection holds no image; the flags in f are then left as they
    // came in.
    out = style.m_DefImagePara;
    for (POSITION p = style.m_listObject.GetHeadPosition(); p;) {
        CNrvPrimitive* o = selparams::Prim(style.m_listObject.GetNext(p));
        // The wider IsTaken is used here in place of the embroidery test of the other gathers, and
        // the kind check then narrows the objects to images.
        if (!selparams::IsTaken(o) || o->GetKind() != PRIM_KIND_IMAGE) continue;
        // Replaces the defaults copied above with a freshly constructed record, so from here on
        // nothing of m_DefImagePara remains in out. The values set next are constants and do not
        // depend on the object found.
        out = CImagePara();
        out.m_nBrightness = 0;
        out.m_nContrast = 0;
        out.m_nSpare3 = 121;
        // These two flags are set directly, without a table or MergeMember. The return then ends
        // the walk at the first image, so with three images selected the second and third are
        // never visited.
        f.m_bBrightness = 1;
        f.m_bContrast = 1;
        return;
    }
}

}  // namespace paramgather
