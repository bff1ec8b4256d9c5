// Acquisition from a scanner through a scan source manager, in the TWAIN protocol's operations,
// states and calling order. The source manager here runs over a scanner back end (SANE in the
// program); the "library" is that manager and its entry point.
//
// The scan dialog derives from CTwain, loads the manager with its window, lets the user choose
// a source, starts the acquisition, and while the source is enabled hands every window message
// to FilterMessage, which runs the transfers into ReceiveImage.
#pragma once

#include <cstdint>
#include <memory>

#include "afx.h"
#include "image/dib.h"
#include "image/scan_backend.h"

typedef uint16_t TW_UINT16;
typedef uint32_t TW_UINT32;
typedef int16_t TW_INT16;
typedef int32_t TW_INT32;
typedef uint16_t TW_BOOL;
typedef char TW_STR32[34];

constexpr TW_UINT32 DG_CONTROL = 0x0001;
constexpr TW_UINT32 DG_IMAGE = 0x0002;

constexpr TW_UINT16 DAT_CAPABILITY = 0x0001;
constexpr TW_UINT16 DAT_EVENT = 0x0002;
constexpr TW_UINT16 DAT_IDENTITY = 0x0003;
constexpr TW_UINT16 DAT_PARENT = 0x0004;
constexpr TW_UINT16 DAT_PENDINGXFERS = 0x0005;
constexpr TW_UINT16 DAT_STATUS = 0x0008;
constexpr TW_UINT16 DAT_USERINTERFACE = 0x0009;
constexpr TW_UINT16 DAT_IMAGEINFO = 0x0101;
constexpr TW_UINT16 DAT_IMAGENATIVEXFER = 0x0104;

constexpr TW_UINT16 MSG_NULL = 0x0000;
constexpr TW_UINT16 MSG_GET = 0x0001;
constexpr TW_UINT16 MSG_GETDEFAULT = 0x0003;
constexpr TW_UINT16 MSG_SET = 0x0006;
constexpr TW_UINT16 MSG_RESET = 0x0007;
constexpr TW_UINT16 MSG_XFERREADY = 0x0101;
constexpr TW_UINT16 MSG_CLOSEDSREQ = 0x0102;
constexpr TW_UINT16 MSG_OPENDSM = 0x0301;
constexpr TW_UINT16 MSG_CLOSEDSM = 0x0302;
constexpr TW_UINT16 MSG_OPENDS = 0x0401;
constexpr TW_UINT16 MSG_CLOSEDS = 0x0402;
constexpr TW_UINT16 MSG_USERSELECT = 0x0403;
constexpr TW_UINT16 MSG_DISABLEDS = 0x0501;
constexpr TW_UINT16 MSG_ENABLEDS = 0x0502;
constexpr TW_UINT16 MSG_PROCESSEVENT = 0x0601;
constexpr TW_UINT16 MSG_ENDXFER = 0x0701;

constexpr TW_UINT16 TWRC_SUCCESS = 0;
constexpr TW_UINT16 TWRC_FAILURE = 1;
constexpr TW_UINT16 TWRC_CANCEL = 3;
constexpr TW_UINT16 TWRC_DSEVENT = 4;
constexpr TW_UINT16 TWRC_NOTDSEVENT = 5;
constexpr TW_UINT16 TWRC_XFERDONE = 6;

constexpr TW_UINT16 TWCC_SUCCESS = 0;
constexpr TW_UINT16 TWCC_BUMMER = 1;
constexpr TW_UINT16 TWCC_LOWMEMORY = 2;
constexpr TW_UINT16 TWCC_NODS = 3;
constexpr TW_UINT16 TWCC_BADPROTOCOL = 9;
constexpr TW_UINT16 TWCC_SEQERROR = 11;

constexpr TW_UINT16 CAP_XFERCOUNT = 0x0001;
constexpr TW_UINT16 TWTY_INT16 = 0x0001;
constexpr TW_UINT16 TWTY_UINT16 = 0x0004;
constexpr TW_UINT16 TWON_ONEVALUE = 5;
constexpr TW_UINT16 TWON_DONTCARE16 = 0xFFFF;
constexpr TW_INT16 TWPT_BW = 0;
constexpr TW_INT16 TWPT_GRAY = 1;
constexpr TW_INT16 TWPT_RGB = 2;

