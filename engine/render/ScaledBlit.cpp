#include "engine/render/ScaledBlit.hpp"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "engine/render/RowBands.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// Filter weights have 7 bits, source positions 16.16 fixed point, as SDL's linear stretch.
constexpr int kFracBits = 7;
constexpr uint32_t kFracOne = 1u << kFracBits;

struct Tap {
    int index;      // first of the two source pixels, relative to the copied part
    uint32_t frac;  // weight of the second one, 0..kFracOne
};

// A column tap ready for the filter: both weights side by side in 16-bit lanes.
struct ColumnTap {
    int index;
    uint32_t weights;  // (frac << 16) | (kFracOne - frac)
};

// Where destination pixel i of dstN falls in a source of srcN pixels. Outside the
// source's pixel centres the edge pixel is repeated.
struct Axis {
    int64_t start, step;
    int srcN;
    Axis(int srcN_, int dstN) : srcN(srcN_) {
        step = (int64_t(srcN_) << 16) / dstN;
        // The first pixel centre, half a step in, rounded to the nearest 1/65536.
        start = ((step << 15) + (1 << 15)) >> 16;
        start -= int64_t(1) << 15;
    }
    Tap at(int64_t i) const {
        int64_t p = start + i * step;
        if (p < 0) return {0, 0};
        int64_t index = p >> 16;
        if (index > srcN - 2) return {srcN - 2, kFracOne};
        return {int(index), uint32_t(p >> (16 - kFracBits)) & (kFracOne - 1)};
    }
};

// Filtering keeps full precision between the two passes and rounds down once, like SDL's
// SSE2 stretch: rows mix into 16-bit lanes (one per channel), columns into 32-bit lanes.
inline uint64_t spread(uint32_t p) {
    uint64_t v = p;
    return (v & 0xffu) | ((v & 0xff00u) << 8) | ((v & 0xff0000u) << 16) | ((v & 0xff000000u) << 24);
}

inline uint64_t mixRows(uint32_t p, uint32_t q, uint32_t f) {
    return spread(p) * (kFracOne - f) + spread(q) * f;
}

inline uint32_t mixColumns(uint64_t p, uint64_t q, uint32_t f) {
    constexpr uint64_t kLanes = 0x0000ffff0000ffffull;
    uint64_t g = kFracOne - f;
    uint64_t lo = (((p & kLanes) * g + (q & kLanes) * f) >> (2 * kFracBits)) & 0x000000ff000000ffull;
    uint64_t hi =
        ((((p >> 16) & kLanes) * g + ((q >> 16) & kLanes) * f) >> (2 * kFracBits)) & 0x000000ff000000ffull;
    return uint32_t(lo | (lo >> 16) | (hi << 8) | (hi >> 8));
}

// x / 255 rounded down, exact for the products of two bytes.
inline uint32_t div255(uint32_t x) { return (x + 1 + (x >> 8)) >> 8; }

// SDL's blend of an untinted picture: opaque pixels replace the target's; others mix each
// channel, alpha too, as (s * a >> 8) + (d * (255 - a) >> 8).
inline uint32_t blendPlain(uint32_t s, uint32_t d) {
    uint32_t alpha = s >> 24;
    if (alpha == 255) return s;
    uint32_t ia = 255 - alpha;
    uint32_t rb =
        ((((s & 0xff00ffu) * alpha) >> 8) & 0xff00ffu) + ((((d & 0xff00ffu) * ia) >> 8) & 0xff00ffu);
    uint32_t sg = (s >> 8) & 0xffu, dg = (d >> 8) & 0xffu;
    uint32_t gg = ((sg * alpha) >> 8) + ((dg * ia) >> 8);
    uint32_t aa = ((255 * alpha) >> 8) + (((d >> 24) * ia) >> 8);
    return rb | (gg << 8) | (aa << 24);
}

struct Tint {
    uint32_t r, g, b, a;
    bool plain;
};

// A tinted (or added) pixel the way SDL's generic blitter treats it: tint, then premultiply,
// then combine, each step rounded down.
inline uint32_t tinted(uint32_t s, const Tint& t) {
    uint32_t sr = div255(((s >> 16) & 0xff) * t.r), sg = div255(((s >> 8) & 0xff) * t.g);
    uint32_t sb = div255((s & 0xff) * t.b), sa = div255((s >> 24) * t.a);
    return (sa << 24) | (sr << 16) | (sg << 8) | sb;
}

