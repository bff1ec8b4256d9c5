// Writes the starter content of the program folder into the folder given, through the program's
// own writers: the factory parameter files of "cfgpara", motifs, repeat patterns, frames, tatami
// patterns, thread lists, the factory shortcut table, and the program's icon. Every shape is
// computed here, so each build writes the same bytes.
//   nrv_make_program_data <folder> [thread list source ...]
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "afxfile.h"
#include "afxpath.h"
#include "common/params/sequin_bead_info.h"
#include "dialogs/threads/color_thread_dlg.h"
#include "fendral/libraryfiles.h"
#include "model/grid_settings_file.h"
#include "model/nrvstyle.h"
#include "params/param_archives.h"
#include "records/hotkeys.h"

namespace {

struct Pt {
    double x, y;
};

constexpr double kPi = 3.14159265358979323846;
int g_failures = 0;

void Check(bool ok, const char* what)
{
    if (ok) return;
    std::fprintf(stderr, "nrv_make_program_data: cannot write %s\n", what);
    ++g_failures;
}

CString C(const QString& s) { return CString::FromUtf8(s.toStdString()); }

// A closed polygon of n corners on an ellipse, the first at angle start (radians).
std::vector<Pt> Ellipse(int n, double rx, double ry, double start = 0)
{
    std::vector<Pt> out;
    for (int i = 0; i < n; ++i) {
        const double a = start + 2 * kPi * i / n;
        out.push_back({rx * std::cos(a), ry * std::sin(a)});
    }
    return out;
}

std::vector<Pt> Closed(std::vector<Pt> p)
{
    if (!p.empty()) p.push_back(p.front());
    return p;
}

// ---- motifs ---------------------------------------------------------------------------------------

// A run through the points with stitches no longer than step (design units), as a motif is sewn.
CList<CStitchPos, CStitchPos> Run(const std::vector<Pt>& path, double step = 120)
{
    CList<CStitchPos, CStitchPos> out;
    auto add = [&](double x, double y) {
        CStitchPos s((int)std::lround(DESIGN_ORIGIN + x), (int)std::lround(DESIGN_ORIGIN + y));
        out.AddTail(s);
    };
    if (path.empty()) return out;
    add(path[0].x, path[0].y);
    for (size_t i = 1; i < path.size(); ++i) {
        const Pt a = path[i - 1], b = path[i];
        const int n = std::max(1, (int)std::ceil(std::hypot(b.x - a.x, b.y - a.y) / step));
        for (int k = 1; k <= n; ++k) add(a.x + (b.x - a.x) * k / n, a.y + (b.y - a.y) * k / n);
    }
    return out;
}

void WriteMotifs()
{
    Check(g_CreateMotifFolder(L"default") == 1, "the motif folder \"default\"");
    struct Motif {
        const wchar_t* name;
        std::vector<Pt> path;
    };
    std::vector<Motif> motifs;
    // A diamond.
    motifs.push_back({L"motif001", Closed({{0, -450}, {400, 0}, {0, 450}, {-400, 0}})});
    // A five-pointed star.
    {
        std::vector<Pt> star;
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 180 : 450, a = -kPi / 2 + kPi * i / 5;
            star.push_back({r * std::cos(a), r * std::sin(a)});
        }
        motifs.push_back({L"motif002", Closed(star)});
    }
    // A four-petal flower: r = |cos 2a|.
    {
        std::vector<Pt> flower;
        for (int i = 0; i <= 96; ++i) {
            const double a = 2 * kPi * i / 96, r = 450 * std::fabs(std::cos(2 * a));
            flower.push_back({r * std::cos(a), r * std::sin(a)});
        }
        motifs.push_back({L"motif003", flower});
    }
    // A wave of one period.
    {
        std::vector<Pt> wave;
        for (int i = 0; i <= 24; ++i) wave.push_back({-500 + 1000.0 * i / 24, 300 * std::sin(2 * kPi * i / 24)});
        motifs.push_back({L"motif004", wave});
    }
    // A ring.
    motifs.push_back({L"motif005", Closed(Ellipse(36, 400, 400))});
    for (Motif& m : motifs) {
        CList<CStitchPos, CStitchPos> stitches = Run(m.path);
        Check(g_CreateMotifFile(stitches, L"default", m.name) == 1, "a motif");
    }
}

// ---- repeat patterns and frames ----------------------------------------------------------------

CDefinedSplit* Line(const std::vector<Pt>& points, bool closed, double scale = 1)
{
    auto* s = new CDefinedSplit;
    for (const Pt& p : points)
        s->m_listPoint.AddTail(CTPoint((int)std::lround(DESIGN_ORIGIN + p.x * scale),
                                       (int)std::lround(DESIGN_ORIGIN + p.y * scale)));
    s->m_bClosed = closed ? 1 : 0;
    return s;
}

void Write(CDefinedSplitList& lines, const wchar_t* name, bool pattern)
{
    const int made = pattern ? g_CreatePatternFile(lines, name) : g_CreateFrameFile(lines, name);
    Check(made == 1, pattern ? "a repeat pattern" : "a frame");
    while (!lines.IsEmpty()) delete lines.RemoveHead();
}

