#include "core/atomic_file.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel {

namespace {

constexpr int kNoFault = -1;
int g_faultStep = kNoFault;
int g_faultErrno = 0;

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryRandom = 6;  // the XXXXXX of mkstemp
constexpr auto kStaleAfter = std::chrono::hours(1);

std::string reasonOf(int errnoValue) { return std::strerror(errnoValue); }

std::string failureText(const std::string& path, int errnoValue) {
    return "cannot write " + path + ": " + reasonOf(errnoValue);
}

// The file a write of `path` replaces: a link is followed, so that the link stays.
std::string resolvedTarget(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_symlink(path, ec)) {
        fs::path resolved = fs::weakly_canonical(path, ec);
        if (!ec) return resolved.string();
    }
    return path;
}

std::string folderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// The reason an existing file at `path` may not be replaced, or 0. A file without any write
// permission is read-only even for the superuser, whom the system itself would let through.
int refusalOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;  // a new file
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (::access(path.c_str(), W_OK) != 0) return errno;
    if ((st.st_mode & 0222) == 0) return EACCES;
    return 0;
}

// Removes temporary files of the same target that a crash or a kill left behind long ago.
void removeStaleTemporaries(const std::string& folder, const std::string& name) {
    namespace fs = std::filesystem;
    const std::string prefix = "." + name + std::string(kTemporaryMark);
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (entry.size() != prefix.size() + kTemporaryRandom || entry.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code timeError;
        const auto written = fs::last_write_time(it->path(), timeError);
        if (!timeError && now - written > kStaleAfter) fs::remove(it->path(), timeError);
    }
}

}  // namespace

void injectWriteFault(WriteStep step, int errnoValue) {
    g_faultStep = static_cast<int>(step);
    g_faultErrno = errnoValue;
}

void clearWriteFault() { g_faultStep = kNoFault; }

void injectAtomicWriteFault(AtomicWriteFault fault) {
    switch (fault) {
        case AtomicWriteFault::None: clearWriteFault(); break;
        case AtomicWriteFault::Open: injectWriteFault(WriteStep::Open, EACCES); break;
        case AtomicWriteFault::Write: injectWriteFault(WriteStep::Write, ENOSPC); break;
        case AtomicWriteFault::Flush: injectWriteFault(WriteStep::Sync, EIO); break;
        case AtomicWriteFault::Rename: injectWriteFault(WriteStep::Rename, EXDEV); break;
    }
}

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {}

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::failWith(int errnoValue) {
    if (error_.empty()) error_ = failureText(target_, errnoValue);
    discard();
    return false;
}

bool AtomicFile::open(std::string* error) {
    // The fault belongs to this file only.
    faultStep_ = g_faultStep;
    faultErrno_ = g_faultErrno;
    clearWriteFault();

    discard();
    error_.clear();
    resolved_ = resolvedTarget(target_);
    auto done = [&](bool ok) {
        if (!ok && error) *error = error_;
        return ok;
    };
    if (int refusal = refusalOf(resolved_)) return done(failWith(refusal));
    if (faultStep_ == static_cast<int>(WriteStep::Open)) return done(failWith(faultErrno_));

    const std::string folder = folderOf(resolved_);
    std::string name = (std::filesystem::path(folder) /
                        ("." + std::filesystem::path(resolved_).filename().string() + std::string(kTemporaryMark) +
                         std::string(kTemporaryRandom, 'X')))
                           .string();
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return done(failWith(errno));
    fd_ = fd;
    temporary_ = std::move(name);

    // The new file gets the permissions of the old one, or the usual ones of a new file.
    struct stat old {};
    mode_t mode;
    if (::stat(resolved_.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd_, mode);  // a file system without permissions keeps its own
    return done(true);
}

bool AtomicFile::write(std::string_view bytes) {
    if (!good()) return false;
    if (fd_ < 0) return failWith(EBADF);
    std::size_t toWrite = bytes.size();
    const bool faulty = faultStep_ == static_cast<int>(WriteStep::Write);
    if (faulty) toWrite /= 2;
    std::size_t written = 0;
    while (written < toWrite) {
        const ssize_t n = ::write(fd_, bytes.data() + written, toWrite - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return failWith(errno);
        }
        written += static_cast<std::size_t>(n);
    }
    if (faulty) return failWith(faultErrno_);
    return true;
}

bool AtomicFile::commit(std::string* error) {
    auto done = [&](bool ok) {
        if (!ok && error) *error = error_;
        return ok;
    };
    if (!good()) return done(false);
    if (fd_ < 0) return done(failWith(EBADF));

    if (faultStep_ == static_cast<int>(WriteStep::Sync)) return done(failWith(faultErrno_));
    if (::fsync(fd_) != 0) return done(failWith(errno));
    // A library that wrote the temporary file by name may have put a new file there.
    struct stat mine {}, named {};
    if (::fstat(fd_, &mine) == 0 && ::stat(temporary_.c_str(), &named) == 0 && mine.st_ino != named.st_ino) {
        const int other = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
        if (other < 0) return done(failWith(errno));
        const int synced = ::fsync(other);
        const int syncErrno = errno;
        ::close(other);
        if (synced != 0) return done(failWith(syncErrno));
    }
    if (faultStep_ == static_cast<int>(WriteStep::Close)) return done(failWith(faultErrno_));
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) return done(failWith(errno));
    if (faultStep_ == static_cast<int>(WriteStep::Rename)) return done(failWith(faultErrno_));
    if (::rename(temporary_.c_str(), resolved_.c_str()) != 0) return done(failWith(errno));
    temporary_.clear();

    // The rename itself is made durable by syncing the folder.
    const std::string folder = folderOf(resolved_);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    removeStaleTemporaries(folder, std::filesystem::path(resolved_).filename().string());
    return done(true);
}

void AtomicFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

bool canWriteFile(const std::string& path, std::string* error) {
    const std::string resolved = resolvedTarget(path);
    int reason = refusalOf(resolved);
    if (!reason) {
        const std::string folder = folderOf(resolved);
        struct stat st {};
        if (::stat(folder.c_str(), &st) != 0)
            reason = errno;
        else if (!S_ISDIR(st.st_mode))
            reason = ENOTDIR;
        else if (::access(folder.c_str(), W_OK | X_OK) != 0)
            reason = errno;
    }
    if (reason && error) *error = failureText(path, reason);
    return reason == 0;
}

bool copyFileAtomically(const std::string& from, const std::string& to, std::string* error) {
    const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (error) *error = "cannot read " + from + ": " + reasonOf(errno);
        return false;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int why = errno;
            ::close(fd);
            if (error) *error = "cannot read " + from + ": " + reasonOf(why);
            return false;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return writeFileAtomically(to, bytes, error);
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string* error) {
    AtomicFile file(path);
    if (!file.open(error)) return false;
    file.write(bytes);
    return file.commit(error);
}

}  // namespace tavrel
