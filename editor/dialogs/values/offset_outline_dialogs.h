// The value dialogs of the commands that build outlines or stitches from the selection (offsets,
// design outline, filled holes, overlaps, wrapping and knock-down stitches) or clean stitches up
// (short stitches). Callers hand the values in and out as the properties below; lengths named
// m_n... are ints in 0.01 mm, m_d... doubles in mm. Only the short-stitch dialog writes its value
// (the global minimum stitch) itself.
#pragma once

#include <QVariantList>

#include "dialogs/values/transform_dialogs.h"

class QComboBox;
class QGridLayout;

// Numeric fields placed in any layout of a value dialog.
class COutlineValueDialog : public CValueDialog {
    Q_OBJECT
public:
    using CValueDialog::CValueDialog;

protected:
    // parent is the widget the layout belongs to, the dialog or one of its boxes. The id must be
    // unique within the dialog, as the edit is looked up by it. With scroll set, the scrolling
    // variant of the replacement is used.
    CGeneralEdit* PlaceEdit(QGridLayout* layout, QWidget* parent, int row, int col, int id, double min, double max,
                            int precision, bool scroll);
};

// Edits up to eight successive offsets, each an increment on the one before, and shows the
// distance reached after every row in use. The rows in use form an unbroken run from the first. It
// has no properties: the opener fills the two arrays directly and copies them back after OK.
class COffsetListDlg : public COutlineValueDialog {
    Q_OBJECT
public:
    explicit COffsetListDlg(QWidget* parent = nullptr);
    void accept() override;

    int m_bOffet[8] = {1, 0, 0, 0, 0, 0, 0, 0};  // rows in use
    double m_dOffet[8] = {};                      // increments, mm

    // Entry i - 1 belongs to array row i.
    static const int s_nChecks[7];   // rows 2 to 8
    static const int s_nEdits[8];
    static const int s_nResults[8];

protected:
    void OnInitDialog() override;

private:
    // Derives the whole display from the two arrays; call it after any change to them.
    void Refresh();
    // row runs from 1 to 7; 0 would index before the start of s_nChecks.
    void OnCheck(int row);

    // True while code fills the edits, so that their change handlers do nothing.
    bool m_bRefreshing = false;
};

// Asks for offsets either as one distance with a count or as a list of single steps, plus the
// options for closed and open outlines. m_bClose and m_bSprial must be set before OnInitDialog(),
// which picks the object types and disables the controls of the other kind of outline from them.
class COffsetDlg : public COutlineValueDialog {
    Q_OBJECT
    Q_PROPERTY(int m_bClose MEMBER m_bClose)
    Q_PROPERTY(int m_nSum MEMBER m_nSum)
    Q_PROPERTY(int m_nSize MEMBER m_nSize)
    Q_PROPERTY(QVariantList m_bOffet READ GetOffsetRows WRITE SetOffsetRows)
    Q_PROPERTY(QVariantList m_nOffet READ GetOffsetSteps WRITE SetOffsetSteps)
    Q_PROPERTY(int m_nOffsetType MEMBER m_nOffsetType)
    Q_PROPERTY(int m_nType MEMBER m_nType)
    Q_PROPERTY(int m_bSprial MEMBER m_bSprial)
    Q_PROPERTY(int m_bRepalceOrg MEMBER m_bRepalceOrg)
    Q_PROPERTY(int m_nStitchDir MEMBER m_nStitchDir)
    Q_PROPERTY(int m_nOpenTailType MEMBER m_nOpenTailType)
    Q_PROPERTY(int m_nOPenLink MEMBER m_nOPenLink)
public:
    explicit COffsetDlg(QWidget* parent = nullptr);
    void accept() override;

    // Input only: the dialog reads it and never changes it.
    int m_bClose = 0;
    // Number of offsets; the edit allows 1 to 199.
    int m_nSum = 1;
    // In 0.01 mm, so 200 is shown as 2.00. The edit allows -100 to 100 mm.
    int m_nSize = 200;
    int m_bOffet[8] = {1, 0, 0, 0, 0, 0, 0, 0};
    // One step per row in 0.01 mm: 100 is 1.00 mm. COffsetListDlg holds the same steps as doubles
    // in mm.
    int m_nOffet[8] = {100, 100, 100, 100, 100, 100, 100, 100};
    int m_nOffsetType = 0;  // 0 fixed distance, 1 offset list
    int m_nType = 0;        // index into the object types
    int m_bSprial = 0;
    int m_bRepalceOrg = 0;
    int m_nStitchDir = 0;
    int m_nOpenTailType = 0;
    // 0 joins the line ends straight across, 1 in a turn.
    int m_nOPenLink = 0;

    QVariantList GetOffsetRows() const;
    void SetOffsetRows(const QVariantList& rows);
    QVariantList GetOffsetSteps() const;
    void SetOffsetSteps(const QVariantList& steps);

protected:
    void OnInitDialog() override;

private:
    void FillTypes(int count);
    void OnOffsetType(int type);
    void OnLink(int link);
    void OnSpiral();
    void OnOffsetList();
};

// Gathers a distance, an outline type and an object kind. Both selectors are list positions from 0
// to 2, and anything else is reset to 0 on opening.
class CDesignOutlineDlg : public COutlineValueDialog {
    Q_OBJECT
    Q_PROPERTY(int m_nOffset MEMBER m_nOffset)
    Q_PROPERTY(int m_nObjectKind MEMBER m_nObjectKind)
    Q_PROPERTY(int m_nOutlineType MEMBER m_nOutlineType)
public:
    explicit CDesignOutlineDlg(QWidget* parent = nullptr);
    void accept() override;

