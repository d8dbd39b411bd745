#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Opens web and mail addresses in the desktop's default programs.
namespace tavro::services {

// An address of a kind the application does not hand to other programs.
class AddressRefused : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Starts a program with these arguments (the first names it) without a
// shell and without waiting for it; throws when it cannot be started.
using DetachedLauncher = std::function<void(const std::vector<std::string>& argv)>;

// The launcher of the running program.
void launchDetached(const std::vector<std::string>& argv);

// Whether the address is an http, https or mailto address with nothing in
// it that another handler or an option parser could misread.
bool isBrowserAddress(std::string_view address);

// Hands the address to "xdg-open" as its only argument; any other kind of
// address is refused with AddressRefused before anything starts.
void openInBrowser(const std::string& address, const DetachedLauncher& launch = launchDetached);

}  // namespace tavro::services
