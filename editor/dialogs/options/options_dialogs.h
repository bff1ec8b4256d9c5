// The print options, design properties, embroidery processing and machine parameters dialogs.
// Their openers preset the values as properties and read them back after OK; only the machine
// dialog's Save writes anything on its own (the machine settings of new designs).
#pragma once

#include <QString>

#include "dialogs/sequins/code_dialog.h"

// ---- Machine parameters -------------------------------------------------------------------------

class CMachineParaDlg : public CCodeDialog {
    Q_OBJECT
    Q_PROPERTY(int m_bMachOutputTrim MEMBER m_bMachOutputTrim)
    Q_PROPERTY(int m_nMachJumpTrim MEMBER m_nMachJumpTrim)
    Q_PROPERTY(int m_bMachReturnStart MEMBER m_bMachReturnStart)
    Q_PROPERTY(double m_dMachMaxStitch MEMBER m_dMachMaxStitch)
    Q_PROPERTY(double m_dMachMinStitch MEMBER m_dMachMinStitch)
    Q_PROPERTY(double m_dMachMaxJump MEMBER m_dMachMaxJump)
public:
    // The constructor runs before the opener can set a property, so it sees just the defaults
    // below. Whatever shows a preset value has to be filled later, in InitDialog.
    explicit CMachineParaDlg(QWidget* parent = nullptr);

    // Openers reach these members through Qt's setProperty and property, which look them up by
    // name at run time. A property renamed on one side still compiles, but Qt then files the
    // opener's value as a dynamic property and the member keeps its default.
    int m_bMachOutputTrim = 1;
    int m_nMachJumpTrim = 3;
    int m_bMachReturnStart = 0;
    // These limits are in mm as doubles: 12.1 is stored as 12.1, not in whole hundredths (1210) as
    // the options sheet holds its grid spacing.
    double m_dMachMaxStitch = 12.1;  // mm
    double m_dMachMinStitch = 0.1;
    double m_dMachMaxJump = 12.1;

    void accept() override;
    // Saves the values as the default for new designs after the user agreed; false when
    // nothing was written.
    bool OnSave();

protected:
    void InitDialog() override;

private:
    void ReadEdits();
};

// ---- Print options ------------------------------------------------------------------------------

class CPrintSetDlg : public CCodeDialog {
    Q_OBJECT
    Q_PROPERTY(int m_bPrintOutline MEMBER m_bPrintOutline)
    Q_PROPERTY(int m_bPrintStitchLine MEMBER m_bPrintStitchLine)
    Q_PROPERTY(int m_bPrintStitchPoint MEMBER m_bPrintStitchPoint)
    Q_PROPERTY(int m_bPrintLinkLine MEMBER m_bPrintLinkLine)
    Q_PROPERTY(int m_bPrintFunCode MEMBER m_bPrintFunCode)
    Q_PROPERTY(int m_bPrint3DView MEMBER m_bPrint3DView)
    Q_PROPERTY(int m_bPrintImage MEMBER m_bPrintImage)
    Q_PROPERTY(int m_bPrintVector MEMBER m_bPrintVector)
    Q_PROPERTY(int m_bPrintBack MEMBER m_bPrintBack)
    Q_PROPERTY(int m_bPrintColorBlock MEMBER m_bPrintColorBlock)
    Q_PROPERTY(int m_bPrintHorizontal MEMBER m_bPrintHorizontal)
    Q_PROPERTY(int m_nZoomType MEMBER m_nZoomType)
    Q_PROPERTY(double m_dMagnify MEMBER m_dMagnify)
    Q_PROPERTY(QString m_strDesginName MEMBER m_strDesginName)
    Q_PROPERTY(QString m_strCompanyName MEMBER m_strCompanyName)
public:
    explicit CPrintSetDlg(QWidget* parent = nullptr);

    // An opener that hands in nothing gets m_bPrintOutline, m_bPrintStitchLine, m_bPrintLinkLine
    // and m_bPrintFunCode on, the other seven flags off and m_nZoomType at 1. The flags are int
    // because their properties are declared int.
    int m_bPrintOutline = 1, m_bPrintStitchLine = 1, m_bPrintStitchPoint = 0, m_bPrintLinkLine = 1,
        m_bPrintFunCode = 1, m_bPrint3DView = 0, m_bPrintImage = 0, m_bPrintVector = 0, m_bPrintBack = 0,
        m_bPrintColorBlock = 0, m_bPrintHorizontal = 0, m_nZoomType = 1;
    double m_dMagnify = 1.0;
    // The property carries the same spelling as the member, so an opener has to write
    // m_strDesginName exactly like this to reach it.
    QString m_strDesginName, m_strCompanyName;

    void accept() override;
    void OnDefault();

protected:
    void InitDialog() override;

private:
    void ShowChecks();
};

// ---- Design properties --------------------------------------------------------------------------

