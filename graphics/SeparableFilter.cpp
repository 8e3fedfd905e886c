#include "graphics/SeparableFilter.h"

#include "graphics/Blend.h"
#include "graphics/Resamplers.h"
#include "graphics/RowBands.h"

#include <algorithm>
#include <atomic>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define LUMIVOX_FILTER_AVX2 1
#endif

namespace lumivox {

namespace {

// Two neighbouring taps' weights in one 32-bit lane: the first in the low
// half, as the multiply-add instructions take them.
std::int32_t weightPair(const std::int16_t *w)
{
    return std::int32_t(std::uint32_t(std::uint16_t(w[0])) | (std::uint32_t(std::uint16_t(w[1])) << 16));
}

} // namespace

void TFilterTaps::PreparePairs()
{
    const int n = Size();
    const int half = Count / 2;
    const int groups = (n + 3) / 4;
    Pairs.assign(std::size_t(groups) * std::size_t(half) * 4 * 4, 0);
    for (int i = 0; i < n; ++i) {
        const std::int16_t *w = Weights.data() + std::ptrdiff_t(i) * Count;
        for (int j = 0; j < half; ++j) {
            const std::int32_t pair = weightPair(w + 2 * j);
            std::int32_t *e = Pairs.data() + ((std::ptrdiff_t(i / 4) * half + j) * 4 + i % 4) * 4;
            std::fill(e, e + 4, pair);
        }
    }
    Gathers.assign(std::size_t(groups) * 32, 0);
    for (int g = 0; g < groups; ++g) {
        std::uint16_t *e = Gathers.data() + std::ptrdiff_t(g) * 32;
        const int first = First[std::size_t(4 * g)];
        const int last = First[std::size_t(std::min(4 * g + 3, n - 1))];
        if (last - first + Count > 16) {
            e[0] = 0xFFFF;
            continue;
        }
        for (int k = 0; k < 4; ++k) {
            const int offset = First[std::size_t(std::min(4 * g + k, n - 1))] - first;
            const int words[8] = {0, 4, 1, 5, 2, 6, 3, 7};
            for (int c = 0; c < 8; ++c) e[8 * k + c] = std::uint16_t(4 * offset + words[c]);
        }
    }
}

namespace {

// Vertical pass: the weighted sum of rows[0..count-1] per channel, with 6
// fraction bits kept (sum >> 8), limited to 16 bits. `all` collects the
// AND of every pixel read, so that the caller learns whether all of them
// were opaque.
constexpr int RowShift = 8;
constexpr int ColumnShift = 2 * FilterWeightBits - RowShift;

inline std::int16_t limit16(int v)
{
    return std::int16_t(std::clamp(v, -32768, 32767));
}

void verticalPortable(const TColor32 *const *rows, const std::int16_t *w, int count, int from, int to,
                      std::int16_t *out, TColor32 &all)
{
    for (int x = from; x < to; ++x) {
        int s[4] = {0, 0, 0, 0};
        for (int k = 0; k < count; ++k) {
            const TColor32 c = rows[k][x];
            all &= c;
            for (int ch = 0; ch < 4; ++ch) s[ch] += int((c >> (8 * ch)) & 0xFF) * w[k];
        }
        for (int ch = 0; ch < 4; ++ch) out[4 * x + ch] = limit16((s[ch] + (1 << (RowShift - 1))) >> RowShift);
    }
}

// Horizontal pass: destination pixels from..to-1 of one row; `in` holds
// the vertically filtered source pixels from column x0 on.
void horizontalPortable(const std::int16_t *in, const TFilterTaps &xt, int x0, int from, int to, TColor32 *out)
{
    const int count = xt.Count;
    for (int x = from; x < to; ++x) {
        const std::int16_t *p = in + std::ptrdiff_t(xt.First[std::size_t(x)] - x0) * 4;
        const std::int16_t *w = xt.Weights.data() + std::ptrdiff_t(x) * count;
        int s[4] = {0, 0, 0, 0};
        for (int k = 0; k < count; ++k)
            for (int ch = 0; ch < 4; ++ch) s[ch] += p[4 * k + ch] * w[k];
        int v[4];
        for (int ch = 0; ch < 4; ++ch) v[ch] = limit16((s[ch] + (1 << (ColumnShift - 1))) >> ColumnShift);
        TColor32 c = 0;
        for (int ch = 0; ch < 4; ++ch) c |= TColor32(std::clamp(std::min(v[ch], v[3]), 0, 255)) << (8 * ch);
        out[x] = c;
    }
}

#if defined(__SSE2__)

inline TColor32 andAll(__m128i v)
{
    v = _mm_and_si128(v, _mm_shuffle_epi32(v, 0x4E));
    v = _mm_and_si128(v, _mm_shuffle_epi32(v, 0xB1));
    return TColor32(_mm_cvtsi128_si32(v));
}

// Four pixels per step: two rows at a time, their bytes interleaved so that
// one multiply-add weighs a channel of both.
int verticalSse2(const TColor32 *const *rows, const std::int32_t *pairs, int half, int from, int to,
                 std::int16_t *out, TColor32 &all)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i round = _mm_set1_epi32(1 << (RowShift - 1));
    __m128i seen = _mm_set1_epi32(-1);
    int x = from;
    for (; x + 4 <= to; x += 4) {
        __m128i s0 = zero, s1 = zero, s2 = zero, s3 = zero;
        for (int j = 0; j < half; ++j) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows[2 * j] + x));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows[2 * j + 1] + x));
            seen = _mm_and_si128(seen, _mm_and_si128(a, b));
            const __m128i wp = _mm_set1_epi32(pairs[j]);
            const __m128i lo = _mm_unpacklo_epi8(a, b);
            const __m128i hi = _mm_unpackhi_epi8(a, b);
            s0 = _mm_add_epi32(s0, _mm_madd_epi16(_mm_unpacklo_epi8(lo, zero), wp));
            s1 = _mm_add_epi32(s1, _mm_madd_epi16(_mm_unpackhi_epi8(lo, zero), wp));
            s2 = _mm_add_epi32(s2, _mm_madd_epi16(_mm_unpacklo_epi8(hi, zero), wp));
            s3 = _mm_add_epi32(s3, _mm_madd_epi16(_mm_unpackhi_epi8(hi, zero), wp));
        }
        s0 = _mm_srai_epi32(_mm_add_epi32(s0, round), RowShift);
        s1 = _mm_srai_epi32(_mm_add_epi32(s1, round), RowShift);
        s2 = _mm_srai_epi32(_mm_add_epi32(s2, round), RowShift);
        s3 = _mm_srai_epi32(_mm_add_epi32(s3, round), RowShift);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 4 * x), _mm_packs_epi32(s0, s1));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 4 * x + 8), _mm_packs_epi32(s2, s3));
    }
    all &= andAll(seen);
    return x;
}

