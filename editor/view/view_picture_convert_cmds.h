// The picture conversions of the design view: image to vector and image to stitches. Both pick a
// picture, let the user reduce its colours in a dialog, convert, and zoom to the result; long
// conversions show their progress and can be cancelled.
#pragma once

#include <QElapsedTimer>

#include <memory>

#include "afx.h"

class CNrvEmbView;
class QProgressDialog;
class QWidget;

void g_RegisterViewPictureConvertCommands(CNrvEmbView* view);

// The folder of the last picture chosen by a picture command, kept for the program's run.
extern CString g_strLastImagePath;

// The picture file dialog of the picture commands, opening in the folder of lastPath (the program's
// clip-art folder while it is empty); on OK the path also becomes lastPath.
bool g_PickPictureFile(CString& path, CString& lastPath = g_strLastImagePath);

// A picture beyond the loaders' caps.
constexpr UINT IDS_PICTURE_TOO_LARGE = 61791;

// Whether the picture dialogs can load the picture. A picture too large for the loaders, both
// sides at least 8 pixels, is taken as a copy of one eighth of its sides ("Temp.bmp" in the
// program's folder "Temporarily"), and path becomes the copy's. When neither can be loaded, the
// user is told why (too large, or not a picture that can be read) and no dialog should open.
bool g_PictureOpens(CString& path);

// The progress of a conversion, shown once it has taken half a second; cancel stops it.
class CConvertProgress {
public:
    explicit CConvertProgress(QWidget* parent);
    ~CConvertProgress();
    bool operator()(int done, int total);
    bool Shown() const { return m_pDialog != nullptr; }

private:
    QWidget* m_pParent;
    QElapsedTimer m_clock;
    std::unique_ptr<QProgressDialog> m_pDialog;
};
