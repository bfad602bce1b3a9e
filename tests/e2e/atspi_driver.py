"""What the end-to-end drivers share: the program's accessibility tree read through AT-SPI, keys
typed and the program ended from outside, its stored data read back through vidarium-cli, and a
report (with the tree on failure) in the output folder."""
import json
import os
import re
import signal
import subprocess
import sys
import time

import pyatspi

output = os.environ['E2E_OUTPUT']
report = {}


def application():
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.name.lower() == 'vidarium':
                return app
        except Exception:
            pass
    return None


def nodes(node):
    """Every node below `node`, depth first; nodes that vanish while read are skipped."""
    try:
        count = node.childCount
    except Exception:
        return
    for i in range(count):
        try:
            child = node.getChildAtIndex(i)
        except Exception:
            continue
        if child is None:
            continue
        yield child
        yield from nodes(child)


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def matching(role, name):
    app = application()
    if app is None:
        return []
    found = []
    for node in nodes(app):
        try:
            if node.getRoleName() == role and (name(node.name) if callable(name) else node.name == name) \
                    and showing(node):
                found.append(node)
        except Exception:
            continue
    return found


def find(role, name, timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        found = matching(role, name)
        if found:
            return found[0]
        time.sleep(0.2)
    fail(f'no {role} named {name!r} within {timeout} s')


def gone(role, name, timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        if not matching(role, name):
            return
        time.sleep(0.2)
    fail(f'the {role} named {name!r} is still there after {timeout} s')


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == 'Press':
            action.doAction(i)
            return
    fail(f'{node.name!r} has no Press action')


def keys(*sequence):
    window = subprocess.run(['xdotool', 'search', '--name', '^Vidarium$'], capture_output=True,
                            text=True).stdout.split()
    if not window:
        fail('no window named Vidarium')
    subprocess.run(['xdotool', 'windowfocus', '--sync', window[0]], check=True)
    for step in sequence:
        if step.startswith('type:'):
            subprocess.run(['xdotool', 'type', '--delay', '20', step[5:]], check=True)
        else:
            subprocess.run(['xdotool', 'key', step], check=True)


def cards():
    """The names of the poster cards (list items) the tree lists: a title, a comma and its subtitle."""
    return [node.name for node in matching('list item', lambda name: bool(re.search(r', .*(\d{4}|·)', name or '')))]


def wall_count(timeout):
    """The view row's "N titles" once the scan has ended (no progress bar left) and it holds."""
    end = time.time() + timeout
    last = None
    while time.time() < end:
        labels = [node.name for node in matching('label', lambda name: bool(re.fullmatch(r'\d+ titles', name or '')))]
        busy = bool(matching('progress bar', lambda name: True))
        if labels and not busy:
            if labels[0] == last:
                return int(labels[0].split()[0])
            last = labels[0]
        time.sleep(0.5)
    fail(f'the scan did not end within {timeout} s (last count {last!r})')


def search(title):
    """Ctrl+F, the title typed: waits until the wall shows exactly one card, and answers it."""
    keys('ctrl+f', 'ctrl+a', 'type:' + title)
    end = time.time() + 20
    shown = cards()
    while time.time() < end and len(shown) != 1:
        time.sleep(0.3)
        shown = cards()
    if len(shown) != 1 or not shown[0].startswith(title + ','):
        fail(f'after searching {title!r} the tree lists {shown!r}')
    return shown[0]


def quit_app():
    """Ctrl+Q, as a user ends the program; then the process must be gone."""
    keys('ctrl+q')
    pid = int(os.environ['E2E_APP_PID'])
    end = time.time() + 15
    while time.time() < end:
        try:
            os.kill(pid, 0)
        except ProcessLookupError:
            return
        time.sleep(0.2)
    os.kill(pid, signal.SIGKILL)
    fail('the program did not end on Ctrl+Q')


def stop_services():
    os.kill(int(os.environ['E2E_SERVER_PID']), signal.SIGTERM)


def cli(*arguments):
    done = subprocess.run([os.environ['E2E_CLI'], *arguments], capture_output=True, text=True)
    return done.returncode, done.stdout, done.stderr


def tree():
    lines = []

    def walk(node, depth):
        try:
            lines.append('  ' * depth + f'{node.getRoleName()} {node.name!r}' + ('' if showing(node) else ' (hidden)'))
            for i in range(node.childCount):
                walk(node.getChildAtIndex(i), depth + 1)
        except Exception:
            pass
    app = application()
    if app is not None:
        walk(app, 0)
    return lines


def save():
    with open(os.path.join(output, 'report.json'), 'w') as out:
        json.dump(report, out, indent=1)


def fail(message):
    report['failure'] = message
    report['tree'] = tree()
    save()
    print('FAIL:', message)
    sys.exit(1)
