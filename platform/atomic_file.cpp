#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Closes a descriptor and removes the temporary file unless the write was committed.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string pattern) : name_(pattern.begin(), pattern.end()) {
        name_.push_back('\0');
        fd_ = ::mkstemp(name_.data());
        exists_ = fd_ >= 0;
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (exists_) ::unlink(name_.data());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    const char* name() const { return name_.data(); }
    // Closes the descriptor, reporting a late write error (e.g. a full disk on NFS).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    // The file has been renamed into place: nothing left to remove.
    void Commit() { exists_ = false; }

private:
    std::vector<char> name_;
    int fd_ = -1;
    bool exists_ = false;
};

std::string Describe(const std::filesystem::path& path, const char* what, int code) {
    return "cannot write '" + path.string() + "': " + what + ": " + std::strerror(code);
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string& error) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    TemporaryFile temp((folder / ("." + path.filename().string() + ".XXXXXX")).string());
    if (temp.fd() < 0) {
        error = Describe(path, "cannot create a file in its folder", errno);
        return false;
    }
    // mkstemp makes the file private; give it the permissions a plainly created file would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(temp.fd(), 0666 & ~mask);

    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(temp.fd(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Describe(path, "write failed", errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (!temp.Close()) {
        error = Describe(path, "write failed", errno);
        return false;
    }
    if (::rename(temp.name(), path.c_str()) != 0) {
        error = Describe(path, "cannot replace the file", errno);
        return false;
    }
    temp.Commit();
    return true;
}

}  // namespace platform