// One destination pixel per step, two taps per multiply-add.
void horizontalSse2(const std::int16_t *in, const TFilterTaps &xt, int x0, int from, int to, TColor32 *out)
{
    const int half = xt.Count / 2;
    const __m128i round = _mm_set1_epi32(1 << (ColumnShift - 1));
    for (int x = from; x < to; ++x) {
        const std::int16_t *p = in + std::ptrdiff_t(xt.First[std::size_t(x)] - x0) * 4;
        const auto *w = reinterpret_cast<const __m128i *>(xt.Pairs.data()
                                                          + (std::ptrdiff_t(x / 4) * half * 4 + x % 4) * 4);
        __m128i s = _mm_setzero_si128();
        for (int j = 0; j < half; ++j) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 8 * j));
            const __m128i pairs = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8)); // b0 b1 g0 g1 r0 r1 a0 a1
            s = _mm_add_epi32(s, _mm_madd_epi16(pairs, _mm_loadu_si128(w + 4 * j)));
        }
        const __m128i sums = _mm_srai_epi32(_mm_add_epi32(s, round), ColumnShift);
        __m128i v = _mm_packs_epi32(sums, sums);
        v = _mm_min_epi16(v, _mm_shufflelo_epi16(v, 0xFF)); // colours <= alpha
        out[x] = TColor32(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
    }
}

