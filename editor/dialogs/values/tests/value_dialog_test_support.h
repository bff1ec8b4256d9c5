// Driving the value dialogs as a user does: acting on the modal window once it is up, clicking
// and typing in its controls by id.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

namespace valuetest {

// Acts on the next modal window once it is up, then makes sure it is closed.
inline void ActOnModal(std::function<void(QDialog*)> act, QWidget* below = nullptr, int tries = 200)
{
    QTimer::singleShot(tries == 200 ? 0 : 10, [act, below, tries] {
        QWidget* w = QApplication::activeModalWidget();
        if ((!w || w == below) && tries > 0) {
            ActOnModal(act, below, tries - 1);
            return;
        }
        if (w) QTest::qWaitForWindowExposed(w, 1000);
        auto* d = qobject_cast<QDialog*>(w);
        act(d);
        if (d && d->isVisible()) d->reject();
    });
}

template <class T = QWidget>
T* Child(QWidget* root, int id)
{
    T* w = root ? root->findChild<T*>(QString::number(id)) : nullptr;
    EXPECT_NE(w, nullptr) << id;
    return w;
}

inline void ClickId(QWidget* root, int id)
{
    auto* b = Child<QAbstractButton>(root, id);
    if (!b) return;
    const bool boxed = b->inherits("QCheckBox") || b->inherits("QRadioButton");
    QTest::mouseClick(b, Qt::LeftButton, {}, boxed ? QPoint(6, b->height() / 2) : b->rect().center());
}

// Replaces a field's text by typing, as a user does after selecting it all.
inline void Type(QWidget* root, int id, const char* text)
{
    auto* e = Child<QLineEdit>(root, id);
    if (!e) return;
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, QString::fromLatin1(text));
}

inline QString Text(QWidget* root, int id)
{
    auto* e = Child<QLineEdit>(root, id);
    return e ? e->text() : QString();
}

}  // namespace valuetest
