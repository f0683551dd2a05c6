// The INI class: byte-exact round trips, case-insensitive look-up, raw 8-bit values,
// edits in place and atomic saving; the 8-bit text conversions.
#include "core/ini_file.h"

#include "core/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using namespace tavrel;
using tavrel::testing_support::ScratchFolder;

namespace {

IniFile parsed(std::string_view bytes) {
    IniFile ini;
    ini.parse(bytes);
    return ini;
}

}  // namespace

TEST(IniFile, UnchangedContentIsWrittenBackByteForByte) {
    const std::vector<std::string> files = {
        "",
        "[Main]\r\nkey=value\r\n",
        "[Main]\nkey=value\n",
        "[Main]\r\nkey=value",                                   // no final line ending
        "\xEF\xBB\xBF[Main]\r\nkey=value\r\n",                   // byte-order mark
        "[Main]\r\nkey=value\nother=x\r\n\r\n[Two]\nk=v",        // mixed line endings
        "; comment\r\npreamble line\r\n[A]\r\n  spaced key = raw value  \r\n",
        "[A]\r\nx=1\r\nx=2\r\nno equals sign here\r\n\r\n[a]\r\ny=3\r\n",
        "[Fam]\r\ngroup=@\x86\xE9\xFF\r\n",                       // Latin-1 bytes
        "[Mac]\rkey=value\r",                                     // lone carriage returns
        "[Odd] trailing\r\n[ Spaced ]\r\n=no key\r\n#hash=comment\r\n",
    };
    for (const std::string& bytes : files) {
        EXPECT_EQ(parsed(bytes).serialize(), bytes) << "file: " << bytes;
    }
}

TEST(IniFile, ArbitraryBytesRoundTripAndStayReadable) {
    // Bytes drawn mostly from the characters that matter to the reader.
    const std::string alphabet = "[]=;# \t\r\n\r\nabcAB\x86\xE4\xEF\xBB\xBF";
    std::mt19937 random(20240611);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes;
        const int length = static_cast<int>(random() % 80);
        for (int i = 0; i < length; ++i) {
            bytes += (random() % 8 == 0) ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
        }
        IniFile ini = parsed(bytes);
        ASSERT_EQ(ini.serialize(), bytes) << "round " << round;
        for (const std::string& section : ini.sections())
            for (const auto& [key, value] : ini.lines(section)) EXPECT_EQ(ini.hasKey(section, key), true);
        ini.writeString("New", "key", "value");
        EXPECT_EQ(parsed(ini.serialize()).value("new", "KEY"), "value") << "round " << round;
    }
}

TEST(IniFile, SectionsAndKeysAreFoundWithoutRegardToCase) {
    IniFile ini = parsed("[Settings]\r\nUnits=2\r\n[OTHER]\r\nmode=1\r\n");
    EXPECT_TRUE(ini.hasSection("settings"));
    EXPECT_TRUE(ini.hasSection("other"));
    EXPECT_FALSE(ini.hasSection("missing"));
    EXPECT_EQ(ini.value("SETTINGS", "units"), "2");
    EXPECT_TRUE(ini.hasKey("settings", "UNITS"));
    EXPECT_EQ(ini.readInt("Other", "MODE", -1), 1);
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"Settings", "OTHER"}));

    ini.writeString("SETTINGS", "UNITS", "3");  // replaces in place, keeps the file's spelling
    EXPECT_EQ(ini.serialize(), "[Settings]\r\nUnits=3\r\n[OTHER]\r\nmode=1\r\n");
}

TEST(IniFile, EightBitValuesStayRawBytes) {
    // A family set is stored as characters 64 + family number; character 134 stays byte 0x86.
    IniFile ini;
    std::string set = {'@', static_cast<char>(134), static_cast<char>(0xE9)};
    ini.writeString("settings", "group", set);
    std::string bytes = ini.serialize();
    EXPECT_EQ(bytes, std::string("[settings]\r\ngroup=@\x86\xE9\r\n"));
    EXPECT_EQ(parsed(bytes).value("settings", "group"), set);

    ScratchFolder folder;
    ASSERT_TRUE(ini.save(folder.file("a.ini")));
    EXPECT_EQ(ScratchFolder::read(folder.file("a.ini")), bytes);
    IniFile reread;
    ASSERT_TRUE(reread.load(folder.file("a.ini")));
    EXPECT_EQ(static_cast<unsigned char>(reread.value("settings", "group")->at(1)), 0x86);
}

