#include "Engine/Analysis/AutoSegment.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr uint32_t kFormatKey16BitSigned = (16u << 16) | 1u;

uint64_t SecondsToSamples(uint32_t rate, double seconds) {
    return std::min<uint64_t>(SecondsToFrames(seconds, rate), std::numeric_limits<uint32_t>::max());
}

}  // namespace

bool AutoSegment::Prepare(SoundStream* stream_, bool precompute) {
    Stop();
    if (stream_ == nullptr) {
        return false;
    }
    format = stream_->GetFormat();
    formatKey =
        uint32_t{format.GetBitsPerSample()} * 65536u + static_cast<uint32_t>(format.GetEncoding());
    // Documents are searched in their 16-bit working format; other sample
    // types have no agreed measure of power here.
    if (formatKey != kFormatKey16BitSigned || format.NeedsByteSwap() || format.GetChannels() == 0) {
        return false;
    }
    fullScaleDb = kSixteenBitFullScaleDb;
    blockSamples = format.SecondsToFrames(kBlockSeconds);
    if (blockSamples == 0) {
        return false;  // below 40 Hz a block would hold no sample
    }
    totalSamples = stream_->GetLength();
    blockCount = static_cast<uint32_t>((uint64_t{totalSamples} + blockSamples - 1) / blockSamples);
    readBuffer.assign(size_t{blockSamples} * format.GetChannels(), 0);
    stream = stream_;

    if (precompute) {
        blockPowers.assign(blockCount, 0.0f);
        if (blockCount > 0 && !stream->Seek(0, SoundStream::FromStart)) {
            Stop();
            return false;
        }
        maxPower = blockCount > 0 ? -std::numeric_limits<float>::infinity() : 0.0f;
        for (uint32_t k = 0; k < blockCount; ++k) {
            blockPowers[k] = static_cast<float>(ReadBlockPower());
            maxPower = std::max(maxPower, blockPowers[k]);
        }
    }
    return true;
}

void AutoSegment::Stop() {
    stream = nullptr;
    blockPowers = {};
    readBuffer = {};
    blockCount = 0;
    totalSamples = 0;
    maxPower = 0.0f;
}

double AutoSegment::ReadBlockPower() {
    // The mean square of every sample of every channel; a mean of at most
    // one (digital silence, or a read that delivered nothing) is the floor,
    // 0 in sample units.
    int32_t got = 0;
    if (!stream->Read(readBuffer.data(), blockSamples, &got) || got <= 0) {
        return -fullScaleDb;
    }
    const size_t count =
        std::min<size_t>(static_cast<size_t>(got), blockSamples) * format.GetChannels();
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double v = readBuffer[i];
        sum += v * v;
    }
    const double mean = sum / static_cast<double>(count);
    return mean <= 1.0 ? -fullScaleDb : 10.0 * std::log10(mean) - fullScaleDb;
}

bool AutoSegment::BlockPower(uint32_t k, bool seek, double& power) {
    if (!blockPowers.empty()) {
        power = blockPowers[k];
        return true;
    }
    if (seek) {
        const uint64_t at = uint64_t{k} * blockSamples;
        if (at > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ||
            !stream->Seek(static_cast<int32_t>(at), SoundStream::FromStart)) {
            return false;
        }
    }
    power = ReadBlockPower();
    return true;
}

AutoSegment::Durations AutoSegment::DurationsInSamples() const {
    const uint32_t rate = format.GetSamplingRate();
    return {SecondsToSamples(rate, marginSeconds), SecondsToSamples(rate, minDataSeconds),
            SecondsToSamples(rate, maxSkipSeconds)};
}

void AutoSegment::ApplyMargins(uint64_t margin, uint64_t& start, uint64_t& length) const {
    if (start < margin) {
        length += start;
        start = 0;
    } else {
        start -= margin;
        length += margin;
    }
    if (start + length + margin > totalSamples) {
        length = totalSamples - start;
    } else {
        length += margin;
    }
}

