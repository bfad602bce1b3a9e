"""The unpacked package holds every file in its place: the programs, the application library in
its private folder, the desktop entry, the metainfo, the icon as SVG and as a PNG of each fixed
size (that size, read from the PNG), the manual pages and the copyright and changelog.
Usage: installed_files.py ROOT"""
import glob
import gzip
import os
import struct
import sys

root = sys.argv[1]
app_id = 'app.vidarium.Vidarium'
problems = []

expected = ['usr/bin/vidarium', 'usr/bin/vidarium-cli',
            f'usr/share/applications/{app_id}.desktop', f'usr/share/metainfo/{app_id}.metainfo.xml',
            f'usr/share/icons/hicolor/scalable/apps/{app_id}.svg',
            'usr/share/doc/vidarium/copyright', 'usr/share/doc/vidarium/changelog.gz',
            'usr/share/man/man1/vidarium.1.gz', 'usr/share/man/man1/vidarium-cli.1.gz']
problems += [f'not installed: {path}' for path in expected if not os.path.isfile(os.path.join(root, path))]
libraries = glob.glob(os.path.join(root, 'usr/lib/*/vidarium/libapp.so'))
if len(libraries) != 1:
    problems.append(f'not one usr/lib/<multiarch>/vidarium/libapp.so but {libraries}')

for size in (16, 22, 24, 32, 48, 64, 128, 256, 512):
    path = os.path.join(root, f'usr/share/icons/hicolor/{size}x{size}/apps/{app_id}.png')
    try:
        with open(path, 'rb') as png:
            head = png.read(24)
    except OSError as error:
        problems.append(f'no {size} px icon: {error}')
        continue
    if head[:8] != b'\x89PNG\r\n\x1a\n' or head[12:16] != b'IHDR':
        problems.append(f'{path} is no PNG')
    elif struct.unpack('>II', head[16:24]) != (size, size):
        problems.append(f'{path} is {struct.unpack(">II", head[16:24])}, not {size} x {size}')

for path in ('usr/share/man/man1/vidarium.1.gz', 'usr/share/man/man1/vidarium-cli.1.gz',
             'usr/share/doc/vidarium/changelog.gz'):
    try:
        with gzip.open(os.path.join(root, path), 'rt', encoding='utf-8') as text:
            if not text.read().strip():
                problems.append(f'{path} is empty')
    except OSError as error:
        problems.append(f'{path} is no gzip file: {error}')

if problems:
    print('FAIL: the package is incomplete:\n  ' + '\n  '.join(problems))
    sys.exit(1)