TEST(IniFile, DuplicateKeysAndLinesWithoutEqualsSign) {
    IniFile ini = parsed("[A]\r\nx=1\r\nnot a key\r\nX=2\r\ny= spaced \r\n[a]\r\nx=3\r\nz=4\r\n");
    EXPECT_EQ(ini.value("A", "x"), "1");  // the first definition
    EXPECT_EQ(ini.keys("a"), (std::vector<std::string>{"x", "y", "z"}));
    auto lines = ini.lines("A");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], (std::pair<std::string, std::string>{"X", "2"}));
    EXPECT_EQ(lines[2].second, " spaced ");  // values are raw
    EXPECT_EQ(lines[3], (std::pair<std::string, std::string>{"x", "3"}));
    EXPECT_FALSE(ini.hasKey("A", "not a key"));

    ini.writeString("A", "x", "9");
    EXPECT_EQ(ini.value("A", "x"), "9");
    ini.eraseKey("A", "X");
    EXPECT_FALSE(ini.hasKey("A", "x"));
    EXPECT_EQ(ini.serialize(), "[A]\r\nnot a key\r\ny= spaced \r\n[a]\r\nz=4\r\n");
}

TEST(IniFile, AddedLinesFollowTheFilesLineEnding) {
    struct Case {
        std::string before, after;
    };
    const std::vector<Case> cases = {
        {"", "[S]\r\nk=v\r\n"},                                      // a new file uses CRLF
        {"[S]\nold=1\n", "[S]\nold=1\nk=v\n"},                        // LF file
        {"[S]\r\nold=1\r\n", "[S]\r\nold=1\r\nk=v\r\n"},              // CRLF file
        {"[S]\r\nold=1", "[S]\r\nold=1\r\nk=v\r\n"},                  // no final line ending
        {"[S]\r\nold=1\r\n\r\n[T]\r\n", "[S]\r\nold=1\r\nk=v\r\n\r\n[T]\r\n"},  // before the blank line
        {"[T]\nx=1", "[T]\nx=1\n[S]\nk=v\n"},                          // a new section at the end
        {"[S]", "[S]\r\nk=v\r\n"},
    };
    for (const Case& c : cases) {
        IniFile ini = parsed(c.before);
        ini.writeString("S", "k", "v");
        EXPECT_EQ(ini.serialize(), c.after) << "file: " << c.before;
    }
}

TEST(IniFile, NumbersAndFlags) {
    IniFile ini = parsed(
        "[N]\r\na=-1250\r\nb= 42 \r\nc=12abc\r\nd=\r\ne=+7\r\nf=2.5\r\ng=1e3\r\nh=2,5\r\n"
        "t1=1\r\nt2=True\r\nt3=yes\r\nf1=0\r\nf2=FALSE\r\nf3=no\r\nbad=maybe\r\n");
    EXPECT_EQ(ini.readInt("N", "a", 0), -1250);
    EXPECT_EQ(ini.readInt("N", "b", 0), 42);
    EXPECT_EQ(ini.readInt("N", "c", -1), -1);  // not a number: the fallback
    EXPECT_EQ(ini.readInt("N", "d", -1), -1);
    EXPECT_EQ(ini.readInt("N", "e", 0), 7);
    EXPECT_EQ(ini.readInt("N", "missing", 5), 5);
    EXPECT_EQ(ini.readDouble("N", "f", 0), 2.5);
    EXPECT_EQ(ini.readDouble("N", "g", 0), 1000.0);
    EXPECT_EQ(ini.readDouble("N", "h", -1), -1.0);  // the decimal separator is always '.'
    for (const char* key : {"t1", "t2", "t3"}) EXPECT_TRUE(ini.readBool("N", key, false)) << key;
    for (const char* key : {"f1", "f2", "f3"}) EXPECT_FALSE(ini.readBool("N", key, true)) << key;
    EXPECT_TRUE(ini.readBool("N", "bad", true));
    EXPECT_EQ(ini.readString("N", "missing", "dflt"), "dflt");

    IniFile out;
    out.writeInt("N", "i", -12);
    out.writeBool("N", "b", true);
    out.writeBool("N", "c", false);
    EXPECT_EQ(out.serialize(), "[N]\r\ni=-12\r\nb=1\r\nc=0\r\n");
}

TEST(IniFile, EraseSectionRemovesEveryPartOfIt) {
    IniFile ini = parsed("[A]\r\nx=1\r\n[B]\r\ny=2\r\n[a]\r\nz=3\r\n");
    ini.eraseSection("A");
    EXPECT_EQ(ini.serialize(), "[B]\r\ny=2\r\n");
    EXPECT_FALSE(ini.hasSection("a"));
}

TEST(IniFile, MissingFileGivesAnEmptyFileAndAReason) {
    IniFile ini = parsed("[A]\r\nx=1\r\n");
    std::string error;
    EXPECT_FALSE(ini.load("/nonexistent-folder/settings.ini", &error));
    EXPECT_NE(error.find("/nonexistent-folder/settings.ini"), std::string::npos);
    EXPECT_TRUE(ini.sections().empty());
    EXPECT_EQ(ini.serialize(), "");
}

