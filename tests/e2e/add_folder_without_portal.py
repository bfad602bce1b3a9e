""""Add folder" where no desktop portal picks folders: Qt's own picker opens in the window, dark
like it, starting in the home folder; the library folder is picked from its list by the
accessibility tree, and the wall fills from it."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_driver import cli, fail, find, keys, nodes, press, quit_app, report, save, wall_count  # noqa: E402

press(find('push button', 'Add folder'))
picker = find('dialog', lambda name: True)
open_button = find('push button', 'Open')
# The library folder, a row of the home folder's list: its name is a label inside the row.
folder = os.path.basename(os.environ['E2E_LIBRARY'])
rows = [node for node in nodes(picker) if node.getRoleName() == 'list item'
        and any(child.name == folder for child in nodes(node))]
if not rows:
    fail(f'the picker lists no folder named {folder!r}')
# A row is picked as a keyboard user picks it: the list takes the focus, the row is current.
rows[0].queryComponent().grabFocus()
# Qt's own buttons answer no accessibility Press action in Qt 6.4: "Open" is taken from the keyboard.
open_button.queryComponent().grabFocus()
keys('space')
titles = wall_count(120)
report['count'] = titles
if titles == 0:
    fail('the wall stayed empty after picking the folder')
quit_app()

code, out, err = cli('store', 'dump')
if code != 0:
    fail(f'store dump failed: {err}')
report['folders'] = json.loads(out).get('folders')
if report['folders'] != [os.environ['E2E_LIBRARY']]:
    fail(f'the stored folders are {report["folders"]!r}')
save()
print(report)
