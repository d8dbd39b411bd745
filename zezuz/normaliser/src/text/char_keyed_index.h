#pragma once
// Elements filed under one key character (a word's first or last
// character): ASCII keys and the keys of one native block of 128 code
// points by array index, any other key through a map. Buckets keep filing
// order and duplicates.

#include <array>
#include <span>
#include <unordered_map>
#include <vector>

namespace tavro::normaliser {

template <class Element>
class CharKeyedIndex {
public:
    // native_block: the first code point of the block answered by index
    // (0: ASCII only).
    explicit CharKeyedIndex(char32_t native_block = 0) : native_block_(native_block) {}

    void add(char32_t key, Element element)
    {
        if (auto* slot = direct_slot(key))
            slot->push_back(std::move(element));
        else
            overflow_[key].push_back(std::move(element));
    }
    std::span<const Element> bucket(char32_t key) const
    {
        if (const auto* slot = const_cast<CharKeyedIndex*>(this)->direct_slot(key))
            return *slot;
        const auto found = overflow_.find(key);
        return found == overflow_.end() ? std::span<const Element>() : std::span<const Element>(found->second);
    }

private:
    std::vector<Element>* direct_slot(char32_t key)
    {
        if (key < 0x80)
            return &direct_[key];
        if (native_block_ != 0 && key >= native_block_ && key < native_block_ + 0x80)
            return &direct_[0x80 + (key - native_block_)];
        return nullptr;
    }
    char32_t native_block_;
    std::array<std::vector<Element>, 256> direct_;
    std::unordered_map<char32_t, std::vector<Element>> overflow_;
};

} // namespace tavro::normaliser
