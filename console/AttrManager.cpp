#include "console/AttrManager.h"

int TAttrManager::InternScanning(const TFixedFont& font) {
    for (int i = 0; i < SlotCount(); ++i) {
        TAttr* attr = GetAttr(i);
        if (attr != nullptr && Same(*attr, font)) {
            lastAttr_ = attr;
            lastIndex_ = i;
            return i;
        }
    }
    const int index = AllocSlot();
    SetSlot(index, std::make_unique<TAttr>(font));
    return index;
}

void TAttrManager::Clear() {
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
    if (attr) {
        if (index == SlotCount())
            slots_.push_back({std::move(attr), -1});
        else
            slots_[static_cast<std::size_t>(index)].attr = std::move(attr);
    } else {
        slots_[static_cast<std::size_t>(index)].attr.reset();
        FreeSlot(index);
    }
    lastIndex_ = index;
    lastAttr_ = stored;
}
