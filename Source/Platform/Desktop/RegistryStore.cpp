#include "Platform/Desktop/RegistryStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "Platform/System/SafeSave.h"

namespace {

// Full value names ("key/sub/name", the key path with slashes) to values.
using StoreMap = QMap<QString, QVariant>;

// A line of the file whose value is none of the three types. It is kept so
// that nothing the user wrote is dropped unless a value replaces it.
struct UnreadableValue {
    QString text;
};

}  // namespace

Q_DECLARE_METATYPE(UnreadableValue)

namespace {

// The file format, one line per value below a header naming its key:
//
//   [Software\Norvale\Tessivox 8\Preference\WaveView]
//   "MaxAmplitude"=dword:00007fff
//   "MinAmplitude"=dword:ffff8000
//   "DisplaySize"=hex:33,33,33,33,33,33,f3,3f
//   "WindowType"="HAMMING"
//
// Texts and names are quoted; inside quotes a backslash escapes itself, the
// quote, n, r, t and xHH. Lines starting with ';' or '#' are comments.

constexpr char kHeaderComment[] =
    "; Tessivox per-user settings. Values: dword:XXXXXXXX is a 32-bit number, hex:.. binary\n"
    "; data (a real number is 8 bytes, least significant first), \"..\" a text.\n";

void Warn(QIODevice& device, int lineNumber, const char* what) {
    QString name;
    if (auto* file = qobject_cast<QFile*>(&device)) {
        name = file->fileName();
    }
    std::fprintf(stderr, "tessivox: settings file %s, line %d: %s; the line is ignored\n",
                 name.toLocal8Bit().constData(), lineNumber, what);
}

int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

QString Quote(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
            case '\\':
                out += u"\\\\";
                break;
            case '"':
                out += u"\\\"";
                break;
            case '\n':
                out += u"\\n";
                break;
            case '\r':
                out += u"\\r";
                break;
            case '\t':
                out += u"\\t";
                break;
            default:
                if (u < 0x20 || u == 0x7f) {
                    out += QString::asprintf("\\x%02x", static_cast<unsigned>(u));
                } else {
                    out += c;
                }
        }
    }
    out += u'"';
    return out;
}

// Reads a quoted text starting at line[pos] == '"'; on success pos is just
// past the closing quote.
bool Unquote(const QString& line, qsizetype& pos, QString& text) {
    if (pos >= line.size() || line[pos] != u'"')
        return false;
    ++pos;
    text.clear();
    while (pos < line.size()) {
        const QChar c = line[pos++];
        if (c == u'"')
            return true;
        if (c != u'\\') {
            text += c;
            continue;
        }
        if (pos >= line.size())
            return false;
        const QChar e = line[pos++];
        switch (e.unicode()) {
            case '\\':
                text += u'\\';
                break;
            case '"':
                text += u'"';
                break;
            case 'n':
                text += u'\n';
                break;
            case 'r':
                text += u'\r';
                break;
            case 't':
                text += u'\t';
                break;
            case 'x': {
                if (pos + 2 > line.size())
                    return false;
                const int hi = HexDigit(line[pos]);
                const int lo = HexDigit(line[pos + 1]);
                if (hi < 0 || lo < 0)
                    return false;
                text += QChar(static_cast<char16_t>(hi * 16 + lo));
                pos += 2;
                break;
            }
            default:
                return false;
        }
    }
    return false;
}

bool ParseDword(const QString& text, QVariant& value) {
    if (text.isEmpty() || text.size() > 8)
        return false;
    uint32_t number = 0;
    for (const QChar c : text) {
        const int d = HexDigit(c);
        if (d < 0)
            return false;
        number = number * 16 + static_cast<uint32_t>(d);
    }
    value = QVariant::fromValue<quint32>(number);
    return true;
}

bool ParseHex(const QString& text, QVariant& value) {
    QByteArray bytes;
    if (!text.isEmpty()) {
        for (const QString& item : text.split(u',')) {
            const QString digits = item.trimmed();
            if (digits.size() != 2)
                return false;
            const int hi = HexDigit(digits[0]);
            const int lo = HexDigit(digits[1]);
            if (hi < 0 || lo < 0)
                return false;
            bytes.append(static_cast<char>(hi * 16 + lo));
        }
    }
    value = QVariant::fromValue(bytes);
    return true;
}

// The value part of a line, after '='. A text that is none of the three
// types becomes an UnreadableValue.
QVariant ParseValue(const QString& text) {
    QVariant value;
    if (text.startsWith(u"dword:")) {
        if (ParseDword(text.mid(6), value))
            return value;
    } else if (text.startsWith(u"hex:")) {
        if (ParseHex(text.mid(4), value))
            return value;
    } else if (text.startsWith(u'"')) {
        qsizetype pos = 0;
        QString string;
        if (Unquote(text, pos, string) && text.mid(pos).trimmed().isEmpty()) {
            return QVariant::fromValue(string);
        }
    }
    return QVariant::fromValue(UnreadableValue{text});
}

