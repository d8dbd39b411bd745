/*
 * Judges whether a download may follow a redirect, using libcurl to take addresses apart.
 * resolvedLocation turns a Location value into a full address, which refusedRedirect needs because
 * it turns down a target that is not absolute. Hosts are put in lower case before they are
 * compared, so case in an address makes no difference.
 */
#include "tavro_platform/http/redirects.hpp"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace tavro::platform {

namespace {

struct CurlUrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using CurlUrl = std::unique_ptr<CURLU, CurlUrlDeleter>;

std::optional<std::string> urlPart(CURLU* url, CURLUPart which) {
  char* text = nullptr;
  if (curl_url_get(url, which, &text, 0) != CURLUE_OK || text == nullptr) return std::nullopt;
  // The text belongs to libcurl and must be released with curl_free, so it is copied first.
  std::string value(text);
  curl_free(text);
  return value;
}

std::string lowerHost(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); });
  return text;
}

// The parsed address when it is an absolute http or https one.
CurlUrl parsedWebUrl(std::string_view address) {
  CurlUrl url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, std::string(address).c_str(), 0) != CURLUE_OK) return nullptr;
  const auto scheme = urlPart(url.get(), CURLUPART_SCHEME);
  if (!scheme || (*scheme != "http" && *scheme != "https")) return nullptr;
  return url;
}

bool hostWithinDomain(std::string_view host, std::string_view domain) {
  if (domain.empty()) return false;
  if (host == domain) return true;
  // The dot keeps whole labels together: "cdn.example" is within "example", but "notexample" is
  // not. Both names must already be in lower case.
  return host.size() > domain.size() && host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.';
}

}  // namespace

std::optional<std::string> hostOf(std::string_view address) {
  CurlUrl url = parsedWebUrl(address);
  if (!url) return std::nullopt;
  auto host = urlPart(url.get(), CURLUPART_HOST);
  if (!host || host->empty()) return std::nullopt;
  return lowerHost(*host);
}

bool isLoopbackHost(std::string_view host) {
  // An IPv6 host comes out of a URL in brackets, which inet_pton does not accept.
  if (host.starts_with('[') && host.ends_with(']')) host = host.substr(1, host.size() - 2);
  const std::string text = lowerHost(std::string(host));
  if (text == "localhost") return true;
  in_addr v4{};
  // The whole 127 block counts, not just 127.0.0.1. ntohl brings the first number of the address
  // to the top byte.
  if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, text.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

bool isSecureAddress(std::string_view address) {
  CurlUrl url = parsedWebUrl(address);
  const std::optional<std::string> host = url ? hostOf(address) : std::nullopt;
  // Plain http passes only for this machine itself, where the traffic does not cross a network.
  return host && (urlPart(url.get(), CURLUPART_SCHEME) == "https" || isLoopbackHost(*host));
}

std::optional<std::string> resolvedLocation(std::string_view base, std::string_view location) {
  CurlUrl url = parsedWebUrl(base);
  // Setting a URL on a handle that already holds one resolves it against that one: "c" against a
  // base path of /a/b gives /a/c, while a full address replaces the base.
  if (!url || curl_url_set(url.get(), CURLUPART_URL, std::string(location).c_str(), 0) != CURLUE_OK) {
    return std::nullopt;
  }
  return urlPart(url.get(), CURLUPART_URL);
}

std::optional<std::string> refusedRedirect(std::string_view origin, std::string_view target,
                                           const std::vector<std::string>& domains) {
  const std::optional<std::string> from = hostOf(origin);
  CurlUrl url = parsedWebUrl(target);
  const std::optional<std::string> to = url ? hostOf(target) : std::nullopt;
  if (!from || !to) return "The server sent the download on to an address Tavro does not follow.";
  // Loopback at one end is not enough: a remote server cannot send a download to plain http on
  // this machine.
  if (urlPart(url.get(), CURLUPART_SCHEME) != "https" && !(isLoopbackHost(*from) && isLoopbackHost(*to))) {
    return "The server sent the download on to " + *to +
           " over plain http, where anyone on the way could change it, so Tavro stopped.";
  }
  // Works downwards only. A redirect from "cdn.example" to "example" needs an entry in domains.
  if (hostWithinDomain(*to, *from)) return std::nullopt;
  for (const std::string& domain : domains) {
    if (hostWithinDomain(*to, lowerHost(domain))) return std::nullopt;
  }
  return "The server sent the download on to " + *to + ", which is not where Tavro downloads from, so Tavro stopped.";
}

}  // namespace tavro::platform
