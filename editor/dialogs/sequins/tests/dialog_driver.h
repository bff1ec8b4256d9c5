// Drives the code dialogs as a user does: an opener runs them through the dialog seam, and the
// test acts on the modal window once it is up (clicks, keys), then closes it with a button.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLayout>
#include <QTest>
#include <QTimer>
#include <QVariantMap>

#include <functional>

#include "afxmsgbox.h"
#include "globals/dialog_seam.h"

inline void EnsureApp()
{
    static int argc = 1;
    static char name[] = "editor_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

// Acts on the next modal window that comes up (a nested dialog opened by a click included). The
// call may come while the window is still being shown: it waits a little for it, then acts anyway.
inline void OnNextModal(std::function<void(QWidget*)> act, QWidget* below = nullptr, int tries = 100)
{
    if (!below) below = QApplication::activeModalWidget();
    QTimer::singleShot(tries == 100 ? 0 : 10, [act, below, tries] {
        QWidget* w = QApplication::activeModalWidget();
        if ((!w || w == below) && tries > 0) {
            OnNextModal(act, below, tries - 1);
            return;
        }
        // Laid out and on screen before any click.
        if (w) {
            if (w->layout()) w->layout()->activate();
            QTest::qWaitForWindowExposed(w, 1000);
        }
        act(w);
        // Never leave a test waiting on a window that stayed open.
        if (w && w->isVisible())
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
    });
}

// The dialog of a class run for real through the seam, driven by act.
inline int RunThroughSeam(const char* className, QVariantMap& values, std::function<void(QDialog*)> act)
{
    g_DialogSeam().SetScripted(false);
    bool reached = false;
    OnNextModal([&](QWidget* w) {
        reached = w != nullptr;
        act(qobject_cast<QDialog*>(w));
    });
    const int r = g_DialogSeam().DoModal(className, values);
    EXPECT_TRUE(reached) << className;
    return r;
}

template <class T = QWidget>
T* Child(const QWidget* root, int id)
{
    T* w = root ? root->findChild<T*>(QString::number(id)) : nullptr;
    EXPECT_NE(w, nullptr) << id;
    return w;
}

// A check box or radio button takes clicks on its box and text only: near its left end.
inline void Click(const QWidget* root, int id)
{
    auto* b = Child<QAbstractButton>(root, id);
    if (!b) return;
    const bool boxed = b->inherits("QCheckBox") || b->inherits("QRadioButton");
    QTest::mouseClick(b, Qt::LeftButton, {}, boxed ? QPoint(6, b->height() / 2) : b->rect().center());
}

// A choice in a closed combo box by the keyboard: Home, then Down to the item.
inline void ChooseItem(QComboBox* combo, int index)
{
    if (!combo) return;
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
}
inline void ChooseItem(const QWidget* root, int id, int index) { ChooseItem(Child<QComboBox>(root, id), index); }

// A picture of a window under the test output folder's panels/.
inline void SavePicture(QWidget* w, const QString& name)
{
    const QByteArray out = qgetenv("NRV_TEST_OUTPUT");
    if (out.isEmpty() || !w) return;
    const QString dir = QString::fromLocal8Bit(out) + QStringLiteral("/panels");
    QDir().mkpath(dir);
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->grab().save(dir + QStringLiteral("/") + name + QStringLiteral(".png"))) << name.toStdString();
}