#endif

#if defined(LUMIVOX_FILTER_AVX2)

// Eight pixels per step; the in-lane unpacking leaves pixels 0-3 and 4-7
// in the two halves, put back in order when storing.
// Half is the number of tap pairs when known at compile time (0: use half).
template <int Half>
__attribute__((target("avx2"))) int verticalAvx2(const TColor32 *const *rows, const TColor32 *const *ahead,
                                                 const std::int32_t *pairs, int half, int from, int to,
                                                 std::int16_t *out, TColor32 &all)
{
    if constexpr (Half > 0) half = Half;
    // The next destination row needs the two source rows after these:
    // fetch them while this one is computed.
    const TColor32 *next0 = ahead[0];
    const TColor32 *next1 = ahead[1];
    const __m256i zero = _mm256_setzero_si256();
    const __m256i round = _mm256_set1_epi32(1 << (RowShift - 1));
    __m256i seen = _mm256_set1_epi32(-1);
    int x = from;
    for (; x + 8 <= to; x += 8) {
        __m256i s0 = zero, s1 = zero, s2 = zero, s3 = zero;
        _mm_prefetch(reinterpret_cast<const char *>(next0 + x), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char *>(next1 + x), _MM_HINT_T0);
        for (int j = 0; j < half; ++j) {
            const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(rows[2 * j] + x));
            const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(rows[2 * j + 1] + x));
            seen = _mm256_and_si256(seen, _mm256_and_si256(a, b));
            const __m256i wp = _mm256_set1_epi32(pairs[j]);
            const __m256i lo = _mm256_unpacklo_epi8(a, b); // pixels 0, 1 | 4, 5
            const __m256i hi = _mm256_unpackhi_epi8(a, b); // pixels 2, 3 | 6, 7
            s0 = _mm256_add_epi32(s0, _mm256_madd_epi16(_mm256_unpacklo_epi8(lo, zero), wp));
            s1 = _mm256_add_epi32(s1, _mm256_madd_epi16(_mm256_unpackhi_epi8(lo, zero), wp));
            s2 = _mm256_add_epi32(s2, _mm256_madd_epi16(_mm256_unpacklo_epi8(hi, zero), wp));
            s3 = _mm256_add_epi32(s3, _mm256_madd_epi16(_mm256_unpackhi_epi8(hi, zero), wp));
        }
        s0 = _mm256_srai_epi32(_mm256_add_epi32(s0, round), RowShift);
        s1 = _mm256_srai_epi32(_mm256_add_epi32(s1, round), RowShift);
        s2 = _mm256_srai_epi32(_mm256_add_epi32(s2, round), RowShift);
        s3 = _mm256_srai_epi32(_mm256_add_epi32(s3, round), RowShift);
        const __m256i p0145 = _mm256_packs_epi32(s0, s1);
        const __m256i p2367 = _mm256_packs_epi32(s2, s3);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + 4 * x), _mm256_permute2x128_si256(p0145, p2367, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + 4 * x + 16),
                            _mm256_permute2x128_si256(p0145, p2367, 0x31));
    }
    const __m128i both = _mm_and_si128(_mm256_castsi256_si128(seen), _mm256_extracti128_si256(seen, 1));
    __m128i v = _mm_and_si128(both, _mm_shuffle_epi32(both, 0x4E));
    v = _mm_and_si128(v, _mm_shuffle_epi32(v, 0xB1));
    all &= TColor32(_mm_cvtsi128_si32(v));
    return x;
}

