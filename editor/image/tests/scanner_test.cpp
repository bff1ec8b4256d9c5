/*
 * Checks bitmap storage and the scanning sequence in memory, without a real device. The bitmap
 * tests build headers and pixels byte by byte, wrap them in a CDib and compare what is written,
 * read back or refused. The scanner tests replace the back end, the message poster and the device
 * chooser with scripted ones. A scan then runs in steps: starting it posts a message, and feeding
 * that message to FilterMessage delivers the pages and posts the close request, which has to be
 * fed in the same way.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "afxfile.h"
#include "afxmsgbox.h"
#include "image/dib.h"
#include "image/tests/fake_scan_backend.h"
#include "image/twain.h"

namespace {

using Bytes = std::vector<BYTE>;

// BMP fields are little-endian, so the low byte goes first; 0x0436 is stored as 36 04.
void Put16(Bytes& b, unsigned v)
{
    b.push_back((BYTE)(v & 0xFF));
    b.push_back((BYTE)(v >> 8 & 0xFF));
}
void Put32(Bytes& b, unsigned v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// Info header of a width x height bitmap, uncompressed, biSizeImage and biClrUsed as given.
Bytes InfoHeader(int width, int height, int bits, unsigned sizeImage = 0, unsigned clrUsed = 0, unsigned biSize = 40)
{
    // Fields are appended with no offsets, so the order of these calls is the layout. The result
    // is 40 bytes long even when biSize claims another length.
    Bytes b;
    Put32(b, biSize);
    Put32(b, (unsigned)width);
    Put32(b, (unsigned)height);
    Put16(b, 1);
    Put16(b, (unsigned)bits);
    Put32(b, 0);
    Put32(b, sizeImage);
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, clrUsed);
    Put32(b, 0);
    return b;
}

HGLOBAL Block(const Bytes& bytes)
{
    // The caller gets an unlocked handle with no holder yet; a CDib built on it takes it over and
    // frees it.
    HGLOBAL h = g_DibAlloc(bytes.size());
    std::memcpy(g_DibLock(h), bytes.data(), bytes.size());
    g_DibUnlock(h);
    return h;
}

Bytes Store(CDib& dib)
{
    CMemFile f;
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_EQ(dib.WriteToFile(f), 1);
    return f.Data();
}

// Records message boxes while alive.
struct Messages {
    // The handler captures this object's address, so an instance has to stay where it was built
    // until its destructor reinstates the previous handler.
    std::vector<CString> texts;
    AfxMessageBoxHandler old;
    Messages()
    {
        old = AfxSetMessageBoxHandler([this](const CString& t, UINT) {
            texts.push_back(t);
            return IDOK;
        });
    }
    ~Messages() { AfxSetMessageBoxHandler(old); }
};

}  // namespace

TEST(Dib, StoresTheBmpFileLayout)
{
    // 24 bits, 3 x 2: rows of 12 bytes.
    Bytes body = InfoHeader(3, 2, 24);
    // Each byte has its own value, so a shifted or swapped byte shows up in the comparison.
    for (int i = 0; i < 24; ++i) body.push_back((BYTE)(i + 1));
    CDib dib(Block(body));
    ASSERT_EQ(dib.GetWidth(), 3);
    ASSERT_EQ(dib.GetBitCount(), 24);
    Bytes want = {'B', 'M'};
    // File size: 14 bytes of file header, 40 of info header and 2 rows of 12.
    Put32(want, 78);
    Put32(want, 0);
    Put32(want, 54);
    // The block was built with biSizeImage 0, yet the stored header carries the computed 24.
    const Bytes header = InfoHeader(3, 2, 24, 24);
    want.insert(want.end(), header.begin(), header.end());
    for (int i = 0; i < 24; ++i) want.push_back((BYTE)(i + 1));
    EXPECT_EQ(Store(dib), want);

    // 8 bits, biClrUsed 0: a 256-entry table before the pixels.
    Bytes grey = InfoHeader(2, 1, 8);
    // Only the added bytes become 7: 256 entries of 4 bytes, then one row of 2 pixels padded to 4.
    // The header keeps its values.
    grey.resize(40 + 1024 + 4, 7);
    CDib g(Block(grey));
    const Bytes out = Store(g);
    ASSERT_EQ(out.size(), 54u + 1024 + 4);
    // The pixel offset is 14 + 40 + 1024 = 1078. It fits in the two low bytes of the field at
    // offset 10.
    EXPECT_EQ(out[10] | out[11] << 8, 1078);
    EXPECT_EQ(g.GetBits() - reinterpret_cast<const BYTE*>(g.GetHeader()), 40 + 1024);

    // Read back: the same bitmap.
    CMemFile f(want.data(), (UINT)want.size());
    CArchive ar(&f, CArchive::load);
    CDib back;
    back.Serialize(ar);
    EXPECT_EQ(back.GetWidth(), 3);
    EXPECT_EQ(back.GetHeight(), 2);
    // The last of the 24 pixel bytes, which shows that the data was read to its end.
    EXPECT_EQ(back.GetBits()[23], 24);
}

TEST(Dib, DamagedFilesAreRefused)
{
    // A valid 78-byte file that each case damages in one place, so a refusal can be traced to that
    // field or to the cut.
    Bytes good = {'B', 'M'};
    Put32(good, 78);
    Put32(good, 0);
    Put32(good, 54);
    const Bytes header = InfoHeader(3, 2, 24, 24);
    good.insert(good.end(), header.begin(), header.end());
    good.resize(78, 0);
    struct Case {
        const char* name;
        int at;  // byte to change, -1 none
        unsigned value;
        size_t keep;  // bytes kept
        int cause;
        bool message;
    };
    const Case cases[] = {
        {"short file header", -1, 0, 10, CArchiveException::endOfFile, false},
        {"not BM", 0, 'X', 78, CArchiveException::badIndex, false},
        {"bfOffBits 40", 10, 40, 78, CArchiveException::badIndex, false},
        {"bfSize below 54", 2, 20, 78, CArchiveException::badIndex, false},
        {"bfSize beyond the file", 2, 0xFFFFFF, 78, CArchiveException::badIndex, false},
        {"core header", 14, 12, 78, CArchiveException::genericException, true},
    };
    // Besides the exception's cause, each case checks that the CDib stays empty and that no handle
    // is left registered.
    for (const Case& c : cases) {
        Bytes b = good;
        if (c.at >= 0) {
            b[(size_t)c.at] = (BYTE)(c.value & 0xFF);
            // The signature case replaces one character. The others overwrite the three low bytes
            // of a 32-bit field whose top byte is already 0, so the field ends up holding exactly
            // the given value.
            if (c.at != 0) {
                b[(size_t)c.at + 1] = (BYTE)(c.value >> 8 & 0xFF);
                b[(size_t)c.at + 2] = (BYTE)(c.value >> 16 & 0xFF);
            }
        }
        b.resize(c.keep);
        Messages messages;
        const INT_PTR handles = g_mapDibHandleRefs.GetCount();
        CMemFile f(b.data(), (UINT)b.size());
        CArchive ar(&f, CArchive::load);
        CDib dib;
        // Stays -1 if nothing is thrown, which matches none of the expected causes.
        int cause = -1;
        try {
            dib.Serialize(ar);
        } catch (CArchiveException* e) {
            // The exception arrives by pointer and Delete may free it, so the cause is copied
            // first.
            cause = e->m_cause;
            e->Delete();
        }
        EXPECT_EQ(cause, c.cause) << c.name;
        EXPECT_EQ(dib.GetHeader(), nullptr) << c.name;
        EXPECT_EQ(g_mapDibHandleRefs.GetCount(), handles) << c.name;
        // Fatal on a mismatch, because the next line reads the first text.
        ASSERT_EQ(messages.texts.size(), c.message ? 1u : 0u) << c.name;
        if (c.message) EXPECT_EQ(messages.texts[0], CString(L"Invalid header in .BMP file [biSize incorrect]"));
    }
}

TEST(Dib, SharedHandleIsFreedWithItsLastHolder)
{
    HGLOBAL h = Block(InfoHeader(1, 1, 24, 0) /* no pixels needed to hold it */);
    // Held by pointer so that the test can choose when this holder goes away.
    auto first = std::make_unique<CDib>(h);
    {
        CDib second(h);
        EXPECT_EQ(second.GetWidth(), 1);
    }
    // The second holder is gone, but the block keeps its 40 bytes because the first still has it.
    EXPECT_EQ(g_DibSize(h), 40u);
    // Taking the held handle again keeps it.
    EXPECT_EQ(first->TakeHandle(h), 1);
    EXPECT_EQ(g_DibSize(h), 40u);
    first.reset();
    // With no holder left, the handle is unknown: its size reads 0 and locking it gives null.
    EXPECT_EQ(g_DibSize(h), 0u);
    EXPECT_EQ(g_DibLock(h), nullptr);

    // A failed save keeps the old file.
    CDib empty;
    EXPECT_EQ(empty.SaveToPath(L"/nonexistent-folder/x.bmp"), 0);
}

