// Quenloft: the installer of Norvane-Studio Quindo.
#include <QApplication>

#include "quenloft_app.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    CQuenloftApp app;
    if (!app.LoadPayload())
        return 1;
    app.InitInstance();
    return 0;
}
