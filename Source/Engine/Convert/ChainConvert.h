#pragma once

#include <memory>
#include <vector>

#include "Engine/Convert/SoundConvertComponent.h"
#include "Engine/Stream/BufferedMemory.h"

// A sequence of components, each converting the previous one's output. The
// steps pass frames through two scratch buffers used in turn.
class ChainConvert : public SoundConvertComponent {
public:
    struct ChainItem {
        SoundConvertComponent* component = nullptr;
        SoundFormat inFormat;
        SoundFormat outFormat;
        bool owned = false;
    };

    ChainConvert() = default;
    ~ChainConvert() override;

    // Stores a clone of the component; false when it refuses the formats or
    // when `in` is not the previous step's output format.
    bool Add(const SoundConvertComponent& component, const SoundFormat& in, const SoundFormat& out);
    // Stores the component itself, which the caller keeps alive.
    bool AddShared(SoundConvertComponent& component, const SoundFormat& in, const SoundFormat& out);
    void Clear();
    size_t Count() const { return items.size(); }
    const ChainItem& Item(size_t i) const { return items[i]; }

    bool CanConvert(const SoundFormat& in, const SoundFormat& out) const override;
    std::unique_ptr<SoundConvertComponent> Clone() const override;
    bool Prepare(const SoundFormat& in, const SoundFormat& out, uint32_t maxFrames,
                 uint32_t& outMaxFrames) override;
    bool Convert(const void* in, uint32_t frames, void* out, uint32_t& outFrames) override;
    // Finishes the steps in order, running each step's tail through the
    // steps after it. What does not fit into one output maximum is held and
    // delivered by the following calls.
    bool Finish(void* out, uint32_t& outFrames) override;
    long double Ratio() const override;
    // The failing step's reason.
    std::string PrepareFailure() const override { return failure; }

private:
    bool Link(SoundConvertComponent& component, const SoundFormat& in,
              const SoundFormat& out) const;
    // Runs frames through steps first..last; the last step writes to `out`.
    bool RunFrom(size_t first, const uint8_t* in, uint32_t frames, uint8_t* out,
                 uint32_t& outFrames);
    bool CollectTail();
    void Release();

    std::vector<ChainItem> items;
    std::vector<uint32_t> maxima;  // each step's prepared output maximum
    uint32_t inMaxFrames = 0;
    uint64_t scratchBytes = 0;
    std::unique_ptr<uint8_t[]> scratch[2];
    std::unique_ptr<uint8_t[]> tailIn;   // a step's tail before the steps after it
    std::unique_ptr<uint8_t[]> tailOut;  // the same tail as the last step delivers it
    BufferedMemory pending;              // finished output not yet delivered
    bool prepared = false;
    std::string failure;
    bool finishing = false;
};
