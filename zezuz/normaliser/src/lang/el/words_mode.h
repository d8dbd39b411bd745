#pragma once
// Whether the Greek readers build words just now. Proposing only decides
// (an accepted text is the empty text); rendering a chosen span switches
// the thread's flag on around its one reader call, so no words are built
// for the spans the lattice never takes.

#include "per_thread.h"

#include <optional>
#include <string>

namespace tavro::normaliser::el {

// What a Greek reader gives: the spoken words (empty while proposing) or
// none when it does not read the text.
using Words = std::optional<std::string>;

struct ElWordsMode {
    bool on = false;
};

inline bool el_words_mode() { return PerThreadSlot<ElWordsMode>::get().on; }

// Switches the words mode on for one scope and puts the previous value back
// on every exit.
class ElWordsScope {
public:
    ElWordsScope() : saved_(PerThreadSlot<ElWordsMode>::get().on) { PerThreadSlot<ElWordsMode>::get().on = true; }
    ElWordsScope(const ElWordsScope&) = delete;
    ElWordsScope& operator=(const ElWordsScope&) = delete;
    ~ElWordsScope() { PerThreadSlot<ElWordsMode>::get().on = saved_; }

private:
    bool saved_;
};

// Accepted: the words when they are wanted, else the empty text.
template <class Build>
Words accepted(Build&& build)
{
    if (!el_words_mode())
        return std::string();
    return build();
}

} // namespace tavro::normaliser::el
