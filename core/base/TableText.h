#pragma once

#include <QByteArrayView>
#include <QString>

namespace lumivox {

// A text of a string table, ready as a QString. It also converts to its
// UTF-8 bytes, so code that still hands a table entry to QString::fromUtf8
// keeps working; utf8() serves printf-style formats.
class TableText : public QString {
public:
    explicit TableText(const char *utf8) : QString(QString::fromUtf8(utf8)), utf8_(utf8) {}
    const char *utf8() const { return utf8_; }
    operator QByteArrayView() const { return QByteArrayView(utf8_); }

private:
    const char *utf8_;
};

} // namespace lumivox
