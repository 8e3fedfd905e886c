#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

namespace lumivox {

using TMD5Digest = std::array<std::uint8_t, 16>;

// The MD5 digest (RFC 1321) of length bytes.
void MD5Buffer(const void *data, std::size_t length, TMD5Digest &digest);
// 32 lower-case hexadecimal digits, high nibble first.
QString MD5DigestToHex(const TMD5Digest &digest);
// The digest of the text's UTF-8 bytes, as hexadecimal text.
QString MD5String(const QString &s);

} // namespace lumivox
