#include "devices/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/magic.h>
#include <pthread.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/vfs.h>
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

namespace devices {

namespace {

namespace fs = std::filesystem;

// One write(2) at most this large, so that a stop signal is noticed between pieces.
constexpr std::size_t kChunk = 1 << 20;
// Symlinks followed before giving up, as the kernel does.
constexpr int kMaxLinks = 40;
// Characters the temporary name adds to the target's: a dot before, a dot and six after.
constexpr std::size_t kTemporaryExtra = 8;
constexpr int kRandomLetters = 6;

// --- Signals ------------------------------------------------------------------------------------
// Named temporary files (where the file system has no unnamed ones) sit in a fixed table that a
// signal handler can read without locks: a slot is claimed, filled, then marked live; the
// handler unlinks the live ones. With every slot taken a write goes on unprotected rather than
// waiting.
constexpr int kSlots = 64;
enum SlotState : int { kFree, kFilling, kLive };
struct Slot {
    std::atomic<int> state{kFree};
    char path[PATH_MAX]{};
};
// Constant-initialised, so that the 256 KB stay untouched (and unpaged) until a slot is used.
constinit std::array<Slot, kSlots> g_slots;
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
// that handles or ignores one itself (nohup, a toolkit) keeps its own choice. SIGXFSZ, whose
// default kills the program mid-write, is ignored so that a file-size limit becomes EFBIG: an
// error reported like a full disk, the temporary file removed.
void PrepareSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        auto isDefault = [](int signal) {
            struct sigaction current {};
            return ::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL;
        };
        for (int signal : kStopSignals) {
            if (!isDefault(signal)) continue;
            struct sigaction action {};
            action.sa_handler = OnStopSignal;
            action.sa_flags = SA_RESETHAND;
            sigemptyset(&action.sa_mask);
            for (int other : kStopSignals) sigaddset(&action.sa_mask, other);
            ::sigaction(signal, &action, nullptr);
        }
        if (isDefault(SIGXFSZ)) ::signal(SIGXFSZ, SIG_IGN);
    });
}

// Holds the stop signals back for its lifetime (on this thread): what happens inside, such as
// putting a file in place and counting it, is not cut in two by the handler.
class StopSignalsHeld {
public:
    StopSignalsHeld() {
        sigset_t stop;
        sigemptyset(&stop);
        for (int signal : kStopSignals) sigaddset(&stop, signal);
        ::pthread_sigmask(SIG_BLOCK, &stop, &previous_);
    }
    ~StopSignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// --- Descriptors and names ----------------------------------------------------------------------

// Owns a file descriptor.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now, reporting a late write error (a full disk on NFS, say).
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

std::string Describe(const fs::path& path, std::string_view what, int code) {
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

fs::path FolderOf(const fs::path& path) { return path.has_parent_path() ? path.parent_path() : fs::path("."); }

// The descriptor number when `link` (a symlink) is one of this process's descriptors as
// /proc shows them: /dev/stdout, /dev/fd/63 of a process substitution, /proc/self/fd/1.
std::optional<int> OwnDescriptor(const fs::path& link) {
    char folder[PATH_MAX];
    if (::realpath(FolderOf(link).c_str(), folder) == nullptr) return std::nullopt;
    if (std::string_view(folder) != "/proc/" + std::to_string(::getpid()) + "/fd") return std::nullopt;
    const std::string name = link.filename().string();
    int fd = -1;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), fd);
    if (ec != std::errc() || end != name.data() + name.size()) return std::nullopt;
    return fd;
}

// The rule of the kernel's fs.protected_symlinks, applied whether or not the machine enables
// it: in a sticky folder that everyone may write (/tmp), a link is followed only when it
// belongs to the caller or to the folder's owner. Anyone else's link there may have been
// planted to turn this write against a file of the caller's choosing.
bool IsPlantedLink(const fs::path& link, const struct stat& st) {
    struct stat folder {};
    if (::stat(FolderOf(link).c_str(), &folder) != 0) return false;
    constexpr mode_t kShared = S_ISVTX | S_IWOTH;
    return (folder.st_mode & kShared) == kShared && st.st_uid != ::geteuid() && st.st_uid != folder.st_uid;
}

// Where the name leads, found by walking its symlinks (without writing anything).
struct Destination {
    enum Kind { kPath, kOwnDescriptor } kind = kPath;
    fs::path path;        // the last name reached: the target itself, or what a dangling link names
    int fd = -1;          // kOwnDescriptor
    bool absent = false;  // nothing was there when the walk ended
};