inline uint32_t blendTinted(uint32_t s, uint32_t d, const Tint& t, bool add) {
    s = tinted(s, t);
    uint32_t sr = (s >> 16) & 0xff, sg = (s >> 8) & 0xff, sb = s & 0xff, sa = s >> 24;
    if (sa < 255) {
        sr = div255(sr * sa);
        sg = div255(sg * sa);
        sb = div255(sb * sa);
    }
    uint32_t dr = (d >> 16) & 0xff, dg = (d >> 8) & 0xff, db = d & 0xff, da = d >> 24;
    if (add) {
        dr = std::min(dr + sr, 255u);
        dg = std::min(dg + sg, 255u);
        db = std::min(db + sb, 255u);
    } else {
        uint32_t ia = 255 - sa;
        dr = sr + div255(ia * dr);
        dg = sg + div255(ia * dg);
        db = sb + div255(ia * db);
        da = sa + div255(ia * da);
    }
    return (da << 24) | (dr << 16) | (dg << 8) | db;
}

#if defined(__SSE2__)

// Four channels (b, g, r, a) in the low 16-bit lanes.
inline __m128i widen(uint32_t p) { return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p)), _mm_setzero_si128()); }

inline uint32_t narrow(__m128i v) { return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(v, v))); }

// x / 255 rounded down for every 16-bit lane (exact for all of them).
inline __m128i div255x(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7);
}

// Both row-mixed columns of a tap sit side by side: interleave them and weigh in one go.
inline uint32_t mixColumnsX(const uint64_t* c, uint32_t weights) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c));
    __m128i pq = _mm_unpacklo_epi16(x, _mm_srli_si128(x, 8));
    __m128i v = _mm_srli_epi32(_mm_madd_epi16(pq, _mm_set1_epi32(int(weights))), 2 * kFracBits);
    v = _mm_packs_epi32(v, v);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
}

void mixRowsX(const uint32_t* s0, const uint32_t* s1, uint32_t f, uint64_t* out, int count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i wf = _mm_set1_epi16(short(f)), wg = _mm_set1_epi16(short(kFracOne - f));
    int k = 0;
    for (; k + 2 <= count; k += 2) {
        __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s0 + k)), zero);
        __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s1 + k)), zero);
        __m128i v = _mm_add_epi16(_mm_mullo_epi16(a, wg), _mm_mullo_epi16(b, wf));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), v);
    }
    for (; k < count; ++k) out[k] = mixRows(s0[k], s1[k], f);
}

inline uint32_t blendPlainX(uint32_t s, uint32_t d) {
    uint32_t alpha = s >> 24;
    if (alpha == 255) return s;
    __m128i a = _mm_set_epi16(0, 0, 0, 0, 255, short(alpha), short(alpha), short(alpha));
    __m128i ia = _mm_set1_epi16(short(255 - alpha));
    __m128i v = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(widen(s), a), 8),
                              _mm_srli_epi16(_mm_mullo_epi16(widen(d), ia), 8));
    return narrow(v);
}

struct TintX {
    __m128i mod;
    bool add;
};

// Tint, premultiply, then blend or add, each step rounded down (SDL's generic blitter).
inline uint32_t blendTintedX(uint32_t s, uint32_t d, const TintX& t) {
    __m128i v = div255x(_mm_mullo_epi16(widen(s), t.mod));
    int sa = _mm_extract_epi16(v, 3);
    if (sa == 0) return d;
    v = div255x(_mm_mullo_epi16(v, _mm_set_epi16(0, 0, 0, 0, 255, short(sa), short(sa), short(sa))));
    if (t.add) {
        v = _mm_and_si128(v, _mm_set_epi16(0, 0, 0, 0, 0, -1, -1, -1));
        return uint32_t(_mm_cvtsi128_si32(_mm_adds_epu8(_mm_packus_epi16(v, v), _mm_cvtsi32_si128(int(d)))));
    }
    __m128i dd = div255x(_mm_mullo_epi16(widen(d), _mm_set1_epi16(short(255 - sa))));
    return narrow(_mm_add_epi16(v, dd));
}

inline uint32_t tintedX(uint32_t s, const TintX& t) {
    return narrow(div255x(_mm_mullo_epi16(widen(s), t.mod)));
}

