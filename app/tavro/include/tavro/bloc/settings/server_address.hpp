#pragma once

#include <optional>
#include <string>
#include <string_view>

// The address of an own-key server the author types ("http://127.0.0.1:1234").
namespace tavro::bloc {

struct ServerAddress {
  std::string text;    // as typed, trimmed
  std::string scheme;  // "http" or "https", lower case
  std::string host;    // without the brackets of an IPv6 address
  std::optional<int> port;

  // Host, and ":" + port when given (IPv6 hosts in brackets).
  std::string authority() const;
  // Whether the host is this computer: "localhost", 127.0.0.0/8 or ::1.
  bool isThisComputer() const;
  // Whether a key may go there: over https, or over http to this computer.
  bool keepsKeyPrivate() const { return scheme == "https" || isThisComputer(); }
};

// An http or https address with a host; none for anything else.
std::optional<ServerAddress> parseServerAddress(std::string_view text);

// What the server sheet shows under an address typed for the author's own
// server when it reaches another computer without encryption: the author's
// writing would cross the network readable, and no key is sent there.
extern const char* const kUnencryptedServerWarning;
// The warning for a typed address, or none (https, this computer, or text
// that is no address at all).
std::optional<std::string> unencryptedServerWarning(std::string_view typed);

}  // namespace tavro::bloc
