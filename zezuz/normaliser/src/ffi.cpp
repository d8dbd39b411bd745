// The normaliser's C entry points. Nothing thrown inside may leave them: a
// request that faults comes back with its whitespace evened out.

#include "tavro_normaliser/tn.h"

#include "handle.h"
#include "protected_tags.h"
#include "registry.h"
#include "text/utf8.h"
#include "text/whitespace.h"
#include "wrapper/normalise.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

using namespace tavro::normaliser;

// Returned when memory for a handle runs out; tn_handle_free knows not to
// release it.
NormalizerHandle shared_handle;

// The tag names of a handle's configuration, one per line; empty lines are skipped.
std::vector<std::string> protected_tag_names(const std::string& config)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= config.size()) {
        std::size_t lf = config.find('\n', start);
        if (lf == std::string::npos)
            lf = config.size();
        if (lf > start)
            names.push_back(config.substr(start, lf - start));
        start = lf + 1;
    }
    return names;
}

// Returned when memory for a result runs out: callers never see null, and
// tn_string_free knows not to release it.
char out_of_memory_result[1] = {0};

// A malloc'ed NUL-terminated copy without NUL bytes.
char* into_c_string(std::string_view text)
{
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out == nullptr)
        return out_of_memory_result;
    std::size_t n = 0;
    for (char c : text)
        if (c != '\0')
            out[n++] = c;
    out[n] = '\0';
    return out;
}

std::string normalise_uncached(const NormalizerHandle& handle, const Language& language, const std::string& text)
{
    const std::string prepared = collapsed(text);
    if (!handle.protected_tags.empty() && prepared.find('<') != std::string::npos)
        if (auto result = normalise_around_tags(prepared, handle.protected_tags, language))
            return std::move(*result);
    return normalize_guarded(language, prepared);
}

std::string normalise(NormalizerHandle& handle, const std::string& text, const std::string& code)
{
    const auto slot = language_slot(code);
    const Language* language = slot ? handle.languages(code) : nullptr;
    if (language == nullptr)
        return collapsed(text);
    {
        std::lock_guard guard(handle.lock);
        if (auto hit = handle.cache.find(*slot, text))
            return std::move(*hit);
    }
    std::string result = normalise_uncached(handle, *language, text);
    std::lock_guard guard(handle.lock);
    handle.cache.store(*slot, text, result);
    return result;
}

} // namespace

extern "C" {

NormalizerHandle* tn_handle_new(const char* config, size_t config_len)
{
    NormalizerHandle* handle = nullptr;
    try {
        handle = new NormalizerHandle;
    } catch (...) {
        // Without memory for a handle of its own the caller shares this one.
        return &shared_handle;
    }
    try {
        handle->protected_tags = protected_tag_names(decode_lossy(config, config_len));
    } catch (...) {
        // Without memory for tag names the handle works without them.
        handle->protected_tags.clear();
    }
    return handle;
}

void tn_handle_free(NormalizerHandle* handle)
{
    if (handle != &shared_handle)
        delete handle;
}

char* tn_normalize(NormalizerHandle* handle, const char* text, size_t text_len, const char* code, size_t code_len)
{
    std::string input;
    try {
        input = decode_lossy(text, text_len);
        if (handle == nullptr)
            return into_c_string(collapsed(input));
        return into_c_string(normalise(*handle, input, decode_lossy(code, code_len)));
    } catch (...) {
        try {
            return into_c_string(collapsed(input));
        } catch (...) {
            return into_c_string(input);
        }
    }
}

char* tn_normalize_fallback(const char* text, size_t text_len)
{
    std::string input;
    try {
        input = decode_lossy(text, text_len);
        return into_c_string(collapsed(input));
    } catch (...) {
        return into_c_string(input);
    }
}

void tn_string_free(char* s)
{
    if (s != out_of_memory_result)
        std::free(s);
}

} // extern "C"
