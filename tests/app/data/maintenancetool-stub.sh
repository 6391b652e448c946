#!/bin/sh
# Stand-in for the installer's maintenance tool: records its arguments and, as the update
# checker, prints the answer and exits with the code that the test left beside it.
dir=$(dirname "$0")
echo "$@" >> "$dir/arguments.txt"
if [ -f "$dir/delay.txt" ]; then sleep "$(cat "$dir/delay.txt")"; fi
if [ -f "$dir/output.txt" ]; then cat "$dir/output.txt"; fi
if [ -f "$dir/exitcode.txt" ]; then exit "$(cat "$dir/exitcode.txt")"; fi
exit 0
