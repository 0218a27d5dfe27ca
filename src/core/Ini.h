#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <vector>

namespace tceto {

// An INI file read and written the way the Windows profile functions do it, which is what the
// settings files of the accounting product are written for: section and key names match without
// regard to case, a value is the text after the first "=" with the blanks around it removed (and
// then a pair of enclosing single or double quotes), the first occurrence of a key wins, and
// there are no escape characters (a backslash in a Windows path stays a backslash). A file that is
// well-formed UTF-8 (as a Linux editor saves it) is read and written back as UTF-8, any other as
// Windows-1252, which new files use. A missing or unreadable file reads as empty.
class IniFile {
  public:
    // Reads the file at once; later reads do not look at the disk again.
    explicit IniFile(QString path);
    // An INI held in memory (no file behind it; write() then fails).
    static IniFile fromBytes(const QByteArray& bytes);

    const QString& path() const { return path_; }

    bool hasSection(QStringView section) const;
    bool hasKey(QStringView section, QStringView key) const;
    QString readString(QStringView section, QStringView key,
                       const QString& defaultValue = {}) const;

    // Sets a key in memory: its first occurrence is rewritten in place, a missing key is added at
    // the end of its section, a missing section at the end of the file. Every other line stays
    // as it was. A line break in the value would start a new line of the file, so each one
    // becomes a blank. A value with blanks around it or in quotes of its own is written in
    // double quotes, so that it reads back as given.
    void setString(QStringView section, QStringView key, const QString& value);
    // Removes the key's first occurrence in memory (the profile functions' write of a null
    // value); false when there was none.
    bool removeKey(QStringView section, QStringView key);
    // Writes the file as a whole (through a temporary file, so a failed write leaves the old one
    // intact). False when it cannot be written.
    [[nodiscard]] bool save() const;
    // setString followed by save, as the profile functions do it.
    [[nodiscard]] bool writeString(QStringView section, QStringView key, const QString& value);

    QByteArray toBytes() const;

  private:
    struct Line {
        QString text;
        QByteArray ending;  // "\r\n", "\n", "\r" or "" for the last line
    };
    IniFile() = default;
    void parse(const QByteArray& bytes);
    // Index of the line holding the key, or -1; also reports where a new key of that section
    // would go (-1 when the section is missing).
    int findKey(QStringView section, QStringView key, int* insertAt = nullptr) const;

    QString path_;
    std::vector<Line> lines_;
    bool utf8_ = false;
    bool bom_ = false;
};

}  // namespace tceto
