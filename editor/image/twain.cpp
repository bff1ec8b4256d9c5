/*
 * Scans pages by playing both sides of a TWAIN session in one process. CScanSourceManager answers
 * TWAIN operations from a scanner back end, and CTwain is the application that sends them through
 * CallEntry. StartAcquisition opens the source, sets the page count and enables it, upon which the
 * manager posts a ready message to the parent window. The message loop must pass its messages to
 * FilterMessage, which recognises that one and runs the transfers: description, image and end of
 * transfer for each page. When no page is left, a posted close request leads to CloseDataSource,
 * and operations sent out of this order fail with a sequence error.
 */
#include "image/twain.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "afxmsgbox.h"
#include "globals/resources.h"

namespace {

// Scanning with no scanner attached.
constexpr int IDS_NO_SCANNER = 61790;

}  // namespace

// The source manager: TWAIN operations answered from a scanner back end. There is no driver
// dialog; the device's current options apply.
class CScanSourceManager {
public:
    explicit CScanSourceManager(std::unique_ptr<CScanBackend> backend) : m_backend(std::move(backend)) {}
    // The device is closed before the back end is shut down. The flags make this a no-op for
    // whatever the session has already closed.
    ~CScanSourceManager()
    {
        if (m_bOpen) m_backend->Close();
        if (m_bInit) m_backend->Exit();
    }

    // Static, with the object as first argument, so that CTwain can call it through a plain
    // function pointer like a driver's entry point.
    static TW_UINT16 Entry(CScanSourceManager* self, TW_IDENTITY* origin, TW_IDENTITY* dest, TW_UINT32 dg,
                           TW_UINT16 dat, TW_UINT16 msg, void* data)
    {
        (void)origin;
        (void)dest;
        if (!self) return TWRC_FAILURE;
        const TW_UINT16 rc = self->Dispatch(dg, dat, msg, data);
        // A successful operation clears the condition. A cancel or an event that is not the
        // source's leaves it as it was, and a failure leaves what Fail stored.
        if (rc == TWRC_SUCCESS || rc == TWRC_XFERDONE || rc == TWRC_DSEVENT) self->m_condition = TWCC_SUCCESS;
        return rc;
    }

private:
    TW_UINT16 Fail(TW_UINT16 condition)
    {
        m_condition = condition;
        return TWRC_FAILURE;
    }

    // The TWAIN message travels in wParam and this object's address in lParam, by which
    // MSG_PROCESSEVENT later tells its own messages from others. Posting lets StartAcquisition
    // finish and set m_bSourceEnabled before the transfers begin.
    void Post(TW_UINT16 what)
    {
        WINMSG m;
        m.hwnd = m_hParent;
        m.message = WM_SCAN_SOURCE_EVENT;
        m.wParam = what;
        m.lParam = reinterpret_cast<LPARAM>(this);
        g_PostWindowMessage(m);
    }

    static void NoScanner() { AfxMessageBox(g_LoadResString(IDS_NO_SCANNER), MB_ICONEXCLAMATION); }

    static void Identify(TW_IDENTITY& id, const CString& name, int index)
    {
        std::memset(&id, 0, sizeof(id));
        id.Id = (TW_UINT32)index + 1;
        id.ProtocolMajor = 1;
        id.ProtocolMinor = 8;
        id.SupportedGroups = DG_CONTROL | DG_IMAGE;
        // One byte less than the field is copied, so the zero from the memset above always ends
        // the string.
        std::strncpy(id.ProductFamily, "Scanner", sizeof(id.ProductFamily) - 1);
        const std::string n = name.ToUtf8();
        std::strncpy(id.ProductName, n.c_str(), sizeof(id.ProductName) - 1);
    }

