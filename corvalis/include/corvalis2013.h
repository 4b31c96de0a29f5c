/* The C interface of libcorvalis2013.so: question libraries, file primitives, selection,
 * rendering, import and export, search, word counts and the dictionary.
 * Integers are 32-bit; strings are zero-terminated GBK; booleans are non-zero for true.
 * Where a function takes a capacity it never writes more bytes than that, terminator included. */
#ifndef CORVALIS2013_H
#define CORVALIS2013_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#ifndef VC_API
#define VC_API __attribute__((visibility("default")))
#endif

/* Text files and integer-array files */
typedef struct TextFileHandle {
  void* stream;
  char name[256];
} TextFileHandle;
VC_API int vcOpenFileForVb(TextFileHandle* h, const char* path, const char* mode);
VC_API int vcCloseFileForVb(TextFileHandle* h);
VC_API int vcWriteFileForVb(TextFileHandle* h, const char* text);
VC_API int vcWriteFileForVbALine(TextFileHandle* h, const char* text);
VC_API int vcReadFileForVb(TextFileHandle* h, char* buf, int capacity, int trimLeft, int trimRight);
VC_API int vcWriteIntArrayToFile(const char* path, const int32_t* a, int count);
VC_API int vcReadIntArrayFromFile(const char* path, int32_t* a, int count);
VC_API int vcGetIntArrayFileElements(const char* path);
VC_API int vcGetFileLength(const char* path);
VC_API int Ltrim(char* s);       /* in place; returns the new length */
VC_API int StrongRtrim(char* s); /* in place; returns the new length */

/* Question libraries */
typedef struct QtIdxEntry {
  int32_t key;
  int32_t qtClass;
  int32_t grammarCode;
} QtIdxEntry;
VC_API int vcChoiceQtFile_Open(const char* path, const char* mode, int scrambled);
VC_API int vcChoiceQtFile_Close(int h);
VC_API int vcChoiceQtFile_GetRecordNum(int h);
VC_API int vcChoiceQtFile_GetAWholeQt(int h, int n, int32_t* answer, char* stem511, char* choices480, char* comment509);
VC_API int vcChoiceQtFile_SetAWholeQt(int h, int n, int answer, const char* stem, const char* choices,
                                      const char* comment);
VC_API int vcChoiceQtFile_GetAnswers(int h, int32_t* answers);
VC_API int vcChoiceQtFile_GetDifficulty(int h, int n);
VC_API int vcChoiceQtFile_SetDifficulty(int h, int n, int value);
VC_API int vcReadAllQtIdx(const char* path, QtIdxEntry* out,
                          int capacity); /* a trailing partial entry is zero-padded */

/* Comments */
VC_API int vcChoiceQtFile_GetComment(int h, int n, char* out509, int ignored);
VC_API int vcChoiceQtFile_SetComment(int h, int n, const char* text);
VC_API int vcCreateBlankUserCommentFile(const char* path, int slots);
VC_API int vcWriteUserComment(const char* path, int n, const char* text);
VC_API int vcGetUserComment(const char* path, int n, char* out512);

/* Rendering */
VC_API int vcSetProductMode(int mode); /* 5 or 6; called once at start-up */
VC_API int vcChoiceQtFile_MakeHtmlInMemEx(int h, char* out, int shuffleChoices, int ignored, const char* bodyFlag,
                                          const int32_t* list, int shuffleQts, int deleteIcon, int digestIcon,
                                          int grammarIcon, int modifyIcon, const int32_t* recorded, int outCapacity);
VC_API int vcChoiceQtFile_MakeHtmlInMem(int h, char* out, int shuffleChoices, int ignored, const char* bodyFlag,
                                        const int32_t* list, int shuffleQts, int deleteIcon, int digestIcon,
                                        int modifyIcon, const int32_t* recorded, int outCapacity);
VC_API int vcGenChoiceQtSentence(const char* stemText, const char* choiceText, char* out, int ignored, int outCapacity);