// Two neighbouring target pixels at once: b, g, r, a of the first in lanes 0-3, of the second in 4-7.
inline __m128i mixTwo(const uint64_t* c, const ColumnTap* t) {
    __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + t[0].index));
    __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + t[1].index));
    __m128i v0 =
        _mm_madd_epi16(_mm_unpacklo_epi16(x0, _mm_srli_si128(x0, 8)), _mm_set1_epi32(int(t[0].weights)));
    __m128i v1 =
        _mm_madd_epi16(_mm_unpacklo_epi16(x1, _mm_srli_si128(x1, 8)), _mm_set1_epi32(int(t[1].weights)));
    return _mm_packs_epi32(_mm_srli_epi32(v0, 2 * kFracBits), _mm_srli_epi32(v1, 2 * kFracBits));
}

inline __m128i alphaLanes(__m128i v) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

const __m128i kColourLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
const __m128i kAlphaFull = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
const __m128i k255 = _mm_set1_epi16(255);

inline __m128i loadTwo(const uint32_t* d) {
    return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(d)), _mm_setzero_si128());
}

inline void storeTwo(uint32_t* d, __m128i v) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(v, v));
}

// blendPlainX for two pixels: opaque ones replace, see-through ones leave the target alone.
inline void blendPlainTwo(__m128i s, uint32_t* d) {
    __m128i dst = loadTwo(d);
    __m128i a = alphaLanes(s);
    __m128i am = _mm_or_si128(_mm_and_si128(a, kColourLanes), kAlphaFull);
    __m128i v = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, am), 8),
                              _mm_srli_epi16(_mm_mullo_epi16(dst, _mm_sub_epi16(k255, a)), 8));
    __m128i opaque = _mm_cmpeq_epi16(a, k255), clear = _mm_cmpeq_epi16(a, _mm_setzero_si128());
    v = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, v));
    v = _mm_or_si128(_mm_and_si128(clear, dst), _mm_andnot_si128(clear, v));
    storeTwo(d, v);
}

// blendTintedX for two pixels.
inline void blendTintedTwo(__m128i s, uint32_t* d, __m128i mod, bool add) {
    __m128i v = div255x(_mm_mullo_epi16(s, mod));
    __m128i a = alphaLanes(v);
    v = div255x(_mm_mullo_epi16(v, _mm_or_si128(_mm_and_si128(a, kColourLanes), kAlphaFull)));
    if (add) {
        v = _mm_and_si128(v, kColourLanes);
        __m128i dst = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(d));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_adds_epu8(_mm_packus_epi16(v, v), dst));
        return;
    }
    storeTwo(d, _mm_add_epi16(v, div255x(_mm_mullo_epi16(loadTwo(d), _mm_sub_epi16(k255, a)))));
}

#endif

}  // namespace

std::vector<int32_t> ScaledBlit::rowSpansOf(const uint32_t* pixels, int width, int height, int pitch) {
    std::vector<int32_t> spans(size_t(height) * 2, 0);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = pixels + size_t(y) * size_t(pitch);
        int a = 0, b = width;
        while (a < width && (row[a] >> 24) == 0) ++a;
        while (b > a && (row[b - 1] >> 24) == 0) --b;
        spans[size_t(y) * 2] = a;
        spans[size_t(y) * 2 + 1] = b;
    }
    return spans;
}

ScaledBlit ScaledBlit::wholeAtSize() const {
    ScaledBlit whole = *this;
    whole.rowSpans = nullptr;
    whole.dstX = whole.dstY = 0;
    whole.clipX0 = whole.clipY0 = 0;
    whole.clipX1 = dstW;
    whole.clipY1 = dstH;
    whole.r = whole.g = whole.b = whole.a = 255;
    whole.op = Op::Copy;
    whole.prescaled = false;
    return whole;
}

