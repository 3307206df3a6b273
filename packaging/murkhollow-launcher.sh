#!/bin/sh
# Starts Murkhollow from its data folder: the game reads assets/ relative to its working
# directory.
here=$(dirname "$(readlink -f "$0")")
cd "$here/../share/murkhollow" || exit 1
exec "$here/../lib/murkhollow/murkhollow" "$@"
