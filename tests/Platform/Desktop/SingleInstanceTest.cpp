#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDataStream>
#include <QDeadlineTimer>
#include <QLocalSocket>

#include "Platform/Desktop/QtAppSupport.h"
#include "Platform/Desktop/SingleInstance.h"
#include "Support/TestSupport.h"

namespace {

// Runs the event loop until the condition holds or a generous deadline
// passes (the deadline only keeps a failing test from hanging).
template <typename F>
bool Await(F condition) {
    QDeadlineTimer deadline(20000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::App();
        ::chmod(dir.Path().c_str(), 0700);
    }
    QString Folder() const { return QString::fromStdString(dir.Path()); }
    testsupport::TempDir dir;
};

}  // namespace

TEST_F(SingleInstanceTest, FirstStartHoldsTheLockAndLaterStartsHandOverInOrder) {
    SingleInstance first(Folder(), "t");
    ASSERT_EQ(first.Start({}), SingleInstance::Role::Primary) << first.GetErrorText().toStdString();
    QList<QStringList> received;
    QObject::connect(&first, &SingleInstance::FilesReceived,
                     [&](const QStringList& paths) { received.append(paths); });

    // Before the first is ready the names wait, in arrival order.
    SingleInstance second(Folder(), "t");
    EXPECT_EQ(second.Start({"/a.wav", "/b c.wav", "/ü.wav"}), SingleInstance::Role::HandedOver);
    SingleInstance third(Folder(), "t");
    EXPECT_EQ(third.Start({"/d.wav"}), SingleInstance::Role::HandedOver);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(received.isEmpty());

    first.SetReady();
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0], (QStringList{"/a.wav", "/b c.wav", "/ü.wav"}));
    EXPECT_EQ(received[1], (QStringList{"/d.wav"}));

    // Once ready, a hand-over arrives at once.
    SingleInstance fourth(Folder(), "t");
    EXPECT_EQ(fourth.Start({"/e.wav"}), SingleInstance::Role::HandedOver);
    ASSERT_TRUE(Await([&] { return received.size() == 3; }));
    EXPECT_EQ(received[2], (QStringList{"/e.wav"}));
}

TEST_F(SingleInstanceTest, AReleasedLockMakesTheNextStartTheFirst) {
    {
        SingleInstance first(Folder(), "t");
        ASSERT_EQ(first.Start({}), SingleInstance::Role::Primary);
    }
    SingleInstance next(Folder(), "t");
    EXPECT_EQ(next.Start({"/x.wav"}), SingleInstance::Role::Primary);
}

TEST_F(SingleInstanceTest, RefusesAFolderOthersMayWrite) {
    ::chmod(dir.Path().c_str(), 0777);
    SingleInstance first(Folder(), "t");
    EXPECT_EQ(first.Start({}), SingleInstance::Role::Failed);
    EXPECT_FALSE(first.GetErrorText().isEmpty());
}

TEST_F(SingleInstanceTest, RefusesRelativeOrOverlongNamesBeforeSending) {
    SingleInstance first(Folder(), "t");
    ASSERT_EQ(first.Start({}), SingleInstance::Role::Primary);
    SingleInstance relative(Folder(), "t");
    EXPECT_EQ(relative.Start({"a.wav"}), SingleInstance::Role::Failed);
    SingleInstance overlong(Folder(), "t");
    EXPECT_EQ(overlong.Start({"/" + QString(SingleInstance::kMaxNameBytes, 'a')}),
              SingleInstance::Role::Failed);
}

TEST_F(SingleInstanceTest, MalformedMessagesAreNotAcknowledgedAndDeliverNothing) {
    SingleInstance first(Folder(), "t");
    ASSERT_EQ(first.Start({}), SingleInstance::Role::Primary);
    first.SetReady();
    int deliveries = 0;
    QObject::connect(&first, &SingleInstance::FilesReceived, [&] { ++deliveries; });

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray relative;
    {
        QByteArray payload;
        QDataStream body(&payload, QIODevice::WriteOnly);
        body.setVersion(QDataStream::Qt_6_0);
        body << quint32(1) << QString("relative.wav");
        QDataStream head(&relative, QIODevice::WriteOnly);
        head.setVersion(QDataStream::Qt_6_0);
        head << quint32(0x54585631) << quint32(1) << quint32(payload.size());
        relative.append(payload);
    }
    QByteArray huge;
    {
        QDataStream head(&huge, QIODevice::WriteOnly);
        head << quint32(0x54585631) << quint32(1) << quint32(0x7fffffff);
    }
    const Case cases[] = {
        {"wrong magic", QByteArray("GARBAGE-GARBAGE-GARBAGE")},
        {"relative path", relative},
        {"size beyond the limit", huge},
    };
    for (const Case& c : cases) {
        QLocalSocket socket;
        socket.connectToServer(first.SocketPath());
        ASSERT_TRUE(socket.waitForConnected(5000)) << c.name;
        socket.write(c.bytes);
        socket.waitForBytesWritten(5000);
        // The listener drops the connection instead of answering.
        ASSERT_TRUE(Await([&] {
            socket.waitForReadyRead(10);
            return socket.bytesAvailable() > 0 || socket.state() != QLocalSocket::ConnectedState;
        })) << c.name;
        EXPECT_EQ(socket.bytesAvailable(), 0) << c.name;
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(deliveries, 0);
}

TEST(SingleInstanceMessage, DecodesExactlyOneWholeMessageOfAbsoluteNames) {
    const QStringList names = {"/home/u/a.wav", "/data/音声 1.wav"};
    const QByteArray message = SingleInstance::EncodeMessage(names);
    QStringList decoded;
    ASSERT_TRUE(SingleInstance::DecodeMessage(message, decoded));
    EXPECT_EQ(decoded, names);

    QByteArray otherVersion = message;
    otherVersion[7] = 2;
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case kCases[] = {
        {"empty", QByteArray()},
        {"header only", message.left(12)},
        {"cut short", message.left(message.size() - 1)},
        {"a byte too many", message + QByteArray(1, '\0')},
        {"another version", otherVersion},
        {"relative name", SingleInstance::EncodeMessage({"a.wav"})},
        {"overlong name",
         SingleInstance::EncodeMessage({"/" + QString(SingleInstance::kMaxNameBytes, QChar('x'))})},
    };
    for (const Case& c : kCases) {
        QStringList out;
        EXPECT_FALSE(SingleInstance::DecodeMessage(c.bytes, out)) << c.name;
    }
}
