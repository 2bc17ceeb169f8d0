/*
 * Fills one textured, tinted triangle into a pixel buffer with bilinear filtering. draw converts
 * the corners to 1/256-pixel integers, fixes the winding, clips the bounding box, and sets up
 * three edge functions plus six attributes that change linearly across the screen. The rows lambda
 * then walks each row, tests pixel centres against the edges, samples the picture, tints it and
 * combines it with the target according to op. Setup must be complete before rows runs, because
 * the lambda reads those locals by reference. Small boxes are drawn in one call, larger ones in
 * bands of rows.
 */
#include "engine/render/TexturedTriangles.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/RowBands.hpp"

namespace engine {

namespace {

// Corner positions in 1/256 pixel, so the inside test is exact.
constexpr int kSub = 256;

// Rounding to an integer grid gives a vertex shared by two triangles the same position in both, so
// their common edge matches exactly. For example, 10.3 becomes 2637, which is 2636.8 rounded.
int64_t sub(float v) { return int64_t(std::lround(double(v) * kSub)); }

uint32_t channel(uint32_t p, int shift) { return (p >> shift) & 0xffu; }

}  // namespace

void TexturedTriangles::draw(const PixelSpan& target, const Corner& a, const Corner& b0,
                             const Corner& c0) const {
    if (!source || sourceWidth <= 0 || sourceHeight <= 0 || !target.pixels) return;
    const Corner* p[3] = {&a, &b0, &c0};
    int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        X[i] = sub(p[i]->x);
        Y[i] = sub(p[i]->y);
    }
    // Twice the signed area in squared sub-pixel units; with y down, (0,0), (10,0), (0,10) gives
    // +6553600. Zero means the corners are collinear after rounding, and it would also make the
    // later division by area impossible.
    int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) return;
    if (area < 0) {
        // The corner pointers move together with the coordinates, so each weight still belongs to
        // the right uv and colour. After this the inside of the triangle is the positive side of
        // all three edges, whichever winding the caller used.
        std::swap(p[1], p[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        area = -area;
    }
    // The box is half-open: x0 and y0 are included, x1 and y1 are not. Rounding goes outward, so x
    // from 10.3 to 19.5 gives 10 to 21 before clipping, and the edge test rejects the surplus.
    int x0 = std::max({clipX0, 0, int(std::floor(double(std::min({X[0], X[1], X[2]})) / kSub))});
    int x1 =
        std::min({clipX1, target.width, int(std::ceil(double(std::max({X[0], X[1], X[2]})) / kSub)) + 1});
    int y0 = std::max({clipY0, 0, int(std::floor(double(std::min({Y[0], Y[1], Y[2]})) / kSub))});
    int y1 =
        std::min({clipY1, target.height, int(std::ceil(double(std::max({Y[0], Y[1], Y[2]})) / kSub)) + 1});
    if (x0 >= x1 || y0 >= y1) return;

    // Edge i runs between the two other corners; its function is positive inside.
    int64_t dx[3], dy[3], w0[3];
    // Edges are evaluated at pixel centres, hence the half pixel: column 10 is sampled at 10 * 256
    // + 128 = 2688.
    const int64_t cx = int64_t(x0) * kSub + kSub / 2, cy = int64_t(y0) * kSub + kSub / 2;
    for (int i = 0; i < 3; ++i) {
        int from = (i + 1) % 3, to = (i + 2) % 3;
        dx[i] = X[to] - X[from];
        dy[i] = Y[to] - Y[from];
        // A pixel centre exactly on an edge belongs to one of the two triangles sharing it.
        bool owns = dy[i] > 0 || (dy[i] == 0 && dx[i] < 0);
        // Two triangles on either side of an edge run along it in opposite directions once wound
        // alike, so just one of them owns it. For the other, subtracting 1 turns the integer test
        // w >= 0 into w > 0, so a centre on the edge is neither drawn twice nor left out.
        w0[i] = dx[i] * (cy - Y[from]) - dy[i] * (cx - X[from]) - (owns ? 0 : 1);
    }

    // Attributes move linearly with the edge functions: per pixel across, per row down.
    const double inv = 1.0 / double(area);
    // Edge i lies opposite corner i, so w[i] / area is that corner's weight. One pixel right
    // changes w[i] by -dy[i] * 256 and one row down by +dx[i] * 256, which gives the two slopes.
    auto attribute = [&](float Corner::*m, double& atStart, double& perX, double& perY) {
        double v0 = double(p[0]->*m), v1 = double(p[1]->*m), v2 = double(p[2]->*m);
        atStart = (double(w0[0]) * v0 + double(w0[1]) * v1 + double(w0[2]) * v2) * inv;
        perX = (-double(dy[0]) * v0 - double(dy[1]) * v1 - double(dy[2]) * v2) * kSub * inv;
        perY = (double(dx[0]) * v0 + double(dx[1]) * v1 + double(dx[2]) * v2) * kSub * inv;
    };
    // R to A must stay consecutive and in this order: the tint check loops over them and the
    // tables are filled from start[R + k].
    enum { U, V, R, G, B, A, kCount };
    float Corner::*members[kCount] = {&Corner::u, &Corner::v, &Corner::r, &Corner::g, &Corner::b, &Corner::a};
    double start[kCount], perX[kCount], perY[kCount];
    for (int k = 0; k < kCount; ++k) attribute(members[k], start[k], perX[k], perY[k]);
    const double W = double(sourceWidth), H = double(sourceHeight);

    // A sprite's tint is the same at every corner: its four channels then come from tables made
    // once, with the very rounding the per-pixel product gives.
    const bool evenTint = [&] {
        // The three dy values sum to zero, and so do the dx values, so equal corner colours cancel
        // to a slope of 0.
        for (int k = R; k <= A; ++k)
            if (perX[k] != 0 || perY[k] != 0) return false;
        return true;
    }();
    // Multiplies two 0..255 values and rounds to nearest: 200 tinted by 128 gives 100.
    auto tint = [](uint32_t c, double by) {
        return uint32_t(std::clamp(int(double(c) * by / 255.0 + 0.5), 0, 255));
    };
    // Filled only for an even tint and read only under that same flag; otherwise the contents are
    // uninitialised.
    uint8_t tables[4][256];
    if (evenTint)
        for (uint32_t c = 0; c < 256; ++c)
            for (int k = 0; k < 4; ++k) tables[k][c] = uint8_t(tint(c, start[R + k]));

    auto rows = [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y) {
            const int64_t rowsDown = y - y0;
            int64_t w[3];
            // Computed from the row number rather than accumulated, so a band can begin at any row
            // without the ones before it.
            for (int i = 0; i < 3; ++i) w[i] = w0[i] + dx[i] * kSub * rowsDown;
            // Only the run of the row between the edges is walked (a pixel of margin each side; the
            // exact test below still decides each pixel).
            int from = x0, to = x1;
            for (int i = 0; i < 3; ++i) {
                const double step = double(dy[i]) * kSub;
                if (step > 0) {
                    // With a positive step w falls to the right, so this edge limits the end of
                    // the run. For w = 1000 and step = 512 the columns 0 and 1 pass, and the limit
                    // becomes x0 + 3, one column of margin included.
                    to = std::min(to, x0 + int(std::floor(double(w[i]) / step)) + 2);
                } else if (step < 0) {
                    from = std::max(from, x0 + int(std::ceil(double(w[i]) / step)) - 1);
                } else if (w[i] < 0) {
                    // A horizontal edge has the same w along the whole row, so a negative value
                    // rules the row out.
                    to = from;
                }
            }
            if (from >= to) continue;
            for (int i = 0; i < 3; ++i) w[i] -= dy[i] * kSub * (from - x0);
            double at[kCount];
            for (int k = 0; k < kCount; ++k)
                at[k] = start[k] + perY[k] * double(rowsDown) + perX[k] * double(from - x0);
            // The pitch counts pixels, not bytes, since it offsets a uint32_t pointer.
            uint32_t* row = target.pixels + size_t(y) * size_t(target.pitch);
            for (int x = from; x < to; ++x) {
                // The OR has its sign bit set when at least one weight is negative, so one
                // comparison tests all three edges.
                if ((w[0] | w[1] | w[2]) >= 0) {
                    // Texel centres sit at half positions. With W = 4, u = 0.5 gives su = 1.5, an
                    // equal mix of texels 1 and 2; u = 0 gives -0.5, and clamping the indices
                    // makes both neighbours texel 0.
                    double su = std::clamp(at[U], 0.0, 1.0) * W - 0.5,
                           sv = std::clamp(at[V], 0.0, 1.0) * H - 0.5;
                    double fu = std::floor(su), fv = std::floor(sv);
                    int ix = int(fu), iy = int(fv);
                    uint32_t wx = uint32_t((su - fu) * 256), wy = uint32_t((sv - fv) * 256);
                    int xa = std::clamp(ix, 0, sourceWidth - 1), xb = std::clamp(ix + 1, 0, sourceWidth - 1);
                    int ya = std::clamp(iy, 0, sourceHeight - 1),
                        yb = std::clamp(iy + 1, 0, sourceHeight - 1);
                    const uint32_t* ra = source + size_t(ya) * size_t(sourcePitch);
                    const uint32_t* rb = source + size_t(yb) * size_t(sourcePitch);
                    uint32_t t00 = ra[xa], t01 = ra[xb], t10 = rb[xa], t11 = rb[xb];
                    // The horizontal and vertical weights each sum to 256, so the total scale is
                    // 65536 and the shift brings the result back to 0..255, a valid table index.
                    auto mix = [&](int shift) {
                        uint32_t top = channel(t00, shift) * (256 - wx) + channel(t01, shift) * wx;
                        uint32_t bottom = channel(t10, shift) * (256 - wx) + channel(t11, shift) * wx;
                        return (top * (256 - wy) + bottom * wy) >> 16;
                    };
                    const uint32_t ma = mix(24);
                    if (ma == 0 && op != ScaledBlit::Op::Copy) {
                        // Nothing of the picture here: blending and adding leave the pixel as it is.
                        for (int i = 0; i < 3; ++i) w[i] -= dy[i] * kSub;
                        // The continue skips the stepping at the end of the loop, so weights and
                        // attributes are advanced here as well.
                        for (int k = 0; k < kCount; ++k) at[k] += perX[k];
                        continue;
                    }
                    uint32_t sa, sr, sg, sb;
                    if (evenTint) {
                        sr = tables[0][mix(16)], sg = tables[1][mix(8)], sb = tables[2][mix(0)],
                        sa = tables[3][ma];
                    } else {
                        sa = tint(ma, at[A]), sr = tint(mix(16), at[R]), sg = tint(mix(8), at[G]),
                        sb = tint(mix(0), at[B]);
                    }
                    uint32_t& d = row[x];
                    if (op == ScaledBlit::Op::Copy) {
                        // Copy replaces the pixel, alpha included, even where the picture is fully
                        // transparent.
                        d = (sa << 24) | (sr << 16) | (sg << 8) | sb;
                    } else if (sa != 0) {
                        uint32_t dr = channel(d, 16), dg = channel(d, 8), db = channel(d, 0),
                                 da = channel(d, 24);
                        if (op == ScaledBlit::Op::Add) {
                            // Adding scales the source by its alpha, saturates at 255 and keeps
                            // the target's alpha: 200 at alpha 128 adds 100, so a target of 200
                            // becomes 255.
                            dr = std::min(255u, dr + (sr * sa + 127) / 255);
                            dg = std::min(255u, dg + (sg * sa + 127) / 255);
                            db = std::min(255u, db + (sb * sa + 127) / 255);
                        } else {
                            uint32_t keep = 255 - sa;
                            dr = (sr * sa + dr * keep + 127) / 255;
                            dg = (sg * sa + dg * keep + 127) / 255;
                            db = (sb * sa + db * keep + 127) / 255;
                            da = sa + (da * keep + 127) / 255;
                        }
                        d = (da << 24) | (dr << 16) | (dg << 8) | db;
                    }
                }
                for (int i = 0; i < 3; ++i) w[i] -= dy[i] * kSub;
                for (int k = 0; k < kCount; ++k) at[k] += perX[k];
            }
        }
    };
    // Each row starts from the triangle's own corner values, so a big triangle's rows can be
    // shared out in bands and come out as they would alone.
    constexpr int kBandRows = 8;
    // A box of 256 by 96 pixels is exactly this size and is already split, into 12 bands.
    constexpr int64_t kShareFrom = 24 * 1024;  // pixels of the box around the triangle
    if (int64_t(x1 - x0) * (y1 - y0) < kShareFrom) {
        rows(y0, y1);
    } else {
        // The division rounds up: 100 rows make 13 bands, the last holding 4 rows. Bands write
        // separate target rows and only read the captured setup.
        RowBands::run((y1 - y0 + kBandRows - 1) / kBandRows, [&](int band) {
            int ya = y0 + band * kBandRows;
            rows(ya, std::min(y1, ya + kBandRows));
        });
    }
}

}  // namespace engine
