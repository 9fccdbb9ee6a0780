#!/usr/bin/env python3
"""Draws the program's icon, 32x32 and 16x16 pixels in 16 colours, as XPM files.

The picture: a blue tile with rounded corners, a white L and three ochre tiles of
letters shuffling along its foot. Run from the repository's top folder; writes assets/.
tools/make-icon-files.sh then turns them into the PNGs and the .ico with ImageMagick.
"""
import os

PALETTE = {
    ' ': 'None',
    'B': '#1E3C8C',   # tile
    'b': '#2F56B8',   # tile highlight
    'W': '#FFFFFF',   # letter
    'O': '#E0A030',   # small tiles
    'o': '#B07818',   # small tile shadow
    'K': '#102050',   # outline
}


def draw(size):
    grid = [[' '] * size for _ in range(size)]
    radius = size // 6
    for y in range(size):
        for x in range(size):
            dx = max(radius - x, 0, x - (size - 1 - radius))
            dy = max(radius - y, 0, y - (size - 1 - radius))
            if dx * dx + dy * dy <= radius * radius:
                edge = dx * dx + dy * dy > (radius - 1) * (radius - 1) or x in (0, size - 1) or y in (0, size - 1)
                grid[y][x] = 'K' if edge else ('b' if y < size // 3 else 'B')
    unit = size / 32
    # The L.
    def rect(x0, y0, x1, y1, colour):
        for y in range(int(y0 * unit), max(int(y1 * unit), int(y0 * unit) + 1)):
            for x in range(int(x0 * unit), max(int(x1 * unit), int(x0 * unit) + 1)):
                grid[y][x] = colour
    rect(8, 5, 13, 21, 'W')
    rect(8, 17, 24, 21, 'W')
    # Three small letter tiles.
    for i, left in enumerate((6, 14, 22)):
        rect(left, 24, left + 6, 29, 'O')
        rect(left, 28, left + 6, 29, 'o')
    return grid


def write_xpm(path, name, grid):
    size = len(grid)
    used = sorted({c for row in grid for c in row})
    lines = ['/* XPM */', f'static const char *{name}[] = {{', f'"{size} {size} {len(used)} 1",']
    lines += [f'"{c} c {PALETTE[c]}",' for c in used]
    lines += [f'"{"".join(row)}",' for row in grid]
    lines[-1] = lines[-1].rstrip(',')
    lines.append('};')
    with open(path, 'w') as out:
        out.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    os.makedirs('assets', exist_ok=True)
    for size in (32, 16):
        write_xpm(f'assets/lettrune-{size}.xpm', f'lettrune_{size}', draw(size))
