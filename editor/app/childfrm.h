// The window of one open design inside the main frame's document area: the view with a ruler
// along its top and one along its left edge.
#pragma once

#include <QMdiSubWindow>

class CNrvEmbDoc;
class CNrvEmbView;
class CNrvDocTemplate;
class CHyRulerBar;
class CRulerCorner;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    CChildFrame(CNrvDocTemplate* docTemplate, CNrvEmbDoc* doc, QWidget* parent = nullptr);
    ~CChildFrame() override;

    CNrvEmbDoc* GetDocument() const { return m_pDoc; }
    CNrvEmbView* GetActiveView() const { return m_pView; }

    // The view keeps the rulers in step with its scrolling, zoom and mouse.
    void SetHorzRulerPos(int pos);
    void SetVertRulerPos(int pos);
    void SetRulerScale(double scale);
    void SetRulerMousePos(int x, int y);
    void ShowRulers(int show);
    int AreRulersShown() const { return m_bShowRulers; }
    CHyRulerBar* GetHorzRuler() const { return m_pHorzRuler; }
    CHyRulerBar* GetVertRuler() const { return m_pVertRuler; }
    CRulerCorner* GetRulerCorner() const { return m_pCorner; }

    // The caption is the document's title alone.
    void OnUpdateFrameTitle();
    // The window became the active design window.
    void OnActivated();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CNrvDocTemplate* m_pTemplate;
    CNrvEmbDoc* m_pDoc;
    CNrvEmbView* m_pView;
    CHyRulerBar* m_pVertRuler;
    CHyRulerBar* m_pHorzRuler;
    CRulerCorner* m_pCorner;
    int m_bShowRulers = 1;
};
