#!/usr/bin/env bash
# The package's check (CI runs it as root on a clean Debian machine): builds
# the package, installs it with apt-get, works as an ordinary member of the
# group lanerix (initdb, an identifier check, the program's start offscreen,
# an upgrade of an older database through the installed updater), removes the
# package (the shared data folder and its database stay), reinstalls it over
# the kept data, and purges it (the data goes). The package is purged however
# the check ends.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
  echo "package-test: run as root (it installs and removes the package)" >&2
  exit 2
fi
if dpkg-query -W -f='${Status}' lanerix 2>/dev/null | grep -q installed; then
  echo "package-test: the package lanerix is installed on this machine; not touching it" >&2
  exit 2
fi

data=/var/lib/lanerix
user=lanerix-ci
export DEBIAN_FRONTEND=noninteractive

bash scripts/install-deps.sh
deb=$(bash scripts/package.sh | tail -n 1)
echo "package-test: $deb"
dpkg-deb -c "$deb" | grep -q 'usr/share/man/man1/lanerix-cli.1.gz' || { echo "package-test: no manual page in the package" >&2; exit 1; }

out=$(mktemp -d)
made_user=0
cleanup() {
  [ -n "${program_pid:-}" ] && kill "$program_pid" 2>/dev/null || true
  apt-get purge -y -qq lanerix >/dev/null 2>&1 || true
  [ "$made_user" = 1 ] && userdel -r "$user" >/dev/null 2>&1 || true
  rm -rf "$out"
}
trap cleanup EXIT

fail() { echo "package-test: $*" >&2; exit 1; }

apt-get install -y -qq "./$deb" >/dev/null
[ "$(stat -c '%G %a' "$data")" = "lanerix 2770" ] || fail "$data is $(stat -c '%G %a' "$data"), not lanerix 2770"
[ -f "$data/Update/lanerix_11_12.upd" ] || fail "the update packages are not in $data/Update"
desktop-file-validate /usr/share/applications/lanerix.desktop /usr/share/applications/lanerix-updater.desktop
# Minimal images leave manual pages out (dpkg's path-exclude): checked where they are kept.
if [ -f /usr/share/man/man1/lanerix-cli.1.gz ] && command -v man >/dev/null; then
  page=$(man -P cat lanerix-cli 2>/dev/null || true)
  grep -q 'lanerix-cli \[--home DIR\] initdb' <<<"$page" || fail "man lanerix-cli shows no page"
fi

if id "$user" >/dev/null 2>&1; then
  usermod -a -G lanerix "$user"
else
  useradd -m -G lanerix "$user"
  made_user=1
fi
# The ordinary user with a clean environment: the installed programs from the
# path. setpriv and env run the program in place (no parent left behind), so
# the program started in the background is stopped by its own id.
as_user=(setpriv --reuid="$(id -u "$user")" --regid="$(id -g "$user")" --init-groups
  env -i HOME="$(getent passwd "$user" | cut -d: -f6)" USER="$user" PATH=/usr/bin:/bin
  LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen)
as_user() { "${as_user[@]}" "$@"; }

as_user lanerix-cli initdb > "$out/initdb" || fail "initdb: $(cat "$out/initdb")"
grep -qx "created $data/DataBase/BDLPU.FDB" "$out/initdb" || fail "initdb: $(cat "$out/initdb")"
[ "$(as_user lanerix-cli check inn 7707083893)" = "$(printf '7707083893\tOK')" ] || fail "check inn"
[ "$(stat -c '%G' "$data/DataBase/BDLPU.FDB")" = lanerix ] || fail "the database is not the group's"
as_user test -w "$data/DataBase/BDLPU.FDB" || fail "the database is not writable by the group"

# The program once, offscreen, in report mode: its title, then it is stopped.
version=$(as_user lanerix-cli --version | cut -d' ' -f2)
"${as_user[@]}" LANERIX_REPORT=1 lanerix > "$out/program" 2>&1 &
program_pid=$!
for _ in $(seq 240); do
  grep -q '^title: ' "$out/program" && break
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.5
done
title=$(grep -m1 '^title: ' "$out/program" || true)
kill "$program_pid" 2>/dev/null || true
wait "$program_pid" 2>/dev/null || true
program_pid=
case "$title" in
  "title: Lanerix   версия $version"*) ;;
  *) fail "the program's title: '${title}'; its output: $(cat "$out/program")" ;;
esac

# An older database is upgraded through the installed updater library and
# the update packages of the data folder.
mv "$data/DataBase/BDLPU.FDB" "$out/BDLPU.kept"
as_user lanerix-cli initdb --version 11 >/dev/null || fail "initdb --version 11"
as_user lanerix-cli upgrade > "$out/upgrade" 2>&1 || fail "upgrade: $(cat "$out/upgrade")"
grep -q "Версия базы данных: 12" "$out/upgrade" || fail "upgrade: $(cat "$out/upgrade")"
mv "$out/BDLPU.kept" "$data/DataBase/BDLPU.FDB"
sum=$(md5sum < "$data/DataBase/BDLPU.FDB")

apt-get remove -y -qq lanerix >/dev/null
[ ! -e /usr/bin/lanerix-cli ] || fail "lanerix-cli is still installed after the removal"
[ "$(md5sum < "$data/DataBase/BDLPU.FDB")" = "$sum" ] || fail "the database did not survive the removal"
[ -f "$data/DataBase/QVADDRESS/ADDRESS.FDB" ] || fail "the address database did not survive the removal"

# Installed again over the kept data: the database is the one from before.
apt-get install -y -qq "./$deb" >/dev/null
[ "$(md5sum < "$data/DataBase/BDLPU.FDB")" = "$sum" ] || fail "the reinstallation touched the database"
as_user lanerix-cli upgrade >/dev/null 2>&1 || fail "the kept database does not open after reinstalling"

apt-get purge -y -qq lanerix >/dev/null
[ ! -e "$data" ] || fail "$data is still there after the purge"
echo "package-test: passed"
