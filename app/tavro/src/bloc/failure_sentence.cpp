/*
 * Turns a caught exception into a sentence for the author. failureReason() picks a plain reason by
 * exception type, and failureSentence() wraps it with the action and title while the technical
 * details go to the log.
 */
#include "tavro/bloc/failure_sentence.hpp"

#include <tavro_format/errors.hpp>

#include <glib.h>

#include <cerrno>
#include <system_error>

namespace tavro::bloc {

namespace {

std::string reasonOfSystemError(const std::error_code& code) {
  // The errno constants below fit the numbers of these two categories; in another category the
  // same number may mean something else.
  if (code.category() != std::generic_category() && code.category() != std::system_category()) {
    return "the system reported an error";
  }
  switch (code.value()) {
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EROFS: return "the disk can only be read, not written";
    case EACCES:
    case EPERM: return "Tavro isn't allowed to write to its folder";
    case ENOENT:
    case ENOTDIR: return "a folder it needs is missing";
    case ENAMETOOLONG: return "the name is too long for the disk";
    default: return "the disk reported an error";
  }
}

}  // namespace

std::string failureReason(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const format::WriteVerificationException&) {
    return "what was written could not be read back the same";
  } catch (const format::FormatException&) {
    return "one of its files can't be read";
  } catch (const std::system_error& error) {
    return reasonOfSystemError(error.code());
  } catch (...) {
    return "something unexpected went wrong";
  }
}

// The action has to read well after "Couldn't": "back up" and "Dawn" with a full disk give:
// Couldn't back up “Dawn”: the disk is full.
std::string failureSentence(const std::string& action, const std::string& title, std::exception_ptr failure) {
  std::string details;
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    details = error.what();
  } catch (...) {
    details = "an unknown failure";
  }
  g_warning("Couldn't %s \"%s\": %s", action.c_str(), title.c_str(), details.c_str());
  return "Couldn't " + action + " “" + title + "”: " + failureReason(failure) + ".";
}

}  // namespace tavro::bloc
