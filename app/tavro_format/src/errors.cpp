#include "tavro_format/errors.hpp"

namespace tavro::format {

WriteVerificationException::WriteVerificationException(std::string path, std::string reason)
    : std::runtime_error("Write verification failed for " + path + ": " + reason),
      path_(std::move(path)),
      reason_(std::move(reason)) {}

StructureException::StructureException(const std::string& message)
    : std::runtime_error("StructureException: " + message), message_(message) {}

}  // namespace tavro::format
