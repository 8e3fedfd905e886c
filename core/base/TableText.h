#pragma once

#include <QCoreApplication>
#include <QString>

#include <utility>

namespace lumivox {

// A text of a string table. With a context it is a German source text of
// Qt's translation system and reads in the program's current language each
// time it is used (no text outlives a language switch); without one it stays
// as written (host, file and folder names, formats). It converts to QString
// and offers arg(), so call sites use it as they would a QString; utf8()
// gives the bytes as written, for printf-style formats.
class TableText {
public:
    explicit TableText(const char *utf8) : utf8_(utf8) {}
    TableText(const char *context, const char *utf8) : context_(context), utf8_(utf8) {}

    QString text() const
    {
        return context_ ? QCoreApplication::translate(context_, utf8_) : QString::fromUtf8(utf8_);
    }
    operator QString() const { return text(); }

    template <typename... Args>
    QString arg(Args &&...args) const
    {
        return text().arg(std::forward<Args>(args)...);
    }

    const char *context() const { return context_; }
    const char *utf8() const { return utf8_; }

private:
    const char *context_ = nullptr;
    const char *utf8_;
};

} // namespace lumivox
