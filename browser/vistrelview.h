// The browser's only view: a scrolling grid of cells, one per design file of the current
// folder, each a picture and a text part. Painting goes through a back buffer and draws only the
// cells in the repaint area; the pictures come from the preview cache.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QStringList>

#include <vector>

#include "cell_preview.h"

class CBufferWriter;
class QFileInfo;
class QMenu;
class QPainter;
class QPrinter;

enum {
    ID_VIEW_NVD = 32900,
    ID_VIEW_DST = 32901,
    ID_VIEW_DSB = 32902,
    ID_VIEW_DSZ = 32903,
    ID_SET_DISPLAY_SIZE = 32904,
    ID_SHOW_INFORMATION = 32905,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_DIRECT = 57608,
    ID_FILE_PRINT_PREVIEW = 57609,
};

class CVistrelView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CVistrelView(QWidget* parent = nullptr);
    ~CVistrelView() override;

    // A new folder from the tree: lists it and clears the tab pages.
    void OnFolderChanged(const QString& folder);
    // After a kind toggle: every name the search returns, without the extension test.
    void RescanFolder();
    void UpdateLayout();

    // The menu commands of the view by id.
    void OnCommand(int id);
    bool IsCommandChecked(int id) const;
    void OnDisplaySize();
    void OnShowInformation();

    // The cell under a point of the viewport; -1 outside every cell.
    int HitTestCell(QPoint point) const;
    // Selects the cell under the point (a point outside keeps the selection) and tells the tab
    // pages; true when a file is selected afterwards.
    bool SelectAt(QPoint point);
    // Hands the design to the editor: the running one through its socket, else a new one
    // started from `editorFolder` (this program's folder when empty). False (after a message)
    // when neither worked.
    static bool OpenInEditor(const QString& path, const QString& editorFolder = QString());
    // The fixed context menu of a design file or a folder.
    static QMenu* MakeContextMenu(const QString& path, bool isFolder, QWidget* parent);

    // Printing, one page of cells after another, on a device of the given size in pixels.
    void BeginPrinting(int pageWidth, int pageHeight);
    int PageCount() const { return m_nPageCount; }
    int CellsPerPage() const { return m_nCellsPerPage; }
    void PrintPage(QPainter& painter, int page);
    void EndPrinting() { m_bPrinting = false; }
    // Every page of the grid on the printer, at its page size.
    void PrintTo(QPrinter& printer);
    void OnFilePrint();
    void OnFilePrintPreview();

    QString Folder() const { return m_strFolder; }
    const QStringList& FileNames() const { return m_fileNames; }
    QString FilePath(int index) const;
    int Rows() const { return m_nRows; }
    int Columns() const { return m_nColumns; }
    int Selected() const { return m_nSelected; }
    int PitchHeight() const;
    // What the cell of a file shows under its picture, read as a paint reads it.
    PREVIEW_INFO CellInfo(int index);
    // The six information lines of a cell; `lead` is the printed pages' leading blank.
    static QStringList InfoLines(const QString& name, const QFileInfo& file, const PREVIEW_INFO& info, const QString& lead);
    static QStringList InfoLines(const QString& name, const QString& readDate, const PREVIEW_INFO& info, const QString& lead);
    // One line of a cell's text: drawn as a left-top single-line drawText into `rect` draws
    // it, laid out once in the cache.
    static void DrawCellLine(QPainter& p, const QRect& rect, const QString& line, CPreviewCache& cache);
    // The lines of a cell, each drawn as DrawCellLine draws it into `first` moved down by its
    // height per line; those the cache's glyph table stands for go to the painter together, or,
    // given the buffer the painter draws on (same cut and scroll offset), straight into it.
    static void DrawCellLines(QPainter& p, const QStringList& lines, const QRect& first, CPreviewCache& cache,
                              const CBufferWriter* buffer = nullptr);
    // The name as a cell shows it: cut to 8 characters and "..." when `width` is no wider.
    static QString CellName(const QString& name, const QFont& font, int width, CPreviewCache& cache);
    const QImage& BackBuffer() const { return m_backBuffer; }
    CPreviewCache& Cache() { return m_cache; }

    bool m_bShowKind[4] = {true, true, true, true};  // native, DST, DSB, DSZ

Q_SIGNALS:
    // flag 0: a file was chosen; 1: a new folder was listed (path empty).
    void fileSelected(const QString& path, int flag);
    void titleChanged(const QString& title);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void ListFolder(bool testExtension);
    QRect CellRect(int index) const;  // hit rectangle in document coordinates
    // Parts of the repaint area (viewport coordinates) that the cells drawn there paint whole.
    std::vector<QRect> CoveredInsides(const QRect& clip, int offset) const;
    // One status of the file serves the picture and the date of a cell.
    void DrawCellPreview(const CBufferWriter& buffer, QPainter& p, const QRect& rect, const CELL_FILE& file,
                         PREVIEW_INFO& info, bool selected);
    void DrawCellText(const CBufferWriter& buffer, QPainter& p, const QRect& rect, const QString& name,
                      const CELL_FILE& file, const PREVIEW_INFO& info, bool selected);
    void PrintCellPreview(QPainter& p, const QRect& rect, const QString& path, PREVIEW_INFO& info);
    void PrintCellText(QPainter& p, const QRect& rect, const QString& name, const QString& path,
                       const PREVIEW_INFO& info);
    void InvalidateCell(int index);

    QStringList m_fileNames;
    QString m_strFolder;
    int m_nRows = 0;
    int m_nColumns = 0;
    int m_nSelected = -1;
    QImage m_backBuffer;
    int m_nTotalHeight = 0;
    CPreviewCache m_cache;

    // The print job, in printer pixels.
    int m_nPageWidth = 0, m_nPageHeight = 0;
    int m_nPrintRows = 0, m_nPrintColumns = 0, m_nCellsPerPage = 0, m_nPrintFiles = 0, m_nLeftMargin = 0;
    int m_nPageCount = 0;
    bool m_bPrinting = false;
    double m_dScale = 1.0;
    int m_nLineHeight = 0, m_nGap = 0, m_nCellWidth = 0, m_nPictureHeight = 0, m_nTextHeight = 0;
};