#pragma pack(push, 2)
struct TW_VERSION {
    TW_UINT16 MajorNum;
    TW_UINT16 MinorNum;
    TW_UINT16 Language;
    TW_UINT16 Country;
    TW_STR32 Info;
};
struct TW_IDENTITY {
    TW_UINT32 Id;
    TW_VERSION Version;
    TW_UINT16 ProtocolMajor;
    TW_UINT16 ProtocolMinor;
    TW_UINT32 SupportedGroups;
    TW_STR32 Manufacturer;
    TW_STR32 ProductFamily;
    TW_STR32 ProductName;
};
struct TW_STATUS {
    TW_UINT16 ConditionCode;
    TW_UINT16 Reserved;
};
struct TW_FIX32 {
    TW_INT16 Whole;
    TW_UINT16 Frac;
};
struct TW_IMAGEINFO {
    TW_FIX32 XResolution;
    TW_FIX32 YResolution;
    TW_INT32 ImageWidth;
    TW_INT32 ImageLength;
    TW_INT16 SamplesPerPixel;
    TW_INT16 BitsPerSample[8];
    TW_INT16 BitsPerPixel;
    TW_BOOL Planar;
    TW_INT16 PixelType;
    TW_UINT16 Compression;
};
struct TW_USERINTERFACE {
    TW_BOOL ShowUI;
    TW_BOOL ModalUI;
    HWND hParent;
};
struct TW_PENDINGXFERS {
    TW_UINT16 Count;
    TW_UINT32 Reserved;
};
struct TW_EVENT {
    void* pEvent;
    TW_UINT16 TWMessage;
};
struct TW_CAPABILITY {
    TW_UINT16 Cap;
    TW_UINT16 ConType;
    HGLOBAL hContainer;
};
struct TW_ONEVALUE {
    TW_UINT16 ItemType;
    TW_UINT32 Item;
};
#pragma pack(pop)
static_assert(sizeof(TW_ONEVALUE) == 6);

class CScanSourceManager;
typedef TW_UINT16 (*DSMENTRYPROC)(CScanSourceManager*, TW_IDENTITY*, TW_IDENTITY*, TW_UINT32, TW_UINT16,
                                  TW_UINT16, void*);

class CTwain {
public:
    explicit CTwain(HWND hWnd = nullptr);
    virtual ~CTwain();
    CTwain(const CTwain&) = delete;
    CTwain& operator=(const CTwain&) = delete;

    virtual void FillAppIdentity();
    virtual int ChooseDataSource();
    virtual int OpenDataSource(TW_IDENTITY* pIdentity = nullptr);
    // 0 transfer the image, 1 skip it, 2 stop all transfers.
    virtual int DecideTransfer(TW_IMAGEINFO& info);
    virtual int DisableDataSource();
    virtual int AcceptCloseRequest();
    // The image, a packed DIB. The loop keeps its own reference while the call runs: a receiver
    // may hold it in a CDib, which then keeps it alive.
    virtual void ReceiveImage(HGLOBAL hImage, TW_IMAGEINFO& info) = 0;

    int LoadSourceManager(HWND hWnd);
    void UnloadSourceManager();
    int CallEntry(TW_IDENTITY* pOrigin, TW_IDENTITY* pDest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                  void* pData);
    int TakeDefaultSource();
    int SetCapabilityValue(TW_UINT16 cap, TW_UINT16 value, int bSigned);
    int StartAcquisition(int count);
    int FilterMessage(WINMSG* pMsg);
    void RunTransfers();
    int FinishTransfer();
    void DiscardPendingTransfers();
    int CloseDataSource();

protected:
    // Library, entry, open manager and open source.
    int IsReady() const;

    std::unique_ptr<CScanSourceManager> m_hTwainLib;
    DSMENTRYPROC m_pfnEntry = nullptr;
    TW_IDENTITY m_appId{};
    TW_IDENTITY m_sourceId{};
    TW_STATUS m_status{};
    TW_UINT16 m_nReturnCode = 0;
    HWND m_hWndParent = nullptr;
    int m_bSourceSelected = 0;
    int m_bManagerOpen = 0;
    int m_bSourceOpen = 0;
    int m_bSourceEnabled = 0;
    int m_bModalUI = 1;
    int m_nImageCount = -1;
};