    TW_UINT16 Dispatch(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, void* data)
    {
        // Status, opening and closing are answered before the check of m_bInit, because the caller
        // must be able to ask why opening failed. The status is copied out before Entry clears it,
        // so a second request reads success.
        if (dg == DG_CONTROL && dat == DAT_STATUS && msg == MSG_GET) {
            if (data) static_cast<TW_STATUS*>(data)->ConditionCode = m_condition;
            return TWRC_SUCCESS;
        }
        if (dg == DG_CONTROL && dat == DAT_PARENT) {
            if (msg == MSG_OPENDSM) {
                if (!data) return Fail(TWCC_BADPROTOCOL);
                m_hParent = *static_cast<HWND*>(data);
                m_bInit = m_backend->Init();
                return m_bInit ? TWRC_SUCCESS : Fail(TWCC_BUMMER);
            }
            if (msg == MSG_CLOSEDSM) {
                if (m_bInit) m_backend->Exit();
                m_bInit = false;
                return TWRC_SUCCESS;
            }
        }
        // From here on the back end is used, so it must have been initialised by MSG_OPENDSM.
        if (!m_bInit) return Fail(TWCC_SEQERROR);
        if (dg == DG_CONTROL && dat == DAT_IDENTITY) return Identity(msg, static_cast<TW_IDENTITY*>(data));
        if (dg == DG_CONTROL && dat == DAT_CAPABILITY) return Capability(msg, static_cast<TW_CAPABILITY*>(data));
        if (dg == DG_CONTROL && dat == DAT_USERINTERFACE && data) {
            if (!m_bOpen) return Fail(TWCC_SEQERROR);
            if (msg == MSG_ENABLEDS) {
                if (m_bEnabled) return Fail(TWCC_SEQERROR);
                m_bEnabled = true;
                // The page count starts afresh with each enabling; otherwise pages of an earlier
                // run would use up the number wanted.
                m_nPagesDone = 0;
                m_bPageStarted = false;
                static_cast<TW_USERINTERFACE*>(data)->ModalUI = 0;
                // No driver dialog: the page is ready at once.
                Post(MSG_XFERREADY);
                return TWRC_SUCCESS;
            }
            if (msg == MSG_DISABLEDS) {
                if (!m_bEnabled) return Fail(TWCC_SEQERROR);
                // Cancels a scan still under way, so that the device is idle when the source is
                // enabled again.
                EndPages();
                m_bEnabled = false;
                return TWRC_SUCCESS;
            }
        }
        if (dg == DG_CONTROL && dat == DAT_EVENT && msg == MSG_PROCESSEVENT && data) {
            auto* ev = static_cast<TW_EVENT*>(data);
            const WINMSG* m = static_cast<const WINMSG*>(ev->pEvent);
            ev->TWMessage = MSG_NULL;
            // The address check turns away scan events that another manager object has posted.
            if (!m || m->message != WM_SCAN_SOURCE_EVENT || m->lParam != reinterpret_cast<LPARAM>(this))
                return TWRC_NOTDSEVENT;
            ev->TWMessage = (TW_UINT16)m->wParam;
            return TWRC_DSEVENT;
        }
        if (dg == DG_CONTROL && dat == DAT_PENDINGXFERS && data) {
            auto* pending = static_cast<TW_PENDINGXFERS*>(data);
            if (!m_bEnabled) return Fail(TWCC_SEQERROR);
            if (msg == MSG_ENDXFER) {
                // How many pages wait in a feeder is unknown, so 0xFFFF stands for "more to come",
                // as in TWAIN. NextPage has already started the next page by then.
                pending->Count = NextPage() ? 0xFFFF : 0;
                if (!pending->Count) Finished();
                return TWRC_SUCCESS;
            }
            if (msg == MSG_RESET) {
                // A reset drops all pages, whatever the count or the feeder still allow.
                pending->Count = 0;
                Finished();
                return TWRC_SUCCESS;
            }
        }
        if (dg == DG_IMAGE && dat == DAT_IMAGEINFO && msg == MSG_GET && data) return ImageInfo(*static_cast<TW_IMAGEINFO*>(data));
        if (dg == DG_IMAGE && dat == DAT_IMAGENATIVEXFER && msg == MSG_GET && data)
            return NativeTransfer(*static_cast<HGLOBAL*>(data));
        return Fail(TWCC_BADPROTOCOL);
    }

