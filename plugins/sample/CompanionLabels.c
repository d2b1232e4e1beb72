/*
 * Sample open-file plugin: when a sound has no mark file of its own
 * ("voice.xk3") but a label file of the same name ("voice.lbl"), it names
 * the label file, so the labels open with the sound.
 */
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "Platform/Desktop/TessivoxPlugin.h"

#define EXPORT __attribute__((visibility("default")))

static int exists(const char* path) {
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

/* The path with its extension replaced; 0 when it does not fit. */
static int with_extension(const char* path, const char* extension, char* out, size_t size) {
    const char* slash = strrchr(path, '/');
    const char* dot = strrchr(path, '.');
    size_t stem =
        (dot != NULL && (slash == NULL || dot > slash)) ? (size_t)(dot - path) : strlen(path);
    int n = snprintf(out, size, "%.*s%s", (int)stem, path, extension);
    return n > 0 && (size_t)n < size;
}

EXPORT void TXP_GetPluginInfo(TXP_PluginInfo* info) {
    info->kind = TXP_KIND_OPEN_FILE;
    info->reserved = 0;
}

EXPORT void TXP_Initialize(void) {}

EXPORT void TXP_OpenFile(TXP_OpenRequest* request, int32_t value) {
    char own[TXP_OUT_FILE_BYTES];
    char labels[TXP_OUT_FILE_BYTES];
    (void)value;
    if (request->version != TXP_REQUEST_VERSION || request->markFile[0] != '\0')
        return;
    if (!with_extension(request->waveFile, ".xk3", own, sizeof own) || exists(own))
        return;
    if (with_extension(request->waveFile, ".lbl", labels, sizeof labels) && exists(labels))
        memcpy(request->markFile, labels, strlen(labels) + 1);
}

EXPORT void TXP_Uninitialize(void) {}