/* Text import */
VC_API int vcChoiceQtFile_IsValidQtTxtFile(const char* path, char* msg, int msgCapacity, int answersApart);
VC_API int vcChoiceQtFile_ConvertQtAnswerFile(const char* src, const char* dst, char* msg, int msgCapacity);
/* Returns -1 on failure, else duplicates * 65536 + stored questions, each part clamped to its field
 * (duplicates at most 32767, stored at most 65535) so the result stays positive; the report file
 * holds the true figures. */
VC_API int vcChoiceQtFile_AddQtTextFile(const char* book, const char* txt, int recreate, const char* mark,
                                        const char* reportPath);

/* Progress of long work; a null pointer means no progress */
typedef struct vcProgress {
  void (*setRange)(void* ctx, int lo, int hi);
  void (*setPos)(void* ctx, int pos);
  void* ctx;
} vcProgress;

/* Search and word references */
VC_API int vcChoiceQtFile_Search(int h, const char* terms, int32_t* results, int flags, int reserved,
                                 const vcProgress* progress, const char* notFoundPath);
VC_API int vcFindVary(const char* indexPath, const char* text, char* out, int outCapacity);
VC_API int vcAddVaryWordsEx(char* buf, const char* term, int offset);
VC_API int vcAddSearchingWordsEx(char* buf, const char* term, int offset);

/* Digest */
VC_API int vcChoiceQtFile_DigestQt(int h, int n, const char* book, int noWrite);
VC_API int vcChoiceQtFile_CloseAndDeleteQts(int h, int count, const int32_t* ascending);

/* Text export */
VC_API int vcChoiceQtFile_ExportToTxtFile(int h, const char* out, int answerBelow, int withComment, int keepMark,
                                          int startNo, const int32_t* list, int count, const char* style);

/* Selection and order */
VC_API int vcChoseQts(const char* idxPath, int ignored1, int keyMin, int keyMax, int grammarCount,
                      const int32_t* grammarCodes, int ignored2, int classMin, int classMax,
                      const int32_t* countFirstList, int32_t* out);
VC_API int vcRandomIntArray(int32_t* a, int n);
VC_API int vcSortIntArray(int32_t* a, int n);
VC_API int vcBinarySearchIntArray(const int32_t* a, int n, int value);

/* Registry values: roots 0x80000001 (current user) and 0x80000002 (local machine) */
VC_API int vcGetKeyValueString(uint32_t root, const char* key, const char* name, char* out, int* size);
VC_API int vcGetKeyValueInt(uint32_t root, const char* key, const char* name, int32_t* out);
VC_API int vcWriteKeyValueString(uint32_t root, const char* key, const char* name, const char* text);
VC_API int vcWriteKeyValueInt(uint32_t root, const char* key, const char* name, int32_t value);
VC_API int vcDeleteKeyValue(uint32_t root, const char* key, const char* name);

/* Word frequencies (and the meaning-length rule) */
VC_API int vcChoiceQtFile_CountWordFreq(int h, int reserved, const char* variantPath, const vcProgress* progress);
VC_API int vcGetWordRefQtNum(char* wordOut, int order);
VC_API int vcGetWordRefQts(int32_t* out, int order);
VC_API int vcMergeLines(char* text, int limit); /* in place; returns the new length */

/* Word-frequency rich-text export */
VC_API int vcExportWordFreqRtf(const char* src, const char* dst, int meaning, int phonetic, int count,
                               const char* marker);

/* English-Chinese dictionary */
VC_API int vcEcDict_Open(const char* idxPath, const char* libPath, char* buffer6000);
VC_API int vcEcDict_Search(int h, const char* word, int opt1, int opt2);
VC_API int vcEcDict_GetMeanOrPron(int h, char* meaning, int meaningCap, char* phonetic, int phoneticCap);
VC_API int vcEcDict_Close(int h);

/* A web page read into a buffer */
VC_API int vcReadUrlContent(const char* url, char* buf, int size);

#ifdef __cplusplus
}
#endif

#endif
