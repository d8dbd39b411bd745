#pragma once

#include <exception>
#include <string>

// What the author reads when something fails: what failed, in their words,
// and why, in plain terms ("Couldn't create “No Room”: the disk is full.").
// System texts, paths and the names of files being written never reach the
// author; they go to the log.
namespace tavro::bloc {

// Why the failure happened, as a clause without a full stop
// ("the disk is full").
std::string failureReason(std::exception_ptr failure);

// "Couldn't <action> “<title>”: <reason>." The failure's own text is logged.
std::string failureSentence(const std::string& action, const std::string& title, std::exception_ptr failure);

}  // namespace tavro::bloc