// Destination pixels x and x + 1 of one row, one in each half of the
// register: four 32-bit sums each, shifted back to 8-bit scale.
template <int Half>
__attribute__((target("avx2"))) inline __m256i twoColumnsAvx2(const std::int16_t *in, const TFilterTaps &xt,
                                                              int x0, int x)
{
    const int half = Half > 0 ? Half : xt.Count / 2;
    const __m256i interleave = _mm256_setr_epi8(0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15, //
                                                0, 1, 8, 9, 2, 3, 10, 11, 4, 5, 12, 13, 6, 7, 14, 15);
    const std::int16_t *p0 = in + std::ptrdiff_t(xt.First[std::size_t(x)] - x0) * 4;
    const std::int16_t *p1 = in + std::ptrdiff_t(xt.First[std::size_t(x) + 1] - x0) * 4;
    const auto *w = reinterpret_cast<const __m256i *>(xt.Pairs.data()
                                                      + (std::ptrdiff_t(x / 4) * half * 4 + x % 4) * 4);
    __m256i s = _mm256_setzero_si256();
    for (int j = 0; j < half; ++j) {
        __m256i v = _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p0 + 8 * j)));
        v = _mm256_inserti128_si256(v, _mm_loadu_si128(reinterpret_cast<const __m128i *>(p1 + 8 * j)), 1);
        s = _mm256_add_epi32(s, _mm256_madd_epi16(_mm256_shuffle_epi8(v, interleave), _mm256_loadu_si256(w + 2 * j)));
    }
    return _mm256_srai_epi32(_mm256_add_epi32(s, _mm256_set1_epi32(1 << (ColumnShift - 1))), ColumnShift);
}

// Four destination pixels per step.
template <int Half>
__attribute__((target("avx2"))) int horizontalAvx2(const std::int16_t *in, const TFilterTaps &xt, int x0, int from,
                                                   int to, TColor32 *out)
{
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int x = from;
    for (; x + 4 <= to; x += 4) {
        __m256i v = _mm256_packs_epi32(twoColumnsAvx2<Half>(in, xt, x0, x), twoColumnsAvx2<Half>(in, xt, x0, x + 2));
        // Now x, x + 2 | x + 1, x + 3; colours <= alpha.
        v = _mm256_min_epi16(v, _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF));
        v = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(v, v), order);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), _mm256_castsi256_si128(v));
    }
    return x;
}

// GCC 12 warns inside its own AVX-512 headers that the undefined vector
// those intrinsics start from (_mm512_undefined_*) is used uninitialized,
// once per inlined intrinsic: a false positive of the header, not of this
// code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#endif

