// The design view: for now the window of a design that paints the work area's background.
#pragma once

#include <QAbstractScrollArea>

#include <functional>
#include <map>

#include "afx.h"

class CNrvEmbDoc;

class CNrvEmbView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CNrvEmbView(CNrvEmbDoc* doc, QWidget* parent = nullptr);
    ~CNrvEmbView() override;

    CNrvEmbDoc* GetDocument() const { return m_pDoc; }

    // The view's entry for the private window messages of the frame and the panes: each
    // message has at most one handler; a message without one is ignored and gives 0.
    using MessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;
    void SetMessageHandler(UINT msg, MessageHandler handler);
    LRESULT OnViewMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    // Brings the status bar and the panes up to date when the window becomes active.
    void RefreshStatusAndPanes() {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CNrvEmbDoc* m_pDoc;
    std::map<UINT, MessageHandler> m_messageHandlers;
};
