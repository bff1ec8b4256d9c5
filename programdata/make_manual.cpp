// Writes the user manual as a PDF from its Markdown source, with the pictures the source names
// taken from the source's folder and fitted to the page width, and the table of the default
// shortcut keys made from the editor's own table in place of its marker line.
//   nrv_make_manual <source.md> <output.pdf>
#include <QFile>
#include <QFont>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "manual_shortcuts.h"

namespace {

// Text units of the document: pixels at the screen's nominal 96 per inch, which the layout scales
// to the writer's resolution.
constexpr double kUnitsPerInch = 96.0;
// The margin the document's printing keeps on every side of a page: 2 cm.
constexpr double kPrintMarginInch = 2.0 / 2.54;

// Sets each picture's size: its own, or the text width at its proportions when wider. False when
// a picture cannot be read.
bool FitPictures(QTextDocument& doc, const QString& folder, double textWidth)
{
    struct Found {
        int position;
        int length;
        QTextImageFormat format;
    };
    std::vector<Found> pictures;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().isImageFormat())
                pictures.push_back({f.position(), f.length(), f.charFormat().toImageFormat()});
        }
    bool ok = true;
    for (Found& p : pictures) {
        const QString path = folder + QLatin1Char('/') + p.format.name();
        const QSize size = QImageReader(path).size();
        if (!size.isValid()) {
            std::fprintf(stderr, "nrv_make_manual: cannot read the picture %s\n", qPrintable(path));
            ok = false;
            continue;
        }
        const double w = std::min<double>(size.width(), textWidth);
        p.format.setWidth(w);
        p.format.setHeight(w * size.height() / size.width());
        QTextCursor cursor(&doc);
        cursor.setPosition(p.position);
        cursor.setPosition(p.position + p.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(p.format);
    }
    return ok;
}

// Tables with thin rules and some room in their cells.
void RuleTables(QTextFrame* frame)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            QTextTableFormat f = table->format();
            f.setBorder(0.5);
            f.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            f.setBorderCollapse(true);
            f.setCellPadding(4);
            f.setCellSpacing(0);
            f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
            table->setFormat(f);
        }
        RuleTables(child);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: nrv_make_manual <source.md> <output.pdf>\n");
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "nrv_make_manual: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString folder = QFileInfo(source).absolutePath();

    QFile::remove(output);
    {
        QPdfWriter writer(output);
        writer.setTitle(QStringLiteral("NorvaneDraw User Manual"));
        writer.setCreator(QStringLiteral("NorvaneDraw"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                         QPageLayout::Millimeter));
        QTextDocument doc;
        QFont font = doc.defaultFont();
        font.setPointSizeF(10);
        doc.setDefaultFont(font);
        // Pictures are named relative to the source; printing reads them through this.
        doc.setMetaInformation(QTextDocument::DocumentUrl, QUrl::fromLocalFile(folder + QLatin1Char('/')).toString());
        QString markdown = QString::fromUtf8(in.readAll());
        const QString marker = QString::fromLatin1(kShortcutTableMarker);
        if (!markdown.contains(marker)) {
            std::fprintf(stderr, "nrv_make_manual: %s has no line %s\n", argv[1], kShortcutTableMarker);
            return 1;
        }
        markdown.replace(marker, g_DefaultShortcutTableMarkdown());
        doc.setMarkdown(markdown);
        const double textWidth =
            (writer.pageLayout().paintRect(QPageLayout::Inch).width() - 2 * kPrintMarginInch) * kUnitsPerInch -
            2 * doc.documentMargin();
        if (!FitPictures(doc, folder, textWidth)) return 1;
        RuleTables(doc.rootFrame());
        doc.print(&writer);
    }
    // The writer says nothing of a failed write: look at what it left.
    if (QFileInfo(output).size() == 0) {
        std::fprintf(stderr, "nrv_make_manual: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
