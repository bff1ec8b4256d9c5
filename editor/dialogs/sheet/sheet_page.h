// What the pages of the object property sheet share: built once when first shown, a live flag
// that keeps the page's own writes from counting as edits, the notices to a hosting bar, and the
// focus handed to the first field of the shown panel.
#pragma once

#include <QWidget>

class CParaHost;
class QComboBox;
class QVBoxLayout;

constexpr int WM_FOCUS_FIRST = 0x470;

// A text of the string tables.
QString g_SheetText(int id);

class CSheetPage : public QWidget {
    Q_OBJECT
public:
    explicit CSheetPage(QWidget* parent = nullptr);

    // Builds the controls from the stored values once; showing the page runs it when the host
    // has not.
    void OnInitDialog();
    int IsCreated() const { return m_bCreated; }
    int IsLive() const { return m_bLive; }
    // Stores the typed values when the hosting dialog finishes.
    virtual void OnDestroy() {}

protected:
    virtual void InitControls() = 0;
    // The queued focus call made when the page is shown.
    virtual void OnFocusFirst() {}

    CParaHost* FindHost() const;
    void SendParaChanged();
    void PostParaApply();
    // Focus into the first numeric field of a panel with all its text selected.
    static void FocusFirstEdit(QWidget* panel);

    QVBoxLayout* Layout() const { return m_pLayout; }
    // The top row: a label and the page's combo box, named by their control ids.
    QComboBox* AddTopCombo(const QString& label, int labelId, int comboId);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    int m_bLive = 0;

private:
    QVBoxLayout* m_pLayout = nullptr;
    int m_bCreated = 0;
};
