#pragma once
// The readings of one span, listed once for both uses: counted while
// proposing (no text is built, nothing is allocated) and listed with their
// texts while rendering. Each class writes its readings once against this
// list, so the count and the list cannot disagree.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavro::normaliser::tr {

struct TrReading {
    std::string text;           // words apart by single spaces, or token text
    bool is_token_text = false; // written unchanged, not as a name token
};

class Readings {
public:
    explicit Readings(bool with_text) : with_text_(with_text) {}

    bool with_text() const { return with_text_; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    const std::vector<TrReading>& items() const { return items_; }
    // A list of the same kind, for the parts of a reading.
    Readings part() const { return Readings(with_text_); }

    // Where set, the extra cost of every reading is appended to it.
    void record_extra_costs(std::vector<std::int64_t>* extras) { extras_ = extras; }

    // One reading; make() runs only when texts are listed.
    template <class Make>
    void add(Make&& make, std::int64_t extra = 0)
    {
        push(extra);
        if (with_text_)
            items_.push_back({make(), false});
    }
    template <class Make>
    void add_token_text(Make&& make)
    {
        push(0);
        if (with_text_)
            items_.push_back({make(), true});
    }
    // One reading for each of another list's, in its order.
    template <class Map>
    void each(const Readings& from, Map&& map)
    {
        for (std::size_t i = 0; i < from.size(); ++i)
            push(0);
        if (with_text_)
            for (const TrReading& r : from.items_)
                items_.push_back({map(r.text), false});
    }
    // One reading for each pair, the first list varying slowest.
    template <class Join>
    void cross(const Readings& first, const Readings& second, Join&& join)
    {
        for (std::size_t i = 0; i < first.size() * second.size(); ++i)
            push(0);
        if (with_text_)
            for (const TrReading& a : first.items_)
                for (const TrReading& b : second.items_)
                    items_.push_back({join(a.text, b.text), false});
    }

private:
    void push(std::int64_t extra)
    {
        ++count_;
        if (extras_ != nullptr)
            extras_->push_back(extra);
    }

    bool with_text_;
    std::size_t count_ = 0;
    std::vector<TrReading> items_;
    std::vector<std::int64_t>* extras_ = nullptr;
};

} // namespace tavro::normaliser::tr
