/*
 * Keeps one replaceable function each for picking a folder and for showing a message, and falls
 * back to Qt's own dialogs while a slot is empty.
 */
#include "setup_hooks.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {
CFolderPicker& Picker() {
    static CFolderPicker picker;
    return picker;
}
CMessageShower& Shower() {
    static CMessageShower shower;
    return shower;
}
} // namespace

QString SetupPickFolder(QWidget* parent, const QString& title, const QString& start) {
    if (Picker())
        return Picker()(parent, title, start);
    return QFileDialog::getExistingDirectory(parent, title, start, QFileDialog::ShowDirsOnly);
}

void SetupShowMessage(QWidget* parent, const QString& text) {
    if (Shower()) {
        Shower()(parent, text);
        return;
    }
    QMessageBox::warning(parent, QStringLiteral("Norvane-Studio Quindo Setup"), text);
}

CFolderPicker SetupSetFolderPicker(CFolderPicker picker) {
    CFolderPicker old = std::move(Picker());
    // A moved-from std::function is in an unspecified state, so the slot must be assigned before
    // it is read again.
    Picker() = std::move(picker);
    return old;
}

CMessageShower SetupSetMessageShower(CMessageShower shower) {
    CMessageShower old = std::move(Shower());
    Shower() = std::move(shower);
    return old;
}