std::string PlantedLinkMessage(const fs::path& given, const fs::path& link) {
    return "cannot write '" + given.string() + "': '" + link.string() +
           "' is a symbolic link that another user owns in a shared folder (sticky and writable by everyone); "
           "such a link may point anywhere, so it is not followed: remove it or choose another name";
}

// The folders on the way to `path` (its last component aside) that are planted links: the
// first one, if any.
std::optional<fs::path> PlantedFolderLink(const fs::path& path) {
    fs::path prefix;
    const fs::path folder = path.parent_path();
    for (const fs::path& part : folder) {
        prefix /= part;
        if (part == "/" || part == "." || part == "..") continue;
        struct stat st {};
        if (::lstat(prefix.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && IsPlantedLink(prefix, st)) return prefix;
    }
    return std::nullopt;
}

// Walks the links of `given` to learn where a new file would go and whether any link on the way
// is a planted one (refused, with `error` set). What is written is still opened by the kernel.
std::optional<Destination> Follow(const fs::path& given, std::string& error) {
    fs::path path = given;
    for (int links = 0; links <= kMaxLinks; ++links) {
        if (const auto planted = PlantedFolderLink(path)) {
            error = PlantedLinkMessage(given, *planted);
            return std::nullopt;
        }
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) return Destination{Destination::kPath, path, -1, errno == ENOENT};
        if (!S_ISLNK(st.st_mode)) return Destination{Destination::kPath, path};
        // A descriptor of this process is written through that descriptor: it keeps its offset
        // and append mode, and a pipe behind it has no name to open.
        if (const auto fd = OwnDescriptor(path)) return Destination{Destination::kOwnDescriptor, path, *fd};
        if (IsPlantedLink(path, st)) {
            error = PlantedLinkMessage(given, path);
            return std::nullopt;
        }
        char target[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof target - 1);
        if (length < 0) return Destination{Destination::kPath, path};  // the kernel's open will say why
        const fs::path next(std::string(target, static_cast<std::size_t>(length)));
        path = next.is_absolute() ? next : FolderOf(path) / next;
    }
    error = Describe(given, "", ELOOP);
    return std::nullopt;
}

// "." + the name + "." with the name shortened to fit the folder's limit once the random part
// is added, never cutting a UTF-8 character in half.
std::string TemporaryPrefix(int folder, const std::string& name) {
    const long limit = ::fpathconf(folder, _PC_NAME_MAX);
    std::string base = name;
    const std::size_t room = static_cast<std::size_t>(limit > 0 ? limit : NAME_MAX) - kTemporaryExtra;
    if (base.size() > room) {
        base.resize(room);
        while (!base.empty() && (static_cast<unsigned char>(base.back()) & 0xC0) == 0x80) base.pop_back();
        if (!base.empty() && static_cast<unsigned char>(base.back()) >= 0xC0) base.pop_back();
    }
    return "." + base + ".";
}

bool RandomName(const std::string& prefix, std::string& name) {
    static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::array<uint8_t, kRandomLetters> random{};
    if (::getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size())) return false;
    name = prefix;
    for (uint8_t r : random) name += kLetters[r % kLetters.size()];
    return true;
}

// --- The new content ----------------------------------------------------------------------------

// The file that receives the new content in the target's folder: an unnamed one (O_TMPFILE)
// where the file system allows, which vanishes by itself however the program ends; otherwise a
// hidden named one, removed on every way out a handler can see. Closed and removed unless it
// was put in place.
class NewContent {
public:
    explicit NewContent(int folder) : folder_(folder) {}
    ~NewContent() {
        fd_ = Descriptor();
        if (!name_.empty()) ::unlinkat(folder_, name_.c_str(), 0);
        if (slot_ != nullptr) slot_->state.store(kFree, std::memory_order_release);
    }
    NewContent(const NewContent&) = delete;
    NewContent& operator=(const NewContent&) = delete;

