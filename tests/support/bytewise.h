#pragma once

#include <QByteArray>

// The cipher one CryptByte call per byte: the reference the fast paths must match.
QByteArray ByteWiseRc4(const QByteArray& in, const QByteArray& key);
