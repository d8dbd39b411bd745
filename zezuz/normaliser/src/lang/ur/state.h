#pragma once
// What the Urdu readers share on one thread while a text is tagged: whether
// words are wanted (only while a chosen reading is rendered), and where the
// last address word and number context word of the text end.

#include "per_thread.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tavro::normaliser::ur {

struct UrduTaggingState {
    bool render = false;
    // Set at a text's start: the last end at which a street word or a
    // place name ends, and the last at which a number's context word ends;
    // 0 for none.
    std::size_t address_mark = 0;
    std::size_t telephone_mark = 0;
};

inline UrduTaggingState& ur_state()
{
    return PerThreadSlot<UrduTaggingState>::get();
}

// Whether words are wanted just now.
inline bool ur_render_on()
{
    return ur_state().render;
}

// The words while rendering, else nothing.
inline std::string ur_wanted(std::string_view words)
{
    return ur_render_on() ? std::string(words) : std::string();
}

// Sets the render flag for one scope and puts the previous value back on
// every exit.
class UrRenderScope {
public:
    explicit UrRenderScope(bool render) : saved_(ur_state().render) { ur_state().render = render; }
    UrRenderScope(const UrRenderScope&) = delete;
    UrRenderScope& operator=(const UrRenderScope&) = delete;
    ~UrRenderScope() { ur_state().render = saved_; }

private:
    bool saved_;
};

} // namespace tavro::normaliser::ur