// Lines it cannot use are reported on stderr when `warn`.
bool ReadStoreFile(QIODevice& device, StoreMap& map, bool warn) {
    const QString content = QString::fromUtf8(device.readAll());
    const QStringList lines = content.split(u'\n');
    QString group;  // the current key in the store's notation; empty before the first
    int lineNumber = 0;
    const auto report = [&](const char* what) {
        if (warn)
            Warn(device, lineNumber, what);
    };
    for (QString line : lines) {
        ++lineNumber;
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[')) {
            if (!trimmed.endsWith(u']') || trimmed.size() < 3) {
                report("malformed key line");
                group.clear();
                continue;
            }
            group = trimmed.mid(1, trimmed.size() - 2);
            group.replace(u'\\', u'/');
            continue;
        }
        qsizetype pos = 0;
        QString name;
        if (!Unquote(trimmed, pos, name) || pos >= trimmed.size() || trimmed[pos] != u'=') {
            report("not a value line");
            continue;
        }
        if (group.isEmpty()) {
            report("value outside any key");
            continue;
        }
        if (name.isEmpty() || name.contains(u'/')) {
            report("value name empty or holding '/'");
            continue;
        }
        map.insert(group + u'/' + name, ParseValue(trimmed.mid(pos + 1)));
    }
    return true;
}

bool WriteStoreFile(QIODevice& device, const StoreMap& map) {
    // The map is sorted by full name, which interleaves a key's values with
    // those of its subkeys; gather each key's values first.
    std::map<QString, std::vector<std::pair<QString, QVariant>>> groups;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        const qsizetype slash = it.key().lastIndexOf(u'/');
        if (slash <= 0)
            return false;  // every value lies in a key
        groups[it.key().left(slash)].emplace_back(it.key().mid(slash + 1), it.value());
    }
    QString out = QString::fromUtf8(kHeaderComment);
    for (const auto& [group, values] : groups) {
        QString header = group;
        header.replace(u'/', u'\\');
        out += QStringLiteral("\n[") + header + QStringLiteral("]\n");
        for (const auto& [name, value] : values) {
            out += Quote(name) + u'=';
            const QMetaType type = value.metaType();
            if (type == QMetaType::fromType<quint32>()) {
                out += QString::asprintf("dword:%08x", value.value<quint32>());
            } else if (type == QMetaType::fromType<QByteArray>()) {
                const QByteArray bytes = value.toByteArray();
                out += u"hex:";
                for (qsizetype i = 0; i < bytes.size(); ++i) {
                    if (i > 0)
                        out += u',';
                    out += QString::asprintf("%02x", static_cast<unsigned char>(bytes[i]));
                }
            } else if (type == QMetaType::fromType<QString>()) {
                out += Quote(value.toString());
            } else if (type == QMetaType::fromType<UnreadableValue>()) {
                out += value.value<UnreadableValue>().text;
            } else {
                return false;  // only the store's own types are ever set
            }
            out += u'\n';
        }
    }
    const QByteArray bytes = out.toUtf8();
    return device.write(bytes) == bytes.size();
}

QString ToQ(const std::string& text) {
    return QString::fromStdString(text);
}

// Reads the store's file into `values`; a missing file holds nothing.
// False when the file is there but cannot be read.
bool LoadStoreFile(const std::string& path, StoreMap& values, bool warn) {
    values.clear();
    QFile file(ToQ(path));
    if (!file.exists()) {
        return true;
    }
    if (QFileInfo(file).isDir() || !file.open(QIODevice::ReadOnly)) {
        return false;
    }
    return ReadStoreFile(file, values, warn);
}

