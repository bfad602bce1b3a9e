"""The installed program's window, checked from outside as a user sees it: its symbols are drawn
from the symbol font (a symbol is square, its ligature name is wide), the WebP banner shows at its
own proportions, "Add folder" opens Qt's own folder picker (no desktop portal runs) listing the
home folder, and the window's WM_CLASS class is the desktop entry's StartupWMClass. Screenshots go
to the output folder."""
import os
import re
import struct
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.environ['E2E_DRIVERS'])
from atspi_driver import fail, find, keys, matching, press, quit_app, report, save, wall_count  # noqa: E402

output = os.environ['E2E_OUTPUT']
root = os.environ['PACKAGE_ROOT']


class Screen:
    """The whole screen, shot now; a PNG of it goes to the output folder for people."""

    def __init__(self, name):
        subprocess.run(['import', '-window', 'root', os.path.join(output, name + '.png')], check=True)
        ppm = subprocess.run(['import', '-window', 'root', '-depth', '8', 'ppm:-'], check=True,
                             capture_output=True).stdout
        fields = re.match(rb'P6\s+(\d+)\s+(\d+)\s+255\s', ppm)
        if not fields:
            fail(f'the screenshot is no 8-bit PPM: {ppm[:20]!r}')
        self.width = int(fields.group(1))
        self.data = ppm[fields.end():]

    def region(self, area):
        """The (r, g, b) rows of the box (x, y, width, height)."""
        x, y, w, h = area
        rows = []
        for row in range(y, y + h):
            start = (row * self.width + x) * 3
            line = self.data[start:start + w * 3]
            rows.append([tuple(line[i:i + 3]) for i in range(0, len(line), 3)])
        return rows


def box(node, what):
    """Where `node` is on the screen: (x, y, width, height)."""
    try:
        e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    except (NotImplementedError, RuntimeError):
        fail(f'{what} has no place on the screen')
    return e.x, e.y, e.width, e.height


def ink(area):
    """The bounding box (width, height) of what differs from the area's corner colour."""
    background = area[0][0]
    xs, ys = [], []
    for y, row in enumerate(area):
        for x, pixel in enumerate(row):
            if sum(abs(a - b) for a, b in zip(pixel, background)) > 96:
                xs.append(x)
                ys.append(y)
    return (max(xs) - min(xs) + 1, max(ys) - min(ys) + 1) if xs else (0, 0)


def webp_size(path):
    with open(path, 'rb') as f:
        data = f.read(30)
    if data[:4] != b'RIFF' or data[8:12] != b'WEBP':
        fail(f'{path} is no WebP file')
    if data[12:16] == b'VP8 ':
        width, height = struct.unpack('<HH', data[26:30])
        return width & 0x3fff, height & 0x3fff
    if data[12:16] == b'VP8L':
        bits = struct.unpack('<I', data[21:25])[0]
        return (bits & 0x3fff) + 1, ((bits >> 14) & 0x3fff) + 1
    return int.from_bytes(data[24:27], 'little') + 1, int.from_bytes(data[27:30], 'little') + 1


# The toolbar as a user first sees it, once the scan has filled the wall.
find('push button', 'Add folder', timeout=60)
report['titles'] = wall_count(90)
screen = Screen('window')

# Symbols: each icon-only button draws one symbol about as wide as it is tall (about 20 pixels of
# a 24-pixel glyph); without the font its name shows instead, several times wider than tall.
for name in ('Settings', 'Rescan folders'):
    area = box(find('push button', name), f'the button "{name}"')
    width, height = ink(screen.region(area))
    report.setdefault('symbols', {})[name] = {'button': area, 'ink': (width, height)}
    if height < 12 or not 0.75 <= width / height <= 1.33:
        fail(f'the symbol of "{name}" is drawn {width} x {height} pixels, not as a square glyph: '
             'the symbol font did not load, so its ligature name shows')

# The banner: the WebP picture at its own proportions, 92 pixels high, and drawn.
banner_width, banner_height = webp_size(os.environ['BANNER_IMAGE'])
banners = matching('link', lambda name: (name or '').startswith('Tavlo'))
if not banners:
    fail('the banner is not on the library page')
area = box(banners[0], 'the banner (its WebP image did not load)')
report['banner'] = {'box': area, 'image': (banner_width, banner_height)}
expected = round(area[3] * banner_width / banner_height)
if area[3] != 92 or abs(area[2] - expected) > 1:
    fail(f'the banner is {area[2]} x {area[3]}, not {expected} x 92: its WebP image did not load')
colours = {pixel for row in screen.region(area) for pixel in row}
if len(colours) < 64:
    fail(f'the banner shows {len(colours)} colours: its picture is not drawn')

# The window's class, which docks match against the desktop entry's StartupWMClass.
window = subprocess.run(['xdotool', 'search', '--name', '^Vidarium$'], capture_output=True, text=True).stdout.split()
if not window:
    fail('no window named Vidarium')
wm_class = subprocess.run(['xprop', '-id', window[0], 'WM_CLASS'], capture_output=True, text=True).stdout
classes = re.findall(r'"([^"]*)"', wm_class)
with open(os.path.join(root, 'usr/share/applications/app.vidarium.Vidarium.desktop')) as entry:
    startup = re.findall(r'^StartupWMClass=(.*)$', entry.read(), re.M)
report['wmClass'] = classes
report['startupWMClass'] = startup
if len(classes) != 2 or startup != [classes[1]]:
    fail(f'the window\'s WM_CLASS is {wm_class.strip()!r}; the desktop entry says StartupWMClass={startup}')

# "Add folder" with no desktop portal: Qt's own picker, listing the folders where the program
# started (the home folder, which holds the library folder "Videos").
press(find('push button', 'Add folder'))
end = time.time() + 20
pickers, names = [], set()
while time.time() < end and not (pickers and 'Videos' in names):
    pickers = matching('dialog', lambda name: True)
    names = {node.name for node in matching('label', lambda name: True)
             if node.parent is not None and node.parent.getRoleName() == 'list item'}
    time.sleep(0.2)
if not pickers:
    fail('"Add folder" opened no folder picker within 20 s')
picker = pickers[0]
report['picker'] = {'box': box(picker, 'the folder picker'), 'folders': sorted(names)}
Screen('picker')
for button in ('Open', 'Cancel'):
    find('push button', button)
if 'Videos' not in names:
    fail(f'the folder picker lists {sorted(names)}, not the home folder\'s "Videos"')
# Escape closes it, as a user would (Qt 6.4's picker takes no Press through the tree on Cancel).
keys('Escape')
end = time.time() + 20
while matching('dialog', lambda name: True) and time.time() < end:
    time.sleep(0.2)
if matching('dialog', lambda name: True):
    fail('the folder picker is still open 20 s after Escape')

# What the program has mapped by now: the plug-ins it loaded, told apart from those whose folders
# Qt only searched (it reads every plug-in's metadata there).
with open(f'/proc/{os.environ["E2E_APP_PID"]}/maps') as maps, open(os.path.join(output, 'maps.txt'), 'w') as out:
    out.write(maps.read())
save()
quit_app()
