// A picture drawn through its mask (CBitmapKeyed), and a combo box of such pictures with texts
// (CBitmapPickerCombo: sequin styles, baselines of lettering).
#pragma once

#include <QComboBox>
#include <QImage>
#include <QWidget>

class CBitmapKeyed : public QWidget {
    Q_OBJECT
public:
    explicit CBitmapKeyed(QWidget* parent = nullptr);

    // With a placeholder id (the object name of a child of the parent), hides the placeholder
    // and takes its place, name and rectangle; then loads both pictures. Set the tooltip text
    // before the call.
    void LoadBitmaps(QWidget* parent, int placeholderId, unsigned imageId, unsigned maskId);
    // The mask ANDed onto the target, then the picture ORed, in the picture's size.
    void DrawKeyed(QPainter* target, QPoint topLeft) const;
    QSize GetBitmapSize() const { return m_image.size(); }

    QString m_strToolTip;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QImage m_mask;
};

class CBitmapPickerCombo : public QComboBox {
    Q_OBJECT
public:
    explicit CBitmapPickerCombo(QWidget* parent = nullptr);

    // Appends an item with the picture (owned by the caller, outliving the combo's use) and the
    // text; the new index.
    int AddBitmap(CBitmapKeyed* bitmap, const QString& text = QString());
    // Draws one item as the list and the selection field show it.
    void DrawItem(QPainter* p, const QRect& rect, int index, bool selected, bool focus) const;

    int m_nItemWidth = 0;   // largest picture width
    int m_nItemHeight = 0;  // largest picture height

    // The open list as wide as its pictures and texts need.
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
};
