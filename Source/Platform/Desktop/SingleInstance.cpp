#include "Platform/Desktop/SingleInstance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <utility>

namespace {

constexpr quint32 kMagic = 0x54585631;  // "TXV1"
constexpr quint32 kVersion = 1;
constexpr char kAccepted = 'A';
// A header of magic, version and payload size precedes the payload.
constexpr qint64 kHeaderBytes = 12;
constexpr qint64 kMaxPayloadBytes =
    4 + qint64(SingleInstance::kMaxNames) * (4 + 2 * qint64(SingleInstance::kMaxNameBytes));

QByteArray EncodeNames(const QStringList& paths) {
    QByteArray payload;
    QDataStream body(&payload, QIODevice::WriteOnly);
    body.setVersion(QDataStream::Qt_6_0);
    body << quint32(paths.size());
    for (const QString& path : paths)
        body << path;
    QByteArray message;
    QDataStream head(&message, QIODevice::WriteOnly);
    head.setVersion(QDataStream::Qt_6_0);
    head << kMagic << kVersion << quint32(payload.size());
    message.append(payload);
    return message;
}

// Every name must be an absolute path of sensible length.
bool DecodeNames(const QByteArray& payload, QStringList& paths) {
    QDataStream body(payload);
    body.setVersion(QDataStream::Qt_6_0);
    quint32 count = 0;
    body >> count;
    if (body.status() != QDataStream::Ok || count > quint32(SingleInstance::kMaxNames))
        return false;
    for (quint32 i = 0; i < count; ++i) {
        QString path;
        body >> path;
        if (body.status() != QDataStream::Ok || !path.startsWith('/') ||
            path.toUtf8().size() > SingleInstance::kMaxNameBytes)
            return false;
        paths.append(path);
    }
    return body.atEnd();
}

// The payload size a message header announces; false for a header that is
// not ours or announces more than a message may hold.
bool ReadHeader(const QByteArray& header, quint32& size) {
    QDataStream head(header);
    head.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, version = 0;
    head >> magic >> version >> size;
    return head.status() == QDataStream::Ok && magic == kMagic && version == kVersion &&
           qint64(size) <= kMaxPayloadBytes;
}

bool PeerIsThisUser(qintptr descriptor) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == getuid();
}

// The folder must belong to the user and be writable by nobody else, or
// another user could put a socket of theirs in our place.
bool FolderIsPrivate(const QString& folder, QString& why) {
    struct stat info {};
    if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &info) != 0 ||
        !S_ISDIR(info.st_mode)) {
        why = "no runtime folder";
        return false;
    }
    if (info.st_uid != getuid() || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        why = "the runtime folder " + folder + " is not private to this user";
        return false;
    }
    return true;
}

}  // namespace

SingleInstance::SingleInstance(QString folder_, QString name_, QObject* parent)
    : QObject(parent), folder(std::move(folder_)), name(std::move(name_)) {}

SingleInstance::~SingleInstance() {
    StopListening();
}

void SingleInstance::StopListening() {
    if (thread == nullptr)
        return;
    QMetaObject::invokeMethod(listener, "Close", Qt::BlockingQueuedConnection);
    thread->quit();
    thread->wait();
    delete listener;
    delete thread;
    listener = nullptr;
    thread = nullptr;
}

QString SingleInstance::RuntimeFolder() {
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString SingleInstance::LockPath() const {
    return folder + "/" + name + ".lock";
}
QString SingleInstance::SocketPath() const {
    return folder + "/" + name + ".socket";
}

SingleInstance::Role SingleInstance::Start(const QStringList& absolutePaths, int waitMs) {
    if (!FolderIsPrivate(folder, errorText))
        return Role::Failed;
    if (absolutePaths.size() > kMaxNames) {
        errorText = QString("more than %1 files at once").arg(kMaxNames);
        return Role::Failed;
    }
    for (const QString& path : absolutePaths) {
        if (!path.startsWith('/') || path.toUtf8().size() > kMaxNameBytes) {
            errorText = "not an absolute path of at most 4096 bytes: " + path;
            return Role::Failed;
        }
    }
    QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (TryBecomePrimary())
            return Role::Primary;
        if (!errorText.isEmpty())
            return Role::Failed;
        // The lock is held by a live process: it takes the names once it
        // listens, which it does right after taking the lock.
        switch (SendNames(SocketPath(), absolutePaths,
                          int(std::max<qint64>(deadline.remainingTime(), 1000)))) {
            case SendResult::Accepted:
                return Role::HandedOver;
            case SendResult::Refused:
                errorText = "the running instance refused the file names";
                return Role::Failed;
            case SendResult::NoAnswer:
                errorText = "the running instance does not answer";
                return Role::Failed;
            case SendResult::NotListening:
            case SendResult::PeerGone:
                break;
        }
        if (deadline.hasExpired()) {
            errorText = "the running instance does not answer";
            return Role::Failed;
        }
        QThread::msleep(50);
    }
}

