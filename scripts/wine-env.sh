# The environment every wine program of the tests runs in: a private 64-bit prefix,
# quiet. Sourced by wine-session.sh, wine-run.sh and tests/cli/cli_table.sh.
# Usage: . scripts/wine-env.sh PREFIX
export WINEPREFIX="$1" WINEARCH=win64 WINEDEBUG=-all
# The tests are console programs: no Mono or Gecko (whose install prompts would wait) and
# no menu entries.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