// Sixteen pixels per step with 512-bit registers, as verticalAvx2.
template <int Half>
__attribute__((target("avx512bw"))) int verticalAvx512(const TColor32 *const *rows, const TColor32 *const *ahead,
                                                       const std::int32_t *pairs, int half, int to,
                                                       std::int16_t *out, TColor32 &all)
{
    if constexpr (Half > 0) half = Half;
    const TColor32 *next0 = ahead[0];
    const TColor32 *next1 = ahead[1];
    const __m512i zero = _mm512_setzero_si512();
    const __m512i round = _mm512_set1_epi32(1 << (RowShift - 1));
    const __m512i firstHalves = _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11);
    const __m512i secondHalves = _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15);
    __m512i seen = _mm512_set1_epi32(-1);
    int x = 0;
    for (; x + 16 <= to; x += 16) {
        __m512i s0 = zero, s1 = zero, s2 = zero, s3 = zero;
        _mm_prefetch(reinterpret_cast<const char *>(next0 + x), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char *>(next1 + x), _MM_HINT_T0);
        for (int j = 0; j < half; ++j) {
            const __m512i a = _mm512_loadu_si512(rows[2 * j] + x);
            const __m512i b = _mm512_loadu_si512(rows[2 * j + 1] + x);
            seen = _mm512_ternarylogic_epi32(seen, a, b, 0x80); // seen & a & b
            const __m512i wp = _mm512_set1_epi32(pairs[j]);
            const __m512i lo = _mm512_unpacklo_epi8(a, b); // pixels 0, 1 | 4, 5 | 8, 9 | 12, 13
            const __m512i hi = _mm512_unpackhi_epi8(a, b); // pixels 2, 3 | 6, 7 | 10, 11 | 14, 15
            s0 = _mm512_add_epi32(s0, _mm512_madd_epi16(_mm512_unpacklo_epi8(lo, zero), wp));
            s1 = _mm512_add_epi32(s1, _mm512_madd_epi16(_mm512_unpackhi_epi8(lo, zero), wp));
            s2 = _mm512_add_epi32(s2, _mm512_madd_epi16(_mm512_unpacklo_epi8(hi, zero), wp));
            s3 = _mm512_add_epi32(s3, _mm512_madd_epi16(_mm512_unpackhi_epi8(hi, zero), wp));
        }
        s0 = _mm512_srai_epi32(_mm512_add_epi32(s0, round), RowShift);
        s1 = _mm512_srai_epi32(_mm512_add_epi32(s1, round), RowShift);
        s2 = _mm512_srai_epi32(_mm512_add_epi32(s2, round), RowShift);
        s3 = _mm512_srai_epi32(_mm512_add_epi32(s3, round), RowShift);
        const __m512i a = _mm512_packs_epi32(s0, s1); // pixels 0 1 | 4 5 | 8 9 | 12 13
        const __m512i b = _mm512_packs_epi32(s2, s3); // pixels 2 3 | 6 7 | 10 11 | 14 15
        _mm512_storeu_si512(out + 4 * x, _mm512_permutex2var_epi64(a, firstHalves, b));
        _mm512_storeu_si512(out + 4 * x + 32, _mm512_permutex2var_epi64(a, secondHalves, b));
    }
    all &= TColor32(_mm512_reduce_and_epi32(seen));
    return x;
}

int verticalAvx512For(const TColor32 *const *rows, const TColor32 *const *ahead, const std::int32_t *pairs,
                      int half, int to, std::int16_t *out, TColor32 &all)
{
    switch (half) {
    case 1: return verticalAvx512<1>(rows, ahead, pairs, half, to, out, all);
    case 2: return verticalAvx512<2>(rows, ahead, pairs, half, to, out, all);
    case 3: return verticalAvx512<3>(rows, ahead, pairs, half, to, out, all);
    case 4: return verticalAvx512<4>(rows, ahead, pairs, half, to, out, all);
    default: return verticalAvx512<0>(rows, ahead, pairs, half, to, out, all);
    }
}

// The common tap counts get loops of a fixed length.
int verticalAvx2For(const TColor32 *const *rows, const TColor32 *const *ahead, const std::int32_t *pairs, int half,
                    int from, int to, std::int16_t *out, TColor32 &all)
{
    switch (half) {
    case 1: return verticalAvx2<1>(rows, ahead, pairs, half, from, to, out, all);
    case 2: return verticalAvx2<2>(rows, ahead, pairs, half, from, to, out, all);
    case 3: return verticalAvx2<3>(rows, ahead, pairs, half, from, to, out, all);
    case 4: return verticalAvx2<4>(rows, ahead, pairs, half, from, to, out, all);
    default: return verticalAvx2<0>(rows, ahead, pairs, half, from, to, out, all);
    }
}

