// The letters page: the text of text objects, its font (a letter font of the program or a system
// font), size, spacing, slant, alignment, position, connection, baseline and reversal, with two
// sample glyphs of the chosen letter font.
#pragma once

#include <QImage>
#include <QPlainTextEdit>

#include "common/params/text_vector_image_params.h"
#include "panels/panel_mechanics.h"

class CBitmapKeyed;
class CFontPreviewCombo;
class QAbstractButton;
class QRadioButton;
class QToolButton;

// The text edit of the letters page: Escape goes to the parent, every other key edits.
class CCharEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CCharEdit(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class CPropertyFontDlg : public CParaPanel {
    Q_OBJECT
public:
    explicit CPropertyFontDlg(QWidget* parent = nullptr);

    void SetPara(CLetterPara para, CLetterParaData flags);
    void UpdatePara(CLetterPara para, CLetterParaData flags);
    void GetPara(CLetterPara* para, CLetterParaData* flags);
    void GetStoredPara(CLetterPara* para, CLetterParaData* flags) const;
    void ClearChangeFlags() { m_Change.SetAll(0); }
    void OnDestroy() override;

    // The program's letter fonts, given by the owner before the page is built.
    CStringArray m_arrLetterNames;

    // The two sample characters of a letter font (0 for none); loads the font.
    static void ChooseSamples(const CString& font, UINT& first, UINT& second);
    const QImage& Sample(int i) const { return m_Samples[i]; }
    QComboBox* LetterFontCombo() const { return m_comboLetter; }
    CCharEdit* TextEdit() const { return m_editText; }
    // The insert-character dialog's answer, as its OK hands it over.
    void TakeInsertedCharacters(const CString& font, const CString& picked);

    static constexpr int kBlankItem = 0;

protected:
    void InitControls() override;
    void showEvent(QShowEvent* event) override;

private:
    void ShowValues();
    void ShowFontCombo();
    void SelectFontName();
    void BuildSamples();
    void ReadControls();
    void SetFontType(int type);
    void OnInsertCharacter();
    void Notify(int& changeFlag);

    int m_nFontType = 0, m_nAlign = 1, m_nJoinType = 0, m_nPosition = 1, m_nFillType = 2, m_nBaseline = 4;
    double m_dHeight = 12.0, m_dSpacing = 1.0;
    int m_nWidth = 100, m_nSlant = 0, m_bReverse = 0;
    CString m_strFont = L"Block2";
    CString m_strText;
    CLetterParaData m_Load;
    CLetterParaData m_Change;
    QImage m_Samples[2];
    CCharEdit* m_editText = nullptr;
    CGeneralEdit* m_editHeight = nullptr;
    CGeneralEdit* m_editWidth = nullptr;
    CGeneralEdit* m_editSpacing = nullptr;
    CGeneralEdit* m_editSlant = nullptr;
    QRadioButton* m_radioLetter = nullptr;
    QRadioButton* m_radioSystem = nullptr;
    QComboBox* m_comboLetter = nullptr;
    CFontPreviewCombo* m_comboSystem = nullptr;
    QComboBox* m_comboJoin = nullptr;
    QComboBox* m_comboBaseline = nullptr;  // a CBitmapPickerCombo
    CBitmapKeyed* m_BaselineBitmaps[5] = {};
    QComboBox* m_comboFill = nullptr;
    QToolButton* m_btnPosition[3] = {};
    QToolButton* m_btnAlign[4] = {};
    QCheckBox* m_checkReverse = nullptr;
    QAbstractButton* m_btnInsert = nullptr;
    QWidget* m_pSampleArea = nullptr;
};
