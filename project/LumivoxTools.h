#pragma once

#include <QString>

namespace lumivox {

// S without leading and trailing characters of code 32 or below.
QString TrimBoth(const QString &s);
// True when TrimBoth(s) is not empty.
bool IsNotBlank(const QString &s);
// Decodes the escapes "%" + two upper-case hexadecimal digits of the
// characters " öäüâôûîáóúíàòùìßÄÜÖÂÔÛÎÁÓÚÍÀÒÙÌ#!*<>?%" (their codes in the
// Windows code page, which for these equal Latin-1), in that order; every
// other escape, and escapes with lower-case digits, stay as they are. The
// percent sign comes last, so "%2520" gives "%20" and not a blank.
QString UnescapeURLChars(const QString &s);
// S in double quotes.
QString QuoteString(const QString &s);

} // namespace lumivox
