#include "Engine/Convert/ChainConvert.h"

#include <algorithm>
#include <cstring>
#include <new>

ChainConvert::~ChainConvert() {
    Clear();
}

bool ChainConvert::Link(SoundConvertComponent& component, const SoundFormat& in,
                        const SoundFormat& out) const {
    if (!items.empty() && items.back().outFormat != in) {
        return false;
    }
    return component.CanConvert(in, out);
}

bool ChainConvert::Add(const SoundConvertComponent& component, const SoundFormat& in,
                       const SoundFormat& out) {
    std::unique_ptr<SoundConvertComponent> copy = component.Clone();
    if (!copy || !Link(*copy, in, out)) {
        return false;
    }
    Release();
    items.push_back(ChainItem{copy.release(), in, out, true});
    return true;
}

bool ChainConvert::AddShared(SoundConvertComponent& component, const SoundFormat& in,
                             const SoundFormat& out) {
    if (!Link(component, in, out)) {
        return false;
    }
    Release();
    items.push_back(ChainItem{&component, in, out, false});
    return true;
}

void ChainConvert::Clear() {
    Release();
    for (ChainItem& item : items) {
        if (item.owned) {
            delete item.component;
        }
    }
    items.clear();
}

bool ChainConvert::CanConvert(const SoundFormat& in, const SoundFormat& out) const {
    return !items.empty() && items.front().inFormat == in && items.back().outFormat == out;
}

std::unique_ptr<SoundConvertComponent> ChainConvert::Clone() const {
    auto copy = std::make_unique<ChainConvert>();
    for (const ChainItem& item : items) {
        const bool added = item.owned
                               ? copy->Add(*item.component, item.inFormat, item.outFormat)
                               : copy->AddShared(*item.component, item.inFormat, item.outFormat);
        if (!added) {
            return nullptr;
        }
    }
    return copy;
}

void ChainConvert::Release() {
    prepared = false;
    finishing = false;
    scratch[0].reset();
    scratch[1].reset();
    tailIn.reset();
    tailOut.reset();
    pending.Clear();
    maxima.clear();
}

bool ChainConvert::Prepare(const SoundFormat& in, const SoundFormat& out, uint32_t maxFrames,
                           uint32_t& outMaxFrames) {
    Release();
    failure.clear();
    if (!CanConvert(in, out)) {
        return false;
    }
    uint32_t current = maxFrames;
    scratchBytes = 0;
    for (ChainItem& item : items) {
        uint32_t next = 0;
        if (!item.component->Prepare(item.inFormat, item.outFormat, current, next)) {
            failure = item.component->PrepareFailure();
            maxima.clear();
            return false;
        }
        maxima.push_back(next);
        scratchBytes = std::max(scratchBytes, item.outFormat.FramesToBytes(next));
        current = next;
    }
    const size_t bytes = static_cast<size_t>(std::max<uint64_t>(scratchBytes, 1));
    for (auto* buffer : {&scratch[0], &scratch[1], &tailIn, &tailOut}) {
        buffer->reset(new (std::nothrow) uint8_t[bytes]);
        if (!*buffer) {
            Release();
            failure = "there is not enough memory for the conversion";
            return false;
        }
    }
    inMaxFrames = maxFrames;
    outMaxFrames = current;
    prepared = true;
    return true;
}

bool ChainConvert::RunFrom(size_t first, const uint8_t* in, uint32_t frames, uint8_t* out,
                           uint32_t& outFrames) {
    const uint8_t* src = in;
    uint32_t count = frames;
    for (size_t i = first; i < items.size(); ++i) {
        const bool last = i + 1 == items.size();
        // Never write over the buffer being read.
        uint8_t* dst = last ? out : (src == scratch[0].get() ? scratch[1].get() : scratch[0].get());
        uint32_t produced = 0;
        if (!items[i].component->Convert(src, count, dst, produced) || produced > maxima[i]) {
            return false;
        }
        src = dst;
        count = produced;
    }
    outFrames = count;
    return true;
}

bool ChainConvert::Convert(const void* in, uint32_t frames, void* out, uint32_t& outFrames) {
    if (!prepared || finishing || frames > inMaxFrames) {
        return false;
    }
    return RunFrom(0, static_cast<const uint8_t*>(in), frames, static_cast<uint8_t*>(out),
                   outFrames);
}

// Finishes every step in order; the tail of step i is converted by steps
// i+1 … last, and everything the last step delivers is queued.
bool ChainConvert::CollectTail() {
    const SoundFormat& outFormat = items.back().outFormat;
    for (size_t i = 0; i < items.size(); ++i) {
        const bool last = i + 1 == items.size();
        for (;;) {
            uint32_t k = 0;
            uint8_t* target = last ? tailOut.get() : tailIn.get();
            if (!items[i].component->Finish(target, k) || k > maxima[i]) {
                return false;
            }
            if (k == 0) {
                break;
            }
            uint32_t delivered = k;
            if (!last && !RunFrom(i + 1, tailIn.get(), k, tailOut.get(), delivered)) {
                return false;
            }
            const size_t bytes = static_cast<size_t>(outFormat.FramesToBytes(delivered));
            if (bytes > 0 && pending.Append(tailOut.get(), bytes) != bytes) {
                return false;
            }
        }
    }
    return true;
}

bool ChainConvert::Finish(void* out, uint32_t& outFrames) {
    outFrames = 0;
    if (!prepared) {
        return !items.empty();
    }
    if (!finishing) {
        finishing = true;
        if (!CollectTail()) {
            Release();
            return false;
        }
    }
    const SoundFormat& outFormat = items.back().outFormat;
    const uint64_t frameBytes = outFormat.FramesToBytes(1);
    uint64_t frames = frameBytes > 0 ? pending.Available() / frameBytes
                                     : outFormat.BytesToFrames(pending.Available());
    frames = std::min<uint64_t>(frames, maxima.back());
    if (frames == 0) {
        Release();
        return true;
    }
    const size_t bytes = static_cast<size_t>(outFormat.FramesToBytes(frames));
    pending.Read(out, bytes);
    pending.Compact();
    outFrames = static_cast<uint32_t>(frames);
    return true;
}

long double ChainConvert::Ratio() const {
    long double ratio = 1.0L;
    for (const ChainItem& item : items) {
        ratio *= item.component->Ratio();
    }
    return ratio;
}
