#include "tavro_format/errors.hpp"

namespace tavro::format {

WriteVerificationException::WriteVerificationException(std::string path, std::string reason)
    : std::runtime_error("Write verification failed for " + path + ": " + reason),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

StructureException::StructureException(const std::string& message)
    : std::runtime_error("StructureException: " + message), message_(message) {}

SymbolicLinkException::SymbolicLinkException(const std::string& path, const std::string& link)
    : std::runtime_error(path == link ? "The project's " + path +
                                            " is a symbolic link, and links inside a project folder are not followed."
                                      : "The project's " + path + " lies inside " + link +
                                            ", which is a symbolic link, and links inside a project folder are not "
                                            "followed."),
      path_(path) {}

}  // namespace tavro::format
