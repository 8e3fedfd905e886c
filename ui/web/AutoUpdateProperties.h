#pragma once

#include "core/settings/Properties.h"

#include <functional>

namespace lumivox {

// When the program last asked for updates and how often it asks on its own.
// Dates are days since 1899-12-30 (whole days for a date).
class TAutoUpdateProperties : public TProperties {
    LV_CLASS(TAutoUpdateProperties, TProperties)
public:
    // Three sub-chunks: IntervalDays (4 bytes) and AutoCheck (1 byte);
    // LastCheck (8-byte double); UpdateAvailable (1 byte).
    bool SaveToVQF(TVQFStream *stream) override;
    bool LoadFromVQF(TVQFStream *stream) override;

    double LastCheck = -1; // the day of the last check; -1: never
    std::int32_t IntervalDays = 1; // days between automatic checks
    bool AutoCheck = true;
    bool UpdateAvailable = false; // the last check found an update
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

// Whether an automatic check is due: never checked, or at least
// IntervalDays since the last one.
bool IsDue(const TAutoUpdateProperties &settings);

} // namespace lumivox
