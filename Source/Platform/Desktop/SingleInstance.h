#pragma once

#include <QLockFile>
#include <QObject>
#include <QStringList>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QThread;

// Listens on the socket on a thread of its own, so a hand-over is taken and
// acknowledged at once even while the main thread is busy starting up or
// running a long operation.
class HandOverListener : public QObject {
    Q_OBJECT
public:
    explicit HandOverListener(QString socketPath);
    Q_INVOKABLE bool Listen();
    Q_INVOKABLE void Close();
    const QString& GetErrorText() const { return errorText; }

signals:
    void Received(const QStringList& paths);

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    QString socketPath;
    QLocalServer* server = nullptr;
    QString errorText;
};

// The rule that one instance of the program runs per user. The first
// instance holds a lock file in the user's runtime folder and listens on a
// local socket beside it; a later start sends its file names there in one
// message, waits for the acknowledgement and ends. Both live in a folder only
// the user can enter, the socket is created user-only, and a message is
// accepted only from a peer process of the same user.
//
// The first instance listens before its heavy start-up, on a thread of its
// own. Names that arrive before the owner declares itself ready (SetReady)
// are queued, in arrival order, and delivered then.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        Primary,     // this process holds the lock and listens
        HandedOver,  // a running instance took the names; this process ends
        Failed,      // neither: the runtime folder or the socket is unusable
    };

    // The largest message accepted: names and bytes per name.
    static constexpr int kMaxNames = 4096;
    static constexpr int kMaxNameBytes = 4096;

    // `folder` is the runtime folder (normally RuntimeFolder()), `name` the
    // base name of the lock and the socket.
    SingleInstance(QString folder, QString name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The user's runtime folder: $XDG_RUNTIME_DIR when set and absolute,
    // otherwise a folder of Qt's choosing; empty when there is none.
    static QString RuntimeFolder();

    // Becomes the first instance, or hands `absolutePaths` to the running
    // one. While the lock is held by a live process that does not answer
    // yet (it may still be starting), this retries for `waitMs`; when the
    // holder has died, this process takes the lock over.
    Role Start(const QStringList& absolutePaths, int waitMs = 5000);

    // Delivers what was queued and every later message at once.
    void SetReady();
    bool IsReady() const { return ready; }

    const QString& GetErrorText() const { return errorText; }
    QString LockPath() const;
    QString SocketPath() const;

    enum class SendResult {
        Accepted,      // the running instance has the names
        Refused,       // it read the message and refused it
        NotListening,  // nobody listens (yet)
        PeerGone,      // the peer closed the connection without answering
        NoAnswer,      // sent, but no answer in time: it may still have them
    };
    // One hand-over on its own: sends the names and waits for the
    // acknowledgement.
    static SendResult SendNames(const QString& socketPath, const QStringList& paths, int timeoutMs);

    // The one message a hand-over sends: a header (magic, version, payload
    // size) and the names. Decoding accepts exactly one whole message of at
    // most kMaxNames absolute names of at most kMaxNameBytes each.
    static QByteArray EncodeMessage(const QStringList& paths);
    static bool DecodeMessage(const QByteArray& message, QStringList& paths);

signals:
    // Names handed over by a later start, in command-line order.
    void FilesReceived(const QStringList& paths);

private:
    bool TryBecomePrimary();
    void StopListening();
    void Deliver(const QStringList& paths);

    QString folder;
    QString name;
    std::unique_ptr<QLockFile> lock;
    QThread* thread = nullptr;
    HandOverListener* listener = nullptr;
    QList<QStringList> queued;
    bool ready = false;
    QString errorText;
};