class CDesignPropertyDlg : public CCodeDialog {
    Q_OBJECT
    Q_PROPERTY(QString m_strName MEMBER m_strName)
    Q_PROPERTY(QString m_strVersion MEMBER m_strVersion)
    Q_PROPERTY(QString m_strMachine MEMBER m_strMachine)
    Q_PROPERTY(int m_nStitches MEMBER m_nStitches)
    Q_PROPERTY(int m_nColorChanges MEMBER m_nColorChanges)
    Q_PROPERTY(int m_nColors MEMBER m_nColors)
    Q_PROPERTY(int m_nStops MEMBER m_nStops)
    Q_PROPERTY(int m_nTrims MEMBER m_nTrims)
    Q_PROPERTY(int m_nObjects MEMBER m_nObjects)
    Q_PROPERTY(double m_dThreadTotal MEMBER m_dThreadTotal)
    Q_PROPERTY(double m_dBobbinTotal MEMBER m_dBobbinTotal)
    Q_PROPERTY(int m_nMaxStitch MEMBER m_nMaxStitch)
    Q_PROPERTY(int m_nMinStitch MEMBER m_nMinStitch)
    Q_PROPERTY(int m_nJumpLength MEMBER m_nJumpLength)
    Q_PROPERTY(int m_nSequinA MEMBER m_nSequinA)
    Q_PROPERTY(int m_nSequinB MEMBER m_nSequinB)
    Q_PROPERTY(int m_nSequinC MEMBER m_nSequinC)
    Q_PROPERTY(int m_nSequinD MEMBER m_nSequinD)
    Q_PROPERTY(int m_nLeft MEMBER m_nLeft)
    Q_PROPERTY(int m_nRight MEMBER m_nRight)
    Q_PROPERTY(int m_nTop MEMBER m_nTop)
    Q_PROPERTY(int m_nBottom MEMBER m_nBottom)
    Q_PROPERTY(int m_nEndX MEMBER m_nEndX)
    Q_PROPERTY(int m_nEndY MEMBER m_nEndY)
    Q_PROPERTY(int m_nHeight MEMBER m_nHeight)
    Q_PROPERTY(int m_nWidth MEMBER m_nWidth)
public:
    // Unlike the other three dialogs here, this class declares no accept of its own. Its
    // properties mainly carry figures about the design inwards, and they have to be set before
    // InitDialog runs.
    explicit CDesignPropertyDlg(QWidget* parent = nullptr);

    QString m_strName, m_strVersion = QStringLiteral("1.00"), m_strMachine = QStringLiteral("Tajima");
    // A count the opener leaves out stays 0, so a 0 alone does not tell a design without trims
    // from a figure that was not handed in.
    int m_nStitches = 0, m_nColorChanges = 0, m_nColors = 0, m_nStops = 0, m_nTrims = 0, m_nObjects = 0;
    double m_dThreadTotal = 0, m_dBobbinTotal = 0;
    // Whole numbers only: a fraction handed in through the property is converted to int before it
    // reaches the member.
    int m_nMaxStitch = 0, m_nMinStitch = 0, m_nJumpLength = 0;
    int m_nSequinA = 0, m_nSequinB = 0, m_nSequinC = 0, m_nSequinD = 0;
    int m_nLeft = 0, m_nRight = 0, m_nTop = 0, m_nBottom = 0, m_nEndX = 0, m_nEndY = 0, m_nHeight = 0, m_nWidth = 0;

protected:
    void InitDialog() override;
};

// ---- Embroidery processing ----------------------------------------------------------------------

class CProcessEmbDlg : public CCodeDialog {
    Q_OBJECT
    Q_PROPERTY(double m_dInitStitches MEMBER m_dInitStitches)
    Q_PROPERTY(double m_dInitWidth MEMBER m_dInitWidth)
    Q_PROPERTY(double m_dInitHeight MEMBER m_dInitHeight)
    Q_PROPERTY(QVariantList m_adPercent READ GetPercent WRITE SetPercent)
    Q_PROPERTY(QVariantList m_adValue READ GetValue WRITE SetValue)
    Q_PROPERTY(double m_dWidth MEMBER m_dWidth)
    Q_PROPERTY(double m_dHeight MEMBER m_dHeight)
    Q_PROPERTY(double m_dWidthPercent MEMBER m_dWidthPercent)
    Q_PROPERTY(double m_dHeightPercent MEMBER m_dHeightPercent)
public:
    explicit CProcessEmbDlg(QWidget* parent = nullptr);

    // Rows in order: target stitches, satin spacing, zigzag spacing, tatami spacing, tatami
    // length, texture spacing, texture length, run length, compensation (a change in mm).
    static constexpr int kRows = 9;
    // The two arrays have no initialiser here, unlike the scalars after them, so all nine entries
    // must be filled before anything reads them.
    double m_adPercent[kRows];
    // Both arrays share the row order given above: index 1 is the satin spacing, 7 the run length,
    // 8 the compensation. Inserting a row shifts the later indexes for the openers too.
    double m_adValue[kRows];  // the target count, then absolute values (0 = none given)
    double m_dInitStitches = 0, m_dInitWidth = 0, m_dInitHeight = 0;
    // The percentages start at 100, which means unchanged, while the sizes start at 0 and need a
    // real value from the opener.
    double m_dWidth = 0, m_dHeight = 0, m_dWidthPercent = 100, m_dHeightPercent = 100;

    // A property cannot be bound with MEMBER to a plain C array, so the two arrays travel as lists
    // through these getter and setter pairs.
    QVariantList GetPercent() const;
    void SetPercent(const QVariantList& v);
    QVariantList GetValue() const;
    void SetValue(const QVariantList& v);

    void accept() override;

protected:
    void InitDialog() override;

private:
    void OnEditChanged(int id);
    void SetText(int id, const QString& text);
    double Number(int id) const;
    int m_bUpdating = 0;
};

// Makes the dialogs of this header known for opening by class name, so it belongs in the start-up
// before the first opener runs.
void g_RegisterOptionDialogs();
