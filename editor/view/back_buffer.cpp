/*
 * Picks the image a device context paints into, preferring the shared buffer.
 */
#include "view/back_buffer.h"

#include "globals/frame_services.h"

void g_AttachBackBuffer(CDC& dc, QImage& own, const QSize& need)
{
    QImage* target = nullptr;
    QImage* shared = g_FrameServices().GetSharedBackBuffer();
    if (shared && shared->width() >= need.width() && shared->height() >= need.height()) {
        target = shared;
    } else {
        if (own.width() < need.width() || own.height() < need.height()) {
            // Released first, since dc may still be attached to the image that is about to be
            // replaced.
            dc.DeleteDC();
            own = QImage(need, QImage::Format_RGB32);
            own.fill(Qt::white);
        }
        target = &own;
    }
    dc.DeleteDC();
    dc.AttachImage(target);
}