    TW_UINT16 Identity(TW_UINT16 msg, TW_IDENTITY* id)
    {
        if (!id) return Fail(TWCC_BADPROTOCOL);
        if (msg == MSG_GETDEFAULT || msg == MSG_USERSELECT) {
            m_devices = m_backend->ListDevices();
            if (m_devices.empty()) {
                if (msg == MSG_USERSELECT) NoScanner();
                return Fail(TWCC_NODS);
            }
            const int i = msg == MSG_GETDEFAULT ? 0 : g_ChooseScanDevice(m_devices);
            // No valid choice counts as cancelled rather than failed, so no condition is set and
            // id stays untouched.
            if (i < 0 || i >= (int)m_devices.size()) return TWRC_CANCEL;
            Identify(*id, m_devices[(size_t)i], i);
            return TWRC_SUCCESS;
        }
        if (msg == MSG_OPENDS) {
            if (m_bOpen) return Fail(TWCC_SEQERROR);
            // Listed again, so that the name is checked against the devices present now and not
            // against those of an earlier selection.
            m_devices = m_backend->ListDevices();
            if (m_devices.empty()) {
                NoScanner();
                return Fail(TWCC_NODS);
            }
            const CString name = CString::FromUtf8(id->ProductName);
            if (std::find(m_devices.begin(), m_devices.end(), name) == m_devices.end()) return Fail(TWCC_NODS);
            m_bOpen = m_backend->Open(name);
            // A newly opened source has no page limit until the capability is set; the count of
            // the previous one must not carry over.
            m_nCount = -1;
            return m_bOpen ? TWRC_SUCCESS : Fail(TWCC_BUMMER);
        }
        if (msg == MSG_CLOSEDS) {
            if (!m_bOpen) return Fail(TWCC_SEQERROR);
            // The scan is cancelled while the device is still open, since EndPages does nothing to
            // the device once m_bOpen is false.
            EndPages();
            m_backend->Close();
            m_bOpen = m_bEnabled = false;
            return TWRC_SUCCESS;
        }
        return Fail(TWCC_BADPROTOCOL);
    }

    TW_UINT16 Capability(TW_UINT16 msg, TW_CAPABILITY* cap)
    {
        if (!cap || !m_bOpen) return Fail(TWCC_SEQERROR);
        if (cap->Cap != CAP_XFERCOUNT) return Fail(TWCC_BADPROTOCOL);
        if (msg == MSG_SET) {
            // The container comes from the caller, so its size is checked before a whole
            // TW_ONEVALUE is copied out.
            if (cap->ConType != TWON_ONEVALUE || g_DibSize(cap->hContainer) < sizeof(TW_ONEVALUE))
                return Fail(TWCC_BADPROTOCOL);
            TW_ONEVALUE one;
            std::memcpy(&one, g_DibLock(cap->hContainer), sizeof(one));
            g_DibUnlock(cap->hContainer);
            // Kept for the pages, not sent to the device.
            m_nCount = (TW_INT16)(TW_UINT16)one.Item;
            return TWRC_SUCCESS;
        }
        if (msg == MSG_GET) {
            HGLOBAL h = g_DibAlloc(sizeof(TW_ONEVALUE));
            if (!h) return Fail(TWCC_LOWMEMORY);
            // The reverse of MSG_SET: -1 is stored as 0xFFFF, without sign bits in the upper half
            // of the item.
            TW_ONEVALUE one{TWTY_INT16, (TW_UINT32)(TW_UINT16)m_nCount};
            std::memcpy(g_DibLock(h), &one, sizeof(one));
            g_DibUnlock(h);
            cap->ConType = TWON_ONEVALUE;
            // The handle passes to the caller, who has to free it.
            cap->hContainer = h;
            return TWRC_SUCCESS;
        }
        return Fail(TWCC_BADPROTOCOL);
    }

    // ImageInfo and NativeTransfer both call this for the same page. The flag makes the second
    // call a no-op, so that the page is not scanned twice.
    bool StartPage()
    {
        if (m_bPageStarted) return true;
        m_bPageStarted = m_backend->Start() == SCAN_GOOD;
        return m_bPageStarted;
    }

    // Another page follows while the count allows and the feeder has documents.
    bool NextPage()
    {
        m_bPageStarted = false;
        ++m_nPagesDone;
        // With two pages wanted, the first end of transfer has 1 done and goes on, the second has
        // 2 and stops. A count of -1 never stops here.
        if (m_nCount > 0 && m_nPagesDone >= m_nCount) return false;
        // Without a feeder the same sheet would be scanned again, so one page ends the run even
        // when the count allows more.
        if (!m_backend->HasFeeder()) return false;
        return StartPage();
    }

    void EndPages()
    {
        if (m_bOpen) m_backend->Cancel();
        m_bPageStarted = false;
    }

