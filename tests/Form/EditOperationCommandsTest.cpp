#include "Form/EditOperationCommands.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <functional>
#include <vector>

#include "Engine/Wave/EditLimits.h"
#include "Engine/Wave/WaveObject.h"
#include "Form/DlgConvertSamplingRate.h"
#include "Form/DlgSignal.h"
#include "Platform/Desktop/QtAppSupport.h"
#include "Platform/Desktop/ScriptedMessageService.h"
#include "Settings/AppDefault.h"
#include "View/WaveControl.h"

namespace {

using Samples = std::vector<int16_t>;

Samples Read(Wave& wave) {
    auto stream = wave.GetData().OpenReadStream(Scope(0, wave.FrameCount()), 0);
    Samples out(size_t{stream->GetLength()} * stream->GetFormat().GetChannels());
    int32_t got = 0;
    stream->Read(out.data(), stream->GetLength(), &got);
    return out;
}

class EditCommands : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::App();
        control = std::make_unique<TWaveControl>();
        control->SetErrorReporter(
            [this](const std::string& text, int code) { messages.ShowError(text, code); });
        Wave& wave = control->GetWave();
        wave.NewSound(WorkingFormat(1, 8000));
        wave.GetData().InsertSilence(0, 0, 800);
        auto* s =
            reinterpret_cast<int16_t*>(static_cast<WaveEditableObject&>(wave.GetData()).Samples());
        for (int i = 0; i < 800; ++i) {
            s[i] = static_cast<int16_t>((i % 40 - 20) * 500);
        }
        wave.SetModified(false);
        original = Read(wave);
    }

    // Answers the next dialog: `fill` sets it up, then OK is pressed.
    EditCommandContext Context(std::function<void(QDialog&)> fill, bool ok = true) {
        return EditCommandContext{*control, settings, messages,
                                  [fill, ok](QDialog& dialog) {
                                      if (fill) {
                                          fill(dialog);
                                      }
                                      if (!ok) {
                                          return int(QDialog::Rejected);
                                      }
                                      dialog.accept();
                                      return dialog.result();
                                  },
                                  nullptr};
    }

    template <typename Field>
    static void Set(QDialog& dialog, const char* name, double value) {
        dialog.findChild<Field*>(name)->setValue(value);
    }

    std::unique_ptr<TWaveControl> control;
    TAppDefault settings{TAppDefault::kDefaultsOnly};
    ScriptedMessageService messages;
    Samples original;
};

TEST_F(EditCommands, AcceptedDialogsChangeTheSoundAndKeepTheirValues) {
    auto add = Context([](QDialog& d) { Set<QDoubleSpinBox>(d, "numValue", 1000); });
    ASSERT_TRUE(EditCommand::Arithmetic(add, TfrmArithmeticDlg::Mode::Add));
    const Samples after = Read(control->GetWave());
    for (size_t i = 0; i < after.size(); ++i) {
        ASSERT_EQ(after[i], std::min(original[i] + 1000, 32767)) << i;
    }
    EXPECT_DOUBLE_EQ(settings.AddConstant, 1000);
    EXPECT_TRUE(control->GetEditor().CanUndo());
    EXPECT_TRUE(messages.shown.empty());

    auto average = Context([](QDialog& d) {
        d.findChild<QComboBox*>("cmbWindow")->setCurrentText("BLACKMAN");
        Set<QDoubleSpinBox>(d, "numWidth", 9);
    });
    ASSERT_TRUE(EditCommand::MovingAverage(average));
    EXPECT_EQ(settings.MovingAverageWindow, "BLACKMAN");
    EXPECT_EQ(settings.MovingAverageLength, 9);

    auto lowpass = Context([](QDialog& d) {
        Set<QDoubleSpinBox>(d, "numCutoff", 1000);  // below the edge: swapped
        Set<QDoubleSpinBox>(d, "numEdge", 1500);
    });
    ASSERT_TRUE(EditCommand::Filter(lowpass, TfrmFilterDlg::Mode::Lowpass));
    EXPECT_DOUBLE_EQ(settings.FilterLP.Cutoff, 1500);
    EXPECT_DOUBLE_EQ(settings.FilterLP.Edge, 1000);
    EXPECT_DOUBLE_EQ(settings.FilterHP.Cutoff, 2000);
}

TEST_F(EditCommands, RefusedOrCancelledDialogsLeaveTheSoundAlone) {
    struct Case {
        const char* name;
        std::function<bool(EditCommandContext&)> command;
        std::function<void(QDialog&)> fill;
        bool ok;
        const char* message;  // shown in the error box, or null
    };
    const Case kCases[] = {
        {"divide by 0",
         [](EditCommandContext& c) {
             return EditCommand::Arithmetic(c, TfrmArithmeticDlg::Mode::Divide);
         },
         [](QDialog& d) { Set<QDoubleSpinBox>(d, "numValue", 0); }, true,
         EditLimits::k17DivideByZero},
        {"equal cutoff and edge",
         [](EditCommandContext& c) {
             return EditCommand::Filter(c, TfrmFilterDlg::Mode::Highpass);
         },
         [](QDialog& d) {
             Set<QDoubleSpinBox>(d, "numCutoff", 1200);
             Set<QDoubleSpinBox>(d, "numEdge", 1200);
         },
         true, EditLimits::k19SameFrequency},
        {"cancelled taper", [](EditCommandContext& c) { return EditCommand::Taper(c); }, nullptr,
         false, nullptr},
        {"cancelled signal",
         [](EditCommandContext& c) {
             return EditCommand::Generate(c, SignalGenerator::Shape::Sine);
         },
         nullptr, false, nullptr},
    };
    for (const Case& c : kCases) {
        messages.shown.clear();
        auto context = Context(c.fill, c.ok);
        EXPECT_FALSE(c.command(context)) << c.name;
        EXPECT_EQ(Read(control->GetWave()), original) << c.name;
        EXPECT_FALSE(control->GetWave().IsModified()) << c.name;
        if (c.message != nullptr) {
            ASSERT_EQ(messages.shown.size(), 1u) << c.name;
            EXPECT_EQ(messages.shown[0].text.rfind(c.message, 0), 0u) << c.name;
        } else {
            EXPECT_TRUE(messages.shown.empty()) << c.name;
        }
    }
}

TEST_F(EditCommands, GeneratingAndConvertingThroughTheirDialogs) {
    control->GetWave().SelectionScope().Assign(Scope(100, 0));
    auto sine = Context([](QDialog& d) {
        Set<QDoubleSpinBox>(d, "numLength", 50);
        Set<QDoubleSpinBox>(d, "numFrequency", 400);
    });
    ASSERT_TRUE(EditCommand::Generate(sine, SignalGenerator::Shape::Sine));
    EXPECT_EQ(control->GetWave().FrameCount(), 1200u);
    EXPECT_DOUBLE_EQ(settings.SignalGen.Length, 50);
    EXPECT_DOUBLE_EQ(settings.SignalGen.Frequency, 400);

    auto convert =
        Context([](QDialog& d) { static_cast<TfrmConvertSamplingRate&>(d).SetTargetRate(16000); });
    ASSERT_TRUE(EditCommand::ConvertSamplingRate(convert));
    EXPECT_EQ(control->GetWave().GetWorkingFormat().GetSamplingRate(), 16000u);
    EXPECT_EQ(control->GetWave().FrameCount(), 2400u);
    EXPECT_EQ(settings.Downsampling.SamplingRate, 16000);
    ASSERT_TRUE(control->GetEditor().Undo());
    EXPECT_EQ(control->GetWave().GetWorkingFormat().GetSamplingRate(), 8000u);
}

}  // namespace
