/*
 * Checks which addresses count as fit for the browser, and that openInBrowser hands xdg-open just
 * those.
 */
#include <tavro/services/open_url.hpp>

#include <gtest/gtest.h>

namespace tavro::services {
namespace {

TEST(OpenInBrowser, OnlyWebAndMailAddressesAreOpened) {
  // The scheme is matched in any case, but something must follow it, and a blank or line break
  // refuses the address.
  const std::vector<std::pair<std::string, bool>> cases{
      {"https://tavro.example/privacy", true},
      {"http://localhost:8080/a?b=c#d", true},
      {"HTTPS://Example.org", true},
      {"mailto:ada@example.org", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"/home/ada/notes.md", false},
      {"--help", false},
      {"https://", false},
      {"mailto:", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n", false},
      {"", false},
  };
  for (const auto& [address, opens] : cases) {
    EXPECT_EQ(isBrowserAddress(address), opens) << address;
    std::vector<std::vector<std::string>> launched;
    // Records the arguments instead of starting a program. The address must arrive as one argument
    // of its own, and a refusal must throw before anything is launched.
    auto launch = [&](const std::vector<std::string>& argv) { launched.push_back(argv); };
    if (opens) {
      openInBrowser(address, launch);
      EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", address}}));
    } else {
      EXPECT_THROW(openInBrowser(address, launch), AddressRefused) << address;
      EXPECT_TRUE(launched.empty());
    }
  }
}

}  // namespace
}  // namespace tavro::services
