"""River geometry and art for level scenes.

A river is a centre line of (x, y, half-width) points in world units. It is smoothed
into a closed water outline, which is both what the land picture cuts out of the bank
and, point for point, the shore collider: the fish stops exactly where the bank is drawn.
"""

import math
import random

PPU = 32  # pixels per world unit of the land picture


def catmull_rom(points, samples):
    """Points on a Catmull-Rom curve through `points` (tuples), `samples` per segment."""
    out = []
    ext = [points[0]] + list(points) + [points[-1]]
    for i in range(1, len(ext) - 2):
        p0, p1, p2, p3 = ext[i - 1], ext[i], ext[i + 1], ext[i + 2]
        for s in range(samples):
            t = s / samples
            t2, t3 = t * t, t * t * t
            out.append(tuple(
                0.5 * (2 * p1[k] + (-p0[k] + p2[k]) * t + (2 * p0[k] - 5 * p1[k] + 4 * p2[k] - p3[k]) * t2 +
                       (-p0[k] + 3 * p1[k] - 3 * p2[k] + p3[k]) * t3)
                for k in range(len(p1))))
    out.append(tuple(points[-1]))
    return out


def _segment_field(px, py, ax, ay, aw, bx, by, bw):
    dx, dy = bx - ax, by - ay
    l2 = dx * dx + dy * dy or 1e-9
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / l2))
    return aw + (bw - aw) * t - math.hypot(ax + t * dx - px, ay + t * dy - py)


