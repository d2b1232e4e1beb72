#include <gtest/gtest.h>

#include "Platform/Desktop/MessageService.h"

TEST(MessageServiceTest, ErrorBoxAppendsTheErrorCode) {
    EXPECT_EQ(ErrorBoxText("波形ファイル a.wav' が見つかりません。", 2),
              "波形ファイル a.wav' が見つかりません。\n\nErrorCode=2");
    // The code is shown unsigned, as the system reports it.
    EXPECT_EQ(ErrorBoxText("x", -1), "x\n\nErrorCode=4294967295");
}

TEST(MessageServiceTest, InternalErrorNamesUnitOperationAndLine) {
    EXPECT_EQ(InternalErrorText("Source/Form/WndMain", "NewEmptyEditForm", 963, 12),
              "メモリが不足で処理が続行できませんでした。\nTessivox "
              "は、データを完全な状態に保つために終了する可能性があります。"
              "\n\nSource/Form/WndMain::NewEmptyEditForm (963)\nErrCode = 12");
}