// ---- Scanner ----------------------------------------------------------------------------------

namespace {

using scantest::FakeBackend;
using scantest::FakePage;
using scantest::FakeScanner;

class TestTwain : public CTwain {
public:
    std::vector<std::unique_ptr<CDib>> images;
    std::vector<TW_IMAGEINFO> infos;
    void ReceiveImage(HGLOBAL h, TW_IMAGEINFO& info) override
    {
        // The CDib becomes a holder of the handle, which keeps the image alive after the transfer.
        // Both vectors grow together, so infos[i] describes images[i].
        images.push_back(std::make_unique<CDib>(h));
        infos.push_back(info);
    }
    using CTwain::m_bSourceEnabled;
    using CTwain::m_bSourceOpen;
    using CTwain::m_bSourceSelected;
    using CTwain::m_nImageCount;
    using CTwain::m_sourceId;
};

// Installs the fake back end, a recorder of posted messages and a scripted device choice.
struct ScanSetup {
    // Back ends and callbacks point into this object, so each test declares it before its
    // TestTwain and it is destroyed after it.
    FakeScanner scanner;
    std::vector<WINMSG> posted;
    std::vector<int> choices;
    Messages messages;
    ScanBackendFactory oldFactory;
    WindowMessagePoster oldPoster;
    ScanDeviceChooser oldChooser;
    ScanSetup()
    {
        // A fresh back end is made on each call, but all share one scanner, where the test sets up
        // devices and reads back the state.
        oldFactory = g_SetScanBackendFactory([this] { return std::make_unique<FakeBackend>(&scanner); });
        oldPoster = g_SetWindowMessagePoster([this](const WINMSG& m) { posted.push_back(m); });
        oldChooser = g_SetScanDeviceChooser([this](const std::vector<CString>&) {
            // Answers are used up in order. Once none are left the first device is chosen; -1
            // stands for a cancelled dialog.
            const int c = choices.empty() ? 0 : choices.front();
            if (!choices.empty()) choices.erase(choices.begin());
            return c;
        });
    }
    ~ScanSetup()
    {
        g_SetScanBackendFactory(oldFactory);
        g_SetWindowMessagePoster(oldPoster);
        g_SetScanDeviceChooser(oldChooser);
    }
};

HWND Window() { return reinterpret_cast<HWND>(0x45); }

}  // namespace

