#pragma once

#include "core/object/Interface.h"
#include "core/object/Object.h"

#include <QString>
#include <cstdint>

namespace lumivox {

enum TErrorType : std::uint8_t { etNone = 0, etCriticalError = 1, etWarning = 2, etHint = 3 };

// One recorded problem. Data is an optional attached object owned by the entry.
class TError : public TObject {
    LV_CLASS(TError, TObject)
public:
    TError() = default;
    TError(std::int32_t errorNr, QString text) : ErrorNr(errorNr), Text(std::move(text)) {}
    ~TError() override;

    std::int32_t ErrorNr = -1;
    QString Text;
    TObject *Data = nullptr;
};

// Collects critical errors, warnings and hints of a long operation.
struct IErrorCounter : IInterface {
    static constexpr Guid iid = "{D44100A6-7FCC-4893-9ABF-E85789CA0BEC}"_guid;
    // Empties every kind; fires no event.
    virtual void Clear() = 0;
    virtual bool HasErrors() = 0;
    virtual bool HasCriticalErrors() = 0;
    virtual bool HasWarnings() = 0;
    virtual bool HasHints() = 0;
    // 0 for etNone and any other value.
    virtual std::int32_t GetCount(TErrorType errorType) = 0;
    // Appends a new entry to the list of its kind and answers it. An entry
    // of etNone (or any other kind) is kept by the counter but listed
    // nowhere, counted nowhere and announced to nobody.
    virtual TError *AddError(const QString &text, std::int32_t errorNr, TErrorType errorType) = 0;
    // Reads the index-th entry of a kind. Text is emptied first; on false
    // errorNr and data are left as they were.
    virtual bool GetError(int index, TErrorType errorType, QString &text, std::int32_t &errorNr, TObject *&data) = 0;
};

class TErrorCounter;

struct IGetTErrorCounter : IInterface {
    static constexpr Guid iid = "{1A1EAC39-2B5D-4F00-BEA9-DA7AA3D1F6F7}"_guid;
    virtual TErrorCounter *GetTErrorCounter() = 0;
};

} // namespace lumivox