    // No page pending: the scan is over and the source asks to be closed.
    void Finished()
    {
        // The device is stopped first. The close request is only posted, because the caller is
        // still inside its transfer loop; FilterMessage acts on it later.
        EndPages();
        Post(MSG_CLOSEDSREQ);
    }

    TW_UINT16 ImageInfo(TW_IMAGEINFO& info)
    {
        if (!m_bEnabled) return Fail(TWCC_SEQERROR);
        std::memset(&info, 0, sizeof(info));
        ScanParameters p;
        // The page is started before its parameters are read, so they describe the scan that is
        // running and not just the settings.
        if (!StartPage() || !m_backend->GetParameters(p)) return Fail(TWCC_BUMMER);
        const bool lineArt = p.format == SCAN_FRAME_GRAY && p.depth == 1;
        // Separate red, green and blue frames count as colour as well, since NativeTransfer joins
        // them into one 24-bit image.
        const bool colour = p.format != SCAN_FRAME_GRAY;
        const int dpi = m_backend->GetResolution();
        // Kept within the range of a signed 16-bit value, so that a high resolution cannot turn
        // negative.
        info.XResolution.Whole = info.YResolution.Whole = (TW_INT16)std::clamp(dpi, 0, 32767);
        info.ImageWidth = p.pixelsPerLine;
        info.ImageLength = p.lines;
        info.SamplesPerPixel = colour ? 3 : 1;
        for (int i = 0; i < info.SamplesPerPixel; ++i) info.BitsPerSample[i] = lineArt ? 1 : 8;
        info.BitsPerPixel = lineArt ? 1 : colour ? 24 : 8;
        info.PixelType = lineArt ? TWPT_BW : colour ? TWPT_RGB : TWPT_GRAY;
        return TWRC_SUCCESS;
    }

    // Reads one frame whole; false on a read error or a frame of no size.
    bool ReadFrame(const ScanParameters& p, std::vector<BYTE>& out)
    {
        out.clear();
        // This also protects NativeTransfer, which divides by the first frame's bytesPerLine.
        if (p.bytesPerLine <= 0 || p.pixelsPerLine <= 0) return false;
        std::vector<BYTE> buf(32768);
        for (;;) {
            int len = 0;
            const ScanStatus s = m_backend->Read(buf.data(), (int)buf.size(), len);
            // The bytes are taken before the status is looked at, so data that arrives together
            // with the end of the frame is kept. len is capped at the buffer's size.
            if (len > 0) out.insert(out.end(), buf.begin(), buf.begin() + std::min<int>(len, (int)buf.size()));
            if (s == SCAN_EOF) break;
            if (s != SCAN_GOOD) return false;
        }
        // A frame of less than one full line counts as failed.
        return out.size() >= (size_t)p.bytesPerLine;
    }

