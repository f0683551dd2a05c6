// The three folders from the environment, and file look-up without regard to case.
#include "core/folders.h"

#include "core/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

using namespace tavrel;
using tavrel::testing_support::ScopedEnvironment;
using tavrel::testing_support::ScratchFolder;


TEST(Folders, EnvironmentOverridesComeFirst) {
    ScratchFolder scratch;
    ScopedEnvironment env;
    env.set("TAVREL_DATA", scratch.path() + "/data");
    env.set("TAVREL_USER_DIR", scratch.path() + "/user/");
    env.set("TAVREL_DOCUMENTS", scratch.path() + "/docs");
    EXPECT_EQ(programFolder(), scratch.path() + "/data/");
    EXPECT_EQ(userFolder(), scratch.path() + "/user/");
    EXPECT_TRUE(std::filesystem::is_directory(scratch.path() + "/user"));  // created when missing
    EXPECT_EQ(documentsFolder(), scratch.path() + "/docs/");
}

TEST(Folders, ProgramFolderLiesBesideTheExecutable) {
    ScopedEnvironment env;
    env.set("TAVREL_DATA", std::nullopt);
    // The test executable sits in bin/ of the build tree, which has the layout of an install.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    std::filesystem::path expected = (exe.parent_path().parent_path() / "share" / "tavrel").lexically_normal();
    EXPECT_EQ(programFolder(), expected.string() + "/");
}

TEST(Folders, UserAndDocumentsFoldersFollowTheDesktopConventions) {
    ScratchFolder scratch;
    ScopedEnvironment env;
    env.set("TAVREL_USER_DIR", std::nullopt);
    env.set("TAVREL_DOCUMENTS", std::nullopt);
    env.set("HOME", scratch.path() + "/home");
    env.set("XDG_CONFIG_HOME", std::nullopt);
    env.set("XDG_DOCUMENTS_DIR", std::nullopt);

    env.set("XDG_DATA_HOME", scratch.path() + "/xdg-data");
    EXPECT_EQ(userFolder(), scratch.path() + "/xdg-data/tavrel/");
    env.set("XDG_DATA_HOME", std::nullopt);
    EXPECT_EQ(userFolder(), scratch.path() + "/home/.local/share/tavrel/");
    EXPECT_TRUE(std::filesystem::is_directory(scratch.path() + "/home/.local/share/tavrel"));

    EXPECT_EQ(documentsFolder(), scratch.path() + "/home/Documents/");
    scratch.write("home/.config/user-dirs.dirs", "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(documentsFolder(), scratch.path() + "/home/Dokumente/");
    env.set("XDG_DOCUMENTS_DIR", scratch.path() + "/mydocs");
    EXPECT_EQ(documentsFolder(), scratch.path() + "/mydocs/");
}

TEST(Folders, ProgramFilesResolveWithoutRegardToCase) {
    ScratchFolder scratch;
    scratch.write("Drawings/files/X.pdf", "%PDF");
    scratch.write("english.lng", "[Language]");
    scratch.write("CRATE5.zpt", "");
    scratch.write("techdata/index01.dat", "");
    const std::string base = scratch.path();
    struct Case {
        const char* name;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {"Drawings\\files\\X.pdf", base + "/Drawings/files/X.pdf"},
        {"drawings\\FILES\\x.PDF", base + "/Drawings/files/X.pdf"},
        {"Drawings/files/X.pdf", base + "/Drawings/files/X.pdf"},
        {"ENGLISH.LNG", base + "/english.lng"},
        {"CRATE5.ZPT", base + "/CRATE5.zpt"},
        {"TECHDATA\\Index01.dat", base + "/techdata/index01.dat"},
        {"\\english.lng", base + "/english.lng"},
        {"Drawings\\files\\Y.pdf", std::nullopt},
        {"nothing\\english.lng", std::nullopt},
        {"..\\english.lng", std::nullopt},
        {"Drawings\\..\\english.lng", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(resolveFileIn(base, c.name), c.found) << c.name;

    ScopedEnvironment env;
    env.set("TAVREL_DATA", base);
    EXPECT_EQ(resolveProgramFile("English.Lng"), base + "/english.lng");
}

TEST(Folders, AnExactMatchIsPreferredOverOtherCases) {
    ScratchFolder scratch;
    scratch.write("Notes.txt", "upper");
    scratch.write("notes.txt", "lower");
    EXPECT_EQ(resolveFileIn(scratch.path(), "notes.txt"), scratch.path() + "/notes.txt");
    EXPECT_EQ(resolveFileIn(scratch.path(), "Notes.txt"), scratch.path() + "/Notes.txt");
    // Neither spelling exact: the first in sorted order.
    EXPECT_EQ(resolveFileIn(scratch.path(), "NOTES.TXT"), scratch.path() + "/Notes.txt");
}

TEST(Folders, AFolderOfAnotherSpellingIsSearchedWhenTheFirstLacksTheFile) {
    ScratchFolder scratch;
    scratch.write("techdata/b49.dat", "");
    scratch.write("TechData/A01.dat", "");
    EXPECT_EQ(resolveFileIn(scratch.path(), "techdata\\A01.dat"), scratch.path() + "/TechData/A01.dat");
    EXPECT_EQ(resolveFileIn(scratch.path(), "TECHDATA\\B49.DAT"), scratch.path() + "/techdata/b49.dat");
    EXPECT_EQ(resolveFileIn(scratch.path(), "techdata\\C01.dat"), std::nullopt);
}
