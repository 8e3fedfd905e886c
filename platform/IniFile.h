#pragma once

#include "platform/SaveFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringConverter>
#include <cstdint>
#include <optional>
#include <vector>

namespace lumivox {

// Our engine for Windows initialization files ("AutoRun.inf"), following
// the rules of the profile-string functions it stands in for:
// - "[Section]" lines and "Key=Value" lines; section and key names match
//   without regard to case, the first section and key of a name win;
// - names and values are trimmed of blanks and tabs; a value enclosed in a
//   pair of the same quotation mark comes back without them; a value is
//   read up to 2047 characters;
// - writing a key replaces its value in place, or adds the key at the end
//   of its section (the section at the end of the file); every other line,
//   comment and blank line stays as it was.
// The file is read whole (UTF-16 after its byte-order mark, as Windows
// editors write it; else UTF-8 when valid, else Windows-1252) and written
// whole in the encoding it was read in (UTF-8 for a new one) through a
// temporary file that replaces it on success.
class TIniFile {
public:
    // An empty file without name (for LoadFromBytes).
    TIniFile() = default;
    // Reads the named file; a missing file reads as empty. A file that
    // exists but cannot be read also reads as empty and leaves a warning
    // in the log naming the file and why (ReadProblem). With Link::Replace
    // a symbolic link at that name is neither read nor written through: it
    // reads as a missing file and UpdateFile replaces the link (a file of a
    // folder others may write, whose links may lead to anybody's files).
    explicit TIniFile(const QString &fileName, SaveFile::Link link = SaveFile::Link::SaveBehind);

    const QString &FileName() const { return fileName_; }
    // True when the file exists but could not be read (a folder or device,
    // no permission, larger than MaxFileSize); UpdateFile then refuses to
    // replace it.
    bool ReadFailed() const { return readFailed_; }
    // Why the file could not be read (English, for the log); empty when it
    // was read or is missing.
    const QString &ReadProblem() const { return readProblem_; }

    void LoadFromBytes(QByteArrayView bytes);
    QByteArray ToBytes() const;

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    // A value that is no number (see ParseInteger) gives the default.
    std::int32_t ReadInteger(const QString &section, const QString &key, std::int32_t defaultValue) const;
    // Read as an integer; any number but 0 is true.
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;

    // Line breaks in the value are written as blanks: a raw one would end
    // the line and let the rest of the value become keys or sections.
    void WriteString(const QString &section, const QString &key, const QString &value);
    // Decimal, with a minus sign when negative.
    void WriteInteger(const QString &section, const QString &key, std::int32_t value);
    // "1" or "0".
    void WriteBool(const QString &section, const QString &key, bool value);

    // Writes the whole file; false when it cannot be written (the previous
    // file is then unchanged) or when it could not be read before.
    bool UpdateFile();

    // Converts text to a signed 32-bit integer: decimal with an optional
    // sign, hexadecimal after "$", or after "0x"/"0X" when the text has
    // three or more characters. Hexadecimal takes up to 32 bits ("$FFFFFFFF"
    // is -1). False for anything else, for an empty text and on overflow.
    static bool ParseInteger(const QString &text, std::int32_t &value);

    // The longest value a read gives, in characters.
    static constexpr qsizetype MaxValueLength = 2047;
    // The largest file read, in bytes.
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        QString text;
        Kind kind = Kind::Other;
        QString name; // section or key name, trimmed
    };
    static Line parseLine(const QString &text);
    // Index of the first section line of that name; -1 when missing.
    qsizetype findSection(const QString &section) const;
    // Index of the key line inside the section starting at sectionLine.
    qsizetype findKey(qsizetype sectionLine, const QString &key) const;
    qsizetype findValue(const QString &section, const QString &key) const;

    QString fileName_;
    SaveFile::Link link_ = SaveFile::Link::SaveBehind;
    bool readFailed_ = false;
    // The file began with the UTF-8 byte-order mark: written back with it.
    bool hasBom_ = false;
    // Read as UTF-16 after its byte-order mark (the byte order): written
    // back the same way.
    std::optional<QStringConverter::Encoding> utf16_;
    QString readProblem_;
    void failRead(const QString &why);
    QString eol_ = QStringLiteral("\n");
    std::vector<Line> lines_;
};

} // namespace lumivox
