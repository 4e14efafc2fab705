// Lines of a batch file read one at a time, so that memory follows the longest line rather
// than the size of the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace cli {

// The longest line worth reading. A symbol holds at most 928 codewords, that is at most 2,722
// digits, the densest content; each byte of the encoded text comes from at most 4 bytes of a
// line (a UTF-8 character or an escape such as \048), so a longer line can never fit.
inline constexpr std::size_t kMaxLineBytes = 16 * 1024;

class LineReader {
public:
    enum class Result {
        Line,     // `line` holds the next line, without its line break (LF or CR LF)
        TooLong,  // the next line is longer than the limit; it has been skipped
        End,      // no more lines
        Failed,   // the input could not be read
    };

    // Reads from `in`, which must outlive the reader; lines longer than `limit` bytes are skipped.
    explicit LineReader(std::istream& in, std::size_t limit = kMaxLineBytes);

    Result Next(std::string& line);
    // The number of the line last returned (or skipped), from 1.
    std::size_t lineNumber() const { return lineNumber_; }
    // Bytes of the input consumed so far.
    uint64_t bytesRead() const { return bytesRead_; }

private:
    bool Refill();

    std::istream& in_;
    std::size_t limit_;
    std::vector<char> buffer_;
    std::size_t start_ = 0;  // first unconsumed byte of buffer_
    std::size_t end_ = 0;    // one past the last byte read into buffer_
    bool eof_ = false;
    bool failed_ = false;
    std::size_t lineNumber_ = 0;
    uint64_t bytesRead_ = 0;
};

}  // namespace cli
