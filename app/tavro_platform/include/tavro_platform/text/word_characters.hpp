#pragma once

// Word characters by the Unicode character database that GLib carries:
// letters of every kind (general categories L*) and numbers (N*).
namespace tavro::platform {

bool isWordCharacter(char32_t c);

}  // namespace tavro::platform