bool ScaledBlit::run(const PixelSpan& target) const {
    if (srcW < 2 || srcH < 2 || dstW <= 0 || dstH <= 0 || !source || !target.pixels) return false;
    if (prescaled && (srcW != dstW || srcH != dstH)) return false;
    int x0 = std::max({clipX0, dstX, 0}), x1 = std::min({clipX1, dstX + dstW, target.width});
    int y0 = std::max({clipY0, dstY, 0}), y1 = std::min({clipY1, dstY + dstH, target.height});
    if (x0 >= x1 || y0 >= y1) return true;

    Axis ax(srcW, dstW), ay(srcH, dstH);
    const int n = x1 - x0;
    // One table of taps per copy: every row samples the same columns.
    thread_local std::vector<ColumnTap> taps;
    int cLo = 0, columns = 0;
    if (!prescaled) {
        taps.resize(size_t(n));
        cLo = ax.at(int64_t(x0 - dstX)).index;
        for (int i = 0; i < n; ++i) {
            Tap t = ax.at(int64_t(x0 - dstX + i));
            taps[size_t(i)] = {t.index - cLo, (t.frac << 16) | (kFracOne - t.frac)};
        }
        columns = taps.back().index + 2;
    }

    const bool plainTint = r == 255 && g == 255 && b == 255 && a == 255;
    const bool plain = plainTint && op == Op::Blend;
#if defined(__SSE2__)
    TintX tx{_mm_set_epi16(0, 0, 0, 0, short(a), short(r), short(g), short(b)), op == Op::Add};
    const __m128i mod2 = _mm_unpacklo_epi64(tx.mod, tx.mod);
    // One row of the copy into d: pair(i) gives the pixels i and i + 1 in 16-bit lanes, one(i)
    // pixel i packed, clearPair(i) whether neither of the two can show.
    auto drawRow = [&](uint32_t* d, int count, auto pair, auto one, auto clearPair) {
        int i = 0;
        if (op == Op::Copy) {
            for (; i + 2 <= count; i += 2) {
                __m128i v = pair(i);
                storeTwo(d + i, plainTint ? v : div255x(_mm_mullo_epi16(v, mod2)));
            }
            for (; i < count; ++i) d[i] = plainTint ? one(i) : tintedX(one(i), tx);
        } else if (plain) {
            for (; i + 2 <= count; i += 2) {
                if (clearPair(i)) continue;
                __m128i v = pair(i);
                // Both opaque: a plain copy.
                if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_andnot_si128(kColourLanes, v), kAlphaFull)) ==
                    0xffff)
                    storeTwo(d + i, v);
                else
                    blendPlainTwo(v, d + i);
            }
            for (; i < count; ++i) {
                uint32_t s = one(i);
                if ((s >> 24) != 0) d[i] = blendPlainX(s, d[i]);
            }
        } else {
            for (; i + 2 <= count; i += 2)
                if (!clearPair(i)) blendTintedTwo(pair(i), d + i, mod2, tx.add);
            for (; i < count; ++i) {
                uint32_t s = one(i);
                if ((s >> 24) != 0) d[i] = blendTintedX(s, d[i], tx);
            }
        }
    };
#else
    Tint tint{r, g, b, a, plainTint};
    const bool add = op == Op::Add;
    // One row of the copy into d: one(i) gives pixel i, or nothing where none of the source
    // pixels it mixes can show.
    auto drawRow = [&](uint32_t* d, int count, auto one) {
        for (int i = 0; i < count; ++i) {
            std::optional<uint32_t> s = one(i);
            if (op == Op::Copy) {
                uint32_t px = s ? *s : 0;
                d[i] = plainTint ? px : tinted(px, tint);
                continue;
            }
            if (!s || (*s >> 24) == 0) continue;
            d[i] = plain ? blendPlain(*s, d[i]) : blendTinted(*s, d[i], tint, add);
        }
    };
