// A scanner of the tests' own: grey pages of given sizes taken one after another from a feeder.
#pragma once

#include <QSize>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "image/scan_backend.h"

namespace scantest {

// The feeder's state is kept here, not in the backend, so backends made one after another go on
// through the same pages. current is the page last started and readAt the bytes of it already
// handed out.
struct FakeScanner {
    std::vector<CString> devices;
    std::vector<QSize> pages;
    size_t next = 0;
    size_t current = 0;
    size_t readAt = 0;
    CString opened;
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
        return true;
    }
    void Close() override {}
    ScanStatus Start() override
    {
        // With two pages the third start reports an empty feeder and leaves current on the second.
        if (m->next >= m->pages.size()) return SCAN_NO_DOCS;
        m->current = m->next++;
        m->readAt = 0;
        return SCAN_GOOD;
    }
    bool GetParameters(ScanParameters& p) override
    {
        if (m->current >= m->pages.size()) return false;
        const QSize s = m->pages[m->current];
        // One byte per pixel without row padding, so width times height in Read is the whole page.
        p = ScanParameters{SCAN_FRAME_GRAY, 1, s.width(), s.width(), s.height(), 8};
        return true;
    }
    ScanStatus Read(BYTE* buf, int max, int& len) override
    {
        const QSize s = m->pages[m->current];
        const size_t size = (size_t)s.width() * (size_t)s.height();
        // A 100 x 50 page read with max 4096 gives 4096 bytes, then 904, then 0, which ends the
        // page.
        len = (int)std::min<size_t>((size_t)max, size - m->readAt);
        std::memset(buf, 0x40, (size_t)len);
        m->readAt += (size_t)len;
        return len ? SCAN_GOOD : SCAN_EOF;
    }
    void Cancel() override {}
    bool HasFeeder() override { return true; }
    int GetResolution() override { return 150; }

private:
    FakeScanner* m;
};

// Installs the fake scanner while alive.
struct FakeScannerScope {
    FakeScanner scanner;
    ScanBackendFactory old;
    // The factory captures this object's address, so the scope must outlive the backends made from
    // it.
    FakeScannerScope() { old = g_SetScanBackendFactory([this] { return std::make_unique<FakeBackend>(&scanner); }); }
    ~FakeScannerScope() { g_SetScanBackendFactory(old); }
};

}  // namespace scantest
