// The splash window shown while the editor starts: a frameless 953 x 527 window centred on the
// screen, painting "icon/prelude.bmp" of the program folder stretched over it, or the program's
// own picture when that file is missing or unreadable.
#pragma once

#include <QDialog>
#include <QImage>

class CPreludeDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPreludeDlg(QWidget* parent = nullptr);

    const QImage& GetPicture() const { return m_picture; }
    // The picture drawn when there is no file: the program's name on a plain ground.
    static QImage BuiltInPicture();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};
