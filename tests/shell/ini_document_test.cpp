// The INI rules the settings file relies on.

#include <gtest/gtest.h>

#include <string>

#include "shell/ini_document.h"

using namespace qm;

TEST(IniDocument, WriteReplacesInPlaceAddsToTheSectionAndLeavesEveryOtherLine) {
    IniDocument ini(
        "; kept\r\n[Other]\r\nx=1\r\n\r\n[set]\n enblowfish.caption = old \nkeep=this\n\n"
        "[Last]\r\ny=2");
    ini.writeString("Set", "ENBLOWFISH.Caption", "new");
    ini.writeString("Set", "mp.Caption", "");
    ini.writeString("Fresh", "k", "v");
    EXPECT_EQ(ini.content(),
              "; kept\r\n[Other]\r\nx=1\r\n\r\n[set]\nENBLOWFISH.Caption=new\nkeep=this\n"
              "mp.Caption=\r\n\n[Last]\r\ny=2\r\n[Fresh]\r\nk=v\r\n");
}

TEST(IniDocument, NewContentEndsLinesWithCrLf) {
    IniDocument ini;
    ini.writeString("Set", "A", "1");
    ini.writeString("Set", "B", "");
    EXPECT_EQ(ini.content(), "[Set]\r\nA=1\r\nB=\r\n");
}

TEST(IniDocument, ReadFindsKeysWithoutRegardToCaseAndFallsBackToTheDefault) {
    const IniDocument ini(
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
        EXPECT_EQ(ini.readString(c.section, c.key, "default"), c.expected)
            << c.section << "/" << c.key;
    EXPECT_EQ(ini.readString("Other", "not a key line", "d"), "d");
    EXPECT_FALSE(IniDocument("").hasSection("Set"));
}

TEST(IniDocument, ValuesKeepTheirExactText) {
    const std::string values[] = {" lead",     "trail ", "\tboth\t", "\"quoted\"", "'single'",
                                  "\"",        "a\"",    "'",        "",           "a=b;c [d]",
                                  "\x01x\x1f", "  ",     std::string(kIniMaxValue, 'x')};
    for (const std::string& v : values) {
        IniDocument ini;
        ini.writeString("Set", "K", v);
        EXPECT_EQ(IniDocument(ini.content()).readString("Set", "K", "?"), v) << ini.content();
    }
    // Only values that need them get quotes, so files read as they always did.
    IniDocument ini;
    ini.writeString("Set", "K", "plain phrase");
    EXPECT_EQ(ini.content(), "[Set]\r\nK=plain phrase\r\n");
}

TEST(IniDocument, AValueReadIsAtMost2047Characters) {
    IniDocument ini("[Set]\r\nK=" + std::string(3000, 'v') + "\r\n");
    EXPECT_EQ(ini.readString("Set", "K", ""), std::string(2047, 'v'));
}
