#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Convert/FIRFilter.h"
#include "Engine/Convert/SoundConvertComponent.h"

// Changes the sampling rate of mono sound by a rational factor L/M
// (L = outRate / gcd, M = inRate / gcd): conceptually the input is
// upsampled by L with zeros, low-passed below the smaller Nyquist frequency
// and every M-th sample kept. The low-pass is split into L phases of P taps,
// so each output costs P multiply-adds. The filter's delay is removed, so
// output k lies at time k / outRate like input k at k / inRate, and a run of
// n inputs yields n * L / M outputs.
//
// Accepts 16- and 32-bit linear and 32-bit float little-endian mono samples
// at two different non-zero rates; other formats reach it through the
// converter selector's working format. Integer results are truncated toward
// zero and saturate at their width.
class ResampleConvert : public SoundConvertComponent {
public:
    // The design a selector-chosen converter keeps: the filter's pass edge
    // and stop edge as fractions of the smaller Nyquist frequency, its
    // pass-band ripple and its stop-band attenuation.
    static constexpr double kDefaultPassFactor = 0.9;
    static constexpr double kDefaultStopFactor = 1.0;
    static constexpr double kDefaultRippleDb = 3.0;
    static constexpr double kDefaultAttenuationDb = 80.0;

    // The defaults of the sampling-rate conversion command: target rate,
    // cut-off in percent (the pass factor times 100), ripple and gain (the
    // stop-band attenuation).
    static constexpr uint32_t kCommandSamplingRate = 48000;
    static constexpr double kCommandCutoffPercent = 80.0;
    static constexpr double kCommandRippleDb = 0.01;
    static constexpr double kCommandGainDb = 60.0;

    // A pair of rates whose phase table would pass this size is refused.
    static constexpr uint64_t kMaxPhaseTableBytes = uint64_t{64} << 20;

    ResampleConvert() = default;

    void SetPassFactor(double x) { passFactor = x; }
    void SetStopFactor(double x) { stopFactor = x; }
    void SetRippleDb(double x) { rippleDb = x; }
    void SetAttenuationDb(double x) { attenuationDb = x; }
    double GetPassFactor() const { return passFactor; }
    double GetStopFactor() const { return stopFactor; }
    double GetRippleDb() const { return rippleDb; }
    double GetAttenuationDb() const { return attenuationDb; }

    // The low-pass this design uses for the pair of rates, at the upsampled
    // rate L * inRate; no taps when it cannot be designed.
    FIRFilterCoefficients Design(uint32_t inRate, uint32_t outRate) const;
    // Empty when the pair of rates can be converted with this design,
    // otherwise the reason for a message.
    std::string DesignProblem(uint32_t inRate, uint32_t outRate) const;
    // The bytes of the phase table Prepare allocates for the pair, padding
    // included; 0 when no filter can be designed.
    uint64_t PhaseTableBytes(uint32_t inRate, uint32_t outRate) const;

    bool CanConvert(const SoundFormat& in, const SoundFormat& out) const override;
    std::unique_ptr<SoundConvertComponent> Clone() const override;
    bool Prepare(const SoundFormat& in, const SoundFormat& out, uint32_t maxFrames,
                 uint32_t& outMaxFrames) override;
    bool Convert(const void* in, uint32_t frames, void* out, uint32_t& outFrames) override;
    // Runs zero periods until every output the inputs account for is out,
    // at most the prepared maximum per call; the converter is unprepared
    // once it yields 0.
    bool Finish(void* out, uint32_t& outFrames) override;

    // Of the prepared run, for inspection.
    uint32_t GetL() const { return L; }
    uint32_t GetM() const { return M; }
    int32_t GetTapsPerPhase() const { return tapsPerPhase; }
    int64_t GetDelayOutputs() const { return delayOutputs; }
    uint64_t GetPhaseTableBytes() const { return phaseTable.size() * sizeof(PhaseTap); }

private:
    // Taps and samples in single precision: their 24 bits lie far below the
    // filter's stop band, and the kernel sums in double precision.
    using PhaseTap = float;
    using Sample = float;

    struct Step {
        uint32_t newest;  // the period's newest input this output meets
        uint32_t offset;  // first phase-table entry of this output's phase
    };

    bool FormatAccepted(const SoundFormat& f) const;
    void Release();
    // One period: M inputs in, L outputs computed; the first delayOutputs
    // are dropped, then at most `limit` are stored at out[written...].
    void RunPeriod(const Sample* x, void* out, uint32_t& written, uint64_t limit);
    void Store(double y, void* out, uint32_t index) const;

    uint32_t sampleKind = 0;  // bits << 16 | encoding
    uint32_t inRate = 0;
    uint32_t outRate = 0;
    uint32_t gcd = 0;
    uint32_t M = 0;
    uint32_t L = 0;
    double passFactor = kDefaultPassFactor;
    double stopFactor = kDefaultStopFactor;
    double rippleDb = kDefaultRippleDb;
    double attenuationDb = kDefaultAttenuationDb;
    int64_t delayOutputs = 0;
    uint64_t framesIn = 0;
    uint64_t framesOut = 0;
    uint64_t expectedOut = 0;
    std::vector<Step> schedule;
    int32_t tapsPerPhase = 0;
    int32_t stride = 0;          // taps per phase padded to whole kernel blocks
    uint32_t historyFrames = 0;  // inputs kept from before each call, stride - 1
    std::vector<PhaseTap> phaseTable;
    // The kept inputs, the leftover ones, then the new ones.
    std::vector<Sample> input;
    uint32_t leftover = 0;
    uint32_t maxFrames = 0;
    uint32_t outMax = 0;
    bool prepared = false;
    bool finishing = false;
};