    // Creates the file with `mode` (less the umask, which the kernel applies). False with errno
    // set on failure.
    bool Create(const std::string& prefix, mode_t mode, const fs::path& folderPath) {
        if (UnnamedFilesLinkable()) {
            const int fd = ::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
            if (fd >= 0) {
                fd_ = Descriptor(fd);
                return true;
            }
            // Not every file system has unnamed files; those that lack them say so in one of
            // these ways. Anything else is a real failure.
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
        }
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string name;
            if (!RandomName(prefix, name)) return false;
            // A stop signal between creating the file and listing it would leave it behind.
            StopSignalsHeld held;
            const int fd = ::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
            if (fd >= 0) {
                fd_ = Descriptor(fd);
                name_ = std::move(name);
                Protect(folderPath / name_);
                return true;
            }
            if (errno != EEXIST) return false;
        }
        errno = EEXIST;
        return false;
    }
    int fd() const { return fd_.get(); }

    // Makes the content the file `target` of the folder, replacing what is there when
    // `replace`; otherwise fails with EEXIST if a file has appeared meanwhile. Increments
    // `finished` in the same moment, out of a stop signal's reach. False with errno set.
    bool Place(const std::string& prefix, const std::string& target, bool replace, std::atomic<std::size_t>* finished) {
        StopSignalsHeld held;
        if (name_.empty()) {
            // Unnamed: linked under the final name at once when nothing is there; a file to
            // replace needs a name of its own first, renamed over it at once.
            if (!replace) {
                if (!Link(target)) return false;
            } else {
                std::string name;
                for (int attempt = 0;; ++attempt) {
                    if (!RandomName(prefix, name)) return false;
                    if (Link(name)) break;
                    if (errno != EEXIST || attempt == 100) return false;
                }
                if (::renameat(folder_, name.c_str(), folder_, target.c_str()) != 0) {
                    const int code = errno;
                    ::unlinkat(folder_, name.c_str(), 0);
                    errno = code;
                    return false;
                }
            }
        } else if (::renameat(folder_, name_.c_str(), folder_, target.c_str()) != 0) {
            return false;
        } else {
            name_.clear();
        }
        if (finished != nullptr) ++*finished;
        return true;
    }
    // Closes the descriptor, reporting a late write error.
    bool Close() { return fd_.Close(); }

private:
    // Linking an unnamed file needs either a capability (AT_EMPTY_PATH) or /proc: without
    // both, named temporary files are used from the start.
    static bool UnnamedFilesLinkable() {
        static const bool linkable = ::access("/proc/self/fd", X_OK) == 0;
        return linkable;
    }
    bool Link(const std::string& name) {
        if (::linkat(fd_.get(), "", folder_, name.c_str(), AT_EMPTY_PATH) == 0) return true;
        if (errno != ENOENT && errno != EPERM) return false;
        const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
        return ::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }
    // Lists a named file for the signal handler.
    void Protect(const fs::path& path) {
        const std::string& text = path.native();
        if (text.size() >= PATH_MAX) return;
        for (Slot& slot : g_slots) {
            int expected = kFree;
            if (!slot.state.compare_exchange_strong(expected, kFilling, std::memory_order_acquire)) continue;
            std::memcpy(slot.path, text.c_str(), text.size() + 1);
            slot.state.store(kLive, std::memory_order_release);
            slot_ = &slot;
            return;
        }
    }

    int folder_;
    Descriptor fd_;
    std::string name_;  // of a named temporary file until it is put in place
    Slot* slot_ = nullptr;
};

// Writes into an open target that is not replaced (a device, a FIFO, a file of /proc, or a
// file whose owner a replacement could not keep), emptied first when `truncate`.
bool WriteInPlace(int fd, bool truncate, const fs::path& shown, std::span<const uint8_t> bytes, std::string& error,
                  std::atomic<std::size_t>* finished) {
    if (truncate && ::ftruncate(fd, 0) != 0) {
        error = Describe(shown, "", errno);
        return false;
    }
    int code = 0;
    if (!WriteAll(fd, bytes, code)) {
        error = Describe(shown, "", code);
        return false;
    }
    if (finished != nullptr) ++*finished;
    return true;
}

