// The options sheet: display, grid, reshape, mouse and general settings, and the shortcut page
// while the built-in language is in use. The pages only hold values: the opener hands in each
// setting as a property of its own name, holding the setting's value as stored (lengths and
// times as ints in hundredths), and reads the same properties back after OK. The property
// m_nPage opens the sheet on a page; without it the sheet opens on the page that was active when
// it last closed with OK. The grid page's Save, the simulation parameters and the shortcut page
// act at once, and the reshape page writes its corner length itself on OK.
#pragma once

#include <QDialog>
#include <QWidget>

#include <vector>

class CConfigShortCutDlg;
class CGeneralEdit;
class QComboBox;
class QGridLayout;
class QTabWidget;

// A page of the sheet: its fields by setting name, taken in before the page is filled and
// handed back after OK.
class CConfigPage : public QWidget {
    Q_OBJECT
public:
    CConfigPage(int templateId, QWidget* parent);

    struct FIELD {
        const char* name;
        int* pInt;
        double* pMm;  // shown in units, stored in hundredths
    };
    const std::vector<FIELD>& Fields() const { return m_fields; }
    // Filled once when first shown; the OK handling runs only for pages that were.
    bool WasShown() const { return m_bInitDone; }
    virtual void OnOK() {}

protected:
    virtual void OnInitDialog() = 0;
    void showEvent(QShowEvent* event) override;
    void Bind(const char* name, int* field) { m_fields.push_back({name, field, nullptr}); }
    void BindMm(const char* name, double* field) { m_fields.push_back({name, nullptr, field}); }

    QGridLayout* Grid() const { return m_pGrid; }
    template <class T = QWidget>
    T* Control(int id) const { return findChild<T*>(QString::number(id)); }
    void AddCheck(int id, const QString& text, int row, int col, int span = 1);
    void AddRadio(int id, const QString& text, int row, int col);
    QWidget* AddLabel(const QString& text, int row, int col, int id = 0);
    CGeneralEdit* AddEdit(int id, int row, int col, double min, double max, int precision, bool scroll);
    bool Checked(int id) const;
    void SetChecked(int id, int value);

private:
    QGridLayout* m_pGrid;
    std::vector<FIELD> m_fields;
    bool m_bInitDone = false;
};

class CConfigShowDlg : public CConfigPage {
    Q_OBJECT
public:
    explicit CConfigShowDlg(QWidget* parent = nullptr);
    void OnOK() override;

    int m_bShow3DView = 0;
    int m_bShowStitchLine = 1;
    int m_bShowOutline = 1;
    int m_bShowStitchPoint = 1;
    int m_bShowLinkLine = 1;
    int m_bShowFunCode = 1;
    int m_nStitchPointMark = 0;  // 0 square, 1 cross

    static const int s_nChecks[6];

protected:
    void OnInitDialog() override;

private:
    void OnSimulatorPara();
};

class CConfigGridDlg : public CConfigPage {
    Q_OBJECT
public:
    explicit CConfigGridDlg(QWidget* parent = nullptr);
    void OnOK() override;
    // Writes the typed spacing as the grid of new designs after the user agreed; false when
    // nothing was written.
    bool OnSave();

    int m_bShowGrid = 1;
    int m_bSnapToGridCoord = 0;
    int m_bShowCenterGuideLine = 0;
    int m_nGridSpaceX = 1000;  // hundredths of the unit shown
    int m_nGridSpaceY = 1000;
    int m_nSnapToGridType = 0;  // 0 both axes, 1 across, 2 down

protected:
    void OnInitDialog() override;

private:
    void OnSpacingLeft(QComboBox* box, int field);
    void TakeSpacing();
};

class CConfigShapeDlg : public CConfigPage {
    Q_OBJECT
public:
    explicit CConfigShapeDlg(QWidget* parent = nullptr);
    void OnOK() override;

    int m_bShapeShowEEixt = 0;
    int m_bShapeShowDirection = 0;
    int m_bShapeShowCtrlPoint = 0;
    int m_bShapeOperateMode = 0;  // 0 Bezier style, 1 traditional
    int m_nPickupShapeExit = 20;

protected:
    void OnInitDialog() override;
};

class CConfigScrollDlg : public CConfigPage {
    Q_OBJECT
public:
    explicit CConfigScrollDlg(QWidget* parent = nullptr);
    void OnOK() override;

    int m_bScrollScreenMode = 0;
    int m_bZoomOfCurPoint = 0;
    int m_nWheel[4] = {};  // plain, with Alt, with Ctrl, with Shift
    int m_bShowCustomCursor = 1;
    int m_nCustomCursorType = 1;  // 0 circle, 1 square
    double m_dCustomCursorRadius = 1.0;

protected:
    void OnInitDialog() override;

private:
    void EnableCursor();
};

class CConfigCommonDlg : public CConfigPage {
    Q_OBJECT
public:
    explicit CConfigCommonDlg(QWidget* parent = nullptr);
    void OnOK() override;

    int m_nCaptureSensitivity = 5;
    int m_bKeepFunction = 1;
    int m_nPastePlaceType = 0;
    int m_bClosestJoin = 0;
    int m_bEscExitFullScreen = 0;
    int m_bAutoSave = 0;
    double m_dAutoSaveTime = 10.0;  // minutes
    int m_nPolygonSides = 10;
    int m_nSpiralTurns = 8;
    double m_dCopyHoriDistance = 0.0;
    double m_dCopyVertDistance = 0.0;
    int m_bPropertyChangeEffective = 0;
    int m_bInputEnExit = 0;
    // Passed through behind hidden controls.
    int m_bInputBOfDirection = 0;
    int m_bRunShowCtrlPoint = 0;
    int m_bLimitInputABC = 0;
    double m_dLimitInputABC = 0.1;
    int m_bLimitInputRun = 0;
    int m_bSelRuttonType = 0;

protected:
    void OnInitDialog() override;
};

class CSimulatorParaDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSimulatorParaDlg(QWidget* parent = nullptr);

    int m_nLightAngle = 45;
    int m_nContrast = 0;
    int m_nBrightness = 0;
    int m_nWidthIndex = 1;  // 0 thick, 1 medium, 2 thin

    // The radio of a thread width (1.00 to 3.00 in hundredths) and back.
    static int WidthIndexOf(int threadWidth);
    static int ThreadWidthOf(int index) { return (3 - index) * 100; }

    void OnDefault();
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowValues();
    void ReadBack();
    bool m_bInitDone = false;
};

class CNrvConfigSheet : public QDialog {
    Q_OBJECT
public:
    // Opens on the given page, or with -1 on the last page closed with OK.
    explicit CNrvConfigSheet(QWidget* parent = nullptr, int page = -1);

    void accept() override;
    void setVisible(bool visible) override;
    QTabWidget* Tabs() const { return m_pTabs; }

    CConfigShowDlg* m_pPageShow;
    CConfigGridDlg* m_pPageGrid;
    CConfigShapeDlg* m_pPageShape;
    CConfigScrollDlg* m_pPageScroll;
    CConfigCommonDlg* m_pPageCommon;
    CConfigShortCutDlg* m_pPageShortCut = nullptr;

    // The page active when the sheet last closed with OK, for this run of the program.
    static int s_nLastPage;

private:
    std::vector<CConfigPage*> Pages() const;
    void TakeValues();
    void GiveValues();

    QTabWidget* m_pTabs;
    int m_nPage;
    bool m_bInitDone = false;
};

void g_RegisterConfigSheet();
