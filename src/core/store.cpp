#include "store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

#include "codepage.h"
#include "errors.h"

namespace zandrel {
namespace {

const QString kSection = QStringLiteral("Settings");
const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");

struct Line {
    QByteArray text;  // without its line end
    QByteArray end;   // "\n", "\r\n", "\r", or nothing for a last line without one
};

// The file as lines, kept byte for byte so that a write changes only the lines of
// the keys it writes.
struct StoreFile {
    QByteArray bom;
    QList<Line> lines;
    QString error;  // why the file cannot be read as a whole; empty when it can
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArray TrimBlanks(const QByteArray& b) {
    qsizetype from = 0;
    qsizetype to = b.size();
    while (from < to && IsBlank(b[from])) ++from;
    while (to > from && IsBlank(b[to - 1])) --to;
    return b.mid(from, to - from);
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// UTF-8 where the bytes are valid UTF-8; any other byte is its 8-bit code-page
// character, so that a line written in either form reads as written.
QString DecodeText(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            out += QChar(char16_t(b));
            ++i;
            continue;
        }
        const int len = (b >= 0xC2 && b <= 0xDF)   ? 2
                        : (b >= 0xE0 && b <= 0xEF) ? 3
                        : (b >= 0xF0 && b <= 0xF4) ? 4
                                                   : 0;
        char32_t cp = 0;
        bool ok = len > 0 && i + len <= n;
        if (ok) {
            cp = b & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
            for (int k = 1; k < len && ok; ++k) {
                ok = (p[i + k] & 0xC0) == 0x80;
                cp = (cp << 6) | (p[i + k] & 0x3F);
            }
        }
        if (ok && len == 3) ok = cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF);
        if (ok && len == 4) ok = cp >= 0x10000 && cp <= 0x10FFFF;
        if (!ok) {
            out += CodeToChar(b);
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            out += QChar(QChar::highSurrogate(cp));
            out += QChar(QChar::lowSurrogate(cp));
        } else {
            out += QChar(char16_t(cp));
        }
        i += len;
    }
    return out;
}

// Keys and section names as Qt writes them: %XX and %UXXXX for other characters,
// a backslash for "/".
QString UnescapeName(const QByteArray& raw) {
    const QString s = DecodeText(TrimBlanks(raw));
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\\') {
            out += u'/';
            continue;
        }
        if (c == u'%') {
            const bool wide = i + 1 < s.size() && s[i + 1] == u'U';
            const qsizetype first = i + (wide ? 2 : 1);
            const int digits = wide ? 4 : 2;
            if (first + digits <= s.size()) {
                int value = 0;
                bool ok = true;
                for (int k = 0; k < digits && ok; ++k) {
                    const int d = HexDigit(s[first + k].unicode());
                    ok = d >= 0;
                    value = value * 16 + d;
                }
                if (ok) {
                    out += QChar(char16_t(value));
                    i = first + digits - 1;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

QByteArray EscapeName(const QString& name) {
    QByteArray out;
    for (const QChar qc : name) {
        const char16_t c = qc.unicode();
        if (c == u'/') {
            out += '\\';
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                   (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u'.') {
            out += char(c);
        } else if (c <= 0xFF) {
            out += '%' + QByteArray::number(int(c), 16).toUpper().rightJustified(2, '0');
        } else {
            out += "%U" + QByteArray::number(int(c), 16).toUpper().rightJustified(4, '0');
        }
    }
    return out;
}

// A value in double quotes, read with Qt's escapes. False when the text is not one
// quoted text (no closing quote, or a quote inside): it is then read as written.
bool Unquote(const QString& v, QString& out) {
    if (v.size() < 2 || v.front() != u'"' || v.back() != u'"') return false;
    out.clear();
    const qsizetype last = v.size() - 1;
    for (qsizetype i = 1; i < last;) {
        const QChar c = v[i];
        if (c == u'"') return false;
        if (c != u'\\') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 >= last) return false;  // the closing quote is escaped
        const char16_t e = v[i + 1].unicode();
        i += 2;
        switch (e) {
            case u'a':
                out += u'\a';
                break;
            case u'b':
                out += u'\b';
                break;
            case u'f':
                out += u'\f';
                break;
            case u'n':
                out += u'\n';
                break;
            case u'r':
                out += u'\r';
                break;
            case u't':
                out += u'\t';
                break;
            case u'v':
                out += u'\v';
                break;
            case u'"':
            case u'\'':
            case u'?':
            case u'\\':
                out += QChar(e);
                break;
            case u'x': {
                unsigned value = 0;
                for (int d; i < last && (d = HexDigit(v[i].unicode())) >= 0; ++i)
                    value = ((value << 4) | unsigned(d)) & 0xFFFFu;
                out += QChar(char16_t(value));
                break;
            }
            default:
                if (e >= u'0' && e <= u'7') {
                    unsigned value = e - u'0';
                    for (; i < last && v[i] >= u'0' && v[i] <= u'7'; ++i)
                        value = ((value << 3) | (v[i].unicode() - u'0')) & 0xFFFFu;
                    out += QChar(char16_t(value));
                }
                // Qt drops any other escaped character; so does this reader.
                break;
        }
    }
    // Qt doubles a leading "@" so that the text is not taken for one of its types.
    if (out.startsWith(QStringLiteral("@@"))) out.remove(0, 1);
    return true;
}

QString DecodeValue(const QByteArray& raw) {
    const QString v = DecodeText(TrimBlanks(raw));
    QString quoted;
    return Unquote(v, quoted) ? quoted : v;
}

// A value that every reader, Qt's too, reads back as it stands.
bool IsPlain(const QString& v) {
    if (v.isEmpty()) return true;
    if (v.front() == u' ' || v.back() == u' ' || v.front() == u'@') return false;
    for (const QChar qc : v) {
        const char16_t c = qc.unicode();
        if (c < 0x20 || c == 0x7F || c == u'"' || c == u'\\' || c == u',' || c == u';' ||
            c == u'=' || QChar::isSurrogate(c))
            return false;
    }
    return true;
}

QByteArray EncodeValue(const QString& value) {
    if (IsPlain(value)) return value.toUtf8();
    const QString v = value.startsWith(u'@') ? u'@' + value : value;
    QByteArray out = "\"";
    // A "\x" escape goes on through every hex digit after it: a digit that follows
    // one is escaped too.
    bool afterHex = false;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const char16_t c = v[i].unicode();
        if (afterHex && HexDigit(c) >= 0) {
            out += "\\x" + QByteArray::number(int(c), 16);
            continue;
        }
        afterHex = false;
        if (c == u'"' || c == u'\\') {
            out += '\\';
            out += char(c);
        } else if (QChar::isHighSurrogate(c) && i + 1 < v.size() && v[i + 1].isLowSurrogate()) {
            out += QStringView(v).mid(i, 2).toUtf8();
            ++i;
        } else if (c < 0x20 || c == 0x7F || QChar::isSurrogate(c)) {
            out += "\\x" + QByteArray::number(int(c), 16);
            afterHex = true;
        } else {
            out += QStringView(v).mid(i, 1).toUtf8();
        }
    }
    out += '"';
    return out;
}

QString LineCheck(const QByteArray& text, qsizetype number) {
    const QByteArray t = TrimBlanks(text);
    if (t.isEmpty() || t.startsWith(';')) return QString();
    if (t.startsWith('[') ? t.endsWith(']') : t.contains('=')) return QString();
    return QStringLiteral("line %1 is neither a section, a comment nor a key with a value")
        .arg(number);
}

StoreFile Load(const QString& path) {
    StoreFile f;
    const QFileInfo info(path);
    if (!info.exists()) return f;  // no store yet: every key is absent
    // Anything but a regular file (a folder, a FIFO that would block, a device) is
    // no store to read or replace.
    if (!info.isFile()) {
        f.error = QStringLiteral("it is not a regular file");
        return f;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        f.error = file.errorString();
        return f;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        f.error = file.errorString();
        return f;
    }
    if (bytes.startsWith(kBom)) {
        f.bom = kBom;
        bytes.remove(0, kBom.size());
    }
    // Lines end at LF, CR LF or a lone CR, as Qt's reader sees them.
    for (qsizetype from = 0; from < bytes.size();) {
        qsizetype to = from;
        while (to < bytes.size() && bytes[to] != '\n' && bytes[to] != '\r') ++to;
        Line line;
        line.text = bytes.mid(from, to - from);
        if (to < bytes.size()) {
            const bool crlf = bytes[to] == '\r' && to + 1 < bytes.size() && bytes[to + 1] == '\n';
            line.end = bytes.mid(to, crlf ? 2 : 1);
        }
        from = to + line.end.size();
        if (f.error.isEmpty()) f.error = LineCheck(line.text, f.lines.size() + 1);
        f.lines.append(std::move(line));
    }
    if (!f.error.isEmpty()) return f;
    // Qt's own reader must take it too: the file stays one that Qt reads.
    QSettings qt(path, QSettings::IniFormat);
    (void)qt.childGroups();
    if (qt.status() != QSettings::NoError) f.error = QStringLiteral("it is not in the INI format");
    return f;
}

QByteArray Serialize(const StoreFile& f) {
    QByteArray out = f.bom;
    for (const Line& l : f.lines) out += l.text + l.end;
    return out;
}

bool IsSectionLine(const QByteArray& t) {
    return t.startsWith('[') && t.endsWith(']');
}

// The line index of the key in the section (its last line when it appears more
// than once, as Qt reads it), or -1.
qsizetype FindKey(const StoreFile& f, const QString& key, qsizetype* sectionEnd = nullptr) {
    bool inSection = false;
    qsizetype found = -1;
    if (sectionEnd) *sectionEnd = -1;
    for (qsizetype k = 0; k < f.lines.size(); ++k) {
        const QByteArray t = TrimBlanks(f.lines[k].text);
        if (t.isEmpty() || t.startsWith(';')) continue;
        if (IsSectionLine(t)) {
            inSection = UnescapeName(t.mid(1, t.size() - 2)) == kSection;
            if (inSection && sectionEnd) *sectionEnd = k;
            continue;
        }
        if (!inSection) continue;
        if (sectionEnd) *sectionEnd = k;
        const qsizetype eq = t.indexOf('=');
        if (eq >= 0 && UnescapeName(t.left(eq)) == key) found = k;
    }
    return found;
}

void Set(StoreFile& f, const QString& key, const QString& value) {
    qsizetype sectionEnd = -1;
    const qsizetype k = FindKey(f, key, &sectionEnd);
    if (k >= 0) {
        // The key stays as it was written; only the value is replaced.
        Line& line = f.lines[k];
        line.text = line.text.left(line.text.indexOf('=') + 1) + EncodeValue(value);
        return;
    }
    QByteArray eol = "\n";
    for (const Line& l : f.lines)
        if (l.end == "\r\n") eol = l.end;
    const Line entry{EscapeName(key) + '=' + EncodeValue(value), eol};
    if (!f.lines.isEmpty() && f.lines.last().end.isEmpty()) f.lines.last().end = eol;
    if (sectionEnd >= 0) {
        f.lines.insert(sectionEnd + 1, entry);
        return;
    }
    if (!f.lines.isEmpty()) f.lines.append(Line{QByteArray(), eol});
    f.lines.append(Line{'[' + EscapeName(kSection) + ']', eol});
    f.lines.append(entry);
}

}  // namespace

QString SettingsStore::DefaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Zandrel/Zandrel.conf");
}

SettingsStore::SettingsStore(QString file) : file_(std::move(file)) {}

// The file is read anew at every call: a value that never reached it is never
// returned, and a file changed by someone else is picked up.
QString SettingsStore::ReadSetting(const QString& key) const {
    const StoreFile f = Load(file_);
    if (!f.error.isEmpty()) return QString();
    const qsizetype k = FindKey(f, key);
    if (k < 0) return QString();
    const QByteArray& text = f.lines[k].text;
    return DecodeValue(text.mid(text.indexOf('=') + 1));
}

bool SettingsStore::Readable(QString* why) const {
    const StoreFile f = Load(file_);
    if (why) *why = f.error;
    return f.error.isEmpty();
}

QString SettingsStore::ReadFailure() const {
    QString why;
    Readable(&why);
    return QStringLiteral(
               "The settings file %1 could not be read (%2). It has been left as it is; "
               "repair or remove it.")
        .arg(QuotedPath(file_), why);
}

QString SettingsStore::WriteFailure() const {
    if (writeError_.isEmpty())
        return QStringLiteral("The settings file %1 could not be written.").arg(QuotedPath(file_));
    return QStringLiteral("The settings file %1 could not be written (%2).")
        .arg(QuotedPath(file_), writeError_);
}

bool SettingsStore::WriteSetting(const QString& key, const QString& value) {
    return Write({{key, value}});
}

bool SettingsStore::WriteSettings(const Values& values) {
    QList<std::pair<QString, QString>> named;
    for (const auto& [key, value] : values) named.append({SettingName(key), value});
    return Write(named);
}

bool SettingsStore::Write(const QList<std::pair<QString, QString>>& values) {
    writeError_.clear();
    StoreFile f = Load(file_);
    if (!f.error.isEmpty()) {
        // Never write over what could not be read: the user may still repair it.
        writeError_ =
            QStringLiteral("it could not be read: %1; it has been left as it is").arg(f.error);
        return false;
    }
    const QByteArray before = Serialize(f);
    for (const auto& [key, value] : values) Set(f, key, value);
    const QByteArray after = Serialize(f);
    if (after == before && QFileInfo::exists(file_)) return true;

    const QString folder = QFileInfo(file_).absolutePath();
    if (!QDir().mkpath(folder)) {
        writeError_ = QStringLiteral("its folder could not be created");
        return false;
    }
    // Written beside the store and renamed over it, so that a failed write leaves
    // the old store whole.
    QSaveFile out(file_);
    if (!out.open(QIODevice::WriteOnly) || out.write(after) != after.size() || !out.flush()) {
        writeError_ = out.errorString();
        return false;
    }
    // A short write (a full disk, a file size limit) is no error to Qt, which would
    // then put the cut-off file in place of the store: check what reached the disk.
    if (out.size() != after.size()) {
        writeError_ = QStringLiteral("only %1 of its %2 bytes could be written")
                          .arg(out.size())
                          .arg(after.size());
        out.cancelWriting();
        return false;
    }
    if (!out.commit()) {
        writeError_ = out.errorString();
        return false;
    }
    return true;
}

}  // namespace zandrel
