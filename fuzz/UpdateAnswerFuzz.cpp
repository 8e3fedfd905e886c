// Feeds any bytes to the update check as the service's answer (it comes
// over plain HTTP): reading it must end without a crash, a hang or a deep
// recursion, and a download offered must be a text that is not empty.
//
//   UpdateAnswerFuzz corpus/ fuzz/corpus/update_answer
#include "core/object/Units.h"
#include "core/services/ErrorCounterImp.h"
#include "ui/web/Updater.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>

using namespace lumivox;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumivox.*=false"));
    static UnitList units;
    units.append(coreUnits());
    units.initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > (1 << 20)) return 0;
    const QByteArray answer(reinterpret_cast<const char *>(data), qsizetype(size));
    TUpdater updater;
    updater.SetErrorCounter(make<TErrorCounter>());
    bool mandatory = false;
    if (updater.ParseAnswer(answer, mandatory) && updater.DownloadUrl.isEmpty()) std::abort();
    return 0;
}
