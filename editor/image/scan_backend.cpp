/*
 * Reads scanners through SANE behind the CScanBackend interface, and keeps three replaceable
 * hooks: how back ends are made, where window messages go and who picks a device. A back end is
 * used in order: Init, then Open, then Start and Read for the frames, then Close and Exit. Its
 * calls check the initialised flag or the device handle, so one made too early reports failure or
 * does nothing. The hooks are shared by the whole program, and each setter hands back the previous
 * one so that a caller can restore it.
 */
#include "image/scan_backend.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cstring>

namespace {

class CSaneScanBackend : public CScanBackend {
public:
    ~CSaneScanBackend() override
    {
        // The device is closed while SANE is still initialised; after sane_exit its handle could
        // no longer be used.
        Close();
        Exit();
    }
    bool Init() override
    {
        if (m_bInit) return true;
        SANE_Int version = 0;
        m_bInit = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
        return m_bInit;
    }
    // Runs sane_exit only after a successful Init. It does not touch m_handle, so Close belongs
    // before it.
    void Exit() override
    {
        if (!m_bInit) return;
        sane_exit();
        m_bInit = false;
    }
    std::vector<CString> ListDevices() override
    {
        std::vector<CString> names;
        const SANE_Device** list = nullptr;
        // SANE_TRUE asks for local devices only, so scanners reached over the network are not
        // listed.
        if (!m_bInit || sane_get_devices(&list, SANE_TRUE) != SANE_STATUS_GOOD || !list) return names;
        for (int i = 0; list[i]; ++i)
            if (list[i]->name) names.push_back(CString::FromUtf8(list[i]->name));
        return names;
    }
    bool Open(const CString& name) override
    {
        // One device at a time: the one open before is given up even if opening the new one fails.
        Close();
        if (!m_bInit) return false;
        const std::string n = name.ToUtf8();
        return sane_open(n.c_str(), &m_handle) == SANE_STATUS_GOOD && m_handle;
    }
    void Close() override
    {
        if (!m_handle) return;
        sane_cancel(m_handle);
        sane_close(m_handle);
        m_handle = nullptr;
    }
    ScanStatus Start() override { return m_handle ? ToStatus(sane_start(m_handle)) : SCAN_ERROR; }
    bool GetParameters(ScanParameters& p) override
    {
        SANE_Parameters sp;
        if (!m_handle || sane_get_parameters(m_handle, &sp) != SANE_STATUS_GOOD) return false;
        // The number passes through unchanged because ScanFrame uses SANE's own numbering.
        p.format = sp.format;
        p.lastFrame = sp.last_frame;
        p.bytesPerLine = sp.bytes_per_line;
        p.pixelsPerLine = sp.pixels_per_line;
        p.lines = sp.lines;
        p.depth = sp.depth;
        return true;
    }
    // Without an open device this gives SCAN_ERROR with len 0. A good read may deliver fewer than
    // max bytes, so callers go by len and read on until SCAN_EOF.
    ScanStatus Read(BYTE* buf, int max, int& len) override
    {
        SANE_Int n = 0;
        const SANE_Status s = m_handle ? sane_read(m_handle, buf, max, &n) : SANE_STATUS_INVAL;
        len = n;
        return ToStatus(s);
    }
    // Stops the scan but keeps the device open, unlike Close.
    void Cancel() override
    {
        if (m_handle) sane_cancel(m_handle);
    }
    // Looks at the source selected now, not at the sources the device offers: a scanner with a
    // feeder that is set to its flatbed gives false.
    bool HasFeeder() override
    {
        const SANE_Option_Descriptor* d = nullptr;
        const int i = FindOption(SANE_NAME_SCAN_SOURCE, &d);
        if (i < 0 || d->type != SANE_TYPE_STRING || d->size <= 0) return false;
        // The extra zero byte ends the string even if the device fills the whole option.
        std::vector<char> value((size_t)d->size + 1, 0);
        if (sane_control_option(m_handle, i, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
            return false;
        CString source = CString::FromUtf8(value.data());
        source.MakeUpper();
        return source.Find(L"ADF") >= 0 || source.Find(L"FEEDER") >= 0;
    }
    int GetResolution() override
    {
        const SANE_Option_Descriptor* d = nullptr;
        const int i = FindOption(SANE_NAME_SCAN_RESOLUTION, &d);
        if (i < 0 || d->size < (SANE_Int)sizeof(SANE_Word)) return 0;
        // The option's size is in bytes and may cover several words; the buffer holds them all,
        // though only the first is used.
        std::vector<SANE_Word> value((size_t)d->size / sizeof(SANE_Word) + 1, 0);
        if (sane_control_option(m_handle, i, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
            return 0;
        if (d->type == SANE_TYPE_INT) return value[0];
        // A fixed-point word carries 16 fraction bits: 19660800 / 65536 is 300. The cast drops any
        // fraction.
        if (d->type == SANE_TYPE_FIXED) return (int)SANE_UNFIX(value[0]);
        return 0;
    }

private:
    static ScanStatus ToStatus(SANE_Status s)
    {
        switch (s) {
        case SANE_STATUS_GOOD: return SCAN_GOOD;
        case SANE_STATUS_NO_DOCS: return SCAN_NO_DOCS;
        case SANE_STATUS_EOF: return SCAN_EOF;
        case SANE_STATUS_CANCELLED: return SCAN_CANCELLED;
        // Other SANE failures, such as a paper jam or an open cover, all become SCAN_ERROR.
        default: return SCAN_ERROR;
        }
    }
    // Returns the option's index, or -1 when there is no such option or no open device, so callers
    // need no handle check of their own. *out is set only on success.
    int FindOption(const char* name, const SANE_Option_Descriptor** out)
    {
        if (!m_handle) return -1;
        // Option 0 holds the number of options, so the search starts at 1 and ends at the first
        // null descriptor.
        for (int i = 1;; ++i) {
            const SANE_Option_Descriptor* d = sane_get_option_descriptor(m_handle, i);
            if (!d) return -1;
            if (d->name && std::strcmp(d->name, name) == 0) {
                *out = d;
                return i;
            }
        }
    }

    bool m_bInit = false;
    SANE_Handle m_handle = nullptr;
};

// A static inside the function is built on first use, so a hook can be set even while other
// globals are being initialised.
ScanBackendFactory& Factory()
{
    static ScanBackendFactory factory;
    return factory;
}
WindowMessagePoster& Poster()
{
    static WindowMessagePoster poster;
    return poster;
}
ScanDeviceChooser& Chooser()
{
    static ScanDeviceChooser chooser;
    return chooser;
}

}  // namespace

std::unique_ptr<CScanBackend> g_CreateSaneScanBackend() { return std::make_unique<CSaneScanBackend>(); }

ScanBackendFactory g_SetScanBackendFactory(ScanBackendFactory factory)
{
    ScanBackendFactory old = std::move(Factory());
    Factory() = std::move(factory);
    return old;
}

std::unique_ptr<CScanBackend> g_CreateScanBackend()
{
    return Factory() ? Factory()() : g_CreateSaneScanBackend();
}

WindowMessagePoster g_SetWindowMessagePoster(WindowMessagePoster poster)
{
    WindowMessagePoster old = std::move(Poster());
    Poster() = std::move(poster);
    return old;
}

// Without a poster installed the message is dropped.
void g_PostWindowMessage(const WINMSG& msg)
{
    if (Poster()) Poster()(msg);
}

ScanDeviceChooser g_SetScanDeviceChooser(ScanDeviceChooser chooser)
{
    ScanDeviceChooser old = std::move(Chooser());
    Chooser() = std::move(chooser);
    return old;
}

// An empty list gives -1, the same as a cancelled choice, without asking the chooser.
int g_ChooseScanDevice(const std::vector<CString>& devices)
{
    if (devices.empty()) return -1;
    return Chooser() ? Chooser()(devices) : 0;
}
