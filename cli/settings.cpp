#include "settings.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "document_options.h"
#include "input_limits.h"
#include "macro_pdf417.h"
#include "micro_pdf417.h"
#include "orvane/orvane.h"
#include "platform/codepage.h"

namespace cli {

namespace {

// More worker threads than this only cost memory.
constexpr int kMaxJobs = 256;

std::string Lower(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::optional<int> ParseInt(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// The row counts of the MicroPDF417 variants, for messages: "4, 6, 8, ... or 44".
std::string MicroRowCounts() {
    std::vector<int> counts;
    for (const auto& v : orvane::kMicroVariants) counts.push_back(v.rows);
    std::ranges::sort(counts);
    counts.erase(std::unique(counts.begin(), counts.end()), counts.end());
    std::string text;
    for (std::size_t i = 0; i < counts.size(); ++i)
        text += (i == 0 ? "" : i + 1 == counts.size() ? " or " : ", ") + std::to_string(counts[i]);
    return text;
}

}  // namespace

uint32_t Settings::CodePage() const { return codePage.value_or(platform::GetACP()); }

orvane::SymbolSettings Settings::Symbol() const {
    orvane::SymbolSettings settings = symbol;
    settings.codePage = CodePage();
    return settings;
}

std::string_view FormatName(Format format) {
    switch (format) {
        case Format::Emf: return "EMF";
        case Format::Bmp: return "BMP";
        case Format::Svg: return "SVG";
        case Format::Png: return "PNG";
    }
    return "?";
}

std::optional<Format> FormatFromPath(std::string_view path) { return picture::FormatFromPath(path); }

namespace {

// Options given that change nothing in this combination, said so that nobody relies on them.
std::vector<std::string> IneffectiveOptions(const Settings& s, std::span<const std::string_view> given) {
    auto named = [&](std::string_view a, std::string_view b = {}) {
        return std::ranges::any_of(given, [&](std::string_view g) { return g == a || (!b.empty() && g == b); });
    };
    std::vector<std::string> notes;
    if (s.dump) {
        // The modules themselves: no picture, so nothing about its file, size, colour or turn.
        for (const std::string_view option : {"-o",
                                              "--output",
                                              "--format",
                                              "--dpi",
                                              "--png-level",
                                              "--color",
                                              "--colour",
                                              "--rotate",
                                              "--module-width",
                                              "--module-height",
                                              "--ratio",
                                              "--fit-height",
                                              "--preview-size",
                                              "--force",
                                              "--module",
                                              "--quiet-zone",
                                              "--background",
                                              "--transparent",
                                              "--allow-low-contrast",
                                              "--verify"})
            if (named(option)) notes.push_back(std::string(option) + " has no effect with --dump");
        for (auto& note : notes) note = "ignored: " + note;
        return notes;
    }
    if (named("-j", "--jobs") && !s.batchFile) notes.push_back("-j/--jobs has no effect without --batch");
    if (named("--png-level") && s.format != Format::Png)
        notes.push_back("--png-level has no effect on " + std::string(FormatName(*s.format)) + " output");
    if (named("--module-height") && s.symbol.rowRatio != 0)
        notes.push_back("--module-height has no effect unless --ratio is 0 (rows are --ratio module widths high)");
    if (s.allowEmpty && s.batchFile)
        notes.push_back("--allow-empty has no effect with --batch (blank lines are skipped)");
    if (s.force && s.output != "-") notes.push_back("--force has no effect unless the picture goes to standard output");
    for (auto& note : notes) note = "ignored: " + note;
    return notes;
}

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> args) {
    Settings s;
    auto fail = [](std::string message) { return ParsedCommandLine{std::nullopt, std::move(message), {}}; };
    bool outputGiven = false;
    bool optionsEnded = false;
    std::vector<std::string_view> given;  // the options named, for the check of their effect
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (optionsEnded || arg == "-" || arg.size() < 2 || arg[0] != '-') {
            if (s.text) return fail("more than one TEXT argument (quote a text with spaces)");
            s.text = std::string(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // --name=value or --name value; -oVALUE or -o VALUE.
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        } else if (!arg.starts_with("--") && arg.size() > 2) {
            name = arg.substr(0, 2);
            inlineValue = arg.substr(2);
        }
        given.push_back(name);
        auto flag = [&](bool& target) -> std::optional<ParsedCommandLine> {
            if (inlineValue) return fail(std::string(name) + " takes no value");
            target = true;
            return std::nullopt;
        };
        std::optional<ParsedCommandLine> flagError;
        if (name == "--help" || name == "-h") {
            flagError = flag(s.help);
        } else if (name == "--version") {
            flagError = flag(s.version);
        } else if (name == "--truncated") {
            flagError = flag(s.symbol.truncated);
        } else if (name == "--micro") {
            flagError = flag(s.symbol.micro);
        } else if (name == "--escapes") {
            flagError = flag(s.symbol.escapes);
        } else if (name == "--fit-height") {
            flagError = flag(s.symbol.fitHeight);
        } else if (name == "--macro") {
            flagError = flag(s.macro);
        } else if (name == "--eci") {
            flagError = flag(s.symbol.declareEci);
        } else if (name == "--utf8") {
            if (inlineValue) return fail("--utf8 takes no value");
            s.codePage = platform::kCodePageUtf8;
        } else if (name == "--allow-empty") {
            flagError = flag(s.allowEmpty);
        } else if (name == "--strict") {
            flagError = flag(s.symbol.strict);
        } else if (name == "--force") {
            flagError = flag(s.force);
        } else if (name == "--dump") {
            flagError = flag(s.dump);
        } else if (name == "--transparent") {
            flagError = flag(s.transparent);
        } else if (name == "--allow-low-contrast") {
            flagError = flag(s.allowLowContrast);
        } else if (name == "--verify") {
            flagError = flag(s.verify);
        } else {
            constexpr std::array kValued = {"-o",
                                            "--output",
                                            "--input",
                                            "--batch",
                                            "--format",
                                            "--level",
                                            "--module-width",
                                            "--module-height",
                                            "--ratio",
                                            "--rows",
                                            "--columns",
                                            "--dpi",
                                            "--color",
                                            "--colour",
                                            "--rotate",
                                            "--codepage",
                                            "--macro-file-name",
                                            "--macro-file-id",
                                            "--png-level",
                                            "-j",
                                            "--jobs",
                                            "--preview-size",
                                            "--module",
                                            "--quiet-zone",
                                            "--background"};
            if (std::ranges::find(kValued, name) == kValued.end() && !IsDocumentOption(name))
                return fail("unknown option '" + std::string(arg) + "' (see orvane --help)");
            std::string_view value;
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return fail(std::string(name) + " needs a value");
            }
            auto number = [&](int& target, int low, int high,
                              std::string_view what) -> std::optional<ParsedCommandLine> {
                const auto parsed = ParseInt(value, low, high);
                if (!parsed)
                    return fail("bad value '" + std::string(value) + "' for " + std::string(name) + ": " +
                                std::string(what));
                target = *parsed;
                return std::nullopt;
            };
            std::optional<ParsedCommandLine> bad;
            if (IsDocumentOption(name)) {
                if (auto error = ParseDocumentOption(name, value, s)) return fail(std::move(*error));
            } else if (name == "-o" || name == "--output") {
                s.output = std::string(value);
                outputGiven = true;
            } else if (name == "--input") {
                s.inputFile = std::string(value);
            } else if (name == "--batch") {
                s.batchFile = std::string(value);
            } else if (name == "--format") {
                s.format = FormatFromPath("." + std::string(value));
                if (!s.format)
                    return fail("bad value '" + std::string(value) + "' for --format: use emf, bmp, svg or png");
            } else if (name == "--level") {
                if (Lower(value) == "auto")
                    s.symbol.level = orvane::kAutomaticLevel;
                else
                    bad = number(s.symbol.level, 0, orvane::kMaxLevel, "use auto or 0 to 8");
            } else if (name == "--module-width") {
                bad = number(s.symbol.moduleWidth, 1, 9999, "use 1 to 9999 screen pixels");
            } else if (name == "--module-height") {
                bad = number(s.symbol.moduleHeight, 1, 9999, "use 1 to 9999 screen pixels");
            } else if (name == "--ratio") {
                int ratio = 0;
                bad = number(ratio, 0, static_cast<int>(orvane::kMaxRowRatio),
                             "use 0 (row height from --module-height) to 15");
                s.symbol.rowRatio = static_cast<uint32_t>(ratio);
            } else if (name == "--rows") {
                bad = number(s.symbol.rows, 0, orvane::kMaxRows, "use 0 (automatic) or 3 to 90");
                if (!bad && s.symbol.rows > 0 && s.symbol.rows < orvane::kMinRows)
                    bad = fail("bad value '" + std::string(value) + "' for --rows: use 0 (automatic) or 3 to 90");
            } else if (name == "--columns") {
                bad = number(s.symbol.columns, 0, orvane::kMaxColumns, "use 0 (automatic) or 1 to 30");
            } else if (name == "--dpi") {
                bad = number(s.dpi, 1, 9999, "use 1 to 9999");
            } else if (name == "-j" || name == "--jobs") {
                bad = number(s.jobs, 0, kMaxJobs, "use 1 to " + std::to_string(kMaxJobs) + ", or 0 for one per core");
            } else if (name == "--png-level") {
                bad = number(s.pngLevel, 0, devices::kPngSmallestLevel,
                             "use 0 (no compression), 1 (fastest) to 9 (smallest files)");
            } else if (name == "--preview-size") {
                const auto x = value.find('x');
                const auto width = ParseInt(value.substr(0, x), 1, 32767);
                const auto height =
                    x == std::string_view::npos ? std::nullopt : ParseInt(value.substr(x + 1), 1, 32767);
                if (!width || !height)
                    return fail("bad value '" + std::string(value) +
                                "' for --preview-size: use WIDTHxHEIGHT in screen pixels, e.g. 494x388");
                s.previewWidth = *width;
                s.previewHeight = *height;
            } else if (name == "--module") {
                s.moduleMillimetres = picture::ParseModuleSize(Lower(value));
                if (!s.moduleMillimetres)
                    return fail("bad value '" + std::string(value) +
                                "' for --module: use a width with its unit, e.g. 0.33mm or 13mil");
            } else if (name == "--quiet-zone") {
                if (Lower(value) == "iso")
                    s.quietZone = picture::kIsoQuietZone;
                else
                    bad = number(s.quietZone, 0, 100, "use iso (2 modules) or 0 to 100 modules");
            } else if (name == "--background") {
                const auto color = ParseColor(value);
                if (!color)
                    return fail("bad value '" + std::string(value) + "' for --background: use #RRGGBB or a name");
                s.background = *color;
            } else if (name == "--color" || name == "--colour") {
                const auto color = ParseColor(value);
                if (!color)
                    return fail("bad value '" + std::string(value) + "' for " + std::string(name) +
                                ": use #RRGGBB or a name (black, navy, blue, red, maroon, green, teal, ...)");
                s.color = *color;
            } else if (name == "--rotate") {
                const std::string v = Lower(value);
                // Degrees turn clockwise, as in most barcode tools: 90 is right, 270 is left.
                if (v == "none" || v == "0")
                    s.symbol.rotation = orvane::Rotation::None;
                else if (v == "left" || v == "270")
                    s.symbol.rotation = orvane::Rotation::Left;
                else if (v == "right" || v == "90")
                    s.symbol.rotation = orvane::Rotation::Right;
                else if (v == "180")
                    s.symbol.rotation = orvane::Rotation::Turned180;
                else
                    return fail("bad value '" + std::string(value) +
                                "' for --rotate: use none, left, right or 180, or 0, 90, 180 or 270 degrees clockwise");
            } else if (name == "--macro-file-name") {
                if (!orvane::IsMacroFileNameValid(value))
                    return fail("bad value '" + std::string(value) + "' for --macro-file-name: use 1 to " +
                                std::to_string(orvane::kMacroMaxFileName) + " printable ASCII characters");
                s.macroFileName = std::string(value);
            } else if (name == "--macro-file-id") {
                const auto fileId = orvane::ParseMacroFileId(value);
                if (!fileId)
                    return fail("bad value '" + std::string(value) +
                                "' for --macro-file-id: use groups of three digits, "
                                "each 000 to 899, at most " +
                                std::to_string(orvane::kMacroMaxFileIdCodewords) + " groups (e.g. 017053)");
                s.macroFileId = *fileId;
            } else if (name == "--codepage") {
                int codePage = 0;
                constexpr const char* kChoices = "use 1252, 936, 950, 932, 949 or 65001 (UTF-8)";
                bad = number(codePage, 1, 65535, kChoices);
                if (!bad && !platform::IsCodePageSupported(static_cast<uint32_t>(codePage)))
                    bad = fail("bad value '" + std::string(value) + "' for --codepage: " + kChoices);
                s.codePage = static_cast<uint32_t>(codePage);
            }
            if (bad) return *bad;
        }
        if (flagError) return *flagError;
    }
    if (s.help || s.version || s.listProfiles) return {s, {}, {}};

    const int sources = (s.text ? 1 : 0) + (s.inputFile ? 1 : 0) + (s.batchFile ? 1 : 0) + (s.binaryInputFile ? 1 : 0);
    if (sources > 1) return fail("give the text one way only: TEXT, --input FILE, --input-binary FILE or --batch FILE");
    if (auto error = CheckDocumentOptions(s)) return fail(std::move(*error));
    if (s.dump && (s.batchFile || s.macro))
        return fail("--dump shows one symbol: it cannot be combined with --batch or --macro");
    if (s.dump) return {s, {}, IneffectiveOptions(s, given)};  // no picture, no file or format
    if (!outputGiven || s.output.empty()) return fail("no output file: add -o FILE (.emf, .bmp, .svg or .png)");
    if (s.batchFile && s.output.find("{n}") == std::string::npos)
        return fail("--batch needs an output pattern with {n}, e.g. -o 'label-{n}.png'");
    if (s.batchFile && s.output == "-") return fail("--batch cannot write to standard output");
    if (!s.macro && (s.macroFileName || !s.macroFileId.empty()))
        return fail(std::string(s.macroFileName ? "--macro-file-name" : "--macro-file-id") + " needs --macro");
    if (s.macro && s.batchFile) return fail("--macro and --batch cannot be combined");
    if (s.symbol.micro && s.macro) return fail("--macro makes Macro PDF417 sets, which MicroPDF417 does not have");
    if (s.symbol.micro && s.symbol.columns > orvane::kMicroMaxColumns)
        return fail("bad value '" + std::to_string(s.symbol.columns) +
                    "' for --columns with --micro: use 0 (automatic) or 1 to 4");
    if (s.symbol.micro && s.symbol.rows > 0 && orvane::ChooseMicroVariant(0, s.symbol.rows, 0) < 0)
        return fail("bad value '" + std::to_string(s.symbol.rows) + "' for --rows with --micro: use 0 (automatic) or " +
                    MicroRowCounts());
    if (s.moduleMillimetres && s.symbol.fitHeight)
        return fail("--module and --fit-height cannot be combined: fitted rows are no whole number of modules high");
    if (s.verify && s.symbol.micro)
        return fail("--verify and --micro cannot be combined: the linked reader does not read MicroPDF417");
    if (s.verify && s.symbol.escapes)
        return fail("--verify and --escapes cannot be combined: the text an escape makes is not checked");
    if (!s.format && s.output == "-") s.format = Format::Png;  // a picture on a pipe: the common kind
    if (!s.format) {
        s.format = FormatFromPath(s.output);
        if (!s.format)
            return fail("cannot tell the format of '" + s.output +
                        "': end the name in .emf, .bmp, .svg or .png, or give --format");
    }
    return {s, {}, IneffectiveOptions(s, given)};
}

std::string HelpTemplate();

std::string UsageText() {
    const std::string help = HelpText();
    return help.substr(0, help.find("\n\n") + 1);
}

// The colour names of the shared list, lower case without spaces, wrapped under the option.
std::string ColourNames() {
    std::string text;
    std::size_t column = 35;  // where "{colours}" stands in its line
    for (const auto& entry : picture::NamedColors()) {
        std::string name;
        for (const char c : entry.name)
            if (c != ' ') name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!text.empty()) {
            if (column + name.size() + 2 > 78) {
                text += ",\n                        ";
                column = 24;
            } else {
                text += ", ";
                column += 2;
            }
        }
        text += name;
        column += name.size();
    }
    return text;
}

std::string HelpText() {
    std::string help = HelpTemplate();
    const std::string_view limitField = "{macro-limit}";
    help.replace(help.find(limitField), limitField.size(), std::to_string(kMaxMacroInputBytes));
    const auto at = help.find("{colours}");
    help.replace(at, 9, ColourNames());
    const std::string_view marker = "{document options}";
    return help.replace(help.find(marker), marker.size(), DocumentOptionsHelp());
}

std::string HelpTemplate() {
    return R"(Usage: orvane [options] [TEXT] -o FILE
  or:  orvane [options] --batch FILE -o PATTERN
  or:  orvane [options] --dump [TEXT]

Makes a PDF417 barcode of TEXT (or of --input FILE, or of standard input) and
writes it as an enhanced metafile, bitmap, SVG or PNG picture. The text is read
as UTF-8. The settings and defaults are those of the Valdeen designer.

Output:
  -o, --output FILE     the picture to write; "-" writes to standard output;
                        a device, FIFO or symlink is written, never replaced
  --format FORMAT       emf, bmp, svg or png (default: from FILE's extension,
                        png for standard output)
  --dpi N               output resolution, 1 to 9999 (default 300)
  --module SIZE         module width in millimetres or mils (0.33mm, 13mil),
                        snapped to whole dots at --dpi; replaces --module-width
  --quiet-zone Q        blank border in modules on every side, or iso (2
                        modules); default: 4 pixels, as the designer's files
  --background C        background colour, #RRGGBB or a name (default white)
  --transparent         no background in SVG and EMF pictures
  --allow-low-contrast  draw bars whose contrast with the background is below
                        3:1 (refused otherwise: scanners cannot read them)
  --verify              read every written picture back with a barcode reader
                        and fail when the text read differs
  --png-level N         PNG compression, 0 (none) to 9 (smallest files);
                        1 is the fastest (default 1), 8 and 9 weigh every
                        match found
  --force               write a PNG, BMP or EMF picture to standard output
                        even when it is a terminal (refused otherwise)
  --dump                no picture: write the symbol's modules to standard
                        output as text, a line per row, 1 a bar, 0 a space

Text:
  TEXT                  the text itself (use -- before a text starting with -)
  --input FILE          read the text from FILE (one final line break is dropped)
  --batch FILE          one symbol per line of FILE (lines that are empty or
                        only white space are skipped); -o gives a pattern
                        where {n} becomes the line number; a missing output
                        folder stops the batch
  -j, --jobs N          with --batch: make N pictures at once (default: one
                        per processor core); files and messages stay in order
  --escapes             read backslash escapes in text runs (see Escapes below)
  --codepage N          code page the text is converted to: 1252, 936, 950,
                        932, 949 or 65001 (default: from the locale)
  --utf8                the same as --codepage 65001: every character is kept,
                        and text beyond ASCII is marked as UTF-8 for readers
  --eci                 mark the code page's character set in the symbol (an
                        ECI), so that readers decode the text correctly
  --macro               a text too long for one symbol becomes a Macro PDF417
                        set: one picture per segment, -o with {n} for the
                        segment number (a single segment needs no {n});
                        at most {macro-limit} bytes of text, what the largest
                        set (99,999 symbols) can hold
  --macro-file-name NAME
                        file name carried by every segment (printable ASCII)
  --macro-file-id ID    file ID as groups of three digits 000-899, e.g. 017053
                        (default: derived from the text)
{document options}  --allow-empty         make a symbol of an empty text (refused otherwise)
  --strict              treat warnings (characters outside the code page, an
                        escape kept as typed) as errors

Symbol:
  --level L             error-correction level: auto or 0 to 8 (default auto)
  --module-width N      module width in screen pixels at 96 dpi (default 2)
  --module-height N     row height in screen pixels when --ratio is 0 (default 2)
  --ratio N             row height as a multiple of the module width, 0 to 15
                        (default 8)
  --rows N              rows, 3 to 90, or 0 for automatic (default 0)
  --columns N           data columns, 1 to 30, or 0 for automatic (default 0)
  --truncated           truncated symbol (no right row indicators, short stop)
  --micro               a MicroPDF417 symbol (1 to 4 columns, 4 to 44 rows): the
                        smallest of its 34 sizes that holds the text, or the one
                        --rows/--columns choose; its size fixes the error
                        correction, so --level and --truncated do not apply
  --fit-height          stretch the rows to the designer's preview height
  --preview-size WxH    the designer's preview area in screen pixels, which
                        limits the row height (default 494x388)
  --color C             bar colour: #RRGGBB or {colours}
  --rotate R            none, left, right or 180, or the clockwise degrees 0,
                        90 (right), 180 or 270 (left) (default none)

