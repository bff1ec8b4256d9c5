// When a page of values may take the keyboard by itself (to put the caret in its first field).
#pragma once

#include <QApplication>
#include <QDockWidget>
#include <QWidget>

// In a dialog the user opened, the page may. In a pane beside the design it may only while the
// keyboard is already in that pane: a page shown because the selection changed leaves the keys
// to the design, so Delete or Ctrl+A never edits a field the user did not click.
inline bool g_PageMayTakeFocus(const QWidget* page)
{
    const QWidget* focus = QApplication::focusWidget();
    for (const QWidget* w = page; w; w = w->parentWidget())
        if (qobject_cast<const QDockWidget*>(w)) return focus && w->isAncestorOf(focus);
    return page != nullptr;
}
