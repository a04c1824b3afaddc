#pragma once

#include "console/FixedFont.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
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
    // After attributes were changed in place, as a new height changes them all.
    void Reindex();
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
    // The first live slot of each combination, so that finding one costs the same however many
    // colours a screen holds.
    struct Key {
        ColorValue color;
        ColorValue bkColor;
        int handle;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::uint64_t>()((std::uint64_t{k.color} << 32 | k.bkColor) ^
                                              (static_cast<std::uint64_t>(k.handle) << 48));
        }
    };
    static Key KeyOf(const TFixedFont& f) { return {f.Color(), f.BkColor(), f.Handle()}; }
    void Indexed(int index, const TAttr* attr);
    void Unindexed(int index, const TAttr& attr);
    struct Slots {
        int first;
        int count;
    };
    std::unordered_map<Key, Slots, KeyHash> firstSlot_;
    // The first slot found lately for a few combinations, in front of the index: text that
    // changes colour every few characters goes back and forth between a handful. An entry goes
    // as soon as its combination's first slot may change.
    struct Remembered {
        Key key{};
        int index = -1;
    };
    static constexpr std::size_t RememberedCount = 256;
    std::array<Remembered, RememberedCount> remembered_{};
    static Remembered& Place(std::array<Remembered, RememberedCount>& remembered, const Key& k) {
        const std::uint64_t mixed =
            (std::uint64_t{k.color} << 32 | k.bkColor) * 0x9E3779B97F4A7C15u ^
            static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.handle)) * 0xC2B2AE3D27D4EB4Fu;
        return remembered[mixed >> 56];
    }
    void Forget(const Key& key) {
        Remembered& entry = Place(remembered_, key);
        if (entry.key == key)
            entry.index = -1;
    }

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