int horizontalAvx2For(const std::int16_t *in, const TFilterTaps &xt, int x0, int from, int to, TColor32 *out)
{
    switch (xt.Count / 2) {
    case 1: return horizontalAvx2<1>(in, xt, x0, from, to, out);
    case 2: return horizontalAvx2<2>(in, xt, x0, from, to, out);
    case 3: return horizontalAvx2<3>(in, xt, x0, from, to, out);
    case 4: return horizontalAvx2<4>(in, xt, x0, from, to, out);
    default: return horizontalAvx2<0>(in, xt, x0, from, to, out);
    }
}

// Destination pixels x .. x + 3 (x a multiple of 4), one in each quarter of
// the register. Where their taps lie within 16 source pixels, two loads
// and a word permutation per tap pair fetch them all; otherwise two by two.
template <int Half>
__attribute__((target("avx512bw"))) inline __m512i fourColumnsAvx512(const std::int16_t *in, const TFilterTaps &xt,
                                                                    int x0, int x)
{
    const int half = Half > 0 ? Half : xt.Count / 2;
    const std::uint16_t *gather = xt.Gathers.data() + std::ptrdiff_t(x / 4) * 32;
    const __m512i round = _mm512_set1_epi32(1 << (ColumnShift - 1));
    if (gather[0] == 0xFFFF) {
        const __m256i lo = twoColumnsAvx2<Half>(in, xt, x0, x);
        const __m256i hi = twoColumnsAvx2<Half>(in, xt, x0, x + 2);
        return _mm512_inserti64x4(_mm512_castsi256_si512(lo), hi, 1);
    }
    const std::int16_t *p = in + std::ptrdiff_t(xt.First[std::size_t(x)] - x0) * 4;
    const __m512i a = _mm512_loadu_si512(p);
    const __m512i b = _mm512_loadu_si512(p + 32);
    const __m512i step = _mm512_set1_epi16(8);
    __m512i index = _mm512_loadu_si512(gather);
    const std::int32_t *w = xt.Pairs.data() + std::ptrdiff_t(x / 4) * half * 16;
    __m512i s = _mm512_setzero_si512();
    for (int j = 0; j < half; ++j) {
        const __m512i v = _mm512_permutex2var_epi16(a, index, b);
        s = _mm512_add_epi32(s, _mm512_madd_epi16(v, _mm512_loadu_si512(w + 16 * j)));
        index = _mm512_add_epi16(index, step);
    }
    return _mm512_srai_epi32(_mm512_add_epi32(s, round), ColumnShift);
}

// Eight destination pixels per step.
template <int Half>
__attribute__((target("avx512bw"))) int horizontalAvx512(const std::int16_t *in, const TFilterTaps &xt, int x0,
                                                         int to, TColor32 *out)
{
    const __m512i order = _mm512_setr_epi32(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
    int x = 0;
    for (; x + 8 <= to; x += 8) {
        // Quarter k: x + k, x + 4 + k.
        __m512i v = _mm512_packs_epi32(fourColumnsAvx512<Half>(in, xt, x0, x), fourColumnsAvx512<Half>(in, xt, x0, x + 4));
        v = _mm512_min_epi16(v, _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(v, 0xFF), 0xFF));
        v = _mm512_permutexvar_epi32(order, _mm512_packus_epi16(v, v));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + x), _mm512_castsi512_si256(v));
    }
    return x;
}

