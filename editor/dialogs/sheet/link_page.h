// The link page: the connection inside an object and the connection after it, one panel each,
// chosen by a combo. The choice changes nothing in the record.
#pragma once

#include "common/params/connect_params.h"
#include "dialogs/sheet/sheet_page.h"

class CStitchInLinkDlg;
class CStitchOutLinkDlg;
class CStitchLinkPanel;

class CPropertyLinkDlg : public CSheetPage {
    Q_OBJECT
public:
    explicit CPropertyLinkDlg(QWidget* parent = nullptr);

    void SetPara(CStitchConnectType para, CStitchConnectData flags);
    void UpdatePara(CStitchConnectType para, CStitchConnectData flags);
    void GetPara(CStitchConnectType* para, CStitchConnectData* flags);
    void ClearChangeFlags();
    void SetStitchLimits(int maxStitch, int minStitch, int maxJump);
    void OnDestroy() override;

    QComboBox* Combo() const { return m_combo; }
    CStitchLinkPanel* InLinkPanel() const;
    CStitchLinkPanel* OutLinkPanel() const;
    // True when the page has been marked modified (enables a hosting sheet's Apply).
    bool IsModified() const { return m_bModified; }

protected:
    void InitControls() override;
    void OnFocusFirst() override;

private:
    void OnLinkChange();

    QComboBox* m_combo = nullptr;
    CStitchInLinkDlg* m_pInLink;
    CStitchOutLinkDlg* m_pOutLink;
    int m_nMaxStitch = 1210, m_nMinStitch = 50, m_nMaxJump = 700;
    bool m_bModified = false;
};
