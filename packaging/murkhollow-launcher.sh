#!/bin/sh
# Starts Murkhollow with its installed data. The game itself enters the data folder after
# reading the command line, so file names given here stay relative to the player's folder;
# a --data-dir of the player's own comes later and wins.
here=$(dirname "$(readlink -f "$0")")
exec "$here/../lib/murkhollow/murkhollow" --data-dir "$here/../share/murkhollow" "$@"
