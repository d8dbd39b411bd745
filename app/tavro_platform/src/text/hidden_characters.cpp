#include "tavro_platform/text/hidden_characters.hpp"

#include <tavro_text/char_class.hpp>

#include <glib.h>

namespace tavro::platform {

bool isVisibleCharacter(char32_t c) {
  // GLib's test leaves out the spaces between words but keeps the line and
  // paragraph separators and the fillers, which show nothing either, as the
  // braille pattern of no dots does not.
  return g_unichar_isgraph(c) && !text::isWhiteSpace(c) && !isInvisibleMark(c) && c != 0x2800;
}

}  // namespace tavro::platform
