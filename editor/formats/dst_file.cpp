#include "formats/dst_file.h"

#include "formats/machine_stitches.h"
#include "formats/sequin_signals.h"
#include "formats/tajima_stream.h"

int g_ReadDstData(const BYTE* data, size_t size, CStitchPosList& out)
{
    CDstRecordDecoder decoder;
    return g_ReadTajimaRecords(data, size, TAJIMA_MIN_FILE, TAJIMA_HEADER_SIZE, out,
                               [&](const BYTE* rec, int& dx, int& dy, CStitchPos& s) {
                                   return decoder.Next(rec, dx, dy, s);
                               });
}

bool g_IsWholeDstFile(const BYTE* data, size_t size)
{
    CDstRecordDecoder decoder;
    return g_HasTajimaLabel(data, size) &&
           g_EndsTajimaFile(data, size,
                            g_FindTajimaEnd(data, size, TAJIMA_HEADER_SIZE,
                                            [&](const BYTE* rec, int& dx, int& dy, CStitchPos& s) {
                                                return decoder.Next(rec, dx, dy, s);
                                            }),
                            CDstRecordDecoder::IsEndMark);
}

namespace {

bool IsSequinSignal(int code) { return g_IsSequinOnSignal(code) || g_IsSequinOffSignal(code); }

}  // namespace

void g_WriteDstData(CStitchPosList& stitches, const TAJIMA_HEADER& header, const int sequinReplace[11],
                    const int beadReplace[11], std::vector<BYTE>& out)
{
    g_PrepareSequinSignals(stitches, sequinReplace, beadReplace);
    CTajimaOut w(out, header, stitches);
    auto record = [&](long long dx, long long dy, BYTE control) {
        BYTE rec[3];
        g_EncodeDstRecord((int)dx, (int)dy, control, rec);
        w.Put(rec);
    };
    auto jump = [&](int dx, int dy) { record(dx, dy, 0x83); };
    // A control record that sets byte 2 whole cannot carry a ±81 digit: the move goes into jumps
    // in front. Behind a sequin-off signal, though: in front, a jump would drop a sequin.
    auto put = [&](long long dx, long long dy, int reach, BYTE control, bool jumpsAfter = false) {
        if (jumpsAfter && !g_FitsReach(dx, dy, reach)) {
            record(0, 0, control);
            g_CutMoveIntoJumps(dx, dy, 0, DST_MAX_MOVE, jump);
            return;
        }
        g_CutMoveIntoJumps(dx, dy, reach, DST_MAX_MOVE, jump);
        record(dx, dy, control);
    };

    bool stopPending = false;
    for (POSITION p = stitches.GetHeadPosition(); p;) {
        const CStitchPos& s = stitches.GetNext(p);
        long long dx, dy;
        w.Move(s, dx, dy);
        BYTE control = (s.nStitchKind == 2 || s.nStitchKind == 3 || s.nAttrCode == 30) ? 0x83 : 0x03;
        int reach = DST_MAX_MOVE;
        bool plain = true;
        if (s.nFuncCode == 8) {
            control = 0xC3;
            reach = DST_MAX_MOVE_NO81;
            plain = false;
        } else if (IsSequinSignal(s.nFuncCode)) {
            control = 0x43;
            reach = DST_MAX_MOVE_NO81;
            plain = false;
        } else if (s.nStitchKind == 5) {
            control = 0x83;
            reach = 0;
            plain = false;
        } else if (s.nFuncCode == 15) {
            // The machine stops at the next record, which becomes a colour change and carries
            // this stitch's move with its own.
            stopPending = true;
            continue;
        }
        if (stopPending) {
            stopPending = false;
            if (plain) {
                control = 0xC3;
                reach = DST_MAX_MOVE_NO81;
            } else if (control != 0xC3) {
                // A sequin signal or drop would be lost in the colour change: the stop gets a
                // record of its own.
                put(dx, dy, DST_MAX_MOVE_NO81, 0xC3);
                dx = dy = 0;
            }
        }
        put(dx, dy, reach, control, g_IsSequinOffSignal(s.nFuncCode));
        w.Moved();
    }
    w.End();
}
