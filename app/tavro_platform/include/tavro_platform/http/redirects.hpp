#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where a followed redirect may lead. A download is fetched from one known
// address; the server may send it on within that address's host (or its
// subdomains) and to the domains the caller names (each with its
// subdomains), such as the delivery network a model hub hands its files to.
// The new address must be https: plain http is followed only from a
// loopback host to a loopback host, for tests and local mirrors.
namespace tavro::platform {

// The host of an absolute http or https address in lower case (an IPv6
// address keeps its brackets), or nothing when it has none.
std::optional<std::string> hostOf(std::string_view address);

// "localhost", an address in 127.0.0.0/8, or ::1 (with or without brackets);
// a name that merely starts with "127." is none.
bool isLoopbackHost(std::string_view host);

// An https address, or a plain http one of a loopback host.
bool isSecureAddress(std::string_view address);

// A Location header resolved against the address that gave it; nothing when
// the two make no address.
std::optional<std::string> resolvedLocation(std::string_view base, std::string_view location);

// Why a redirect from a transfer that started at `origin` to `target` must
// not be followed, as a sentence for the author; nothing when it may be.
std::optional<std::string> refusedRedirect(std::string_view origin, std::string_view target,
                                           const std::vector<std::string>& domains);

}  // namespace tavro::platform
