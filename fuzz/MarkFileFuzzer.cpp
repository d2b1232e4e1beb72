// One mark or label file reader, chosen at build time, through the loader
// the program uses: the file is read into a mark set at 16 kHz, then every
// mark is visited.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Engine/Mark/MarkFiles.h"
#include "Engine/Mark/MarkObject.h"
#include "FuzzSupport.h"

namespace {

#if defined(FUZZ_MARK_XK3)
constexpr MarkFileKind kKind = MarkFileKind::XK3;
#elif defined(FUZZ_MARK_XK2)
constexpr MarkFileKind kKind = MarkFileKind::XK2;
#elif defined(FUZZ_MARK_XMK)
constexpr MarkFileKind kKind = MarkFileKind::XMK;
#elif defined(FUZZ_MARK_TEXT)
constexpr MarkFileKind kKind = MarkFileKind::TextMarks;
#elif defined(FUZZ_MARK_HTK)
constexpr MarkFileKind kKind = MarkFileKind::HTKLabels;
#elif defined(FUZZ_MARK_CSJ)
constexpr MarkFileKind kKind = MarkFileKind::CSJTranscript;
#else
constexpr MarkFileKind kKind = MarkFileKind::TextGrid;
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::MemoryFile file(data, size);
    if (!file.IsOpen()) {
        return 0;
    }
    MarkObject marks(WorkingFormat(1, 16000));
    std::string error;
    std::vector<std::string> warnings;
    if (!LoadMarkFile(file.Path(), kKind, marks, MarkFileOptions{}, error, warnings)) {
        return 0;
    }
    // Every mark read must be whole: its label readable, its place set.
    volatile uint64_t sum = 0;
    for (int32_t i = 0; i < marks.Count(); ++i) {
        const MarkItem* item = marks.Item(i);
        sum = sum + item->GetPosition() + item->GetLength() + item->GetLabel().size();
    }
    return 0;
}
