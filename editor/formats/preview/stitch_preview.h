// Previews of DST, DSB and DSZ files: the 3-byte records after the 512-byte header decoded into
// absolute points with a kind, their extents and counts, and a line drawing of them. Unlike the
// importers a preview draws jumps and accepts every record; it reads to the end record where
// opening the file stops (to the last whole record when there is none).
#pragma once

#include <vector>

#include <QImage>

#include "afx.h"

// What a record is to the preview. Moves (drawn): STITCH, JUMP and the needle codes; EMPTY and
// END are left out of the drawing; COLOR_CHANGE ends one colour block and starts the next.
enum StitchPreviewKind {
    STITCH_KIND_MOVE = 0,          // a move with no code of its own (DSB, DSZ)
    STITCH_KIND_STITCH = 1,
    STITCH_KIND_EMPTY = 2,
    STITCH_KIND_END = 3,
    STITCH_KIND_CODE_A = 4,        // needle codes without a move: drawn where they stand
    STITCH_KIND_CODE_B = 5,
    STITCH_KIND_COLOR_CHANGE = 6,
    STITCH_KIND_JUMP = 7,
};

enum StitchFileType { STITCH_FILE_NONE = 0, STITCH_FILE_DST, STITCH_FILE_DSB, STITCH_FILE_DSZ };

// One decoded record: position from the first record in 0.1 mm, y upwards.
struct STITCH_POINT {
    int x = 0;
    int y = 0;
    int kind = STITCH_KIND_STITCH;
};

struct STITCH_EXTENT {
    int minX = 0;
    int minY = 0;
    int maxX = 0;
    int maxY = 0;
};

enum {
    STITCH_PREVIEW_PENS = 20,
    STITCH_PREVIEW_MAX_FILE = 64 * 1024 * 1024,  // larger files are not read
};

// The pens of the colour blocks, used in turn: green, blue, red, ...
extern const QRgb g_StitchPreviewPens[STITCH_PREVIEW_PENS];

// The type named by the last three characters of the path, in any case.
StitchFileType g_StitchFileTypeOf(const CString& path);

// The kind and move of one record.
int g_DecodeStitchPreviewRecord(StitchFileType type, const BYTE rec[3], int& dx, int& dy);

// Reads one file and keeps its points until the next Load.
class CStitchPreview {
public:
    // Reads and decodes the file; false (and no points) when it cannot be read, is larger than
    // STITCH_PREVIEW_MAX_FILE or is not one of the three types.
    bool Load(const CString& path);
    // Decodes file bytes already in memory: the records after the header up to the end record
    // opening stops at, whole ones only.
    void Decode(StitchFileType type, const BYTE* data, size_t size);

    const std::vector<STITCH_POINT>& Points() const { return m_points; }
    int RecordCount() const { return (int)m_points.size(); }
    // Smallest and largest x and y over all points, whatever their kind; all 0 without points.
    STITCH_EXTENT Extent() const;
    // Whether there is something to draw: the vertical extent is not 0.
    bool CanDraw() const;

    // Draws the points into a w x h picture on the background, fitted and centred with y up, one
    // pen per colour block. Returns false and leaves out the picture when there is nothing to
    // draw (see CanDraw).
    bool Render(int w, int h, QRgb background, QImage& out);
    // Colour changes met by the last Render; 0 when it drew nothing.
    int ColorChanges() const { return m_nColorChanges; }

private:
    std::vector<STITCH_POINT> m_points;
    int m_nColorChanges = 0;
};
