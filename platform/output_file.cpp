#include "platform/output_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <limits.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

namespace platform {

namespace {

// One write(2) at most this large, so that a stop signal is noticed between pieces.
constexpr std::size_t kChunk = 1 << 20;
// Symlinks followed before giving up, as the kernel does.
constexpr int kMaxLinks = 40;
// Characters the temporary name adds to the target's: a dot before, a dot and six after.
constexpr std::size_t kTemporaryExtra = 8;

// --- Temporary files a signal must remove -----------------------------------------------------
// A fixed table that a signal handler can read without locks: a slot is claimed, filled, then
// marked live; the handler unlinks the live ones. With every slot taken a write goes on
// unprotected rather than waiting.
constexpr int kSlots = 64;
enum SlotState : int { kFree, kFilling, kLive };
struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX];
};
std::array<Slot, kSlots> g_slots;
std::atomic<void (*)(int)> g_notice{nullptr};
constexpr std::array kStopSignals = {SIGINT, SIGTERM, SIGHUP};

void OnStopSignal(int signal) {
    const int savedErrno = errno;
    for (Slot& slot : g_slots)
        if (slot.state.load(std::memory_order_acquire) == kLive) ::unlink(slot.path);
    if (auto notice = g_notice.load()) notice(signal);
    errno = savedErrno;
    // The handler was installed with SA_RESETHAND: the signal, blocked while we run, ends the
    // program with its default action as soon as we return.
    ::raise(signal);
}

// Installs the handler for the stop signals that still have their default action; a program
// that handles or ignores one itself (nohup, a toolkit) keeps its own choice.
void CatchStopSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int signal : kStopSignals) {
            struct sigaction current {};
            if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) continue;
            struct sigaction action {};
            action.sa_handler = OnStopSignal;
            action.sa_flags = SA_RESETHAND;
            sigemptyset(&action.sa_mask);
            for (int other : kStopSignals) sigaddset(&action.sa_mask, other);
            ::sigaction(signal, &action, nullptr);
        }
    });
}

// Owns a temporary file: closes it and removes it unless it was renamed into place.
class TemporaryFile {
public:
    TemporaryFile() = default;
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!name_.empty()) ::unlink(name_.c_str());
        if (slot_ != nullptr) slot_->state.store(kFree, std::memory_order_release);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Creates a new file named `prefix` + 6 random characters with `mode` (less the umask, which
    // the kernel applies: no process-wide umask change). False with errno set on failure.
    bool Create(const std::string& prefix, mode_t mode) {
        static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::array<uint8_t, 6> random{};
            if (::getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size())) return false;
            std::string name = prefix;
            for (uint8_t r : random) name += kLetters[r % kLetters.size()];
            // A stop signal between creating the file and listing it would leave it behind:
            // it waits until the file is listed.
            sigset_t stop, previous;
            sigemptyset(&stop);
            for (int signal : kStopSignals) sigaddset(&stop, signal);
            ::pthread_sigmask(SIG_BLOCK, &stop, &previous);
            const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
            const int openError = errno;
            if (fd >= 0) {
                fd_ = fd;
                name_ = std::move(name);
                Protect();
            }
            ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
            if (fd >= 0) return true;
            if (openError == EEXIST) continue;
            errno = openError;
            return false;
        }
        errno = EEXIST;
        return false;
    }
    int fd() const { return fd_; }
    const std::string& name() const { return name_; }
    // Closes the descriptor, reporting a late write error (a full disk on NFS, say).
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }
    // The file has been renamed into place: nothing left to remove.
    void Commit() { name_.clear(); }

private:
    // Lists the file for the signal handler.
    void Protect() {
        if (name_.size() >= PATH_MAX) return;
        for (Slot& slot : g_slots) {
            int expected = kFree;
            if (!slot.state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire)) continue;
            std::memcpy(slot.path, name_.c_str(), name_.size() + 1);
            slot.state.store(kLive, std::memory_order_release);
            slot_ = &slot;
            return;
        }
    }

    std::string name_;
    int fd_ = -1;
    Slot* slot_ = nullptr;
};

std::string Describe(const std::filesystem::path& path, std::string_view what, int code) {
    return "cannot write '" + path.string() + "': " + std::string(what) + (what.empty() ? "" : ": ") +
           std::strerror(code);
}

bool WriteAll(int fd, std::span<const uint8_t> bytes, int& code) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, std::min(kChunk, bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            code = n < 0 ? errno : EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The descriptor number when `link` (a symlink) is one of this process's descriptors as
// /proc shows them: /dev/stdout, /dev/fd/63 of a process substitution, /proc/self/fd/1.
std::optional<int> OwnDescriptor(const std::filesystem::path& link) {
    char folder[PATH_MAX];
    if (::realpath(link.parent_path().empty() ? "." : link.parent_path().c_str(), folder) == nullptr)
        return std::nullopt;
    if (std::string_view(folder) != "/proc/" + std::to_string(::getpid()) + "/fd") return std::nullopt;
    const std::string name = link.filename().string();
    int fd = -1;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), fd);
    if (ec != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return fd;
}

