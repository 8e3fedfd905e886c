#pragma once

#include "core/object/Interface.h"

namespace lumivox {

// The interface side of an object that its owner frees (a form, a control,
// an image list owned by its Qt parent): references neither keep it alive
// nor free it, as with the components of the original design. Use it as the
// base of Implements<TComponentInterface, I...>.
class TComponentInterface : public IInterface {
public:
    HResult queryInterface(const Guid &iid, void **obj) override
    {
        if (iid == IInterface::iid) {
            *obj = identity();
            return S_OK;
        }
        *obj = nullptr;
        return E_NOINTERFACE;
    }
    // -1: the count is not kept.
    std::int32_t addRef() override { return -1; }
    std::int32_t release() override { return -1; }

    IInterface *identity() { return static_cast<IInterface *>(this); }
    static bool declaresInterface(const Guid &iid) { return iid == IInterface::iid; }

protected:
    TComponentInterface() = default;
    ~TComponentInterface() = default;
};

} // namespace lumivox
