#pragma once

// Steps in Write the journeys share.
#include "tavro_desktop/desktop_driver.hpp"

namespace tavro::desktop {

// The open scene's text, clicked as an author clicks it, once it has the
// keyboard.
inline Element focusedEditor(Program& program) {
  Element editor = program.waitFor(Query::byIdPrefix("doc-"));
  input::click(editor);
  program.waitForFocus(Query::byIdPrefix("doc-"));
  return editor;
}

}  // namespace tavro::desktop
