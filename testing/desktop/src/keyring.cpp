/*
 * Runs a gnome-keyring-daemon for one program's home on the test's private session bus and stops
 * it when the object goes. The bus calls share one connection and block for at most ten seconds
 * each; the queries read a failed call as empty, absent or false. The constructor polls
 * defaultKeyring() until the daemon serves what was asked for. storeInKeyring() uses the same
 * lookup to pick the collection it writes to, so it needs a running daemon that has a default
 * keyring.
 */
#include "keyring.hpp"

#include <gio/gio.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "session.hpp"

extern char** environ;

namespace tavro::desktop {

namespace {

constexpr const char* kSecretService = "org.freedesktop.secrets";

// Connects on the first call and keeps the connection for the rest of the test process. If
// connecting throws, the static stays uninitialised and the next call tries again.
GDBusConnection* sessionBus() {
  startDesktop();
  static GDBusConnection* connection = [] {
    GError* error = nullptr;
    // Connecting by address leaves the bus handshake to the flags: without MESSAGE_BUS_CONNECTION
    // GLib would send no Hello, and a bus routes no calls for a client that has not said it.
    GDBusConnection* made = g_dbus_connection_new_for_address_sync(
        g_getenv("DBUS_SESSION_BUS_ADDRESS"),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (made == nullptr) {
      std::string message = std::string("the private session bus cannot be reached: ") + error->message;
      g_error_free(error);
      throw DesktopError(message);
    }
    return made;
  }();
  return connection;
}

// The secret service's default keyring, or "/" while there is none; empty
// while the service does not answer. Never starts a service.
std::string defaultKeyring() {
  GVariant* reply = g_dbus_connection_call_sync(
      sessionBus(), kSecretService, "/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "ReadAlias",
      g_variant_new("(s)", "default"), G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, 10000, nullptr,
      nullptr);
  if (reply == nullptr) return "";
  const gchar* path = nullptr;
  // "&o" borrows the text inside the reply, so it is copied into a string before the reply is
  // released.
  g_variant_get(reply, "(&o)", &path);
  std::string found = path;
  g_variant_unref(reply);
  return found;
}

// The process that owns a name on the private session bus; none while no
// one does.
std::optional<long> ownerOf(const char* name) {
  GVariant* reply = g_dbus_connection_call_sync(
      sessionBus(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
      "GetConnectionUnixProcessID", g_variant_new("(s)", name), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 10000,
      nullptr, nullptr);
  if (reply == nullptr) return std::nullopt;
  guint32 pid = 0;
  g_variant_get(reply, "(u)", &pid);
  g_variant_unref(reply);
  return static_cast<long>(pid);
}

// The prompter that the bus started for the daemon outlives it: left, it
// would stand on the bus of the next program this test process starts.
void endPrompter() {
  const std::optional<long> prompter = ownerOf(kKeyringPrompter);
  if (!prompter) return;
  ::kill(static_cast<pid_t>(*prompter), SIGTERM);
  // The prompter is the bus's child and not this process's, so waitpid cannot report its end; its
  // name leaving the bus does.
  Patience patience(*prompter, kEndDeadline);
  while (sessionBusNameOwned(kKeyringPrompter)) {
    if (patience.exhausted()) {
      // Printed and not thrown, because this runs from the destructor, where an escaping exception
      // would terminate the test process.
      std::fprintf(stderr, "[ keyring  ] the keyring's prompter stayed on the bus %s after it was asked to end\n",
                   patience.spent().c_str());
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

// A call that fails counts as not owned, so endPrompter() also stops waiting when the bus no
// longer answers.
bool sessionBusNameOwned(const char* name) {
  GVariant* reply = g_dbus_connection_call_sync(sessionBus(), "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name),
                                                G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, nullptr);
  if (reply == nullptr) return false;
  gboolean owned = FALSE;
  g_variant_get(reply, "(b)", &owned);
  g_variant_unref(reply);
  return owned;
}

// Builds the environment, spawns the daemon, hands it the password through a pipe on its standard
// input, then polls until it is ready. The destructor does not run for a constructor that throws,
// so it cannot be relied on to end the child then.
KeyringDaemon::KeyringDaemon(Keyring keyring, const std::string& home, const std::string& runtime) {
  startDesktop();
  std::vector<std::string> texts;
  // Inherited HOME and XDG_ entries are dropped before the new ones are added, since a name listed
  // twice would leave it open which value the daemon reads. The bus address passes through
  // unchanged, which puts the daemon on the bus that sessionBus() uses.
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (text.starts_with("HOME=") || text.starts_with("XDG_")) continue;
    texts.push_back(text);
  }
  texts.push_back("HOME=" + home);
  texts.push_back("XDG_RUNTIME_DIR=" + runtime);
  texts.push_back("XDG_DATA_HOME=" + home + "/.local/share");
  texts.push_back("XDG_CONFIG_HOME=" + home + "/.config");
  // These pointers lead into the strings of texts, so texts must not grow or change from here
  // until the spawn is done.
  std::vector<char*> envp;
  for (std::string& text : texts) envp.push_back(text.data());
  envp.push_back(nullptr);
  // --replace: a daemon of an earlier program of this test may still hold
  // the name.
  std::vector<const char*> argv{"gnome-keyring-daemon", "--foreground", "--components=secrets", "--replace"};
  if (keyring == Keyring::unlocked) argv.push_back("--unlock");  // makes the login keyring with the password given
  argv.push_back(nullptr);

  int password[2];
  // Close-on-exec keeps the daemon from inheriting the pipe's write end, with which it would never
  // see the end of its input. The copy that dup2 puts on standard input stays open across the
  // exec.
  if (pipe2(password, O_CLOEXEC) != 0) throw DesktopError("no pipe for the keyring's password");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, password[0], STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (runtime + "/keyring-daemon.log").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  // The spawn call returns its error number directly, with 0 for success.
  const int failed =
      posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char* const*>(argv.data()), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(password[0]);
  if (failed != 0) {
    close(password[1]);
    throw DesktopError("gnome-keyring-daemon cannot be started (scripts/setup-deps installs it)");
  }
  pid_ = pid;
  if (keyring == Keyring::unlocked) {
    const char secret[] = "journey keyring";
    // The terminating NUL is left out, as it is no part of the password: the array has 16 bytes
    // and 15 are written.
    if (write(password[1], secret, sizeof secret - 1) < 0) {
      close(password[1]);
      throw DesktopError("the keyring's password could not be given");
    }
  }
  // Closed in every mode: this is the end of input that tells the daemon the password is complete,
  // or that there is none.
  close(password[1]);

  // Ready once it serves the secret service with the keyring asked for.
  Patience patience(pid, kDefaultDeadline);
  while (true) {
    const std::string found = defaultKeyring();
    // An empty answer means nobody serves yet, and "/" means served but without a default keyring.
    // So "/" is enough for Keyring::none, keeps Keyring::unlocked waiting, and is an error for
    // Keyring::locked, since nothing here would make the missing keyring.
    if (!found.empty() && (keyring == Keyring::none || found != "/")) break;
    if (keyring == Keyring::locked && found == "/") {
      ::kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      pid_ = 0;
      throw DesktopError("no keyring was made in this home for a locked one to be found");
    }
    int status = 0;
    // With WNOHANG the result is 0 while the daemon runs. A result equal to pid means it has ended
    // and is already reaped, so no signal is sent on this path.
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid_ = 0;
      throw DesktopError("gnome-keyring-daemon ended before it served the secret service (see " + runtime +
                         "/keyring-daemon.log)");
    }
    if (patience.exhausted()) {
      ::kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      pid_ = 0;
      throw DesktopError("gnome-keyring-daemon did not serve the secret service with a keyring in " +
                         patience.spent());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Opens a session with the service, then creates one item in the default keyring, labelled with
// the key. Throws DesktopError when there is no keyring or either call fails.
void storeInKeyring(const std::string& key, const std::string& secret) {
  const std::string keyring = defaultKeyring();
  if (keyring.empty() || keyring == "/") throw DesktopError("no keyring to store " + key + " in");
  GError* error = nullptr;
  GVariant* opened = g_dbus_connection_call_sync(
      sessionBus(), kSecretService, "/org/freedesktop/secrets", "org.freedesktop.Secret.Service", "OpenSession",
      g_variant_new("(sv)", "plain", g_variant_new_string("")), G_VARIANT_TYPE("(vo)"), G_DBUS_CALL_FLAGS_NONE, 10000,
      nullptr, &error);
  if (opened == nullptr) {
    const std::string message = std::string("no session with the secret service: ") + error->message;
    g_error_free(error);
    throw DesktopError(message);
  }
  GVariant* ignored = nullptr;
  const gchar* session = nullptr;
  // "v" hands over a reference that must be released, while "&o" borrows the session's path from
  // opened, so opened has to live until CreateItem has been called.
  g_variant_get(opened, "(v&o)", &ignored, &session);
  // The program looks its secrets up by its schema's name and the key.
  GVariantBuilder attributes;
  g_variant_builder_init(&attributes, G_VARIANT_TYPE("a{ss}"));
  g_variant_builder_add(&attributes, "{ss}", "xdg:schema", TAVRO_APPLICATION_ID);
  g_variant_builder_add(&attributes, "{ss}", "key", key.c_str());
  GVariantBuilder properties;
  g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&properties, "{sv}", "org.freedesktop.Secret.Item.Label", g_variant_new_string(key.c_str()));
  g_variant_builder_add(&properties, "{sv}", "org.freedesktop.Secret.Item.Attributes",
                        g_variant_builder_end(&attributes));
  // The bytes are copied with their length, so a secret may hold NULs.
  GVariant* value = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, secret.data(), secret.size(), 1);
  GVariant* noParameters = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, nullptr, 0, 1);
  // The call takes over the floating values and ends the properties builder. The final TRUE asks
  // to replace an item with the same attributes, so storing a key again overwrites its secret.
  GVariant* stored = g_dbus_connection_call_sync(
      sessionBus(), kSecretService, keyring.c_str(), "org.freedesktop.Secret.Collection", "CreateItem",
      g_variant_new("(a{sv}(o@ay@ays)b)", &properties, session, noParameters, value, "text/plain", TRUE),
      G_VARIANT_TYPE("(oo)"), G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
  // Released before the result is looked at, so that the failing path frees them too.
  g_variant_unref(ignored);
  g_variant_unref(opened);
  if (stored == nullptr) {
    const std::string message = "the keyring did not store " + key + ": " + error->message;
    g_error_free(error);
    throw DesktopError(message);
  }
  g_variant_unref(stored);
}

// The daemon is reaped before its prompter is ended, so it can no longer call for a new one. The
// wait for the daemon has no deadline.
KeyringDaemon::~KeyringDaemon() {
  if (pid_ == 0) return;
  ::kill(static_cast<pid_t>(pid_), SIGTERM);
  waitpid(static_cast<pid_t>(pid_), nullptr, 0);
  endPrompter();
}

}  // namespace tavro::desktop