TEST(Scanner, WithoutADeviceChoosingAndScanningSayNoScanner)
{
    ScanSetup setup;
    TestTwain twain;
    ASSERT_EQ(twain.LoadSourceManager(Window()), 1);
    EXPECT_EQ(twain.ChooseDataSource(), 0);
    ASSERT_EQ(setup.messages.texts.size(), 1u);
    EXPECT_EQ(setup.messages.texts[0], CString(L"未找到扫描仪"));
    EXPECT_EQ(twain.StartAcquisition(-1), 0);
    EXPECT_EQ(setup.messages.texts.size(), 2u);
    EXPECT_TRUE(setup.posted.empty());

    // Nothing loaded: every operation answers 0.
    TestTwain unloaded;
    EXPECT_EQ(unloaded.ChooseDataSource(), 0);
    EXPECT_EQ(unloaded.StartAcquisition(-1), 0);
}

TEST(Scanner, ASecondChoiceCancelledKeepsTheSelection)
{
    ScanSetup setup;
    setup.scanner.devices = {L"fake:one", L"fake:two"};
    // The first dialog picks the second device and the next one is cancelled.
    setup.choices = {1, -1};
    TestTwain twain;
    ASSERT_EQ(twain.LoadSourceManager(Window()), 1);
    EXPECT_EQ(twain.ChooseDataSource(), 1);
    EXPECT_STREQ(twain.m_sourceId.ProductName, "fake:two");
    // A cancelled dialog still answers 1 and leaves the selected flag set, while the stored
    // identity is all zero bytes.
    EXPECT_EQ(twain.ChooseDataSource(), 1);
    const TW_IDENTITY zero{};
    EXPECT_EQ(std::memcmp(&twain.m_sourceId, &zero, sizeof(zero)), 0);
    EXPECT_EQ(twain.m_bSourceSelected, 1);
}

