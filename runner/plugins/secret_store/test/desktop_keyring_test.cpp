// The plugin against the keyring daemon an author's desktop runs
// (gnome-keyring), on a session bus of this program's own on which nothing
// starts on demand. The bus name of the keyring's prompter is held here, so
// every attempt of the daemon to ask the author for a password is counted
// (and refused) instead of showing a window.
#include <gio/gio.h>
#include <libsecret/secret.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "keyring_fixture.h"

extern char **environ;

namespace tavro::secrets_test {
namespace {

constexpr const char *kSecretService = "org.freedesktop.secrets";
// gnome-keyring asks through the system prompter; the private one is its
// fallback.
constexpr const char *kPrompters[] = {"org.gnome.keyring.SystemPrompter", "org.gnome.keyring.PrivatePrompter"};
// Generous: the daemons start on two busy cores.
constexpr auto kPatience = std::chrono::seconds(60);

std::string made_folder(const char *pattern) {
  gchar *made = g_dir_make_tmp(pattern, nullptr);
  std::string folder = made != nullptr ? made : "";
  g_free(made);
  return folder;
}

// Starts argv with the environment given, stdin from in_fd (or none),
// stdout to out_fd (or /dev/null) and stderr to the log; 0 when it cannot.
pid_t spawn(const std::vector<std::string> &args, const std::vector<std::string> &environment, int in_fd, int out_fd,
            const std::string &log) {
  std::vector<char *> argv;
  for (const std::string &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
  argv.push_back(nullptr);
  std::vector<char *> envp;
  for (const std::string &entry : environment) envp.push_back(const_cast<char *>(entry.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (in_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, in_fd, STDIN_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  if (out_fd >= 0) {
    posix_spawn_file_actions_adddup2(&actions, out_fd, STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? pid : 0;
}

void end(pid_t &pid) {
  if (pid == 0) return;
  ::kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  pid = 0;
}

std::string read_text(const std::string &path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The application's secrets as the plugin keeps them: its schema's name
// and the key as the one attribute.
const SecretSchema *schema() {
  static const SecretSchema tavro_schema = [] {
    SecretSchema made{};
    made.name = TAVRO_APPLICATION_ID;
    made.flags = SECRET_SCHEMA_NONE;
    made.attributes[0] = {"key", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return made;
  }();
  return &tavro_schema;
}

class DesktopKeyring : public SecretStoreTest {
 protected:
  // One bus for the program: the session bus connection GLib keeps is made
  // once per process.
  static void SetUpTestSuite() {
    bus_folder_ = made_folder("tavro-bus-XXXXXX");
    ASSERT_FALSE(bus_folder_.empty());
    const std::string config = bus_folder_ + "/session.conf";
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                             "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>session</type><listen>unix:dir="
                          << bus_folder_
                          << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                             "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                             "<allow own=\"*\"/></policy></busconfig>\n";
    int address[2];
    ASSERT_EQ(pipe2(address, O_CLOEXEC), 0);
    std::vector<std::string> environment;
    for (char **entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
    bus_pid_ = spawn({"dbus-daemon", "--nofork", "--print-address", "--config-file=" + config}, environment, -1,
                     address[1], bus_folder_ + "/bus.log");
    close(address[1]);
    ASSERT_NE(bus_pid_, 0) << "dbus-daemon cannot be started (scripts/setup-deps installs it)";
    std::string line;
    char c = 0;
    while (read(address[0], &c, 1) == 1 && c != '\n') line += c;
    close(address[0]);
    ASSERT_FALSE(line.empty()) << "dbus-daemon gave no address: " << read_text(bus_folder_ + "/bus.log");
    bus_address_ = line;

    // libsecret reaches the desktop's keyring on this bus, not its own file.
    const gchar *backend = g_getenv("SECRET_BACKEND");
    saved_backend_ = backend != nullptr ? backend : "";
    g_unsetenv("SECRET_BACKEND");
    g_setenv("DBUS_SESSION_BUS_ADDRESS", bus_address_.c_str(), TRUE);
    GError *error = nullptr;
    session_ = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    ASSERT_NE(session_, nullptr) << error->message;
    // The bus ends before the program does.
    g_dbus_connection_set_exit_on_close(session_, FALSE);

    prompter_ = g_dbus_connection_new_for_address_sync(
        bus_address_.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    ASSERT_NE(prompter_, nullptr) << error->message;
    g_dbus_connection_set_exit_on_close(prompter_, FALSE);
    g_dbus_connection_add_filter(prompter_, refuse_prompt, nullptr, nullptr);
    for (const char *name : kPrompters) {
      GVariant *reply = g_dbus_connection_call_sync(prompter_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                    "org.freedesktop.DBus", "RequestName",
                                                    g_variant_new("(su)", name, 4u /* do not queue */),
                                                    G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
      ASSERT_NE(reply, nullptr) << error->message;
      guint32 owned = 0;
      g_variant_get(reply, "(u)", &owned);
      g_variant_unref(reply);
      ASSERT_EQ(owned, 1u) << name;
    }
  }

  static void TearDownTestSuite() {
    if (prompter_ != nullptr) g_dbus_connection_close_sync(prompter_, nullptr, nullptr);
    g_clear_object(&prompter_);
    end(bus_pid_);
    g_clear_object(&session_);
    if (!saved_backend_.empty()) g_setenv("SECRET_BACKEND", saved_backend_.c_str(), TRUE);
    std::error_code ignored;
    std::filesystem::remove_all(bus_folder_, ignored);
  }

  // Every call that reaches the prompter is a prompt, refused at once.
  static GDBusMessage *refuse_prompt(GDBusConnection *connection, GDBusMessage *message, gboolean incoming, gpointer) {
    if (!incoming || g_dbus_message_get_message_type(message) != G_DBUS_MESSAGE_TYPE_METHOD_CALL) return message;
    prompts_.fetch_add(1);
    GDBusMessage *refusal =
        g_dbus_message_new_method_error_literal(message, "org.freedesktop.DBus.Error.AccessDenied", "no prompts");
    g_dbus_connection_send_message(connection, refusal, G_DBUS_SEND_MESSAGE_FLAGS_NONE, nullptr, nullptr);
    g_object_unref(refusal);
    g_object_unref(message);
    return nullptr;
  }

  // A keyring daemon of the case's own, its login keyring made and
  // unlocked with a password, the keyring new secrets go to.
  void SetUp() override {
    SecretStoreTest::SetUp();
    prompts_ = 0;
    home_ = made_folder("tavro-kr-XXXXXX");
    ASSERT_FALSE(home_.empty());
    std::vector<std::string> environment;
    for (char **entry = environ; *entry != nullptr; ++entry) {
      const std::string text = *entry;
      if (!text.starts_with("HOME=") && !text.starts_with("XDG_")) environment.push_back(text);
    }
    environment.push_back("HOME=" + home_);
    environment.push_back("XDG_RUNTIME_DIR=" + home_);
    environment.push_back("XDG_DATA_HOME=" + home_ + "/data");
    environment.push_back("XDG_CONFIG_HOME=" + home_ + "/config");
    int password[2];
    ASSERT_EQ(pipe2(password, O_CLOEXEC), 0);
    daemon_pid_ = spawn({"gnome-keyring-daemon", "--foreground", "--components=secrets", "--replace", "--unlock"},
                        environment, password[0], -1, home_ + "/keyring-daemon.log");
    close(password[0]);
    const char secret[] = "test keyring password";
    const bool given = daemon_pid_ != 0 && write(password[1], secret, sizeof secret - 1) > 0;
    close(password[1]);
    ASSERT_NE(daemon_pid_, 0) << "gnome-keyring-daemon cannot be started (scripts/setup-deps installs it)";
    ASSERT_TRUE(given);
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (default_keyring().empty() || default_keyring() == "/") {
      ASSERT_NE(waitpid(daemon_pid_, nullptr, WNOHANG), daemon_pid_)
          << "gnome-keyring-daemon ended: " << read_text(home_ + "/keyring-daemon.log");
      ASSERT_LT(std::chrono::steady_clock::now(), deadline)
          << "gnome-keyring-daemon served no keyring: " << read_text(home_ + "/keyring-daemon.log");
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    GError *error = nullptr;
    service_ = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    ASSERT_NE(service_, nullptr) << error->message;
  }

  void TearDown() override {
    SecretStoreTest::TearDown();
    g_clear_object(&service_);
    // The next case's daemon is reached afresh, not through this one's session.
    secret_service_disconnect();
    end(daemon_pid_);
    std::error_code ignored;
    std::filesystem::remove_all(home_, ignored);
  }

  // The secret service's default keyring, "/" while there is none, empty
  // while the service does not answer; never starts one.
  static std::string default_keyring() {
    GVariant *reply = g_dbus_connection_call_sync(
        session_, kSecretService, "/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "ReadAlias",
        g_variant_new("(s)", "default"), G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, -1, nullptr, nullptr);
    if (reply == nullptr) return "";
    const gchar *path = nullptr;
    g_variant_get(reply, "(&o)", &path);
    std::string found = path;
    g_variant_unref(reply);
    return found;
  }

  void keep(const char *key, const char *secret) {
    GError *error = nullptr;
    SecretValue *value = secret_value_new(secret, -1, "text/plain");
    GHashTable *attributes = secret_attributes_build(schema(), "key", key, nullptr);
    const gboolean kept = secret_service_store_sync(service_, schema(), attributes, SECRET_COLLECTION_DEFAULT, key,
                                                    value, nullptr, &error);
    g_hash_table_unref(attributes);
    secret_value_unref(value);
    ASSERT_TRUE(kept) << error->message;
  }

  SecretCollection *keyring() {
    GError *error = nullptr;
    SecretCollection *found =
        secret_collection_for_alias_sync(service_, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error);
    EXPECT_NE(found, nullptr) << (error != nullptr ? error->message : "no default keyring");
    return found;
  }

  // Locks the default keyring, as the desktop does after a while; locking
  // asks nothing.
  void lock() {
    SecretCollection *collection = keyring();
    ASSERT_NE(collection, nullptr);
    GList *objects = g_list_append(nullptr, collection);
    GError *error = nullptr;
    const gint locked = secret_service_lock_sync(service_, objects, nullptr, nullptr, &error);
    g_list_free(objects);
    g_object_unref(collection);
    ASSERT_EQ(locked, 1) << (error != nullptr ? error->message : "nothing locked");
  }

  bool locked() {
    SecretCollection *collection = keyring();
    if (collection == nullptr) return false;
    secret_collection_refresh(collection);
    const bool is = secret_collection_get_locked(collection);
    g_object_unref(collection);
    return is;
  }

  // What the plugin's lookup gives: the secret, "(none)", or the error.
  std::string look_up(const char *key) {
    GError *error = nullptr;
    gchar *secret = store->lookup(key, nullptr, &error);
    std::string result = secret != nullptr ? secret : "(none)";
    g_free(secret);
    if (error != nullptr) {
      result = error->domain == TAVRO_SECRET_STORE_ERROR && error->code == TAVRO_SECRET_STORE_ERROR_LOCKED ? "locked: "
                                                                                                           : "error: ";
      result += error->message;
      g_error_free(error);
    }
    return result;
  }

  static inline std::string bus_folder_;
  static inline std::string bus_address_;
  static inline std::string saved_backend_;
  static inline pid_t bus_pid_ = 0;
  static inline GDBusConnection *session_ = nullptr;
  static inline GDBusConnection *prompter_ = nullptr;
  static inline std::atomic<int> prompts_{0};

  std::string home_;
  pid_t daemon_pid_ = 0;
  SecretService *service_ = nullptr;
};

TEST_F(DesktopKeyring, AnUnlockedKeyringGivesItsSecretAndTellsAMissingKeyWithoutAsking) {
  keep("tavro.apikey.relay", "sk-unlocked");
  EXPECT_EQ(look_up("tavro.apikey.relay"), "sk-unlocked");
  EXPECT_EQ(look_up("tavro.apikey.other"), "(none)");
  EXPECT_EQ(prompts_.load(), 0);
}

// A locked keyring is told as locked, whether it holds the key or not (a
// key it may hide is no proof of none), and a lookup never asks the author
// to unlock it: that is the keys screen's to offer.
TEST_F(DesktopKeyring, ALockedKeyringIsToldAsLockedAndNeverUnlockedByALookup) {
  keep("tavro.apikey.relay", "sk-behind-the-lock");
  lock();
  ASSERT_TRUE(locked());
  EXPECT_EQ(look_up("tavro.apikey.relay"), "locked: The keyring is locked.");
  EXPECT_EQ(look_up("tavro.apikey.other"), "locked: The keyring is locked.");
  EXPECT_EQ(prompts_.load(), 0) << "a lookup asked for the keyring's password";
  EXPECT_TRUE(locked());
}

}  // namespace
}  // namespace tavro::secrets_test
