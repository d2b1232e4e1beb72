#pragma once

#include "Engine/Mark/MarkImporter.h"

// The older mark files: ".xk2" (version 2, Extended) and ".xmk" (version 1).
// Neither stores a mark length, the comment or (version 1) channels and
// locks; texts are CP932 with a one-byte length.
namespace XMKLegacy {
constexpr uint32_t kVersionXMK = 1;
constexpr uint32_t kVersionXK2 = 2;
constexpr size_t kMaxText = 255;
}  // namespace XMKLegacy

class XMKImporter : public MarkImporter {
public:
    XMKImporter(std::string fileName, bool extended_)
        : MarkImporter(std::move(fileName)), extended(extended_) {}
    bool IsExtended() const { return extended; }
    // Empties the set and reads the file into it in one bracket. A reader
    // of one version refuses the other.
    bool Import(MarkObject& marks) override;

private:
    bool ReadRecords(MarkObject& marks, class MarkByteReader& reader, uint32_t colorCount,
                     uint32_t markCount);

    bool extended;
};

class XMKExporter : public MarkExporter {
public:
    XMKExporter(std::string fileName, bool extended_)
        : MarkExporter(std::move(fileName)), extended(extended_) {}
    bool IsExtended() const { return extended; }
    // Labels and names longer than 255 bytes are cut on a character boundary
    // (with a warning); a text CP932 cannot hold is refused, naming it, and
    // nothing is written.
    // Version 1 keeps one mark per position (see MarksToWrite).
    bool Export(const MarkObject& marks) override;

private:
    std::vector<const class MarkItem*> MarksToWrite(const MarkObject& marks);

    bool extended;
};