    // Reads one page, which may come as a single frame or as one frame per colour, and builds a
    // device-independent bitmap from it: header, palette, then rows from the bottom up. On success
    // the handle in hOut belongs to the caller.
    TW_UINT16 NativeTransfer(HGLOBAL& hOut)
    {
        // Cleared first, so that each failure below leaves the caller without a handle.
        hOut = nullptr;
        if (!m_bEnabled || !StartPage()) return Fail(TWCC_SEQERROR);
        ScanParameters first;
        if (!m_backend->GetParameters(first)) return Fail(TWCC_BUMMER);
        std::vector<BYTE> planes[3];
        std::vector<BYTE> frame;
        ScanParameters p = first;
        bool separate = false;
        // One round per frame, three at most. StartPage has started the first frame already, so
        // only later rounds start the device and read its parameters again.
        for (int guard = 0; guard < 3; ++guard) {
            if (guard > 0 && (m_backend->Start() != SCAN_GOOD || !m_backend->GetParameters(p))) return Fail(TWCC_BUMMER);
            if (!ReadFrame(p, frame)) return Fail(TWCC_BUMMER);
            if (p.format >= SCAN_FRAME_RED && p.format <= SCAN_FRAME_BLUE) {
                separate = true;
                // Frames are filed by colour and not by arrival, so the planes end up as red,
                // green, blue in whatever order the device sends them.
                planes[p.format - SCAN_FRAME_RED] = frame;
            } else {
                planes[0] = frame;
            }
            if (p.lastFrame) break;
        }
        const int width = first.pixelsPerLine, bpl = first.bytesPerLine;
        // A device may not know the page length beforehand; then the received bytes tell it: 90000
        // bytes at 300 per line make 300 lines.
        const int lines = first.lines > 0 ? first.lines : (int)(planes[0].size() / (size_t)bpl);
        const bool lineArt = !separate && first.format == SCAN_FRAME_GRAY && first.depth == 1;
        const bool colour = separate || first.format == SCAN_FRAME_RGB;
        const int bitCount = lineArt ? 1 : colour ? 24 : 8;
        const int table = lineArt ? 2 : colour ? 0 : 256;
        // Rows are padded to whole 32-bit words: 10 pixels at 24 bits are 240 bits, giving 271 /
        // 32 = 8 words or 32 bytes.
        const size_t stride = ((size_t)bitCount * width + 31) / 32 * 4;
        // The 40 bytes are the BITMAPINFOHEADER, followed by four bytes for each palette entry and
        // the rows.
        const size_t size = 40 + 4 * (size_t)table + stride * lines;
        HGLOBAL h = g_DibAlloc(size);
        BYTE* dib = h ? static_cast<BYTE*>(g_DibLock(h)) : nullptr;
        if (!dib) {
            g_DibFree(h);
            return Fail(TWCC_LOWMEMORY);
        }
        BITMAPINFOHEADER bi{};
        bi.biSize = 40;
        bi.biWidth = width;
        bi.biHeight = lines;
        bi.biPlanes = 1;
        bi.biBitCount = (WORD)bitCount;
        bi.biSizeImage = (DWORD)(stride * lines);
        bi.biClrUsed = (DWORD)table;
        std::memcpy(dib, &bi, sizeof(bi));
        BYTE* pal = dib + 40;
        if (lineArt) {
            // The scanner's 1 is black.
            const BYTE entries[8] = {255, 255, 255, 0, 0, 0, 0, 0};
            std::memcpy(pal, entries, 8);
        } else if (!colour) {
            // Palette entry i is the grey of level i, so the samples can be stored as indices
            // unchanged.
            for (int i = 0; i < 256; ++i) pal[4 * i] = pal[4 * i + 1] = pal[4 * i + 2] = (BYTE)i;
        }
        BYTE* bits = pal + 4 * table;
        const int bytesPerSample = first.depth == 16 ? 2 : 1;
        // 16-bit samples are in the machine's order: the high byte is the second on this machine.
        const int high = bytesPerSample == 2 ? 1 : 0;
        // Takes an index in samples, not bytes, and reduces 16-bit samples to their high byte:
        // 0xABCD lies in memory as CD AB and gives AB. Past the end of the data it gives 0, so a
        // frame that stops early leaves zeros in the rest of the image.
        auto sample = [&](const std::vector<BYTE>& data, size_t at) -> BYTE {
            at = at * bytesPerSample + high;
            return at < data.size() ? data[at] : 0;
        };
        for (int y = 0; y < lines; ++y) {
            BYTE* row = bits + stride * (size_t)(lines - 1 - y);
            const size_t line = (size_t)y * bpl / bytesPerSample;
            if (lineArt) {
                const size_t at = (size_t)y * bpl;
                // Packed bits are copied as they are. Scanner line and bitmap row may differ in
                // padding, so the shorter one ends the copy, as does the end of the data.
                for (size_t i = 0; i < stride && i < (size_t)bpl && at + i < planes[0].size(); ++i)
                    row[i] = planes[0][at + i];
                continue;
            }
            for (int x = 0; x < width; ++x) {
                if (!colour) {
                    row[x] = sample(planes[0], line + x);
                } else if (separate) {
                    // Bitmap pixels are stored blue, green, red, hence red at offset 2.
                    row[3 * x + 2] = sample(planes[0], line + x);
                    row[3 * x + 1] = sample(planes[1], line + x);
                    row[3 * x] = sample(planes[2], line + x);
                } else {
                    row[3 * x + 2] = sample(planes[0], line + 3 * (size_t)x);
                    row[3 * x + 1] = sample(planes[0], line + 3 * (size_t)x + 1);
                    row[3 * x] = sample(planes[0], line + 3 * (size_t)x + 2);
                }
            }
        }
        g_DibUnlock(h);
        hOut = h;
        // Not TWRC_SUCCESS: CallEntry therefore answers 0 for a finished image, and RunTransfers
        // looks at m_nReturnCode instead.
        return TWRC_XFERDONE;
    }

