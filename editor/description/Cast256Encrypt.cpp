// Encryption lives apart from the deciphering side so that a module which only deciphers links
// no encryption routine.

#include "editor/description/Cast256.h"

#include "editor/description/Cast256Rounds.h"

void cast256EncryptBlock(const uint8_t* input, uint8_t* output, const uint32_t* schedule) noexcept
{
    using namespace cast256;
    Block x = loadBlock(input);
    for (int i = 0; i < 6; ++i)
        quadRound(x, schedule + 8 * i);
    for (int i = 6; i < 12; ++i)
        reverseQuadRound(x, schedule + 8 * i);
    storeBlock(x, output);
}

void cast256EncryptStream(const Cast256Key& key, std::istream& input, std::ostream& output)
{
    cast256::transformStream(key, input, output, &cast256EncryptBlock);
}
