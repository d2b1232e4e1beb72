#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <memory>
#include <string>

#include "Engine/Mark/MarkControl.h"
#include "Engine/Mark/MarkTestSupport.h"
#include "Engine/Mark/MarkTexts.h"
#include "Form/DlgLabelInput.h"
#include "Form/DlgMarkProperty.h"
#include "Form/FormTestSupport.h"
#include "Form/MarkLabelMenu.h"
#include "Platform/Desktop/QtAppSupport.h"
#include "Platform/Desktop/ScriptedMessageService.h"
#include "Support/TestSupport.h"

namespace {

using marktest::QuietPrompter;

class MarkDialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::App();
        ASSERT_TRUE(control.Create(
            SoundFormat(SoundEncoding::LinearPCM, ByteOrder::LittleEndian, 1, 16000, 16),
            prompter));
    }
    MarkObject& Marks() { return *control.GetMarks(); }
    MarkItem* Add(uint32_t position, const std::string& label, int32_t color = 0,
                  bool locked = false) {
        return Marks().AddMark(0, position, label, color, locked);
    }
    void Select(std::initializer_list<MarkItem*> marks) {
        Marks().BeginUpdate();
        Marks().ClearSelection();
        for (MarkItem* mark : marks) {
            mark->SetSelected(true);
        }
        Marks().EndUpdate();
    }

    QuietPrompter prompter;
    ScriptedMessageService messages;
    TMarkViewControl control;
};

}  // namespace

TEST_F(MarkDialogFixture, OneMarkShowsItsPositionAndMovesWhereTyped) {
    MarkItem* mark = Add(16000, "a", 2);
    Add(32000, "b");
    Select({mark});
    struct Case {
        const char* name;
        int unit;
        const char* typed;
        bool accepted;
        uint32_t position;
    };
    const Case cases[] = {
        {"unchanged seconds", TfrmMarkProperty::kSeconds, "1.000", true, 16000},
        {"within a millisecond", TfrmMarkProperty::kSeconds, "1.0009", true, 16000},
        {"seconds", TfrmMarkProperty::kSeconds, "1.001", true, 16016},
        {"points", TfrmMarkProperty::kPoints, "20000", true, 20000},
        {"taken by the other mark", TfrmMarkProperty::kPoints, "32000", false, 16000},
        {"not a number", TfrmMarkProperty::kSeconds, "abc", false, 16000},
        {"negative", TfrmMarkProperty::kSeconds, "-1", false, 16000},
    };
    for (const Case& c : cases) {
        mark->SetPosition(16000);
        Select({mark});
        messages.shown.clear();
        TfrmMarkProperty dialog(control, messages);
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(kMarkPropertyTitle));
        EXPECT_EQ(dialog.CaptionLabel()->text(),
                  QString::fromUtf8("1.000 秒 (16000 ﾎﾟｲﾝﾄ) のマーク"));
        EXPECT_EQ(dialog.PositionField()->text(), QStringLiteral("1.000"));
        EXPECT_EQ(dialog.ChosenColor(), 2);
        EXPECT_FALSE(dialog.LockBox()->isTristate());
        dialog.UnitBox()->setCurrentIndex(c.unit);
        dialog.PositionField()->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(dialog.Apply(), c.accepted) << c.name;
        EXPECT_EQ(mark->GetPosition(), c.position) << c.name;
        EXPECT_EQ(messages.shown.size(), c.accepted ? 0u : 1u) << c.name;
        if (!c.accepted && std::string(c.typed) == "32000") {
            EXPECT_EQ(messages.shown[0].text, kMarkPositionTaken);
            EXPECT_EQ(dialog.PositionField()->text(), QStringLiteral("16000"));  // reset
        }
    }
}

TEST_F(MarkDialogFixture, OneMarkTakesLabelColourAndLockInOneChange) {
    MarkItem* mark = Add(1600, "old");
    Select({mark});
    int notifications = 0;
    struct Counter {
        int* count;
        void On(MarkUpdateFlags&) { ++*count; }
    } counter{&notifications};
    Marks().AddObserver(CallbackMethod<Counter, MarkUpdateFlags>(&counter, &Counter::On));
    TfrmMarkProperty dialog(control, messages);
    dialog.LabelBox()->setEditText(QStringLiteral("new"));
    dialog.ColorButton(4)->click();
    dialog.LockBox()->setChecked(true);
    EXPECT_FALSE(dialog.PositionField()->isEnabled());  // a locked mark stays put
    ASSERT_TRUE(dialog.Apply());
    Marks().RemoveObserver(CallbackMethod<Counter, MarkUpdateFlags>(&counter, &Counter::On));
    EXPECT_EQ(mark->GetLabel(), "new");
    EXPECT_EQ(mark->GetColorIndex(), 4);
    EXPECT_TRUE(mark->IsLocked());
    EXPECT_EQ(notifications, 1);
}

