// The program's own line drawings (the icon set under ":/nrv-icons/"), for panes and dialogs that
// draw a picture of their own.
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QString>

// The drawing NAME ("pen" for ":/nrv-icons/pen.svg") in a square of SIZE pixels on a transparent
// ground, its lines in LINES; a null image when there is no such drawing.
QImage g_OwnPicture(const QString& name, int size, const QColor& lines);
// The drawing in the usual button sizes, its lines in the palette's text colour.
QIcon g_OwnPictureIcon(const QString& name, const QPalette& palette);