class Water:
    """The water as a field: positive inside, zero on the bank. Channels are smoothed centre lines
    of (x, y, half-width); pools are circles (x, y, radius). Shapes overlap freely (forks, pools
    on a channel), and an island is a pool with a negative radius cut into the water."""

    def __init__(self, seed=1, wobble=0.7):
        self.channels, self.pools, self.islands = [], [], []
        rnd = random.Random(seed)
        # A few long, slow waves make the banks irregular the way a real bank is.
        self.waves = [(rnd.uniform(0.12, 0.45), rnd.uniform(0, math.tau), rnd.uniform(0, math.tau),
                       wobble / (k + 1.5)) for k in range(5)]

    def channel(self, points, samples=6):
        self.channels.append(catmull_rom(points, samples))
        return self

    def pool(self, x, y, r, stretch=1.0, angle=0.0):
        """A round pool, or an oval one `stretch` times as long along `angle` degrees."""
        self.pools.append((x, y, r, stretch, math.radians(angle)))
        return self

    def island(self, x, y, r):
        self.islands.append((x, y, r))
        return self

    def value(self, x, y):
        v = -1e9
        for line in self.channels:
            for (ax, ay, aw), (bx, by, bw) in zip(line, line[1:]):
                if abs(ax - x) > aw + 8 and abs(bx - x) > bw + 8:
                    continue
                v = max(v, _segment_field(x, y, ax, ay, aw, bx, by, bw))
        for (cx, cy, r, stretch, a) in self.pools:
            dx, dy = x - cx, y - cy
            u = (dx * math.cos(a) + dy * math.sin(a)) / stretch
            w = -dx * math.sin(a) + dy * math.cos(a)
            v = max(v, r - math.hypot(u, w))
        for (cx, cy, r) in self.islands:
            v = min(v, math.hypot(x - cx, y - cy) - r)
        for (f, p, q, amp) in self.waves:
            v += amp * math.sin(f * x + p) * math.cos(f * 0.8 * y + q)
        return v

    def settle(self, x, y, margin):
        """The point moved uphill in the field until it lies `margin` units inside the water, so a
        flower or a fish placed by hand never sits on the drawn bank."""
        for _ in range(400):
            v = self.value(x, y)
            if v >= margin:
                break
            h = 0.05
            gx = (self.value(x + h, y) - self.value(x - h, y)) / (2 * h)
            gy = (self.value(x, y + h) - self.value(x, y - h)) / (2 * h)
            g = math.hypot(gx, gy) or 1
            x, y = x + 0.05 * gx / g, y + 0.05 * gy / g
        return (round(x, 2), round(y, 2))

    def settle_flowers(self, table):
        """(colour, fish name, fish position, flower position, group) rows with the fish and the
        flower (whose pad needs the most room) kept off the banks."""
        return [(c, n, self.settle(*fp, 1.2), self.settle(*gp, 2.2), g) for c, n, fp, gp, g in table]

    def settle_stones(self, table, margin=1.0):
        """(x, y, scale, rotation, kind) rows kept `margin` units inside the water."""
        return [(*self.settle(x, y, margin), s, r, k) for x, y, s, r, k in table]

    def settle_collectables(self, table):
        """(kind, id, x, y) rows kept off the banks."""
        return [(k, i, *self.settle(x, y, 1.0)) for k, i, x, y in table]

    def outlines(self, x0, y0, x1, y1, step=0.25, smooth=2, tolerance=0.06):
        """The closed bank lines (marching squares on the field), smoothed and simplified."""
        nx, ny = int((x1 - x0) / step) + 1, int((y1 - y0) / step) + 1
        grid = [[self.value(x0 + i * step, y0 + j * step) or -1e-9 for i in range(nx)] for j in range(ny)]
        # The picture's edge counts as land, so every bank line closes inside the picture.
        for j in range(ny):
            grid[j][0] = grid[j][nx - 1] = min(grid[j][0], grid[j][nx - 1], -1e-3)
        for i in range(nx):
            grid[0][i] = grid[ny - 1][i] = min(grid[0][i], grid[ny - 1][i], -1e-3)

        def lerp(i0, j0, i1, j1):
            if (j0, i0) > (j1, i1):  # one order per side, so both cells compute the same point
                i0, j0, i1, j1 = i1, j1, i0, j0
            va, vb = grid[j0][i0], grid[j1][i1]
            # Kept off the corners: a bank point on a corner would be shared by two sides.
            t = min(max(va / (va - vb), 1e-3), 1 - 1e-3) if va != vb else 0.5
            return (x0 + (i0 + (i1 - i0) * t) * step, y0 + (j0 + (j1 - j0) * t) * step)

        # Corners and sides run counter-clockwise; side k joins corner k to corner k + 1. The bank
        # inside a cell runs from a side where the water ends to the next side where it resumes,
        # so the water is always on its left and loops chain head to tail from cell to cell.
        edges = {}
        for j in range(ny - 1):
            for i in range(nx - 1):
                corners = [(i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1)]
                wet = [grid[cj][ci] > 0 for ci, cj in corners]
                if all(wet) or not any(wet):
                    continue
                cross = {k: lerp(*corners[k], *corners[(k + 1) % 4]) for k in range(4)
                         if wet[k] != wet[(k + 1) % 4]}
                for k in cross:
                    if not (wet[k] and not wet[(k + 1) % 4]):
                        continue
                    e = (k + 1) % 4
                    while not (e in cross and not wet[e] and wet[(e + 1) % 4]):
                        e = (e + 1) % 4
                    edges[_key(cross[k])] = (cross[k], cross[e])
        loops = []
        used = set()
        for start in list(edges):
            if start in used:
                continue
            loop, key = [], start
            while key in edges and key not in used:
                used.add(key)
                a, b = edges[key]
                loop.append(a)
                key = _key(b)
            if len(loop) > 8:
                loops.append(loop)
        out = []
        for loop in loops:
            for _ in range(smooth):
                loop = _chaikin(loop)
            loop = _simplify(loop + [loop[0]], tolerance)[:-1]
            out.append([(round(x, 3), round(y, 3)) for x, y in loop])
        return out


def _key(p):
    return (round(p[0], 5), round(p[1], 5))


def _chaikin(loop):
    out = []
    n = len(loop)
    for i in range(n):
        (ax, ay), (bx, by) = loop[i], loop[(i + 1) % n]
        out.append((0.75 * ax + 0.25 * bx, 0.75 * ay + 0.25 * by))
        out.append((0.25 * ax + 0.75 * bx, 0.25 * ay + 0.75 * by))
    return out


def _simplify(pts, tol):
    if len(pts) < 3:
        return pts
    ax, ay = pts[0]
    bx, by = pts[-1]
    dx, dy = bx - ax, by - ay
    l = math.hypot(dx, dy) or 1e-9
    best, idx = -1, 0
    for i in range(1, len(pts) - 1):
        x, y = pts[i]
        d = abs(dy * x - dx * y + bx * ay - by * ax) / l if l > 1e-6 else math.hypot(x - ax, y - ay)
        if d > best:
            best, idx = d, i
    if best <= tol:
        return [pts[0], pts[-1]]
    return _simplify(pts[:idx + 1], tol)[:-1] + _simplify(pts[idx:], tol)


