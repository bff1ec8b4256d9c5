// The repeat display dialog: whether the design is drawn several times side by side, how many
// times across and down, at what distances, and the palette offset of the copies. Distances are
// hundredths of a millimetre in the record and millimetres in the dialog.
#pragma once

#include "dialogs/sequins/code_dialog.h"

class CShowStitchRepeatDlg : public CCodeDialog {
    Q_OBJECT
    // The record's values, as the design keeps them.
    Q_PROPERTY(int m_bShowRepeat READ GetShowRepeat WRITE SetShowRepeat)
    Q_PROPERTY(int m_nRepeatCountX READ GetRepeatCountX WRITE SetRepeatCountX)
    Q_PROPERTY(int m_nRepeatCountY READ GetRepeatCountY WRITE SetRepeatCountY)
    Q_PROPERTY(int m_nRepeatSpaceX READ GetRepeatSpaceX WRITE SetRepeatSpaceX)
    Q_PROPERTY(int m_nRepeatSpaceY READ GetRepeatSpaceY WRITE SetRepeatSpaceY)
    Q_PROPERTY(int m_nRepeatColorOffset READ GetRepeatColorOffset WRITE SetRepeatColorOffset)
public:
    explicit CShowStitchRepeatDlg(QWidget* parent = nullptr);

    void SetRepeatPara(int show, int countX, int countY, int spaceX, int spaceY, int colorOffset);
    void GetRepeatPara(int& show, int& countX, int& countY, int& spaceX, int& spaceY, int& colorOffset) const;

    int m_bShow = 0;
    int m_nCountX = 1;
    int m_nCountY = 1;
    double m_dSpaceX = 0.0;  // mm
    double m_dSpaceY = 0.0;  // mm
    int m_nColorOffset = 0;

    int GetShowRepeat() const { return m_bShow; }
    void SetShowRepeat(int v) { m_bShow = v; }
    int GetRepeatCountX() const { return m_nCountX; }
    void SetRepeatCountX(int v) { m_nCountX = v; }
    int GetRepeatCountY() const { return m_nCountY; }
    void SetRepeatCountY(int v) { m_nCountY = v; }
    int GetRepeatSpaceX() const;
    void SetRepeatSpaceX(int v) { m_dSpaceX = v / 100.0; }
    int GetRepeatSpaceY() const;
    void SetRepeatSpaceY(int v) { m_dSpaceY = v / 100.0; }
    int GetRepeatColorOffset() const { return m_nColorOffset; }
    void SetRepeatColorOffset(int v) { m_nColorOffset = v; }

    void accept() override;

protected:
    void InitDialog() override;
};

// Makes the dialog known to the dialog seam under its class name.
void g_RegisterRepeatDisplayDialog();