TEST(IniFile, FailedSaveLeavesTheOldFileAsItWas) {
    ScratchFolder folder;
    const std::string path = folder.write("tavrel71.ini", "[settings]\r\nunits=1\r\n");
    IniFile ini = parsed("[settings]\r\nunits=2\r\nmode=7\r\n");
    for (AtomicWriteFault fault : {AtomicWriteFault::Open, AtomicWriteFault::Write, AtomicWriteFault::Flush,
                                   AtomicWriteFault::Rename}) {
        injectAtomicWriteFault(fault);
        std::string error;
        EXPECT_FALSE(ini.save(path, &error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(ScratchFolder::read(path), "[settings]\r\nunits=1\r\n");
        // Nothing but the old file is left behind.
        size_t entries = 0;
        for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(folder.path())) ++entries;
        EXPECT_EQ(entries, 1u);
    }
    // The fault is used up: the next save succeeds.
    ASSERT_TRUE(ini.save(path));
    EXPECT_EQ(ScratchFolder::read(path), "[settings]\r\nunits=2\r\nmode=7\r\n");
}

TEST(IniFile, SaveIntoAMissingFolderFails) {
    ScratchFolder folder;
    std::string error;
    EXPECT_FALSE(parsed("[a]\r\nb=c\r\n").save(folder.file("no-such-folder/x.ini"), &error));
    EXPECT_FALSE(error.empty());
}

TEST(IniFile, SaveIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop the superuser";
    ScratchFolder folder;
    IniFile ini = parsed("[a]\r\nb=c\r\n");
    std::string error;
    const std::string path = folder.write("locked/x.ini", "old");
    ::chmod((folder.path() + "/locked").c_str(), 0555);
    EXPECT_FALSE(ini.save(path, &error));
    ::chmod((folder.path() + "/locked").c_str(), 0755);
    EXPECT_EQ(ScratchFolder::read(path), "old");
}

TEST(IniFile, SaveThroughALinkReplacesTheLinkedFile) {
    ScratchFolder folder;
    const std::string real = folder.write("real.ini", "old");
    std::filesystem::create_symlink(real, folder.file("link.ini"));
    ASSERT_TRUE(parsed("[a]\r\nb=c\r\n").save(folder.file("link.ini")));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.ini")));
    EXPECT_EQ(ScratchFolder::read(real), "[a]\r\nb=c\r\n");
}

TEST(TextEncoding, FileTextIsUtf8OrWindows1252) {
    struct Case {
        std::string bytes, utf8;
    };
    const std::vector<Case> cases = {
        {"plain", "plain"},
        {"K\xC3\xA4lte", "K\xC3\xA4lte"},                 // valid UTF-8 passes unchanged
        {"K\xE4lte", "K\xC3\xA4lte"},                     // Windows-1252 ä
        {"\x80 \x85 \x93x\x94", "\xE2\x82\xAC \xE2\x80\xA6 \xE2\x80\x9Cx\xE2\x80\x9D"},
        {"\xB0" "C", "\xC2\xB0" "C"},                        // degree sign
        {"\x81", "\xC2\x81"},                                // undefined in Windows-1252
        {"\xC0\x80", "\xC3\x80\xE2\x82\xAC"},                // an overlong form is no UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(toUtf8FromFileText(c.bytes), c.utf8) << c.bytes;
    EXPECT_TRUE(isValidUtf8("\xE2\x82\xAC"));
    EXPECT_FALSE(isValidUtf8("\xED\xA0\x80"));  // a surrogate
}

TEST(TextEncoding, Utf8BackToEightBits) {
    EXPECT_EQ(toLatin1("K\xC3\xA4lte \xC2\xB0" "C"), "K\xE4lte \xB0" "C");
    EXPECT_EQ(toLatin1("\xE2\x82\xAC"), "?");              // the euro sign is not Latin-1
    EXPECT_EQ(toLatin1("@\x86"), "@\x86");                  // not UTF-8: taken as Latin-1 already
    EXPECT_EQ(toWindows1252("\xE2\x82\xAC \xE2\x80\x93 \xC3\xBC"), "\x80 \x96 \xFC");
    EXPECT_EQ(toWindows1252("\xE4\xB8\xAD"), "?");          // a CJK character
    // Every Windows-1252 byte survives the way there and back.
    std::string all;
    for (int c = 1; c < 256; ++c) all += static_cast<char>(c);
    EXPECT_EQ(toWindows1252(windows1252ToUtf8(all)), all);
}
