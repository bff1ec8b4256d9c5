// Stipple art from a picture: the user picks a picture, sets its embroidered size, contrast,
// white level and point density, and the design gets one stipple run centred on the origin.
#include "view/view_stipple_art_cmds.h"

#include <QApplication>
#include <QVariantMap>

#include <algorithm>
#include <memory>

#include "afxmsgbox.h"
#include "afxpath.h"
#include "globals/command_registry.h"
#include "globals/dialog_seam.h"
#include "globals/frame_services.h"
#include "globals/resources.h"
#include "image/picture_file.h"
#include "image/stipple_path.h"
#include "model/nrvstyle.h"
#include "quorith/numbers.h"
#include "records/file_types.h"
#include "view/nrvembview.h"
#include "view/view_file_cmds.h"
#include "view/view_picture_convert_cmds.h"

namespace {

QString Q(const CString& s) { return QString::fromStdString(s.ToUtf8()); }

// The whole dots per inch a file states. Writers store an inch value as dots a metre rounded
// either way (72 dpi as 2835 or 2834), so the nearest whole inch value is the one it came from;
// a picture that states less than one counts as 72, as a placed picture does.
int StatedDpi(int dotsPerMeter)
{
    const int dpi = (int)(dotsPerMeter * 0.0254 + 0.5);
    return dpi < 1 ? 72 : dpi;
}

void OnStippleArtPicture(CNrvEmbView* view)
{
    CNrvStyle* style = view->GetStyle();
    if (!style) return;
    CString path;
    if (!g_PickPictureFile(path, g_strStipplePicturePath)) return;
    // Only what the stipple decoder reads can become stipple art: anything else is refused
    // before the settings are asked for.
    int pixelWidth = 0, pixelHeight = 0;
    if (!ReadStipplePictureSize(path, pixelWidth, pixelHeight)) {
        AfxMessageBox(g_LoadResString(50834), MB_ICONEXCLAMATION);
        return;
    }
    int dpmX = 0, dpmY = 0;
    g_ReadPictureDotsPerMeter(path, dpmX, dpmY);
    const int dpiX = StatedDpi(dpmX), dpiY = StatedDpi(dpmY);
    const int widthMm = (int)g_FloatToInt((double)pixelWidth / dpiX * 25.4);
    const int heightMm = (int)g_FloatToInt((double)pixelHeight / dpiY * 25.4);

    QVariantMap values{{QStringLiteral("m_strPath"), Q(path)},
                       {QStringLiteral("m_nHorzDpi"), dpiX},
                       {QStringLiteral("m_nVertDpi"), dpiY},
                       {QStringLiteral("m_nPixelWidth"), pixelWidth},
                       {QStringLiteral("m_nPixelHeight"), pixelHeight},
                       {QStringLiteral("m_nWidth"), widthMm},
                       {QStringLiteral("m_nHeight"), heightMm},
                       {QStringLiteral("m_nContrast"), 50},
                       {QStringLiteral("m_nWhiteLevel"), g_nStippleWhiteLevel},
                       {QStringLiteral("m_dDensity"), g_nStippleDensity / 10.0}};
    if (g_DialogSeam().DoModal("CImageToTspArtDlg", values, view) != IDOK) return;
    auto value = [&](const char* name) { return values.value(QString::fromLatin1(name)); };
    const int width = std::clamp(value("m_nWidth").toInt(), STIPPLE_MIN_SIZE_MM, STIPPLE_MAX_SIZE_MM);
    const int height = std::clamp(value("m_nHeight").toInt(), STIPPLE_MIN_SIZE_MM, STIPPLE_MAX_SIZE_MM);
    const int contrast = std::clamp(value("m_nContrast").toInt(), STIPPLE_MIN_CONTRAST, STIPPLE_MAX_CONTRAST);
    const int whiteLevel =
        std::clamp(value("m_nWhiteLevel").toInt(), STIPPLE_MIN_WHITE_LEVEL, STIPPLE_MAX_WHITE_LEVEL);
    const double density = std::clamp(value("m_dDensity").toDouble(), STIPPLE_MIN_DENSITY, STIPPLE_MAX_DENSITY);

    g_nStippleWhiteLevel = whiteLevel;
    g_nStippleDensity = (int)g_FloatToInt(density * 10);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RECT rc;
    CConvertProgress progress(view);
    const RECT* made = style->AddStippleArtPicture(rc, path, width * 10, height * 10, contrast, whiteLevel,
                                                   [&](int done, int total) { return progress(done, total); });
    if (!progress.Shown()) QApplication::restoreOverrideCursor();
    if (!made) {
        AfxMessageBox(g_LoadResString(50834), MB_ICONEXCLAMATION);
        return;
    }
    g_InvalidateViewDesignRect(view, rc);
    view->UpdateDesignStatus();
    view->SetObjectListDesign();
}

}  // namespace

void g_RegisterViewStippleArtCommands(CNrvEmbView* view)
{
    CCommandRegistry* reg = g_FrameServices().GetCommands();
    if (!reg) return;
    reg->SetHandler(CCommandRegistry::View, 32096, [view] { OnStippleArtPicture(view); });
}
