#include "Platform/Desktop/RegistryStore.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMetaType>
#include <QSettings>
#include <QString>
#include <QVariant>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>

namespace {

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

bool ReadStoreFile(QIODevice& device, QSettings::SettingsMap& map) {
    const QString content = QString::fromUtf8(device.readAll());
    const QStringList lines = content.split(u'\n');
    QString group;  // the current key in the store's notation; empty before the first
    int lineNumber = 0;
    for (QString line : lines) {
        ++lineNumber;
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[')) {
            if (!trimmed.endsWith(u']') || trimmed.size() < 3) {
                Warn(device, lineNumber, "malformed key line");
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
            Warn(device, lineNumber, "not a value line");
            continue;
        }
        if (group.isEmpty()) {
            Warn(device, lineNumber, "value outside any key");
            continue;
        }
        if (name.isEmpty() || name.contains(u'/')) {
            Warn(device, lineNumber, "value name empty or holding '/'");
            continue;
        }
        map.insert(group + u'/' + name, ParseValue(trimmed.mid(pos + 1)));
    }
    return true;
}

bool WriteStoreFile(QIODevice& device, const QSettings::SettingsMap& map) {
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

QSettings::Format StoreFormat() {
    static const QSettings::Format format =
        QSettings::registerFormat(QStringLiteral("conf"), ReadStoreFile, WriteStoreFile);
    return format;
}

QString ToQ(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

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
    return store.settings->contains(ToQ(QualifiedName(name)));
}

std::vector<std::string> RegistryKey::GetValueNames() const {
    std::vector<std::string> names;
    store.settings->beginGroup(ToQ(group));
    for (const QString& key : store.settings->childKeys()) {
        names.push_back(key.toStdString());
    }
    store.settings->endGroup();
    return names;
}

bool RegistryKey::WriteInteger(const std::string& name, int32_t value) {
    if (!CheckName(name))
        return false;
    store.settings->setValue(ToQ(QualifiedName(name)),
                             QVariant::fromValue<quint32>(static_cast<uint32_t>(value)));
    return true;
}

bool RegistryKey::ReadInteger(const std::string& name, int32_t& value) {
    if (!CheckName(name))
        return false;
    const QVariant stored = store.settings->value(ToQ(QualifiedName(name)));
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
    store.settings->setValue(ToQ(QualifiedName(name)), QVariant::fromValue(data));
    return true;
}

bool RegistryKey::ReadBinary(const std::string& name, std::vector<uint8_t>& bytes) {
    if (!CheckName(name))
        return false;
    const QVariant stored = store.settings->value(ToQ(QualifiedName(name)));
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
    store.settings->setValue(ToQ(QualifiedName(name)), QVariant::fromValue(ToQ(value)));
    return true;
}

bool RegistryKey::ReadString(const std::string& name, std::string& value) {
    if (!CheckName(name))
        return false;
    const QVariant stored = store.settings->value(ToQ(QualifiedName(name)));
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
    store.settings->remove(ToQ(QualifiedName(name)));
    return true;
}

// RegistryStore

RegistryStore::RegistryStore(const std::string& filePath)
    : filePath(filePath), settings(std::make_unique<QSettings>(ToQ(filePath), StoreFormat())) {}

RegistryStore::~RegistryStore() = default;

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
    if (settings->status() == QSettings::AccessError) {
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
    settings->beginGroup(ToQ(group));
    const bool exists = !settings->allKeys().isEmpty();
    settings->endGroup();
    return exists;
}

bool RegistryStore::DeleteKey(const std::string& keyPath) {
    std::string group;
    if (!ToGroup(keyPath, group))
        return false;
    settings->remove(ToQ(group));
    return true;
}

bool RegistryStore::Flush() {
    settings->sync();
    switch (settings->status()) {
        case QSettings::NoError:
            return true;
        case QSettings::AccessError:
            return Fail("the settings file " + filePath + " cannot be read or written");
        case QSettings::FormatError:
            return Fail("the settings file " + filePath + " is malformed");
    }
    return Fail("the settings file " + filePath + " failed");
}