// The folder of `path`, opened through the kernel; `name` receives the last component.
Descriptor OpenFolder(const fs::path& path, std::string& name) {
    name = path.filename().string();
    return Descriptor(::open(FolderOf(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// Where the open file `fd` lives: the name /proc gives for it, else `guess`; kept only when
// that name in that folder is this very file, so that nothing swapped in meanwhile is replaced.
std::optional<fs::path> LocationOf(int fd, const struct stat& st, const fs::path& guess) {
    char buffer[PATH_MAX];
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(self.c_str(), buffer, sizeof buffer - 1);
    for (const fs::path& candidate :
         {length > 0 ? fs::path(std::string(buffer, static_cast<std::size_t>(length))) : fs::path(), guess}) {
        if (candidate.empty()) continue;
        struct stat there {};
        if (::lstat(candidate.c_str(), &there) == 0 && there.st_dev == st.st_dev && there.st_ino == st.st_ino)
            return candidate;
    }
    return std::nullopt;
}

// Writes the content to a new file and puts it at `name` in `folder` (`existing` describes the
// file it replaces, or is null when there is none).
bool WriteAndPlace(int folder, const fs::path& folderPath, const std::string& name, const struct stat* existing,
                   int existingFd, const fs::path& shown, std::span<const uint8_t> bytes, std::string& error,
                   std::atomic<std::size_t>* finished) {
    const std::string prefix = TemporaryPrefix(folder, name);
    const mode_t mode = existing != nullptr ? existing->st_mode & 07777 : 0666;
    NewContent content(folder);
    if (!content.Create(prefix, mode & 0777, folderPath)) {
        error = Describe(shown, "cannot create a file in its folder", errno);
        return false;
    }
    if (existing != nullptr) {
        // The replacement keeps the owner and group. Where this process may not give them (it
        // is not root, the file is someone else's), replacing would quietly make the file ours:
        // the owner let us write into the file, not take it, so it is written in place instead.
        if (::fchown(content.fd(), existing->st_uid, existing->st_gid) != 0) {
            if (errno == EPERM) return WriteInPlace(existingFd, true, shown, bytes, error, finished);
            error = Describe(shown, "cannot keep its owner", errno);
            return false;
        }
        // Exactly the old mode: the umask may have taken bits away; a change of owner clears
        // set-id bits.
        if (::fchmod(content.fd(), mode) != 0) {
            error = Describe(shown, "cannot keep its permissions", errno);
            return false;
        }
    }
    int code = 0;
    if (!WriteAll(content.fd(), bytes, code)) {
        error = Describe(shown, "", code);
        return false;
    }
    if (!content.Place(prefix, name, existing != nullptr, finished)) {
        error = Describe(shown, existing != nullptr ? "cannot replace the file" : "", errno);
        return false;
    }
    if (!content.Close()) {
        error = Describe(shown, "", errno);
        return false;
    }
    return true;
}

bool OnSpecialFileSystem(int fd) {
    struct statfs fs {};
    return ::fstatfs(fd, &fs) == 0 && (fs.f_type == PROC_SUPER_MAGIC || fs.f_type == SYSFS_MAGIC);
}

}  // namespace

bool WriteOutputFile(const fs::path& given, std::span<const uint8_t> bytes, std::string& error,
                     std::atomic<std::size_t>* finished) {
    PrepareSignals();
    const auto destination = Follow(given, error);
    if (!destination) return false;
    if (destination->kind == Destination::kOwnDescriptor) {
        if (!WriteToDescriptor(destination->fd, bytes, given.string(), error)) return false;
        if (finished != nullptr) ++*finished;
        return true;
    }

    // What exists is opened through the kernel, so that its permissions and its own link
    // protections apply as they do to a shell's redirection. Where the walk found nothing there
    // is nothing to open (a file that appears meanwhile makes placing the new one fail, as it
    // would after a failed open).
    Descriptor file(destination->absent ? -1 : ::open(given.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!file.valid()) {
        if (!destination->absent && errno != ENOENT) {
            error = Describe(given, "", errno);
            return false;
        }
        // Nothing there, or a dangling link: the file is created where the name leads.
        std::string name;
        const Descriptor folder = OpenFolder(destination->path, name);
        if (!folder.valid()) {
            error = Describe(given, "", errno);
            return false;
        }
        return WriteAndPlace(folder.get(), FolderOf(destination->path), name, nullptr, -1, given, bytes, error,
                             finished);
    }
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) {
        error = Describe(given, "", errno);
        return false;
    }
    if (!S_ISREG(st.st_mode) || OnSpecialFileSystem(file.get()))
        return WriteInPlace(file.get(), false, given, bytes, error, finished);

    // A regular file is replaced where it really is, which the open descriptor tells.
    const auto location = LocationOf(file.get(), st, destination->path);
    if (!location) {
        error = "cannot write '" + given.string() + "': the file was moved or replaced while it was being written";
        return false;
    }
    std::string name;
    const Descriptor folder = OpenFolder(*location, name);
    struct stat there {};
    if (!folder.valid() || ::fstatat(folder.get(), name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0 ||
        there.st_dev != st.st_dev || there.st_ino != st.st_ino) {
        error = "cannot write '" + given.string() + "': the file was moved or replaced while it was being written";
        return false;
    }
    return WriteAndPlace(folder.get(), FolderOf(*location), name, &st, file.get(), given, bytes, error, finished);
}

bool WriteToDescriptor(int fd, std::span<const uint8_t> bytes, std::string_view name, std::string& error) {
    int code = 0;
    if (WriteAll(fd, bytes, code)) return true;
    error = "cannot write to " + std::string(name) + ": " + std::strerror(code);
    return false;
}

void SetInterruptNotice(void (*notice)(int signal)) {
    g_notice.store(notice);
    PrepareSignals();
}

}  // namespace devices