    int m_nOffset = 100;     // 0.01 mm
    int m_nObjectKind = 0;   // 0 run, 1 centre input, 2 vector shape
    int m_nOutlineType = 0;  // 0 rectangle, 1 outline, 2 applique frame

protected:
    void OnInitDialog() override;
};

class CFillComplexDlg : public COutlineValueDialog {
    Q_OBJECT
    Q_PROPERTY(double m_dOffset MEMBER m_dOffset)
public:
    explicit CFillComplexDlg(QWidget* parent = nullptr);
    void accept() override;

    double m_dOffset = 1.0;  // mm

protected:
    void OnInitDialog() override;
};

// Six overlap widths kept as mm doubles in one array and offered to callers as separate 0.01 mm
// int properties. The array follows the edits as they are typed.
class CAutoOverlapDlg : public COutlineValueDialog {
    Q_OBJECT
    Q_PROPERTY(int m_nHead READ Head WRITE SetHead)
    Q_PROPERTY(int m_nTail READ Tail WRITE SetTail)
    Q_PROPERTY(int m_nSideA READ SideA WRITE SetSideA)
    Q_PROPERTY(int m_nSideB READ SideB WRITE SetSideB)
    Q_PROPERTY(int m_nOuterWidth READ OuterWidth WRITE SetOuterWidth)
    Q_PROPERTY(int m_nInnerWidth READ InnerWidth WRITE SetInnerWidth)
public:
    explicit CAutoOverlapDlg(QWidget* parent = nullptr);

    // Head, tail, side A, side B, outer and inner outline overlap widths, mm.
    double m_dValues[6] = {};

    static const int s_nEdits[6];

    // The index here and in the setters below must match the order of m_dValues and s_nEdits.
    int Head() const { return Get(0); }
    int Tail() const { return Get(1); }
    int SideA() const { return Get(2); }
    int SideB() const { return Get(3); }
    int OuterWidth() const { return Get(4); }
    int InnerWidth() const { return Get(5); }
    void SetHead(int v) { Set(0, v); }
    void SetTail(int v) { Set(1, v); }
    void SetSideA(int v) { Set(2, v); }
    void SetSideB(int v) { Set(3, v); }
    void SetOuterWidth(int v) { Set(4, v); }
    void SetInnerWidth(int v) { Set(5, v); }

protected:
    void OnInitDialog() override;

private:
    int Get(int i) const;
    // Inverse of Get(): 25 is stored as 0.25 mm and read back as 25.
    void Set(int i, int v) { m_dValues[i] = v / 100.0; }
};

// Values are stored in two places: the check boxes in accept(), offset and stitch type in done(),
// which also runs on cancel.
class CAutoWrappingStitchDlg : public COutlineValueDialog {
    Q_OBJECT
    Q_PROPERTY(int m_nStitchType MEMBER m_nStitchType)
    Q_PROPERTY(double m_dOffset MEMBER m_dOffset)
    Q_PROPERTY(int m_bSmoothCorner MEMBER m_bSmoothCorner)
    Q_PROPERTY(int m_bKeepHole MEMBER m_bKeepHole)
public:
    explicit CAutoWrappingStitchDlg(QWidget* parent = nullptr);
    void accept() override;
    void done(int result) override;

    int m_nStitchType = 0;  // 0 satin, 1 run
    double m_dOffset = 0.0;
    int m_bSmoothCorner = 0;
    int m_bKeepHole = 1;

protected:
    void OnInitDialog() override;
};

// Splits its storing like CAutoWrappingStitchDlg: flags in accept(), the three lengths in mm in
// done().
class CKnockDownStitchDlg : public COutlineValueDialog {
    Q_OBJECT
    Q_PROPERTY(double m_dSpace MEMBER m_dSpace)
    Q_PROPERTY(double m_dLength MEMBER m_dLength)
    Q_PROPERTY(double m_dOffset MEMBER m_dOffset)
    Q_PROPERTY(int m_bGrid MEMBER m_bGrid)
    Q_PROPERTY(int m_bSmoothCorner MEMBER m_bSmoothCorner)
    Q_PROPERTY(int m_bKeepHole MEMBER m_bKeepHole)
public:
    explicit CKnockDownStitchDlg(QWidget* parent = nullptr);
    void accept() override;
    void done(int result) override;

    double m_dSpace = 1.0;
    double m_dLength = 4.0;
    double m_dOffset = 1.0;
    int m_bGrid = 0;
    int m_bSmoothCorner = 0;
    int m_bKeepHole = 1;

protected:
    void OnInitDialog() override;
};

// The constructor loads the length from the global setting, and accept() writes it back there and
// to the property.
class CSmallStitchDlg : public COutlineValueDialog {
    Q_OBJECT
    Q_PROPERTY(double m_dLength MEMBER m_dLength)
public:
    explicit CSmallStitchDlg(QWidget* parent = nullptr);
    void accept() override;

    double m_dLength = 0.0;  // mm

protected:
    void OnInitDialog() override;
};

// Call once before the seam is asked for any of these dialogs by name.
void g_RegisterOffsetOutlineDialogs();
