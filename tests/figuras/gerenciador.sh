#!/usr/bin/env bash
# Runs a command on a display as a user's desktop has one: a virtual X server of the
# size asked (800x600) on a free display, with a small window manager (openbox), so
# that windows get their title bars and borders from the manager. The command runs
# with Qt's X11 platform; its exit status is this script's. With --sem-gerenciador the
# display has no window manager: nothing frames the windows or gives them the keyboard.
#
#   gerenciador.sh [--sem-gerenciador] 800x600 comando [argumentos...]
set -euo pipefail
gerenciado=1
if [ "$1" = "--sem-gerenciador" ]; then
    gerenciado=0
    shift
fi
tela="$1"
shift
for programa in Xvfb openbox; do
    if ! command -v "$programa" >/dev/null; then
        echo "$programa não está instalado (scripts/instala-dependencias o instala)" >&2
        exit 1
    fi
done

pasta="$(mktemp -d)"
xvfb=""
gerente=""
encerra() {
    [ -n "$gerente" ] && kill "$gerente" 2>/dev/null && wait "$gerente" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$pasta"
}
trap encerra EXIT

# Each program says once that it is ready, by a line into a pipe of its own; the line
# is waited for, as long as the tests wait for anything (tests/support/espera.h): three
# minutes, times VORN_ESPERA_FATOR.
limite="$(awk -v f="${VORN_ESPERA_FATOR:-1}" 'BEGIN { if (f + 0 <= 0) f = 1; printf "%d", 180 * f + 0.5 }')"
aviso() { # a pipe, open for reading and writing so that opening it never blocks
    mkfifo "$pasta/$1"
    exec {canal}<>"$pasta/$1"
}
espera() { # the first line the program writes into its pipe
    local nome="$1" linha
    if ! read -r -t "$limite" -u "$canal" linha || [ -z "$linha" ]; then
        echo "$nome não ficou pronto em $limite s" >&2
        exit 1
    fi
    exec {canal}<&-
    pronto="$linha"
}

# The server chooses a free display and writes its number once it takes clients.
aviso display
Xvfb -displayfd 3 -screen 0 "${tela}x24" -dpi 96 -nolisten tcp 3>"$pasta/display" 2>"$pasta/xvfb.log" &
xvfb=$!
espera Xvfb
export DISPLAY=":$pronto"

# The manager reads and writes its own settings in the temporary folder, and says
# when it manages the screen.
if [ "$gerenciado" = 1 ]; then
    aviso openbox
    XDG_CONFIG_HOME="$pasta" XDG_CACHE_HOME="$pasta" \
        openbox --sm-disable --startup "sh -c 'echo pronto > $pasta/openbox'" 2>"$pasta/openbox.log" &
    gerente=$!
    espera openbox
fi

# The X libraries the program loads on this platform only, under the sanitizers of
# the test command.
if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="$ASAN_OPTIONS:suppressions=$(cd "$(dirname "$0")/../.." && pwd)/scripts/asan.supp"
fi

status=0
QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
