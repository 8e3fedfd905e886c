#pragma once

#include "core/services/ErrorCounterInt.h"
#include "core/object/InterfaceFactoryInt.h"
#include "core/object/ObjectList.h"

#include <functional>

namespace lumivox {

// An owning list of TError entries.
class TErrorList : public TObjectList {
    LV_CLASS(TErrorList, TObjectList)
public:
    TErrorList() : TObjectList(true) {}
    // Raises when the item is not a TError.
    TError *Items(int index) const;
};

// Sender, the new entry's index in the list of its kind, and its kind.
using TOnErrorNotify = std::function<void(TErrorCounter *sender, int index, TErrorType errorType)>;

// The error counter held by an owner, who frees it with free(); free()
// while interface references are out is refused.
class TErrorCounter : public Implements<TInterfaceImp, IErrorCounter, IGetTErrorCounter> {
    LV_CLASS(TErrorCounter, TInterfaceImp)
public:
    TErrorCounter();
    ~TErrorCounter() override;

    void Clear() override;
    bool HasErrors() override;
    bool HasCriticalErrors() override { return criticalCount_ > 0; }
    bool HasWarnings() override { return warningCount_ > 0; }
    bool HasHints() override { return hintCount_ > 0; }
    std::int32_t GetCount(TErrorType errorType) override;
    TError *AddError(const QString &text, std::int32_t errorNr, TErrorType errorType) override;
    bool GetError(int index, TErrorType errorType, QString &text, std::int32_t &errorNr, TObject *&data) override;
    TErrorCounter *GetTErrorCounter() override { return this; }

    // A hint without error number.
    TError *AddHint(const QString &text) { return AddError(text, -1, etHint); }

    TOnErrorNotify OnCriticalError;
    TOnErrorNotify OnWarning;
    TOnErrorNotify OnHint;
    // Fired after the kind's own event.
    TOnErrorNotify OnError;

protected:
    explicit TErrorCounter(bool counted);

private:
    TErrorList *listOf(TErrorType errorType) const;
    std::int32_t *counterOf(TErrorType errorType);

    // Entries of no kind: kept only so that they are freed with the counter.
    // (Members go in reverse order: hints, warnings, critical, unlisted.)
    OwnedPtr<TErrorList> unlisted_;
    OwnedPtr<TErrorList> critical_;
    OwnedPtr<TErrorList> warnings_;
    OwnedPtr<TErrorList> hints_;
    std::int32_t criticalCount_ = 0;
    std::int32_t warningCount_ = 0;
    std::int32_t hintCount_ = 0;
};

// The counted error counter that the factory hands out: the last release
// destroys it.
class TErrorCounterImp : public TErrorCounter {
    LV_CLASS(TErrorCounterImp, TErrorCounter)
public:
    TErrorCounterImp() : TErrorCounter(true) {}
};

// Makes a new TErrorCounterImp per request.
class TIErrorCounterCreator : public TCreatorOf<TErrorCounterImp> {};

// The entry's text; empty when the entry does not exist.
QString ErrorCounterText(IErrorCounter *counter, int index, TErrorType errorType);
// The entry's error number; -1 when the entry does not exist.
std::int32_t ErrorCounterErrorNr(IErrorCounter *counter, int index, TErrorType errorType);

} // namespace lumivox
