// A small file system (tmpfs) mounted on a scratch folder for one test: a disk that fills up, or
// a folder made read-only, as on a user's machine. Mounting needs the right to mount; where it is
// refused (an ordinary user, a container without it) mounted() is false and the test skips.
#pragma once

#include "core/scratch_folder.h"

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include <sys/mount.h>
#include <sys/statvfs.h>

namespace tavrel::testing_support {

class SmallFileSystem {
public:
    explicit SmallFileSystem(std::size_t bytes) : options_("size=" + std::to_string(bytes) + ",mode=0755") {
        if (folder_.path().empty()) return;
        mounted_ = ::mount("tmpfs", folder_.path().c_str(), "tmpfs", 0, options_.c_str()) == 0;
    }
    ~SmallFileSystem() {
        if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& path() const { return folder_.path(); }
    std::string file(const std::string& name) const { return folder_.file(name); }

    // Makes the whole file system read-only, or writable again.
    bool setReadOnly(bool readOnly) {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", folder_.path().c_str(), "tmpfs", flags, options_.c_str()) == 0;
    }

    // Bytes still free.
    std::size_t freeBytes() const {
        struct statvfs st {};
        if (::statvfs(folder_.path().c_str(), &st) != 0) return 0;
        return static_cast<std::size_t>(st.f_bavail) * st.f_frsize;
    }
    // Fills the file system with a file of its own until at most `left` bytes stay free.
    void fillLeaving(std::size_t left) {
        std::ofstream out(folder_.file("filler"), std::ios::binary);
        const std::vector<char> block(512, 'f');
        while (freeBytes() > left && out.write(block.data(), static_cast<std::streamsize>(block.size())))
            out.flush();
    }

private:
    ScratchFolder folder_;
    std::string options_;
    bool mounted_ = false;
};

}  // namespace tavrel::testing_support
