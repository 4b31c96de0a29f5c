/* The C interface of libmarlowic2013.so: scrambled grammar documents and start pages. */
#ifndef MARLOWIC2013_H
#define MARLOWIC2013_H

#ifdef __cplusplus
extern "C" {
#endif

#ifndef VC_API
#define VC_API __attribute__((visibility("default")))
#endif

/* Unscrambles a file into out (at most capacity bytes, terminator included).
 * Returns the number of plain bytes placed, or -1 (and an empty string) when the file cannot be
 * opened or does not fit. */
VC_API int vcInitGrammarIdx(const char* path, char* out, int capacity);
/* Scrambles text into a new file; 1, or -1 when the file cannot be written. */
VC_API int vcInitGrammarIdxEx(const char* path, const char* text);
VC_API void vcMarlowicNop(void);

#ifdef __cplusplus
}
#endif

#endif
