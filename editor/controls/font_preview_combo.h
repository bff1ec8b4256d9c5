// A drop-down list of the installed scalable font families, each shown by the display style:
// 0 the name in its own face, 1 the name in the control's font, 2 name then sample, 3 sample then
// name, 4 the sample only.
#pragma once

#include <QComboBox>
#include <QFont>
#include <QImage>
#include <QMap>

#include "afx.h"

class CFontPreviewCombo : public QComboBox {
    Q_OBJECT
public:
    enum { NAME_ONLY = 0, NAME_GUI_FONT = 1, NAME_THEN_SAMPLE = 2, SAMPLE_THEN_NAME = 3, SAMPLE_ONLY = 4 };

    explicit CFontPreviewCombo(QWidget* parent = nullptr);

    // The font height in pixels; applies to the next Init.
    void SetPreviewHeight(int pixels) { m_nFontHeight = pixels; }
    int GetPreviewHeight() const { return m_nFontHeight; }
    // A new height refills the list when refill is set.
    void SetFontHeight(int height, bool refill);
    // Fills the list, sorted without regard to case, and selects the first entry.
    void Init();
    // Selects the entry equal to the name; the first entry when there is none. Returns the index.
    int SelectFont(const QString& name);
    // Width of the drop-down list for the display style and the measured widths.
    int GetDroppedWidth() const;
    void DrawItem(QPainter* p, const QRect& rect, int index, bool selected, bool inField) const;

    QString m_strSample = QStringLiteral("abcdeABCDE");
    COLORREF m_clrSample;  // the window-text colour at construction
    int m_nStyle = NAME_THEN_SAMPLE;
    int m_nMaxNameWidth = 0;
    int m_nMaxSampleWidth = 0;

    // Item data bit of a scalable (outline) face, which gets the mark.
    static constexpr int kTrueTypeBit = 4;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showPopup() override;

private:
    QFont ItemFont(int index) const;
    void MeasureItem(int index);

    int m_nFontHeight = 16;
    QMap<QString, QFont> m_fonts;
    QImage m_imgTrueType;
};
