// The sequin and bead settings of a design or of the selection: fifteen entries each, one per
// feeding device. The dialogs change nothing outside themselves; the caller applies the flagged
// entries, or takes the table and the entry shown when a colour-pick button closed the dialog.
//
// Through the dialog seam the tables travel as lists of ints, entry after entry, in record order:
// six per sequin entry (shape, outer diameter, inner diameter, colour, back colour, transparency),
// five per bead entry (height, width, shape, colour, transparency); the flag lists have one int per
// flag of the twin in its own order. Flags handed in are load flags; read back, the change flags.
#pragma once

#include <QVariantList>

#include "common/params/sequin_bead_info.h"
#include "dialogs/sequins/code_dialog.h"

class QFrame;
class QListWidget;

class CSequinInfoDlg : public CCodeDialog {
    Q_OBJECT
    Q_PROPERTY(QVariantList m_SequinTable READ GetTableList WRITE SetTableList)
    Q_PROPERTY(QVariantList m_SequinFlags READ GetFlagList WRITE SetFlagList)
    Q_PROPERTY(int m_nResult MEMBER m_nResult)
    Q_PROPERTY(int m_nCurrent MEMBER m_nCurrent)
public:
    explicit CSequinInfoDlg(QWidget* parent = nullptr);

    void StoreSequinTable(const CSequinInfo* table, const CSequinInfoData* flags);
    void GetSequinTable(CSequinInfo* table, CSequinInfoData* flags) const;

    QVariantList GetTableList() const;
    void SetTableList(const QVariantList& v);
    QVariantList GetFlagList() const;
    void SetFlagList(const QVariantList& v);

    int m_nShape[SEQUIN_DEVICE_COUNT] = {};
    double m_dOuterDiameter[SEQUIN_DEVICE_COUNT] = {};  // mm
    double m_dInnerDiameter[SEQUIN_DEVICE_COUNT] = {};  // mm
    int m_nColor[SEQUIN_DEVICE_COUNT] = {};
    int m_nBackColor[SEQUIN_DEVICE_COUNT] = {};
    int m_nTransparency[SEQUIN_DEVICE_COUNT] = {};
    CSequinInfoData m_LoadFlags[SEQUIN_DEVICE_COUNT];
    CSequinInfoData m_ChangeFlags[SEQUIN_DEVICE_COUNT];
    int m_nCurrent = 0;  // the entry shown
    int m_bLive = 0;
    int m_nResult = 0;   // 1 face colour pick, 2 back colour pick

protected:
    void InitDialog() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowEntry();
    void OnEdit(int id);
    void PickColour(int* colours, int CSequinInfoData::*flag);
    void SetAll(int id);
    void EndWithPick(int result, int CSequinInfoData::*flag);
    bool m_bShowing = false;
};

class CBeadInfoDlg : public CCodeDialog {
    Q_OBJECT
    Q_PROPERTY(QVariantList m_BeadTable READ GetTableList WRITE SetTableList)
    Q_PROPERTY(QVariantList m_BeadFlags READ GetFlagList WRITE SetFlagList)
    Q_PROPERTY(int m_nResult MEMBER m_nResult)
    Q_PROPERTY(int m_nCurrent MEMBER m_nCurrent)
public:
    static constexpr int kListed = 11;  // entries A to K; L to O pass through
    explicit CBeadInfoDlg(QWidget* parent = nullptr);

    void StoreBeadTable(const CBeadInfo* table, const CBeadInfoData* flags);
    void GetBeadTable(CBeadInfo* table, CBeadInfoData* flags) const;

    QVariantList GetTableList() const;
    void SetTableList(const QVariantList& v);
    QVariantList GetFlagList() const;
    void SetFlagList(const QVariantList& v);

    double m_dHeight[SEQUIN_DEVICE_COUNT] = {};  // mm
    double m_dWidth[SEQUIN_DEVICE_COUNT] = {};   // mm
    int m_nShape[SEQUIN_DEVICE_COUNT] = {};
    int m_nColor[SEQUIN_DEVICE_COUNT] = {};
    int m_nTransparency[SEQUIN_DEVICE_COUNT] = {};
    CBeadInfoData m_LoadFlags[SEQUIN_DEVICE_COUNT];
    CBeadInfoData m_ChangeFlags[SEQUIN_DEVICE_COUNT];
    int m_nCurrent = 0;
    int m_bLive = 0;
    int m_nResult = 0;  // 3 colour pick

protected:
    void InitDialog() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowEntry();
    void OnEdit(int id);
    void SetAll();
    bool m_bShowing = false;
};
