// The browser's grid over a folder of 1,000 native designs and 100 DST files: the first full
// screen of cells painted with an empty cache, the same screen repainted from the cache, and a
// plain read of the bytes of the files that screen shows, and the first screen's pictures read
// without painting. Goals: the first screen within twice the plain read, the cached repaint
// under 16 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

#include "afx.h"
#include "formats/preview/design_head.h"
#include "vistrelapp.h"
#include "vistrelview.h"

namespace {

constexpr int kDesigns = 1000;
constexpr int kDstFiles = 100;

QByteArray NativeDesign(int seed)
{
    QImage thumb(220, 220, QImage::Format_RGB32);
    for (int y = 0; y < 220; ++y)
        for (int x = 0; x < 220; ++x) thumb.setPixel(x, y, qRgb((x + seed) & 255, (y * 3) & 255, (x ^ y) & 255));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << 110 << CString(L"NVD") << (int)DESIGN_HEAD_VERSION;
        CDesignInfo info;
        info.m_nStitches = 1000 + seed;
        info.m_nColors = 3;
        info.m_nHeight = 50000;
        info.m_nWidth = 60000;
        g_SerializeDesignInfo(ar, info, DESIGN_HEAD_VERSION);
        ar << 220 * 220 * 4 << 220 << 220;
        for (int y = 0; y < 220; ++y)
            for (int x = 0; x < 220; ++x) {
                const QRgb c = thumb.pixel(x, y);
                ar << (BYTE)qBlue(c) << (BYTE)qGreen(c) << (BYTE)qRed(c) << (BYTE)0;
            }
        ar.Close();
    }
    return QByteArray(reinterpret_cast<const char*>(file.Data().data()), (qsizetype)file.Data().size());
}

// 5,000 records: a zigzag in ten colour blocks.
QByteArray DstDesign()
{
    QByteArray bytes(512, ' ');
    for (int i = 0; i < 5000; ++i) {
        if (i % 500 == 499) {
            bytes.append('\0').append('\0').append((char)0xC3);
        } else {
            const char b1 = (char)((i % 2 ? 0x20 : 0x10) | 0x01);
            bytes.append(b1).append('\0').append((char)0x03);
        }
    }
    return bytes;
}

struct Setup {
    QTemporaryDir dir;
    std::unique_ptr<CVistrelView> view;
    QStringList screenFiles;

    Setup()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_browser_thumbnails";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
        for (int i = 0; i < kDesigns; ++i) {
            QFile f(dir.filePath(QStringLiteral("design%1.nvd").arg(i, 4, 10, QLatin1Char('0'))));
            f.open(QIODevice::WriteOnly);
            f.write(NativeDesign(i));
        }
        const QByteArray dst = DstDesign();
        for (int i = 0; i < kDstFiles; ++i) {
            QFile f(dir.filePath(QStringLiteral("machine%1.dst").arg(i, 3, 10, QLatin1Char('0'))));
            f.open(QIODevice::WriteOnly);
            f.write(dst);
        }
        CVistrelApp::m_nShowWidth = 120;
        CVistrelApp::m_nShowHeight = 120;
        CVistrelApp::m_bShowInformation = 1;
        g_nInfoHeight = 90;
        view = std::make_unique<CVistrelView>();
        view->setFrameShape(QFrame::NoFrame);
        view->resize(1280, 1000);
        view->show();
        view->OnFolderChanged(dir.path());
        // The cells that touch the first screen.
        const int visible = view->Columns() * ((1000 + view->PitchHeight() - 1) / view->PitchHeight());
        for (int k = 0; k < visible && k < view->FileNames().size(); ++k) screenFiles << view->FilePath(k);
    }
};

Setup& Shared()
{
    static Setup setup;
    return setup;
}

void BM_FirstScreen(benchmark::State& state)
{
    Setup& s = Shared();
    QImage out(s.view->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        s.view->Cache().Clear();
        s.view->viewport()->render(&out);
    }
    state.counters["cells"] = (double)s.screenFiles.size();
}
BENCHMARK(BM_FirstScreen)->Unit(benchmark::kMillisecond);

// The pictures of the first screen read into an empty cache without painting: the reading and
// decoding part of the first screen, against the plain read below.
void BM_FirstScreenPicturesOnly(benchmark::State& state)
{
    Setup& s = Shared();
    const QSize area(CVistrelApp::m_nShowWidth - 16, CVistrelApp::m_nShowHeight - 12);
    for (auto _ : state) {
        s.view->Cache().Clear();
        for (const QString& path : s.screenFiles) {
            const CELL_FILE file = g_CellFileStatus(path);
            benchmark::DoNotOptimize(s.view->Cache().Get(path, file.size, file.modifiedMs, area));
        }
    }
}
BENCHMARK(BM_FirstScreenPicturesOnly)->Unit(benchmark::kMillisecond);

void BM_CachedRepaint(benchmark::State& state)
{
    Setup& s = Shared();
    QImage out(s.view->viewport()->size(), QImage::Format_RGB32);
    s.view->viewport()->render(&out);
    for (auto _ : state) s.view->viewport()->render(&out);
}
BENCHMARK(BM_CachedRepaint)->Unit(benchmark::kMillisecond);

void BM_PlainReadOfTheScreen(benchmark::State& state)
{
    Setup& s = Shared();
    for (auto _ : state) {
        qint64 total = 0;
        for (const QString& path : s.screenFiles) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            total += f.readAll().size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_PlainReadOfTheScreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
