// The checked atomic writer under every fault a user's machine can give it: a full disk, a
// failing device, a read-only file or folder, a crash between writing and renaming. Each case
// ends with the old file as it was, no stray file, and the system's reason in the message.
#include "core/atomic_file.h"

#include "core/scratch_folder.h"
#include "core/small_filesystem.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavrel {
namespace {

using testing_support::ScratchFolder;
using testing_support::SmallFileSystem;

std::set<std::string> entriesOf(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(AtomicFile, EveryFailedStepKeepsTheOldFileAndNamesTheReason) {
    struct Case {
        WriteStep step;
        int errnoValue;
    };
    const Case cases[] = {
        {WriteStep::Open, EACCES}, {WriteStep::Open, ENOSPC},  {WriteStep::Write, ENOSPC}, {WriteStep::Write, EIO},
        {WriteStep::Sync, EIO},    {WriteStep::Sync, ENOSPC},  {WriteStep::Close, EIO},    {WriteStep::Close, EDQUOT},
        {WriteStep::Rename, EXDEV}, {WriteStep::Rename, EACCES},
    };
    ScratchFolder folder;
    const std::string path = folder.write("settings.ini", "old text");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.errnoValue));
        injectWriteFault(c.step, c.errnoValue);
        std::string error;
        EXPECT_FALSE(writeFileAtomically(path, "new text that is longer", &error));
        EXPECT_EQ(error, "cannot write " + path + ": " + std::strerror(c.errnoValue));
        EXPECT_EQ(ScratchFolder::read(path), "old text");
        EXPECT_EQ(entriesOf(folder.path()), std::set<std::string>{"settings.ini"});
    }
    // A fault is used by one file only.
    ASSERT_TRUE(writeFileAtomically(path, "new text"));
    EXPECT_EQ(ScratchFolder::read(path), "new text");
}

TEST(AtomicFile, AFailedFirstWriteLeavesNoFileWhereThereWasNone) {
    ScratchFolder folder;
    injectWriteFault(WriteStep::Write, ENOSPC);
    std::string error;
    EXPECT_FALSE(writeFileAtomically(folder.file("report.xls"), "cells", &error));
    EXPECT_TRUE(contains(error, "No space left on device")) << error;
    EXPECT_TRUE(entriesOf(folder.path()).empty());
}

