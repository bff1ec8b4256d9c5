// What the effect pages of the property bar share beyond the panel mechanics: the template id,
// group boxes, picture buttons that act as one radio group, and the pages' own pictures. A page
// has no stored read and no flag clearing of its own: only a refresh clears its change flags.
#pragma once

#include <QImage>
#include <QString>

#include <functional>

#include "afx.h"
#include "panels/panel_mechanics.h"

class QGridLayout;
class QToolButton;

class CEffectPage : public CParaPanel {
    Q_OBJECT
public:
    CEffectPage(int templateId, QWidget* parent);
    int TemplateId() const { return m_nTemplateId; }

protected:
    // A titled group in the page's grid; its own grid holds the group's controls.
    QGridLayout* AddGroup(int row, int col, int rowSpan, int colSpan, int id, const QString& title);
    // A control made by the panel helpers, moved from the page's grid into another grid.
    template <class W>
    W* Into(QGridLayout* grid, int row, int col, W* widget, int rowSpan = 1, int colSpan = 1)
    {
        MoveInto(grid, row, col, widget, rowSpan, colSpan);
        return widget;
    }
    // A checkable picture button with no text (its picture both normal and highlighted).
    QToolButton* AddPictureButton(QGridLayout* grid, int row, int col, int id, const QImage& picture);
    void FocusParent();
    // A refresh for a new selection: store clears the change flags and keeps the new values, then
    // the built controls show them; nothing written meanwhile counts as an edit.
    void Refresh(const std::function<void()>& store);
    // Every control from the held values and load flags.
    virtual void ShowValues() = 0;
    // A switch: a click sets value to the box's new state (so a box shown cleared for a mixed
    // selection turns on what it shows), flags and notifies while live, then runs after.
    QCheckBox* AddSwitch(int row, int col, int id, const QString& text, int& value, int& changeFlag,
                         std::function<void()> after = nullptr);
    // Buttons that act as one radio group of values 0..count-1: a click checks its button alone and
    // flags the field; the notice goes as for a choice, or as for an edit when likeEdit.
    void ConnectPictureGroup(QToolButton* const* buttons, int count, int& value, int& changeFlag, bool focusParent,
                             bool likeEdit, std::function<void()> after = nullptr);

private:
    void MoveInto(QGridLayout* grid, int row, int col, QWidget* widget, int rowSpan, int colSpan);
    int m_nTemplateId;
};

// One group of picture buttons: all cleared when the load flag is 0, else the button of the value
// checked and the others cleared; a value outside the group leaves the buttons as they are.
void g_ShowPictureButtons(QToolButton* const* buttons, int count, int value, int loadFlag);
// A check box checked exactly when its load flag and its value are both 1.
void g_ShowCheck(QCheckBox* check, int value, int loadFlag);
// A list's selection: none when the load flag is 0, the item of the value, or (a value outside the
// list) the selection left as it is.
void g_ShowComboIndex(QComboBox* combo, int value, int loadFlag);
// An 8-bit record field written back from the int a page holds.
inline BYTE g_LowByte(int value) { return (BYTE)(value & 0xFF); }

// The effect pages' pictures: 181, 182 the jump measures (32 x 32); 183-186 and 188-191 the
// gradient curves (32 x 32); 235 the underlay edge sides (113 x 30); 337-340 the texture split
// kinds (33 x 33). A null image otherwise.
QImage g_LoadEffectBitmap(unsigned id);
