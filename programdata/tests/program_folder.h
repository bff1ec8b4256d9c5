// The editor started from a copy of the program folder the build made, by a user with an empty
// home folder, with helpers that draw in its design window as a user does.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

#include "afxvkeys.h"
#include "app/tests/started_frame.h"
#include "model/nrvstyle.h"
#include "primitives/complex.h"
#include "records/draw_para.h"
#include "records/unit_conversions.h"
#include "view/nrvembview.h"

namespace programtest {

constexpr int O = DESIGN_ORIGIN;

// Copies every file and folder below from into to.
inline bool CopyTree(const QString& from, const QString& to)
{
    if (!QDir().mkpath(to)) return false;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (QFileInfo(path).isDir() ? !QDir().mkpath(target) : !QFile::copy(path, target)) return false;
    }
    return true;
}

class ProgramFolder : public frametest::StartedFrame {
protected:
    void SetUp() override
    {
        frametest::StartedFrame::SetUp();
        // The data folders as the build put them beside the editor.
        const QString built = QFileInfo(QStringLiteral(NRV_EDITOR_BINARY)).absolutePath() + QLatin1Char('/');
        for (const char* folder : {"cfgpara", "letter", "theme", "pattern", "Frame", "Tatami", "ThreadLib",
                                   "ShortCutLib", "resources"}) {
            ASSERT_TRUE(QFileInfo(built + QLatin1String(folder)).isDir()) << folder << " is not in " << built.toStdString();
            ASSERT_TRUE(CopyTree(built + QLatin1String(folder), m_folder + QLatin1String(folder)));
        }
        ASSERT_TRUE(m_home.isValid());
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            m_saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
            qputenv(name, m_home.path().toUtf8());
        }
    }
    void TearDown() override
    {
        frametest::StartedFrame::TearDown();
        for (const Saved& s : m_saved) {
            if (s.set) qputenv(s.name, s.value);
            else qunsetenv(s.name);
        }
    }

    QPoint Px(int x, int y)
    {
        CClientDC dc(m_view);
        DRAW_PARA dp;
        m_view->PrepareDrawPara(&dp, &dc, 1, 0);
        POINT p;
        g_DesignToClient(dp, POINT{x, y}, p);
        return QPoint(p.x, p.y);
    }
    void Click(int x, int y)
    {
        const QPoint p = Px(x, y);
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(m_view->viewport()->mapToGlobal(p)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_view->viewport(), &move);
        QTest::mousePress(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseRelease(m_view->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    }
    void Key(UINT vk) { m_view->OnKeyDown(vk, 1, 0); }
    // A complex fill drawn with its tool at x, with stitches: 15 by 10 mm unless told (1000 design
    // units are a millimetre).
    CNrvPComplex* DrawFill(int x, int width = 15000, int height = 10000)
    {
        const int before = (int)S().m_listObject.GetCount();
        if (!R()->TriggerCommand(32864)) return nullptr;
        Click(x, O + 3000);
        Click(x + width, O + 3000);
        Click(x + width, O + 3000 + height);
        Click(x, O + 3000 + height);
        Key(VK_RETURN);
        Key(VK_RETURN);
        // The stitch direction, across.
        Click(x, O + 3000 + height / 2);
        Click(x + width, O + 3000 + height / 2);
        if ((int)S().m_listObject.GetCount() != before + 1) return nullptr;
        auto* fill = dynamic_cast<CNrvPComplex*>(Last());
        if (fill && !fill->IsGenerated()) {
            S().DeselectAll();
            fill->SetSelected(1);
            R()->TriggerCommand(32911);
        }
        return fill;
    }
    CNrvStyle& S() { return *m_view->GetStyle(); }
    CNrvPrimitive* Last() { return static_cast<CNrvPrimitive*>(S().m_listObject.GetTail()); }

    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    QTemporaryDir m_home;
    std::vector<Saved> m_saved;
    CNrvEmbView* m_view = nullptr;
};

}  // namespace programtest
