"""Drives the real program from outside through its accessibility tree, as a screen reader would:
first run -> "Get started" -> "Add folder" (the folder picker answers with the library folder) ->
the wall fills from the local stand-in services. Then a search leaves one card, and the tree shows
exactly that card. Prints what it saw; exits non-zero on the first expectation that fails.

Usage: first_run.py EXPECTED_QUERY_TITLE REPORT_FILE
"""
import json
import re
import subprocess
import sys
import time

import pyatspi

query_title, report_file = sys.argv[1], sys.argv[2]


def application():
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.name.lower() == 'vidarium':
                return app
        except Exception:
            pass
    return None


def nodes(node):
    """Every node below `node` that is showing, depth first."""
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
            if child is None:
                continue
            yield child
            yield from nodes(child)
        except Exception:
            continue


def find(role, name, timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        app = application()
        if app is not None:
            for node in nodes(app):
                try:
                    if node.getRoleName() == role and (name(node.name) if callable(name) else node.name == name):
                        return node
                except Exception:
                    continue
        time.sleep(0.2)
    fail(f'no {role} named {name!r} within {timeout} s')


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == 'Press':
            action.doAction(i)
            return
    fail(f'{node.name!r} has no Press action')


def cards():
    """The poster cards the tree lists: buttons whose name carries a title and its subtitle."""
    app = application()
    found = []
    for node in nodes(app):
        try:
            if node.getRoleName() == 'push button' and node.getState().contains(pyatspi.STATE_SHOWING) \
                    and re.search(r', .*(\d{4}|·)', node.name or ''):
                found.append(node.name)
        except Exception:
            continue
    return found


report = {}


def tree():
    lines = []
    app = application()

    def walk(node, depth):
        try:
            lines.append('  ' * depth + f'{node.getRoleName()} {node.name!r}'
                         + ('' if node.getState().contains(pyatspi.STATE_SHOWING) else ' (not showing)'))
            for i in range(node.childCount):
                walk(node.getChildAtIndex(i), depth + 1)
        except Exception:
            pass
    if app is not None:
        walk(app, 0)
    return lines


def fail(message):
    report['failure'] = message
    report['tree'] = tree()
    with open(report_file, 'w') as out:
        json.dump(report, out, indent=1)
    print('FAIL:', message)
    sys.exit(1)


def count_label(timeout):
    """The view row's "N titles" once the scan has ended (no progress bar left)."""
    end = time.time() + timeout
    last = None
    while time.time() < end:
        app = application()
        labels = []
        busy = False
        for node in nodes(app):
            try:
                role = node.getRoleName()
                if role == 'label' and re.fullmatch(r'\d+ titles', node.name or ''):
                    labels.append(node.name)
                if role == 'progress bar':
                    busy = True
            except Exception:
                continue
        if labels and not busy:
            if labels[0] == last:
                return int(labels[0].split()[0])
            last = labels[0]
        time.sleep(0.5)
    fail(f'the scan did not end within {timeout} s (last count {last!r})')


press(find('push button', 'Get started'))
press(find('push button', 'Add folder'))
titles = count_label(120)
report['count'] = titles
report['cards'] = len(cards())
if titles == 0 or report['cards'] == 0:
    fail('the wall stayed empty')

# Ctrl+F focuses the search box; typing filters the wall to one title.
window = subprocess.run(['xdotool', 'search', '--name', '^Vidarium$'], capture_output=True, text=True).stdout.split()
if not window:
    fail('no window named Vidarium')
subprocess.run(['xdotool', 'windowfocus', '--sync', window[0]], check=True)
subprocess.run(['xdotool', 'key', 'ctrl+f'], check=True)
subprocess.run(['xdotool', 'type', '--delay', '20', query_title], check=True)
end = time.time() + 20
shown = cards()
while time.time() < end and len(shown) != 1:
    time.sleep(0.3)
    shown = cards()
report['cardsAfterSearch'] = shown
with open(report_file, 'w') as out:
    json.dump(report, out, indent=1)
if len(shown) != 1 or query_title not in shown[0]:
    fail(f'after searching {query_title!r} the tree lists {shown!r}')
print(json.dumps(report))
