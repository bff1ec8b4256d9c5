/*
 * Runs a private X server and a window manager as child processes and feeds synthetic pointer and
 * key events to the program's own widgets. Start has to succeed before the input methods are used,
 * since they pass the connection on without a check. Input goes out over this class's connection
 * and comes back to Qt over Qt's own, so the input methods end in Flush, which sends the requests
 * and then runs Qt's event loop for a while. Once the server is forked, a failing step of Start
 * ends in Fail, which undoes the earlier steps through Stop.
 */
#include "app/tests/x11/real_display.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <cstdlib>
#include <string>

// Xlib last: its macros (None, KeyPress, Status...) would clash with Qt's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

Display* Dpy(void* p) { return static_cast<Display*>(p); }

// A child process that goes with this program, even one that crashed or was killed.
template <class F>
pid_t Spawn(F exec)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // The setting survives the exec, so the kernel ends the child even when Stop never runs.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        exec();
        // Reached when the exec failed. _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    return pid;
}

}  // namespace

bool CRealDisplay::Start()
{
    int fds[2];
    if (pipe(fds) != 0) return false;
    m_server = Spawn([&] {
        // The write end stays open across the exec, because pipe() sets no close-on-exec flag;
        // Xvfb reports through it.
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1000x24", "-nolisten", "tcp", "-noreset",
               (char*)nullptr);
    });
    // With the parent's copy closed, a server that exits early gives end of file below; otherwise
    // the read would block forever.
    close(fds[1]);
    if (m_server < 0) {
        close(fds[0]);
        return false;
    }
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) return Fail();
    // Set before XOpenDisplay(nullptr) and the window manager's start, as both find the server
    // through DISPLAY. "99\n" from the pipe becomes ":99".
    setenv("DISPLAY", (":" + number).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    m_pDisplay = XOpenDisplay(nullptr);
    if (!m_pDisplay) return Fail();
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(Dpy(m_pDisplay), &event, &error, &major, &minor)) return Fail();
    m_wm = Spawn([] { execlp("openbox", "openbox", "--sm-disable", (char*)nullptr); });
    if (m_wm < 0) return Fail();
    // The manager is up once it has claimed the screen.
    const Atom check = XInternAtom(Dpy(m_pDisplay), "_NET_SUPPORTING_WM_CHECK", False);
    // 250 tries 20 ms apart give the manager about 5 seconds. A property not yet set still returns
    // Success, but with no items.
    for (int i = 0; i < 250; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(Dpy(m_pDisplay), DefaultRootWindow(Dpy(m_pDisplay)), check, 0, 1, False, XA_WINDOW, &type,
                               &format, &items, &after, &data) == Success &&
            data) {
            XFree(data);
            if (items == 1) return true;
        }
        usleep(20000);
    }
    return Fail();
}

void CRealDisplay::Stop()
{
    // The manager is ended before the server it depends on. Cleared members make a second call,
    // such as the destructor's, do nothing.
    if (m_pDisplay) XCloseDisplay(Dpy(m_pDisplay));
    m_pDisplay = nullptr;
    for (pid_t* pid : {&m_wm, &m_server}) {
        // kill() with 0 or -1 would signal a whole group of processes, not one child.
        if (*pid <= 0) continue;
        kill(*pid, SIGTERM);
        waitpid(*pid, nullptr, 0);
        *pid = -1;
    }
}

bool CRealDisplay::WaitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        usleep(5000);
    }
    return true;
}

void CRealDisplay::Settle(int ms)
{
    // The condition never holds, so the whole time goes into handling events.
    WaitFor([] { return false; }, ms);
}

void CRealDisplay::Click(QWidget* widget, QPoint at, unsigned button)
{
    const QPoint global = widget->mapToGlobal(at);
    XTestFakeMotionEvent(Dpy(m_pDisplay), -1, global.x(), global.y(), CurrentTime);
    // The widget handles the pointer's arrival before the button goes down.
    Flush();
    XTestFakeButtonEvent(Dpy(m_pDisplay), button, True, CurrentTime);
    XTestFakeButtonEvent(Dpy(m_pDisplay), button, False, CurrentTime);
    Flush();
}

void CRealDisplay::MoveTo(QWidget* widget, QPoint at)
{
    const QPoint global = widget->mapToGlobal(at);
    XTestFakeMotionEvent(Dpy(m_pDisplay), -1, global.x(), global.y(), CurrentTime);
    Flush();
}

void CRealDisplay::Button(unsigned button, bool down)
{
    XTestFakeButtonEvent(Dpy(m_pDisplay), button, down ? True : False, CurrentTime);
    Flush();
}

void CRealDisplay::Press(unsigned long key, std::initializer_list<unsigned long> modifiers)
{
    Display* d = Dpy(m_pDisplay);
    for (unsigned long m : modifiers) XTestFakeKeyEvent(d, XKeysymToKeycode(d, m), True, CurrentTime);
    const KeyCode code = XKeysymToKeycode(d, key);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    // Modifiers are released in reverse: Control and Shift with Tab give Control down, Shift down,
    // Tab down and up, Shift up, Control up.
    for (auto it = modifiers.end(); it != modifiers.begin();)
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, *--it), False, CurrentTime);
    Flush();
}

void CRealDisplay::Key(unsigned long key, bool down)
{
    Display* d = Dpy(m_pDisplay);
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, key), down ? True : False, CurrentTime);
    Flush();
}

bool CRealDisplay::ActivateOtherProgram()
{
    Display* d = Dpy(m_pDisplay);
    if (!d) return false;
    CloseOtherProgram();
    const int screen = DefaultScreen(d);
    const Window w = XCreateSimpleWindow(d, RootWindow(d, screen), 1200, 700, 300, 200, 1, BlackPixel(d, screen),
                                         WhitePixel(d, screen));
    XSizeHints hints{};
    hints.flags = USPosition | USSize;
    hints.x = 1200;
    hints.y = 700;
    hints.width = 300;
    hints.height = 200;
    XSetWMNormalHints(d, w, &hints);
    XStoreName(d, w, "another program");
    XMapRaised(d, w);
    m_other = w;
    Flush();
    // Where the manager put it: a click in its middle.
    for (int i = 0; i < 100; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable) {
            int x = 0, y = 0;
            Window child = 0;
            // (150, 100) is the middle of the 300 by 200 window, translated because the manager
            // may have moved or framed it.
            XTranslateCoordinates(d, w, RootWindow(d, screen), 150, 100, &x, &y, &child);
            XTestFakeMotionEvent(d, -1, x, y, CurrentTime);
            Flush();
            XTestFakeButtonEvent(d, 1, True, CurrentTime);
            XTestFakeButtonEvent(d, 1, False, CurrentTime);
            Flush();
            // Qt does not know this window, so its activation shows as no active window.
            return WaitFor([] { return QApplication::activeWindow() == nullptr; });
        }
        Settle(20);
    }
    return false;
}

void CRealDisplay::CloseOtherProgram()
{
    if (!m_other || !m_pDisplay) return;
    XDestroyWindow(Dpy(m_pDisplay), m_other);
    m_other = 0;
    Flush();
}

bool CRealDisplay::Fail()
{
    Stop();
    return false;
}

void CRealDisplay::Flush()
{
    // XFlush does not wait for the server, hence the time for events to come back.
    XFlush(Dpy(m_pDisplay));
    Settle(60);
}