int horizontalAvx512For(const std::int16_t *in, const TFilterTaps &xt, int x0, int to, TColor32 *out)
{
    switch (xt.Count / 2) {
    case 1: return horizontalAvx512<1>(in, xt, x0, to, out);
    case 2: return horizontalAvx512<2>(in, xt, x0, to, out);
    case 3: return horizontalAvx512<3>(in, xt, x0, to, out);
    case 4: return horizontalAvx512<4>(in, xt, x0, to, out);
    default: return horizontalAvx512<0>(in, xt, x0, to, out);
    }
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#endif

TFilterInstructions detectBest()
{
#if defined(LUMIVOX_FILTER_AVX2)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512bw")) return TFilterInstructions::Avx512;
    if (__builtin_cpu_supports("avx2")) return TFilterInstructions::Avx2;
#endif
#if defined(__SSE2__)
    return TFilterInstructions::Sse2;
#else
    return TFilterInstructions::Portable;
#endif
}

std::atomic<TFilterInstructions> &currentLevel()
{
    static std::atomic<TFilterInstructions> level{BestFilterInstructions()};
    return level;
}

// Per thread and reused from call to call: the vertically filtered row, and
// premultiplied copies of the rows under it when they are not opaque.
struct Scratch {
    std::vector<std::int16_t> row;
    std::vector<TColor32> premultiplied;
    std::vector<const TColor32 *> rows;
    std::vector<std::int32_t> pairs;
};

Scratch &scratch()
{
    thread_local Scratch s;
    return s;
}

template <class T>
void atLeast(std::vector<T> &v, std::size_t n)
{
    if (v.size() < n) v.resize(n);
}

// ahead: two rows to fetch into the cache for the next destination row.
void vertical(TFilterInstructions level, const TColor32 *const *rows, const TColor32 *const *ahead,
              const std::int16_t *w, const std::int32_t *pairs, int count, int cols, std::int16_t *out,
              TColor32 &all)
{
    int x = 0;
#if defined(LUMIVOX_FILTER_AVX2)
    if (level >= TFilterInstructions::Avx512) x = verticalAvx512For(rows, ahead, pairs, count / 2, cols, out, all);
    if (level >= TFilterInstructions::Avx2)
        x = verticalAvx2For(rows, ahead, pairs, count / 2, x, cols, out, all);
#endif
#if defined(__SSE2__)
    if (level >= TFilterInstructions::Sse2) x = verticalSse2(rows, pairs, count / 2, x, cols, out, all);
#endif
    (void)pairs;
    (void)ahead;
    verticalPortable(rows, w, count, x, cols, out, all);
}

void horizontal(TFilterInstructions level, const std::int16_t *in, const TFilterTaps &xt, int x0, TColor32 *out)
{
    int x = 0;
#if defined(LUMIVOX_FILTER_AVX2)
    if (level >= TFilterInstructions::Avx512) x = horizontalAvx512For(in, xt, x0, xt.Size(), out);
    if (level >= TFilterInstructions::Avx2) x = horizontalAvx2For(in, xt, x0, x, xt.Size(), out);
#endif
#if defined(__SSE2__)
    if (level >= TFilterInstructions::Sse2) {
        horizontalSse2(in, xt, x0, x, xt.Size(), out);
        return;
    }
#endif
    horizontalPortable(in, xt, x0, x, xt.Size(), out);
}

} // namespace

TFilterInstructions BestFilterInstructions()
{
    static const TFilterInstructions best = detectBest();
    return best;
}

TFilterInstructions FilterInstructions()
{
    return currentLevel().load(std::memory_order_relaxed);
}

void SetFilterInstructions(TFilterInstructions level)
{
    currentLevel().store(std::min(level, BestFilterInstructions()), std::memory_order_relaxed);
}