TEST(Scanner, FeederPagesArriveThenTheSourceAsksToClose)
{
    ScanSetup setup;
    setup.scanner.devices = {L"fake:adf"};
    setup.scanner.feeder = true;
    // Page 1: colour, 2 x 1 pixels, red then blue. Page 2: line art, 8 x 2, first pixel set.
    FakePage colour{{SCAN_FRAME_RGB, 1, 6, 2, 1, 8}, {255, 0, 0, 0, 0, 255}};
    // Eight one-bit pixels fill one byte per row: 0x80 sets the leftmost pixel of the top row,
    // 0x01 the rightmost of the row below.
    FakePage lineArt{{SCAN_FRAME_GRAY, 1, 1, 8, 2, 1}, {0x80, 0x01}};
    setup.scanner.pages = {colour, lineArt};

    TestTwain twain;
    ASSERT_EQ(twain.LoadSourceManager(Window()), 1);
    // Not open yet: the default source is opened first.
    ASSERT_EQ(twain.StartAcquisition(-1), 1);
    EXPECT_EQ(setup.scanner.opened, CString(L"fake:adf"));
    // The requested count is kept as given; with -1 the transfer goes on past the first page.
    EXPECT_EQ(twain.m_nImageCount, -1);
    EXPECT_EQ(twain.m_bSourceEnabled, 1);
    ASSERT_EQ(setup.posted.size(), 1u);
    EXPECT_EQ(setup.posted[0].hwnd, Window());

    // A message that is not the source's changes nothing.
    WINMSG foreign{Window(), 0x0200, 0, 0};
    EXPECT_EQ(twain.FilterMessage(&foreign), 0);
    EXPECT_TRUE(twain.images.empty());

    // A copy is needed: filtering posts another message, which can reallocate the vector and leave
    // a pointer into it dangling.
    WINMSG ready = setup.posted[0];
    EXPECT_EQ(twain.FilterMessage(&ready), 1);
    ASSERT_EQ(twain.images.size(), 2u);
    const CDib& c = *twain.images[0];
    EXPECT_EQ(c.GetBitCount(), 24);
    EXPECT_EQ(c.GetWidth(), 2);
    // The stored row is padded to 8 bytes, so only the 6 that hold pixels are compared.
    const Bytes bgr(c.GetBits(), c.GetBits() + 6);
    // The scanner sends red first and the bitmap stores blue first, so 255, 0, 0 turns into 0, 0,
    // 255.
    EXPECT_EQ(bgr, (Bytes{0, 0, 255, 255, 0, 0}));
    EXPECT_EQ(twain.infos[0].PixelType, TWPT_RGB);
    EXPECT_EQ(twain.infos[0].XResolution.Whole, 300);
    const CDib& l = *twain.images[1];
    EXPECT_EQ(l.GetBitCount(), 1);
    EXPECT_EQ(l.GetHeight(), 2);
    // Bottom-up rows; the scanner's 1 is black (colour-table entry 1).
    EXPECT_EQ(l.GetBits()[0], 0x01);
    // Rows are padded to 4 bytes, so byte 4 begins the second stored row, which is the top of the
    // page.
    EXPECT_EQ(l.GetBits()[4], 0x80);
    // The colour table follows the 40-byte header with 4 bytes per entry; bytes 0 and 4 are the
    // blue values of entries 0 and 1.
    const BYTE* table = reinterpret_cast<const BYTE*>(l.GetHeader()) + 40;
    EXPECT_EQ(table[0], 255);
    EXPECT_EQ(table[4], 0);

    // Then the close request, which closes the source.
    ASSERT_EQ(setup.posted.size(), 2u);
    WINMSG close = setup.posted[1];
    EXPECT_EQ(twain.FilterMessage(&close), 1);
    EXPECT_EQ(twain.m_bSourceEnabled, 0);
    EXPECT_EQ(twain.m_bSourceOpen, 0);
    EXPECT_FALSE(setup.scanner.open);

    // The receiver's CDib kept its image past the transfer; it goes with the CDib.
    HGLOBAL h = twain.images[0]->GetHandle();
    EXPECT_GT(g_DibSize(h), 0u);
    twain.images.clear();
    EXPECT_EQ(g_DibSize(h), 0u);
}
