// From an outline stitch type to its engine: the run block of a fresh STITCH_PARAM is filled
// from the type's member record, the motif of a motif run is loaded, and the type's engine lays
// the stitches. The export turns them into the editor's stitch records.
#include "runstitch_internal.h"

#include "dravik/runstitch.h"
#include "fendral/libraryfiles.h"

namespace dravik {

namespace {

// Lengths stored in hundredths of a millimetre become library units in two steps, as stored.
double Len10(int v) { return v / 100.0 * 10; }
// Two scales are in use: 250 becomes 2.5 here and 25 in Len10. A field must keep the scale its
// engine reads.
double Hundredths(int v) { return v / 100.0; }
// Maps any non-zero value to 1 before narrowing; a plain byte cast would turn 256 into 0 and lose
// the flag.
BYTE NonZero(int v) { return v != 0 ? 1 : 0; }
// Keeps the low eight bits, so values outside 0 to 255 wrap: 256 becomes 0 and -1 becomes 255.
BYTE LowByte(int v) { return (BYTE)(v & 0xFF); }

// The five adapters share one signature so that g_RunEngines can hold them. This one hands the
// whole region on, while the others unpack its start, end and closed flag.
void EngineRun(const CList<dPOINT>& path, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
               CList<STITCH_PT>& out) {
    g_MakeRunStitches(path, region, fp, sp, out);
}

void EngineTripleRun(const CList<dPOINT>& path, FILL_REGION& region, FILL_PARAM&, STITCH_PARAM& sp,
                     CList<STITCH_PT>& out) {
    g_MakeTripleRunStitches(region.ptStart, region.ptEnd, region.bClosed, sp, out, path);
}

void EngineMotifRun(const CList<dPOINT>& path, FILL_REGION& region, FILL_PARAM& fp, STITCH_PARAM& sp,
                    CList<STITCH_PT>& out) {
    g_CreateMotifRun(path, region.bClosed, region.ptStart, region.ptEnd, fp, sp, out);
}

void EngineReturnRun(const CList<dPOINT>& path, FILL_REGION& region, FILL_PARAM&, STITCH_PARAM& sp,
                     CList<STITCH_PT>& out) {
    g_CreateReturnRun(path, region.bClosed, region.ptStart, region.ptEnd, sp, out);
}

void EngineRopeRun(const CList<dPOINT>& path, FILL_REGION& region, FILL_PARAM&, STITCH_PARAM& sp,
                   CList<STITCH_PT>& out) {
    g_CreateRopeRun(path, region.bClosed, region.ptStart, region.ptEnd, sp, out);
}

}  // namespace

// Engines by outline type - 20; an empty entry counts as an unknown type.
const RunEngine g_RunEngines[5] = {EngineRun, EngineTripleRun, EngineMotifRun, EngineReturnRun, EngineRopeRun};

// Appends to out without clearing it. Positions go from hundredths to units, so 250 becomes 2.5;
// the final size is set later, when the motif is fitted to its box.
void g_ConvertMotifStitches(const CList<CStitchPos, CStitchPos>& motif, CList<STITCH_PT>& out) {
    for (POSITION pos = motif.GetHeadPosition(); pos;) {
        const CStitchPos& s = motif.GetNext(pos);
        if (s.nFuncCode >= 9 && s.nFuncCode <= 12) continue;  // sequin on and off stay out of a motif
        STITCH_PT st;
        st.x = s.x / 100.0;
        st.y = s.y / 100.0;
        const BYTE a = s.nAttrCode;
        // Attribute codes 30 to 33 and 45 to 56 pass through; any other code becomes 0, an
        // ordinary stitch attribute as far as the motif is concerned.
        st.nAttrCode = ((a >= 30 && a <= 33) || (a >= 45 && a <= 56)) ? a : 0;
        switch (s.nStitchKind) {
        case 2: st.nMark = 2; break;
        case 4: st.nMark = 20; break;
        case 5: st.nMark = 16; break;
        default: st.nMark = 1; break;
        }
        out.AddTail(st);
    }
}

// Adds the converted motif to out, which stays as it was when nothing could be read. An empty
// motif list is a valid result: the placement code returns early on it.
void g_LoadRunMotif(const CString& folder, const CString& name, CList<STITCH_PT>& out) {
    CList<CStitchPos, CStitchPos> motif;
    try {
        g_GetMotifFile(motif, folder, name);
    } catch (CException* e) {
        // A damaged motif file counts as a missing one: the motif run lays no motif.
        e->Delete();
        // Stitches read before the exception are dropped, so half a motif is never repeated along
        // the path.
        motif.RemoveAll();
    }
    g_ConvertMotifStitches(motif, out);
}

// Overwrites just the fields that belong to the outline's type; the rest keep what the caller set,
// which is why sp must have its defaults before this call. The run kind is the type less 20, the
// same number that indexes g_RunEngines.
void g_FillRunBlock(const CStitchOutlineType& outline, int maxStitch, STITCH_PARAM& sp) {
    const int type = outline.m_nStitchType;
    sp.bKind = 1;
    sp.bRunKind = (BYTE)(type - 20);
    switch (type) {
    case 20: {
        const CStitchRun& r = outline.m_Run;
        sp.dRunLen = Len10(r.m_nStitchLength);
        sp.bRunVariable = NonZero(r.m_bVariableLength);
        sp.dRunMinLen = Len10(r.m_nMinLength);
        sp.dRunChord = Hundredths(r.m_nChordHeight);
        sp.nRunRepeat = r.m_nRepeatCount;
        sp.dRunRotateDist = Hundredths(r.m_nRotateDistance);
        sp.nRunOffsetRatio = r.m_nOffsetRatio;
        sp.bRunOffsetOn = NonZero(r.m_bOffset);
        sp.nRunOffsetType = r.m_nOffsetType;
        sp.dRunOffsetDist = Len10(r.m_nOffsetDistance);
        sp.bRunKeepVertices = NonZero(r.m_bKeepVertex);
        sp.nRunRandom = r.m_bRandom;
        sp.nRunSwing = r.m_bSwing;
        // Ratios are stored as whole hundredths, so 150 becomes a factor of 1.5.
        sp.dRunMaxRatio = Hundredths(r.m_nMaxRatio);
        sp.dRunMinRatio = Hundredths(r.m_nMinRatio);
        sp.dRunRandomFactor = Hundredths(r.m_nRandomFactor);
        break;
    }
    case 21: {
        const CStitchThreeRun& t = outline.m_ThreeRun;
        // The machine's maximum caps the triple stitch; a maximum of 0 or less is no maximum.
        int len = t.m_nStitchLength;
        // With a maximum of 300 and a stored length of 400, len becomes 300 and the engine
        // receives 30. The minimum length below is not capped.
        if (maxStitch > 0 && maxStitch < len) len = maxStitch;
        sp.dTripleLen = Len10(len);
        sp.bTripleVariable = NonZero(t.m_bVariableLength);
        sp.dTripleMinLen = Len10(t.m_nMinLength);
        sp.dTripleChord = Hundredths(t.m_nChordHeight);
        sp.bTripleRepeat = LowByte(t.m_nRepeatCount);
        sp.dTripleSwingSpacing = Hundredths(t.m_nSwingSpacing);
        sp.dTripleSwingOffset = Hundredths(t.m_nSwingOffset);
        sp.bTripleInterval = LowByte(t.m_nIntervalRepeat);
        sp.bTripleRepeatType = LowByte(t.m_nRepeatType);
        break;
    }
    case 22: {
        const CStitchMotifRun& m = outline.m_MotifRun;
        sp.bMotifRunMode = 0;
        // The loader appends, so this list has to be empty on entry; the dispatcher meets that
        // with a new STITCH_PARAM per call.
        g_LoadRunMotif(m.m_strGroup, m.m_strMotif, sp.lstMotifRunStitches);
        // Width and height lack the factor of 10 that the spacing below already has, because
        // g_PlaceMotifsAlongPath multiplies them by 10 itself. A stored 500 is 5 here and 50
        // there, while a spacing of 500 is 50 at once.
        sp.dMotifRunWidth = Hundredths(m.m_nWidth);
        sp.dMotifRunHeight = Hundredths(m.m_nHeight);
        sp.dMotifRunSpacing = Len10(m.m_nSpacing);
        sp.bMotifRunKeepFirst = NonZero(m.m_bKeepFirst);
        sp.bMotifRunKeepLast = NonZero(m.m_bKeepLast);
        sp.bMotifRunArrangeH = LowByte(m.m_nHArrange);
        sp.bMotifRunArrangeV = LowByte(m.m_nVArrange);
        sp.bMotifRunFirework = LowByte(m.m_bFireworks);
        sp.bMotifRunDensityType = LowByte(m.m_nDensityType);
        // Becomes a fraction of the spacing: a level of 50 gives 0.5, and the placement code
        // multiplies that by the spacing to get its gap.
        sp.dMotifRunDensity = Hundredths(m.m_nDensityLevel);
        break;
    }
    case 23: {
        const CStitchRepeatRun& r = outline.m_RepeatRun;
        sp.dReturnLen = Len10(r.m_nStitchLength);
        sp.dReturnMinLen = Len10(r.m_nMinLength);
        sp.dReturnChord = Hundredths(r.m_nChordHeight);
        sp.bReturnCount = LowByte(r.m_nRoundTrips);
        sp.dReturnThickness = Len10(r.m_nThickness);
        sp.dReturnOverlap = Hundredths(r.m_nOverlap);
        break;
    }
    case 24: {
        const CStitchRopeRun& r = outline.m_RopeRun;
        sp.dRopeSpacing = Len10(r.m_nSpacing);
        // The angle is passed on as stored, without the division the lengths get.
        sp.dRopeAngle = r.m_nAngle;
        sp.dRopeThickness = Len10(r.m_nStitchThickness);
        sp.dRopeGroupThickness = Len10(r.m_nThickness);
        // The record stores 0 single and 1 triple; the rope engine draws triple from 2.
        sp.bRopeKind = r.m_nRopeType == 0 ? 1 : 2;
        break;
    }
    default: break;
    }
}

// Returns 1 for a type from 20 to 24 that has an engine, even if no stitch was laid, and 0 for any
// other type. Stitches are handed to the engine's out list, which is not cleared here.
int g_DispatchRunStitch(const CList<dPOINT>& path, int maxStitch, FILL_REGION& region,
                        const CStitchOutlineType& outline, const CStitchEffect* /*effect: never read*/,
                        CList<STITCH_PT>& out) {
    const int type = outline.m_nStitchType;
    if (type < 20 || type > 24) return 0;
    // The range check above keeps this index between 0 and 4; a sixth engine needs the table, the
    // check and the switch in g_FillRunBlock changed together.
    const RunEngine engine = g_RunEngines[type - 20];
    if (!engine) return 0;

    FILL_PARAM fp;
    // Nothing from the outline is written into fp, so the jump and split settings a motif run
    // reads from it are the defaults.
    fp.SetDefaults();
    STITCH_PARAM sp;
    sp.SetDefaults();
    // Leaving before the run block is filled also spares an empty path the loading of a motif
    // file.
    if (path.IsEmpty()) return 1;  // a recognised type with nothing to stitch
    g_FillRunBlock(outline, maxStitch, sp);
    engine(path, region, fp, sp, out);
    return 1;
}

}  // namespace dravik