  -h, --help            show this help
  --version             show the version

Short options take their value attached or apart (-j4, -oout.png, -o out.png),
long ones after = or apart (--dpi=600, --dpi 600). Options that have no effect
with the others given (-j without --batch, --png-level for another format,
--module-height unless --ratio is 0) are named in a warning.

Escapes (with --escapes):
  \\                    one backslash
  \nnn                  the byte of DECIMAL value nnn, 000 to 255: \065 is A,
                        \010 a line feed, \012 a form feed (not octal)
  \xhh                  the byte of hexadecimal value hh: \x41 is A
  \Cnnn                 the codeword nnn, 000 to 928, written as it is
  \Gnnnnnn              a GLI (ECI) number, 000000 to 811799
A backslash before any other character stands for itself. Escapes are read only
inside a text run: 6 or more ASCII characters in a row, the escape's own
characters included (a\065b gives aAb). Elsewhere, in a shorter run, among 14
or more digits or next to other characters (a\065, é\065y), an escape stays
as typed and a warning says so.

Module sizes are screen pixels, scaled to --dpi as the designer's exports do
(2 pixels at 300 dpi make modules 6 pixels wide), unless --module gives the
width in millimetres or mils: it becomes a whole number of dots (a note says
when that moves it by more than 10 %) and the rows a whole number of modules
high. A 4-pixel white margin surrounds the bars unless --quiet-zone says
otherwise. Black bars on white give 1-bit BMP and PNG files, others 24-bit.

Examples:
  orvane 'Hello, World!' -o hello.png
  orvane --level 5 --color navy --dpi 600 -o ticket.svg 'TICKET 0042'
  printf 'line one\nline two' | orvane --rotate left -o note.emf
  printf 'A-1001\nA-1002\n' | orvane --batch - -o 'label-{n}.bmp'
  seq -f 'Line %g of a long report' 300 | orvane --macro -o 'report-{n}.png'
  orvane --utf8 '中文 Ελληνικά 😀' -o unicode.png
  orvane --module 0.33mm --dpi 600 --quiet-zone iso --verify -o label.png 'A-1001'

For zint users:
  --scale, --height     sizes are --module-width and --module-height in screen
                        pixels at 96 dpi, scaled to --dpi (or --module 0.33mm
                        or 13mil); a row is --ratio module widths high
                        (--ratio 0: --module-height), --rows sets their number
  --quietzones          a 4-pixel white margin surrounds the bars; --quiet-zone
                        N sets it in modules, --quiet-zone iso to 2 modules
  --fg, --bg            the bars take --color; the background is white
                        (--background COLOR, --transparent for none)
  --structapp           Macro PDF417 sets come from --macro, which numbers the
                        segments itself (index and count); --macro-file-id
                        sets the ID shared by the set; a lone segment with a
                        chosen index is not offered
  --dump                the same: rows of 1 (bar) and 0 (space)
  (no -o)               zint writes out.png; orvane asks for -o FILE, and -o -
                        writes to standard output

Exit status: 0 on success, 1 when a symbol cannot be made or written,
2 for a bad command line.
)";
}

}  // namespace cli
