#include "tavro/app/app_version.hpp"

namespace tavro::app {

std::string AppVersion::current;

platform::Task<void> AppVersion::load() {
  // The desktop has no package information to ask; the build carries it.
  current = TAVRO_VERSION;
  co_return;
}

}  // namespace tavro::app
