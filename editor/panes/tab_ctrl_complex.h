// The property bar's tab strip: one page per tab, only the chosen one shown. Tabs carry a picture
// and the caption as tooltip; under the Arabic interface they carry the caption as text and no
// picture.
#pragma once

#include <QTabWidget>

class CTabCtrlComplex : public QTabWidget {
    Q_OBJECT
public:
    explicit CTabCtrlComplex(QWidget* parent = nullptr);
    ~CTabCtrlComplex() override;

    // Adds the page under a new tab and answers the tab's position. The first page added shows,
    // later ones stay hidden until chosen. The page scrolls when the strip is lower than it.
    int AddTab(QWidget* page, const QString& caption, const QIcon& picture);
    // The page under a tab (not the scrolling frame around it), and a page's tab; -1 for none.
    QWidget* Page(int position) const;
    int PagePosition(const QWidget* page) const;
    QSize minimumSizeHint() const override;
    // Plain strip: no frame, no close, menu or scroll buttons, no dragging; the chosen tab bold.
    void UseBaseLook();
    // The selected tab's position, -1 for none.
    int GetSelectedTab() const { return currentIndex(); }
    void SelectTab(int position) { setCurrentIndex(position); }
};
