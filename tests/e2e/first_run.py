"""First run, driven as a screen reader user would: "Get started" -> "Add folder" (the desktop
portal's picker answers with the library folder) -> the wall fills from the local stand-in
services. A search then leaves one card, and the tree lists exactly that card. With the services
gone, the engine's reading of what the program stored agrees with the wall."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_driver import (cards, cli, fail, find, press, quit_app, report, save, search, stop_services,  # noqa: E402
                          wall_count)

press(find('push button', 'Get started'))
press(find('push button', 'Add folder'))
titles = wall_count(120)
report['count'] = titles
report['cards'] = len(cards())
if titles == 0 or report['cards'] == 0:
    fail('the wall stayed empty')
report['afterSearch'] = search('A Paper Archive')
quit_app()

with open(os.path.join(os.environ['E2E_OUTPUT'], 'portal.log')) as log:
    if not any('"call":"OpenFile"' in line and '"directory":true' in line for line in log):
        fail('no folder request reached the portal')
# Every title on the wall was identified by the program (with the services gone, nothing new can
# be), and the wall counted them all.
stop_services()
code, out, err = cli('scan')
if not any(line.startswith(f'{titles} titles: {titles} identified') for line in err.splitlines()):
    fail(f'the wall counted {titles} titles; the engine says {err.strip()!r}')
save()
print(report)
