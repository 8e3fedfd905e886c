#pragma once

#include "core/settings/Properties.h"

#include <QString>
#include <functional>

namespace lumivox {

// When the program last asked for updates and how often it asks on its own.
// Dates are days since 1899-12-30 (whole days for a date).
class TAutoUpdateProperties : public TProperties {
    LV_CLASS(TAutoUpdateProperties, TProperties)
public:
    // Three sub-chunks: IntervalDays (4 bytes) and AutoCheck (1 byte);
    // LastCheck (8-byte double); UpdateAvailable (1 byte). A known update
    // whose finder is recorded adds a fourth: UpdateFoundBy (a string).
    // Readers that know three sub-chunks skip it; without it the finder
    // reads as unknown.
    bool SaveToVQF(TVQFStream *stream) override;
    bool LoadFromVQF(TVQFStream *stream) override;

    // The outcome of a check by the running program: the flag, and the
    // running version as the one that found the update.
    void SetUpdateAvailable(bool available);
    // The settings are shared by every 2.x version: a known update found by
    // an older version than the running one was installed meanwhile (the
    // update is newer than its finder, the running program is newer than
    // the finder), so the flag is cleared. An unknown finder keeps it.
    // Answers whether the flag was cleared.
    bool ForgetInstalledUpdate();

    double LastCheck = -1; // the day of the last check; -1: never
    std::int32_t IntervalDays = 1; // days between automatic checks
    bool AutoCheck = true;
    bool UpdateAvailable = false; // the last check found an update
    QString UpdateFoundBy; // the full version whose check found it; empty: unknown
};

// The program's auto-update settings: with the settings page "Autom. Update".
class TVelmorinAutoUpdateProperties : public TAutoUpdateProperties {
    LV_CLASS(TVelmorinAutoUpdateProperties, TAutoUpdateProperties)
public:
    TPropertyEditorFrameClassList EditorFrameClasses() override;
};

// Today as days since 1899-12-30 (local time), or what a test's clock says.
double TodayAsDays();
// Replaces the clock of TodayAsDays (for tests); an empty one restores it.
void SetTodayHook(std::function<double()> hook);

// Whether an automatic check is due: never checked, at least IntervalDays
// since the last one, or a last check dated after today (a clock that was
// set wrong would otherwise stop the checks for good).
bool IsDue(const TAutoUpdateProperties &settings);

} // namespace lumivox
