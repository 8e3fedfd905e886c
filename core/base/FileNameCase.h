#pragma once

#include <QString>

namespace lumivox {

// Names that come from settings files or from the Windows design meet
// case-sensitive file systems here: each element of relativePath (separated
// by "/") is taken as written when such an entry exists in its folder, else
// as the one entry of that folder whose name matches without regard to
// case. Answers folder + the resolved path; where no single entry matches,
// the rest of the path is kept as written (and names nothing that exists).
QString ResolveFileNameCase(const QString &folder, const QString &relativePath);

} // namespace lumivox
