# The Wine set-up of every Wine run of the project, read by the scripts in
# this folder (". scripts/windows/wine-env.sh" with here= this folder):
# the build's own prefix (ROADWORKS_WINEPREFIX, by default build/windows/wine),
# never one in $HOME, 64-bit, quiet.
export WINEPREFIX="${ROADWORKS_WINEPREFIX:-$here/../../build/windows/wine}"
export WINEARCH=win64
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko: nothing of ours needs them, and their set-up asks
# questions. No menu builder: it would turn the prefix's Start menu (the
# installer's entry 工程量计算 too) and its file types into menu entries,
# icons and MIME types of the user's Linux desktop, in $HOME.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
