#pragma once
// The RC4 stream cipher (ARCFOUR). Encryption and decryption are one operation.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

namespace zandrel {

struct Rc4 {
    // The permutation, the key codes repeated over 256 entries, and the two indices.
    std::array<std::uint8_t, 256> StateTable{};
    std::array<std::uint8_t, 256> KeyTable{};
    std::uint8_t IndexI = 0;
    std::uint8_t IndexJ = 0;

    // The key schedule on the password's 8-bit codes (at most the first 256 are used).
    // Leaves IndexI and IndexJ alone: a new stream sets both to 0 first.
    // An empty key cannot be scheduled; returns false and changes nothing.
    bool InitKey(const QByteArray& keyCodes);

    // Sets the indices to 0 and schedules the key: the start of a fresh stream.
    bool Start(const QByteArray& keyCodes);

    // One step of the stream: b combined with the next keystream byte.
    std::uint8_t CryptByte(std::uint8_t b);

    // The same as CryptByte on every byte in turn, only faster. `in` and `out`
    // may be the same buffer.
    void CryptBlock(const std::uint8_t* in, std::uint8_t* out, std::size_t n);
};

// The cipher state of this program: one stream at a time, owned by the file run.
Rc4& ProgramCipher();

// A password's 8-bit codes. Returns false, with a description naming the first
// character that has no code, when the password cannot be used as a key.
bool PasswordCodes(const QString& password, QByteArray& codes, QString* error = nullptr);

}  // namespace zandrel
