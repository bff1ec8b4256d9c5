// A ruler along one edge of a design window: millimetre or inch ticks and numbers that follow the
// view's zoom and scroll position, a mark that follows the mouse, and guide lines dragged out of
// it into the design.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class CDC;
class CDrawSurface;
class CNrvPGuideLine;
class CNrvStyle;
struct DRAW_PARA;

// What a ruler needs of the design window beside it; the child frame fills it in.
struct RULER_VIEW {
    QWidget* pWidget = nullptr;       // the design window
    CDrawSurface* pSurface = nullptr;  // its backing image, for drawing between paints
    std::function<CNrvStyle*()> style;
    // A drawing record for a client DC on the window.
    std::function<void(DRAW_PARA*, CDC*)> prepare;
};

class CHyRulerBar : public QWidget {
    Q_OBJECT
public:
    enum { RULER_SIZE = 20 };
    enum { SHORT_TICK = 6, MEDIUM_TICK = 10, LONG_TICK = 20 };

    CHyRulerBar(bool horizontal, QWidget* parent = nullptr);
    ~CHyRulerBar() override;

    bool IsHorizontal() const { return m_bHorz; }
    // The view's zoom as the rulers take it: zoom base = zoom x 0.1.
    void SetParams(double zoom);
    void SetView(const RULER_VIEW& view) { m_view = view; }
    // The view's scroll position in pixels along this ruler (negative counts as 0).
    void SetPos(int pos);
    void SetScale(double scale);
    // The mouse in view pixels along this ruler.
    void SetMousePos(int pos);
    int GetPos() const { return m_nPos; }
    double GetScale() const { return m_dScale; }
    int GetMousePos() const { return m_nMousePos; }

    struct Tick {
        int pixel;
        int length;
        QString label;  // empty when the tick is not numbered
    };
    // The ticks that fit the ruler now; none for a scale that is not a positive number.
    std::vector<Tick> Ticks() const;
    // Numbered ticks every multiplier x unit length.
    double TickMultiplier() const;
    double UnitLength() const { return m_bInch ? 25.4 : 10.0; }
    CNrvPGuideLine* GetNewGuideLine() const { return m_pNewLine; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void DrawGuide();
    bool ToView(const QPoint& global, QPoint& client) const;

    bool m_bHorz;
    int m_nPos = 0;
    double m_dScale = 1.0;
    double m_dZoomBase = 0.1;
    int m_bInch = 0;
    int m_nMousePos = 0;
    int m_bDragging = 0;
    CNrvPGuideLine* m_pNewLine = nullptr;
    RULER_VIEW m_view;
};

// The square where the two rulers meet: a click sets the view to 1:1.
class CRulerCorner : public QWidget {
    Q_OBJECT
public:
    explicit CRulerCorner(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
};
