#pragma once

#include <string_view>

// What an API key may hold and where it may be sent.
namespace tavro::ai {

// Printable text only: a line break, NUL or other control character would
// let whoever supplied the key (a paste, a secret store, a relay reply)
// end its header and add headers of their own.
bool isWellFormedKey(std::string_view key);

// Whether a key sent to this absolute address stays private: over https,
// or over http to this computer.
bool keepsKeysPrivate(std::string_view address);

}  // namespace tavro::ai
