// The outline page: a combo of the seven running-stitch kinds over their panels, of which only the
// chosen kind's panel shows. It serves the object property sheet and the property bar.
#pragma once

#include "common/params/outline_params.h"
#include "dialogs/sheet/sheet_page.h"

class CParaPanel;
class CStitchRunDlg;
class CStitchThreeRunDlg;
class CStitchMotifRunDlg;
class CStitchRepeatRunDlg;
class CStitchRopeRunDlg;
class CStitchSequinRunDlg;
class CStitchBeadRunDlg;

class CPropertyStitchOutlineDlg : public CSheetPage {
    Q_OBJECT
public:
    explicit CPropertyStitchOutlineDlg(QWidget* parent = nullptr);

    void SetPara(CStitchOutlineType para, CStitchOutlineData flags);
    void UpdatePara(CStitchOutlineType para, CStitchOutlineData flags);
    void GetPara(CStitchOutlineType* para, CStitchOutlineData* flags);
    void GetStoredPara(CStitchOutlineType* para, CStitchOutlineData* flags);
    void ClearChangeFlags();
    // The longest stitch stays 50.00 mm whatever the machine says: only the other two are taken.
    void SetStitchLimits(int maxStitch, int minStitch, int maxJump);
    void OnDestroy() override;

    int ShownStitchType() const { return m_nStitchType; }
    int TypeChanged() const { return m_bTypeChange; }
    QComboBox* Combo() const { return m_combo; }
    CParaPanel* Panel(int item) const;
    CParaPanel* VisiblePanel() const;
    CStitchRunDlg* RunPanel() const { return m_pRun; }
    CStitchThreeRunDlg* ThreeRunPanel() const { return m_pThreeRun; }

    static constexpr int kItemCount = 7;

protected:
    void InitControls() override;
    void OnFocusFirst() override;

private:
    void SelectType(int type, int loadFlag);
    void ShowSelectedPanel();
    void OnStitchTypeChange();

    int m_bTypeLoad = 1;
    int m_bTypeChange = 0;
    int m_nStitchType = OUTLINE_RUN;
    CStitchRunDlg* m_pRun;
    CStitchThreeRunDlg* m_pThreeRun;
    CStitchMotifRunDlg* m_pMotifRun;
    CStitchRepeatRunDlg* m_pRepeatRun;
    CStitchRopeRunDlg* m_pRopeRun;
    CStitchSequinRunDlg* m_pSequinRun;
    CStitchBeadRunDlg* m_pBeadRun;
    int m_nMaxStitch = 5000, m_nMinStitch = 50, m_nMaxJump = 700;
    QComboBox* m_combo = nullptr;
};
