#include "editor/description/Cast256.h"

#include "editor/description/Cast256Rounds.h"
#include "editor/description/DescriptionKeys.h"  // generated from the build settings

#include <cstring>
#include <istream>
#include <ostream>

namespace
{
constexpr uint32_t kMaskingStart = 0x5A827999u;  // 2^30 * sqrt(2)
constexpr uint32_t kMaskingStep = 0x6ED9EBA1u;   // 2^30 * sqrt(3)
constexpr uint32_t kRotationStart = 19u;
constexpr uint32_t kRotationStep = 17u;
constexpr int kOctaves = 24;
constexpr int kQuadRounds = 12;
constexpr int kKeyStateWords = 8;
}  // namespace

Cast256Key::Cast256Key(const uint8_t* key) noexcept : m_nWords{}
{
    std::memcpy(m_nWords, key != nullptr ? key : kCast256DefaultKey, sizeof(m_nWords));
}

void cast256SetKey(const uint32_t* keyWords, int keyBits, uint32_t* schedule) noexcept
{
    using namespace cast256;
    uint32_t tm[kOctaves][kKeyStateWords];
    uint32_t tr[kOctaves][kKeyStateWords];
    uint32_t cm = kMaskingStart;
    uint32_t cr = kRotationStart;
    for (int i = 0; i < kOctaves; ++i)
    {
        for (int j = 0; j < kKeyStateWords; ++j)
        {
            tm[i][j] = cm;
            cm += kMaskingStep;
            tr[i][j] = cr;
            cr = (cr + kRotationStep) & 31u;
        }
    }

    // Key state A to H; a short key is padded with zero words to 256 bits.
    uint32_t k[kKeyStateWords] = {};
    const auto* keyBytes = reinterpret_cast<const uint8_t*>(keyWords);
    const int nWords = keyBits / 32 < kKeyStateWords ? keyBits / 32 : kKeyStateWords;
    for (int i = 0; i < nWords; ++i)
        k[i] = loadBigEndian(keyBytes + 4 * i);

    uint32_t& a = k[0];
    uint32_t& b = k[1];
    uint32_t& c = k[2];
    uint32_t& d = k[3];
    uint32_t& e = k[4];
    uint32_t& f = k[5];
    uint32_t& g = k[6];
    uint32_t& h = k[7];
    auto octave = [&](int w) {
        g ^= f1(h, tr[w][0], tm[w][0]);
        f ^= f2(g, tr[w][1], tm[w][1]);
        e ^= f3(f, tr[w][2], tm[w][2]);
        d ^= f1(e, tr[w][3], tm[w][3]);
        c ^= f2(d, tr[w][4], tm[w][4]);
        b ^= f3(c, tr[w][5], tm[w][5]);
        a ^= f1(b, tr[w][6], tm[w][6]);
        h ^= f2(a, tr[w][7], tm[w][7]);
    };
    for (int i = 0; i < kQuadRounds; ++i)
    {
        octave(2 * i);
        octave(2 * i + 1);
        uint32_t* q = schedule + 8 * i;
        q[0] = a & 31u;
        q[1] = c & 31u;
        q[2] = e & 31u;
        q[3] = g & 31u;
        q[4] = h;
        q[5] = f;
        q[6] = d;
        q[7] = b;
    }
}

void cast256DecryptBlock(const uint8_t* input, uint8_t* output, const uint32_t* schedule) noexcept
{
    using namespace cast256;
    Block x = loadBlock(input);
    for (int i = kQuadRounds - 1; i >= kQuadRounds / 2; --i)
        quadRound(x, schedule + 8 * i);
    for (int i = kQuadRounds / 2 - 1; i >= 0; --i)
        reverseQuadRound(x, schedule + 8 * i);
    storeBlock(x, output);
}

void cast256::transformStream(const Cast256Key& key, std::istream& input, std::ostream& output, BlockFunction transform)
{
    uint32_t schedule[kCast256ScheduleWords];
    cast256SetKey(key.words(), 128, schedule);
    uint8_t block[kCast256BlockBytes];
    for (;;)
    {
        std::memset(block, 0, sizeof(block));
        input.read(reinterpret_cast<char*>(block), kCast256BlockBytes);
        const std::streamsize n = input.gcount();
        if (n == 0)
            break;
        transform(block, block, schedule);
        output.write(reinterpret_cast<const char*>(block), kCast256BlockBytes);
        if (n != kCast256BlockBytes)
            break;
    }
}

void cast256DecryptStream(const Cast256Key& key, std::istream& input, std::ostream& output)
{
    cast256::transformStream(key, input, output, &cast256DecryptBlock);
}
