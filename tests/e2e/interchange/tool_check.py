# SPDX-License-Identifier: GPL-3.0-or-later
"""What the interchange tests share: a scratch directory, the program to run
in it, and checks that are counted rather than stopping at the first."""
import atexit
import os
import shutil
import subprocess
import sys
import tempfile


class ToolCheck:
    def __init__(self, program, environment=None):
        self.program = os.path.abspath(program)
        self.environment = dict(os.environ, **(environment or {}))
        self.work = tempfile.mkdtemp()
        # The program reads no settings file of the tester's.
        self.environment["XDG_CONFIG_HOME"] = os.path.join(self.work, "config")
        atexit.register(shutil.rmtree, self.work, ignore_errors=True)
        self.failures = []

    def check(self, condition, what):
        if not condition:
            self.failures.append(what)
            print("FAIL:", what)

    def path(self, name):
        return os.path.join(self.work, name)

    def run(self, *arguments, stdout=subprocess.PIPE):
        """The program's exit status, standard output and standard error."""
        p = subprocess.run([self.program, *arguments], stdout=stdout, stderr=subprocess.PIPE, cwd=self.work,
                           env=self.environment)
        return p.returncode, p.stdout, p.stderr.decode("utf-8", "replace")

    def finish(self, success):
        if self.failures:
            sys.exit(1)
        print(success)
