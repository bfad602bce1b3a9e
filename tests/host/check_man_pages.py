"""The manual pages say what the programs' --help says: every line of `vidarium --help`, of
`vidarium-cli --help` and of each command's `vidarium-cli COMMAND --help` shows, in its order, in
the page as man renders it (a "Usage:" becomes the synopsis, so that word is not compared).
Usage: check_man_pages.py MAN_DIR VIDARIUM VIDARIUM_CLI"""
import os
import re
import subprocess
import sys

man_dir, vidarium, cli = sys.argv[1:]


def lines(text):
    return [re.sub(r'^Usage: ', '', line.strip()) for line in text.splitlines() if line.strip()]


def help_of(*command):
    done = subprocess.run([*command, '--help'], capture_output=True, text=True)
    if done.returncode != 0 or not done.stdout:
        sys.exit(f'FAIL: {" ".join(command)} --help: {done.returncode} {done.stderr}')
    return done.stdout


overview = help_of(cli)
commands = re.findall(r'^  (\S+)  ', overview.split('\nCommands:\n', 1)[-1], re.M)
if not commands:
    sys.exit(f'FAIL: vidarium-cli --help lists no commands:\n{overview}')
expected = {'vidarium': help_of(vidarium),
            'vidarium-cli': overview + ''.join(help_of(cli, command) for command in commands)}

failed = False
for program, text in expected.items():
    page = os.path.join(man_dir, program + '.1.gz')
    rendered = subprocess.run(['man', '--no-justification', '--no-hyphenation', '--local-file', page],
                              capture_output=True, text=True,
                              env={**os.environ, 'MANWIDTH': '250', 'LC_ALL': 'C.UTF-8', 'MANPAGER': 'cat'})
    if rendered.returncode != 0 or rendered.stderr:
        print(f'FAIL: man {page}: {rendered.returncode} {rendered.stderr}')
        failed = True
        continue
    shown = lines(rendered.stdout)
    at = 0
    for line in lines(text):
        try:
            at = shown.index(line, at) + 1
        except ValueError:
            print(f'FAIL: the manual page of {program} lacks, after its line {at}, this line of the help:\n'
                  f'  {line}\nas man shows it:\n{rendered.stdout}')
            failed = True
            break
sys.exit(1 if failed else 0)
