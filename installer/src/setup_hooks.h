// The folder picker and the message boxes of the installer go through here, so that tests can
// answer them without a person.
#pragma once

#include <QString>

#include <functional>

class QWidget;

// Answers the chosen folder, or an empty text when the user cancels.
using CFolderPicker = std::function<QString(QWidget* parent, const QString& title, const QString& start)>;
using CMessageShower = std::function<void(QWidget* parent, const QString& text)>;

QString SetupPickFolder(QWidget* parent, const QString& title, const QString& start);
void SetupShowMessage(QWidget* parent, const QString& text);

// An empty function restores the platform's dialog; the previous one is returned.
CFolderPicker SetupSetFolderPicker(CFolderPicker picker);
CMessageShower SetupSetMessageShower(CMessageShower shower);
