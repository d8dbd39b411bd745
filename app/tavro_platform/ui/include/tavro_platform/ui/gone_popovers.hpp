#pragma once

// A pop-over's accessible object outlives the pop-over, as an assistive tool
// may still hold it; GTK 3 then answers the tool's question for its states
// by asking the pop-over that is gone whether it is modal, and logs a
// critical each time (a file chooser closing under a tool reading the
// window does it once for each of its pop-overs). Once installed, such an
// accessible says only that it is gone, as any other accessible of a
// destroyed widget does.
namespace tavro::platform::ui {

// Installs it for the whole program; a second call does nothing.
void answerForGonePopovers();

}  // namespace tavro::platform::ui
