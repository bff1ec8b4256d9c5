// The sawtooth edge page: a ragged edge on side A, side B or both, by a repeating pattern of up to
// ten length ratios or at random between two ratios. The unevenness, range and wave amplitude have
// no control; the page carries them as it was given them.
#pragma once

#include "common/params/effect_params.h"
#include "panels/effect_page_base.h"

class QGroupBox;
class QLabel;
class QPushButton;

class CEffectSawtoothDlg : public CEffectPage {
    Q_OBJECT
public:
    enum { IDD = 407 };
    enum { SIDE_A, SIDE_B };
    // The random edits of a side: largest ratio, smallest ratio, random coefficient.
    enum { V_MAX, V_MIN, V_RANDOM, V_COUNT };
    explicit CEffectSawtoothDlg(QWidget* parent = nullptr);

    void SetPara(CEffectSawtooth para, CEffectSawtoothData flags);
    void UpdatePara(CEffectSawtooth para, CEffectSawtoothData flags);
    void GetPara(CEffectSawtooth& para, CEffectSawtoothData& flags);
    void OnDestroy() override { ReadEdits(); }

    // Shows and enables the controls of the two sides by the edge side, kinds and counts; a side
    // whose reset is nonzero first gets the controls of its kind back.
    void UpdateSideControls(int resetA, int resetB);

    // "A等于B", "B等于A": one side takes the other's kind, count, ratios and random values.
    void CopySide(int from, int to);
    // "A和B交换".
    void SwapSides();

    struct Side {
        QGroupBox* group = nullptr;
        QLabel* kindLabel = nullptr;
        QComboBox* kind = nullptr;
        QLabel* countLabel = nullptr;
        CGeneralEdit* count = nullptr;
        QLabel* ratioLabel[SAWTOOTH_RATIO_COUNT] = {};
        CGeneralEdit* ratio[SAWTOOTH_RATIO_COUNT] = {};
        QLabel* valueLabel[V_COUNT] = {};
        CGeneralEdit* value[V_COUNT] = {};
    };
    Side m_side[2];
    QCheckBox* m_checkUse = nullptr;     // 4474
    QComboBox* m_comboEdge = nullptr;    // 4471
    QPushButton* m_btnCopy[3] = {};      // 4562, 4563, 4564

protected:
    void InitControls() override;

private:
    void BuildSide(int side, int row);
    void ShowValues() override;
    void ShowSide(int side);
    void ReadEdits();
    void EnableCopyButtons();
    void OnCountChanged(int side);
    void TakeSides(int toA, int toB);

    int m_bUse = 0;
    int m_nEdgeSide = 1;
    // Carried, not shown: unevenness, range and wave amplitude as given.
    int m_nDegree = 2;
    int m_nRange = 300;
    int m_nFluctuation = 15;
    int m_nType[2] = {0, 0};
    int m_nCount[2] = {2, 2};
    double m_dRatio[2][SAWTOOTH_RATIO_COUNT] = {};
    double m_dValue[2][V_COUNT] = {};
    CEffectSawtoothData m_LoadFlags;
    CEffectSawtoothData m_ChangeFlags;
};
