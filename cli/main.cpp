// orvane: PDF417 barcodes from the command line, on top of DrawPDF417.
#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <ext/stdio_filebuf.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "devices/output_file.h"
#include "document_options.h"
#include "dump.h"
#include "escape_notes.h"
#include "input_limits.h"
#include "job_pool.h"
#include "line_reader.h"
#include "macro_pdf417.h"
#include "orvane/draw.h"
#include "picture.h"
#include "platform/codepage.h"
#include "profiles/document_profiles.h"
#include "settings.h"
#include "utf8.h"

namespace {

constexpr int kFailure = 1;
constexpr int kUsage = 2;

// Messages go straight to the descriptor: the tool has no use for the C++ streams' own set-up,
// which would cost every short run, and a message is written whole in one call.
void Say(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(STDERR_FILENO, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

void Error(const std::string& message) { Say("orvane: error: " + message + '\n'); }

// Refuses a folder given as a text source, which would otherwise read as an error deep inside.
bool IsFolder(const std::string& path, std::string& error) {
    struct stat st {};
    if (path == "-" || ::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    error = "cannot read '" + path + "': it is a folder, not a text file";
    return true;
}

constexpr const char* kNulText = "the text contains a NUL character; with --escapes write it as \\000";

// The whole of a file (or of standard input for "-"), refused as soon as it passes `limit`
// bytes (`beyond` says what it would not fit): a regular file by its size before anything is
// read, anything else after `limit` + 1 bytes. A NUL byte, which no text may hold, ends the
// reading at once, so that /dev/zero is refused from its first block (binary data, which may hold
// NUL, are bounded by `limit` alone). A folder, a missing or unreadable file is an error naming it.
bool ReadFile(const std::string& path, std::size_t limit, const std::string& beyond, std::string& content,
              std::string& error, bool binary = false) {
    if (IsFolder(path, error)) return false;
    const bool standardInput = path == "-";
    const std::string shown = standardInput ? std::string("standard input") : "'" + path + "'";
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot read " + shown + ": " + std::strerror(errno);
        return false;
    }
    const std::string tooLong = "cannot read " + shown + ": longer than " + std::to_string(limit) + " bytes, " + beyond;
    auto finish = [&](bool ok) {
        if (!standardInput) ::close(fd);
        return ok;
    };
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > limit) {
        error = tooLong;
        return finish(false);
    }
    content.clear();
    char buffer[65536];
    for (;;) {
        const std::size_t room = std::min(sizeof buffer, limit + 1 - content.size());
        const ssize_t n = ::read(fd, buffer, room);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read " + shown + ": " + std::strerror(errno);
            return finish(false);
        }
        if (n == 0) break;
        if (!binary && std::memchr(buffer, 0, static_cast<std::size_t>(n)) != nullptr) {
            error = kNulText;
            return finish(false);
        }
        content.append(buffer, static_cast<std::size_t>(n));
        if (content.size() > limit) {
            error = tooLong;
            return finish(false);
        }
    }
    return finish(true);
}

// UTF-8 to the library's UTF-16, refusing what it cannot pass on: invalid bytes, and NUL,
// which would end the text early.
bool ToText(std::string_view bytes, std::u16string& text, std::string& error) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);  // byte order mark
    std::size_t bad = 0;
    auto decoded = cli::Utf8ToUtf16(bytes, bad);
    if (!decoded) {
        error = "the text is not valid UTF-8 (byte " + std::to_string(bad + 1) + ")";
        return false;
    }
    if (decoded->find(u'\0') != std::u16string::npos) {
        error = kNulText;
        return false;
    }
    text = std::move(*decoded);
    return true;
}

// The encoder converts the text to the chosen code page: false when characters will not survive.
bool Representable(const std::u16string& text, uint32_t codePage) { return platform::CodePageCarries(codePage, text); }

std::string UnrepresentableText(uint32_t codePage) {
    return "some characters are not in code page " + std::to_string(codePage) +
           " and become '?'; choose another with --codepage, or --utf8";
}

