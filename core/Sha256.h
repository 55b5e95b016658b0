#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace brimora {

// SHA-256 (FIPS 180-4), fed in pieces: the digest of a file's bytes as they are appended, without
// holding them.
class Sha256 {
public:
    Sha256();
    void Update(std::string_view bytes);
    // The digest of everything given; the object is then spent.
    std::array<uint8_t, 32> Final();

    // Whether the processor's SHA instructions do the rounds; `Portable() = true` makes every
    // digest use the portable code (a test compares the two).
    static bool UsesInstructions();
    static bool &Portable();

private:
    void Block(const uint8_t *block);
    void Blocks(const uint8_t *data, size_t count);

    std::array<uint32_t, 8> State;
    std::array<uint8_t, 64> Pending{};
    size_t Held = 0;
    uint64_t Length = 0; // bytes given
};

// The digest in lowercase hexadecimal, 64 characters.
std::string HexDigest(const std::array<uint8_t, 32> &digest);
// The same of `bytes` at once.
std::string Sha256Hex(std::string_view bytes);

} // namespace brimora
