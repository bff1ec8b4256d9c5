/*
 * Loads or draws the splash picture once in the constructor and keeps it, so that painting has
 * nothing to read and only stretches the image over the fixed window.
 */
#include "dialogs/prelude_dlg.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QScreen>

#include "afxpath.h"

namespace {

constexpr int kWidth = 953;
constexpr int kHeight = 527;

}  // namespace

QImage CPreludeDlg::BuiltInPicture()
{
    QImage picture(1440, 851, QImage::Format_RGB32);
    picture.fill(QColor(32, 64, 112));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    QFont f = painter.font();
    f.setPixelSize(120);
    painter.setFont(f);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("NorvaneDraw"));
    return picture;
}

CPreludeDlg::CPreludeDlg(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    // The splash must not take the keyboard focus from the window the user is working in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Qt then skips erasing the background, which is right only while paintEvent covers the whole
    // window.
    setAttribute(Qt::WA_OpaquePaintEvent);
    const QString path = QString::fromStdString((AfxGetProgramFolder() + L"icon/prelude.bmp").ToUtf8());
    if (QFile::exists(path)) {
        QImageReader reader(path);
        m_picture = reader.read();
    }
    if (m_picture.isNull()) m_picture = BuiltInPicture();
    setFixedSize(kWidth, kHeight);
    // Without a primary screen the window keeps its default position.
    if (QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.center() - QPoint(kWidth / 2, kHeight / 2));
    }
}

void CPreludeDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(rect(), m_picture);
}
