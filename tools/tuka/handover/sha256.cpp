/*
 * Computes SHA-256 digests of a string in memory or of a file read piece by piece. Both entry
 * points start from kInitial, run the whole 64-byte blocks through CompressBlocks, and hand Finish
 * the leftover bytes with the total length. The eight state words are changed in place throughout,
 * so blocks must go in message order and Finish comes once, last.
 */
#include "handover/sha256.h"

#include <array>
#include <cstdint>
#include <fstream>

#include "io/input_error.h"

namespace tuka_tool {
namespace {

// The first 32 bits of the fractional parts of the cube roots of the first
// 64 primes (FIPS 180-4, 4.2.2).
constexpr std::array<std::uint32_t, 64> K = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// `n` must stay within 1 to 31, as a shift by 32 is undefined; the calls here use 2 to 25.
std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

void Compress(std::array<std::uint32_t, 8>& h, const unsigned char* block) {
  std::array<std::uint32_t, 64> w{};
  for (int t = 0; t < 16; ++t) {
    // Big-endian whatever the host: bytes 61 62 63 80 become 0x61626380. Each byte is widened
    // before its shift, so that << 24 cannot overflow a signed int.
    w[t] = std::uint32_t{block[4 * t]} << 24 | std::uint32_t{block[4 * t + 1]} << 16 |
           std::uint32_t{block[4 * t + 2]} << 8 | std::uint32_t{block[4 * t + 3]};
  }
  for (int t = 16; t < 64; ++t) {
    const std::uint32_t s0 = Rotr(w[t - 15], 7) ^ Rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
    const std::uint32_t s1 = Rotr(w[t - 2], 17) ^ Rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
    // Sums rely on unsigned wraparound modulo 2^32.
    w[t] = w[t - 16] + s0 + w[t - 7] + s1;
  }
  std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
  for (int t = 0; t < 64; ++t) {
    const std::uint32_t t1 =
        k + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + K[t] + w[t];
    const std::uint32_t t2 =
        (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    // Shifted from the last variable back, so that each takes its neighbour's old value; t1 and t2
    // had to be taken before this.
    k = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  const std::uint32_t out[8] = {a, b, c, d, e, f, g, k};
  // Added to the incoming state rather than replacing it, which chains each block to those before.
  for (int i = 0; i < 8; ++i) h[i] += out[i];
}

using State = std::array<std::uint32_t, 8>;

constexpr State kInitial = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

// The whole blocks of `bytes`; returns how many bytes were left over.
std::size_t CompressBlocks(State& h, const std::string& bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  // Rounds down: 130 bytes give 128 here and 2 left over.
  const std::size_t whole = bytes.size() / 64 * 64;
  for (std::size_t i = 0; i < whole; i += 64) Compress(h, data + i);
  return bytes.size() - whole;
}

// The last, partial block of a message of `total` bytes, then the digest.
std::string Finish(State& h, const std::string& rest_bytes, std::uint64_t total) {
  // The padding: a one bit, zeros, and the length in bits, big-endian.
  unsigned char tail[128] = {};
  const std::size_t rest = rest_bytes.size() % 64;  // always under a block
  for (std::size_t i = 0; i < rest; ++i) tail[i] = static_cast<unsigned char>(rest_bytes[i]);
  tail[rest] = 0x80;
  // The 0x80 and the 8 length bytes need 9 bytes: a rest of 55 just fills one block, 56 takes two.
  const std::size_t tailSize = rest < 56 ? 64 : 128;
  // Counts the whole message, not just the rest.
  const std::uint64_t bits = total * 8;
  for (int i = 0; i < 8; ++i) tail[tailSize - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
  for (std::size_t i = 0; i < tailSize; i += 64) Compress(h, tail + i);
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (std::uint32_t word : h) {
    // Eight digits per word, leading zeros kept.
    for (int shift = 28; shift >= 0; shift -= 4) hex += digits[(word >> shift) & 0xF];
  }
  return hex;
}

}  // namespace

std::string Sha256Hex(const std::string& bytes) {
  State h = kInitial;
  const std::size_t rest = CompressBlocks(h, bytes);
  return Finish(h, bytes.substr(bytes.size() - rest), bytes.size());
}

std::string Sha256OfFile(const std::string& path, std::uintmax_t& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw InputError(path + ": cannot be read for its SHA-256");
  State h = kInitial;
  std::string chunk(std::size_t{1} << 20, '\0');
  std::string pending;
  std::uint64_t total = 0;
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    // A short last read fails the stream yet still delivers bytes, so gcount decides, not the
    // stream state.
    if (got == 0) break;
    total += got;
    pending.append(chunk.data(), got);
    const std::size_t rest = CompressBlocks(h, pending);
    // Under 64 bytes stay, to be joined by the next read.
    pending.erase(0, pending.size() - rest);
  }
  // Reaching the end also sets failbit, so only bad() marks a read error; `bytes` is then left
  // untouched.
  if (in.bad()) throw InputError(path + ": read failed while taking its SHA-256");
  bytes = total;
  return Finish(h, pending, total);
}

}  // namespace tuka_tool