void WritePatterns()
{
    // Lines in a cell of 600 by 600 (the factory pattern size).
    CDefinedSplitList l;
    // "Arrow", the factory choice: a shaft and an open head.
    l.AddTail(Line({{-220, 0}, {220, 0}}, false));
    l.AddTail(Line({{60, -160}, {220, 0}, {60, 160}}, false));
    Write(l, L"Arrow", true);
    l.AddTail(Line({{0, -280}, {280, 0}, {0, 280}, {-280, 0}}, true));
    Write(l, L"Diamond", true);
    {
        std::vector<Pt> wave;
        for (int i = 0; i <= 24; ++i) wave.push_back({-300 + 600.0 * i / 24, 120 * std::sin(2 * kPi * i / 24)});
        l.AddTail(Line(wave, false));
    }
    Write(l, L"Wave", true);
    {
        std::vector<Pt> scale;
        for (int i = 0; i <= 18; ++i) {
            const double a = kPi * i / 18;
            scale.push_back({-280 * std::cos(a), -220 * std::sin(a) + 140});
        }
        l.AddTail(Line(scale, false));
    }
    Write(l, L"Scale", true);
    l.AddTail(Line({{-280, -280}, {280, 280}}, false));
    l.AddTail(Line({{-280, 280}, {280, -280}}, false));
    Write(l, L"Cross", true);
}

void WriteFrames()
{
    // Closed outlines of about 80 mm.
    CDefinedSplitList l;
    l.AddTail(Line({{-4000, -3000}, {4000, -3000}, {4000, 3000}, {-4000, 3000}}, true));
    Write(l, L"Rectangle", false);
    l.AddTail(Line(Ellipse(72, 4000, 3000), true));
    Write(l, L"Oval", false);
    l.AddTail(Line(Ellipse(8, 4000, 4000, kPi / 8), true));
    Write(l, L"Octagon", false);
    {
        std::vector<Pt> scallop;
        for (int i = 0; i < 240; ++i) {
            const double a = 2 * kPi * i / 240, r = 3700 + 300 * std::fabs(std::sin(6 * a));
            scallop.push_back({r * std::cos(a), r * std::sin(a)});
        }
        l.AddTail(Line(scallop, true));
    }
    Write(l, L"Scallop", false);
}

// ---- tatami patterns --------------------------------------------------------------------------

void WriteTatami()
{
    struct Tatami {
        const wchar_t* name;
        std::vector<int> offsets;  // percent of the stitch length, one per row
    };
    const std::vector<Tatami> all = {
        {L"Brick", {0, 50}},
        {L"Third", {0, 33, 67}},
        {L"Step", {0, 25, 50, 75}},
        {L"Wave", {0, 20, 40, 60, 40, 20}},
    };
    for (const Tatami& t : all) {
        int offsets[24] = {};
        for (size_t i = 0; i < t.offsets.size(); ++i) offsets[i] = t.offsets[i];
        Check(g_CreateTatamiFile((int)t.offsets.size(), offsets, t.name) == 1, "a tatami pattern");
    }
}

// ---- parameter files --------------------------------------------------------------------------

template <class Info>
bool WriteTable(const wchar_t* name, Info* table, bool (*serialize)(CArchive&, Info*))
{
    CAtomicFile file;
    if (!file.Open(g_GetParamFilePath(name), CFile::modeCreate | CFile::modeWrite)) return false;
    try {
        CArchive ar(&file, CArchive::store);
        serialize(ar, table);
        ar.Close();
        file.Close();
        return true;
    } catch (CException* e) {
        e->Delete();
    }
    file.Abort();
    return false;
}

void WriteParameterFiles()
{
    // The template: the factory records, as the property bar's Save writes them.
    const ParamFileSave saved = g_SaveStitchDefaults([] { return true; },
                                                     [](STITCH_DEFAULTS&, STITCH_DEFAULTS_DATA&) {});
    Check(saved == ParamFileSave::Written, "stitchpara.ini");
    CNrvStyle style;  // a new design's settings
    Check(style.SaveDisplaySettings(), "showpara.ini");
    Check(g_SaveGridSettings(style.m_nGridSpaceX, style.m_nGridSpaceY), "gridpara.ini");
    Check(CNrvStyle::SaveMachineSettings(style.m_bMachOutputTrim, style.m_nMachJumpTrim, style.m_bMachReturnStart,
                                         style.m_nMachMaxStitch, style.m_nMachMinStitch, style.m_nMachMaxJump),
          "machpara.ini");
    CSequinInfo sequins[SEQUIN_DEVICE_COUNT];
    SetDefaultSequinTable(sequins);
    Check(WriteTable(L"sequinpara.ini", sequins, &SerializeSequinTable), "sequinpara.ini");
    CBeadInfo beads[SEQUIN_DEVICE_COUNT];
    SetDefaultBeadTable(beads);
    Check(WriteTable(L"beadpara.ini", beads, &SerializeBeadTable), "beadpara.ini");
}

