#pragma once

#include "console/FixedFont.h"

#include <cstdint>
#include <memory>
#include <vector>

// One combination of colours and typeface in use by some cells of a colour console. It holds
// only the description; the window keeps the faces to draw with.
class TAttr final : public TFixedFont {
public:
    explicit TAttr(const TFixedFont& font) { Assign(font); }

    std::int32_t RefCount = 0;
};

// The attributes of a colour console, each stored once and counted by the cells that use it.
// A freed slot is reused before the table grows, the most recently freed first.
class TAttrManager {
public:
    TAttrManager() = default;
    ~TAttrManager() { Clear(); }
    TAttrManager(const TAttrManager&) = delete;
    TAttrManager& operator=(const TAttrManager&) = delete;

    int SlotCount() const { return static_cast<int>(slots_.size()); }
    // Null for a free slot.
    TAttr* GetAttr(int index) const { return slots_[static_cast<std::size_t>(index)].attr.get(); }
    // The attribute of the font's colours and typeface, made when none matches.
    int Intern(const TFixedFont& font) {
        if (lastAttr_ != nullptr && Same(*lastAttr_, font))
            return lastIndex_;
        return InternScanning(font);
    }
    void ChangeRefs(int index, std::int32_t delta) {
        TAttr* attr = GetAttr(index);
        attr->RefCount += delta;
        if (attr->RefCount <= 0)
            SetSlot(index, nullptr);
    }
    void Clear();
    int AllocSlot();
    void FreeSlot(int index);
    void SetSlot(int index, std::unique_ptr<TAttr> attr);
    int FreeHead() const { return freeHead_; }

private:
    // An attribute is its colours and typeface.
    static bool Same(const TFixedFont& a, const TFixedFont& b) {
        return a.Color() == b.Color() && a.BkColor() == b.BkColor() && a.Handle() == b.Handle();
    }
    int InternScanning(const TFixedFont& font);

    struct Slot {
        std::unique_ptr<TAttr> attr;
        // For a free slot: the next free slot, -1 for none.
        int nextFree = -1;
    };

    std::vector<Slot> slots_;
    TAttr* lastAttr_ = nullptr;
    int lastIndex_ = 0;
    int freeHead_ = -1;
};
