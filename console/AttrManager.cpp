/*
 * Finds the slot holding a font's colours and typeface, or fills one, and keeps the lookups in
 * step with the slots. InternScanning tries the remembered_ entry, then firstSlot_, and last fills
 * a slot from AllocSlot through SetSlot. SetSlot takes the old attribute out of the index and puts
 * the new one in; attributes changed in place need Reindex instead.
 */
#include "console/AttrManager.h"

int TAttrManager::InternScanning(const TFixedFont& font) {
    const Key key = KeyOf(font);
    Remembered& remembered = Place(remembered_, key);
    if (remembered.index >= 0 && remembered.key == key) {
        const TAttr* attr = GetAttr(remembered.index);
        if (attr != nullptr && Same(*attr, font)) {
            lastIndex_ = remembered.index;
            lastAttr_ = GetAttr(lastIndex_);
            return lastIndex_;
        }
    }
    const auto found = firstSlot_.find(key);
    if (found != firstSlot_.end() && Same(*GetAttr(found->second.first), font)) {
        lastIndex_ = found->second.first;
        lastAttr_ = GetAttr(lastIndex_);
        remembered = {key, lastIndex_};
        return lastIndex_;
    }
    // AllocSlot does not grow the table: with no slot free, a second call before SetSlot would
    // give the same index.
    const int index = AllocSlot();
    SetSlot(index, std::make_unique<TAttr>(font));
    return index;
}

void TAttrManager::Indexed(int index, const TAttr* attr) {
    if (attr == nullptr)
        return;
    // The new slot may lie before the remembered one: with 5 remembered and 2 added, first becomes
    // 2.
    Forget(KeyOf(*attr));
    const auto [it, added] = firstSlot_.try_emplace(KeyOf(*attr), Slots{index, 1});
    if (added)
        return;
    ++it->second.count;
    it->second.first = std::min(it->second.first, index);
}

// The slot leaves the index; another live slot of the same combination, if any, takes its place.
void TAttrManager::Unindexed(int index, const TAttr& attr) {
    const Key key = KeyOf(attr);
    Forget(key);
    const auto it = firstSlot_.find(key);
    if (it == firstSlot_.end())
        return;
    if (--it->second.count == 0) {
        firstSlot_.erase(it);
        return;
    }
    if (it->second.first != index)
        return;
    // first is the lowest slot, so the next lies above it: when 2 and 5 match and 2 leaves, the
    // scan starts at 3 and finds 5.
    for (int i = index + 1; i < SlotCount(); ++i) {
        const TAttr* other = GetAttr(i);
        if (other != nullptr && KeyOf(*other) == key) {
            it->second.first = i;
            return;
        }
    }
}

void TAttrManager::Reindex() {
    // The old keys cannot be worked out from the changed attributes, so both lookups are built
    // anew.
    firstSlot_.clear();
    remembered_.fill({});
    for (int i = 0; i < SlotCount(); ++i)
        Indexed(i, GetAttr(i));
}

void TAttrManager::Clear() {
    firstSlot_.clear();
    remembered_.fill({});
    slots_.clear();
    lastIndex_ = 0;
    lastAttr_ = nullptr;
    freeHead_ = -1;
}

int TAttrManager::AllocSlot() {
    if (freeHead_ >= 0) {
        const int index = freeHead_;
        freeHead_ = slots_[static_cast<std::size_t>(index)].nextFree;
        return index;
    }
    return SlotCount();
}

void TAttrManager::FreeSlot(int index) {
    slots_[static_cast<std::size_t>(index)].nextFree = freeHead_;
    freeHead_ = index;
}

void TAttrManager::SetSlot(int index, std::unique_ptr<TAttr> attr) {
    TAttr* stored = attr.get();
    if (index < SlotCount()) {
        if (const TAttr* old = GetAttr(index))
            Unindexed(index, *old);
    }
    Indexed(index, stored);
    if (attr) {
        if (index == SlotCount())
            slots_.push_back({std::move(attr), -1});
        else
            slots_[static_cast<std::size_t>(index)].attr = std::move(attr);
    } else {
        slots_[static_cast<std::size_t>(index)].attr.reset();
        FreeSlot(index);
    }
    // A null attr clears lastAttr_ here, so that Intern does not compare with a freed attribute.
    lastIndex_ = index;
    lastAttr_ = stored;
}
