#!/usr/bin/env bash
# The package's check (CI runs it as root on a clean Debian machine): builds
# the package, installs it with apt-get, works as an ordinary member of the
# group lanerix (initdb, an identifier check, the program's start offscreen,
# a certificate's form and both reports printed to PDF with the shipped
# templates, an upgrade of an older database through the installed updater),
# removes the package (the shared data folder and its database stay),
# reinstalls it over the kept data, and purges it (the data goes). The
# package is purged however the check ends.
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

# Printing and reports as the installed program, with the templates the
# package ships: a certificate loaded from a register file (the first of the
# fresh database, so its ID is 1), its form and both reports of its month as
# PDF, each holding its form's text. The register names no institution's
# OGRN: the fresh database has no institution yet.
work="$out/work"
chmod 711 "$out"
install -d -o "$user" -m 700 "$work"
cat > "$work/register.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<LPU>
<OPERATION>SET</OPERATION>
<ROWSET version="1.0" software="Lanerix" version_software="2.0" author="Петров П.П." phone="+7 (495) 000-00-00" email="lpu@example.org">
<ROW>
<LpuLn>
<SNILS>11223344595</SNILS>
<SURNAME>Иванова</SURNAME>
<NAME>Мария</NAME>
<PATRONIMIC>Петровна</PATRONIMIC>
<EMPLOYER>ООО Ромашка</EMPLOYER>
<EMPL_FLAG>1</EMPL_FLAG>
<LN_CODE>777412154728</LN_CODE>
<PRIMARY_FLAG>1</PRIMARY_FLAG>
<DUPLICATE_FLAG>0</DUPLICATE_FLAG>
<LN_DATE>2021-03-01</LN_DATE>
<LPU_NAME>ГБУЗ Поликлиника 3</LPU_NAME>
<LPU_OGRN>1027700132195</LPU_OGRN>
<BIRTHDAY>1980-05-01</BIRTHDAY>
<GENDER>1</GENDER>
<REASON1>01</REASON1>
<TREAT1_DT1>2021-03-01</TREAT1_DT1>
<TREAT1_DT2>2021-03-10</TREAT1_DT2>
<TREAT1_DOCTOR_ROLE>терапевт</TREAT1_DOCTOR_ROLE>
<TREAT1_DOCTOR>Врачева А.А.</TREAT1_DOCTOR>
<RETURN_DATE_LPU>2021-03-11</RETURN_DATE_LPU>
<LN_VERSION>1</LN_VERSION>
</LpuLn>
</ROW>
</ROWSET>
</LPU>
XML
chown "$user" "$work/register.xml"
as_user lanerix-cli register import "$work/register.xml" > "$out/import" 2>&1 || fail "register import: $(cat "$out/import")"
period=(--from 2021-03-01 --to 2021-03-31)
as_user lanerix-cli print 1 --pdf "$work/ln.pdf" > "$out/print" 2>&1 || fail "print: $(cat "$out/print")"
as_user lanerix-cli report closed "${period[@]}" --pdf "$work/closed.pdf" > "$out/closed" 2>&1 || fail "report closed: $(cat "$out/closed")"
as_user lanerix-cli report 16vn "${period[@]}" --pdf "$work/16vn.pdf" > "$out/16vn" 2>&1 || fail "report 16vn: $(cat "$out/16vn")"
# The text of a PDF without blanks: the boxed fields print a letter a box.
pdf_text() { pdftotext -layout "$1" - | tr -d ' \n'; }
for check in "ln.pdf:ЛИСТОКНЕТРУДОСПОСОБНОСТИ" "ln.pdf:Иванова" "ln.pdf:777412154728" \
             "closed.pdf:Отчетпозакрытымлисткамнетрудоспособности" "closed.pdf:ИвановаМарияПетровна" \
             "16vn.pdf:Форма16-ВН" "16vn.pdf:Всего"; do
  file=${check%%:*}
  want=${check#*:}
  pdf_text "$work/$file" | grep -qaF -- "$want" || fail "$file does not hold '$want': $(pdf_text "$work/$file" | head -c 400)"
done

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
