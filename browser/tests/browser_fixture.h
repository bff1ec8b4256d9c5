// What the browser's tests share: one application, a temporary folder with a settings store of
// its own, and design files written through the native archive code and as DST records.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "afx.h"
#include "formats/preview/design_head.h"
#include "vistrelapp.h"

inline void EnsureApp()
{
    if (QApplication::instance()) return;
    static int argc = 1;
    static char name[] = "browser_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A native design head as the editor's writer stores it: file version, tag, header version, the
// statistics and the thumbnail as B, G, R, 0 rows. Version 0 has three sequin counts fewer;
// unknown versions write no statistics.
inline QByteArray DesignHead(int version, const QImage& thumbnail, int stitches, int colours, int height, int width)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << 110 << CString(L"NVD") << version;
        if (version == 1 || version == DESIGN_HEAD_VERSION) {
            CDesignInfo info;
            info.m_strDesignName = L"Rose";
            info.m_nStitches = stitches;
            info.m_nColors = colours;
            info.m_nHeight = height;
            info.m_nWidth = width;
            g_SerializeDesignInfo(ar, info, version);
        } else if (version == 0) {
            // The writer of today stores the current layout only.
            ar << CString(L"Rose") << CString(L"1.00") << CString(L"Tajima");
            ar << stitches << 2 << colours << 0 << 0 << 0;
            ar << 1.5 << 2.5;
            for (int i = 0; i < 4; ++i) ar << i;
            for (int i = 0; i < 8; ++i) ar << 100 + i;
            ar << height << width;
        }
        ar << thumbnail.width() * thumbnail.height() * 4 << thumbnail.width() << thumbnail.height();
        for (int y = 0; y < thumbnail.height(); ++y)
            for (int x = 0; x < thumbnail.width(); ++x) {
                const QRgb c = thumbnail.pixel(x, y);
                ar << (BYTE)qBlue(c) << (BYTE)qGreen(c) << (BYTE)qRed(c) << (BYTE)0;
            }
        ar.Close();
    }
    return QByteArray(reinterpret_cast<const char*>(file.Data().data()), (qsizetype)file.Data().size());
}

// A 220 x 220 thumbnail in four quadrants: red, green, blue, yellow.
inline QImage QuadrantThumbnail(int side = 220)
{
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool right = x >= side / 2, low = y >= side / 2;
            image.setPixel(x, y, !low ? (right ? qRgb(0, 200, 0) : qRgb(200, 0, 0)) : (right ? qRgb(230, 230, 0) : qRgb(0, 0, 200)));
        }
    return image;
}

// A DST file: a 512-byte header of blanks and the records.
inline QByteArray DstFile(const std::vector<std::array<unsigned char, 3>>& records)
{
    QByteArray bytes(512, ' ');
    for (const auto& r : records) bytes.append((char)r[0]).append((char)r[1]).append((char)r[2]);
    return bytes;
}

// Three colour blocks of five records each: up and right by 9, right by 9, down by 9, with two
// colour changes and the end code: 8.1 mm wide (from the first point), 4.5 mm high.
inline QByteArray ThreeColourDst()
{
    std::vector<std::array<unsigned char, 3>> r;
    for (int i = 0; i < 5; ++i) r.push_back({0x24, 0x00, 0x03});
    r.push_back({0x00, 0x00, 0xC3});
    for (int i = 0; i < 5; ++i) r.push_back({0x04, 0x00, 0x03});
    r.push_back({0x00, 0x00, 0xC3});
    for (int i = 0; i < 5; ++i) r.push_back({0x10, 0x00, 0x03});
    r.push_back({0x00, 0x00, 0xF3});
    return DstFile(r);
}

// A temporary folder, the settings store kept inside it, and the display settings at their
// first-start values.
class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureApp();
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(m_dir.filePath(QStringLiteral("config")));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.filePath(QStringLiteral("config")));
        QDir().mkpath(Folder());
        CVistrelApp::m_nShowWidth = 120;
        CVistrelApp::m_nShowHeight = 120;
        CVistrelApp::m_bShowInformation = 1;
        g_nInfoHeight = 90;
    }
    QString Folder() const { return m_dir.filePath(QStringLiteral("designs")); }
    QString Path(const QString& name) const { return QDir(Folder()).filePath(name); }
    void Write(const QString& name, const QByteArray& bytes) { WriteBytes(Path(name), bytes); }

    QTemporaryDir m_dir;
};
