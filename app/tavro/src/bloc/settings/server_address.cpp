/*
 * Splits a typed server address into scheme, host and port, and derives from these the short form
 * shown to the author and the warning about unencrypted servers. Only http and https addresses are
 * accepted, and what cannot be read gives no address instead of an error.
 */
#include "tavro/bloc/settings/server_address.hpp"

#include <tavro_platform/http/redirects.hpp>

#include <charconv>

namespace tavro::bloc {

const char* const kUnencryptedServerWarning =
    "This address is not encrypted: your writing goes to the server in the clear and can be read on the network. "
    "Use an https:// address unless the network is your own. A key is never sent to it.";

namespace {

std::string asciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Without this, text of nothing but blanks would pass npos to substr, which throws.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

// An IPv6 host is stored without its brackets and gets them back here, as its own colons would run
// into the port: "::1" with port 8080 gives "[::1]:8080".
std::string ServerAddress::authority() const {
  std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  if (port) shown += ":" + std::to_string(*port);
  return shown;
}

bool ServerAddress::isThisComputer() const { return platform::isLoopbackHost(host); }

std::optional<ServerAddress> parseServerAddress(std::string_view typed) {
  const std::string_view text = trimmed(typed);
  const auto schemeEnd = text.find("://");
  if (schemeEnd == std::string_view::npos) return std::nullopt;
  ServerAddress address;
  // Keeps the case and the path as typed; only the scheme and host used for comparing are lowered.
  address.text = std::string(text);
  address.scheme = asciiLower(text.substr(0, schemeEnd));
  if (address.scheme != "http" && address.scheme != "https") return std::nullopt;

  std::string_view rest = text.substr(schemeEnd + 3);
  // With no slash, question mark or hash, find_first_of gives npos and substr takes all that is
  // left.
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // User names and passwords in an address are refused rather than sent on.
  if (authority.find('@') != std::string_view::npos) return std::nullopt;
  std::string_view host = authority;
  std::string_view port;
  if (!authority.empty() && authority.front() == '[') {
    // In "[::1]:8080" the bracket closes at 4, so the host is "::1" and the port "8080". Only a
    // colon may follow the bracket.
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(1, close - 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      port = after.substr(1);
    }
  } else if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty() || host.find_first_of(" \t") != std::string_view::npos) return std::nullopt;
  address.host = asciiLower(host);
  if (!port.empty()) {
    int number = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), number);
    // from_chars stops at the first character that is no digit, so the end is checked too: "80a"
    // is refused, as are 0 and 65536.
    if (error != std::errc() || end != port.data() + port.size() || number < 1 || number > 65535) return std::nullopt;
    address.port = number;
  }
  return address;
}

// Text that is not yet a full address gives no warning, so none shows while the author is still
// typing the scheme.
std::optional<std::string> unencryptedServerWarning(std::string_view typed) {
  const auto address = parseServerAddress(typed);
  if (!address || address->keepsKeyPrivate()) return std::nullopt;
  return kUnencryptedServerWarning;
}

}  // namespace tavro::bloc
