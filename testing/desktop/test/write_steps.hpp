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

// The open scene emptied, with the keyboard in it: where each case of a
// suite that shares one program starts.
inline Element emptiedEditor(Program& program) {
  Element editor = focusedEditor(program);
  input::press("ctrl+a");
  input::press("Delete");
  program.waitForText(editor, "");
  return editor;
}

}  // namespace tavro::desktop
