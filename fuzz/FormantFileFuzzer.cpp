// The formant file readers: binary (".xfn") or text, chosen at build time.
// What was read is formatted again, with bandwidths, as a save would.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Engine/Analysis/FormantAnalyze.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::MemoryFile file(data, size);
    if (!file.IsOpen()) {
        return 0;
    }
    TFormantAnalyze formants(nullptr);
#if defined(FUZZ_FORMANT_TEXT)
    const bool loaded = formants.LoadText(file.Path());
#else
    const bool loaded = formants.LoadBinary(file.Path());
#endif
    if (loaded && formants.GetCount() <= (1u << 16)) {
        volatile size_t length = formants.FormatText(true).size();
        (void)length;
    }
    return 0;
}