namespace {

// One call's rows, shared by the threads that compute them.
struct FilterRows {
    const TSourceView *src;
    const TFilterTaps *xt;
    const TFilterTaps *yt;
    TColor32 *dst;
    int dstStride;
    bool straight;
    TFilterInstructions level;
    int x0;   // the first source column the horizontal taps reach
    int cols; // and how many
};

// Destination rows from .. to - 1, with this thread's scratch.
void filterRows(void *context, int from, int to)
{
    const FilterRows &f = *static_cast<const FilterRows *>(context);
    const TSourceView &src = *f.src;
    const TFilterTaps &xt = *f.xt;
    const TFilterTaps &yt = *f.yt;
    const int x0 = f.x0;
    const int cols = f.cols;
    const int visW = xt.Size();
    Scratch &s = scratch();
    // Room for the unused taps past the last column (they weigh 0) and for
    // loads of 16 pixels from any first tap.
    atLeast(s.row, (std::size_t(cols) + std::size_t(std::max(xt.Count, 16)) + 1) * 4);
    atLeast(s.rows, std::size_t(yt.Count));
    atLeast(s.pairs, std::size_t(yt.Count / 2));
    const int count = yt.Count;
    for (int y = from; y < to; ++y) {
        const int first = yt.First[std::size_t(y)];
        const std::int16_t *w = yt.Weights.data() + std::ptrdiff_t(y) * count;
        for (int k = 0; k < count; ++k)
            s.rows[std::size_t(k)] = src.Bits + std::ptrdiff_t(std::min(first + k, src.Height - 1)) * src.Stride + x0;
        for (int j = 0; j < count / 2; ++j) s.pairs[std::size_t(j)] = weightPair(w + 2 * j);
        const int next = first + count; // not used by this row, perhaps by the next
        const TColor32 *ahead[2] = {src.Bits + std::ptrdiff_t(std::min(next, src.Height - 1)) * src.Stride + x0,
                                    src.Bits + std::ptrdiff_t(std::min(next + 1, src.Height - 1)) * src.Stride + x0};
        TColor32 all = 0xFF000000u;
        vertical(f.level, s.rows.data(), ahead, w, s.pairs.data(), count, cols, s.row.data(), all);
        const bool opaque = (all >> 24) == 0xFF;
        if (!opaque) {
            // Colours are mixed premultiplied, so that transparent pixels
            // lend no colour to their neighbours.
            atLeast(s.premultiplied, std::size_t(count) * std::size_t(cols));
            for (int k = 0; k < count; ++k) {
                TColor32 *p = s.premultiplied.data() + std::ptrdiff_t(k) * cols;
                PremultiplyRow(s.rows[std::size_t(k)], p, cols);
                s.rows[std::size_t(k)] = p;
            }
            vertical(f.level, s.rows.data(), ahead, w, s.pairs.data(), count, cols, s.row.data(), all);
        }
        TColor32 *d = f.dst + std::ptrdiff_t(y) * f.dstStride;
        horizontal(f.level, s.row.data(), xt, x0, d);
        if (!opaque && f.straight) UnpremultiplyRow(d, d, visW);
    }
}

// Below about this many weighed source values (vertical and horizontal
// taps together), waking helpers costs more than it saves.
constexpr double BandedWork = 1 << 20;
// Bands per thread, so that a thread that starts late still finds some.
constexpr int BandsPerThread = 4;

} // namespace

void SeparableFilter(const TSourceView &src, const TFilterTaps &xt, const TFilterTaps &yt, TColor32 *dst,
                     int dstStride, bool straight)
{
    const int visW = xt.Size();
    const int visH = yt.Size();
    if (visW <= 0 || visH <= 0 || src.Width <= 0 || src.Height <= 0) return;

    // The source columns the horizontal taps reach.
    int x0 = src.Width;
    int x1 = -1;
    for (int x = 0; x < visW; ++x) {
        x0 = std::min(x0, xt.First[std::size_t(x)]);
        x1 = std::max(x1, xt.First[std::size_t(x)] + xt.Count - 1);
    }
    x1 = std::min(x1, src.Width - 1);
    FilterRows rows{&src, &xt, &yt, dst, dstStride, straight, FilterInstructions(), x0, x1 - x0 + 1};

    // Every row depends only on the source and the taps, so the rows can be
    // computed in bands on several threads with the same result.
    const double work = double(visH) * (double(rows.cols) * yt.Count + double(visW) * xt.Count);
    const int threads = RowBandHelpers() + 1;
    if (threads == 1 || work < BandedWork) {
        filterRows(&rows, 0, visH);
        return;
    }
    RunRowBands(visH, std::max(4, visH / (threads * BandsPerThread)), filterRows, &rows);
}

} // namespace lumivox
