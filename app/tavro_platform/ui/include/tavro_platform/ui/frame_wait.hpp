#pragma once

#include <gdk/gdk.h>

// The end of a wait for a window's next frame: a handler on its frame
// clock's "after-paint", with the clock held while it waits.
namespace tavro::platform::ui {

// Disconnects the handler and drops the clock held for it; both are left
// empty, and an empty clock is no wait. A window that ends disposes its
// frame clock, which takes the clock's handlers along: a wait that outlived
// its window finds its handler gone already.
void endFrameWait(GdkFrameClock*& clock, gulong& painted);

}  // namespace tavro::platform::ui
