"""What the TMDB key test answers reaches a screen reader as it comes, while the focus stays in
the key field: the answer's line is an alert, told as shown (as screen readers watch alerts)."""
import os
import sys
import time

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_driver import fail, find, keys, matching, press, quit_app, report, save  # noqa: E402

heard = []


def listen(event):
    try:
        source = event.source
        if source.getRoleName() in ('alert', 'notification') and source.name:
            heard.append([event.type, source.getRoleName(), source.name])
    except Exception:
        pass


pyatspi.Registry.registerEventListener(listen, 'object:state-changed:showing')


def heard_within(timeout, wanted):
    end = time.time() + timeout
    context = GLib.MainContext.default()
    while time.time() < end:
        while context.iteration(False):
            pass
        if any(wanted(name) for _, _, name in heard):
            return True
        time.sleep(0.05)
    return False


press(find('push button', 'Settings'))
find('dialog', 'Settings')
# The dialog opens with the focus in the key field; Enter there tests the key.
keys('type:0123456789abcdef0123456789abcdef', 'Return')
# The stand-in services know no TMDB: the test answers with TMDB's failure, whatever its words.
answer = find('alert', lambda name: bool(name)).name
report['answer'] = answer
if not heard_within(20, lambda name: name == answer):
    report['heard'] = heard
    fail(f'no alert {answer!r} was told')
report['heard'] = heard
if not matching('dialog', 'Settings'):
    fail('Enter in the key field closed the settings')
quit_app()
save()
print(report)
