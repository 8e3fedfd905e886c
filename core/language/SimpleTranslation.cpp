/*
 * Reads language text files of "key=value" lines and looks values up in them. LoadFile, AddFile
 * and SetLines fill the list of lines; LoadSection fills the section list, either from a file of
 * its own or by cutting a bracketed section out of the lines, which must then be loaded first.
 * GetText searches whichever list the caller passes. The object owns both lists, so a pointer from
 * Lines() or Section() lasts only until that list is replaced or reset.
 */
#include "core/language/SimpleTranslation.h"

#include "core/language/LanguageAccess.h"
#include "platform/AnsiText.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace lumivox {

namespace {
bool isFile(const QString &name)
{
    const QFileInfo info(name);
    return info.exists() && !info.isDir();
}

QString decodeText(const QByteArray &bytes)
{
    // FF FE marks little-endian and FE FF big-endian UTF-16. The mark is cut off before decoding
    // so that it cannot end up in the first key.
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return decoder.decode(QByteArrayView(bytes).sliced(2));
    }
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    return DecodeAnsiText(bytes);
}
} // namespace

bool TSimpleTranslation::LoadTextFile(const QString &fileName, TStringList &list)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    // list is filled only after the whole file was read without error, so a failed call leaves its
    // contents alone.
    if (file.error() != QFileDevice::NoError) return false;
    list.SetText(decodeText(bytes));
    return true;
}

void TSimpleTranslation::GetText(const TStringList *list, const QString &name, const QString &defaultValue,
                                 QString &value)
{
    // value is cleared before name and defaultValue are read, so it must not be the same object as
    // either.
    value.clear();
    if (list) {
        for (int i = 0; i < list->Count(); ++i) {
            const QString line = list->Get(i);
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq < 0) continue;
            // Only the first "=" separates: "a=b=c" has the name "a" and the value "b=c".
            if (list->CompareStrings(line.left(eq), name) == 0) {
                value = line.mid(eq + 1);
                // The first match ends the search even when its value is empty; the default then
                // applies, not a later line with the same name.
                break;
            }
        }
    }
    if (value.isEmpty()) value = defaultValue;
}

void TSimpleTranslation::StripComment(const QString &line, QString &result)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    // A comma starts a comment only before the "=": "Ok,button=Yes, go" becomes "Ok=Yes, go",
    // while a comma in the value stays.
    if (eq >= 0 && comma >= 0 && comma < eq) {
        result = line.left(comma) + line.mid(eq);
        return;
    }
    result = line;
}

void TSimpleTranslation::SplitLine(const QString &line, QString &key, QString &value, QString &comment)
{
    key.clear();
    value.clear();
    comment.clear();
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) {
        key = line;
        return;
    }
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    if (comma >= 0 && comma < eq) {
        key = line.left(comma);
        // In "Ok,button=Yes" the comma is at 2 and the "=" at 9, so 6 characters from position 3
        // give "button".
        comment = line.mid(comma + 1, eq - comma - 1);
    } else {
        key = line.left(eq);
    }
    value = line.mid(eq + 1);
}

void TSimpleTranslation::SetLines(TStringList *list, bool copy)
{
    // The old lists go only at the end: list may be one of them.
    std::unique_ptr<TStringList> oldLines = std::move(lines_);
    std::unique_ptr<TStringList> oldSection = std::move(section_);
    // The section is dropped along with the lines, and a null list leaves the object with neither.
    if (!list) return;
    if (copy) {
        lines_ = std::make_unique<TStringList>();
        lines_->Assign(*list);
    } else if (list == oldLines.get()) {
        // The list already has an owner here, so ownership moves back; a second unique_ptr on the
        // same pointer would free it twice.
        lines_ = std::move(oldLines);
    } else if (list == oldSection.get()) {
        lines_ = std::move(oldSection);
    } else {
        lines_.reset(list);
    }
}

QString TSimpleTranslation::findFile(const QString &fileName, bool localized, bool inLangFolder) const
{
    if (!localized) return isFile(fileName) ? fileName : QString();
    const Ref<ILanguageAccess> access = GetLanguageAccess();
    if (!access) return {};
    QString name;
    // With langBeforeExt false the abbreviation goes last, as in "name.txt.DEU".
    access->FindLocalizedFileName(fileName, inLangFolder, false, name);
    return name;
}

bool TSimpleTranslation::LoadSection(const QString &fileName, bool localized, bool stripComments, bool useFile)
{
    // Dropped first, so Section() is null after every false result.
    section_.reset();
    const QString sectionFile = useFile ? findFile(fileName, localized, false) : QString();
    if (!sectionFile.isEmpty()) {
        auto section = std::make_unique<TStringList>();
        // A section file that exists but cannot be read ends the load; the lines are not tried in
        // its place.
        if (!LoadTextFile(sectionFile, *section)) return false;
        // Only a section from its own file is sorted, and stripComments has no effect on it; one
        // cut from the lines keeps their order.
        section->Sort();
        section_ = std::move(section);
        return true;
    }
    if (!lines_) return false;
    // The header carries the name without its folder: "/p/main.txt" looks for "[main.txt]".
    const QString header = QLatin1Char('[') + QFileInfo(fileName).fileName() + QLatin1Char(']');
    const int start = lines_->IndexOf(header);
    if (start < 0) return false;
    auto section = std::make_unique<TStringList>();
    for (int i = start + 1; i < lines_->Count(); ++i) {
        const QString line = lines_->Get(i);
        if (line.startsWith(QLatin1Char('['))) break;
        if (line.isEmpty()) continue;
        if (stripComments) {
            QString stripped;
            StripComment(line, stripped);
            section->Add(stripped);
        } else {
            section->Add(line);
        }
    }
    // A section without entries counts as not found.
    if (section->Count() == 0) return false;
    section_ = std::move(section);
    return true;
}

bool TSimpleTranslation::LoadFile(const QString &fileName, bool localized, bool inLangFolder)
{
    // After a failure Lines() is null, not the previous file's; a loaded section is not touched.
    lines_.reset();
    const QString name = findFile(fileName, localized, inLangFolder);
    if (name.isEmpty()) return false;
    auto lines = std::make_unique<TStringList>();
    if (!LoadTextFile(name, *lines)) return false;
    lines_ = std::move(lines);
    return true;
}

bool TSimpleTranslation::AddFile(const QString &fileName, bool localized, bool inLangFolder)
{
    // Loading into a second object keeps the present lines intact when the file cannot be loaded.
    TSimpleTranslation other;
    if (!other.LoadFile(fileName, localized, inLangFolder)) return false;
    if (!lines_) lines_ = std::make_unique<TStringList>();
    lines_->AddStrings(*other.Lines());
    return true;
}

TSimpleTranslation &SimpleTranslation()
{
    static TSimpleTranslation instance;
    return instance;
}

} // namespace lumivox
