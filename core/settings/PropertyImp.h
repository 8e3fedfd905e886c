#pragma once

#include "core/settings/PropertyInt.h"
#include "core/object/SwitchableReference.h"

namespace lumivox {

// The base of property values: counted by default, with a change notifier
// of its own from the interface factory.
class TCustomProperty
    : public Implements<TSwitchableReference, IProperty, Via<IProperty, IVQFStreamable>, IPropertyID,
                        IPropertyStringList, IPropertyExtension, IPropertyNotify> {
    LV_CLASS(TCustomProperty, TSwitchableReference)
public:
    TCustomProperty();
    bool DefaultCounted() override { return true; }

    bool LoadFromStream(IVQFStream *stream) override;
    bool SaveToStream(IVQFStream *stream) override;
    void Assign(IVQFStreamable *source) override;
    // A new object of this class with this object's stored state.
    Ref<IProperty> Clone() override;
    Ref<IGUIDList> GetGUIDList() override;
    void Changed() override;
    void ChangedWith(std::int32_t event, IInterface *data) override;
    Ref<IInterface> GetStringList() override { return {}; }
    void PutStringList() override {}
    void Extension() override {}
    // Classes kept in lists by identity override it; the base raises
    // "Abstrakter Fehler".
    Guid GetID() override;
    void SetID(const Guid &) override {}
    void ResetToDefaults() override;
    Ref<IChangeNotifier> GetChangeNotifier() override { return ChangeNotifier; }

    const Ref<IChangeNotifier> ChangeNotifier;

private:
    // A new object of this object's class, handed out counted.
    Ref<TCustomProperty> newOfSameClass() const;
};

// What a TProperty stores ahead of its data.
class TPropertyHeader : public TObject {
    LV_CLASS(TPropertyHeader, TObject)
public:
    std::int32_t Version = 0;
};

// A property value stored as a header sub-chunk (its version) and its data.
class TProperty : public TCustomProperty {
    LV_CLASS(TProperty, TCustomProperty)
public:
    bool LoadFromStream(IVQFStream *stream) override;
    bool SaveToStream(IVQFStream *stream) override;

protected:
    // The header class to create; subclasses may supply a larger one.
    virtual const MetaClass &HeaderClass() const { return TPropertyHeader::staticClass(); }
    virtual std::int32_t Version() const { return 0; }
    virtual void FillHeader(TPropertyHeader &header) { header.Version = Version(); }
    // False when the header cannot be read or written (nothing raises).
    virtual bool ReadHeader(IVQFStream *stream, TPropertyHeader &header);
    virtual bool WriteHeader(IVQFStream *stream, TPropertyHeader &header);
    // The data; ReadData sees the stored version in the header. Exceptions
    // propagate unless the class catches them.
    virtual bool ReadData(IVQFStream *, TPropertyHeader &) { return true; }
    virtual bool WriteData(IVQFStream *, TPropertyHeader &) { return true; }
};

// A property value created and freed by an owning object.
class TObjectProperty : public TProperty {
    LV_CLASS(TObjectProperty, TProperty)
public:
    bool DefaultCounted() override { return false; }
};

} // namespace lumivox