std::string FolderOf(const std::string& filePath) {
    const std::filesystem::path folder = std::filesystem::path(filePath).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// Holds an advisory lock on the folder of the store's file while the
// object lives, so that two of our processes flushing at once merge their
// changes one after the other. A folder that cannot be locked (some
// network filesystems) is written without it.
class FolderLock {
public:
    explicit FolderLock(const std::string& filePath)
        : fd(::open(FolderOf(filePath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd >= 0) {
            ::flock(fd, LOCK_EX);
        }
    }
    ~FolderLock() {
        if (fd >= 0) {
            ::close(fd);  // releases the lock
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd;
};

}  // namespace

// The values as this store sees them, and the changes made since the file
// was read, in order, to be laid over the file's values at the next flush.
struct RegistryStore::Contents {
    struct Change {
        enum Kind { SetValue, RemoveValue, RemoveKey } kind;
        QString name;  // the value's full name, or the key's group
        QVariant value;
    };

    StoreMap values;
    std::vector<Change> changes;
    bool readable = true;

    static void Apply(const Change& change, StoreMap& map) {
        switch (change.kind) {
            case Change::SetValue:
                map.insert(change.name, change.value);
                break;
            case Change::RemoveValue:
                map.remove(change.name);
                break;
            case Change::RemoveKey: {
                const QString prefix = change.name + u'/';
                for (auto it = map.lowerBound(prefix);
                     it != map.end() && it.key().startsWith(prefix);) {
                    it = map.erase(it);
                }
                break;
            }
        }
    }
    void Record(Change change) {
        Apply(change, values);
        changes.push_back(std::move(change));
    }
    void Set(const QString& name, const QVariant& value) {
        Record({Change::SetValue, name, value});
    }
    void RemoveValue(const QString& name) { Record({Change::RemoveValue, name, {}}); }
    void RemoveKey(const QString& group) { Record({Change::RemoveKey, group, {}}); }

    // Names of the values directly in the key, in the store's order.
    QStringList ValueNames(const QString& group) const {
        const QString prefix = group + u'/';
        QStringList names;
        for (auto it = values.lowerBound(prefix); it != values.end() && it.key().startsWith(prefix);
             ++it) {
            const QString rest = it.key().mid(prefix.size());
            if (!rest.contains(u'/')) {
                names.append(rest);
            }
        }
        return names;
    }
    bool HoldsValuesBelow(const QString& group) const {
        const QString prefix = group + u'/';
        const auto it = values.lowerBound(prefix);
        return it != values.end() && it.key().startsWith(prefix);
    }
};

// RegistryKey

RegistryKey::RegistryKey(RegistryStore& store, std::string path, std::string group)
    : store(store), path(std::move(path)), group(std::move(group)) {}

std::string RegistryKey::QualifiedName(const std::string& name) const {
    return group + "/" + name;
}

bool RegistryKey::Fail(const std::string& name, const std::string& what) {
    errorText = path + "\\" + name + ": " + what;
    return false;
}

bool RegistryKey::CheckName(const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos) {
        return Fail(name, "a value name must not be empty or hold '/'");
    }
    return true;
}

bool RegistryKey::ValueExists(const std::string& name) const {
    if (name.empty() || name.find('/') != std::string::npos)
        return false;
    return store.contents->values.contains(ToQ(QualifiedName(name)));
}

std::vector<std::string> RegistryKey::GetValueNames() const {
    std::vector<std::string> names;
    for (const QString& key : store.contents->ValueNames(ToQ(group))) {
        names.push_back(key.toStdString());
    }
    return names;
}

bool RegistryKey::WriteInteger(const std::string& name, int32_t value) {
    if (!CheckName(name))
        return false;
    store.contents->Set(ToQ(QualifiedName(name)),
                        QVariant::fromValue<quint32>(static_cast<uint32_t>(value)));
    return true;
}

bool RegistryKey::ReadInteger(const std::string& name, int32_t& value) {
    if (!CheckName(name))
        return false;
    const QVariant stored = store.contents->values.value(ToQ(QualifiedName(name)));
    if (!stored.isValid())
        return Fail(name, "no such value");
    if (stored.metaType() != QMetaType::fromType<quint32>()) {
        return Fail(name, "the stored value is not a 32-bit number");
    }
    value = static_cast<int32_t>(stored.value<quint32>());
    return true;
}

bool RegistryKey::WriteBool(const std::string& name, bool value) {
    return WriteInteger(name, value ? 1 : 0);
}

bool RegistryKey::ReadBool(const std::string& name, bool& value) {
    int32_t number = 0;
    if (!ReadInteger(name, number))
        return false;
    value = number != 0;
    return true;
}

bool RegistryKey::WriteFloat(const std::string& name, double value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    std::vector<uint8_t> bytes(8);
    for (int i = 0; i < 8; ++i) {
        bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    }
    return WriteBinary(name, bytes);
}

bool RegistryKey::ReadFloat(const std::string& name, double& value) {
    std::vector<uint8_t> bytes;
    if (!ReadBinary(name, bytes))
        return false;
    if (bytes.size() != 8) {
        return Fail(name, "the stored binary value holds " + std::to_string(bytes.size()) +
                              " bytes, not the 8 of a real number");
    }
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) {
        bits |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    }
    value = std::bit_cast<double>(bits);
    return true;
}

bool RegistryKey::WriteBinary(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (!CheckName(name))
        return false;
    const QByteArray data(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<qsizetype>(bytes.size()));
    store.contents->Set(ToQ(QualifiedName(name)), QVariant::fromValue(data));
    return true;
}

bool RegistryKey::ReadBinary(const std::string& name, std::vector<uint8_t>& bytes) {
    if (!CheckName(name))
        return false;
    const QVariant stored = store.contents->values.value(ToQ(QualifiedName(name)));
    if (!stored.isValid())
        return Fail(name, "no such value");
    if (stored.metaType() != QMetaType::fromType<QByteArray>()) {
        return Fail(name, "the stored value is not binary data");
    }
    const QByteArray data = stored.toByteArray();
    bytes.assign(data.begin(), data.end());
    return true;
}

bool RegistryKey::WriteString(const std::string& name, const std::string& value) {
    if (!CheckName(name))
        return false;
    store.contents->Set(ToQ(QualifiedName(name)), QVariant::fromValue(ToQ(value)));
    return true;
}

bool RegistryKey::ReadString(const std::string& name, std::string& value) {
    if (!CheckName(name))
        return false;
    const QVariant stored = store.contents->values.value(ToQ(QualifiedName(name)));
    if (!stored.isValid())
        return Fail(name, "no such value");
    if (stored.metaType() != QMetaType::fromType<QString>()) {
        return Fail(name, "the stored value is not a text");
    }
    value = stored.toString().toStdString();
    return true;
}

bool RegistryKey::DeleteValue(const std::string& name) {
    if (!CheckName(name))
        return false;
    store.contents->RemoveValue(ToQ(QualifiedName(name)));
    return true;
}

// RegistryStore

RegistryStore::RegistryStore(const std::string& filePath)
    : filePath(filePath), contents(std::make_unique<Contents>()) {
    contents->readable = LoadStoreFile(filePath, contents->values, true);
}

RegistryStore::~RegistryStore() {
    if (!contents->changes.empty()) {
        Flush();
    }
}

std::string RegistryStore::DefaultFilePath() {
    QString base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        base = QString::fromLocal8Bit(xdg);
    } else {
        base = QDir::homePath() + QStringLiteral("/.config");
    }
    return (base + QStringLiteral("/Norvale/Tessivox 8.conf")).toStdString();
}