void WarnUnrepresentable(const std::string& where, uint32_t codePage) {
    Say("orvane: warning: " + where + UnrepresentableText(codePage) + '\n');
}

// The checks every text passes before it becomes a symbol: an empty text is refused unless
// asked for, and characters the code page lacks are an error with --strict. True in `warn`
// when they only deserve a warning.
bool CheckText(const cli::Settings& settings, const std::u16string& text, bool& warn, std::string& error) {
    warn = false;
    if (text.empty() && !settings.allowEmpty) {
        error = "the text is empty; give --allow-empty to make a symbol of no data";
        return false;
    }
    if (Representable(text, settings.CodePage())) return true;
    if (settings.symbol.strict) {
        error = UnrepresentableText(settings.CodePage()) + " (an error with --strict)";
        return false;
    }
    warn = true;
    return true;
}

// Writes a picture to `path` ("-": standard output); `finished`, when given, counts it the
// moment it is complete.
bool Write(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error,
           std::atomic<std::size_t>* finished = nullptr) {
    if (path != "-") return devices::WriteOutputFile(path, bytes, error, finished);
    if (!devices::WriteToDescriptor(STDOUT_FILENO, bytes, "standard output", error)) return false;
    if (finished != nullptr) ++*finished;
    return true;
}

std::string DropFinalLineBreak(std::string text) {
    if (text.ends_with('\n')) text.pop_back();
    if (text.ends_with('\r')) text.pop_back();
    return text;
}

// The text of TEXT, --input or standard input, as UTF-16; returns an exit status on failure.
// What is read is bounded by what one symbol, or with --macro the largest set, can hold.
std::optional<int> ReadText(const cli::Settings& settings, std::u16string& text) {
    std::string bytes;
    std::string error;
    if (settings.text) {
        bytes = *settings.text;
    } else {
        if (!settings.inputFile && isatty(STDIN_FILENO)) {
            Error("no text: give TEXT, --input FILE, or pipe the text in (see orvane --help)");
            return kUsage;
        }
        const std::size_t limit = settings.macro ? cli::kMaxMacroInputBytes : cli::kMaxSymbolInputBytes;
        const std::string beyond = settings.macro ? "more than the largest Macro PDF417 set can hold"
                                                  : "more than any symbol can hold (--macro makes a set of symbols)";
        if (!ReadFile(settings.inputFile.value_or("-"), limit, beyond, bytes, error)) {
            Error(error);
            return kFailure;
        }
        bytes = DropFinalLineBreak(std::move(bytes));
    }
    if (!ToText(bytes, text, error)) {
        Error(error);
        return kFailure;
    }
    bool warn = false;
    if (!CheckText(settings, text, warn, error)) {
        Error(error);
        return kFailure;
    }
    if (warn) WarnUnrepresentable("", settings.CodePage());
    std::string escapeWarning;
    if (!cli::CheckEscapes(settings, text, escapeWarning, error)) {
        Error(error);
        return kFailure;
    }
    if (!escapeWarning.empty()) Say("orvane: warning: " + escapeWarning + '\n');
    if (auto broken = cli::CheckDocumentData(settings, platform::WideCharToMultiByte(platform::kCodePageUtf8, text))) {
        Error(*broken);
        return kFailure;
    }
    return std::nullopt;
}

// The bytes of --input-binary, whole, checked against the profile's rules; returns an exit
// status on failure.
std::optional<int> ReadBinary(const cli::Settings& settings, std::string& bytes) {
    std::string error;
    const std::size_t limit = settings.macro ? cli::kMaxMacroInputBytes : cli::kMaxSymbolInputBytes;
    const std::string beyond = settings.macro ? "more than the largest Macro PDF417 set can hold"
                                              : "more than any symbol can hold (--macro makes a set of symbols)";
    if (!ReadFile(*settings.binaryInputFile, limit, beyond, bytes, error, true)) {
        Error(error);
        return kFailure;
    }
    if (bytes.empty() && !settings.allowEmpty) {
        Error("'" + *settings.binaryInputFile + "' is empty; give --allow-empty to make a symbol of no data");
        return kFailure;
    }
    if (auto broken = cli::CheckDocumentData(settings, bytes)) {
        Error(*broken);
        return kFailure;
    }
    return std::nullopt;
}

