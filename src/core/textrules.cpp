#include "textrules.h"

namespace zandrel {

bool ExportBytes(const QString& text, QByteArray& out, CodePageError* error) {
    if (!EncodeCodePage(text, out, error)) return false;
    out.append("\r\n", 2);
    return true;
}

QString ImportedText(const QByteArray& bytes) {
    const QString all = DecodeCodePage(bytes);
    QString joined;
    joined.reserve(all.size());
    const QChar* data = all.constData();
    const qsizetype n = all.size();
    qsizetype start = 0;
    auto keep = [&](qsizetype end) {
        if (end == start) return;  // empty line
        if (!joined.isEmpty()) joined.append(u"\r\n");
        joined.append(QStringView(data + start, end - start));
    };
    for (qsizetype i = 0; i < n; ++i) {
        if (data[i] != u'\r') continue;
        keep(i);
        if (i + 1 < n && data[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    keep(n);
    joined.squeeze();
    return joined;
}

QString CommandLinePath(const QString& argument) {
    if (argument.size() >= 2) {
        const QChar first = argument.front();
        if ((first == u'"' || first == u'\'') && argument.back() == first)
            return argument.mid(1, argument.size() - 2);
    }
    return argument;
}

QByteArray LogFileBytes(const QString& logText) {
    QByteArray out(logText.size(), Qt::Uninitialized);
    qsizetype n = 0;
    for (qsizetype i = 0; i < logText.size(); ++i) {
        const QChar ch = logText[i];
        if (ch.isHighSurrogate() && i + 1 < logText.size() && logText[i + 1].isLowSurrogate())
            ++i;  // one character, one '?'
        const int code = CharToCode(ch);
        out[n++] = code < 0 ? '?' : char(code);
    }
    out.truncate(n);
    out.append("\r\n", 2);
    return out;
}

}  // namespace zandrel
