#include "Engine/Analysis/FormantTracking.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/Analysis/FormantTestSupport.h"
#include "Engine/Stream/SoundMemoryStream.h"

namespace {

using formanttest::AllPoleVowel;

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

TEST(FormantTrackingTest, FindsTheResonancesOfAnAllPoleVowel) {
    const double fs = 11025;
    auto samples = AllPoleVowel(fs, 0.5, 110, {{500, 60}, {1500, 90}, {2500, 120}});
    SoundMemoryStream stream(samples.data(), static_cast<uint32_t>(samples.size()),
                             WorkingFormat(1, 11025));
    FormantTracking tracking;
    auto result = tracking.Analyze(stream, 0, 0);
    ASSERT_NE(result, nullptr);
    // shift truncate(11025 x 0.005) = 55, p = 16.
    EXPECT_EQ(result->frameCount, (samples.size() + 54) / 55);
    EXPECT_EQ(result->coefficientCount, 17u);
    EXPECT_EQ(result->formantCount, 8u);
    ASSERT_EQ(result->frequencies.size(), size_t{result->frameCount} * 8);
    const double expected[] = {500, 1500, 2500};
    for (int j = 0; j < 3; ++j) {
        std::vector<double> errors;
        for (uint32_t k = 10; k + 10 < result->frameCount; ++k) {
            errors.push_back(std::fabs(result->frequencies[k * 8 + j] - expected[j]));
        }
        // The harmonics of 110 Hz pull the prediction's F1 by a few tens of Hz.
        EXPECT_LT(Median(errors), 30.0) << "F" << j + 1;
    }
    for (uint32_t k = 0; k < result->frameCount; ++k) {
        EXPECT_FLOAT_EQ(result->coefficients[k * 17], 1.0f);  // a[0]
        // Formants ascend and their bandwidths keep within the limit.
        for (uint32_t j = 0; j + 1 < 8; ++j) {
            const float f = result->frequencies[k * 8 + j];
            const float next = result->frequencies[k * 8 + j + 1];
            EXPECT_TRUE(next == 0.0f || next > f) << k << " " << j;
            EXPECT_LT(result->bandwidths[k * 8 + j], 250.0f);
        }
    }
}

TEST(FormantTrackingTest, OrderIsEvenAndNarrowLimitsLeaveNoFormants) {
    struct Case {
        uint32_t set;
        uint32_t used;
    };
    for (const Case& c : {Case{16, 16}, Case{15, 14}, Case{1, 2}, Case{0, 2}, Case{33, 32}}) {
        FormantTracking tracking;
        tracking.SetOrder(c.set);
        EXPECT_EQ(tracking.GetOrder(), c.used) << c.set;
    }
    // Every pole is wider than 1 Hz: every slot is (0, 0), and the frame's
    // prediction still comes out.
    auto samples = AllPoleVowel(11025, 0.2, 110, {{500, 60}, {1500, 90}});
    SoundMemoryStream stream(samples.data(), static_cast<uint32_t>(samples.size()),
                             WorkingFormat(1, 11025));
    FormantTracking tracking;
    tracking.SetMaxBandwidth(1.0);
    auto result = tracking.Analyze(stream, 0, 0);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(std::all_of(result->frequencies.begin(), result->frequencies.end(),
                            [](float f) { return f == 0.0f; }));
    EXPECT_TRUE(std::any_of(result->errors.begin(), result->errors.end(),
                            [](float e) { return e > 0.0f; }));
}

TEST(FormantTrackingTest, SilenceHasNoFormantsAndCancelGivesNone) {
    std::vector<int16_t> silence(5000, 0);
    SoundMemoryStream stream(silence.data(), 5000, WorkingFormat(1, 11025));
    FormantTracking tracking;
    auto result = tracking.Analyze(stream, 0, 0);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(std::all_of(result->frequencies.begin(), result->frequencies.end(),
                            [](float f) { return f == 0.0f; }));

    struct Stopper {
        FormantTracking* tracking;
        int calls = 0;
        void OnProgress(ProgressCallbackParams&) {
            if (++calls == 3) {
                tracking->Cancel();
            }
        }
    } stopper{&tracking};
    tracking.AddProgressCallback(
        CallbackMethod<Stopper, ProgressCallbackParams>(&stopper, &Stopper::OnProgress));
    EXPECT_EQ(tracking.Analyze(stream, 0, 0), nullptr);
    EXPECT_EQ(stopper.calls, 3);

    // A stereo stream cannot be framed.
    SoundMemoryStream stereo(silence.data(), 2500, WorkingFormat(2, 11025));
    FormantTracking plain;
    EXPECT_EQ(plain.Analyze(stereo, 0, 0), nullptr);
}

}  // namespace
