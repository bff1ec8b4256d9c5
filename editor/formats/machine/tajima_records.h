// The 3-byte needle records of the Tajima family (DST, DSB, DSZ, TBF) and their 512-byte header
// text, both ways. Every reader, writer and preview of these files decodes records here and
// nowhere else. Displacements are in 0.1 mm with y upwards, as the files hold them.
#pragma once

#include "afx.h"
#include "common/stitchpos.h"

enum {
    TAJIMA_HEADER_SIZE = 512,  // DST, DSB and DSZ records start here
    TAJIMA_HEADER_TEXT = 125,  // the header's text; blanks follow up to 512
    TBF_HEADER_SIZE = 1536,    // TBF records start here
    TAJIMA_RECORD_SIZE = 3,
};

// The header's values, in 0.1 mm. The names follow the design statistics they come from.
struct TAJIMA_HEADER {
    int m_nColorChanges = 0;
    int m_nRight = 0;   // +X: extent right of the first stitch
    int m_nLeft = 0;    // -X
    int m_nTop = 0;     // +Y: extent above the first stitch
    int m_nBottom = 0;  // -Y
    int m_nEndX = 0;    // AX: last x - first x
    int m_nEndY = 0;    // AY: first y - last y (upwards)
    int m_nMX = 0;
    int m_nMY = 0;
    CString m_strName;  // the output file's base name
    int m_nStitches = 0;
};

// The 512 header bytes: the 125-character text, then blanks.
void g_FormatTajimaHeader(const TAJIMA_HEADER& header, BYTE out[TAJIMA_HEADER_SIZE]);

// ---- DST: balanced ternary, weights 81, 27, 9, 3, 1 per axis --------------------------------
enum { DST_MAX_MOVE = 121, DST_MAX_MOVE_NO81 = 40 };
// Adds the set bits' weights; x and y are independent. Always 1.
int g_DecodeDstRecord(const BYTE rec[3], int& dx, int& dy);
// ORs the digit bits of v (-121..121) for one axis (axisX 1 for x, 0 for y) into rec.
void g_EncodeDstValue(int v, BYTE rec[3], int axisX);
// A whole record: both axes into a zeroed record, then the control bits of byte 2 ORed in.
void g_EncodeDstRecord(int dx, int dy, BYTE control, BYTE rec[3]);

// ---- DSB, DSZ: magnitude bytes with sign bits in the control byte -----------------------------
enum { DSB_DSZ_MAX_MOVE = 255 };
// Control byte plus sign bits (DSB: 0x20 x negative, 0x40 y negative), then |dy|, |dx|.
void g_EncodeDsbRecord(BYTE control, int dx, int dy, BYTE rec[3]);
// |dy|, |dx|, then control plus sign bits (DSZ: 0x40 x negative, 0x20 y negative).
void g_EncodeDszRecord(BYTE control, int dx, int dy, BYTE rec[3]);

// ---- Record decoders: one per format, each keeping the state its control codes depend on ------
enum TajimaStep {
    TAJIMA_STITCH = 0,   // the record is a stitch: dx, dy and the stitch's codes are set
    TAJIMA_END = 1,      // end of the design; the record is no stitch
    TAJIMA_INVALID = 2,  // a record the format does not allow: the file is refused
};

// Each decoder fills the stitch's function code, second code, kind and needle (the needle counter
// after the record's own colour change) and leaves x and y alone.
// IsEndMark tells a format's own end record, which moves nothing: reading that stops there has
// reached the design's end, whatever a writer left behind it. Any other record that ends the
// reading may be a damaged one.
class CDstRecordDecoder {
public:
    TajimaStep Next(const BYTE rec[3], int& dx, int& dy, CStitchPos& s);
    static bool IsEndMark(const BYTE rec[3]) { return rec[0] == 0 && rec[1] == 0 && rec[2] == 0xF3; }

private:
    int m_nNeedle = 0;
    bool m_bSequinOn = false;  // the next 0x43 record switches off
};

class CDsbRecordDecoder {
public:
    TajimaStep Next(const BYTE rec[3], int& dx, int& dy, CStitchPos& s);
    static bool IsEndMark(const BYTE rec[3]) { return rec[0] == 0xF8 && rec[1] == 0 && rec[2] == 0; }

private:
    int m_nNeedle = 0;
    bool m_bSequinOn = false;
};

class CDszRecordDecoder {
public:
    // 00 00 F3, our writers' end record, ends the design as in DST, whatever follows it.
    TajimaStep Next(const BYTE rec[3], int& dx, int& dy, CStitchPos& s);
    // Other writers set the sign bits or bit 0 beside the end code 0x90.
    static bool IsEndMark(const BYTE rec[3])
    {
        return rec[0] == 0 && rec[1] == 0 && ((rec[2] & 0x9E) == 0x90 || rec[2] == 0xF3);
    }

private:
    int m_nNeedle = 0;
    bool m_bMode0 = true;   // mode bit 0
    bool m_bMode4 = false;  // mode bit 4
};

class CTbfRecordDecoder {
public:
    TajimaStep Next(const BYTE rec[3], int& dx, int& dy, CStitchPos& s);
    static bool IsEndMark(const BYTE rec[3]) { return rec[0] == 0 && rec[1] == 0 && rec[2] == 0x8F; }

private:
    int m_nNeedle = 0;
};

// 0..128 as they stand, 129..255 as value - 256.
inline int g_DecodeTbfByte(BYTE b) { return b <= 128 ? (int)b : (int)b - 256; }
