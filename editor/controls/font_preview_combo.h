// A drop-down list of the installed scalable font families, each drawn in its own face at the
// preview height.
#pragma once

#include <QComboBox>

class CFontPreviewCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CFontPreviewCombo(QWidget* parent = nullptr);

    // Pixel height of the previews; applies to the next Init.
    void SetPreviewHeight(int pixels) { m_nPreviewHeight = pixels; }
    int GetPreviewHeight() const { return m_nPreviewHeight; }
    // Fills the list, sorted without regard to case.
    void Init();
    // Selects the entry equal to the name; the first entry when there is none. Returns the index.
    int SelectFont(const QString& name);

private:
    int m_nPreviewHeight = 16;
};