int RunSingle(const cli::Settings& settings) {
    std::u16string text;
    std::string bytes;
    const bool binary = settings.binaryInputFile.has_value();
    if (const auto status = binary ? ReadBinary(settings, bytes) : ReadText(settings, text)) return *status;
    std::string error;
    std::vector<uint8_t> picture;
    const cli::SymbolDrawer draw = binary ? cli::BytesDrawer(bytes, settings) : cli::TextDrawer(text, settings);
    const std::string expected = binary ? bytes : platform::WideCharToMultiByte(settings.CodePage(), text);
    if (!cli::MakePicture(settings, draw, picture, error) || !cli::VerifyPicture(settings, picture, expected, error) ||
        !Write(settings.output, picture, error)) {
        Error(error);
        return kFailure;
    }
    return 0;
}

// A batch line of nothing but white space makes no symbol, like an empty one.
bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t\v\f\r") == std::string_view::npos; }

// True when the folder a file is to be written in is missing (or is no folder): every later
// file of a batch would fail the same way.
bool FolderMissing(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::error_code error;
    return !folder.empty() && !std::filesystem::is_directory(folder, error);
}

std::string NameFor(std::string pattern, std::size_t line) {
    const std::string number = std::to_string(line);
    for (auto at = pattern.find("{n}"); at != std::string::npos; at = pattern.find("{n}", at + number.size()))
        pattern.replace(at, 3, number);
    return pattern;
}

// A Macro PDF417 set: the text split into segments that each fit the requested symbol, one
// picture per segment, named by the -o pattern with {n} the segment number from 1.
int RunMacro(const cli::Settings& settings) {
    std::string text8;
    const bool binary = settings.binaryInputFile.has_value();
    if (binary) {
        if (const auto status = ReadBinary(settings, text8)) return *status;
    } else {
        std::u16string text;
        if (const auto status = ReadText(settings, text)) return *status;
        text8 = platform::WideCharToMultiByte(settings.CodePage(), text);
    }
    const orvane::TMacroRequest request{settings.symbol.rows, settings.symbol.columns, settings.Options(),
                                        binary ? orvane::kBytesCodePage : settings.CodePage()};
    orvane::TMacroOptions fields = settings.macroFields;
    fields.fileId = settings.macroFileId;
    fields.fileName = settings.macroFileName.value_or("");
    // A profile that fixes the file ID's length has it derived at that length.
    if (const int length = cli::ProfileFileIdLength(settings); length > 0 && fields.fileId.empty())
        fields.fileId = orvane::DeriveMacroFileId(text8, length);
    const orvane::TMacroSet set = orvane::SplitMacro8(std::move(text8), request, fields);
    switch (set.error) {
        case orvane::kMacroOk: break;
        case orvane::kMacroBadGli:
            Error("a GLI escape (\\Gnnnnnn) names a number that cannot be encoded (0 to 811799)");
            return kFailure;
        case orvane::kMacroBadOption:
            Error(
                "--macro-file-size auto and --macro-checksum auto need the data's bytes, which raw codeword "
                "escapes (\\Cnnn) leave unknown: give the values");
            return kFailure;
        default:
            Error("not even one character and the Macro PDF417 control block fit the symbol (rows " +
                  std::to_string(settings.symbol.rows) + ", columns " + std::to_string(settings.symbol.columns) +
                  "): allow a larger symbol or choose a lower --level");
            return kFailure;
    }
    const std::size_t count = set.segments.size();
    if (count > 1 && settings.output.find("{n}") == std::string::npos) {
        Error("the text needs " + std::to_string(count) +
              " symbols: give -o a pattern with {n}, e.g. -o 'doc-{n}.png'");
        return kUsage;
    }
    const bool progress = isatty(STDERR_FILENO);
    // A symbol made at a given place in a set is numbered by that place.
    const std::size_t first =
        settings.macroFields.place ? static_cast<std::size_t>(settings.macroFields.place->index) : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string path = NameFor(settings.output, first + i + 1);
        if (progress) Say("\r\033[Korvane: " + std::to_string(i + 1) + "/" + std::to_string(count) + ' ' + path);
        // The set carries the rows, columns and options it was split with (the settings' own);
        // the picture gives the module sizes and the colour.
        const cli::SymbolDrawer draw = picture::DrawerOf(orvane::EncodeMacroSegment(set, i));
        std::string error;
        std::vector<uint8_t> picture;
        const orvane::TMacroSegment& segment = set.segments[i];
        const std::string_view part = std::string_view(set.text8).substr(segment.begin, segment.end - segment.begin);
        if (!cli::MakePicture(settings, draw, picture, error) || !cli::VerifyPicture(settings, picture, part, error) ||
            !Write(path, picture, error)) {
            if (progress) Say("\r\033[K");
            Error("segment " + std::to_string(i + 1) + " of " + std::to_string(count) + ": " + error);
            return kFailure;
        }
    }
    if (progress)
        Say("\r\033[Korvane: " + std::to_string(count) + (count == 1 ? " symbol" : " symbols") + " written\n");
    return 0;
}

