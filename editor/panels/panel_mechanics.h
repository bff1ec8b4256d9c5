// What every stitch-type panel shares: the host link with its two notifications, the Enter key,
// the live flag that keeps the panel's own writes from counting as edits, and the swap of a
// placeholder control for a numeric edit.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class CGeneralEdit;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;

constexpr int WM_PARA_CHANGED = 0x4A8;
constexpr int WM_PARA_APPLY = 0x4A9;

// The window that acts on a panel's notifications (the property bar; tests use their own).
class CParaHost {
public:
    virtual ~CParaHost() = default;
    // WM_PARA_CHANGED: a field changed; called directly.
    virtual void OnParaChanged() = 0;
    // WM_PARA_APPLY: the user pressed Enter; delivered through the event queue.
    virtual void OnParaApply() = 0;
};

// The text ids of the units beside the edits.
constexpr int IDS_UNIT_MM = 55203;
constexpr int IDS_UNIT_PERCENT = 55204;
constexpr int IDS_UNIT_DEGREE = 55021;

// One numeric row of a panel: the label's text id, the edit's control id, limits, step and
// decimals, and the unit's text id (0: no unit).
struct SParaEditRow {
    int text;
    int id;
    double min, max, step;
    int decimals;
    int unit;
};

// Puts edit in the layout cell of the dialog's control named by the decimal id, under the same
// name; the placeholder is deleted. The caller then sets limits, step, precision and value.
void g_ReplaceControlWithEdit(QWidget* dialog, int id, CGeneralEdit* edit);
// The same for the dialogs whose edits scroll their text (a line edit always does).
void g_ReplaceControlWithScrollEdit(QWidget* dialog, int id, CGeneralEdit* edit);

// The number in an edit pulled into the edit's limits (the edit itself corrects only when it loses
// the focus). An edit left empty gives held back and clears changeFlag, so a blank never applies.
double g_ReadEditValue(const CGeneralEdit* edit, double held, int& changeFlag);

class CParaPanel : public QDialog {
    Q_OBJECT
public:
    explicit CParaPanel(QWidget* parent = nullptr);

    // Builds the controls from the stored values once; the panel is live afterwards. Showing the
    // panel runs it when the host has not.
    void OnInitDialog();
    int IsCreated() const { return m_bCreated; }
    int IsLive() const { return m_bLive; }
    // Stores the typed values when the host's dialog finishes.
    virtual void OnDestroy() {}

protected:
    virtual void InitControls() = 0;

    // Nearest ancestor that is a host; null when there is none.
    CParaHost* FindHost() const;
    // A change while live: the change flag, then the host's notice (an edit's notice only while
    // changes do not take effect at once).
    void EditChanged(int& changeFlag);
    void ChoiceChanged(int& changeFlag);
    void SendParaChanged();
    void PostParaApply();

    // Template building: one grid, cells by row and column, object name = the control id.
    QGridLayout* Grid() const { return m_pGrid; }
    QLabel* AddLabel(int row, int col, const QString& text, int id = -1);
    QLabel* AddUnit(int row, int col, const QString& text = QStringLiteral("mm"));
    // A placeholder swapped for a numeric edit with these settings; its text changes are edits of
    // changeFlag.
    CGeneralEdit* AddEdit(int row, int col, int id, double min, double max, double step, int precision,
                          int& changeFlag);
    // A row of label, edit and unit in the columns 0 to 2; the label named labelId when given.
    CGeneralEdit* AddEditRow(int row, const SParaEditRow& r, int& changeFlag, int labelId = -1);
    QComboBox* AddCombo(int row, int col, int id, const QStringList& items);
    QCheckBox* AddCheck(int row, int col, int id, const QString& text, int colSpan = 2);
    // Close the grid: everything stays at the top left.
    void FinishGrid();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

    int m_bLive = 0;

private:
    bool HandleEnter(QKeyEvent* event);
    QGridLayout* m_pGrid = nullptr;
    int m_bCreated = 0;
};

// The text of a string id in the current language.
QString g_ResText(int id);

// The list position of a value in a table; -1 when it is not there.
int g_IndexOfValue(const int* values, int count, int value);
// A combo's selection: the position, or none when the load flag is 0 or the value is not listed.
void g_SelectComboValue(QComboBox* combo, const int* values, int count, int value, int loadFlag);
// A numeric edit shows a value, or nothing when the load flag is 0 (the value is still clamped).
void g_ShowEditValue(CGeneralEdit* edit, double& value, int loadFlag);
void g_ShowEditIntValue(CGeneralEdit* edit, int& value, int loadFlag);
// A count read back from an edit of precision 0.
int g_ReadEditInt(const CGeneralEdit* edit, int held, int& changeFlag);
// Millimetres to the records' hundredths and back.
int g_MmToRecord(double mm);
inline double g_RecordToMm(int value) { return value / 100.0; }
