"""A window narrowed the moment it appears, before its first frame, as a window manager may place
it: once the wall has filled, the toolbar is laid out for 720 wide — the wordmark, 20 to its right
the search box with its share of the room, then the four commands — and the box filters the wall."""
import os
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_driver import fail, find, quit_app, report, search, wall_count  # noqa: E402

end = time.time() + 30
window = []
while not window and time.time() < end:
    window = subprocess.run(['xdotool', 'search', '--name', '^Vidarium$'], capture_output=True,
                            text=True).stdout.split()
    time.sleep(0.02)
if not window:
    fail('no window named Vidarium')
subprocess.run(['xdotool', 'windowsize', window[0], '720', '820'], check=True)
wall_count(120)


def box(role, name):
    extents = find(role, name).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x, extents.y, extents.width, extents.height


wordmark = box('image', 'Vidarium')
field = box('text', 'Search library')
commands = [box('push button', name) for name in ('Find movies automatically', 'Add folder', 'Rescan folders',
                                                  'Settings')]
report['boxes'] = {'wordmark': wordmark, 'search': field, 'commands': commands}
if abs(field[0] - (wordmark[0] + wordmark[2] + 20)) > 1:
    fail(f'the search box {field} does not start 20 right of the wordmark {wordmark}')
# 720 wide leaves the box and its gap about 200: the box takes six sevenths of it.
if field[2] < 150:
    fail(f'the search box is {field[2]} wide')
if field[0] + field[2] > commands[0][0]:
    fail(f'the search box {field} runs into the commands {commands[0]}')
if abs((field[1] + field[3] / 2) - (wordmark[1] + wordmark[3] / 2)) > 1:
    fail(f'the search box {field} and the wordmark {wordmark} are not centred on one line')
search('Broken Signal')
quit_app()
