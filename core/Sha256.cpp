/*
 * Turns bytes fed in pieces into a SHA-256 digest. Update counts the bytes, passes whole 64-byte
 * blocks to Blocks and keeps the rest in Pending, so Held stays below 64 between calls; Final
 * sends the padding through the same Update and then reads the digest out of State. Blocks chooses
 * between the processor's instructions and the portable Block on each call. Both take and leave
 * State as plain A..H, so either can carry on where the other stopped.
 */
#include "core/Sha256.h"

#include <algorithm>

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>
#define BRIMORA_SHA_INSTRUCTIONS 1
#endif

namespace brimora {

namespace {

constexpr uint32_t Rounds[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must be 1 to 31: with 0 the left shift would be by 32, which is undefined.
constexpr uint32_t Rotate(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

#ifdef BRIMORA_SHA_INSTRUCTIONS
// The processor's own SHA-256 rounds (Intel SHA extensions, in most x86 processors since 2017):
// several times the portable code's speed, which counts when a report hashes a long log.
bool HasShaInstructions() {
    unsigned a = 0, b = 0, c = 0, d = 0;
    // SSSE3 and SSE4.1 are tested too because ShaInstructionBlocks is built for them; a processor
    // lacking one of the three would stop on an illegal instruction.
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_SSSE3) || !(c & bit_SSE4_1))
        return false;
    return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & (1u << 29)) != 0;
}

// `count` blocks into `state` (A..H). The instructions keep the state as {A, B, E, F} and
// {C, D, G, H}; each call of the rounds instruction does two rounds.
__attribute__((target("sha,sse4.1,ssse3"))) void ShaInstructionBlocks(uint32_t *state, const uint8_t *data,
                                                                        size_t count) {
    // Reverses the bytes within each 32-bit word, as x86 loads little-endian: message bytes 12 34
    // 56 78 become 0x12345678.
    const __m128i order = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL); // big-endian words
    // The variable names give the words from the highest lane down; a plain load puts A lowest,
    // hence dcba.
    __m128i dcba = _mm_loadu_si128(reinterpret_cast<const __m128i *>(state));
    __m128i hgfe = _mm_loadu_si128(reinterpret_cast<const __m128i *>(state + 4));
    const __m128i cdab = _mm_shuffle_epi32(dcba, 0xB1);
    const __m128i efgh = _mm_shuffle_epi32(hgfe, 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);
    for (; count > 0; --count, data += 64) {
        const __m128i abefBefore = abef, cdghBefore = cdgh;
        __m128i w[4];
        // Each pass does four rounds, and w is a ring of the last 16 schedule words: at g = 4,
        // w[0] still holds W[0..3] and is overwritten with W[16..19].
        for (int g = 0; g < 16; ++g) {
            __m128i &words = w[g % 4];
            if (g < 4)
                words = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(data + 16 * g)), order);
            else // W[t-16] + s0(W[t-15]) + W[t-7], then + s1(W[t-2])
                words = _mm_sha256msg2_epu32(
                    _mm_add_epi32(_mm_sha256msg1_epu32(w[g % 4], w[(g + 1) % 4]),
                                  _mm_alignr_epi8(w[(g + 3) % 4], w[(g + 2) % 4], 4)),
                    w[(g + 3) % 4]);
            __m128i k = _mm_add_epi32(words, _mm_loadu_si128(reinterpret_cast<const __m128i *>(Rounds + 4 * g)));
            // The instruction returns the new A, B, E, F, while the old ones serve as the new C,
            // D, G, H. So the two variables have swapped roles after this line, and the second
            // call swaps them back.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, k);
            // The instruction reads its two round inputs from the low half of k, so the upper two
            // are moved down.
            k = _mm_shuffle_epi32(k, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, k);
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}
#endif

} // namespace

bool Sha256::UsesInstructions() {
#ifdef BRIMORA_SHA_INSTRUCTIONS
    static const bool has = HasShaInstructions();
    // The processor is asked once, but Portable is read each time, so a change takes effect from
    // the next call to Blocks.
    return has && !Portable();
#else
    return false;
#endif
}

bool &Sha256::Portable() {
    static bool portable = false;
    return portable;
}

void Sha256::Blocks(const uint8_t *data, size_t count) {
#ifdef BRIMORA_SHA_INSTRUCTIONS
    if (UsesInstructions()) {
        ShaInstructionBlocks(State.data(), data, count);
        return;
    }
#endif
    for (; count > 0; --count, data += 64)
        Block(data);
}

Sha256::Sha256()
    : State{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void Sha256::Block(const uint8_t *block) {
    uint32_t w[64];
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 | uint32_t(block[4 * i + 2]) << 8 |
               uint32_t(block[4 * i + 3]);
    for (int i = 16; i < 64; ++i) {
        const uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
        // The sums here and in the rounds wrap modulo 2^32, which the algorithm needs and uint32_t
        // guarantees.
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = State[0], b = State[1], c = State[2], d = State[3], e = State[4], f = State[5], g = State[6],
             h = State[7];
    for (int i = 0; i < 64; ++i) {
        const uint32_t t1 = h + (Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25)) + ((e & f) ^ (~e & g)) + Rounds[i] + w[i];
        const uint32_t t2 = (Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    State[0] += a;
    State[1] += b;
    State[2] += c;
    State[3] += d;
    State[4] += e;
    State[5] += f;
    State[6] += g;
    State[7] += h;
}

void Sha256::Update(std::string_view bytes) {
    Length += bytes.size();
    const auto *p = reinterpret_cast<const uint8_t *>(bytes.data());
    size_t left = bytes.size();
    if (Held > 0) {
        // The block begun earlier is filled first. With 36 bytes held and 30 given, 28 complete it
        // and are hashed, and the last 2 become the new Pending.
        const size_t take = std::min(left, Pending.size() - Held);
        std::copy(p, p + take, Pending.begin() + std::ptrdiff_t(Held));
        Held += take;
        p += take;
        left -= take;
        if (Held < Pending.size())
            return;
        Blocks(Pending.data(), 1);
        Held = 0;
    }
    Blocks(p, left / 64);
    p += left / 64 * 64;
    left %= 64;
    std::copy(p, p + left, Pending.begin());
    Held = left;
}

std::array<uint8_t, 32> Sha256::Final() {
    // Taken before the padding goes through Update, which adds to Length.
    const uint64_t bits = Length * 8;
    // The padding: a 1 bit, zeros to 56 bytes of the block, the length in bits.
    std::string pad(1, char(0x80));
    // With 3 bytes held, 1 + 52 + 8 more make 64. With 56 held the length no longer fits, so 1 +
    // 63 + 8 more run to the end of a second block, 128.
    pad.append((Held < 56 ? 55 - Held : 119 - Held), '\0');
    for (int i = 7; i >= 0; --i)
        pad.push_back(char(uint8_t(bits >> (8 * i))));
    const uint64_t length = Length;
    Update(pad);
    Length = length;
    std::array<uint8_t, 32> digest{};
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            digest[size_t(4 * i + j)] = uint8_t(State[size_t(i)] >> (24 - 8 * j));
    return digest;
}

std::string HexDigest(const std::array<uint8_t, 32> &digest) {
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(64);
    for (const uint8_t byte : digest) {
        hex.push_back(digits[byte >> 4]);
        hex.push_back(digits[byte & 15]);
    }
    return hex;
}

std::string Sha256Hex(std::string_view bytes) {
    Sha256 sha;
    sha.Update(bytes);
    return HexDigest(sha.Final());
}

} // namespace brimora
