"""The poster wall by keyboard, read through the accessibility tree: Tab into the wall, Down twice —
the focused card is in sight, within the window — Enter opens that card's title and Escape brings
the focus back to it; End, Page Up and Home keep the focused card in sight. After a new order the tree lists exactly the cards in sight, each in a place
of its own, and back in the wall by Tab the focused card is the first of them."""
import os
import re
import sys
import time

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_driver import application, fail, find, gone, keys, matching, nodes, press, quit_app, report, save, wall_count  # noqa: E402,E501

CARD = re.compile(r', .*(\d{4}|·)')


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def card_nodes():
    return matching('list item', lambda name: bool(CARD.search(name or '')))


def focused_card():
    for node in card_nodes():
        try:
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                return node
        except Exception:
            continue
    return None


def wait_for(what, answer, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        found = answer()
        if found:
            return found
        time.sleep(0.2)
    fail(f'{what} within {timeout} s')


def title_of(name):
    return name.split(', ')[0]


wall_count(120)
chip = find('push button', lambda name: (name or '').startswith('Sort: '))
wall = extents(find('list', 'Titles'))
wall_top, wall_bottom = wall[1], wall[1] + wall[3]
report['wall'] = wall


def in_sight(node):
    x, y, width, height = extents(node)
    return y >= wall_top and y + height <= wall_bottom


# The filter's segments are read as radio buttons, the chosen one checked (Qt turns buttons into
# push buttons as the screen reader connects).
for name, chosen in (('All', True), ('Movies', False)):
    segment = find('radio button', name, timeout=20)
    if segment.getState().contains(pyatspi.STATE_CHECKED) != chosen:
        fail(f'the filter segment {name!r} is {"not " if chosen else ""}checked')

for _ in range(40):
    if focused_card() is not None:
        break
    keys('Tab')
first = wait_for('no card took the focus by Tab', focused_card)
report['first'] = first.name
keys('Down', 'Down')
card = wait_for('no focused card after Down, Down', lambda: (lambda c: c if c and c.name != first.name else None)(
    focused_card()))
report['after down'] = [card.name, extents(card)]
if not in_sight(card):
    fail(f'the focused card {card.name!r} at {extents(card)} is out of sight ({wall_top}–{wall_bottom})')

title = title_of(card.name)
keys('Return')
find('dialog', title)
keys('Escape')
gone('dialog', title)
back = wait_for('no card has the focus after the dialog closed', focused_card)
if back.name != card.name:
    fail(f'the focus came back to {back.name!r}, not to {card.name!r}')

# End goes to the last card, Page Up a screenful back, Home to the first: each in sight.
for key, check in (('End', lambda node: node.name != card.name), ('Prior', lambda node: True),
                   ('Home', lambda node: node.name == first.name)):
    before = focused_card().name
    keys(key)
    moved = wait_for(f'no focused card after {key}', lambda: (lambda c: c if c and c.name != before and check(c)
                                                                else None)(focused_card()))
    report[f'after {key}'] = [moved.name, extents(moved)]
    if not in_sight(moved):
        fail(f'after {key} the focused card {moved.name!r} at {extents(moved)} is out of sight')

press(chip)
press(find('menu item', 'Year (newest)'))
gone('push button', 'Sort: Title')


def after_the_new_order():
    """What is wrong with the tree's cards: out of sight, two in one place, or the focus not on the
    first card in sight; None when nothing is."""
    shown = card_nodes()
    if not shown:
        return 'no card in the tree'
    places = {}
    for node in shown:
        box = extents(node)
        places.setdefault((box[0], box[1]), []).append(node.name)
        if box[1] + box[3] <= wall_top or box[1] >= wall_bottom:
            return f'the tree lists {node.name!r} at {box}, out of sight ({wall_top}–{wall_bottom})'
    report['after the new order'] = {f'{x},{y}': names for (x, y), names in places.items()}
    doubled = {place: names for place, names in places.items() if len(names) > 1}
    if doubled:
        return f'the tree lists two cards in one place: {doubled}'
    # None left out: every cell of the rows and columns in sight holds a card (the wall has more
    # titles than the window holds, so no row in sight is short).
    cells = {(x, y) for x in {x for x, _ in places} for y in {y for _, y in places}}
    if cells - set(places):
        return f'the tree leaves out the cards at {sorted(cells - set(places))}'
    return None


end = time.time() + 20
problem = after_the_new_order()
while problem and time.time() < end:
    time.sleep(0.3)
    problem = after_the_new_order()
if problem:
    fail('after the new order ' + problem)


def focused_place():
    """The role and name of the node with the focus, anywhere in the window; None when none has."""
    app = application()
    for node in nodes(app) if app is not None else ():
        try:
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                return node.getRoleName(), node.name
        except Exception:
            continue
    return None


# The focus is back on the sort chip; on by Tab to the wall, one key at a time (a Tab sent before
# the last one was taken would pass the wall by), where the current card is the first in sight.
for _ in range(40):
    if focused_card() is not None:
        break
    before = focused_place()
    keys('Tab')
    wait_for('the focus did not move on Tab', lambda: focused_place() != before or None, timeout=10)
current = wait_for('no card took the focus by Tab after the new order', focused_card)
# The first card whose top lies in the wall (the row above may show its lower part).
top_left = min((node for node in card_nodes() if extents(node)[1] >= wall_top),
               key=lambda node: (extents(node)[1], extents(node)[0]))
if current.name != top_left.name:
    fail(f'after the new order the focus is on {current.name!r}, not on the first card in sight {top_left.name!r}')
save()
quit_app()