    std::unique_ptr<CScanBackend> m_backend;
    HWND m_hParent = nullptr;
    std::vector<CString> m_devices;
    // Reason of the latest failure, handed out by DAT_STATUS and cleared by the next success.
    TW_UINT16 m_condition = TWCC_SUCCESS;
    bool m_bInit = false;
    bool m_bOpen = false;
    bool m_bEnabled = false;
    // True from the start of a page until it is finished or cancelled.
    bool m_bPageStarted = false;
    int m_nCount = -1;  // pages wanted, -1 as many as come
    int m_nPagesDone = 0;
};

// ---- CTwain -------------------------------------------------------------------------------------

CTwain::CTwain(HWND hWnd)
{
    if (hWnd) LoadSourceManager(hWnd);
}

CTwain::~CTwain() { UnloadSourceManager(); }

void CTwain::FillAppIdentity()
{
    std::memset(&m_appId, 0, sizeof(m_appId));
    m_appId.Id = 0;
    m_appId.Version.MajorNum = 3;
    m_appId.Version.MinorNum = 5;
    m_appId.Version.Language = 13;
    m_appId.Version.Country = 1;
    std::strncpy(m_appId.Version.Info, "3.5", sizeof(m_appId.Version.Info) - 1);
    m_appId.ProtocolMajor = 1;
    m_appId.ProtocolMinor = 8;
    m_appId.SupportedGroups = DG_CONTROL | DG_IMAGE;
    std::strncpy(m_appId.Manufacturer, "Norvane", sizeof(m_appId.Manufacturer) - 1);
    std::strncpy(m_appId.ProductFamily, "Generic", sizeof(m_appId.ProductFamily) - 1);
    std::strncpy(m_appId.ProductName, "Twain Test", sizeof(m_appId.ProductName) - 1);
}

// Having a manager is not enough: both it and a source must have been opened. The operations on a
// source depend on this.
int CTwain::IsReady() const { return m_hTwainLib && m_pfnEntry && m_bManagerOpen && m_bSourceOpen; }

int CTwain::LoadSourceManager(HWND hWnd)
{
    // A second call keeps the manager already loaded along with its open source.
    if (m_hTwainLib && m_pfnEntry) return 1;
    std::memset(&m_appId, 0, sizeof(m_appId));
    if (!hWnd) return 0;
    m_hWndParent = hWnd;
    std::unique_ptr<CScanBackend> backend = g_CreateScanBackend();
    if (!backend) return 0;
    m_hTwainLib = std::make_unique<CScanSourceManager>(std::move(backend));
    m_pfnEntry = &CScanSourceManager::Entry;
    FillAppIdentity();
    // The function answers 1 once the manager object exists. Whether it could be opened is kept in
    // m_bManagerOpen, which OpenDataSource checks.
    m_bManagerOpen = CallEntry(&m_appId, nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &m_hWndParent);
    return 1;
}

// Works from the inside out: source, manager, then the object itself. The entry pointer and the
// object must last until the closing calls have gone through them.
void CTwain::UnloadSourceManager()
{
    if (!m_hTwainLib || !m_pfnEntry) return;
    if (m_bManagerOpen) {
        CloseDataSource();
        CallEntry(&m_appId, nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &m_hWndParent);
        m_bManagerOpen = 0;
    }
    m_pfnEntry = nullptr;
    m_hTwainLib.reset();
}

int CTwain::CallEntry(TW_IDENTITY* pOrigin, TW_IDENTITY* pDest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                      void* pData)
{
    if (!m_hTwainLib || !m_pfnEntry) {
        m_nReturnCode = TWRC_FAILURE;
        return 0;
    }
    m_nReturnCode = m_pfnEntry(m_hTwainLib.get(), pOrigin, pDest, dg, dat, msg, pData);
    // The status is fetched through the pointer directly and not by CallEntry, so m_nReturnCode
    // keeps the result of the operation that was asked for.
    if (m_nReturnCode != TWRC_SUCCESS)
        m_pfnEntry(m_hTwainLib.get(), pOrigin, pDest, DG_CONTROL, DAT_STATUS, MSG_GET, &m_status);
    return m_nReturnCode == TWRC_SUCCESS;
}

