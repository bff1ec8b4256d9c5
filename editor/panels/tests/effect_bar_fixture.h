// A stand-in for the property bar: the nine effect pages in its two tab controls, counting the
// notices it gets. Records compare by their stored bytes.
#pragma once

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <vector>

#include "afx.h"
#include "afxfile.h"
#include "controls/general_edit.h"
#include "globals/settings.h"
#include "panels/effect_pages.h"
#include "panels/sawtooth_effect_page.h"
#include "panels/texture_split_page.h"
#include "panels/underlay_page.h"

namespace effecttest {

// Makes the application once per process and does not delete it, so tests can run in any order.
// The arguments are static because QApplication keeps references to argc and argv for its whole
// life.
inline void EnsureApp()
{
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// Turns the creation into a constructor, so that a class can have it done by a base and a test by
// a local variable.
struct AppGuard {
    AppGuard() { EnsureApp(); }
};

// The member initializer saves the old value before the constructor body overwrites it, so the
// destructor restores what was set before, also when a test leaves early.
struct SettingGuard {
    int saved = g_bPropertyChangeEffective;
    explicit SettingGuard(int value) { g_bPropertyChangeEffective = value; }
    ~SettingGuard() { g_bPropertyChangeEffective = saved; }
};

// The application comes first, before the widget base.
class StandInBar : private AppGuard, public QWidget, public CParaHost {
public:
    QTabWidget* first = nullptr;
    QTabWidget* second = nullptr;
    // The pages are made without a parent; addTab gives them to the tab controls, which destroy
    // them with the bar.
    CEffectUnderlayDlg* underlay = new CEffectUnderlayDlg;
    CEffectCompensateDlg* compensate = new CEffectCompensateDlg;
    CEffectJumpDlg* jump = new CEffectJumpDlg;
    CEffectSawtoothDlg* sawtooth = new CEffectSawtoothDlg;
    CEffectShortDlg* shorts = new CEffectShortDlg;
    CEffectDegradeDlg* degrade = new CEffectDegradeDlg;
    CEffectTextureDlg* texture = new CEffectTextureDlg;
    CEffectDefSplitDlg* defSplit = new CEffectDefSplitDlg;
    CEffectSmartAngleDlg* smartAngle = new CEffectSmartAngleDlg;
    // Counts of notices since the bar was made; a test that needs a fresh count sets them to 0
    // itself.
    int changed = 0;
    int applied = 0;
    // Run at each apply (the test's road to the design).
    std::function<void()> onApply;

    StandInBar()
    {
        auto* layout = new QVBoxLayout(this);
        first = new QTabWidget(this);
        second = new QTabWidget(this);
        layout->addWidget(first);
        layout->addWidget(second);
        first->addTab(underlay, g_ResText(51014));
        first->addTab(compensate, g_ResText(51015));
        // The order sets the tab positions that tests rely on: texture is the fifth entry, so
        // tabText(4) gives its title.
        const std::pair<QWidget*, int> pages[] = {{jump, 51016},    {sawtooth, 51017}, {shorts, 51018},
                                                  {degrade, 51019}, {texture, 51020},  {defSplit, 51021},
                                                  {smartAngle, 51022}};
        for (const auto& p : pages) second->addTab(p.first, g_ResText(p.second));
    }
    // As the bar does at its creation: the default records, then the windows.
    void Create()
    {
        underlay->SetPara(CEffectUnderlay(), CEffectUnderlayData());
        compensate->SetPara(CEffectCompensate(), CEffectCompensateData());
        jump->SetPara(CEffectJump(), CEffectJumpData());
        sawtooth->SetPara(CEffectSawtooth(), CEffectSawtoothData());
        shorts->SetPara(CEffectShort(), CEffectShortData());
        degrade->SetPara(CEffectDegrade(), CEffectDegradeData());
        texture->SetPara(CEffectTexture(), CEffectTextrueData());
        defSplit->SetPara(CEffectDefSplit(), CEffectDefSplitData());
        smartAngle->SetPara(CEffectSmartAngle(), CEffectSmartAngleData());
        // Comes after all the SetPara calls, so that each page builds its controls from a record
        // already given. A test that needs another first record calls SetPara and OnInitDialog
        // itself instead of Create.
        for (CEffectPage* p : Pages()) p->OnInitDialog();
    }
    std::vector<CEffectPage*> Pages() const
    {
        return {underlay, compensate, jump, sawtooth, shorts, degrade, texture, defSplit, smartAngle};
    }
    void OnParaChanged() override { ++changed; }
    void OnParaApply() override
    {
        ++applied;
        if (onApply) onApply();
    }
};

// Controls carry their id as decimal object name. The search goes through all levels below the
// page and gives null when no child has both the name and the type.
template <class T>
T* Control(QWidget* page, int id)
{
    return page->findChild<T*>(QString::number(id));
}
inline CGeneralEdit* Edit(QWidget* page, int id) { return Control<CGeneralEdit>(page, id); }
inline QString Text(QWidget* page, int id)
{
    CGeneralEdit* e = Edit(page, id);
    return e ? e->text() : QStringLiteral("<none>");
}
// Replaces an edit's text as a user's typing does.
inline void Type(QWidget* page, int id, const QString& text)
{
    // The inserted text replaces the selection in one step and passes the edit's validation, which
    // setText would not do.
    CGeneralEdit* e = Edit(page, id);
    e->selectAll();
    e->insert(text);
}

template <class Rec>
std::vector<BYTE> RecordBytes(Rec rec)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // Closing the archive flushes what it has buffered, so it must happen before the file's
        // bytes are taken.
        rec.Serialize(ar);
        ar.Close();
    }
    return file.Data();
}

// Flags cannot be deduced from the argument, so callers name the type.
template <class Flags>
Flags AllFlags(int value)
{
    Flags f;
    f.SetAll(value);
    return f;
}

}  // namespace effecttest
