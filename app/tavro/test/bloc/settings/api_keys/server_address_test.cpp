#include "tavro/bloc/settings/server_address.hpp"

#include <gtest/gtest.h>

namespace tavro::bloc {
namespace {

TEST(ServerAddressTest, ParsesAddressesAndKnowsWhereAKeyMayGo) {
  struct Case {
    const char* text;
    bool parses;
    const char* authority;
    bool keyMayGo;
  };
  const std::vector<Case> cases = {
      {"http://127.0.0.1:1234", true, "127.0.0.1:1234", true},
      {" http://localhost:8080/v1 ", true, "localhost:8080", true},
      {"HTTP://LocalHost", true, "localhost", true},
      {"http://127.254.3.9:80", true, "127.254.3.9:80", true},
      {"http://[::1]:11434", true, "[::1]:11434", true},
      {"https://gateway.example.org/v1", true, "gateway.example.org", true},
      {"http://192.168.1.20:1234", true, "192.168.1.20:1234", false},
      {"http://128.0.0.1", true, "128.0.0.1", false},
      {"http://localhost.example.org", true, "localhost.example.org", false},
      {"http://[::2]:80", true, "[::2]:80", false},
      {"ftp://127.0.0.1", false, "", false},
      {"127.0.0.1:1234", false, "", false},
      {"http://", false, "", false},
      {"http://host:99999", false, "", false},
      {"http://user:pw@127.0.0.1", false, "", false},
      {"http://host:12ab", false, "", false},
  };
  for (const Case& c : cases) {
    const auto address = parseServerAddress(c.text);
    ASSERT_EQ(address.has_value(), c.parses) << c.text;
    if (!address) continue;
    EXPECT_EQ(address->authority(), c.authority) << c.text;
    EXPECT_EQ(address->keepsKeyPrivate(), c.keyMayGo) << c.text;
  }
}

}  // namespace
}  // namespace tavro::bloc
