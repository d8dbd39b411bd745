#pragma once
// What the Urdu readers share on one thread while a text is tagged: whether
// words are wanted (only while a chosen reading is rendered).

#include "per_thread.h"

namespace tavro::normaliser::ur {

struct UrduTaggingState {
    bool render = false;
};

inline UrduTaggingState& ur_state()
{
    return PerThreadSlot<UrduTaggingState>::get();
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