// How far a batch got, for the notice of a stop signal (read in the signal handler): the line
// being written or last written, and the files complete, counted by the writer as each takes
// its place.
std::atomic<std::size_t> g_batchLine{0};
std::atomic<std::size_t> g_batchMade{0};

// Appends a number to `out` without allocating: safe in a signal handler.
char* AppendNumber(char* out, std::size_t value) {
    char digits[24];
    int n = 0;
    do digits[n++] = static_cast<char>('0' + value % 10);
    while ((value /= 10) != 0);
    while (n > 0) *out++ = digits[--n];
    return out;
}

char* AppendText(char* out, const char* text) {
    while (*text != '\0') *out++ = *text++;
    return out;
}

// Says how far the batch got when a signal stops it; the files being written were removed.
void NoticeBatchStopped(int) {
    char message[160];
    char* out = AppendText(message, "\norvane: stopped at line ");
    out = AppendNumber(out, g_batchLine.load());
    out = AppendText(out, ": ");
    out = AppendNumber(out, g_batchMade.load());
    out = AppendText(out, " symbols written, those in progress not\n");
    (void)!::write(STDERR_FILENO, message, static_cast<std::size_t>(out - message));
}

// One line of a batch turned into a picture, independent of every other line: what the
// workers run. `warning` is set when characters fall outside the code page.
struct Label {
    std::size_t line = 0;
    std::string path;
    std::vector<uint8_t> picture;
    std::string error;  // empty on success
    bool warning = false;
    std::string escapeWarning;
};

Label MakeLabel(const cli::Settings& settings, std::size_t line, const std::string& bytes) {
    Label label{line, NameFor(settings.output, line), {}, {}, false, {}};
    std::u16string text;
    if (!ToText(bytes, text, label.error)) return label;
    if (!CheckText(settings, text, label.warning, label.error)) return label;
    if (!cli::CheckEscapes(settings, text, label.escapeWarning, label.error)) return label;
    if (!cli::MakePicture(settings, text, label.picture, label.error) && label.error.empty())
        label.error = "the picture could not be made";
    if (label.error.empty() &&
        !cli::VerifyPicture(settings, label.picture, platform::WideCharToMultiByte(settings.CodePage(), text),
                            label.error))
        label.picture.clear();
    return label;
}

unsigned JobCount(const cli::Settings& settings) {
    if (settings.jobs > 0) return static_cast<unsigned>(settings.jobs);
    return std::max(1u, std::thread::hardware_concurrency());
}

