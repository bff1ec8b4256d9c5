// The lower pane of the workspace bar: two painted tabs, "Image" with the picture of the file
// last clicked in the grid and "Attribute" with its size, counts, path and dates. Every paint
// of the image page reads the file again.
#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QTableWidget;

class CXTabCtrl : public QWidget {
    Q_OBJECT
public:
    enum { TCS_TOP = 1, TCS_BOTTOM = 2 };

    class CTabItem {
    public:
        CTabItem(CXTabCtrl* owner, const QString& caption, int data, const QIcon& icon)
            : m_strCaption(caption), m_nData(data), m_pOwner(owner), m_icon(icon) {}
        QRect GetRect() const;
        void SetIcon(const QIcon& icon) { m_icon = icon; }
        bool HitTest(QPoint point) const { return GetRect().contains(point); }
        // The caption cut with "..." until it fits the width.
        static QString FitText(const QString& caption, const QFontMetrics& fm, int width);
        void DrawText(QPainter& p, QRect rect, bool selected, bool focused) const;
        int DrawIcon(QPainter& p, QRect rect, bool selected) const;
        void DrawBackground(QPainter& p, bool selected) const;
        int GetWidth(const QFontMetrics& fm) const;
        void Draw(QPainter& p, bool selected, bool focused) const;

        QString m_strCaption;
        int m_nData = 0;
        CXTabCtrl* m_pOwner = nullptr;
        QIcon m_icon;
        int m_nWidth = 0;
        int m_nLeft = 0;
    };

    explicit CXTabCtrl(int style = TCS_BOTTOM, QWidget* parent = nullptr);
    ~CXTabCtrl() override;

    CTabItem* GetItem(int index) const;
    int GetTabHeight() const { return (m_nTabStyle & TCS_TOP) ? 22 : 24; }
    int GetTabStyle() const { return m_nTabStyle; }
    int GetCurSel() const { return m_nCurSel; }
    int GetItemCount() const { return (int)m_items.size(); }
    // Width of one tab, or of all for an index out of range, and the tab height.
    QSize GetTabsSize(int index) const;
    bool DeleteItem(int index);
    int InsertItem(const QString& caption, int data = 0, const QIcon& icon = QIcon());
    QRect GetDisplayRect() const;
    int HitTest(QPoint point) const;
    void DistributeWidths(int total, int clientWidth);
    void RecalcLayout();

    // A file chosen in the grid (flag 0), or a new folder listed (any other flag): both pages
    // show it, or nothing.
    void OnFileSelected(const QString& path, int flag);
    // The attribute values of a file: zeros and empty dates for whatever cannot be read.
    void ReadAttributes(const QString& path);

    // Where a thumbnail of the given size is drawn in an area: fitted both ways, centred.
    static QRect ImagePlacement(QSize thumbnail, const QRect& area);
    QRect PreviewArea() const;

    QString CurrentFile() const { return m_strCurrentFile; }
    QTableWidget* AttributeList() const { return m_pList; }
    QFont TabFont() const { return m_font; }

    double m_dWidth = 0.0;
    double m_dHeight = 0.0;
    int m_nColors = 0;
    int m_nStitches = 0;
    QString m_strCreationDate;
    QString m_strLastAccessDate;

Q_SIGNALS:
    void selChanging();
    void selChange();
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnClick();
    void PaintPreview(QPainter& p);

    std::vector<std::unique_ptr<CTabItem>> m_items;
    QTableWidget* m_pList = nullptr;
    QString m_strCurrentFile;
    int m_nThumbWidth = -1;
    int m_nThumbHeight = -1;
    int m_nCurSel = -1;
    int m_nTabStyle = TCS_BOTTOM;
    QFont m_font;
};