bool AutoSegment::FindForward(uint32_t from, uint32_t& start, uint32_t& length) {
    if (stream == nullptr) {
        return false;
    }
    const uint64_t B = blockSamples;
    const Durations limits = DurationsInSamples();
    const uint64_t firstBlock = (uint64_t{from} + B - 1) / B;
    bool inData = false;
    bool inSkip = false;
    uint64_t first = 0;
    uint64_t skipStart = 0;
    for (uint64_t k = firstBlock; k < blockCount; ++k) {
        double power = 0.0;
        if (!BlockPower(static_cast<uint32_t>(k), k == firstBlock, power)) {
            return false;
        }
        if (!inData) {
            if (power >= dataLevel) {
                inData = true;
                first = k;
            }
        } else if (inSkip) {
            if ((k - skipStart) * B > limits.maxSkip) {
                break;  // the gap is too long: the stretch ended where it began
            }
            if (power > skipLevel) {
                inSkip = false;
            }
        } else if (power < skipLevel) {
            if ((k - first) * B < limits.minData) {
                inData = false;  // too short a burst to count
            } else {
                inSkip = true;
                skipStart = k;
            }
        }
    }
    if (!inData) {
        return false;
    }
    uint64_t s = first * B;
    uint64_t n = inSkip ? (skipStart - first) * B : totalSamples - s;
    ApplyMargins(limits.margin, s, n);
    start = static_cast<uint32_t>(s);
    length = static_cast<uint32_t>(n);
    return true;
}

bool AutoSegment::FindBackward(uint32_t from, uint32_t& start, uint32_t& length) {
    if (stream == nullptr || blockCount == 0) {
        return false;
    }
    const uint64_t B = blockSamples;
    const Durations limits = DurationsInSamples();
    const uint64_t lastBlock = std::min<uint64_t>(from / B, blockCount - 1);
    bool inData = false;
    bool inSkip = false;
    uint64_t first = 0;  // the latest data block
    uint64_t skipStart = 0;
    for (uint64_t step = 0; step <= lastBlock; ++step) {
        const uint64_t k = lastBlock - step;
        double power = 0.0;
        // Each block is read once, after a seek to its own start.
        if (!BlockPower(static_cast<uint32_t>(k), true, power)) {
            return false;
        }
        if (!inData) {
            if (power >= dataLevel) {
                inData = true;
                first = k;
            }
        } else if (inSkip) {
            if ((skipStart - k) * B > limits.maxSkip) {
                break;
            }
            if (power > skipLevel) {
                inSkip = false;
            }
        } else if (power < skipLevel) {
            if ((first - k) * B < limits.minData) {
                inData = false;
            } else {
                inSkip = true;
                skipStart = k;
            }
        }
    }
    if (!inData) {
        return false;
    }
    uint64_t s = inSkip ? (skipStart + 1) * B : 0;
    uint64_t n = inSkip ? (first - skipStart) * B : (first + 1) * B;
    ApplyMargins(limits.margin, s, n);
    start = static_cast<uint32_t>(s);
    length = static_cast<uint32_t>(n);
    return true;
}

void ApplyBlockSearchOptions(const BlockSearchOptions& options, AutoSegment& search) {
    search.SetDataLevel(options.dataLevelDb - kSixteenBitFullScaleDb);
    search.SetSkipLevel(options.skipLevelDb - kSixteenBitFullScaleDb);
    search.SetMinDataDuration(options.minDataBlock * options.blockLengthMs / 1000.0);
    search.SetMaxSkipDuration(options.maxSkipBlock * options.blockLengthMs / 1000.0);
    search.SetMarginDuration(options.marginDurationMs / 1000.0);
}

bool ListBlockSearchStretches(SoundStream& stream, const BlockSearchOptions& options, uint32_t from,
                              bool backward, std::vector<BlockSearchStretch>& stretches) {
    stretches.clear();
    AutoSegment search;
    ApplyBlockSearchOptions(options, search);
    if (!search.Prepare(&stream, false)) {
        return false;
    }
    uint32_t position = from;
    for (;;) {
        uint32_t start = 0;
        uint32_t length = 0;
        const bool found = backward ? search.FindBackward(position, start, length)
                                    : search.FindForward(position, start, length);
        if (!found) {
            break;
        }
        const BlockSearchStretch stretch{start, start + length};
        if (!stretches.empty() && stretches.back().start == stretch.start &&
            stretches.back().end == stretch.end) {
            break;  // found again: the search no longer moves
        }
        stretches.push_back(stretch);
        const uint32_t next = backward ? start : start + length;
        if (backward ? next >= position : next <= position) {
            break;
        }
        position = next;
    }
    return true;
}
