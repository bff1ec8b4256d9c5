// A scanner of the tests' own: pages of given parameters and bytes taken one after another.
#pragma once

#include <QSize>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "image/scan_backend.h"

namespace scantest {

struct FakePage {
    FakePage(const ScanParameters& p, std::vector<BYTE> d) : params(p), data(std::move(d)) {}
    // A grey page of the size, every pixel 0x40; not explicit, so that tests list pages as sizes.
    FakePage(QSize s)
        : params{SCAN_FRAME_GRAY, 1, s.width(), s.width(), s.height(), 8},
          data((size_t)s.width() * (size_t)s.height(), 0x40)
    {
    }
    ScanParameters params;
    std::vector<BYTE> data;
};

// What the fake scanner holds; the test keeps it, the source manager owns the back end.
struct FakeScanner {
    std::vector<CString> devices;
    std::vector<FakePage> pages;
    bool feeder = false;
    int resolution = 300;
    size_t next = 0;  // page to start next
    size_t current = 0;
    size_t readAt = 0;
    CString opened;  // the device last opened
    bool open = false;
    int starts = 0;
};

class FakeBackend : public CScanBackend {
public:
    explicit FakeBackend(FakeScanner* s) : m(s) {}
    bool Init() override { return true; }
    void Exit() override {}
    std::vector<CString> ListDevices() override { return m->devices; }
    bool Open(const CString& name) override
    {
        m->opened = name;
        m->open = true;
        return true;
    }
    void Close() override { m->open = false; }
    ScanStatus Start() override
    {
        ++m->starts;
        if (m->next >= m->pages.size()) return SCAN_NO_DOCS;
        m->current = m->next++;
        m->readAt = 0;
        return SCAN_GOOD;
    }
    bool GetParameters(ScanParameters& p) override
    {
        if (m->current >= m->pages.size()) return false;
        p = m->pages[m->current].params;
        return true;
    }
    ScanStatus Read(BYTE* buf, int max, int& len) override
    {
        const std::vector<BYTE>& d = m->pages[m->current].data;
        len = (int)std::min<size_t>((size_t)max, d.size() - m->readAt);
        std::memcpy(buf, d.data() + m->readAt, (size_t)len);
        m->readAt += (size_t)len;
        return len ? SCAN_GOOD : SCAN_EOF;
    }
    void Cancel() override {}
    bool HasFeeder() override { return m->feeder; }
    int GetResolution() override { return m->resolution; }

private:
    FakeScanner* m;
};

// Installs the fake scanner while alive.
struct FakeScannerScope {
    FakeScanner scanner;
    ScanBackendFactory old;
    FakeScannerScope() { old = g_SetScanBackendFactory([this] { return std::make_unique<FakeBackend>(&scanner); }); }
    ~FakeScannerScope() { g_SetScanBackendFactory(old); }
};

}  // namespace scantest
