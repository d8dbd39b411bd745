#pragma once
// The results of earlier requests, per language and input text, shared by
// all languages: at most 1,024 entries, the least recently used evicted.

#include "registry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavro::normaliser {

class ResultCache {
public:
    static constexpr std::size_t capacity = 1024;

    ResultCache();

    // The stored result, made the most recent.
    std::optional<std::string> find(std::size_t slot, const std::string& text);
    // Stores or replaces a result as the most recent, evicting beyond capacity.
    void store(std::size_t slot, const std::string& text, std::string result);
    std::size_t size() const { return count_; }

private:
    struct Entry {
        std::string result;
        std::shared_ptr<const std::string> key;
        std::uint32_t slot = 0;
        std::uint32_t previous = 0;
        std::uint32_t next = 0;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const std::shared_ptr<const std::string>& key) const;
        std::size_t operator()(std::string_view key) const;
    };
    struct KeyEqual {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const { return view(a) == view(b); }
        static std::string_view view(const std::shared_ptr<const std::string>& k) { return *k; }
        static std::string_view view(std::string_view k) { return k; }
    };
    using LanguageMap = std::unordered_map<std::shared_ptr<const std::string>, std::uint32_t, KeyHash, KeyEqual>;

    void unlink(std::uint32_t index);
    void link_most_recent(std::uint32_t index);
    void evict_least_recent();

    std::array<LanguageMap, language_slot_count> maps_;
    std::vector<Entry> entries_; // index 0 closes the recency ring
    std::vector<std::uint32_t> free_;
    std::size_t count_ = 0;
};

} // namespace tavro::normaliser
