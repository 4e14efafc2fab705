// A small INI file in the manner of the platform's profile functions: sections in brackets,
// "key=value" lines, names compared without regard to case, every other line kept on writing.
#pragma once

#include <cstdint>
#include <utility>

#include <QString>

namespace valdeen {

class TIniFile {
public:
    explicit TIniFile(QString path) : path_(std::move(path)) {}

    const QString& FileName() const { return path_; }

    // The value of `key` in `section`, or `fallback` when the file, section or key is missing.
    QString ReadString(const QString& section, const QString& key, const QString& fallback) const;
    // The value as an integer ("0x" marks hexadecimal); `fallback` when missing or not an integer.
    int32_t ReadInteger(const QString& section, const QString& key, int32_t fallback) const;
    // An integer value, non-zero meaning true.
    bool ReadBool(const QString& section, const QString& key, bool fallback) const;

    // Sets `key` in `section`, creating the file and the section as needed. Raises
    // EIniFileException "Unable to write to <file>" when the file cannot be written, and
    // without touching it when it exists but cannot be read.
    void WriteString(const QString& section, const QString& key, const QString& value);
    // Writes "1" or "0".
    void WriteBool(const QString& section, const QString& key, bool value);

private:
    QString path_;
};

}  // namespace valdeen
