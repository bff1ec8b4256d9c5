// The OK and Cancel buttons a dialog ends with.
#pragma once

#include <QDialog>
#include <QPushButton>

#include "dialogs/dialog_text.h"

struct COkCancelButtons {
    QPushButton* ok;
    QPushButton* cancel;
};

// OK (id 1) is the default button and Cancel (id 2) never takes Enter; they accept and reject
// the dialog. The caller lays them out.
inline COkCancelButtons g_MakeOkCancelButtons(QDialog* dlg)
{
    auto* ok = new QPushButton(g_DialogText(53005), dlg);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(g_DialogText(53006), dlg);
    cancel->setObjectName(QStringLiteral("2"));
    cancel->setAutoDefault(false);
    QObject::connect(ok, &QPushButton::clicked, dlg, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dlg, &QDialog::reject);
    return {ok, cancel};
}