def inside(poly, x, y):
    """Even-odd point in polygon."""
    c = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi + 1e-12) + xi:
            c = not c
        j = i
    return c


def distance_to_outline(poly, x, y):
    best = 1e9
    for i in range(len(poly)):
        ax, ay = poly[i]
        bx, by = poly[(i + 1) % len(poly)]
        dx, dy = bx - ax, by - ay
        l2 = dx * dx + dy * dy or 1e-9
        t = max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / l2))
        best = min(best, math.hypot(ax + t * dx - x, ay + t * dy - y))
    return best


class Frame:
    """The land picture's frame: world origin of its bottom-left corner and size in units."""

    def __init__(self, x0, y0, width, height):
        self.x0, self.y0, self.width, self.height = x0, y0, width, height

    def px(self, x, y):
        return ((x - self.x0) * PPU, (self.y0 + self.height - y) * PPU)

    def path(self, pts, close=True):
        cmds = []
        for i, (x, y) in enumerate(pts):
            u, v = self.px(x, y)
            cmds.append(("M" if i == 0 else "L") + f"{u:.1f} {v:.1f}")
        return " ".join(cmds) + (" Z" if close else "")


def _along(loop, spacing):
    """Points every `spacing` units along a closed bank, each with its unit normal into the land."""
    out, carry = [], 0.0
    n = len(loop)
    for i in range(n):
        ax, ay = loop[i]
        bx, by = loop[(i + 1) % n]
        dx, dy = bx - ax, by - ay
        l = math.hypot(dx, dy)
        if l < 1e-9:
            continue
        nx, ny = dy / l, -dx / l  # the water is on the bank's left, the land on its right
        d = carry
        while d < l:
            out.append((ax + dx * d / l, ay + dy * d / l, nx, ny))
            d += spacing
        carry = d - l
    return out


