#include "line_reader.h"

#include <cstring>

namespace cli {

namespace {
constexpr std::size_t kChunk = 64 * 1024;
}

LineReader::LineReader(std::istream& in, std::size_t limit) : in_(in), limit_(limit), buffer_(kChunk) {}

bool LineReader::Refill() {
    if (eof_ || failed_) return false;
    if (start_ > 0) {  // keep the unconsumed tail at the front
        std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() + kChunk);
    in_.read(buffer_.data() + end_, static_cast<std::streamsize>(buffer_.size() - end_));
    const auto got = static_cast<std::size_t>(in_.gcount());
    end_ += got;
    if (in_.bad()) {
        failed_ = true;
    } else if (!in_) {
        eof_ = true;
    }
    return got > 0;
}

LineReader::Result LineReader::Next(std::string& line) {
    bool tooLong = false;
    std::size_t scanned = 0;  // bytes of the current line already searched for a line break
    for (;;) {
        const char* begin = buffer_.data() + start_;
        const auto* lf = static_cast<const char*>(std::memchr(begin + scanned, '\n', end_ - start_ - scanned));
        const bool complete = lf != nullptr;
        std::size_t length = complete ? static_cast<std::size_t>(lf - begin) : end_ - start_;
        if (!complete && !tooLong && length > limit_ + 1) tooLong = true;  // + 1 for a CR before the LF
        if (tooLong && !complete) {
            // Drop what is held of the line; only its end is still needed.
            bytesRead_ += length;
            start_ = end_;
            scanned = 0;
            if (!Refill()) break;
            continue;
        }
        if (complete || eof_ || failed_) {
            if (!complete && length == 0) break;  // nothing left
            bytesRead_ += length + (complete ? 1 : 0);
            start_ += length + (complete ? 1 : 0);
            if (length > 0 && begin[length - 1] == '\r') --length;
            ++lineNumber_;
            if (tooLong || length > limit_) return Result::TooLong;
            line.assign(begin, length);
            return Result::Line;
        }
        scanned = length;
        if (!Refill()) {
            if (failed_) break;
            scanned = end_ - start_;  // at the end: the loop hands out the last, unterminated line
        }
    }
    if (tooLong) {  // the input ended inside the long line
        ++lineNumber_;
        return failed_ ? Result::Failed : Result::TooLong;
    }
    return failed_ ? Result::Failed : Result::End;
}

}  // namespace cli