// Streams the lines of the batch file; with more than one job the pictures are made on worker
// threads while the results are taken in line order, so messages, progress and files come in
// the order a single job gives.
int RunBatch(const cli::Settings& settings) {
    const std::string& source = *settings.batchFile;
    std::ifstream file;
    if (std::string error; IsFolder(source, error)) {
        Error(error);
        return kFailure;
    }
    devices::SetInterruptNotice(NoticeBatchStopped);
    if (source != "-") {
        file.open(source, std::ios::binary);
        if (!file) {
            Error("cannot read '" + source + "': " + std::strerror(errno));
            return kFailure;
        }
    }
    // Standard input through a buffer over a copy of its descriptor, which the buffer closes
    // (no std::cin: see Say).
    std::optional<__gnu_cxx::stdio_filebuf<char>> standardInput;
    if (source == "-") standardInput.emplace(::dup(STDIN_FILENO), std::ios::in | std::ios::binary);
    std::istream standardStream(standardInput ? &*standardInput : nullptr);
    std::istream& in = source == "-" ? standardStream : file;
    std::error_code sizeError;
    const uint64_t totalBytes = source == "-" ? 0 : std::filesystem::file_size(source, sizeError);
    cli::LineReader reader(in);

    const bool progress = isatty(STDERR_FILENO);
    std::size_t made = 0;
    std::size_t failed = 0;
    std::optional<std::string> missingFolder;  // set when the batch stops for want of its folder
    auto clearProgress = [&] {
        if (progress) Say("\r\033[K");
    };
    auto fail = [&](std::size_t line, const std::string& message) {
        clearProgress();
        Error("line " + std::to_string(line) + ": " + message);
        ++failed;
    };
    // Writes one finished label and reports it.
    auto finish = [&](Label label) {
        if (missingFolder) return;
        if (progress) {
            std::string shown = "\r\033[Korvane: line " + std::to_string(label.line);
            if (totalBytes > 0 && !sizeError)
                shown += " (" + std::to_string(reader.bytesRead() * 100 / totalBytes) + "%)";
            Say(shown + ' ' + label.path);
        }
        if (label.warning) {
            clearProgress();
            WarnUnrepresentable("line " + std::to_string(label.line) + ": ", settings.CodePage());
        }
        if (!label.escapeWarning.empty()) {
            clearProgress();
            Say("orvane: warning: line " + std::to_string(label.line) + ": " + label.escapeWarning + '\n');
        }
        g_batchLine.store(label.line);
        if (label.error.empty() && !Write(label.path, label.picture, label.error, &g_batchMade) && label.error.empty())
            label.error = "cannot write '" + label.path + "'";
        if (!label.error.empty()) {
            fail(label.line, label.error);
            if (FolderMissing(label.path)) missingFolder = std::filesystem::path(label.path).parent_path().string();
            return;
        }
        ++made;
    };

    unsigned jobs = JobCount(settings);
    std::optional<cli::JobPool> pool;
    if (jobs > 1) {
        pool.emplace(jobs);
        const unsigned started = pool->workers();
        if (started < jobs) {
            Say("orvane: note: only " + std::to_string(started) + " of " + std::to_string(jobs) +
                " worker threads could start (a system limit); going on with " + std::to_string(std::max(started, 1u)) +
                '\n');
            jobs = std::max(started, 1u);
            if (started == 0) pool.reset();
        }
    }
    // Results waiting to be written, in line order; bounded so that memory stays bounded.
    std::deque<std::future<Label>> pending;
    const std::size_t maxPending = 2 * static_cast<std::size_t>(jobs);

    bool readFailed = false;
    std::string line;
    for (bool more = true; more && !missingFolder;) {
        switch (reader.Next(line)) {
            case cli::LineReader::Result::Line:
                if (IsBlank(line)) break;
                if (!pool) {
                    finish(MakeLabel(settings, reader.lineNumber(), line));
                    break;
                }
                pending.push_back(pool->Run<Label>([&settings, number = reader.lineNumber(), text = line] {
                    return MakeLabel(settings, number, text);
                }));
                while (pending.size() >= maxPending) {
                    finish(pending.front().get());
                    pending.pop_front();
                }
                break;
            case cli::LineReader::Result::TooLong:
                // Results before this line come first, to keep the messages in line order.
                for (; !pending.empty(); pending.pop_front()) finish(pending.front().get());
                fail(reader.lineNumber(), "longer than " + std::to_string(cli::kMaxLineBytes) +
                                              " bytes, more than one symbol can hold: shorten it, or make it a "
                                              "Macro PDF417 set of its own with --macro --input");
                break;
            case cli::LineReader::Result::End: more = false; break;
            case cli::LineReader::Result::Failed:
                readFailed = true;
                more = false;
                break;
        }
    }
    for (; !pending.empty(); pending.pop_front()) finish(pending.front().get());
    clearProgress();
    if (missingFolder) {
        Error("batch stopped: the folder '" + *missingFolder + "' does not exist; create it and run the batch again");
        return kFailure;
    }
    if (readFailed) {
        Error("cannot read '" + source + "' after line " + std::to_string(reader.lineNumber()) + ": " +
              std::strerror(errno));
        return kFailure;
    }
    if (failed > 0) {
        Error(std::to_string(failed) + " of " + std::to_string(made + failed) + " symbols failed");
        return kFailure;
    }
    if (progress) Say("orvane: " + std::to_string(made) + " symbols written\n");
    return 0;
}

