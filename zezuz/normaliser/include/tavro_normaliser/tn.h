#ifndef TAVRO_NORMALISER_TN_H
#define TAVRO_NORMALISER_TN_H
/* The text normaliser of the speech engine: written text in, the words a
 * speaker says out. Every normalising entry returns a new NUL-terminated
 * UTF-8 string, never null, to be released with tn_string_free. Byte inputs
 * need no terminator; a null pointer or length 0 is the empty text, and
 * invalid UTF-8 is read with U+FFFD in its place. These functions are
 * internal to libtavro_zezuz, which does not export them. */

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct NormalizerHandle NormalizerHandle;

/* config: protected markup tag names, one per line (may be null). Never
 * null: short of memory the handle works without its tags, or is a shared
 * one that tn_handle_free leaves alone. */
NormalizerHandle* tn_handle_new(const char* config, size_t config_len);
void tn_handle_free(NormalizerHandle* handle);

/* text in the language with the two-letter code; an unknown code gives the
 * text with its whitespace evened out. Safe to call from several threads
 * on one handle. */
char* tn_normalize(NormalizerHandle* handle, const char* text, size_t text_len, const char* code,
                   size_t code_len);
/* For languages without a normaliser: whitespace evened out only. */
char* tn_normalize_fallback(const char* text, size_t text_len);
void tn_string_free(char* s);

#ifdef __cplusplus
}
#endif

#endif