#endif

    // Already at size: each row is the prescaled picture's row, cut to its visible span.
    auto prescaledRows = [&](int ya, int yb) {
        const int offset = srcX + x0 - dstX;
        for (int y = ya; y < yb; ++y) {
            const int row = srcY + y - dstY;
            int first = 0, end = n;
            if (rowSpans && op != Op::Copy) {
                first = std::max(first, rowSpans[2 * size_t(row)] - offset);
                end = std::min(end, rowSpans[2 * size_t(row) + 1] - offset);
                if (first >= end) continue;
            }
            const uint32_t* sp = source + size_t(row) * size_t(sourcePitch) + size_t(offset + first);
            uint32_t* d = target.pixels + size_t(y) * size_t(target.pitch) + size_t(x0 + first);
#if defined(__SSE2__)
            drawRow(
                d, end - first, [&](int i) { return loadTwo(sp + i); }, [&](int i) { return sp[i]; },
                [&](int i) { return ((sp[i] | sp[i + 1]) >> 24) == 0; });
#else
            drawRow(d, end - first, [&](int i) { return std::optional<uint32_t>(sp[i]); });
#endif
        }
    };

    // Thread-local, so the bands below reach it through a plain pointer.
    const ColumnTap* tapTable = taps.data();
    auto filteredRows = [&](int ya, int yb) {
        thread_local std::vector<uint64_t> column;
        column.resize(size_t(columns) + 1);  // the wide loads read one column past the last
        for (int y = ya; y < yb; ++y) {
            Tap ty = ay.at(int64_t(y - dstY));
            int row0 = ty.index;
            uint32_t fy = ty.frac;
            if (fy == kFracOne) {
                row0 += 1;
                fy = 0;
            }
            int first = 0, count = n;
            int colFirst = 0, colEnd = columns;
            if (rowSpans && op != Op::Copy) {
                // Only the part of the row between the two source rows' first and last
                // visible pixels can change anything.
                const int32_t* a0 = rowSpans + 2 * size_t(srcY + row0);
                const int32_t* a1 = rowSpans + 2 * size_t(srcY + row0 + (fy != 0 ? 1 : 0));
                int lo = INT32_MAX, hi = INT32_MIN;
                for (const int32_t* sp : {a0, a1})
                    if (sp[0] < sp[1]) {
                        lo = std::min(lo, int(sp[0]));
                        hi = std::max(hi, int(sp[1]));
                    }
                if (lo >= hi) continue;
                lo -= srcX + cLo;
                hi -= srcX + cLo;
                const ColumnTap* t0 = std::partition_point(
                    tapTable, tapTable + n, [&](const ColumnTap& t) { return t.index + 1 < lo; });
                const ColumnTap* t1 =
                    std::partition_point(t0, tapTable + n, [&](const ColumnTap& t) { return t.index < hi; });
                if (t0 == t1) continue;
                first = int(t0 - tapTable);
                count = int(t1 - t0);
                colFirst = t0->index;
                colEnd = std::min(columns, (t1 - 1)->index + 2);
            }
            const uint32_t* s0 = source + size_t(srcY + row0) * size_t(sourcePitch) + size_t(srcX + cLo);
            const uint32_t* s1 = fy != 0 ? s0 + sourcePitch : s0;
            // Rows first, as SDL filters: the columns this row needs, mixed once.
            uint64_t* c = column.data();
#if defined(__SSE2__)
            mixRowsX(s0 + colFirst, s1 + colFirst, fy, c + colFirst, colEnd - colFirst);
#else
            for (int k = colFirst; k < colEnd; ++k) c[k] = mixRows(s0[k], s1[k], fy);
#endif
            uint32_t* d = target.pixels + size_t(y) * size_t(target.pitch) + size_t(x0 + first);
            const ColumnTap* tp = tapTable + first;
            // The alpha lane is the top 16 bits: zero on both sides means nothing to draw.
            constexpr uint64_t kAlpha = 0xffff000000000000ull;
#if defined(__SSE2__)
            drawRow(
                d, count, [&](int i) { return mixTwo(c, tp + i); },
                [&](int i) { return mixColumnsX(c + tp[i].index, tp[i].weights); },
                [&](int i) {
                    const ColumnTap* t = tp + i;
                    return ((c[t[0].index] | c[t[0].index + 1] | c[t[1].index] | c[t[1].index + 1]) &
                            kAlpha) == 0;
                });
#else
            drawRow(d, count, [&](int i) -> std::optional<uint32_t> {
                uint64_t p = c[tp[i].index], q = c[tp[i].index + 1];
                if (op != Op::Copy && ((p | q) & kAlpha) == 0) return std::nullopt;  // see-through
                return mixColumns(p, q, tp[i].weights >> 16);
            });
#endif
        }
    };
    auto rows = [&](int ya, int yb) {
        if (prescaled)
            prescaledRows(ya, yb);
        else
            filteredRows(ya, yb);
    };
    // Rows are independent of each other: a big copy is shared out in bands of rows, each
    // computed exactly as it would be alone, so the picture does not depend on the sharing.
    constexpr int kBandRows = 16;
    constexpr int64_t kShareFrom = 96 * 1024;  // target pixels
    if (int64_t(n) * (y1 - y0) < kShareFrom) {
        rows(y0, y1);
    } else {
        RowBands::run((y1 - y0 + kBandRows - 1) / kBandRows, [&](int band) {
            int ya = y0 + band * kBandRows;
            rows(ya, std::min(y1, ya + kBandRows));
        });
    }
    return true;
}

}  // namespace engine
