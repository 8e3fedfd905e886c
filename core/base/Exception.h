#pragma once

#include "core/object/Export.h"

#include <QByteArray>
#include <QString>
#include <exception>

namespace lumivox {

// The general exception class: carries a German message from a string table.
class LV_EXPORT Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString &message() const noexcept { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// Raised by as<I>() when an object does not support the interface.
class LV_EXPORT EIntfCastError : public Exception {
public:
    using Exception::Exception;
};

// The class library's invalid type cast (an object of the wrong class).
class LV_EXPORT EInvalidCast : public Exception {
public:
    using Exception::Exception;
};

} // namespace lumivox