int CTwain::TakeDefaultSource()
{
    if (!m_hTwainLib) {
        m_bSourceSelected = 0;
        m_nReturnCode = TWRC_FAILURE;
        return 0;
    }
    m_bSourceSelected = CallEntry(&m_appId, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &m_sourceId);
    return m_bSourceSelected;
}

int CTwain::ChooseDataSource()
{
    std::memset(&m_sourceId, 0, sizeof(m_sourceId));
    if (!m_hTwainLib) {
        m_nReturnCode = TWRC_FAILURE;
        return m_bSourceSelected;
    }
    // With no earlier selection the default source is taken first, so cancelling the dialog still
    // leaves one selected.
    if (!m_bSourceSelected) TakeDefaultSource();
    if (CallEntry(&m_appId, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &m_sourceId)) {
        m_bSourceSelected = 1;
        return 1;
    }
    return m_bSourceSelected;
}

int CTwain::OpenDataSource(TW_IDENTITY* pIdentity)
{
    if (pIdentity) m_sourceId = *pIdentity;
    if (!m_hTwainLib) return 0;
    if (m_pfnEntry && m_bManagerOpen) {
        if (!m_bSourceSelected) TakeDefaultSource();
        m_bSourceOpen = CallEntry(&m_appId, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &m_sourceId);
    }
    return IsReady();
}

// The answer steers RunTransfers: 0 takes the page, 2 drops it with all that are pending, and
// another value skips this page alone.
int CTwain::DecideTransfer(TW_IMAGEINFO&) { return 0; }

// A nonzero answer lets FilterMessage close the source when it asks for it.
int CTwain::AcceptCloseRequest() { return 1; }

// Wraps the value in a TW_ONEVALUE container for MSG_SET. The manager copies the value during the
// call, so the container stays this function's own and is freed here whatever the result.
int CTwain::SetCapabilityValue(TW_UINT16 cap, TW_UINT16 value, int bSigned)
{
    if (!IsReady()) return 0;
    HGLOBAL h = g_DibAlloc(sizeof(TW_ONEVALUE));
    if (!h) return 0;
    const TW_ONEVALUE one{bSigned ? TWTY_INT16 : TWTY_UINT16, (TW_UINT32)value};
    std::memcpy(g_DibLock(h), &one, sizeof(one));
    g_DibUnlock(h);
    if (!IsReady()) {
        g_DibFree(h);
        return 0;
    }
    TW_CAPABILITY c{cap, TWON_ONEVALUE, h};
    const int ok = CallEntry(&m_appId, &m_sourceId, DG_CONTROL, DAT_CAPABILITY, MSG_SET, &c);
    g_DibFree(h);
    return ok;
}

int CTwain::StartAcquisition(int count)
{
    // A source that is not open yet is opened on the way, with the identity selected so far.
    if (!IsReady() && !OpenDataSource(nullptr)) return 0;
    TW_UINT16 value = (TW_UINT16)count;
    // If the source refuses the wanted count, its current one is read and set back as an unsigned
    // value, and the run goes on with that.
    if (!SetCapabilityValue(CAP_XFERCOUNT, value, 1)) {
        if (!IsReady()) return 0;
        TW_CAPABILITY c{CAP_XFERCOUNT, TWON_DONTCARE16, nullptr};
        if (!CallEntry(&m_appId, &m_sourceId, DG_CONTROL, DAT_CAPABILITY, MSG_GET, &c)) return 0;
        const BYTE* p = static_cast<const BYTE*>(g_DibLock(c.hContainer));
        // The container is read as a two-byte type followed by a four-byte item: hence the minimum
        // of 6 bytes and the offset of 2.
        if (!p || g_DibSize(c.hContainer) < 6) {
            g_DibUnlock(c.hContainer);
            g_DibFree(c.hContainer);
            return 0;
        }
        TW_UINT32 item = 0;
        std::memcpy(&item, p + 2, 4);
        g_DibUnlock(c.hContainer);
        g_DibFree(c.hContainer);
        value = (TW_UINT16)item;
        if (!SetCapabilityValue(CAP_XFERCOUNT, value, 0)) return 0;
    }
    // The 16 bits are read as signed again, so a count of -1 sent as 0xFFFF comes back as -1.
    m_nImageCount = (TW_INT16)value;
    // An acquisition already running is left alone; a second start answers 0.
    if (!IsReady() || m_bSourceEnabled) return 0;
    TW_USERINTERFACE ui{1, 0, m_hWndParent};
    if (CallEntry(&m_appId, &m_sourceId, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui)) {
        m_bSourceEnabled = 1;
        m_bModalUI = ui.ModalUI;
    } else {
        m_bSourceEnabled = 0;
        m_bModalUI = 1;
    }
    return m_bSourceEnabled;
}

