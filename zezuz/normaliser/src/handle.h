#pragma once
// What a NormalizerHandle holds. Opaque behind the C entry points; the tests
// and the benchmark reach into it only to point a handle at a language of
// their own.

#include "cache.h"
#include "language.h"
#include "registry.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

using LanguageLookup = const tavro::normaliser::Language* (*)(std::string_view code);

struct NormalizerHandle {
    std::vector<std::string> protected_tags;
    // Where the handle finds the language of a code: the registry.
    LanguageLookup languages = tavro::normaliser::language_for_code;
    std::mutex lock;
    tavro::normaliser::ResultCache cache;
};
