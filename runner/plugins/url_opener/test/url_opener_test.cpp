/*
 * Tests which addresses the opener accepts and how it launches them, at two levels. The table
 * tests call open_address with a lambda as launcher, so no program starts and the argument vector
 * can be compared directly. The fixture below them registers the plugin in a fresh registry and
 * puts its own xdg-open first on PATH, so a child process runs and its arguments come back through
 * a named pipe. That PATH change has to be in place before a test opens an address, and TearDown
 * undoes it.
 */
#include <glib/gstdio.h>
#include <tavro_testing/case_names.hpp>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tavro_url_opener_plugin/url_opener_plugin.h"
#include "url_opener.h"

namespace {

using tavro::url_opener::open_address;

struct AddressCase {
  const char *address;
  bool openable;
};

const AddressCase address_cases[] = {
    {"http://example.org", true},
    {"https://example.org/a/b?q=1#top", true},
    {"HTTPS://EXAMPLE.ORG/", true},
    {"https://user@example.org:8443/path", true},
    {"mailto:someone@example.org", true},
    {"mailto:someone@example.org?subject=Hello%20there", true},
    {"--help", false},
    {"-https://example.org", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"ftp://example.org/file", false},
    {"ssh://example.org", false},
    {"data:text/html,hi", false},
    {"example.org", false},
    {"/usr/bin/xterm", false},
    {"", false},
    {"http:", false},
    {"http://", false},
    {"https:///etc/passwd", false},
    {"mailto:", false},
    {"https://example.org/a b", false},
    {"https://example.org/\n--help", false},
    {"https://example.org/\t", false},
    {"https://exa mple.org", false},
};

void PrintTo(const AddressCase &c, std::ostream *out) {
  gchar *escaped = g_strescape(c.address, nullptr);
  *out << '"' << escaped << '"';
  g_free(escaped);
}

class Address : public ::testing::TestWithParam<AddressCase> {};

TEST_P(Address, IsOpenedOnlyWhenItIsAWebOrMailAddress) {
  const AddressCase &c = GetParam();
  std::vector<std::vector<std::string>> launches;
  auto record = [&](const std::vector<std::string> &argv, GError **) {
    launches.push_back(argv);
    return TRUE;
  };
  GError *error = nullptr;
  gboolean opened = open_address(c.address, record, &error);
  EXPECT_EQ(static_cast<bool>(opened), c.openable);
  if (c.openable) {
    EXPECT_EQ(error, nullptr);
    // An ASSERT, because launches[0] below would read past the end of an empty vector.
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0], (std::vector<std::string>{"xdg-open", c.address}));
  } else {
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(g_error_matches(error, G_IO_ERROR, G_IO_ERROR_INVALID_ARGUMENT));
    EXPECT_TRUE(launches.empty()) << "nothing is started for a refused address";
  }
  g_clear_error(&error);
}

// GoogleTest needs a unique name for each case, so the index goes in with the address.
INSTANTIATE_TEST_SUITE_P(Addresses, Address, ::testing::ValuesIn(address_cases),
                         [](const auto &info) { return tavro::test_rules::caseName(info.index, info.param.address); });

TEST(UrlOpener, ALaunchFailureIsReportedAsAnError) {
  auto fail = [](const std::vector<std::string> &, GError **error) {
    g_set_error_literal(error, G_SPAWN_ERROR, G_SPAWN_ERROR_NOENT, "No such program");
    return FALSE;
  };
  GError *error = nullptr;
  EXPECT_FALSE(open_address("https://example.org", fail, &error));
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(g_error_matches(error, G_SPAWN_ERROR, G_SPAWN_ERROR_NOENT));
  g_clear_error(&error);
  // The launcher still fails with G_SPAWN_ERROR_NOENT, so getting G_IO_ERROR_INVALID_ARGUMENT
  // shows that a null address is refused before any launch.
  EXPECT_FALSE(open_address(nullptr, fail, &error));
  EXPECT_TRUE(g_error_matches(error, G_IO_ERROR, G_IO_ERROR_INVALID_ARGUMENT));
  g_clear_error(&error);
}

