#include "Engine/Convert/SoundConvertSelector.h"

#include "Engine/Convert/ChainConvert.h"
#include "Engine/Convert/ChannelConvert.h"
#include "Engine/Convert/G726Convert.h"
#include "Engine/Convert/ImaAdpcmConvert.h"
#include "Engine/Convert/MultiChannelConvert.h"
#include "Engine/Convert/NullConvert.h"
#include "Engine/Convert/PCMConvert.h"
#include "Engine/Convert/ResampleConvert.h"

SoundConvertSelector::SoundConvertSelector() {
    candidates.push_back(std::make_unique<NullConvert>());
    candidates.push_back(std::make_unique<PCMConvert>());
    candidates.push_back(std::make_unique<ChannelConvert>());
    // The ADPCM codecs, G.721 before IMA, then the sampling-rate converter
    // with its automatic design.
    AddCodec(G726Convert());
    AddCodec(ImaAdpcmConvert());
    SetResampler(ResampleConvert());
}

void SoundConvertSelector::AddCodec(const SoundConvertComponent& codec) {
    // Before the channel converter, which is always last.
    candidates.insert(candidates.end() - 1, codec.Clone());
}

void SoundConvertSelector::SetResampler(const SoundConvertComponent& prototype) {
    resampler = prototype.Clone();
}

std::string DescribeFormat(const SoundFormat& f) {
    std::string text = EncodingName(f.GetEncoding());
    text.append(" ").append(std::to_string(f.GetBitsPerSample())).append("-bit");
    if (f.GetBitsPerSample() >= 16) {
        text.append(" ").append(ByteOrderName(f.GetByteOrder())).append("-endian");
    }
    text.append(" ").append(std::to_string(f.GetChannels())).append(" ch ");
    text.append(std::to_string(f.GetSamplingRate())).append(" Hz");
    return text;
}

std::unique_ptr<SoundConvertComponent> SoundConvertSelector::SelectSingle(
    const SoundFormat& in, const SoundFormat& out) const {
    for (const auto& candidate : candidates) {
        if (candidate->CanConvert(in, out)) {
            return candidate->Clone();
        }
    }
    if (!resampler) {
        return nullptr;
    }
    if (in.GetChannels() < 2) {
        return resampler->CanConvert(in, out) ? resampler->Clone() : nullptr;
    }
    auto multi = std::make_unique<MultiChannelConvert>(*resampler);
    if (!multi->CanConvert(in, out)) {
        return nullptr;
    }
    return multi;
}

std::unique_ptr<SoundConvertComponent> SoundConvertSelector::Select(const SoundFormat& in,
                                                                    const SoundFormat& out) {
    reason.clear();
    if (auto single = SelectSingle(in, out)) {
        return single;
    }

    // The working format keeps 16-bit linear samples unless both ends are
    // wider, when float keeps their resolution.
    SoundFormat work = in;
    work.SetByteOrder(ByteOrder::LittleEndian);
    if (in.GetBitsPerSample() > 16 && out.GetBitsPerSample() > 16) {
        work.SetEncoding(SoundEncoding::Float);
        work.SetBitsPerSample(32);
    } else {
        work.SetEncoding(SoundEncoding::LinearPCM);
        work.SetBitsPerSample(16);
    }

    ChainConvert chain;
    SoundFormat current = in;
    auto append = [&](const char* step) {
        std::unique_ptr<SoundConvertComponent> component = SelectSingle(current, work);
        if (!component || !chain.Add(*component, current, work)) {
            reason = std::string("no converter for the ") + step + " step from " +
                     DescribeFormat(current) + " to " + DescribeFormat(work);
            return false;
        }
        return true;
    };

    if (current != work && !append("encoding")) {
        return nullptr;
    }
    if (in.GetSamplingRate() != out.GetSamplingRate()) {
        current = work;
        work.SetSamplingRate(out.GetSamplingRate());
        if (!append("sampling-rate")) {
            return nullptr;
        }
    }
    if (in.GetChannels() != out.GetChannels()) {
        current = work;
        work.SetChannels(out.GetChannels());
        if (!append("channel")) {
            return nullptr;
        }
    }
    current = work;
    work = out;
    if (current != work && !append("encoding")) {
        return nullptr;
    }
    if (chain.Count() == 0) {
        reason = "no converter from " + DescribeFormat(in) + " to " + DescribeFormat(out);
        return nullptr;
    }
    return chain.Clone();
}
