/*
 * Turns DSB, DSZ and TBF bytes into stitches, tells whether such a file is whole, and writes DSB
 * and DSZ files. Reading and checking pass a format's record decoder, header size and limits to
 * the shared Tajima functions, which walk the records. Each writer first prepares the sequin
 * signals, then takes the stitches in order: Move gives the distance, RowOf sorts the stitch, that
 * choice sets a control byte and a reach, put writes the record with any jumps it needs, and Moved
 * closes the step. End completes the file after the loop.
 */
#include "formats/dsb_dsz_tbf.h"

#include "formats/dst_file.h"
#include "formats/tajima_stream.h"

int g_ReadDsbData(const BYTE* data, size_t size, CStitchPosList& out)
{
    CDsbRecordDecoder decoder;
    // The size must exceed TAJIMA_MIN_FILE: 515 bytes are refused, 516 are looked at.
    return g_ReadTajimaRecords(data, size, TAJIMA_MIN_FILE, TAJIMA_HEADER_SIZE, out,
                               [&](const BYTE* rec, int& dx, int& dy, CStitchPos& s) {
                                   return decoder.Next(rec, dx, dy, s);
                               });
}

int g_ReadDszData(const BYTE* data, size_t size, CStitchPosList& out)
{
    // One decoder has to see the records in file order, because 0x81 is a drop or a jump depending
    // on the sequin section it stands in. A new one for each call keeps a section left open in one
    // file out of the next.
    CDszRecordDecoder decoder;
    return g_ReadTajimaRecords(data, size, TAJIMA_MIN_FILE, TAJIMA_HEADER_SIZE, out,
                               [&](const BYTE* rec, int& dx, int& dy, CStitchPos& s) {
                                   return decoder.Next(rec, dx, dy, s);
                               });
}

int g_ReadTbfData(const BYTE* data, size_t size, CStitchPosList& out)
{
    CTbfRecordDecoder decoder;
    return g_ReadTajimaRecords(data, size, TBF_MIN_FILE, TBF_HEADER_SIZE, out,
                               [&](const BYTE* rec, int& dx, int& dy, CStitchPos& s) {
                                   return decoder.Next(rec, dx, dy, s);
                               });
}

bool g_IsWholeDsbFile(const BYTE* data, size_t size)
{
    CDsbRecordDecoder decoder;
    // The label is tested first, so the records of a file without it are not walked at all.
    return g_HasTajimaLabel(data, size) &&
           g_EndsTajimaFile(data, size,
                            g_FindTajimaEnd(data, size, TAJIMA_HEADER_SIZE,
                                            [&](const BYTE* rec, int& dx, int& dy, CStitchPos& s) {
                                                return decoder.Next(rec, dx, dy, s);
                                            }),
                            CDsbRecordDecoder::IsEndMark);
}

bool g_IsWholeDszFile(const BYTE* data, size_t size)
{
    CDszRecordDecoder decoder;
    return g_HasTajimaLabel(data, size) &&
           g_EndsTajimaFile(data, size,
                            g_FindTajimaEnd(data, size, TAJIMA_HEADER_SIZE,
                                            [&](const BYTE* rec, int& dx, int& dy, CStitchPos& s) {
                                                return decoder.Next(rec, dx, dy, s);
                                            }),
                            CDszRecordDecoder::IsEndMark);
}

bool g_IsWholeTbfFile(const BYTE* data, size_t size)
{
    CTbfRecordDecoder decoder;
    // With no label to test, the answer rests on the records alone.
    return g_EndsTajimaFile(data, size,
                            g_FindTajimaEnd(data, size, TBF_HEADER_SIZE,
                                            [&](const BYTE* rec, int& dx, int& dy, CStitchPos& s) {
                                                return decoder.Next(rec, dx, dy, s);
                                            }),
                            CTbfRecordDecoder::IsEndMark);
}

namespace {

// What one stitch becomes in a DSB or DSZ file.
enum class Row { ColourChange, On, Off, Drop, Stop, Plain };

// The order of the tests decides where a stitch fits several rows: kind 5 with function code 15 is
// a drop, not a stop, and code 8 wins over both.
Row RowOf(const CStitchPos& s)
{
    if (s.nFuncCode == 8) return Row::ColourChange;
    if (g_IsSequinOnSignal(s.nFuncCode)) return Row::On;
    if (g_IsSequinOffSignal(s.nFuncCode)) return Row::Off;
    if (s.nStitchKind == 5) return Row::Drop;
    if (s.nFuncCode == 15) return Row::Stop;
    return Row::Plain;
}

// Asked only for Row::Plain, so a colour change or stop that is also of kind 2 or 3 keeps its own
// control byte.
bool IsJump(const CStitchPos& s) { return s.nStitchKind == 2 || s.nStitchKind == 3 || s.nAttrCode == 30; }

}  // namespace

