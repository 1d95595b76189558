#include "support/bytewise.h"

#include <cstdint>

#include "rc4.h"

QByteArray ByteWiseRc4(const QByteArray& in, const QByteArray& key) {
    zandrel::Rc4 c;
    c.Start(key);
    QByteArray out = in;
    for (char& ch : out) ch = char(c.CryptByte(std::uint8_t(ch)));
    return out;
}
