/*
 * Checks how palette entries pass between a COLORWAY_PARA record and numbered keys such as
 * Color[7] in the PALETTE_PARA section. Reading lays the stored values over the record it is
 * given, so what is missing keeps the caller's value. Texts are converted on the way between the
 * record's GBK bytes and the settings' Unicode strings. The fixture sends the settings to a
 * temporary file and marks start-up as complete, which writing the numbers depends on.
 */
#include "records/palette_settings.h"
#include "records/settings_access.h"

#include "afxsettings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstring>

namespace {

class PaletteSettings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        AfxSetSettingsFileOverride(CString::FromUtf8(m_dir.filePath("palette.ini").toStdString()));
        m_app.m_bStartupComplete = TRUE;
    }
    void TearDown() override { AfxSetSettingsFileOverride(CString()); }

    static COLORWAY_PARA Entry(int number, const char* code, const char* brand, const char* explain, COLORREF color,
                               int space) {
        COLORWAY_PARA c;
        // Records are compared with memcmp, so padding and the bytes after each text must be equal
        // as well. The texts are then copied without a length check and must fit their fields.
        std::memset(&c, 0, sizeof(c));
        c.Number = number;
        std::strcpy(c.Code, code);
        std::strcpy(c.Brand, brand);
        std::strcpy(c.Explain, explain);
        c.Color = color;
        c.SpaceType = space;
        return c;
    }

    QTemporaryDir m_dir;
    CSettingsAccess m_app;
};

}  // namespace

TEST_F(PaletteSettings, MissingValuesKeepTheRecord) {
    m_app.WriteProfileString(L"PALETTE_PARA", L"Number[7]", L"12");
    m_app.WriteProfileString(L"PALETTE_PARA", L"Color[7]", L"255");
    m_app.WriteProfileString(L"PALETTE_PARA", L"Explain[3]", L"x");
    m_app.WriteProfileString(L"PALETTE_PARA", L"Color[0]", L"-1");
    m_app.WriteProfileString(L"PALETTE_PARA", L"Code[0]", L"");  // empty text: kept

    COLORWAY_PARA c = Entry(7, "8", "Velmora", "old", 0x123456, 4);
    g_ReadPaletteEntry(&m_app, &c, 7);
    EXPECT_EQ(c.Number, 12);
    EXPECT_EQ(c.Color, 255u);
    EXPECT_STREQ(c.Code, "8");
    EXPECT_STREQ(c.Brand, "Velmora");
    EXPECT_STREQ(c.Explain, "old");
    EXPECT_EQ(c.SpaceType, 4);

    // The same record is read into again, so the values that entry 3 does not store are those left
    // by the read before.
    g_ReadPaletteEntry(&m_app, &c, 3);
    EXPECT_STREQ(c.Explain, "x");
    EXPECT_STREQ(c.Code, "8");

    g_ReadPaletteEntry(&m_app, &c, 0);
    // The stored -1 becomes all bits set in the unsigned colour.
    EXPECT_EQ(c.Color, 0xFFFFFFFFu);
    EXPECT_STREQ(c.Code, "8");
}

TEST_F(PaletteSettings, WriteAndReadBack) {
    COLORWAY_PARA w = Entry(255, "1203", "Velmora", "\xBA\xEC", 0x00332211, 2);  // GBK text
    g_WritePaletteEntry(&m_app, &w, 255);
    // Colours are stored in decimal: 0x332211 = 51 * 65536 + 34 * 256 + 17 = 3351057.
    EXPECT_EQ(m_app.GetProfileString(L"PALETTE_PARA", L"Color[255]"), L"3351057");
    EXPECT_EQ(m_app.GetProfileString(L"PALETTE_PARA", L"Explain[255]"), CString::FromUtf8("红"));

    COLORWAY_PARA r = Entry(0, "", "", "", 0, 0);
    g_ReadPaletteEntry(&m_app, &r, 255);
    // Covers every field at once, including the text that went from GBK to Unicode and back.
    EXPECT_EQ(std::memcmp(&r, &w, sizeof(r)), 0);

    // Index 256 and above reads and writes nothing.
    COLORWAY_PARA before = w;
    g_WritePaletteEntry(&m_app, &w, 256);
    EXPECT_TRUE(m_app.GetProfileString(L"PALETTE_PARA", L"Number[256]", L"none") == L"none");
    m_app.WriteProfileString(L"PALETTE_PARA", L"Number[256]", L"9");
    g_ReadPaletteEntry(&m_app, &w, 256);
    EXPECT_EQ(std::memcmp(&before, &w, sizeof(w)), 0);
}

TEST_F(PaletteSettings, LongTextsAreCutToTheirField) {
    m_app.WriteProfileString(L"PALETTE_PARA", L"Code[1]", L"0123456789ABCDEFGHIJ");
    m_app.WriteProfileString(L"PALETTE_PARA", L"Brand[1]", CString::FromUtf8("绣绣绣绣绣绣绣绣绣绣绣绣绣绣绣绣x"));
    COLORWAY_PARA c = Entry(1, "", "", "", 0, 0);
    g_ReadPaletteEntry(&m_app, &c, 1);
    // 15 of the 20 characters remain, followed by the terminator.
    EXPECT_STREQ(c.Code, "0123456789ABCDE");
    EXPECT_EQ(std::strlen(c.Brand), 30u);  // 15 whole double-byte characters
    EXPECT_EQ(c.Number, 1);
}

TEST_F(PaletteSettings, NumbersAreNotWrittenBeforeStartUpCompletes) {
    m_app.m_bStartupComplete = FALSE;
    COLORWAY_PARA w = Entry(5, "c", "b", "e", 9, 1);
    // Only numbers wait for the flag: Number[5] stays unset while the text in Code[5] is stored.
    g_WritePaletteEntry(&m_app, &w, 5);
    EXPECT_TRUE(m_app.GetProfileString(L"PALETTE_PARA", L"Number[5]", L"none") == L"none");
    EXPECT_EQ(m_app.GetProfileString(L"PALETTE_PARA", L"Code[5]"), L"c");
}