// The registered opener starts the real "xdg-open" found on PATH; here a
// stand-in that writes the arguments it got to a pipe the test reads.
class RegisteredOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = g_dir_make_tmp("tavro-url-opener-XXXXXX", nullptr);
    ASSERT_NE(folder, nullptr);
    pipe_path = std::string(folder) + "/arguments";
    ASSERT_EQ(mkfifo(pipe_path.c_str(), 0600), 0);
    std::string script = std::string(folder) + "/xdg-open";
    // The temporary stream closes at the end of this statement, so the script is complete, and no
    // longer open for writing, when it is run. Its braces send all the output through one opening
    // of the pipe, so the reader meets the end of file after the last argument.
    std::ofstream(script) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '" << pipe_path
                          << "'\n";
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    // Copied into a string, because the pointer from g_getenv may not survive the g_setenv that
    // follows.
    saved_path = g_getenv("PATH");
    g_setenv("PATH", (std::string(folder) + ":" + saved_path).c_str(), TRUE);

    registry = tavro_plugin_registry_new();
    TavroPluginRegistrar *registrar = tavro_plugin_registry_get_registrar_for_plugin(registry, "url_opener");
    url_opener_plugin_register_with_registrar(registrar);
    g_object_unref(registrar);
  }

  void TearDown() override {
    g_object_unref(registry);
    g_setenv("PATH", saved_path.c_str(), TRUE);
    // g_rmdir removes only an empty folder, so the script and the pipe go first.
    g_remove((std::string(folder) + "/xdg-open").c_str());
    g_remove(pipe_path.c_str());
    g_rmdir(folder);
    g_free(folder);
  }

  // What the stand-in received: its argument count, then each argument.
  std::string received() {
    std::ifstream pipe(pipe_path);  // blocks until the stand-in writes
    std::stringstream text;
    text << pipe.rdbuf();
    return text.str();
  }

  gchar *folder = nullptr;
  std::string pipe_path;
  std::string saved_path;
  TavroPluginRegistry *registry = nullptr;
};

TEST_F(RegisteredOpener, HandsTheAddressToXdgOpenAsOneArgumentWithoutAShell) {
  const TavroUrlOpener *opener = tavro_plugin_registry_get_url_opener(registry);
  ASSERT_NE(opener, nullptr);
  EXPECT_STREQ(tavro_plugin_registry_get_provider(registry, "url-opener"), "url_opener");
  // A shell would expand, split or cut this address.
  const char *address = "https://example.org/a?q=$(id)&x=`id`;y='1'|z*";
  GError *error = nullptr;
  ASSERT_TRUE(opener->open(address, &error)) << error->message;
  EXPECT_EQ(received(), std::string("1\n") + address + "\n");
}

TEST_F(RegisteredOpener, RefusesHostileAddresses) {
  const TavroUrlOpener *opener = tavro_plugin_registry_get_url_opener(registry);
  ASSERT_NE(opener, nullptr);
  for (const char *address : {"--help", "file:///etc/passwd", "javascript:alert(1)"}) {
    GError *error = nullptr;
    // received() must not be called here: with no script started, opening the pipe for reading
    // would block for good.
    EXPECT_FALSE(opener->open(address, &error)) << address;
    EXPECT_TRUE(g_error_matches(error, G_IO_ERROR, G_IO_ERROR_INVALID_ARGUMENT)) << address;
    g_clear_error(&error);
  }
  // A stand-in started for any of them would be waiting on the pipe and
  // would write along with this one.
  GError *error = nullptr;
  ASSERT_TRUE(opener->open("mailto:someone@example.org", &error));
  EXPECT_EQ(received(), "1\nmailto:someone@example.org\n");
}

}  // namespace
