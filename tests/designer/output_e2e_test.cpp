// The designer's outputs as real consumers see them: the metafile file opened by LibreOffice
// at its physical size, and a page printed through CUPS on a virtual PDF printer, both read
// back with the zxing-cpp reader.
#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include "main_form.h"
#include "pictures.h"
#include "recorder.h"
#include "run_tool.h"

extern char** environ;

namespace valdeen {
namespace {

namespace fs = std::filesystem;
using cli_testing::GreyImage;
using cli_testing::RunProgram;
using cli_testing::ScratchFolder;

constexpr char kText[] = "Valdeen output 2024-06-01";

// The bounding box of the dark pixels: left, top, right, bottom (inclusive).
std::array<int, 4> DarkBox(const GreyImage& image) {
    std::array<int, 4> box{image.width, image.height, -1, -1};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.pixels[static_cast<std::size_t>(y) * image.width + x] < 128) {
                box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
            }
    return box;
}

// The first page's size in points, from pdfinfo.
std::optional<std::pair<double, double>> PageSize(const std::string& pdf) {
    const auto info = RunProgram("pdfinfo", {pdf});
    std::smatch m;
    static const std::regex size(R"(Page size:\s+([0-9.]+) x ([0-9.]+) pts)");
    if (info.status != 0 || !std::regex_search(info.out, m, size)) return std::nullopt;
    return std::pair{std::stod(m[1]), std::stod(m[2])};
}

// The first page rendered at `dpi`, read back as grey; only the top-left `crop` pixels when
// given.
std::optional<GreyImage> Render(const std::string& pdf, int dpi, const std::string& prefix, QSize crop = {}) {
    std::vector<std::string> args{"-r", std::to_string(dpi), "-png", "-singlefile"};
    if (!crop.isEmpty())
        args.insert(args.end(), {"-W", std::to_string(crop.width()), "-H", std::to_string(crop.height())});
    args.insert(args.end(), {pdf, prefix});
    const auto run = RunProgram("pdftoppm", args);
    if (run.status != 0) return std::nullopt;
    return cli_testing::ReadPng(prefix + ".png");
}

class DesignerForm {
public:
    explicit DesignerForm(bool printerInstalled = false) {
        recorder.printerInstalled = printerInstalled;
        recorder.MarkStarted();
        form = std::make_unique<TfrmMain>();
        form->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->setPlainText(QString::fromLatin1(kText));
        recorder.Clear();
    }
    void Click(const char* button) { form->findChild<QPushButton*>(QLatin1String(button))->click(); }
    void SetDpi(int dpi) { form->findChild<QLineEdit*>(QStringLiteral("Edit6"))->setText(QString::number(dpi)); }