TEST_F(MarkDialogFixture, SeveralMarksChangeOnlyWhatWasTouched) {
    MarkItem* a = Add(100, "a", 1, true);
    MarkItem* b = Add(200, "b", 3, false);
    Select({a, b});
    {
        TfrmMarkProperty dialog(control, messages);
        EXPECT_EQ(dialog.CaptionLabel()->text(), QString::fromUtf8("2 個のマーク"));
        EXPECT_FALSE(dialog.PositionField()->isEnabled());
        EXPECT_FALSE(dialog.UnitBox()->isEnabled());
        EXPECT_TRUE(dialog.LockBox()->isTristate());
        EXPECT_EQ(dialog.LockBox()->checkState(), Qt::PartiallyChecked);
        EXPECT_EQ(dialog.ChosenColor(), -1);
        ASSERT_TRUE(dialog.Apply());  // nothing touched: nothing changes
    }
    EXPECT_EQ(a->GetLabel(), "a");
    EXPECT_EQ(b->GetLabel(), "b");
    EXPECT_EQ(a->GetColorIndex(), 1);
    EXPECT_EQ(b->GetColorIndex(), 3);
    EXPECT_TRUE(a->IsLocked());
    EXPECT_FALSE(b->IsLocked());
    {
        TfrmMarkProperty dialog(control, messages);
        dialog.LabelBox()->setEditText(QStringLiteral("both"));
        dialog.ColorButton(5)->click();
        dialog.LockBox()->setCheckState(Qt::Unchecked);
        ASSERT_TRUE(dialog.Apply());
    }
    for (const MarkItem* mark : {a, b}) {
        EXPECT_EQ(mark->GetLabel(), "both");
        EXPECT_EQ(mark->GetColorIndex(), 5);
        EXPECT_FALSE(mark->IsLocked());
    }
    EXPECT_EQ(a->GetPosition(), 100u);
    EXPECT_EQ(b->GetPosition(), 200u);
}

TEST_F(MarkDialogFixture, LabelInputRefusesMoreThanThirtyTwoCodePageBytes) {
    EXPECT_EQ(Cp932LengthOf(QStringLiteral("abc")), 3);
    EXPECT_EQ(Cp932LengthOf(QString::fromUtf8("あい")), 4);
    EXPECT_EQ(Cp932LengthOf(QString::fromUtf8("ｱｲ")), 2);  // half-width katakana
    MarkItem* a = Add(100, "same");
    MarkItem* b = Add(200, "same");
    Select({a, b});
    TfrmLabelSelectDlg dialog(control, messages);
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(kLabelInputTitle));
    EXPECT_EQ(dialog.LabelBox()->currentText(), QStringLiteral("same"));
    EXPECT_EQ(dialog.LabelBox()->count(), 1);  // the candidates
    const QString sixteen = QString::fromUtf8("あいうえおかきくけこさしすせそた");
    dialog.LabelBox()->setEditText(sixteen);  // 32 bytes: accepted
    EXPECT_TRUE(messages.shown.empty());
    dialog.LabelBox()->setEditText(sixteen + QStringLiteral("x"));  // 33
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, std::string("ラベルには、32 文字以上入力できません。"));
    EXPECT_EQ(dialog.LabelBox()->currentText(), sixteen);
    dialog.show();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dialog.LabelBox()->lineEdit(), &enter);  // Enter is OK
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(a->GetLabel(), sixteen.toStdString());
    EXPECT_EQ(b->GetLabel(), sixteen.toStdString());
}

TEST_F(MarkDialogFixture, LabelMenuOffersFiftyCandidatesAndSetsTheSelection) {
    QMenu menu;
    FillMarkLabelMenu(menu, control);
    EXPECT_FALSE(menu.isEnabled());
    EXPECT_TRUE(menu.actions().isEmpty());
    for (uint32_t i = 0; i < 60; ++i) {
        Add(1000 + i, "label " + std::to_string(i));
    }
    MarkItem* ampersand = Add(5000, "a&b");
    Add(5001, "a&b");  // the most used: first
    MarkItem* target = Add(9000, "");
    Select({target});
    FillMarkLabelMenu(menu, control);
    EXPECT_TRUE(menu.isEnabled());
    ASSERT_EQ(menu.actions().size(), kLabelMenuMaxItems);
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("a&&b"));
    menu.actions()[0]->trigger();
    EXPECT_EQ(target->GetLabel(), ampersand->GetLabel());
}

TEST_F(MarkDialogFixture, EveryAccessKeyOfThePropertiesGoesToAField) {
    Select({Add(16000, "a")});
    TfrmMarkProperty dialog(control, messages);
    EXPECT_EQ(formtest::LabelsWithoutBuddy(dialog), QStringList());
}
