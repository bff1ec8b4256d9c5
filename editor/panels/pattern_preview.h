// Previews of library files in the motif, motif-run and texture panels (and the texture split
// page): a motif's stitches or a repeat pattern's lines fitted into a white bitmap, shown in a
// framed box. The readers here treat a damaged file as one that cannot be read.
#pragma once

#include <QImage>
#include <QWidget>

#include "afx.h"
#include "common/records.h"
#include "common/stitchpos.h"

// The stitches of a motif file; an unreadable or damaged file leaves the list empty and gives 0.
int g_ReadMotifStitches(CList<CStitchPos, CStitchPos>& stitches, const CString& group, const CString& name);
// The lines of a pattern file (the caller deletes them); a damaged file gives 0 and no lines.
int g_ReadPatternLines(CTypedPtrList<CObList, CDefinedSplit*>& lines, const CString& name);
// A tatami pattern file into count and offsets (24); only a fully read file changes them (an older
// file supplies 16 offsets and leaves the rest).
int g_ReadTatamiPattern(int& count, int* offsets, const CString& name);

// The motif drawn into a new white bitmap of width x height: green anti-aliased lines, red rings
// at sequin feeds (extra code 30 or more) but the last stitch. The natural size is the stitches'
// extent in millimetres (0 for none).
QImage g_DrawMotifPreview(CList<CStitchPos, CStitchPos>& stitches, int width, int height, double& naturalWidth,
                          double& naturalHeight);
// The pattern's lines in the shared green pen, closed lines closed. Gives a null image when there
// are no lines.
QImage g_DrawPatternPreview(CTypedPtrList<CObList, CDefinedSplit*>& lines, int width, int height,
                            double& naturalWidth, double& naturalHeight);

// The panels' own pictures: 178-180 the tatami return stitches, 211-213 the texture modes (32 x 32),
// 350 the vertical (9 x 92) and 351 the horizontal (92 x 9) size arrows. A null image otherwise.
QImage g_LoadPanelBitmap(unsigned id);

// A white frame with a light grey border; the preview bitmap at (4, 4) while shown, and with
// arrows the two size arrows right of and below the frame.
class CPreviewFrame : public QWidget {
    Q_OBJECT
public:
    CPreviewFrame(int frameWidth, int frameHeight, bool arrows, QWidget* parent = nullptr);

    // The bitmap size: the frame less 8 pixels each way.
    int PreviewWidth() const { return m_nFrameWidth - 8; }
    int PreviewHeight() const { return m_nFrameHeight - 8; }
    QRect FrameRect() const { return QRect(0, 0, m_nFrameWidth, m_nFrameHeight); }

    QImage m_image;
    bool m_bShowBitmap = true;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nFrameWidth;
    int m_nFrameHeight;
    bool m_bArrows;
};