// Must see each message of the loop while a source is enabled. A nonzero answer means that the
// message belonged to the source and needs no further dispatch.
int CTwain::FilterMessage(WINMSG* pMsg)
{
    if (!m_bSourceEnabled || !m_hTwainLib || !m_pfnEntry) return 0;
    TW_EVENT ev{pMsg, MSG_NULL};
    // Called directly because TWRC_NOTDSEVENT is the normal answer to ordinary window messages;
    // CallEntry would ask for the status each time and overwrite m_nReturnCode.
    const TW_UINT16 rc = m_pfnEntry(m_hTwainLib.get(), &m_appId, &m_sourceId, DG_CONTROL, DAT_EVENT,
                                    MSG_PROCESSEVENT, &ev);
    // The transfers run inside this call, so it returns only after the last page has been handed
    // over or dropped.
    if (ev.TWMessage == MSG_XFERREADY) RunTransfers();
    else if (ev.TWMessage == MSG_CLOSEDSREQ && AcceptCloseRequest()) CloseDataSource();
    return rc == TWRC_DSEVENT;
}

void CTwain::RunTransfers()
{
    int pending = 1;
    // m_bSourceEnabled is looked at again before each page, so disabling the source while an image
    // is being received ends the loop.
    while (m_bSourceEnabled && pending) {
        TW_IMAGEINFO info{};
        if (!CallEntry(&m_appId, &m_sourceId, DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info)) {
            // Without the image's description nothing can be taken: end the pending pages.
            DiscardPendingTransfers();
            break;
        }
        const int decision = DecideTransfer(info);
        if (decision == 2) {
            DiscardPendingTransfers();
            break;
        }
        if (decision == 0) {
            HGLOBAL h = nullptr;
            CallEntry(&m_appId, &m_sourceId, DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &h);
            // The return code decides here, since CallEntry answers 0 for TWRC_XFERDONE too. A
            // cancelled transfer is not a failure and goes on to the end of the page.
            if (m_nReturnCode == TWRC_FAILURE) {
                DiscardPendingTransfers();
                break;
            }
            if (m_nReturnCode == TWRC_XFERDONE && h) {
                // The loop's own reference: a receiver's CDib may keep the image past the call.
                g_mapDibHandleRefs[h] += 1;
                ReceiveImage(h, info);
                g_ReleaseDibHandle(h);
            }
        }
        // Needed for skipped pages too: ending the transfer is what moves the manager to its next
        // page.
        pending = FinishTransfer();
    }
}

int CTwain::FinishTransfer()
{
    TW_PENDINGXFERS pending{0, 0};
    if (!m_hTwainLib) {
        m_nReturnCode = TWRC_FAILURE;
        return 0;
    }
    // Answers 1 or 0 and not the number of pages: a Count of 0xFFFF merely says that another page
    // follows.
    return CallEntry(&m_appId, &m_sourceId, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending) && pending.Count;
}

// The reset makes the manager cancel the scan and post its close request, so the source is closed
// by a later FilterMessage and not here.
void CTwain::DiscardPendingTransfers()
{
    TW_PENDINGXFERS pending{0, 0};
    CallEntry(&m_appId, &m_sourceId, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
}

int CTwain::DisableDataSource()
{
    if (!m_bSourceEnabled) return 0;
    TW_USERINTERFACE ui{0, 0, nullptr};
    // The flag is cleared only when the source has agreed, so a refused call leaves the state as
    // it was.
    if (!CallEntry(&m_appId, &m_sourceId, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui)) return 0;
    m_bSourceEnabled = 0;
    return 1;
}

int CTwain::CloseDataSource()
{
    // A repeated close ends here, so both the close request and the unloading may call this.
    if (!IsReady()) return 0;
    // Disabling comes before closing, as TWAIN's order of states requires.
    DisableDataSource();
    CallEntry(&m_appId, nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &m_sourceId);
    // Cleared whatever the source answered, so IsReady is false from here on and the next
    // acquisition opens the source anew.
    m_bSourceOpen = 0;
    return 1;
}
