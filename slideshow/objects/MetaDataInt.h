#pragma once

#include "core/object/InterfaceList.h"

#include <QString>

namespace lumivox {

// Looks an item up among an object's metadata.
struct IMetaDataQuery : IInterface {
    static constexpr Guid iid = "{B6F96018-6D22-466C-A91B-CE05DF8D4C52}"_guid;
    // The first item that supports iid; false and no item when none does.
    virtual bool FindItem(const Guid &iid, Ref<IInterface> &item) = 0;
};

// The metadata of an object as a whole.
struct IMetaDataAccess : IInterface {
    static constexpr Guid iid = "{1E9A87BF-7C67-4B0D-ACD4-36355287EA45}"_guid;
    // A new list with the entries of every item that lists its entries.
    virtual void GetEntries(Ref<IInterfaceList> &list) = 0;
    // Reads the items again through the readers; without force only while
    // there are none.
    virtual void Refresh(bool force) = 0;
    virtual bool HasPersistentItems() = 0;
    // The first non-empty text the items give for key and subKey.
    virtual void GetValueText(const QString &key, const QString &subKey, QString &text) = 0;
    virtual void GetValueText2(const QString &key, const QString &subKey, QString &text) = 0;
};

// One metadata item (made by a reader plug-in). Items that are stored also
// implement IInterfaceIdent and IVQFStreamable and are registered in the
// plug-in factory under their identity.
struct IMetaDataItem : IInterface {
    static constexpr Guid iid = "{9E797FD3-39A4-4605-A04F-D975C343B372}"_guid;
    // Its entries, or none.
    virtual Ref<IInterfaceList> GetEntries() = 0;
    // Whether it is to be stored with its object.
    virtual bool GetPersistent() = 0;
    // Whether GetEntries of the metadata lists its entries.
    virtual bool GetListEntries() = 0;
    virtual QString GetValueText(const QString &key, const QString &subKey) = 0;
    virtual QString GetValueText2(const QString &key, const QString &subKey) = 0;
};

// Asked before IMetaDataItem::GetPersistent when an item supports it.
struct IMetaDataPersistence : IInterface {
    static constexpr Guid iid = "{3069D1EE-DAFD-4514-BAEE-2B24C8A6108F}"_guid;
    virtual bool IsPersistent(bool force) = 0;
};

// A reader plug-in that extracts metadata items from a file.
struct IMetaDataReader : IInterface {
    static constexpr Guid iid = "{C52E4C66-9EEA-4D3F-8470-7F0F51F13088}"_guid;
    virtual bool CanRead(const QString &fileName) = 0;
    // Appends the items it reads to items.
    virtual void Read(const QString &text, IInterfaceList *items) = 0;
};

} // namespace lumivox
