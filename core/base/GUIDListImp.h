/*
 * Implements the GUID list over a vector whose size is the count, so there is no second counter to
 * keep in step. The duplicate rule is plain state that may change between calls and is read only
 * when a GUID is added or inserted. Equal GUIDs can therefore be present under any rule, and
 * IndexOf answers the first of them.
 */
#pragma once

#include "core/base/GUIDListInt.h"
#include "core/object/InterfaceFactoryInt.h"

#include <vector>

namespace lumivox {

class TGUIDList : public Implements<TInterfaceImp, IGUIDList> {
    LV_CLASS(TGUIDList, TInterfaceImp)
public:
    void Clear() override { items_.clear(); }
    std::int32_t Add(const Guid &guid) override;
    void Delete(std::int32_t index) override;
    std::int32_t IndexOf(const Guid &guid) override;
    void Insert(std::int32_t index, const Guid &guid) override;
    std::int32_t GetCount() override { return std::int32_t(items_.size()); }
    std::uint8_t GetDuplicates() override { return duplicates_; }
    void SetDuplicates(std::uint8_t value) override { duplicates_ = value; }
    Guid Get(std::int32_t index) override;
    void Put(std::int32_t index, const Guid &guid) override;

    // CompareGUIDs of two elements.
    int CompareItems(std::int32_t index1, std::int32_t index2);

private:
    // False when the GUID must not go in; raises for the error rule.
    bool admits(const Guid &guid, std::int32_t &existing);
    // Raises unless index lies in 0 to limit, both ends included.
    void checkIndex(std::int32_t index, std::int32_t limit) const;

    std::vector<Guid> items_;
    std::uint8_t duplicates_ = GUIDListDuplicates::Accept;
};

class TIGUIDListCreator : public TCreatorOf<TGUIDList> {};

} // namespace lumivox
