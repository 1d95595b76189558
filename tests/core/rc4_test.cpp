/*
 * Tests the Rc4 stream cipher. Start or InitKey builds the key table and the 256-entry state
 * permutation from key bytes. CryptByte and CryptBlock then combine data with the keystream while
 * advancing IndexI, IndexJ and StateTable. Known keystream vectors and text examples fix the
 * output. Most other tests run the byte routine and the block routine side by side from the same
 * key. They require identical bytes, indices and state after every call, because the block routine
 * works in eight-byte steps and must carry its state across calls. PasswordCodes turns a password
 * into 8-bit codes and refuses characters that have none.
 */
#include "rc4.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <numeric>
#include <random>
#include <vector>

namespace zandrel {
namespace {

// Encrypting zeros yields the raw keystream. Piece sizes repeat in a cycle: {7, 13, 1001} for 4112
// bytes gives calls of 7, 13, 1001, 7, 13 and so on.
std::vector<std::uint8_t> Keystream(const QByteArray& key, std::size_t length,
                                    const std::vector<std::size_t>& pieces) {
    Rc4 c;
    EXPECT_TRUE(c.Start(key));
    std::vector<std::uint8_t> out(length, 0);
    std::size_t at = 0;
    for (std::size_t k = 0; at < length; ++k) {
        // The last piece is cut to what remains, so the cursor lands exactly on length and the
        // loop ends.
        const std::size_t n = std::min(pieces[k % pieces.size()], length - at);
        // Input and output are the same buffer, so in-place operation is exercised as well.
        c.CryptBlock(out.data() + at, out.data() + at, n);
        at += n;
    }
    return out;
}

QByteArray Hex(const char* hex) {
    return QByteArray::fromHex(hex);
}

// RFC 6229: keystream bytes at offsets past the start, for 40-bit and 128-bit keys.
TEST(Rc4, Rfc6229Vectors) {
    const struct {
        const char* key;
        std::size_t offset;
        const char* bytes;
    } vectors[] = {
        {"0102030405", 0, "b2396305f03dc027ccc3524a0a1118a8"},
        {"0102030405", 16, "6982944f18fc82d589c403a47a0d0919"},
        {"0102030405", 240, "28cb1132c96ce286421dcaadb8b69eae"},
        {"0102030405", 256, "1cfcf62b03eddb641d77dfcf7f8d8c93"},
        {"0102030405", 1520, "3294f744d8f9790507e70f62e5bbceea"},
        {"0102030405", 4096, "ff25b58995996707e51fbdf08b34d875"},
        {"833222772a", 0, "80ad97bdc973df8a2e879e92a497efda"},
        {"833222772a", 496, "1c7e2fc4639232fe297584b296996bc8"},
        {"833222772a", 4080, "6349d126a37afcba89794f9804914fdc"},
        {"0102030405060708090a0b0c0d0e0f10", 0, "9ac7cc9a609d1ef7b2932899cde41b97"},
        {"0102030405060708090a0b0c0d0e0f10", 512, "c68c1d5c559a974123df1dbc52a43b89"},
        {"0102030405060708090a0b0c0d0e0f10", 1008, "e7a72574f8782ae26aabcf9ebcd66065"},
        {"0102030405060708090a0b0c0d0e0f10", 3072, "c05d88abd50357f935a63c59ee537623"},
        {"ebb46227c6cc8b37641910833222772a", 1024, "b515a8c5011754f59003058bdb81514e"},
        {"ebb46227c6cc8b37641910833222772a", 4096, "5bbeb4787d59e5373fdbea6c6f75c29b"},
    };
    // Pieces of odd lengths, so that the vectors straddle the block routine's calls
    // and its eight-byte steps.
    const std::vector<std::vector<std::size_t>> splits = {
        {4112}, {1}, {7, 13, 1001}, {3, 8, 9, 250}};
    for (const auto& v : vectors) {
        const QByteArray expected = Hex(v.bytes);
        for (const auto& split : splits) {
            // 4112 is 4096 plus 16, which covers the furthest vector offset and its 16 bytes.
            const auto ks = Keystream(Hex(v.key), 4112, split);
            const QByteArray got(reinterpret_cast<const char*>(ks.data() + v.offset), 16);
            EXPECT_EQ(got.toHex(), expected.toHex())
                << v.key << " @" << v.offset << " split " << split[0];
        }
    }
}

TEST(Rc4, ByteRoutineMatchesTheVectors) {
    Rc4 c;
    ASSERT_TRUE(c.Start(Hex("0102030405")));
    QByteArray out;
    // CryptByte(0) returns the keystream byte itself. 272 bytes are enough to reach the vector at
    // offset 256.
    for (int k = 0; k < 256 + 16; ++k) out += char(c.CryptByte(0));
    EXPECT_EQ(out.mid(0, 16).toHex(), QByteArray("b2396305f03dc027ccc3524a0a1118a8"));
    EXPECT_EQ(out.mid(256, 16).toHex(), QByteArray("1cfcf62b03eddb641d77dfcf7f8d8c93"));
}

TEST(Rc4, PublishedTextExamples) {
    const struct {
        const char* key;
        const char* plain;
        const char* cipher;
    } cases[] = {
        {"Key", "Plaintext", "bbf316e8d940af0ad3"},
        {"Wiki", "pedia", "1021bf0420"},
        {"Secret", "Attack at dawn", "4543cb48deea40ac797757fb1333"},
    };
    for (const auto& c : cases) {
        QByteArray codes;
        // Keys go through PasswordCodes, the same path a password takes, so both ciphers receive
        // identical key bytes.
        ASSERT_TRUE(PasswordCodes(QString::fromLatin1(c.key), codes));
        Rc4 byteWise, blockWise;
        byteWise.Start(codes);
        blockWise.Start(codes);
        QByteArray viaBytes = c.plain, viaBlock = c.plain;
        for (char& ch : viaBytes) ch = char(byteWise.CryptByte(std::uint8_t(ch)));
        blockWise.CryptBlock(reinterpret_cast<const std::uint8_t*>(viaBlock.constData()),
                             reinterpret_cast<std::uint8_t*>(viaBlock.data()),
                             std::size_t(viaBlock.size()));
        EXPECT_EQ(viaBytes.toHex(), QByteArray(c.cipher)) << c.key;
        EXPECT_EQ(viaBlock.toHex(), QByteArray(c.cipher)) << c.key;
    }
}

TEST(Rc4, KeyTableRepeatsThePassword) {
    Rc4 c;
    ASSERT_TRUE(c.InitKey(QByteArray("A")));
    // A one-byte key fills all 256 key-table entries with that byte.
    for (std::uint8_t v : c.KeyTable) EXPECT_EQ(v, 'A');
    ASSERT_TRUE(c.InitKey(QByteArray("abc")));
    EXPECT_EQ(c.KeyTable[0], 'a');
    EXPECT_EQ(c.KeyTable[2], 'c');
    EXPECT_EQ(c.KeyTable[3], 'a');
    EXPECT_EQ(c.KeyTable[255], 'a');  // 255 = 3 * 85
    // The state is a permutation of 0..255.
    std::vector<int> seen(256, 0);
    for (std::uint8_t v : c.StateTable) ++seen[v];
    // Every value counted exactly once across 256 entries means StateTable is a permutation.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 256);
}

TEST(Rc4, InitKeyLeavesTheIndicesAndRefusesAnEmptyKey) {
    Rc4 c;
    c.IndexI = 7;
    c.IndexJ = 9;
    ASSERT_TRUE(c.InitKey(QByteArray("key")));
    EXPECT_EQ(c.IndexI, 7);
    EXPECT_EQ(c.IndexJ, 9);
    const auto before = c.StateTable;
    // A refused key must leave the earlier state untouched, through both InitKey and Start.
    EXPECT_FALSE(c.InitKey(QByteArray()));
    EXPECT_FALSE(c.Start(QByteArray()));
    EXPECT_EQ(c.StateTable, before);
}

TEST(Rc4, LongPasswordEqualsItsFirst256Characters) {
    QString password;
    // The characters cycle through 90 values from '!', all printable ASCII, so every one has a
    // code and all 300 survive.
    for (int k = 0; k < 300; ++k) password += QChar(u'!' + (k * 7) % 90);
    QByteArray all, first;
    ASSERT_TRUE(PasswordCodes(password, all));
    ASSERT_TRUE(PasswordCodes(password.left(256), first));
    ASSERT_EQ(all.size(), 300);
    const auto a = Keystream(all, 1000, {1000});
    const auto b = Keystream(first, 1000, {1000});
    // The key table holds 256 entries filled cyclically, so key bytes past the 256th never reach
    // it.
    EXPECT_EQ(a, b);
    // ...and the 257th character really is ignored: a 257-character key that differs
    // only there gives the same stream.
    QByteArray changed = first + char(0x55);
    EXPECT_EQ(Keystream(changed, 1000, {1000}), b);
}

TEST(Rc4, TwiceRestoresTheInput) {
    std::mt19937 rng(42);
    // A fixed seed keeps the data reproducible. The odd length is not a multiple of eight.
    std::vector<std::uint8_t> data(100003);
    for (auto& b : data) b = std::uint8_t(rng());
    const auto original = data;
    // Each pass builds a fresh cipher from the same key. The second pass therefore applies the
    // same keystream and undoes the first.
    for (int pass = 0; pass < 2; ++pass) {
        Rc4 c;
        c.Start(QByteArray("secret password"));
        c.CryptBlock(data.data(), data.data(), data.size());
        if (pass == 0) {
            EXPECT_NE(data, original);
        }
    }
    EXPECT_EQ(data, original);
}

TEST(Rc4, BlockRoutineAgreesWithByteRoutineOnOddSizes) {
    std::mt19937 rng(7);
    // The sizes sit on and just around multiples of eight and 256, and 0 checks that an empty call
    // changes nothing.
    for (std::size_t size : {0u, 1u, 7u, 8u, 9u, 15u, 17u, 255u, 257u, 4099u, 65537u}) {
        std::vector<std::uint8_t> in(size);
        for (auto& b : in) b = std::uint8_t(rng());
        Rc4 a, b;
        a.Start(QByteArray("\x01\xff\x80z", 4));
        b.Start(QByteArray("\x01\xff\x80z", 4));
        // Several calls in a row carry the stream on from where the last one ended.
        for (int call = 0; call < 3; ++call) {
            std::vector<std::uint8_t> viaByte(size), viaBlock(size);
            for (std::size_t k = 0; k < size; ++k) viaByte[k] = a.CryptByte(in[k]);
            b.CryptBlock(in.data(), viaBlock.data(), size);
            ASSERT_EQ(viaByte, viaBlock) << "size " << size << " call " << call;
            EXPECT_EQ(a.IndexI, b.IndexI);
            EXPECT_EQ(a.IndexJ, b.IndexJ);
            EXPECT_EQ(a.StateTable, b.StateTable);
        }
    }
}

// Every length from 0 up, each starting at a different point of the stream, so that
// the eight-byte steps meet every alignment and the carried-over indices take many
// values. The block routine loads the next state entry early; the case where the
// swap has just overwritten that entry (j lands on the next i) must be met too.
TEST(Rc4, BlockRoutineAgreesWithByteRoutineOnEverySizeAndStart) {
    std::mt19937 rng(11);
    // Counts how often j ends right after i. Requiring more than 100 proves the early-load case
    // was really met, not just possible.
    int nextIndexHits = 0;
    for (const QByteArray& key : {QByteArray("k"), QByteArray("\x00\x01\x02\xfe\xff", 5)}) {
        Rc4 a, b;
        ASSERT_TRUE(a.Start(key));
        ASSERT_TRUE(b.Start(key));
        for (std::size_t size = 0; size <= 3000; ++size) {
            // An odd stretch through both routines first moves the start point.
            const std::size_t lead = size % 13;
            std::vector<std::uint8_t> in(lead + size);
            for (auto& v : in) v = std::uint8_t(rng());
            std::vector<std::uint8_t> viaByte(in.size()), viaBlock(in.size());
            for (std::size_t k = 0; k < in.size(); ++k) {
                viaByte[k] = a.CryptByte(in[k]);
                if (a.IndexJ == std::uint8_t(a.IndexI + 1)) ++nextIndexHits;
            }
            b.CryptBlock(in.data(), viaBlock.data(), lead);
            // Two separate block calls, lead then size, against one continuous byte-wise run.
            b.CryptBlock(in.data() + lead, viaBlock.data() + lead, size);
            ASSERT_EQ(viaByte, viaBlock) << "size " << size;
            ASSERT_EQ(a.IndexI, b.IndexI) << "size " << size;
            ASSERT_EQ(a.IndexJ, b.IndexJ) << "size " << size;
            ASSERT_EQ(a.StateTable, b.StateTable) << "size " << size;
        }
    }
    EXPECT_GT(nextIndexHits, 100);
}

// A buffer cut into pieces of odd lengths gives what one call gives.
TEST(Rc4, BlockRoutineSplitsAnywhere) {
    std::vector<std::uint8_t> data(20011);
    for (std::size_t k = 0; k < data.size(); ++k) data[k] = std::uint8_t(k * 131 + 3);
    // The data contents are never used. Only its size sets the stream length.
    const auto whole = Keystream(QByteArray("split"), data.size(), {data.size()});
    const std::vector<std::vector<std::size_t>> splits = {{1},    {2, 3},       {5, 7, 11, 13},
                                                          {8, 1}, {63, 64, 65}, {4095, 1}};
    for (const auto& split : splits) {
        EXPECT_EQ(Keystream(QByteArray("split"), data.size(), split), whole)
            << "split " << split[0];
    }
}

TEST(Rc4, PasswordCharactersWithoutCodeAreRefused) {
    QByteArray codes;
    QString error;
    EXPECT_TRUE(PasswordCodes(QStringLiteral("caf\u00e9\u20ac"), codes, &error));
    EXPECT_EQ(codes, QByteArray("caf\xe9\x80"));
    EXPECT_FALSE(PasswordCodes(QStringLiteral("ab\u4e2d"), codes, &error));
    // The error names the first character without a code by its 1-based position.
    EXPECT_TRUE(error.contains(QStringLiteral("position 3"))) << error.toStdString();
}

}  // namespace
}  // namespace zandrel
