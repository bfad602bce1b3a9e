"""One title edited from its detail dialog, driven through the accessibility tree: a card opened,
rated, its match fixed to another title, one of its files moved to the trash after the question.
Then, with the program ended, the stored library and the trash say each edit happened."""
import glob
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_driver import (cli, fail, find, gone, keys, matching, nodes, press, quit_app, report,  # noqa: E402
                          save, search, wall_count)

wall_count(120)
code, out, err = cli('store', 'dump')  # reads without the program's lock
broken_signal = {info.get('id') for info in json.loads(out).get('matches', {}).values()
                 if info.get('title') == 'Broken Signal'}
if len(broken_signal) != 1:
    fail(f'the stored library knows {len(broken_signal)} titles named Broken Signal')
card = find('list item', search('Broken Signal'))
press(card)
detail = find('dialog', 'Broken Signal')

press(find('push button', 'Rate 7'))

press(find('push button', lambda name: name in ('Fix match', 'Wrong title? Fix match')))
find('dialog', 'Find the right title')
keys('ctrl+a', 'type:A Paper Archive', 'Return')
press(find('list item', 'A Paper Archive'))
gone('dialog', 'Find the right title')
# The detail dialog follows its title: now the chosen one, holding both titles' files.
find('dialog', 'A Paper Archive')

tiles = matching('list item', lambda name: (name or '').startswith('Broken.Signal.'))
if len(tiles) != 1:
    fail(f'the detail dialog lists {len(tiles)} files of Broken Signal')
moved = tiles[0].name
trash_button = next((node for node in nodes(tiles[0]) if node.getRoleName() == 'push button'
                     and node.name == 'Move to Trash'), None)
if trash_button is None:
    fail('the file has no "Move to Trash" button')
press(trash_button)
question = find('dialog', lambda name: (name or '').startswith('Move ') and name.endswith(' to the Trash?'))
confirm = next((node for node in nodes(question) if node.getRoleName() == 'push button'
                and node.name == 'Move to Trash'), None)
if confirm is None:
    fail('the question has no "Move to Trash" button')
press(confirm)
gone('list item', moved)
report['moved'] = moved
keys('Escape')
gone('dialog', 'A Paper Archive')
quit_app()

library = os.environ['E2E_LIBRARY']
if glob.glob(os.path.join(library, '**', moved), recursive=True):
    fail(f'{moved} is still in the library folder')
trashed = glob.glob(os.path.join(os.environ['XDG_DATA_HOME'], 'Trash', 'files', moved))
if not trashed:
    fail(f'{moved} is not in the trash')

code, out, err = cli('store', 'dump')
if code != 0:
    fail(f'store dump failed: {err}')
store = json.loads(out)
report['pinned'] = store.get('pinned')
report['myRatings'] = store.get('myRatings')
fixed = [key for key in store.get('pinned', []) if store['matches'].get(key, {}).get('title') == 'A Paper Archive']
if not fixed:
    fail('no pinned match to A Paper Archive was stored')
if store.get('myRatings', {}).get(next(iter(broken_signal))) != 7:
    fail('Broken Signal has no stored personal rating of 7')
save()
print(report)
