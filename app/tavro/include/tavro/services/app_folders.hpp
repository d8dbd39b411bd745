#pragma once

#include <functional>
#include <optional>
#include <string>

// Where the application keeps its own files and where the author's
// documents live, after the XDG base and user directory conventions.
namespace tavro::services {

// Reads one environment variable; none when unset.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;

// The process environment.
Environment processEnvironment();

// "<XDG data home>/<applicationId>": $XDG_DATA_HOME when it is an absolute
// path, else "$HOME/.local/share". The folder is not created here.
std::string supportFolder(const std::string& applicationId, const Environment& environment = processEnvironment());

// The XDG documents folder from "user-dirs.dirs" in $XDG_CONFIG_HOME (else
// "$HOME/.config"); the home folder when none is set there.
std::string documentsFolder(const Environment& environment = processEnvironment());

// The home folder: $HOME, else the account's home as the system reports it.
std::string homeFolder(const Environment& environment = processEnvironment());

// This application's identifier, as the build sets it.
const char* applicationId();

}  // namespace tavro::services
