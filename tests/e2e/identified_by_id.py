"""A title whose folder holds a movie.nfo: after a rescan it is identified by the .nfo's IMDb id, and
its detail dialog says so in a label a screen reader reads."""
import json
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_driver import cli, fail, find, keys, output, press, quit_app, report, save, search, wall_count  # noqa: E402

before = wall_count(120)
code, out, err = cli('store', 'dump')
# The first of the sample films, named by its id, in a folder whose name says nothing of it.
known = sorted(info['id'] for info in json.loads(out).get('matches', {}).values()
               if info.get('kind') == 'movie' and info.get('id', '').startswith('tt'))
if not known:
    fail('the stored library holds no film')
wanted = known[0]
folder = os.path.join(os.environ['E2E_LIBRARY'], 'Pelican (2001)')
os.makedirs(folder)
with open(os.path.join(folder, 'Pelican.2001.mkv'), 'wb') as video:
    video.truncate(700 * 1024 * 1024)
with open(os.path.join(folder, 'movie.nfo'), 'w') as nfo:
    nfo.write(f'<movie><title>Pelican</title><uniqueid type="imdb" default="true">{wanted}</uniqueid></movie>\n')

press(find('push button', 'Rescan folders'))
end = time.time() + 60
title = None
while time.time() < end and title is None:
    code, out, err = cli('store', 'dump')
    match = json.loads(out).get('matches', {}).get('movie|pelican|2001')
    title = match['title'] if match and match.get('id') == wanted else None
    time.sleep(0.3)
if title is None:
    fail(f'movie|pelican|2001 was not stored as {wanted}')
report['title'] = title
wall_count(60)

press(find('list item', search(title)))
find('dialog', title)
find('label', 'Identified by the IMDb id in movie.nfo')
subprocess.run(['import', '-window', 'root', os.path.join(output, 'identified_by_id.png')], check=False)
keys('Escape')
quit_app()
save()
