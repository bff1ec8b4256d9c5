// Stipple art of a 2000 x 2000 photo-like picture (seeded gradients, soft blobs and noise) at
// 200 x 200 mm, at point densities 1.2 and 2.8. Points of the path and peak resident memory are
// reported beside the time.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <random>

#include "image/stipple_path.h"
#include "model/nrvstyle.h"
#include "primitives/manual_run.h"

namespace {

constexpr int kSide = 2000;

const CString& Picture()
{
    // The directory is static because QTemporaryDir deletes its folder when destroyed, and the
    // returned path must stay valid for later runs.
    static QTemporaryDir dir;
    static const CString path = [] {
        // The fixed seed gives every run with the same standard library the same picture, so times
        // can be compared.
        std::mt19937 rng(2000);
        auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        QImage img(kSide, kSide, QImage::Format_RGB32);
        for (int y = 0; y < kSide; ++y) {
            auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < kSide; ++x) {
                // Grey runs from 40 at the top left to 40 + 149 + 49 = 238 at the bottom right,
                // within a byte without clamping.
                const int g = 40 + (x * 150 / kSide) + (y * 50 / kSide);
                row[x] = qRgb(g, g, g);
            }
        }
        QPainter p(&img);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 40; ++i) {
            const QPointF c(rnd(0, kSide), rnd(0, kSide));
            const int r = rnd(60, 400), g = rnd(0, 255);
            QRadialGradient grad(c, r);
            grad.setColorAt(0, QColor(g, g, g, 220));
            grad.setColorAt(1, QColor(g, g, g, 0));
            p.setBrush(grad);
            p.drawEllipse(c, r, r);
        }
        // The painter has to let go of the image before the second pass writes to its pixels
        // directly.
        p.end();
        for (int y = 0; y < kSide; ++y) {
            auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < kSide; ++x) {
                // Without the clamp, grey 10 with noise -25 would be -15, which qRgb masks to 241,
                // a bright speck in a dark area.
                const int g = std::clamp(qGray(row[x]) + rnd(-25, 25), 0, 255);
                row[x] = qRgb(g, g, g);
            }
        }
        const QString file = QDir(dir.path()).filePath(QStringLiteral("photo.png"));
        img.save(file);
        return CString::FromUtf8(file.toStdString());
    }();
    return path;
}

void BM_StippleArt(benchmark::State& state)
{
    const CString& path = Picture();
    const int old = g_nStippleDensity;
    // The density is a global held in tenths, 12 for 1.2, so the old value is put back after the
    // loop for whatever runs next.
    g_nStippleDensity = (int)state.range(0);
    long long points = 0;
    for (auto _ : state) {
        CNrvStyle style;
        RECT rc;
        style.AddStippleArtPicture(rc, path, kSide, kSide, 50, 255);
        // Reset in each pass, so the counter reports one design's points and not a sum over
        // passes.
        points = 0;
        for (POSITION p = style.m_listObject.GetHeadPosition(); p;)
            if (auto* run = dynamic_cast<CNrvPManualRun*>(style.m_listObject.GetNext(p))) points += run->GetPoints().GetCount();
        benchmark::DoNotOptimize(points);
    }
    g_nStippleDensity = old;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["points"] = (double)points;
    // Linux gives ru_maxrss in kilobytes, as the peak of the whole process. It includes drawing
    // the picture, and the second density can't report less than the first.
    state.counters["peak_rss_MB"] = u.ru_maxrss / 1024.0;
}

}  // namespace

BENCHMARK(BM_StippleArt)->Arg(12)->Arg(28)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