bool SingleInstance::TryBecomePrimary() {
    lock = std::make_unique<QLockFile>(LockPath());
    // Only a dead holder makes the lock stale, never its age.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() != QLockFile::LockFailedError)
            errorText = "cannot create the lock file " + LockPath();
        lock.reset();
        return false;
    }
    // A socket left by a holder that died is ours to replace now.
    QLocalServer::removeServer(SocketPath());
    thread = new QThread;
    thread->setObjectName("HandOverListener");
    listener = new HandOverListener(SocketPath());
    listener->moveToThread(thread);
    connect(listener, &HandOverListener::Received, this, &SingleInstance::Deliver,
            Qt::QueuedConnection);
    thread->start();
    bool listening = false;
    QMetaObject::invokeMethod(listener, "Listen", Qt::BlockingQueuedConnection,
                              Q_RETURN_ARG(bool, listening));
    if (!listening) {
        errorText = listener->GetErrorText();
        StopListening();
        lock->unlock();
        lock.reset();
        return false;
    }
    return true;
}

HandOverListener::HandOverListener(QString socketPath_) : socketPath(std::move(socketPath_)) {}

bool HandOverListener::Listen() {
    server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(socketPath)) {
        errorText = "cannot listen on " + socketPath + ": " + server->errorString();
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, &HandOverListener::OnNewConnection);
    return true;
}

void HandOverListener::Close() {
    // The sockets are children of the server and go with it.
    delete server;
    server = nullptr;
}

void HandOverListener::OnNewConnection() {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void HandOverListener::OnReadyRead(QLocalSocket* socket) {
    if (socket->bytesAvailable() < kHeaderBytes)
        return;
    quint32 size = 0;
    if (!ReadHeader(socket->peek(kHeaderBytes), size)) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < kHeaderBytes + qint64(size))
        return;
    socket->read(kHeaderBytes);
    QStringList paths;
    if (!DecodeNames(socket->read(size), paths)) {
        socket->abort();
        return;
    }
    // The names are queued for the main thread before the sender hears
    // that they were taken.
    emit Received(paths);
    socket->write(&kAccepted, 1);
    socket->flush();
    socket->disconnectFromServer();
}

QByteArray SingleInstance::EncodeMessage(const QStringList& paths) {
    return EncodeNames(paths);
}

bool SingleInstance::DecodeMessage(const QByteArray& message, QStringList& paths) {
    quint32 size = 0;
    if (message.size() < kHeaderBytes || !ReadHeader(message.left(kHeaderBytes), size) ||
        message.size() != kHeaderBytes + qint64(size)) {
        return false;
    }
    paths.clear();
    return DecodeNames(message.mid(kHeaderBytes), paths);
}

void SingleInstance::Deliver(const QStringList& paths) {
    if (ready)
        emit FilesReceived(paths);
    else
        queued.append(paths);
}

void SingleInstance::SetReady() {
    ready = true;
    const QList<QStringList> pending = std::exchange(queued, {});
    for (const QStringList& paths : pending)
        emit FilesReceived(paths);
}

SingleInstance::SendResult SingleInstance::SendNames(const QString& socketPath,
                                                     const QStringList& paths, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return SendResult::NotListening;
    socket.write(EncodeNames(paths));
    // From here the peer may have the names: a lost answer is not a reason
    // to send them again, unless the peer went away without answering.
    while (socket.bytesToWrite() > 0 && socket.state() == QLocalSocket::ConnectedState) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            break;
    }
    while (socket.bytesAvailable() < 1 && socket.state() == QLocalSocket::ConnectedState &&
           !deadline.hasExpired())
        socket.waitForReadyRead(int(deadline.remainingTime()));
    char answer = 0;
    if (socket.read(&answer, 1) == 1)
        return answer == kAccepted ? SendResult::Accepted : SendResult::Refused;
    return socket.state() == QLocalSocket::ConnectedState ? SendResult::NoAnswer
                                                          : SendResult::PeerGone;
}
