// A ruler along one edge of a design window: for now a plain strip that keeps the view's scroll
// position, zoom and mouse position for the drawing that comes later.
#pragma once

#include <QWidget>

class CHyRulerBar : public QWidget {
public:
    enum { RULER_SIZE = 20 };
    CHyRulerBar(bool horizontal, QWidget* parent = nullptr) : QWidget(parent), m_bHorz(horizontal)
    {
        if (m_bHorz)
            setFixedHeight(RULER_SIZE);
        else
            setFixedWidth(RULER_SIZE);
        setAutoFillBackground(true);
    }
    bool IsHorizontal() const { return m_bHorz; }
    void SetPos(int pos)
    {
        m_nPos = pos < 0 ? 0 : pos;
        update();
    }
    void SetScale(double scale) { m_dScale = scale; }
    void SetMousePos(int pos)
    {
        m_nMousePos = pos;
        update();
    }
    int GetPos() const { return m_nPos; }
    double GetScale() const { return m_dScale; }
    int GetMousePos() const { return m_nMousePos; }

private:
    bool m_bHorz;
    int m_nPos = 0;
    double m_dScale = 1.0;
    int m_nMousePos = 0;
};
