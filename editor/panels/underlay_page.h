// The underlay page: up to two underlay layers stitched before the object's own stitches, each of
// one of six kinds with its own lengths, spacings, edge distances and counts. The second layer
// exists only while the first is on.
#pragma once

#include "common/params/effect_params.h"
#include "panels/effect_page_base.h"

class QLabel;

class CEffectUnderlayDlg : public CEffectPage {
    Q_OBJECT
public:
    enum { IDD = 411 };
    // The layer's numeric edits.
    enum { E_EDGE1, E_EDGE2, E_EDGE3, E_RUN_LENGTH, E_RUN_MIN, E_RUN_START, E_RUN_END, E_ZIGZAG_SPACING,
           E_ZIGZAG_LENGTH, E_DZIGZAG_SPACING, E_DZIGZAG_LENGTH, E_CENTER_LENGTH, E_TATAMI_SPACING,
           E_TATAMI_LENGTH, E_TATAMI_ANGLE, E_RETURN_LENGTH, E_RETURN_COUNT, E_COUNT };
    explicit CEffectUnderlayDlg(QWidget* parent = nullptr);

    void SetPara(CEffectUnderlay para, CEffectUnderlayData flags);
    void UpdatePara(CEffectUnderlay para, CEffectUnderlayData flags);
    void GetPara(CEffectUnderlay& para, CEffectUnderlayData& flags);
    void OnDestroy() override { ReadEdits(); }

    struct Layer {
        QCheckBox* check = nullptr;
        QComboBox* kind = nullptr;
        CGeneralEdit* edit[E_COUNT] = {};
        QLabel* label[E_COUNT] = {};
        QLabel* unit[4] = {};  // "mm" of the value rows 1 to 4
        QToolButton* returns[3] = {};
    };
    Layer m_layer[UNDERLAY_LAYER_COUNT];

    // Shows the controls of the layer's kind only.
    void ShowKind(int layer);
    void EnableFirstLayer();
    void EnableSecondLayer();

protected:
    void InitControls() override;

private:
    void BuildLayer(int layer, int row);
    void ShowValues() override;
    void ReadEdits();
    // The keyboard focus to the first value of the layer's kind.
    void FocusFirstValue(int layer);
    // The number of lines goes in pairs.
    void OnReturnCount(int layer);

    int m_bShown = 0;
    int m_bUse[UNDERLAY_LAYER_COUNT] = {};
    int m_nType[UNDERLAY_LAYER_COUNT] = {};
    int m_nReturn[UNDERLAY_LAYER_COUNT] = {};
    // By edit: millimetres, degrees for the angle, a count for the lines.
    double m_dValue[UNDERLAY_LAYER_COUNT][E_COUNT] = {};
    CEffectUnderlayData m_LoadFlags;
    CEffectUnderlayData m_ChangeFlags;
};
