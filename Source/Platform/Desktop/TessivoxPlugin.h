/*
 * Tessivox plugin interface.
 *
 * A plugin is a shared library (*.so) in the folder "plugin" beside the
 * tessivox program. The folder and the library must belong to the user
 * running the program (or to root) and must not be writable by anyone else;
 * otherwise the library is not loaded. Libraries load in name order.
 *
 * Exported functions (extern "C", default visibility; return values are
 * ignored):
 *   void TXP_GetPluginInfo(TXP_PluginInfo* info);            required
 *   void TXP_Initialize(void);                                optional
 *   void TXP_OpenFile(TXP_OpenRequest* request, int32_t v);   kind 1 only
 *   void TXP_Uninitialize(void);                              optional
 *
 * Over the program's life a library sees TXP_GetPluginInfo, TXP_Initialize,
 * any number of TXP_OpenFile calls and TXP_Uninitialize, all on the user-
 * interface thread. A plugin must not leave threads running after
 * TXP_Uninitialize: the library is unloaded right after it returns.
 *
 * Before a sound file is opened, every plugin of kind 1 sees the open
 * request in load order (a later plugin sees what an earlier one wrote) and
 * may name a mark file and an F0 file to load with the sound. Strings are
 * NUL-terminated UTF-8; the program terminates the out-fields itself before
 * reading them. A sound file whose path does not fit waveFile is not offered
 * to plugins.
 */
#ifndef TESSIVOX_PLUGIN_INTERFACE_H
#define TESSIVOX_PLUGIN_INTERFACE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TXP_KIND_OPEN_FILE 1
#define TXP_REQUEST_VERSION 0x00010000
#define TXP_REQUEST_OPEN_FILE 1
#define TXP_WAVE_FILE_BYTES 260
#define TXP_OUT_FILE_BYTES 264

typedef struct TXP_PluginInfo {
    int32_t kind;     /* TXP_KIND_OPEN_FILE, or anything else for no calls */
    int32_t reserved; /* kept, not used */
} TXP_PluginInfo;

typedef struct TXP_OpenRequest {
    uint32_t version;                   /* in: TXP_REQUEST_VERSION */
    uint32_t requestKind;               /* in: TXP_REQUEST_OPEN_FILE */
    char waveFile[TXP_WAVE_FILE_BYTES]; /* in: full path of the sound */
    uint32_t readOnly;                  /* in: 1 when opened read-only */
    char markFile[TXP_OUT_FILE_BYTES];  /* out: mark file to load, or "" */
    char f0File[TXP_OUT_FILE_BYTES];    /* out: F0 file to load, or "" */
} TXP_OpenRequest;

typedef void (*TXP_GetPluginInfoFunction)(TXP_PluginInfo*);
typedef void (*TXP_InitializeFunction)(void);
typedef void (*TXP_OpenFileFunction)(TXP_OpenRequest*, int32_t);
typedef void (*TXP_UninitializeFunction)(void);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
#include <cstddef>
static_assert(sizeof(TXP_PluginInfo) == 8, "plugin information block is 8 bytes");
static_assert(offsetof(TXP_PluginInfo, reserved) == 4, "reserved at offset 4");
static_assert(sizeof(TXP_OpenRequest) == 800, "open request is 800 bytes");
static_assert(offsetof(TXP_OpenRequest, requestKind) == 4, "requestKind at offset 4");
static_assert(offsetof(TXP_OpenRequest, waveFile) == 8, "waveFile at offset 8");
static_assert(offsetof(TXP_OpenRequest, readOnly) == 268, "readOnly at offset 268");
static_assert(offsetof(TXP_OpenRequest, markFile) == 272, "markFile at offset 272");
static_assert(offsetof(TXP_OpenRequest, f0File) == 536, "f0File at offset 536");
#else
_Static_assert(sizeof(TXP_OpenRequest) == 800, "open request is 800 bytes");
#endif

#endif
