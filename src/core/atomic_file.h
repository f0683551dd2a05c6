// The one way the program writes a file (settings, projects, the user's heat pumps, custom
// tables, families, reports, exports): the bytes go to a temporary file in the target's folder,
// every write, the sync and the close are checked, and only a complete file is renamed over the
// target. A failure names the system's reason ("No space left on device", "Permission
// denied"), leaves no temporary file behind and the old file as it was. An existing target that
// is read-only is refused the same way for every kind of file.
#pragma once

#include <string>
#include <string_view>

namespace tavrel {

// Writes bytes to `path` atomically. False with "cannot write <path>: <reason>" in `error`.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

// A file written in parts (a PDF page by page) or by a library that writes a named file itself
// (it writes to temporaryPath()). Nothing appears under the target name until commit()
// succeeds; a file neither committed nor discarded is discarded when the object goes.
class AtomicFile {
public:
    explicit AtomicFile(std::string target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary file. Refuses a read-only target, a folder that cannot be written
    // and a target that is a folder.
    bool open(std::string* error = nullptr);
    // Appends bytes. False after the first failure, whose reason commit() reports.
    bool write(std::string_view bytes);
    // Syncs, closes and renames over the target, then syncs the folder. False with the
    // reason when this or any earlier step failed; the temporary file is then removed.
    bool commit(std::string* error = nullptr);
    // Drops the temporary file (a cancelled or failed output); the target stays as it was.
    void discard();

    // The temporary file's name, for a library that opens and writes the file by name.
    const std::string& temporaryPath() const { return temporary_; }
    const std::string& target() const { return target_; }
    // True while nothing has failed.
    bool good() const { return error_.empty(); }
    // The first failure, as "cannot write <target>: <reason>"; empty while none.
    const std::string& error() const { return error_; }

private:
    std::string target_;      // the name the user asked for
    std::string resolved_;    // the file replaced (a link's target)
    std::string temporary_;
    std::string error_;
    int fd_ = -1;
    int faultStep_ = -1, faultErrno_ = 0;

    bool failWith(int errnoValue);
};

// Copies the file `from` to `to` through the checked writer (a damaged file kept beside the new
// one before it is replaced). False with the reason when reading or writing failed.
bool copyFileAtomically(const std::string& from, const std::string& to, std::string* error = nullptr);

// Checks that `path` could be written now (its folder exists and takes files; an existing file
// there is not read-only), without changing anything. False with the reason in `error`.
bool canWriteFile(const std::string& path, std::string* error = nullptr);

// Test seam: the next file opened for writing fails at the given step with the given system
// error, as a full disk (ENOSPC), a failing device (EIO) or a crash would. At Write only half of
// the bytes of the first write reach the temporary file. One fault is used by one file.
enum class WriteStep { Open, Write, Sync, Close, Rename };
void injectWriteFault(WriteStep step, int errnoValue);
void clearWriteFault();

// The older form of the seam: Open fails with EACCES, Write with ENOSPC, Flush with EIO,
// Rename with EXDEV.
enum class AtomicWriteFault { None, Open, Write, Flush, Rename };
void injectAtomicWriteFault(AtomicWriteFault fault);

}  // namespace tavrel
