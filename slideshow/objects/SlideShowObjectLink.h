#pragma once

#include "core/object/ObjectList.h"

#include <cstdint>

namespace lumivox {

// A link between objects of a show; what its fields denote is up to the
// code that makes links.
class TSlideShowObjectLink : public TObject {
    LV_CLASS(TSlideShowObjectLink, TObject)
public:
    std::int32_t SortKey = -1;
    std::intptr_t LinkData = 0;
};

// The links of a show, sorted by SortKey; owns its links. Links are neither
// stored with the show nor copied with it.
class TSlideShowObjectLinkList : public TObjectList {
    LV_CLASS(TSlideShowObjectLinkList, TObjectList)
public:
    TSlideShowObjectLinkList() : TObjectList(true) {}
    explicit TSlideShowObjectLinkList(TObject *show) : TObjectList(true), Show(show) {}
    ~TSlideShowObjectLinkList() override;

    // The order of two links: the difference of their keys.
    virtual int Compare(const TSlideShowObjectLink *a, const TSlideShowObjectLink *b) const;
    virtual int Add(TSlideShowObjectLink *link) { return TObjectList::Add(link); }
    virtual void Insert(int index, TSlideShowObjectLink *link) { TObjectList::Insert(index, link); }
    virtual TSlideShowObjectLink *First() const;
    virtual TSlideShowObjectLink *Last() const;
    virtual int Remove(TSlideShowObjectLink *link) { return TObjectList::Remove(link); }
    // Clears, then appends a copy of every link of source.
    virtual void Assign(const TSlideShowObjectLinkList *source);
    // Orders the links by Compare, keeping the order of equal keys.
    void Sort();

    TSlideShowObjectLink *Items(int index) const { return itemAs<TSlideShowObjectLink>(index); }

    TObject *Show = nullptr; // not owned
};

} // namespace lumivox