def hexc(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(c)))) for c in rgb)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def land_svg(frame, field, loops, palette, seed, extra_shapes=""):
    """The bank picture: dark land with the water cut out, a soft shadow falling into the water,
    a lit bank line, grass tufts and moss along the shore."""
    rnd = random.Random(seed)
    W, H = int(frame.width * PPU), int(frame.height * PPU)
    land_top, land_mid, land_low = palette["land"]
    tuft_colours = palette["tufts"]
    d_water = " ".join(frame.path(loop) for loop in loops)
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}" '
             f'data-ppu="{PPU}" data-pivot="0 0">',
             "<defs>",
             f'<linearGradient id="land" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="{land_top}"/>'
             f'<stop offset="0.5" stop-color="{land_mid}"/><stop offset="1" stop-color="{land_low}"/></linearGradient>',
             f'<radialGradient id="moss" cx="50%" cy="50%" r="50%"><stop offset="0" stop-color="{palette["moss"]}" '
             f'stop-opacity="0.45"/><stop offset="1" stop-color="{palette["moss"]}" stop-opacity="0"/></radialGradient>',
             '<radialGradient id="dark" cx="50%" cy="50%" r="50%"><stop offset="0" stop-color="#040c0b" '
             'stop-opacity="0.45"/><stop offset="1" stop-color="#040c0b" stop-opacity="0"/></radialGradient>',
             "</defs>"]
    # The bank's shadow on the water: stacked faint strokes, widest first.
    for w in range(160, 27, -12):
        parts.append(f'<path d="{d_water}" fill="none" stroke="#01070a" stroke-opacity="0.04" '
                     f'stroke-width="{w}" stroke-linejoin="round"/>')
    parts.append(f'<path d="{d_water}" fill="none" stroke="{palette["glow"]}" stroke-opacity="0.06" '
                 f'stroke-width="30" stroke-linejoin="round"/>')
    parts.append(f'<path d="M0 0 H{W} V{H} H0 Z {d_water}" fill="url(#land)" fill-rule="evenodd"/>')
    # Moss and dark hollows on the land, never on the water.
    for _ in range(int(frame.width * frame.height / 11)):
        x = frame.x0 + rnd.random() * frame.width
        y = frame.y0 + rnd.random() * frame.height
        if field.value(x, y) > -1.0:
            continue
        u, v = frame.px(x, y)
        rx = rnd.uniform(25, 90)
        ry = rx * rnd.uniform(0.55, 0.9)
        parts.append(f'<ellipse cx="{u:.0f}" cy="{v:.0f}" rx="{rx:.0f}" ry="{ry:.0f}" '
                     f'fill="url(#{"moss" if rnd.random() < 0.65 else "dark"})"/>')
    parts.append(f'<path d="{d_water}" fill="none" stroke="{palette["bank"]}" stroke-opacity="0.9" '
                 f'stroke-width="9" stroke-linejoin="round"/>')
    parts.append(f'<path d="{d_water}" fill="none" stroke="{palette["rim"]}" stroke-opacity="0.18" '
                 f'stroke-width="2.5" stroke-linejoin="round"/>')
    # Grass tufts just behind the bank line, leaning away from the water.
    for water in loops:
        for ax, ay, nx, ny in _along(water, 0.42):
            if rnd.random() < 0.2:
                continue
            base = 0.12 + rnd.random() * 0.3
            cx, cy = ax + nx * base, ay + ny * base
            colour = rnd.choice(tuft_colours)
            blades = []
            for b in range(rnd.randint(2, 4)):
                lean = rnd.uniform(-0.6, 0.6)
                h = rnd.uniform(0.15, 0.4)
                tx = cx + nx * h + (-ny) * lean * h
                ty = cy + ny * h + nx * lean * h
                wdt = 0.08
                p0 = frame.px(cx - ny * wdt, cy + nx * wdt)
                p1 = frame.px(tx, ty)
                p2 = frame.px(cx + ny * wdt, cy - nx * wdt)
                blades.append(f"M{p0[0]:.1f} {p0[1]:.1f} Q{(p0[0] + p1[0]) / 2:.1f} {(p0[1] + p1[1]) / 2:.1f} "
                              f"{p1[0]:.1f} {p1[1]:.1f} Q{(p2[0] + p1[0]) / 2:.1f} {(p2[1] + p1[1]) / 2:.1f} "
                              f"{p2[0]:.1f} {p2[1]:.1f} Z")
            parts.append(f'<path d="{" ".join(blades)}" fill="{colour}" fill-opacity="0.8"/>')
            if rnd.random() < 0.3:  # a pebble on the bank
                u, v = frame.px(ax + nx * 0.1, ay + ny * 0.1)
                r = rnd.uniform(2.5, 5)
                parts.append(f'<ellipse cx="{u:.1f}" cy="{v:.1f}" rx="{r:.1f}" ry="{r * 0.75:.1f}" '
                             f'fill="{palette["pebble"]}" fill-opacity="0.7"/>')
    parts.append(extra_shapes)
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def water_svg(frame, palette, pools):
    """The river bed seen through the water: a gradient with darker deeps at the pools."""
    ppu = 18
    W, H = int(frame.width * ppu), int(frame.height * ppu)
    a, b, c = palette["water"]
    defs, shapes = [], []
    for i, (x, y, r) in enumerate(pools):
        u, v = (x - frame.x0) * ppu, (frame.y0 + frame.height - y) * ppu
        defs.append(f'<radialGradient id="d{i}" cx="{u:.0f}" cy="{v:.0f}" r="{r * ppu:.0f}" '
                    f'gradientUnits="userSpaceOnUse"><stop offset="0" stop-color="{palette["deep"]}" '
                    f'stop-opacity="0.45"/><stop offset="1" stop-color="{palette["deep"]}" stop-opacity="0"/>'
                    f'</radialGradient>')
        shapes.append(f'<circle cx="{u:.0f}" cy="{v:.0f}" r="{r * ppu:.0f}" fill="url(#d{i})"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}" '
            f'data-ppu="{ppu}" data-pivot="0 0">\n<defs>\n'
            f'<linearGradient id="w" x1="0%" y1="0%" x2="100%" y2="100%"><stop offset="0" stop-color="{a}"/>'
            f'<stop offset="0.5" stop-color="{b}"/><stop offset="1" stop-color="{c}"/></linearGradient>\n'
            + "".join(defs) + "\n</defs>\n"
            f'<rect x="0" y="0" width="{W}" height="{H}" fill="url(#w)"/>\n' + "".join(shapes) + "\n</svg>\n")
