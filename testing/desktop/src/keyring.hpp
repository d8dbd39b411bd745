#pragma once

// The keyring daemon an author's desktop runs (gnome-keyring), started for
// one program in that program's home and runtime folder, on the test's
// private session bus.
#include <string>

#include "tavro_desktop/desktop_driver.hpp"

namespace tavro::desktop {

class KeyringDaemon {
 public:
  // Returns once the daemon serves the secret service, with its default
  // keyring made and unlocked for Keyring::unlocked, with none for
  // Keyring::none.
  KeyringDaemon(Keyring keyring, const std::string& home, const std::string& runtime);
  ~KeyringDaemon();
  KeyringDaemon(const KeyringDaemon&) = delete;
  KeyringDaemon& operator=(const KeyringDaemon&) = delete;

 private:
  long pid_ = 0;
};

// The name the keyring's prompter (gcr) takes on the session bus.
inline constexpr const char* kKeyringPrompter = "org.gnome.keyring.SystemPrompter";

// Whether a name is owned on the private session bus.
bool sessionBusNameOwned(const char* name);

}  // namespace tavro::desktop