// Replaces the contents of out, unlike g_CreateBranchStitch, which appends. Returns the
// dispatcher's 1 or 0; a failure inside the kernel call also gives 0, with out left empty.
int g_CreateRunStitch(CList<CTPoint, CTPoint>& path, int maxStitch, CTPoint start, CTPoint end, CStitchOutlineType& outline,
                      CStitchEffect& effect, CList<CStitchPos, CStitchPos>& out, int closed) {
    // Stitches go straight into out; a failure part way empties it again.
    const int result = g_KernelCall(-1, [&]() -> int {
        out.RemoveAll();
        CList<dPOINT> dpath;
        g_CTPointListToDPointList(path, dpath);
        FILL_REGION region;
        region.bRegionType = 1;
        // Start and end are scaled from hundredths like the other coordinates and keep their node
        // type and select mark.
        region.ptStart = dPOINT(start.x / 100.0, start.y / 100.0, start.nType, start.bSelect);
        region.ptEnd = dPOINT(end.x / 100.0, end.y / 100.0, end.nType, end.bSelect);
        region.bClosed = closed != 0 ? 1 : 0;
        (void)effect;

        CList<STITCH_PT> stitches;
        const int result = dravik::g_DispatchRunStitch(dpath, maxStitch, region, outline, nullptr, stitches);

        const POSITION head = stitches.GetHeadPosition(), tail = stitches.GetTailPosition();
        for (POSITION pos = head; pos;) {
            // GetNext moves pos on, so the current position is kept for the comparison with head
            // and tail.
            const POSITION at = pos;
            CStitchPos s;
            g_StitchToStitchPos(stitches.GetNext(pos), s);
            // A run of a single stitch is marked as first but not as last, because head is tested
            // before tail.
            if (at == head) s.bFirst = 1;
            else if (at == tail) s.bLast = 1;
            out.AddTail(s);
        }
        return result;
    });
    // 0 and 1 are the dispatcher's own results; a negative value can only be the failure value
    // given to g_KernelCall.
    if (result >= 0) return result;
    out.RemoveAll();
    return 0;
}
