#pragma once

#include <span>
#include <vector>

namespace lumivox {

// One unit's initialisation and finalisation. Registrations happen here,
// never in C++ static initialisers, so their order is the list's order.
struct UnitEntry {
    const char *name;
    void (*initialize)();
    void (*finalize)();
};

// A program's units in link order: initialised in order, finalised in
// reverse (only those whose initialisation ran).
class UnitList {
public:
    UnitList() = default;
    void append(std::span<const UnitEntry> units);
    void initialize();
    // Never throws: a failing finalisation is logged and skipped.
    void finalize();
    ~UnitList() { finalize(); }

private:
    std::vector<UnitEntry> units_;
    std::size_t initialized_ = 0;
};

// The units of the object model and services, in link order.
std::span<const UnitEntry> coreUnits();

} // namespace lumivox