// Text for standard output (help, version, --dump), checked like every other write.
int Print(const std::string& text) {
    std::string error;
    const std::span bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (devices::WriteToDescriptor(STDOUT_FILENO, bytes, "standard output", error)) return 0;
    Error(error);
    return kFailure;
}

int RunDump(const cli::Settings& settings) {
    std::u16string text;
    if (const auto status = ReadText(settings, text)) return *status;
    std::string rows, error;
    if (!cli::DumpRows(settings, text, rows, error)) {
        Error(error);
        return kFailure;
    }
    return Print(rows);
}

}  // namespace

int main(int argc, char** argv) {
    // A closed pipe is a write error with a message, not a silent death.
    ::signal(SIGPIPE, SIG_IGN);
#if defined(__GLIBC__)
    // The workers share one heap: glibc otherwise gives each thread an arena that reserves 64 MB
    // of address space, and under an address-space limit (ulimit -v) those reservations, not the
    // pictures, leave the workers without memory. A picture makes a few allocations, so they do
    // not wait on one another.
    mallopt(M_ARENA_MAX, 1);
#endif
    if (argc < 2) {
        Say(cli::UsageText() + "Try 'orvane --help' for the options and examples.\n");
        return kUsage;
    }
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const cli::ParsedCommandLine parsed = cli::ParseCommandLine(args);
    if (!parsed.settings) {
        Error(parsed.error);
        Say("Try 'orvane --help'.\n");
        return kUsage;
    }
    const cli::Settings& settings = *parsed.settings;
    if (settings.help) return Print(cli::HelpText());
    if (settings.version) return Print("orvane " ORVANE_VERSION "\n");
    if (settings.listProfiles) return Print(profiles::DocumentProfileList());
    for (const auto& warning : parsed.warnings) Say("orvane: warning: " + warning + '\n');
    if (settings.dump) return RunDump(settings);
    if (settings.output == "-" && *settings.format != cli::Format::Svg && !settings.force && isatty(STDOUT_FILENO)) {
        Error("standard output is a terminal, and a " + std::string(cli::FormatName(*settings.format)) +
              " picture is binary: redirect it (> picture.png), pipe it, or give --force");
        return kUsage;
    }
    if (settings.moduleMillimetres && picture::SnapDeviation(*settings.moduleMillimetres, settings.dpi) > 0.1) {
        const int dots = picture::SnapModule(*settings.moduleMillimetres, settings.dpi);
        char note[200];
        std::snprintf(note, sizeof note,
                      "orvane: note: a module of %.4g mm is %d dot%s at %d dpi, that is %.4g mm (%+.0f %%)\n",
                      *settings.moduleMillimetres, dots, dots == 1 ? "" : "s", settings.dpi, dots * 25.4 / settings.dpi,
                      100 * (dots * 25.4 / settings.dpi - *settings.moduleMillimetres) / *settings.moduleMillimetres);
        Say(note);
    }
    if (settings.macro) return RunMacro(settings);
    return settings.batchFile ? RunBatch(settings) : RunSingle(settings);
}
