#include "rc4.h"

#include <bit>
#include <cstring>

#include "codepage.h"

namespace zandrel {

bool Rc4::InitKey(const QByteArray& keyCodes) {
    const qsizetype length = keyCodes.size();
    if (length == 0) return false;
    qsizetype position = 0;
    for (int j = 0; j < 256; ++j) {
        if (++position > length) position = 1;
        KeyTable[j] = std::uint8_t(keyCodes[position - 1]);
    }
    for (int j = 0; j < 256; ++j) StateTable[j] = std::uint8_t(j);
    std::uint8_t a = 0;
    for (int j = 0; j < 256; ++j) {
        a = std::uint8_t(a + StateTable[j] + KeyTable[j]);
        std::swap(StateTable[j], StateTable[a]);
    }
    return true;
}

bool Rc4::Start(const QByteArray& keyCodes) {
    if (keyCodes.isEmpty()) return false;
    IndexI = 0;
    IndexJ = 0;
    return InitKey(keyCodes);
}

std::uint8_t Rc4::CryptByte(std::uint8_t b) {
    IndexI = std::uint8_t(IndexI + 1);
    IndexJ = std::uint8_t(IndexJ + StateTable[IndexI]);
    std::swap(StateTable[IndexI], StateTable[IndexJ]);
    return b ^ StateTable[std::uint8_t(StateTable[IndexI] + StateTable[IndexJ])];
}

namespace {

// One output step on a local copy of the state, kept as 32-bit words: byte-wide
// tables stall on partial-register writes and store forwarding.
//
// On entry `i` is already the step's index and `ti` holds s[i], loaded during the
// step before, so that the load of the next s[i + 1] overlaps this step's work
// instead of waiting for it. The early load is stale only when this step's swap
// wrote that entry, i.e. when j is the next index; s[j] then holds ti.
#define ZANDREL_RC4_STEP(shift)                      \
    do {                                             \
        const std::uint32_t next = (i + 1) & 0xFF;   \
        const std::uint32_t early = s[next];         \
        j = (j + ti) & 0xFF;                         \
        const std::uint32_t tj = s[j];               \
        s[j] = ti;                                   \
        s[i] = tj;                                   \
        const std::uint32_t k = s[(ti + tj) & 0xFF]; \
        ti = j == next ? ti : early;                 \
        i = next;                                    \
        ks |= std::uint64_t(k) << (shift);           \
    } while (0)

}  // namespace

void Rc4::CryptBlock(const std::uint8_t* in, std::uint8_t* out, std::size_t n) {
    std::uint32_t s[256];
    for (int k = 0; k < 256; ++k) s[k] = StateTable[k];
    std::uint32_t i = (IndexI + 1u) & 0xFF;  // the next step's index
    std::uint32_t j = IndexJ;
    std::uint32_t ti = s[i];

    // Eight keystream bytes at a time, combined with eight input bytes in one word.
    while (std::endian::native == std::endian::little && n >= 8) {
        std::uint64_t ks = 0;
        ZANDREL_RC4_STEP(0);
        ZANDREL_RC4_STEP(8);
        ZANDREL_RC4_STEP(16);
        ZANDREL_RC4_STEP(24);
        ZANDREL_RC4_STEP(32);
        ZANDREL_RC4_STEP(40);
        ZANDREL_RC4_STEP(48);
        ZANDREL_RC4_STEP(56);
        std::uint64_t word;
        std::memcpy(&word, in, 8);
        word ^= ks;  // little-endian: the first keystream byte meets the first input byte
        std::memcpy(out, &word, 8);
        in += 8;
        out += 8;
        n -= 8;
    }
    while (n > 0) {
        std::uint64_t ks = 0;
        ZANDREL_RC4_STEP(0);
        *out++ = std::uint8_t(*in++ ^ ks);
        --n;
    }

    for (int k = 0; k < 256; ++k) StateTable[k] = std::uint8_t(s[k]);
    IndexI = std::uint8_t(i - 1);
    IndexJ = std::uint8_t(j);
}

#undef ZANDREL_RC4_STEP

Rc4& ProgramCipher() {
    static Rc4 cipher;
    return cipher;
}

bool PasswordCodes(const QString& password, QByteArray& codes, QString* error) {
    CodePageError e;
    if (!EncodeCodePage(password, codes, &e)) {
        if (error) *error = QStringLiteral("The password cannot be used: ") + e.Description();
        return false;
    }
    return true;
}

}  // namespace zandrel