bool RegistryStore::Fail(const std::string& what) {
    errorText = what;
    return false;
}

bool RegistryStore::SetRootKey(uint32_t hive) {
    if (hive != kCurrentUser) {
        return Fail("only the current user's settings are available");
    }
    rootKey = hive;
    return true;
}

bool RegistryStore::ToGroup(const std::string& keyPath, std::string& group) {
    if (keyPath.empty() || keyPath.front() == '\\' || keyPath.back() == '\\' ||
        keyPath.find('/') != std::string::npos || keyPath.find("\\\\") != std::string::npos) {
        return Fail("malformed key path \"" + keyPath + "\"");
    }
    group = keyPath;
    for (char& c : group) {
        if (c == '\\')
            c = '/';
    }
    return true;
}

std::unique_ptr<RegistryKey> RegistryStore::OpenKey(const std::string& keyPath, bool canCreate) {
    std::string group;
    if (!ToGroup(keyPath, group))
        return nullptr;
    if (!contents->readable) {
        Fail("the settings file " + filePath + " cannot be read");
        return nullptr;
    }
    if (!canCreate && !KeyExists(keyPath)) {
        Fail("no key \"" + keyPath + "\"");
        return nullptr;
    }
    return std::unique_ptr<RegistryKey>(new RegistryKey(*this, keyPath, group));
}

bool RegistryStore::KeyExists(const std::string& keyPath) {
    std::string group;
    if (!ToGroup(keyPath, group))
        return false;
    return contents->HoldsValuesBelow(ToQ(group));
}

bool RegistryStore::DeleteKey(const std::string& keyPath) {
    std::string group;
    if (!ToGroup(keyPath, group))
        return false;
    contents->RemoveKey(ToQ(group));
    return true;
}

bool RegistryStore::Flush() {
    if (!contents->readable) {
        return Fail("the settings file " + filePath + " cannot be read or written");
    }
    if (contents->changes.empty()) {
        return true;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(filePath).parent_path(), ec);
    // Another of our processes may have written the file since it was read:
    // its values stay, ours are laid over them.
    const FolderLock lock(filePath);
    StoreMap merged;
    if (!LoadStoreFile(filePath, merged, false)) {  // its faults were told when opening
        return Fail("the settings file " + filePath + " cannot be read or written");
    }
    for (const Contents::Change& change : contents->changes) {
        Contents::Apply(change, merged);
    }
    QBuffer text;
    text.open(QIODevice::WriteOnly);
    if (!WriteStoreFile(text, merged)) {
        return Fail("the settings file " + filePath + " is malformed");
    }
    SafeSave save(filePath);
    if (!save.Begin() || !save.Write(text.data().constData(), static_cast<size_t>(text.size())) ||
        !save.Commit()) {
        return Fail("the settings file " + filePath + " cannot be written (" + save.GetErrorText() +
                    ")");
    }
    contents->values = std::move(merged);
    contents->changes.clear();
    return true;
}
