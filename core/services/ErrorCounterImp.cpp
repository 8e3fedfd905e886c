/*
 * Collects errors, warnings and hints in separate lists, counts them and notifies handlers. listOf
 * and counterOf map a type to its list and its counter, and they must cover the same types because
 * AddError and Clear use them as a pair. The two free functions at the end wrap GetError for
 * callers that want a single value and may have no counter.
 */
#include "core/services/ErrorCounterImp.h"

#include "core/base/CoreStrings.h"

namespace lumivox {

TError::~TError()
{
    // An error owns its attached Data object, so the object must not be freed elsewhere as well.
    freeAndNil(Data);
}

TError *TErrorList::Items(int index) const
{
    TObject *obj = GetItem(index);
    // A null entry passes through; an object of another class raises instead of being cast
    // blindly.
    if (obj && !isInstanceOf<TError>(obj)) throw Exception(CoreStrings::InvalidTypeCast);
    return static_cast<TError *>(obj);
}

TErrorCounter::TErrorCounter() : TErrorCounter(false) {}

TErrorCounter::TErrorCounter(bool counted)
    : unlisted_(create<TErrorList>()), critical_(create<TErrorList>()), warnings_(create<TErrorList>()),
      hints_(create<TErrorList>())
{
    setCountedBeforeConstructionEnds(counted);
}

TErrorCounter::~TErrorCounter() = default;

TErrorList *TErrorCounter::listOf(TErrorType errorType) const
{
    switch (errorType) {
    case etCriticalError: return critical_.get();
    case etWarning: return warnings_.get();
    case etHint: return hints_.get();
    default: return nullptr;
    }
}

std::int32_t *TErrorCounter::counterOf(TErrorType errorType)
{
    switch (errorType) {
    case etCriticalError: return &criticalCount_;
    case etWarning: return &warningCount_;
    case etHint: return &hintCount_;
    default: return nullptr;
    }
}

void TErrorCounter::Clear()
{
    // Only the three counted types are reset; unlisted_ is left alone.
    for (TErrorType t : {etCriticalError, etWarning, etHint}) {
        listOf(t)->Clear();
        *counterOf(t) = 0;
    }
}

bool TErrorCounter::HasErrors()
{
    // A single hint is enough: 0 + 0 + 1 gives true.
    return criticalCount_ + warningCount_ + hintCount_ > 0;
}

std::int32_t TErrorCounter::GetCount(TErrorType errorType)
{
    const std::int32_t *count = counterOf(errorType);
    return count ? *count : 0;
}

TError *TErrorCounter::AddError(const QString &text, std::int32_t errorNr, TErrorType errorType)
{
    auto *error = create<TError>(errorNr, text);
    TErrorList *list = listOf(errorType);
    // An error of any other type is kept in unlisted_, so it has an owner, but it is neither
    // counted nor reported to a handler.
    if (!list) {
        unlisted_->Add(error);
        return error;
    }
    // The entry is stored and counted before the handlers run, so they can already read it through
    // GetError with the index they receive. The handler for the type comes first, then the general
    // one.
    const int index = list->Add(error);
    ++*counterOf(errorType);
    const TOnErrorNotify *own = errorType == etCriticalError ? &OnCriticalError
                                : errorType == etWarning     ? &OnWarning
                                                             : &OnHint;
    if (*own) (*own)(this, index, errorType);
    if (OnError) OnError(this, index, errorType);
    return error;
}

bool TErrorCounter::GetError(int index, TErrorType errorType, QString &text, std::int32_t &errorNr, TObject *&data)
{
    text.clear();
    const TErrorList *list = listOf(errorType);
    // On a false result text is empty, but errorNr and data keep what the caller put in them.
    if (!list || index < 0 || index >= list->Count()) return false;
    const TError *error = list->Items(index);
    if (!error) return false;
    text = error->Text;
    errorNr = error->ErrorNr;
    data = error->Data;
    return true;
}

QString ErrorCounterText(IErrorCounter *counter, int index, TErrorType errorType)
{
    QString text;
    // Set beforehand because GetError leaves it untouched on failure.
    std::int32_t errorNr = -1;
    TObject *data = nullptr;
    if (counter) counter->GetError(index, errorType, text, errorNr, data);
    return text;
}

std::int32_t ErrorCounterErrorNr(IErrorCounter *counter, int index, TErrorType errorType)
{
    QString text;
    std::int32_t errorNr = -1;
    TObject *data = nullptr;
    // A null counter, an unknown type and an index out of range all answer -1.
    if (!counter || !counter->GetError(index, errorType, text, errorNr, data)) return -1;
    return errorNr;
}

} // namespace lumivox
