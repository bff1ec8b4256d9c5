#include "dialogs/prelude_dlg.h"

#include <QLabel>
#include <QVBoxLayout>

CPreludeDlg::CPreludeDlg(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("NorvaneDraw"), this);
    QFont f = label->font();
    f.setPointSize(24);
    label->setFont(f);
    layout->addWidget(label);
    resize(400, 240);
}
