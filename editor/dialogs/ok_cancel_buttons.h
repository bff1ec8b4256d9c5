// The OK and Cancel buttons a dialog ends with.
#pragma once

#include <QDialog>
#include <QPushButton>

struct COkCancelButtons {
    QPushButton* ok;
    QPushButton* cancel;
};

// OK (id 1) is the default button and Cancel (id 2) never takes Enter; they accept and reject
// the dialog. The caller lays them out.
inline COkCancelButtons g_MakeOkCancelButtons(QDialog* dlg)
{
    auto* ok = new QPushButton(QStringLiteral("确定"), dlg);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), dlg);
    cancel->setObjectName(QStringLiteral("2"));
    cancel->setAutoDefault(false);
    QObject::connect(ok, &QPushButton::clicked, dlg, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dlg, &QDialog::reject);
    return {ok, cancel};
}
