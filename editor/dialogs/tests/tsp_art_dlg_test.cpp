/*
 * Checks the TSP art dialog through its Qt properties and its edits. Fill() sets the properties
 * before show(), which loads the picture and fills the fields. While the lock is on and the
 * picture has loaded, a change to one side recalculates the other. Closing the dialog leaves the
 * results in the same properties.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>

#include "controls/general_edit.h"
#include "dialogs/tsp_art_dlg.h"
#include "tools/tests/tool_test_support.h"

namespace {

CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

// The dialog as the command fills it for a 1200 x 1800 picture at 300 dpi.
void Fill(CImageToTspArtDlg& dlg, const QString& path)
{
    // setProperty() takes the name as a string and quietly creates a dynamic property when the
    // class declares none, so these names must match the declared ones exactly.
    dlg.setProperty("m_strPath", path);
    dlg.setProperty("m_nHorzDpi", 300);
    dlg.setProperty("m_nVertDpi", 300);
    dlg.setProperty("m_nPixelWidth", 1200);
    dlg.setProperty("m_nPixelHeight", 1800);
    // The sides are millimetres from pixels and dpi: 1200 / 300 x 25.4 = 101.6, rounded to 102,
    // and 1800 / 300 x 25.4 = 152.4, rounded to 152.
    dlg.setProperty("m_nWidth", 102);
    dlg.setProperty("m_nHeight", 152);
    dlg.setProperty("m_nContrast", 50);
    dlg.setProperty("m_nWhiteLevel", 255);
    dlg.setProperty("m_dDensity", 1.2);
}

}  // namespace

TEST(TspArtDlg, ShowsThePictureAndKeepsTheProportionsWhileLocked)
{
    tooltest::EnsureApp();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tall.png"));
    // Smaller than the 1200 x 1800 in the properties but with the same 2:3 shape. The pixel label
    // below shows the property values and not the size of this file.
    QImage img(120, 180, QImage::Format_RGB32);
    img.fill(Qt::darkGray);
    ASSERT_TRUE(img.save(path));

    CImageToTspArtDlg dlg;
    Fill(dlg, path);
    dlg.show();
    EXPECT_EQ(dlg.m_bImageLoaded, 1);
    EXPECT_EQ(dlg.m_labelResolution->text(), QStringLiteral("300x300 DPI"));
    EXPECT_EQ(dlg.m_labelPixels->text(), QStringLiteral("1200x1800 Pixels"));
    EXPECT_EQ(dlg.m_editWidth->text(), QStringLiteral("102"));
    EXPECT_EQ(dlg.m_editDensity->text(), QStringLiteral("1.2"));
    EXPECT_FALSE(dlg.m_btnKeepAspect->toolTip().isEmpty());

    // 51 / 102 x 152 = 76, and back.
    dlg.m_editWidth->setText(QStringLiteral("51"));
    EXPECT_EQ(dlg.m_editHeight->text(), QStringLiteral("76"));
    dlg.m_editHeight->setText(QStringLiteral("304"));
    EXPECT_EQ(dlg.m_editWidth->text(), QStringLiteral("204"));
    // Unlocked, each side is its own.
    const QImage locked = dlg.m_btnKeepAspect->icon().pixmap(16, 32).toImage();
    dlg.m_btnKeepAspect->click();
    EXPECT_EQ(dlg.m_bKeepAspect, 0);
    EXPECT_FALSE(dlg.m_btnKeepAspect->isChecked());
    EXPECT_NE(dlg.m_btnKeepAspect->icon().pixmap(16, 32).toImage(), locked);
    dlg.m_editWidth->setText(QStringLiteral("60"));
    // With the lock still on, 60 would have given about 89 here.
    EXPECT_EQ(dlg.m_editHeight->text(), QStringLiteral("304"));

    // Values typed beyond the limits are read at the limits.
    dlg.m_editWidth->setText(QStringLiteral("99999"));
    dlg.m_editContrast->setText(QStringLiteral("0"));
    dlg.m_editWhiteLevel->setText(QStringLiteral("999"));
    dlg.m_editDensity->setText(QStringLiteral("5.5"));
    dlg.accept();
    EXPECT_EQ(dlg.property("m_nWidth").toInt(), 2000);
    EXPECT_EQ(dlg.property("m_nHeight").toInt(), 304);
    EXPECT_EQ(dlg.property("m_nContrast").toInt(), 1);
    EXPECT_EQ(dlg.property("m_nWhiteLevel").toInt(), 256);
    EXPECT_DOUBLE_EQ(dlg.property("m_dDensity").toDouble(), 2.8);
}

TEST(TspArtDlg, APictureThePreviewCannotLoadLeavesTheSidesApart)
{
    tooltest::EnsureApp();
    QTemporaryDir dir;
    CImageToTspArtDlg dlg;
    Fill(dlg, dir.filePath(QStringLiteral("missing.png")));
    dlg.show();
    EXPECT_EQ(dlg.m_bImageLoaded, 0);
    dlg.m_editWidth->setText(QStringLiteral("51"));
    // The lock button was not touched, yet the height stays at 152 instead of following to 76,
    // because no picture was loaded.
    EXPECT_EQ(dlg.m_editHeight->text(), QStringLiteral("152"));
    dlg.reject();
    // The typed width reaches the property even though the dialog was cancelled.
    EXPECT_EQ(dlg.property("m_nWidth").toInt(), 51);
}
