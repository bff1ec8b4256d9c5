// The slow show panel: play, pause, show all and restart of the design window's stitch-by-stitch
// replay, its speed (stitches per tick) and whether the window follows the stitch cursor. The
// window is reached through CSlowShowTarget so that the panel works over any replaying view.
#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QSlider;
class CNrvEmbView;

// What the panel asks of the replaying window.
class CSlowShowTarget {
public:
    virtual ~CSlowShowTarget() = default;
    virtual void ResumeReplay() = 0;    // from where it stopped, ticking every 100 ms
    virtual void PauseReplay() = 0;
    virtual void ShowAllReplay() = 0;   // every stitch drawn, back to stitch 1, stopped
    virtual void RestartReplay() = 0;   // from stitch 1, ticking
    virtual void SetReplayStep(int stitches) = 0;
    virtual void SetReplayFollow(int follow) = 0;
    virtual void EndReplay() = 0;       // as ShowAllReplay, with the replay marked off
};

class CSlowShowDlg : public QDialog {
    Q_OBJECT
    // The view hands its replay step and follow flag in before showing the panel.
    Q_PROPERTY(int m_nSpeed READ Speed WRITE SetSpeed)
    Q_PROPERTY(int m_bAutoScroll READ AutoScroll WRITE SetAutoScroll)
public:
    // The panel does not own the target.
    explicit CSlowShowDlg(CSlowShowTarget* target, QWidget* parent = nullptr);

    int m_nSpeed = 1000;     // stitches per tick, 10 .. 5000
    int m_bAutoScroll = 1;

    int Speed() const { return m_nSpeed; }
    void SetSpeed(int speed);
    int AutoScroll() const { return m_bAutoScroll; }
    void SetAutoScroll(int follow);

    // Play enabled, the other three disabled: the replay is over.
    Q_INVOKABLE void ResetButtons();
    void OnInitDialog();
    void OnPlay();
    void OnPause();
    void OnShowAll();
    void OnRestart();
    void OnAutoScroll();
    // The slider let go at a position.
    void OnSpeedReleased(int position);

    QPushButton* m_btnPlay = nullptr;     // 4402
    QPushButton* m_btnPause = nullptr;    // 4403
    QPushButton* m_btnShowAll = nullptr;  // 4404
    QPushButton* m_btnRestart = nullptr;  // 4405
    QSlider* m_sliderSpeed = nullptr;     // 4401
    QCheckBox* m_checkAutoScroll = nullptr;  // 4406
    QGroupBox* m_groupSpeed = nullptr;    // 4400

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowSpeed(int speed);

    CSlowShowTarget* m_pTarget;
    bool m_bInitDone = false;
};

// A slow show panel over a design window; the panel owns the link and follows the window's
// replay ending by itself.
CSlowShowDlg* g_CreateSlowShowDlg(CNrvEmbView* view, QWidget* parent);
// "CSlowShowDlg" for the dialog seam: made over the design window given as parent.
void g_RegisterSlowShowDialog();
