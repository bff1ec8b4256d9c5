/*
 * Copies a hand-built 124-byte buffer over COLORWAY_PARA and reads the fields back, so a shift in
 * offsets, padding or byte order shows up.
 */
#include "records/colorway.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Colorway, RawRecordLayout) {
    unsigned char raw[124] = {};
    raw[0] = 7;                                   // Number
    // The lengths 5, 8 and 3 of the text copies include the terminating zero.
    std::memcpy(raw + 4, "1203", 5);              // Code
    std::memcpy(raw + 20, "Velmora", 8);          // Brand
    std::memcpy(raw + 52, "\xBA\xEC", 3);         // Explain, ANSI
    raw[116] = 0x11; raw[117] = 0x22; raw[118] = 0x33;  // Color 0x00332211
    raw[120] = 0xFF; raw[121] = 0xFF; raw[122] = 0xFF; raw[123] = 0xFF;  // SpaceType -1

    COLORWAY_PARA c;
    std::memcpy(&c, raw, sizeof(c));
    EXPECT_EQ(c.Number, 7);
    EXPECT_STREQ(c.Code, "1203");
    EXPECT_STREQ(c.Brand, "Velmora");
    EXPECT_STREQ(c.Explain, "\xBA\xEC");
    EXPECT_EQ(c.Color, 0x00332211u);
    EXPECT_EQ(c.SpaceType, -1);
}
