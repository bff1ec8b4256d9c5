// The window of one open design inside the main frame's document area.
#pragma once

#include <QMdiSubWindow>

class CNrvEmbDoc;
class CNrvEmbView;
class CNrvDocTemplate;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    CChildFrame(CNrvDocTemplate* docTemplate, CNrvEmbDoc* doc, QWidget* parent = nullptr);
    ~CChildFrame() override;

    CNrvEmbDoc* GetDocument() const { return m_pDoc; }
    CNrvEmbView* GetActiveView() const { return m_pView; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CNrvDocTemplate* m_pTemplate;
    CNrvEmbDoc* m_pDoc;
    CNrvEmbView* m_pView;
};