bool InProcFs(const std::filesystem::path& link) {
    char folder[PATH_MAX];
    if (::realpath(link.parent_path().empty() ? "." : link.parent_path().c_str(), folder) == nullptr) return false;
    return std::string_view(folder).starts_with("/proc/");
}

// Writes over a target that is not a regular file: opened and written where it is.
bool WriteInPlace(const std::filesystem::path& path, const std::filesystem::path& shown, std::span<const uint8_t> bytes,
                  std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_TRUNC);
    if (fd < 0) {
        error = Describe(shown, "", errno);
        return false;
    }
    int code = 0;
    const bool written = WriteAll(fd, bytes, code);
    if (::close(fd) != 0 && written) code = errno;
    if (!written || code != 0) {
        error = Describe(shown, "", code);
        return false;
    }
    return true;
}

// Replaces the regular file `path` (or creates it when `existing` is null) through a temporary
// file in its folder.
bool ReplaceRegular(const std::filesystem::path& path, const std::filesystem::path& shown, const struct stat* existing,
                    std::span<const uint8_t> bytes, std::string& error) {
    if (existing != nullptr && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        error = Describe(shown, "", errno);  // a read-only file stays as it is
        return false;
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // A dot, the target's name and a random suffix, the name shortened to fit the folder's limit.
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    std::string base = path.filename().string();
    const std::size_t room = static_cast<std::size_t>(limit > 0 ? limit : NAME_MAX) - kTemporaryExtra;
    if (base.size() > room) {
        base.resize(room);
        while (!base.empty() && (static_cast<unsigned char>(base.back()) & 0xC0) == 0x80) base.pop_back();
        if (!base.empty() && static_cast<unsigned char>(base.back()) >= 0xC0) base.pop_back();
    }
    const mode_t mode = existing != nullptr ? existing->st_mode & 07777 : 0666;

    CatchStopSignals();
    TemporaryFile temp;
    if (!temp.Create((folder / ("." + base + ".")).string(), mode & 0777)) {
        error = Describe(shown, "cannot create a file in its folder", errno);
        return false;
    }
    if (existing != nullptr) {
        // The replacement keeps the owner where we may set it, and exactly the old mode (the
        // umask may have taken bits away; a change of owner clears set-id bits).
        if (::fchown(temp.fd(), existing->st_uid, existing->st_gid) != 0 && errno != EPERM) {
            error = Describe(shown, "cannot keep its owner", errno);
            return false;
        }
        if (::fchmod(temp.fd(), mode) != 0) {
            error = Describe(shown, "cannot keep its permissions", errno);
            return false;
        }
    }
    int code = 0;
    if (!WriteAll(temp.fd(), bytes, code)) {
        error = Describe(shown, "", code);
        return false;
    }
    if (!temp.Close()) {
        error = Describe(shown, "", errno);
        return false;
    }
    if (::rename(temp.name().c_str(), path.c_str()) != 0) {
        error = Describe(shown, "cannot replace the file", errno);
        return false;
    }
    temp.Commit();
    return true;
}

}  // namespace

bool WriteOutputFile(const std::filesystem::path& given, std::span<const uint8_t> bytes, std::string& error) {
    std::filesystem::path path = given;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT) return ReplaceRegular(path, given, nullptr, bytes, error);
            error = Describe(given, "", errno);
            return false;
        }
        if (S_ISREG(st.st_mode)) return ReplaceRegular(path, given, &st, bytes, error);
        if (S_ISDIR(st.st_mode)) {
            error = Describe(given, "", EISDIR);
            return false;
        }
        if (!S_ISLNK(st.st_mode)) return WriteInPlace(path, given, bytes, error);
        // A descriptor of this process is written through that descriptor: it keeps its offset
        // and append mode, and a pipe behind it has no name to open.
        if (const auto fd = OwnDescriptor(path)) return WriteToDescriptor(*fd, bytes, given.string(), error);
        if (InProcFs(path)) return WriteInPlace(path, given, bytes, error);
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (length < 0) {
            error = Describe(given, "", errno);
            return false;
        }
        const std::filesystem::path next(std::string(target, static_cast<std::size_t>(length)));
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    error = Describe(given, "", ELOOP);
    return false;
}

bool WriteToDescriptor(int fd, std::span<const uint8_t> bytes, std::string_view name, std::string& error) {
    int code = 0;
    if (WriteAll(fd, bytes, code)) return true;
    error = "cannot write to " + std::string(name) + ": " + std::strerror(code);
    return false;
}

void SetInterruptNotice(void (*notice)(int signal)) {
    g_notice.store(notice);
    CatchStopSignals();
}

}  // namespace platform
