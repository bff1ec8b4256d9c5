// Scanners as the scan source sees them: the devices present, one open device, and the frames
// of a page read from it. The program uses SANE; tests put a back end of their own in its place.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "afx.h"

typedef void* HWND;

// A message posted to a window's queue.
struct WINMSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// Message of the scan source's own events; wParam says which, lParam names the source.
constexpr UINT WM_SCAN_SOURCE_EVENT = 0x8000 + 0x206;

enum ScanStatus { SCAN_GOOD, SCAN_NO_DOCS, SCAN_EOF, SCAN_CANCELLED, SCAN_ERROR };

// Frame kinds, as SANE numbers them.
enum ScanFrame { SCAN_FRAME_GRAY = 0, SCAN_FRAME_RGB = 1, SCAN_FRAME_RED = 2, SCAN_FRAME_GREEN = 3, SCAN_FRAME_BLUE = 4 };

struct ScanParameters {
    int format = SCAN_FRAME_GRAY;
    int lastFrame = 1;
    int bytesPerLine = 0;
    int pixelsPerLine = 0;
    int lines = 0;  // -1 when not known before the end
    int depth = 8;  // bits per sample: 1, 8 or 16
};

class CScanBackend {
public:
    virtual ~CScanBackend() = default;
    virtual bool Init() = 0;
    virtual void Exit() = 0;
    virtual std::vector<CString> ListDevices() = 0;
    virtual bool Open(const CString& name) = 0;
    virtual void Close() = 0;
    // Starts the next frame (or page).
    virtual ScanStatus Start() = 0;
    virtual bool GetParameters(ScanParameters& params) = 0;
    // Up to max bytes of the current frame; SCAN_EOF at its end.
    virtual ScanStatus Read(BYTE* buf, int max, int& len) = 0;
    virtual void Cancel() = 0;
    // The device takes pages from a document feeder.
    virtual bool HasFeeder() = 0;
    // Dots per inch of the scan, 0 when unknown.
    virtual int GetResolution() = 0;
};

std::unique_ptr<CScanBackend> g_CreateSaneScanBackend();

using ScanBackendFactory = std::function<std::unique_ptr<CScanBackend>()>;
// Replaces how back ends are made (an empty factory restores SANE); returns the previous one.
ScanBackendFactory g_SetScanBackendFactory(ScanBackendFactory factory);
std::unique_ptr<CScanBackend> g_CreateScanBackend();

// Posts a message to a window; the dialog layer installs its queue, tests a recorder.
using WindowMessagePoster = std::function<void(const WINMSG&)>;
WindowMessagePoster g_SetWindowMessagePoster(WindowMessagePoster poster);
void g_PostWindowMessage(const WINMSG& msg);

// The user's choice among device names: its index, or -1 when cancelled. Without a chooser
// installed the first device is taken.
using ScanDeviceChooser = std::function<int(const std::vector<CString>& devices)>;
ScanDeviceChooser g_SetScanDeviceChooser(ScanDeviceChooser chooser);
int g_ChooseScanDevice(const std::vector<CString>& devices);
