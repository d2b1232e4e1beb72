/*
 * Plugins for the tests of the plugin host, one per case, built from this
 * source with different definitions. Each notes its calls as lines
 * "NAME EVENT" in the file named by TXP_TEST_LOG.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "Platform/Desktop/TessivoxPlugin.h"

#define EXPORT __attribute__((visibility("default")))

static void note(const char* event, const char* detail) {
    const char* path = getenv("TXP_TEST_LOG");
    FILE* log = path != NULL ? fopen(path, "a") : NULL;
    if (log == NULL)
        return;
    fprintf(log, "%s %s%s%s\n", TXP_TEST_NAME, event, detail[0] ? " " : "", detail);
    fclose(log);
}

#ifdef TXP_TEST_UNRESOLVED
extern void txp_test_symbol_nobody_defines(void);
#endif

#ifndef TXP_TEST_NO_INFO
EXPORT void TXP_GetPluginInfo(TXP_PluginInfo* info) {
    note("info", "");
    info->kind = TXP_TEST_KIND;
    info->reserved = 7;
#ifdef TXP_TEST_UNRESOLVED
    txp_test_symbol_nobody_defines();
#endif
}
#endif

EXPORT void TXP_Initialize(void) {
    note("initialize", "");
}

EXPORT void TXP_OpenFile(TXP_OpenRequest* request, int32_t value) {
    (void)value;
    note("open", request->waveFile);
#ifdef TXP_TEST_WRITE_MARK
    snprintf(request->markFile, sizeof request->markFile, "%s.lbl", request->waveFile);
#endif
#ifdef TXP_TEST_READ_MARK
    note("saw-mark", request->markFile);
#endif
#ifdef TXP_TEST_FILL_FIELDS
    memset(request->markFile, 'x', sizeof request->markFile);
    memset(request->f0File, 'y', sizeof request->f0File);
#endif
}

EXPORT void TXP_Uninitialize(void) {
    note("uninitialize", "");
}