TEST(AtomicFile, WrittenInPartsOrByNameAppearsOnlyOnCommit) {
    ScratchFolder folder;
    const std::string path = folder.write("report.pdf", "old");
    {
        AtomicFile file(path);
        ASSERT_TRUE(file.open());
        EXPECT_TRUE(file.write("%PDF-1.4\n"));
        EXPECT_TRUE(file.write("%%EOF\n"));
        EXPECT_EQ(ScratchFolder::read(path), "old");
        ASSERT_TRUE(file.commit());
    }
    EXPECT_EQ(ScratchFolder::read(path), "%PDF-1.4\n%%EOF\n");

    // A library that opens the file by name and replaces it with a file of its own.
    {
        AtomicFile file(path);
        ASSERT_TRUE(file.open());
        EXPECT_EQ(std::filesystem::path(file.temporaryPath()).parent_path(), std::filesystem::path(folder.path()));
        const std::string own = file.temporaryPath() + ".own";
        FILE* f = std::fopen(own.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("workbook", f);
        std::fclose(f);
        ASSERT_EQ(std::rename(own.c_str(), file.temporaryPath().c_str()), 0);
        ASSERT_TRUE(file.commit());
    }
    EXPECT_EQ(ScratchFolder::read(path), "workbook");

    // Discarded, or dropped without commit (a cancelled report): the old file stays, nothing else.
    for (bool explicitDiscard : {true, false}) {
        AtomicFile file(path);
        ASSERT_TRUE(file.open());
        FILE* f = std::fopen(file.temporaryPath().c_str(), "wb");
        std::fputs("half a workbook", f);
        std::fclose(f);
        if (explicitDiscard) file.discard();
    }
    EXPECT_EQ(ScratchFolder::read(path), "workbook");
    EXPECT_EQ(entriesOf(folder.path()), std::set<std::string>{"report.pdf"});
}

TEST(AtomicFile, ReadOnlyTargetsAreRefusedForEveryKindOfFile) {
    ScratchFolder folder;
    const std::string path = folder.write("locked.xls", "kept");
    ::chmod(path.c_str(), 0444);
    std::string error;
    EXPECT_FALSE(canWriteFile(path, &error));
    EXPECT_EQ(error, "cannot write " + path + ": Permission denied");
    error.clear();
    EXPECT_FALSE(writeFileAtomically(path, "replaced", &error));
    EXPECT_EQ(error, "cannot write " + path + ": Permission denied");
    AtomicFile file(path);
    EXPECT_FALSE(file.open());
    EXPECT_EQ(file.error(), error);
    ::chmod(path.c_str(), 0644);
    EXPECT_EQ(ScratchFolder::read(path), "kept");
    EXPECT_EQ(entriesOf(folder.path()), std::set<std::string>{"locked.xls"});

    // A folder under the target's name, and a folder that does not exist.
    std::filesystem::create_directory(folder.file("a-folder"));
    EXPECT_FALSE(writeFileAtomically(folder.file("a-folder"), "x", &error));
    EXPECT_TRUE(contains(error, "Is a directory")) << error;
    EXPECT_FALSE(canWriteFile(folder.file("missing/x.pdf"), &error));
    EXPECT_TRUE(contains(error, "No such file or directory")) << error;
    EXPECT_TRUE(canWriteFile(folder.file("new.pdf")));
}

TEST(AtomicFile, AWriteThroughALinkReplacesTheLinkedFileWithItsPermissions) {
    ScratchFolder folder;
    const std::string real = folder.write("real.ini", "old");
    ::chmod(real.c_str(), 0600);
    std::filesystem::create_symlink(real, folder.file("link.ini"));
    ASSERT_TRUE(writeFileAtomically(folder.file("link.ini"), "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.ini")));
    EXPECT_EQ(ScratchFolder::read(real), "new");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(AtomicFile, AKillBetweenWritingAndRenamingLosesNothing) {
    ScratchFolder folder;
    const std::string path = folder.write("hpump7.ZPT", "every heat pump");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFile file(path);
        if (file.open()) file.write("half of the ne");
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ScratchFolder::read(path), "every heat pump");

    // The temporary file the kill left behind is hidden beside the file; once it is old, the
    // next save of the same file removes it.
    std::string leftover;
    for (const auto& name : entriesOf(folder.path()))
        if (name != "hpump7.ZPT") leftover = name;
    ASSERT_FALSE(leftover.empty());
    EXPECT_EQ(leftover.rfind(".hpump7.ZPT.tmp-", 0), 0u) << leftover;
    std::filesystem::last_write_time(folder.file(leftover),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    ASSERT_TRUE(writeFileAtomically(path, "every heat pump and one more"));
    EXPECT_EQ(entriesOf(folder.path()), std::set<std::string>{"hpump7.ZPT"});
}

TEST(AtomicFile, AFullFileSystemKeepsTheOldFile) {
    SmallFileSystem disk(64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small file system here";
    const std::string path = disk.file("table.dat");
    ASSERT_TRUE(writeFileAtomically(path, std::string(3000, 'o')));
    disk.fillLeaving(0);
    std::string error;
    EXPECT_FALSE(writeFileAtomically(path, std::string(20000, 'n'), &error));
    EXPECT_EQ(error, "cannot write " + path + ": No space left on device");
    EXPECT_EQ(ScratchFolder::read(path), std::string(3000, 'o'));
    EXPECT_EQ(entriesOf(disk.path()), (std::set<std::string>{"filler", "table.dat"}));
}

TEST(AtomicFile, AReadOnlyFileSystemIsRefusedAndKeepsTheOldFile) {
    SmallFileSystem disk(64 * 1024);
    if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small file system here";
    const std::string path = disk.file("tavrel71.ini");
    ASSERT_TRUE(writeFileAtomically(path, "old"));
    if (!disk.setReadOnly(true)) GTEST_SKIP() << "no right to remount read-only here";
    std::string error;
    EXPECT_FALSE(canWriteFile(path, &error));
    EXPECT_EQ(error, "cannot write " + path + ": Read-only file system");
    EXPECT_FALSE(writeFileAtomically(path, "new", &error));
    EXPECT_EQ(error, "cannot write " + path + ": Read-only file system");
    EXPECT_FALSE(writeFileAtomically(disk.file("new.pdf"), "new", &error));
    EXPECT_EQ(error, "cannot write " + disk.file("new.pdf") + ": Read-only file system");
    EXPECT_EQ(ScratchFolder::read(path), "old");
    disk.setReadOnly(false);
}

}  // namespace
}  // namespace tavrel