// ---- thread lists and shortcuts ------------------------------------------------------------------

// A source line is "code;RRGGBB;name"; "#" starts a comment line.
void WriteThreadList(const QString& source, const QString& folder)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        Check(false, "a thread list (its source cannot be read)");
        return;
    }
    std::vector<COLORWAY_PARA> table(THREAD_LIST_ENTRIES);
    int count = 0;
    QTextStream text(&in);
    while (!text.atEnd()) {
        const QString line = text.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList f = line.split(QLatin1Char(';'));
        bool ok = f.size() == 3 && f[1].size() == 6 && count < THREAD_LIST_ENTRIES;
        const uint rgb = ok ? f[1].toUInt(&ok, 16) : 0;
        if (!ok) {
            Check(false, "a thread list (a line is not code;RRGGBB;name)");
            return;
        }
        COLORWAY_PARA& t = table[count];
        t.Number = count;
        std::strncpy(t.Code, f[0].trimmed().toLatin1().constData(), sizeof t.Code - 1);
        std::strncpy(t.Brand, "Norvane", sizeof t.Brand - 1);
        std::strncpy(t.Explain, f[2].trimmed().toLatin1().constData(), sizeof t.Explain - 1);
        t.Color = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        ++count;
    }
    if (count == 0) {
        Check(false, "a thread list (its source holds no thread)");
        return;
    }
    const std::vector<BYTE> bytes = g_FormatThreadList(table.data(), count);
    QFile out(folder + QFileInfo(source).completeBaseName() + QStringLiteral(".TLB"));
    Check(out.open(QIODevice::WriteOnly) && out.write((const char*)bytes.data(), (qint64)bytes.size()) ==
                                                 (qint64)bytes.size(),
          "a thread list");
}

// ---- the icon -----------------------------------------------------------------------------------

// A hoop with a few satin stitches and a needle, drawn from shapes only.
bool WriteIcon(const QString& path)
{
    QImage image(256, 256, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1E, 0x5A, 0xB4));
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 44, 44);
    p.setBrush(QColor(0xF0, 0xDC, 0xB4));
    p.drawEllipse(QPointF(128, 128), 92, 92);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x8C, 0x5A, 0x32), 12));
    p.drawEllipse(QPointF(128, 128), 92, 92);
    QPen thread(QColor(0xD2, 0x14, 0x2D), 9, Qt::SolidLine, Qt::RoundCap);
    p.setPen(thread);
    for (int i = 0; i < 7; ++i) {
        const double x = 78 + i * 16;
        p.drawLine(QPointF(x, 96 + (i % 2) * 8), QPointF(x + 12, 168 - (i % 2) * 8));
    }
    p.setPen(QPen(QColor(0x6E, 0x6E, 0x6E), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(70, 206), QPointF(206, 60));
    p.setBrush(QColor(0xFF, 0xFF, 0xFF));
    p.setPen(QPen(QColor(0x6E, 0x6E, 0x6E), 3));
    p.drawEllipse(QPointF(196, 71), 6, 3);
    p.end();
    return image.save(path, "PNG");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: nrv_make_program_data <folder> [thread list source ...]\n");
        return 2;
    }
    // The design model is a GUI object; no screen is needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString root = QDir::cleanPath(QString::fromLocal8Bit(argv[1])) + QLatin1Char('/');
    // A fresh tree each time, so nothing that left the sources stays behind.
    QDir(root).removeRecursively();
    for (const char* folder : {"cfgpara", "letter", "theme", "pattern", "Frame", "Tatami", "ThreadLib", "ShortCutLib"})
        Check(QDir().mkpath(root + QLatin1String(folder)), folder);
    AfxSetProgramFolderOverride(C(root));

    WriteParameterFiles();
    // The editor's writers save into the user's own folder; what ships lies in the program folder.
    {
        const QString own = QString::fromStdString(AfxGetUserFolder(AFX_USER_CONFIG, L"NorvaneDraw", false).ToUtf8()) +
                            QStringLiteral("cfgpara/");
        for (const QString& name : QDir(own).entryList(QDir::Files)) {
            const QString to = root + QStringLiteral("cfgpara/") + name;
            QFile::remove(to);
            Check(QFile::rename(own + name, to), "a parameter file");
        }
    }
    WriteMotifs();
    WritePatterns();
    WriteFrames();
    WriteTatami();
    for (int i = 2; i < argc; ++i) WriteThreadList(QString::fromLocal8Bit(argv[i]), root + QStringLiteral("ThreadLib/"));
    {
        CSysHotKey shortcuts;  // the factory table
        Check(shortcuts.SaveFile(C(root + QStringLiteral("ShortCutLib/Default.SHT"))) == TRUE, "the shortcut file");
    }
    Check(WriteIcon(root + QStringLiteral("Norvane-Studio Quindo.png")), "the icon");
    // The writers' own user folders (see above) are not part of the program folder.
    QDir(root + QStringLiteral("user")).removeRecursively();
    return g_failures ? 1 : 0;
}