    testing::ServiceRecorder recorder;
    std::unique_ptr<TfrmMain> form;
};

// LibreOffice places the metafile at the size its header states: width in inches is the
// picture's pixels over the resolution, at 300 and at 600 dpi alike.
TEST(OutputThroughLibreOffice, MetafileKeepsItsPhysicalSizeAndReadsBack) {
    ScratchFolder folder;
    DesignerForm designer;
    const TPDF417& preview = *designer.form->Preview();
    std::vector<std::string> emfs;
    for (const int dpi : {300, 600}) {
        const std::string path = folder / ("symbol" + std::to_string(dpi) + ".emf");
        designer.recorder.chosenPath = QString::fromStdString(path);
        designer.SetDpi(dpi);
        designer.Click("Button2");
        ASSERT_TRUE(fs::exists(path)) << dpi;
        emfs.push_back(path);
    }
    ASSERT_TRUE(designer.recorder.messages.empty());

    // A private profile, so that the conversion works as root and leaves the user's alone.
    std::vector<std::string> args = {"-env:UserInstallation=file://" + (folder / "profile"), "--headless",
                                     "--convert-to", "pdf", "--outdir", folder.path().string()};
    args.insert(args.end(), emfs.begin(), emfs.end());
    const auto convert = RunProgram("soffice", args);
    ASSERT_EQ(convert.status, 0) << convert.err;

    for (const int dpi : {300, 600}) {
        SCOPED_TRACE(dpi);
        const int scale = dpi == 300 ? 3 : 6;  // a 2-pixel module: 6.25 -> 6, 12.5 -> 12
        const int width = (preview.width() - 8) * scale + 8;
        const int height = (preview.height() - 8) * scale + 8;
        const std::string pdf = folder / ("symbol" + std::to_string(dpi) + ".pdf");
        const auto page = PageSize(pdf);
        ASSERT_TRUE(page) << convert.out << convert.err;
        const auto image = Render(pdf, dpi, folder / ("page" + std::to_string(dpi)));
        ASSERT_TRUE(image);
        EXPECT_EQ(cli_testing::Scan(image), kText);
        // LibreOffice puts the picture on a page of its own; the bars, 4 pixels inside the
        // picture on each side, come out at the size the resolution gives.
        ASSERT_NEAR(image->width, page->first / 72 * dpi, 1.0);  // rendered 1:1
        const auto box = DarkBox(*image);
        EXPECT_NEAR(box[2] - box[0] + 1, width - 8, 1.0);
        EXPECT_NEAR(box[3] - box[1] + 1, height - 8, 1.0);
    }
}

// A CUPS scheduler of the test's own: configuration, spool and socket in a scratch folder.
class PrivateCups {
public:
    explicit PrivateCups(const fs::path& folder) : folder_(folder) {
        for (const char* dir : {"root", "spool", "cache", "state", "tmp", "log"}) fs::create_directories(folder / dir);
        // The filters run as the scheduler's group and keep their temporary files here.
        if (const group* lp = ::getgrnam("lp")) {
            if (::chown((folder / "tmp").c_str(), 0, lp->gr_gid) == 0)
                fs::permissions(folder / "tmp", fs::perms::owner_all | fs::perms::group_all | fs::perms::sticky_bit);
        }
        // The filters run as the scheduler's user and must reach the folders below.
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
        socket_ = (folder / "cups.sock").string();
        std::ofstream(folder / "cupsd.conf") << "Listen " << socket_ << "\n"
                                             << "Browsing No\nWebInterface No\nLogLevel warn\nDefaultAuthType None\n"
                                                "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                                "<Policy default>\n  <Limit All>\n    Order allow,deny\n"
                                                "    Allow all\n  </Limit>\n</Policy>\n";
        std::ofstream files(folder / "cups-files.conf");
        for (const auto& [key, dir] : {std::pair{"ServerRoot", "root"}, {"RequestRoot", "spool"}, {"CacheDir", "cache"},
                                       {"StateDir", "state"}, {"TempDir", "tmp"}})
            files << key << ' ' << (folder / dir).string() << "\n";
        for (const char* log : {"ErrorLog", "AccessLog", "PageLog"})
            files << log << ' ' << (folder / "log" / log).string() << "\n";
        files.close();

        const std::string conf = (folder / "cupsd.conf").string();
        const std::string filesConf = (folder / "cups-files.conf").string();
        std::vector<char*> argv{const_cast<char*>("cupsd"), const_cast<char*>("-f"), const_cast<char*>("-c"),
                                const_cast<char*>(conf.c_str()), const_cast<char*>("-s"),
                                const_cast<char*>(filesConf.c_str()), nullptr};
        if (posix_spawnp(&pid_, "cupsd", nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    }
    ~PrivateCups() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool started() const { return pid_ > 0; }
    const std::string& socket() const { return socket_; }
    std::string ErrorLog() const { return cli_testing::ReadBytes(folder_ / "log" / "ErrorLog"); }

private:
    fs::path folder_;
    std::string socket_;
    pid_t pid_ = -1;
};

// The PDFs the virtual printer has written for this user.
std::set<fs::path> PrintedFiles(const fs::path& folder) {
    std::set<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".pdf") files.insert(entry.path());
    return files;
}

// One page on the default printer, at its resolution, the symbol a quarter inch from the
// printable area's corner.
TEST(OutputThroughCups, PrintedPageReadsBack) {
    if (::geteuid() != 0) GTEST_SKIP() << "the virtual PDF printer (cups-pdf) needs a scheduler run as root";
    ScratchFolder folder;
    PrivateCups cups(folder.path());
    ASSERT_TRUE(cups.started());
    ::setenv("CUPS_SERVER", cups.socket().c_str(), 1);
    bool running = false;
    for (int i = 0; i < 40 && !running; ++i) {
        running = RunProgram("lpstat", {"-r"}).out.find("is running") != std::string::npos;
        if (!running) std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    ASSERT_TRUE(running) << cups.ErrorLog();
    const auto add =
        RunProgram("lpadmin", {"-p", "PDF", "-E", "-v", "cups-pdf:/", "-m", "lsb/usr/cups-pdf/CUPS-PDF_opt.ppd"});
    ASSERT_EQ(add.status, 0) << add.err;
    ASSERT_EQ(RunProgram("lpadmin", {"-d", "PDF"}).status, 0);

    // cups-pdf writes into the submitting user's ~/PDF; the test removes what it adds there.
    const fs::path outbox = fs::path(::getpwuid(::geteuid())->pw_dir) / "PDF";
    const bool outboxExisted = fs::exists(outbox);
    const std::set<fs::path> before = PrintedFiles(outbox);

    DesignerForm designer(true);
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    ASSERT_EQ(info.printerName(), QStringLiteral("PDF"));
    QPrinter printer(info, QPrinter::HighResolution);
    const int dpi = printer.resolution();
    const QRect printable = printer.pageLayout().paintRectPixels(dpi);
    designer.Click("Button4");
    ASSERT_TRUE(designer.recorder.messages.empty()) << designer.recorder.messages[0].text.toStdString();

    fs::path printed;
    for (int i = 0; i < 100 && printed.empty(); ++i) {
        for (const fs::path& file : PrintedFiles(outbox))
            if (!before.contains(file)) printed = file;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_FALSE(printed.empty()) << "no PDF from the virtual printer\n" << cups.ErrorLog();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // written completely
    const std::string pdf = folder / "page.pdf";
    fs::copy_file(printed, pdf);
    fs::remove(printed);
    if (!outboxExisted) fs::remove(outbox);  // only when empty

    // The top-left part of the page that holds the symbol.
    const TPDF417& preview = *designer.form->Preview();
    const QSize crop(printable.left() + dpi / 2 + preview.width() * dpi / 96,
                     printable.top() + dpi / 2 + preview.height() * dpi / 96);
    const auto image = Render(pdf, dpi, folder / "page", crop);
    ASSERT_TRUE(image);
    EXPECT_EQ(cli_testing::Scan(image), kText);
    const auto box = DarkBox(*image);
    EXPECT_NEAR(box[0], printable.left() + dpi / 4, 2) << dpi << " dpi";
    EXPECT_NEAR(box[1], printable.top() + dpi / 4, 2);
}

}  // namespace
}  // namespace valdeen
