#include "controls/font_preview_combo.h"

#include <QFontDatabase>

#include <algorithm>

CFontPreviewCombo::CFontPreviewCombo(QWidget* parent) : QComboBox(parent) {}

void CFontPreviewCombo::Init()
{
    clear();
    QStringList names;
    for (const QString& family : QFontDatabase::families())
        if (QFontDatabase::isScalable(family) && !QFontDatabase::isPrivateFamily(family)) names << family;
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    for (const QString& family : names) {
        addItem(family);
        QFont f(family);
        f.setPixelSize(m_nPreviewHeight);
        setItemData(count() - 1, f, Qt::FontRole);
    }
}

int CFontPreviewCombo::SelectFont(const QString& name)
{
    int index = findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) index = count() > 0 ? 0 : -1;
    setCurrentIndex(index);
    return index;
}
