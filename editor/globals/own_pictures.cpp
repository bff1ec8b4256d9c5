/*
 * Renders drawings from the embedded SVG resources, recoloured on the way. The icon maker calls
 * the image maker once per size, and a drawing that can't be read gives a null image or an icon
 * without pixmaps.
 */
#include "globals/own_pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImageReader>
#include <QPixmap>

// The pictures live in the static library: their registration is pulled in by name.
static void InitOwnPictures() { Q_INIT_RESOURCE(icons); }

QImage g_OwnPicture(const QString& name, int size, const QColor& lines)
{
    static const bool registered = [] {
        InitOwnPictures();
        return true;
    }();
    (void)registered;
    QFile file(QStringLiteral(":/nrv-icons/%1.svg").arg(name));
    if (!file.open(QIODevice::ReadOnly)) return QImage();
    // "currentColor" marks the lines that follow the look's text colour.
    QByteArray data = file.readAll();
    // Must happen on the SVG text, before rendering; name() yields "#rrggbb", so any alpha in the
    // colour is dropped.
    data.replace("currentColor", lines.name().toLatin1());
    // The buffer only points at data, which must outlive the reading.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "svg");
    // Set before read(), so the vector drawing is rendered at this size instead of being scaled as
    // pixels afterwards.
    reader.setScaledSize(QSize(size, size));
    QImage image = reader.read();
    if (image.isNull()) return image;
    return image.convertToFormat(QImage::Format_ARGB32);
}

QIcon g_OwnPictureIcon(const QString& name, const QPalette& palette)
{
    QIcon icon;
    const QColor lines = palette.color(QPalette::Active, QPalette::WindowText);
    for (int size : {16, 24, 32, 48}) {
        const QImage image = g_OwnPicture(name, size, lines);
        if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