void g_WriteDsbData(CStitchPosList& stitches, const TAJIMA_HEADER& header, const int sequinReplace[11],
                    const int beadReplace[11], std::vector<BYTE>& out)
{
    // Has to come before the rest: it changes the caller's list in place, and both the CTajimaOut
    // constructor and the loop take the list as it then stands.
    g_PrepareSequinSignals(stitches, sequinReplace, beadReplace);
    CTajimaOut w(out, header, stitches);
    auto record = [&](BYTE control, long long dx, long long dy) {
        BYTE rec[3];
        g_EncodeDsbRecord(control, (int)dx, (int)dy, rec);
        w.Put(rec);
    };
    auto jump = [&](int dx, int dy) { record(0x81, dx, dy); };
    // Control records carry no movement: a move goes into jumps in front of them, or behind a
    // sequin-off signal, where a jump in front would drop a sequin.
    auto put = [&](long long dx, long long dy, int reach, BYTE control, bool jumpsAfter = false) {
        if (jumpsAfter && !g_FitsReach(dx, dy, reach)) {
            record(control, 0, 0);
            g_CutMoveIntoJumps(dx, dy, 0, DSB_DSZ_MAX_MOVE, jump);
            return;
        }
        // reach is what the final record may carry itself. With 0 the whole move goes into jumps;
        // with DSB_DSZ_MAX_MOVE a stitch keeps the last part of its move.
        g_CutMoveIntoJumps(dx, dy, reach, DSB_DSZ_MAX_MOVE, jump);
        record(control, dx, dy);
    };

    bool stopPending = false;
    for (POSITION p = stitches.GetHeadPosition(); p;) {
        const CStitchPos& s = stitches.GetNext(p);
        long long dx, dy;
        w.Move(s, dx, dy);
        BYTE control = 0;
        int reach = 0;
        switch (RowOf(s)) {
        case Row::ColourChange:
            control = 0xE8;
            break;
        case Row::On:
        case Row::Off:
            control = 0x43;
            break;
        case Row::Drop:
            control = 0xE1;
            break;
        case Row::Stop:
            // Not written: the next record carries the move and is marked as a colour change.
            stopPending = true;
            continue;
        case Row::Plain:
            control = IsJump(s) ? 0x81 : 0x80;
            reach = DSB_DSZ_MAX_MOVE;
            break;
        }
        if (stopPending) {
            stopPending = false;
            // Only plain stitches have a reach. They take the mark on top of their own code: 0x80
            // becomes 0x88, a jump's 0x81 becomes 0x89. A colour change (0xE8) needs nothing more
            // and absorbs the stop.
            if (reach) {
                control |= 0x08;
            } else if (control != 0xE8) {
                // A sequin signal or drop marked 0x08 would read as a colour change and be lost.
                put(dx, dy, DSB_DSZ_MAX_MOVE, 0x88);
                // The stop's record has taken the move, so the signal or drop follows at the same
                // point.
                dx = dy = 0;
            }
        }
        put(dx, dy, reach, control, g_IsSequinOffSignal(s.nFuncCode));
        // A stop skips this, so the next Move still measures from the point before it: a stop 10
        // along and a stitch 5 further give one move of 15.
        w.Moved();
    }
    w.End(0xF8, 0x00, 0x00);
}

void g_WriteDszData(CStitchPosList& stitches, const TAJIMA_HEADER& header, const int sequinReplace[11],
                    const int beadReplace[11], std::vector<BYTE>& out)
{
    g_PrepareSequinSignals(stitches, sequinReplace, beadReplace);
    CTajimaOut w(out, header, stitches);
    auto record = [&](BYTE control, long long dx, long long dy) {
        BYTE rec[3];
        g_EncodeDszRecord(control, (int)dx, (int)dy, rec);
        w.Put(rec);
    };
    auto jump = [&](int dx, int dy) { record(0x81, dx, dy); };
    auto put = [&](long long dx, long long dy, int reach, BYTE control, bool jumpsAfter) {
        if (jumpsAfter && !g_FitsReach(dx, dy, reach)) {
            record(control, 0, 0);
            g_CutMoveIntoJumps(dx, dy, 0, DSB_DSZ_MAX_MOVE, jump);
            return;
        }
        g_CutMoveIntoJumps(dx, dy, reach, DSB_DSZ_MAX_MOVE, jump);
        record(control, dx, dy);
    };
    // Colour changes take the codes 0x85 to 0x8F in turn, eleven in all, so the twelfth is 0x85
    // again.
    BYTE nextColourCode = 0x85;
    for (POSITION p = stitches.GetHeadPosition(); p;) {
        const CStitchPos& s = stitches.GetNext(p);
        long long dx, dy;
        w.Move(s, dx, dy);
        BYTE control = 0;
        int reach = 0;
        switch (RowOf(s)) {
        case Row::ColourChange:
            control = nextColourCode;
            nextColourCode = nextColourCode == 0x8F ? 0x85 : (BYTE)(nextColourCode + 1);
            break;
        case Row::On:
            // 0x94 opens the sequin section that the reader takes the drops after it in (0x9C is a
            // code of its own, and its drops would come back as jumps).
            control = 0x94;
            break;
        case Row::Off:
            control = 0x9E;
            break;
        case Row::Drop:
            // The same byte as a jump; the 0x94 written earlier is what makes it a drop. For that
            // reason a sequin-off signal puts its jumps behind it, once 0x9E has been written.
            control = 0x81;
            break;
        case Row::Stop:
            // A stop has a code of its own here, so nothing is held over to the next stitch as in
            // the DSB writer; its move goes into jumps in front.
            control = 0x82;
            break;
        case Row::Plain:
            control = IsJump(s) ? 0x81 : 0x80;
            reach = DSB_DSZ_MAX_MOVE;
            break;
        }
        put(dx, dy, reach, control, g_IsSequinOffSignal(s.nFuncCode));
        w.Moved();
    }
    w.End();
}
