#include "ini_file.h"

#include <optional>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include "errors.h"

namespace valdeen {

namespace {

std::optional<QStringList> ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

// The section name when `line` is a section header.
std::optional<QString> SectionOf(const QString& line) {
    const QString trimmed = line.trimmed();
    if (trimmed.size() < 2 || trimmed.front() != u'[' || trimmed.back() != u']') return std::nullopt;
    return trimmed.mid(1, trimmed.size() - 2).trimmed();
}

// The key of a "key=value" line.
std::optional<QString> KeyOf(const QString& line) {
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) return std::nullopt;
    return line.left(eq).trimmed();
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& fallback) const {
    const auto lines = ReadLines(path_);
    if (!lines) return fallback;
    bool inSection = false;
    for (const QString& line : *lines) {
        if (const auto name = SectionOf(line)) {
            inSection = SameName(*name, section);
        } else if (inSection) {
            const auto name = KeyOf(line);
            if (name && SameName(*name, key)) return line.mid(line.indexOf(u'=') + 1).trimmed();
        }
    }
    return fallback;
}

int32_t TIniFile::ReadInteger(const QString& section, const QString& key, int32_t fallback) const {
    QString text = ReadString(section, key, QString());
    if (text.size() > 2 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')) text = u'$' + text.mid(2);
    return StrToIntDef(text, fallback);
}

bool TIniFile::ReadBool(const QString& section, const QString& key, bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void TIniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    std::optional<QStringList> read = ReadLines(path_);
    // A file that is there but cannot be read may hold anything: writing would replace it with
    // this one key, so it is left as it is.
    if (!read && QFileInfo::exists(path_))
        throw EIniFileException(QStringLiteral("无法读取 %1，不能记录首次启动；该文件保持原样。").arg(path_));
    QStringList lines = read.value_or(QStringList());
    const QString entry = key + u'=' + value;
    qsizetype sectionAt = -1;
    qsizetype insertAt = -1;
    bool written = false;
    for (qsizetype i = 0; i < lines.size() && !written; ++i) {
        if (const auto name = SectionOf(lines[i])) {
            if (sectionAt >= 0) break;  // end of our section
            if (SameName(*name, section)) sectionAt = insertAt = i + 1;
        } else if (sectionAt >= 0) {
            const auto name = KeyOf(lines[i]);
            if (name && SameName(*name, key)) {
                lines[i] = entry;
                written = true;
            } else if (!lines[i].trimmed().isEmpty()) {
                insertAt = i + 1;
            }
        }
    }
    if (!written) {
        if (sectionAt < 0) {
            lines << u'[' + section + u']' << entry;
        } else {
            lines.insert(insertAt, entry);
        }
    }

    // Written to a temporary file and renamed over the old one, so that a failure never leaves
    // half a file behind.
    QSaveFile file(path_);
    if (file.open(QIODevice::WriteOnly)) {
        file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        if (file.commit()) return;
    }
    throw EIniFileException(QStringLiteral("Unable to write to %1").arg(path_));
}

void TIniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

}  // namespace valdeen
