/*
 * Looks up and stores results through one hash map per language slot, whose values are indices
 * into a shared entry vector. The entries in use form one recency ring across all slots, so a busy
 * language can evict another's results. Even a lookup relinks the ring, so concurrent callers need
 * an exclusive lock around both operations.
 */
#include "cache.h"

#include <functional>

namespace tavro::normaliser {

std::size_t ResultCache::KeyHash::operator()(const std::shared_ptr<const std::string>& key) const
{
    // Must equal the string_view hash below, or lookups by text would miss stored keys.
    return std::hash<std::string_view>{}(*key);
}

std::size_t ResultCache::KeyHash::operator()(std::string_view key) const
{
    return std::hash<std::string_view>{}(key);
}

// Entry 0 is the sentinel, its zero links pointing to itself: next is the least recent entry,
// previous the most recent.
ResultCache::ResultCache() : entries_(1) {}

void ResultCache::unlink(std::uint32_t index)
{
    Entry& e = entries_[index];
    entries_[e.previous].next = e.next;
    entries_[e.next].previous = e.previous;
}

void ResultCache::link_most_recent(std::uint32_t index)
{
    Entry& sentinel = entries_[0];
    Entry& e = entries_[index];
    e.previous = sentinel.previous;
    e.next = 0;
    entries_[sentinel.previous].next = index;
    sentinel.previous = index;
}

std::optional<std::string> ResultCache::find(std::size_t slot, const std::string& text)
{
    const auto& map = maps_[slot];
    const auto it = map.find(std::string_view(text));
    if (it == map.end())
        return std::nullopt;
    unlink(it->second);
    link_most_recent(it->second);
    return entries_[it->second].result;
}

void ResultCache::store(std::size_t slot, const std::string& text, std::string result)
{
    auto& map = maps_[slot];
    if (const auto it = map.find(std::string_view(text)); it != map.end()) {
        entries_[it->second].result = std::move(result);
        unlink(it->second);
        link_most_recent(it->second);
        return;
    }
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    // Taken only after emplace_back, which may move the entries.
    Entry& e = entries_[index];
    e.result = std::move(result);
    e.key = std::make_shared<const std::string>(text);
    e.slot = static_cast<std::uint32_t>(slot);
    map.emplace(e.key, index);
    link_most_recent(index);
    ++count_;
    // Eviction follows insertion, so the vector peaks at 1,026 entries: 1,025 results and the
    // sentinel.
    while (count_ > capacity)
        evict_least_recent();
}

void ResultCache::evict_least_recent()
{
    const std::uint32_t index = entries_[0].next;
    Entry& e = entries_[index];
    unlink(index);
    auto& map = maps_[e.slot];
    // Erased while the entry's key still holds the text being looked up.
    map.erase(map.find(std::string_view(*e.key)));
    e.key.reset();
    e.result.clear();
    e.result.shrink_to_fit();
    free_.push_back(index);
    --count_;
}

} // namespace tavro::normaliser
