// Stitch files of other systems: points with a flag each and, where the file has them, thread
// colours; the conversion of the points into design stitches, and the preview bitmaps.
#pragma once

#include "afx.h"
#include "afxgdi.h"
#include "common/stitchpos.h"

// One point of a foreign file, in the file's units (0.1 mm but for PCS), y downwards, absolute.
struct CMdPoint {
    double x = 0.0;
    double y = 0.0;
    BYTE flag = 0;
    BYTE pad[7] = {0, 0, 0, 0, 0, 0, 0};

    CMdPoint() = default;
    CMdPoint(double px, double py, BYTE f) : x(px), y(py), flag(f) {}
};
static_assert(sizeof(CMdPoint) == 24, "a foreign point is 24 bytes");

enum {
    MD_STITCH = 0,
    MD_JUMP = 1,          // HUS and PEC
    MD_JUMP_TRIM = 2,
    MD_COLOR_CHANGE = 4,  // ends a colour block
    MD_TRIM = 8,          // a trim (EXP: without a move; PEC, XXX, HUS, VIP: with its move): ends a part
    MD_END = 16,          // the end record, where a format keeps it as a point
};

class CMdPointList : public CList<CMdPoint, CMdPoint> {
public:
    CMdPointList() : CList<CMdPoint, CMdPoint>(10) {}
};
typedef CList<COLORREF, COLORREF> CMdColorList;

// Readers of the family take the path in UTF-8 and append to the caller's empty lists: 1 when
// the file was read (also when it held no point), 0 when it cannot be read.
typedef int (*MD_READER)(const char* path, CMdPointList& points);
typedef int (*MD_COLOR_READER)(const char* path, CMdPointList& points, CMdColorList& colours);

// Pens of the previews of formats without colours.
extern const COLORREF PREVIEW_PEN_TABLE[20];

// What a point's flag makes of its design stitch: flags 1 and 2 a jump, flag 8 a jump carrying the
// trim code, flag 16 (the end record) a move; any other flag leaves it as it is.
void g_SetForeignMoveKind(BYTE flag, CStitchPos& s);

// The points as design stitches, 100 design units per file unit, centred on the design origin:
// moves by g_SetForeignMoveKind (an end record where the last point is adds nothing), flag 4 a colour change with the needle counter advanced first
// (1, 2, ..., 19, 0, ...). 1 with the stitches appended to out; 0 (out untouched) without points
// or when the design is wider than MACHINE_SPAN_MAX.
int g_ConvertForeignPoints(const CMdPointList& points, CStitchPosList& out);

// The preview of read points in a new bitmap compatible with dc, the size of rect: one polyline
// per colour block, all blocks fitted into one frame. Without colours (null or empty) the pens
// come from PREVIEW_PEN_TABLE; with colours the blocks take them in turn, from the first again
// when the blocks outnumber them. Null (counts unwritten) without points or for a design wider
// than MACHINE_SPAN_MAX; else *colourCount (with the pen table 1 and one more per colour change,
// with colours the number of the file's colours) and *stitchCount are set. The caller owns the
// bitmap.
CBitmap* g_DrawForeignPreview(const CMdPointList& points, const CMdColorList* colours, CDC* dc, CRect rect,
                              int* colourCount, int* stitchCount);

CBitmap* g_GetExpPreviewBitmap(const CString& path, CDC* dc, CRect rect, int* colourCount, int* stitchCount);
CBitmap* g_GetPcsPreviewBitmap(const CString& path, CDC* dc, CRect rect, int* colourCount, int* stitchCount);
CBitmap* g_Get10oPreviewBitmap(const CString& path, CDC* dc, CRect rect, int* colourCount, int* stitchCount);
CBitmap* g_GetTapPreviewBitmap(const CString& path, CDC* dc, CRect rect, int* colourCount, int* stitchCount);
CBitmap* g_GetJefPreviewBitmap(const CString& path, CDC* dc, CRect rect, int* colourCount, int* stitchCount);
CBitmap* g_GetSewPreviewBitmap(const CString& path, CDC* dc, CRect rect, int* colourCount, int* stitchCount);
CBitmap* g_GetXxxPreviewBitmap(const CString& path, CDC* dc, CRect rect, int* colourCount, int* stitchCount);
