// The design view: for now the window of a design that paints the work area's background.
#pragma once

#include <QAbstractScrollArea>

class CNrvEmbDoc;

class CNrvEmbView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CNrvEmbView(CNrvEmbDoc* doc, QWidget* parent = nullptr);
    ~CNrvEmbView() override;

    CNrvEmbDoc* GetDocument() const { return m_pDoc; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CNrvEmbDoc* m_pDoc;
};
