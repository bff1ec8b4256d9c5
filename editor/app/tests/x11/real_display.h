// A private X server with a window manager, and real mouse and key events sent through the XTEST
// extension: window activation, tab clicks and keyboard focus happen as on a user's desktop,
// which the offscreen platform cannot show. Xvfb picks a free display number and tells it through
// a pipe, so parallel runs never collide. Both servers go with the program.
#pragma once

#include <sys/types.h>

#include <QPoint>

#include <functional>
#include <initializer_list>

class QWidget;

class CRealDisplay {
public:
    // The X key symbols the tests press.
    enum Key : unsigned long {
        KeyTab = 0xff09,
        KeyReturn = 0xff0d,
        KeyEscape = 0xff1b,
        KeyDelete = 0xffff,
        KeyBackSpace = 0xff08,
        KeyShift = 0xffe1,
        KeyControl = 0xffe3,
        KeyA = 0x61,
    };

    CRealDisplay() = default;
    CRealDisplay(const CRealDisplay&) = delete;
    CRealDisplay& operator=(const CRealDisplay&) = delete;
    ~CRealDisplay() { Stop(); }

    // Starts Xvfb and the window manager and points DISPLAY and the Qt platform at them; false
    // when either did not come up. Call before the application object is made.
    bool Start();
    bool Running() const { return m_pDisplay != nullptr; }
    void Stop();

    // Waits, handling the program's events, until the condition holds or the time is up.
    static bool WaitFor(const std::function<bool()>& done, int ms = 3000);
    static void Settle(int ms = 150);

    // A click at a point of a widget, as the mouse gives it.
    void Click(QWidget* widget, QPoint at, unsigned button = 1);
    // The pointer moved to a point of a widget, and a button going down or up where it is: a
    // drag as the mouse gives it.
    void MoveTo(QWidget* widget, QPoint at);
    void Button(unsigned button, bool down);
    // A key with modifiers held, as the keyboard gives it.
    void Press(unsigned long key, std::initializer_list<unsigned long> modifiers = {});
    // One key going down or up, for keys held across other presses.
    void Key(unsigned long key, bool down);
    // A window of another program (a client of its own on the server), clicked so that it takes
    // the activation from this program; closed again by CloseOtherProgram.
    bool ActivateOtherProgram();
    void CloseOtherProgram();

private:
    bool Fail();
    void Flush();

    void* m_pDisplay = nullptr;
    pid_t m_server = -1;
    pid_t m_wm = -1;
    unsigned long m_other = 0;
};
