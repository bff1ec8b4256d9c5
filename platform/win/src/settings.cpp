// The settings store on QSettings (INI format), one file per application key and program.
#include "afxsettings.h"

#include <QSettings>
#include <QString>

#include <cwchar>
#include <mutex>

namespace {
QString ToQ(const CString& s) { return QString::fromUtf16(s.Utf16().data(), (qsizetype)s.Utf16().size()); }
// A null pointer gives a null string, so callers that treat null specially must test before
// converting.
QString ToQ(LPCTSTR s) { return s ? QString::fromWCharArray(s) : QString(); }
// Both string types hold UTF-16, so the code units are copied unchanged, surrogate pairs included.
CString FromQ(const QString& s) {
    return CString(std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), (size_t)s.size()));
}

// The integer conversion of the C library: leading blanks and a sign, then digits up to the
// first other character; no digits gives 0.
int DecimalPrefix(const QString& text) {
    // For example " -12px" gives -12 and "abc" gives 0.
    qsizetype i = 0, n = text.size();
    while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' || text[i] == '\v' ||
                     text[i] == '\f'))
        ++i;
    bool neg = false;
    // Either sign is stepped over, but only a minus is remembered.
    if (i < n && (text[i] == '+' || text[i] == '-'))
        neg = text[i++] == '-';
    long long v = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        v = v * 10 + (text[i++].unicode() - '0');
        // The cap is one above INT32_MAX so that a negated value can still reach INT32_MIN:
        // "99999999999" ends as 2147483647 and "-99999999999" as -2147483648. It also keeps v * 10
        // from overflowing on long digit runs.
        if (v > 0x80000000LL)
            v = 0x80000000LL; // saturate; the value is cut to 32 bits below
    }
    if (neg)
        v = -v;
    return (int)std::clamp<long long>(v, INT32_MIN, INT32_MAX);
}
} // namespace

// The lock guards the QSettings object, which must not be used from two threads at once. It is not
// recursive: the integer methods go through the string methods and must not take it themselves.
struct CSettingsStore::Impl {
    mutable std::mutex lock;
    std::unique_ptr<QSettings> settings;
};

// Qt takes the first name as the organization, which becomes a folder, and the second as the
// application, which names the INI file in it.
CSettingsStore::CSettingsStore(const CString& registryKey, const CString& profileName) : m_impl(new Impl) {
    m_impl->settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, ToQ(registryKey),
                                                   ToQ(profileName));
}

CSettingsStore::CSettingsStore(const CString& filePath) : m_impl(new Impl) {
    m_impl->settings = std::make_unique<QSettings>(ToQ(filePath), QSettings::IniFormat);
}

CSettingsStore::~CSettingsStore() {
    if (m_impl && m_impl->settings)
        m_impl->settings->sync();
}

CString CSettingsStore::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue) const {
    CString def = defaultValue ? CString(defaultValue) : CString();
    if (!section || !entry)
        return def;
    std::lock_guard<std::mutex> g(m_impl->lock);
    QSettings& s = *m_impl->settings;
    // QSettings treats '/' as its group separator, so section "A" and entry "B" become the key
    // "A/B".
    QString key = ToQ(section) + '/' + ToQ(entry);
    // Presence is tested apart from the value, so a stored empty text comes back as empty and not
    // as the default.
    if (!s.contains(key))
        return def;
    return FromQ(s.value(key).toString());
}

BOOL CSettingsStore::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value) {
    if (!section)
        return FALSE;
    std::lock_guard<std::mutex> g(m_impl->lock);
    QSettings& s = *m_impl->settings;
    if (!entry)
        s.remove(ToQ(section));
    else if (!value)
        s.remove(ToQ(section) + '/' + ToQ(entry));
    else
        s.setValue(ToQ(section) + '/' + ToQ(entry), ToQ(value));
    // Syncing on each write lets the status report a file error to this caller, and merges in
    // changes other programs made to the file.
    s.sync();
    return s.status() == QSettings::NoError;
}

int CSettingsStore::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue) const {
    wchar_t def[16];
    // The default travels as text through the same lookup and parser as a stored value. The
    // longest case, "-2147483648", needs 12 characters with its terminator, so 16 suffice.
    std::swprintf(def, 16, L"%d", defaultValue);
    return DecimalPrefix(ToQ(GetProfileString(section, entry, def)));
}

BOOL CSettingsStore::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value) {
    wchar_t text[16];
    std::swprintf(text, 16, L"%d", value);
    return WriteProfileString(section, entry, text);
}

BOOL CSettingsStore::Flush() {
    std::lock_guard<std::mutex> g(m_impl->lock);
    m_impl->settings->sync();
    return m_impl->settings->status() == QSettings::NoError;
}

CString CSettingsStore::GetFilePath() const {
    std::lock_guard<std::mutex> g(m_impl->lock);
    return FromQ(m_impl->settings->fileName());
}

namespace {
// The store is built on first request from the two names. The setters only record a name and drop
// the store, so the next AfxGetSettingsStore builds one that matches.
struct ProgramStore {
    std::mutex lock;
    CString profileName = L"NorvaneDraw";
    CString overridePath;
    std::unique_ptr<CSettingsStore> store;
};
ProgramStore& Program() {
    // Being local, the object is built on first use, so code running during static initialization
    // can already ask for settings.
    static ProgramStore p;
    return p;
}
} // namespace

CSettingsStore& AfxGetSettingsStore() {
    ProgramStore& p = Program();
    std::lock_guard<std::mutex> g(p.lock);
    if (!p.store) {
        if (!p.overridePath.IsEmpty())
            p.store = std::make_unique<CSettingsStore>(p.overridePath);
        else
            p.store = std::make_unique<CSettingsStore>(CString(NRV_REGISTRY_KEY), p.profileName);
    }
    return *p.store;
}

// References obtained earlier from AfxGetSettingsStore dangle after this call. While an override
// path is set the new name is kept but has no effect on which file is used.
void AfxSetSettingsProfileName(const CString& profileName) {
    ProgramStore& p = Program();
    std::lock_guard<std::mutex> g(p.lock);
    p.profileName = profileName;
    p.store.reset();
}

void AfxSetSettingsFileOverride(const CString& filePath) {
    ProgramStore& p = Program();
    std::lock_guard<std::mutex> g(p.lock);
    p.overridePath = filePath;
    // Destroying the old store syncs it, so its pending changes go to the old file.
    p.store.reset();
}
