// The INI rules the settings file relies on.

#include <gtest/gtest.h>

#include <string>

#include "settings/ini.h"

using namespace qm;

TEST(Ini, WriteReplacesInPlaceAddsToTheSectionAndLeavesEveryOtherLine) {
    TIniText ini(
        "; kept\r\n[Other]\r\nx=1\r\n\r\n[set]\n enblowfish.caption = old \nkeep=this\n\n"
        "[Last]\r\ny=2");
    ini.WriteString("Set", "ENBLOWFISH.Caption", "new");
    ini.WriteString("Set", "mp.Caption", "");
    ini.WriteString("Fresh", "k", "v");
    EXPECT_EQ(ini.Content(),
              "; kept\r\n[Other]\r\nx=1\r\n\r\n[set]\nENBLOWFISH.Caption=new\nkeep=this\n"
              "mp.Caption=\r\n\n[Last]\r\ny=2\r\n[Fresh]\r\nk=v\r\n");

    ini.EraseSection("OTHER");
    EXPECT_EQ(ini.Content().substr(0, 15), "; kept\r\n[set]\nE");
}

TEST(Ini, NewContentEndsLinesWithCrLf) {
    TIniText ini;
    ini.WriteString("Set", "A", "1");
    ini.WriteString("Set", "B", "");
    EXPECT_EQ(ini.Content(), "[Set]\r\nA=1\r\nB=\r\n");
}

TEST(Ini, ReadFindsKeysWithoutRegardToCaseAndFallsBackToTheDefault) {
    const TIniText ini(
        "[Set]\r\nA.Caption=  spaced value \r\nQ=\"quoted\"\r\nS='single'\r\nE=\r\n"
        "[Other]\nB=lf only\nnot a key line\n");
    struct Case {
        const char *section, *key, *expected;
    } cases[] = {
        {"Set", "a.caption", "spaced value"}, {"SET", "q", "quoted"},   {"set", "S", "single"},
        {"Set", "E", ""},                     {"other", "b", "lf only"}, {"Set", "B", "default"},
        {"None", "A.Caption", "default"},     {"Set", "missing", "default"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "default"), c.expected)
            << c.section << "/" << c.key;
    EXPECT_EQ(ini.ReadString("Other", "not a key line", "d"), "d");
    EXPECT_FALSE(TIniText("").HasSection("Set"));
}

TEST(Ini, ValuesKeepTheirExactText) {
    const std::string values[] = {" lead",     "trail ", "\tboth\t", "\"quoted\"", "'single'",
                                  "\"",        "a\"",    "'",        "",           "a=b;c [d]",
                                  "\x01x\x1f", "  ",     std::string(kIniMaxValue, 'x')};
    for (const std::string& v : values) {
        TIniText ini;
        ini.WriteString("Set", "K", v);
        EXPECT_EQ(TIniText(ini.Content()).ReadString("Set", "K", "?"), v) << ini.Content();
    }
    // Only values that need them get quotes, so files read as they always did.
    TIniText ini;
    ini.WriteString("Set", "K", "plain phrase");
    EXPECT_EQ(ini.Content(), "[Set]\r\nK=plain phrase\r\n");
}

TEST(Ini, AValueReadIsAtMost2047Characters) {
    TIniText ini("[Set]\r\nK=" + std::string(3000, 'v') + "\r\n");
    EXPECT_EQ(ini.ReadString("Set", "K", ""), std::string(2047, 'v'));
}
