#pragma once

#include "core/base/StringList.h"

#include <QString>
#include <memory>

namespace lumivox {

// A small reader of language text files: lines "key=value" (or
// "key,comment=value"), grouped in sections that begin with "[name]".
// Files are read as UTF-16 or UTF-8 when they carry a byte-order mark,
// else as UTF-8 when valid, else as Windows-1252.
class TSimpleTranslation {
public:
    TSimpleTranslation() = default;
    virtual ~TSimpleTranslation() = default;
    TSimpleTranslation(const TSimpleTranslation &) = delete;
    TSimpleTranslation &operator=(const TSimpleTranslation &) = delete;

    // The value of the first line of list named name (compared as the list
    // compares); defaultValue when there is none or it is empty.
    virtual void GetText(const TStringList *list, const QString &name, const QString &defaultValue, QString &value);
    // "key,comment=value" becomes "key=value"; any other line stays.
    virtual void StripComment(const QString &line, QString &result);
    virtual void SplitLine(const QString &line, QString &key, QString &value, QString &comment);
    // copy: Lines becomes a copy of list; else Lines takes list over.
    virtual void SetLines(TStringList *list, bool copy);
    virtual bool LoadSection(const QString &fileName, bool localized, bool stripComments, bool useFile);
    // Without a language access a localized load answers false.
    virtual bool LoadFile(const QString &fileName, bool localized, bool inLangFolder);
    virtual bool AddFile(const QString &fileName, bool localized, bool inLangFolder);

    TStringList *Lines() const { return lines_.get(); }
    TStringList *Section() const { return section_.get(); }

    // Reads a text file into list; false when it cannot be read.
    static bool LoadTextFile(const QString &fileName, TStringList &list);

private:
    QString findFile(const QString &fileName, bool localized, bool inLangFolder) const;

    std::unique_ptr<TStringList> lines_;
    std::unique_ptr<TStringList> section_;
};

// The process-wide instance.
TSimpleTranslation &SimpleTranslation();

} // namespace lumivox
