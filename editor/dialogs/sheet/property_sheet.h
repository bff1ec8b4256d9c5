// The modal object property sheet: the page of one object kind's parameters, with Apply (to the
// selection in the active design view) and Save (as the template every new design starts from).
// The view opens it by class name through the dialog seam and exchanges the records as properties.
#pragma once

#include <QDialog>

#include "common/params/stitch_params.h"
#include "common/params/stitch_sheet_data.h"
#include "view/view_dialog_records.h"

class CPropertyCentricDlg;
class CPropertyCommonDlg;
class CPropertyFontDlg;
class CPropertyStitchFillDlg;
class CPropertyStitchOutlineDlg;
class CPropertyLinkDlg;
class CPropertyVectorDlg;
class CPropertyImageDlg;
class CPropertyEmbDlg;
class QPushButton;
class QTabWidget;

class CNrvPropertySheet : public QDialog {
    Q_OBJECT
    // The value records the view hands in through the seam; on OK the shown page's stored
    // values come back under the same names.
    Q_PROPERTY(int m_nSheetKind READ Kind WRITE SetKind)
    Q_PROPERTY(int m_nMaxStitch READ MaxStitch WRITE SetMaxStitch)
    Q_PROPERTY(int m_nMinStitch READ MinStitch WRITE SetMinStitch)
    Q_PROPERTY(int m_nMaxJump READ MaxJump WRITE SetMaxJump)
    Q_PROPERTY(CStitchFillType m_fill READ StoredFill WRITE SetFill)
    Q_PROPERTY(CStitchFillData m_fillFlags READ StoredFillFlags WRITE SetFillFlags)
    Q_PROPERTY(CStitchOutlineType m_outline READ StoredOutline WRITE SetOutline)
    Q_PROPERTY(CStitchOutlineData m_outlineFlags READ StoredOutlineFlags WRITE SetOutlineFlags)
    Q_PROPERTY(CInputCenterC m_centric READ StoredCentric WRITE SetCentric)
    Q_PROPERTY(CInputCenterCData m_centricFlags READ StoredCentricFlags WRITE SetCentricFlags)
    Q_PROPERTY(CLetterPara m_letter READ StoredLetter WRITE SetLetter)
    Q_PROPERTY(CLetterParaData m_letterFlags READ StoredLetterFlags WRITE SetLetterFlags)
    Q_PROPERTY(CVectorPara m_vector READ StoredVector WRITE SetVector)
    Q_PROPERTY(CVectorParaData m_vectorFlags READ StoredVectorFlags WRITE SetVectorFlags)

public:
    // Kinds 1 outline, 2 centre input, 3 letters, 4 vector and 6 fill add their page; any other kind adds none.
    explicit CNrvPropertySheet(int kind = 0, QWidget* parent = nullptr);
    ~CNrvPropertySheet() override;

    // Adds the kind's page and sets its selection flags; a sheet takes one kind only.
    void SetKind(int kind);
    int Kind() const { return m_nKind; }
    int PageCount() const;

    // The pages, alive as long as the sheet.
    CPropertyCentricDlg* CentricPage() const { return m_pCentric; }
    CPropertyCommonDlg* GeneralPage() const { return m_pCommon; }
    CPropertyFontDlg* LettersPage() const { return m_pFont; }
    CPropertyStitchFillDlg* FillPage() const { return m_pFill; }
    CPropertyStitchOutlineDlg* OutlinePage() const { return m_pOutline; }
    CPropertyLinkDlg* LinkPage() const { return m_pLink; }
    CPropertyVectorDlg* VectorPage() const { return m_pVector; }
    CPropertyImageDlg* ImagePage() const { return m_pImage; }
    CPropertyEmbDlg* EmbPage() const { return m_pEmb; }
    const CStitchSheetData& SheetData() const { return m_SheetData; }

    void SetStitchLimits(int maxStitch, int minStitch, int maxJump);

    // Hands the edited values to the active design view's selection; nothing when nothing changed.
    void OnApply();
    // Writes the shown page over the template's records, after the user confirmed.
    void OnSaveTemplate();

    void done(int result) override;
    // The shown page is built before the sheet first shows, so the sheet takes the page's size
    // and the page's fields show with it.
    void setVisible(bool visible) override;

private:
    int MaxStitch() const { return m_nMaxStitch; }
    int MinStitch() const { return m_nMinStitch; }
    int MaxJump() const { return m_nMaxJump; }
    void SetMaxStitch(int v) { SetStitchLimits(v, m_nMinStitch, m_nMaxJump); }
    void SetMinStitch(int v) { SetStitchLimits(m_nMaxStitch, v, m_nMaxJump); }
    void SetMaxJump(int v) { SetStitchLimits(m_nMaxStitch, m_nMinStitch, v); }
    CStitchFillType StoredFill() const;
    CStitchFillData StoredFillFlags() const;
    void SetFill(const CStitchFillType& fill);
    void SetFillFlags(const CStitchFillData& flags);
    CStitchOutlineType StoredOutline() const;
    CStitchOutlineData StoredOutlineFlags() const;
    void SetOutline(const CStitchOutlineType& outline);
    void SetOutlineFlags(const CStitchOutlineData& flags);
    CInputCenterC StoredCentric() const;
    CInputCenterCData StoredCentricFlags() const;
    void SetCentric(const CInputCenterC& centric);
    void SetCentricFlags(const CInputCenterCData& flags);
    CLetterPara StoredLetter() const;
    CLetterParaData StoredLetterFlags() const;
    void SetLetter(const CLetterPara& letter);
    void SetLetterFlags(const CLetterParaData& flags);
    CVectorPara StoredVector() const;
    CVectorParaData StoredVectorFlags() const;
    void SetVector(const CVectorPara& vector);
    void SetVectorFlags(const CVectorParaData& flags);

    CPropertyCentricDlg* m_pCentric;
    CPropertyCommonDlg* m_pCommon;
    CPropertyFontDlg* m_pFont;
    CPropertyLinkDlg* m_pLink;
    CPropertyStitchFillDlg* m_pFill;
    CPropertyStitchOutlineDlg* m_pOutline;
    CPropertyVectorDlg* m_pVector;
    CPropertyImageDlg* m_pImage;
    CPropertyEmbDlg* m_pEmb;
    CStitchSheetData m_SheetData;
    int m_nKind = 0;
    QTabWidget* m_pTabs = nullptr;
    QPushButton* m_pSave = nullptr;
    int m_nMaxStitch = 1210, m_nMinStitch = 50, m_nMaxJump = 700;

    // The records as handed in, under the pages' stored values where a page edits them.
    CStitchFillType m_fill;
    CStitchFillData m_fillFlags;
    CStitchOutlineType m_outline;
    CStitchOutlineData m_outlineFlags;
    CInputCenterC m_centric;
    CInputCenterCData m_centricFlags;
    CLetterPara m_letter;
    CLetterParaData m_letterFlags;
    CVectorPara m_vector;
    CVectorParaData m_vectorFlags;
};

// Makes the sheet known to the dialog seam under its class name.
void g_RegisterPropertySheet();
