"""What the installed program opened while it ran, against what its package depends on: every
opened file under /usr that a package holds must come from a package in the closure of the .deb's
Depends and Recommends (through the installed packages' own Depends and Pre-Depends, every
alternative and provider included, with the essential packages every system has). The symbol font
must have been opened, and its package be in that closure too. The system's fonts, font
configuration, time zone and locale names are the system's settings, not the program's; a Qt
plug-in counts only when the program mapped it (MAPS, its /proc/PID/maps), as Qt opens every
plug-in in a folder it searches to read its metadata.
Usage: installed_dependencies.py TRACE_DIR MAPS PACKAGE ROOT REPORT"""
import glob
import json
import os
import re
import subprocess
import sys

trace_dir, maps_path, package, root, report_path = sys.argv[1:]
symbol_font = '/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf'
report = {}


def fail(message):
    report['failure'] = message
    save()
    print('FAIL:', message)
    sys.exit(1)


def save():
    with open(report_path, 'w') as out:
        json.dump(report, out, indent=1)


def names(relation):
    """The package names of a Depends-like field: every alternative, without versions or
    architectures."""
    found = []
    for item in relation.split(','):
        for alternative in item.split('|'):
            name = re.match(r'\s*([a-z0-9][a-z0-9+.-]*)', alternative)
            if name:
                found.append(name.group(1))
    return found


def installed_packages():
    """name -> (the names it depends on, essential), and name -> the packages that provide it,
    from dpkg's status database."""
    depends, providers = {}, {}
    with open('/var/lib/dpkg/status', encoding='utf-8', errors='replace') as status:
        stanzas = status.read().split('\n\n')
    for stanza in stanzas:
        fields = dict(re.findall(r'^([A-Za-z-]+): ?(.*(?:\n[ \t].*)*)', stanza, re.M))
        if not fields.get('Status', '').endswith(' installed') or 'Package' not in fields:
            continue
        name = fields['Package']
        needs, essential = depends.get(name, ([], False))
        needs += names(fields.get('Depends', '')) + names(fields.get('Pre-Depends', ''))
        depends[name] = (needs, essential or fields.get('Essential') == 'yes')
        for virtual in names(fields.get('Provides', '')):
            providers.setdefault(virtual, set()).add(name)
    return depends, providers


def closure(start, depends, providers):
    reached, pending = set(), list(start)
    while pending:
        name = pending.pop()
        for package in ({name} if name in depends else set()) | providers.get(name, set()):
            if package not in reached:
                reached.add(package)
                pending += depends[package][0]
    return reached


# Every file the program opened: the path it asked for (a folder descriptor's path put before a
# relative one) and the file the descriptor came to name; folders are left out.
opened = {}
call = re.compile(r'^(?:open|openat)\((?:(?:AT_FDCWD|\d+)(?:<(?P<dir>[^>]*)>)?, )?"(?P<path>(?:[^"\\]|\\.)*)", '
                  r'(?P<flags>[A-Z0-9_|]+)[^)]*\) = \d+<(?P<file>[^>]*)>')
for trace in glob.glob(os.path.join(trace_dir, '*')):
    with open(trace, encoding='utf-8', errors='replace') as lines:
        for line in lines:
            match = call.match(line)
            if not match or 'O_DIRECTORY' in match['flags']:
                continue
            path = match['path']
            if match['dir'] and not path.startswith('/'):
                path = os.path.join(match['dir'], path)
            opened.setdefault(match['file'], set()).add(os.path.normpath(path))
if not opened:
    fail(f'the trace in {trace_dir} holds no opened file')

own_library = [f for f in opened if f.startswith(root) and os.path.basename(f) == 'libapp.so']
if not own_library:
    fail('the program did not load the package\'s libapp.so: ' +
         ', '.join(sorted(f for f in opened if os.path.basename(f) == 'libapp.so')))


def system_setting(path):
    """The system's own settings, which any program that shows text or times reads where they are:
    its fonts and their configuration, its time zone (tzdata), its locale names (locales)."""
    return path.startswith(('/usr/share/fonts/', '/usr/local/share/fonts/', '/usr/share/fontconfig/', '/etc/fonts/',
                            '/usr/share/zoneinfo/', '/usr/share/locale/locale.alias', '/etc/locale.alias')) \
        and path != symbol_font


with open(maps_path) as maps:
    mapped = {line.split(None, 5)[5].strip() for line in maps if len(line.split(None, 5)) == 6}
looked_at = {f for f in opened if '/qt6/plugins/' in f and f not in mapped}
report['pluginsOnlyLookedAt'] = sorted(looked_at)
considered = {f: paths for f, paths in opened.items()
              if any(p.startswith('/usr/') for p in paths | {f}) and not any(map(system_setting, paths | {f}))
              and not f.startswith(root) and f not in looked_at and os.path.isfile(f)}
if symbol_font not in considered:
    fail(f'the program never opened the symbol font {symbol_font}')


def aliases(path):
    """The names dpkg may know a file by: the merged /usr keeps both /lib/... and /usr/lib/..."""
    for top in ('/bin/', '/sbin/', '/lib/', '/lib32/', '/lib64/', '/libx32/'):
        if path.startswith('/usr' + top):
            return {path, path[len('/usr'):]}
        if path.startswith(top):
            return {path, '/usr' + path}
    return {path}


queries = sorted({alias for f, paths in considered.items() for path in paths | {f} for alias in aliases(path)})
search = subprocess.run(['dpkg-query', '--search', '--', *queries], capture_output=True, text=True)
owners_of = {}
for line in search.stdout.splitlines():
    if line.startswith('diversion by'):
        continue
    owners, _, path = line.rpartition(': ')
    owners_of[path] = {owner.strip().split(':')[0] for owner in owners.split(',')}

depends, providers = installed_packages()
fields = subprocess.run(['dpkg-deb', '--field', package, 'Depends', 'Recommends'], capture_output=True,
                        text=True, check=True).stdout
declared = names(' '.join(re.sub(r'^[A-Za-z-]+:', ',', line) for line in fields.splitlines()))
allowed = closure(declared + [name for name, (_, essential) in depends.items() if essential], depends, providers)
report['declared'] = declared

outside = {}
for f, paths in sorted(considered.items()):
    owners = set().union(*(owners_of.get(alias, set()) for path in paths | {f} for alias in aliases(path)))
    if owners and not owners & allowed:
        outside.setdefault(', '.join(sorted(owners)), []).append(f)
report['files'] = len(considered)
report['outside'] = outside
if outside:
    fail('the installed program opened files of packages its package neither depends on nor recommends '
         '(not even through their dependencies):\n' +
         '\n'.join(f'  {owners}: {files[0]}' + (f' and {len(files) - 1} more' if len(files) > 1 else '')
                   for owners, files in sorted(outside.items())))
font_owners = owners_of.get(symbol_font, set())
if not font_owners & allowed:
    fail(f'the symbol font {symbol_font} is of {", ".join(sorted(font_owners)) or "no package"}, '
         'which the package neither depends on nor recommends')
save()
print(f'{len(considered)} files of {len(set().union(*owners_of.values()))} packages opened, all from the '
      f'{len(declared)} declared dependencies and what they depend on')
