#!/usr/bin/env bash
# Times the usage export (the quoted text file) of one month out of a demo club of 5,000
# members and 1,000,000 check-ins, against the sqlite3 shell writing the same rows as
# CSV from the same table files, dates and times formatted by SQLite. Both run as whole
# processes, interleaved; the medians of wall-clock time, CPU time and peak memory are
# compared. The export's file is checked against the shell's rows first.
#
#   bench/export.sh [RUNS]        (default 21 runs of each)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-21}
build=${VITALSTEP_BUILD_DIR:-build}
cmake --build "$build" -j 2 --target clubdb vitalstep-report >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TARVELLO_ENGINE_CFG=$work/engine.cfg
"$build/cli/clubdb" demo "$work/club" --members 5000 --visits 1000000 --seed 1 >/dev/null
data=$work/club/Data
"$build/cli/clubdb" workstation BENCH >/dev/null

# The previous calendar month, as the dialog's "Last Month" range.
first=$(date -d "$(date +%Y-%m-01) -1 month" +%Y-%m-%d)
last=$(date -d "$(date +%Y-%m-01) -1 day" +%Y-%m-%d)
day0=$(date -u -d 1899-12-30 +%s)
from_days=$(( ($(date -u -d "$first" +%s) - day0) / 86400 ))
to_days=$(( ($(date -u -d "$last" +%s) - day0) / 86400 ))
from=$(date -d "$first" +%-m/%-d/%Y)
to=$(date -d "$last" +%-m/%-d/%Y)

# "timed ours" runs ours under bash's time (wall and CPU to the millisecond) and
# /usr/bin/time (peak memory), appending "wall cpu maxrss" in ms and KB to ours.txt.
timer=()
timed() {
  local TIMEFORMAT='%3R %3U %3S'
  timer=(/usr/bin/time -f '%M' -o "$work/rss")
  { time "$1"; } 2>"$work/times"
  timer=()
  awk -v rss="$(cat "$work/rss")" '{printf "%d %d %d\n", $1 * 1000, ($2 + $3) * 1000, rss}' \
    "$work/times" >>"$work/$1.txt"
}
ours() {
  "${timer[@]}" "$build/cli/vitalstep-report" --from "$from" --to "$to" --format txt \
    -o "$work/Export.txt" >/dev/null
}
shell() {
  "${timer[@]}" sqlite3 -readonly -cmd "ATTACH 'file:$data/lead.db?mode=ro' AS lead" \
    -cmd ".parameter set :from_day $from_days" -cmd ".parameter set :to_day $to_days" \
    "$data/ckusage.db" <bench/peers/usage-export.sql >"$work/shell.csv"
}

# The same rows: every field quoted in the export, quoted only where needed by the shell,
# the export in Windows-1252 with CR LF.
ours; shell
sed 's/\r$//' "$work/Export.txt" | iconv -f CP1252 -t UTF-8 | sort >"$work/ours.sorted"
python3 - "$work/shell.csv" >"$work/shell.quoted" <<'PY'
import csv, sys
for row in csv.reader(open(sys.argv[1], encoding="utf-8", newline="")):
    print(",".join('"' + field.replace('"', '""') + '"' for field in row))
PY
sort "$work/shell.quoted" >"$work/shell.sorted"
if ! cmp -s "$work/ours.sorted" "$work/shell.sorted"; then
  echo "the export and the sqlite3 shell wrote different rows" >&2
  exit 1
fi
rows=$(wc -l <"$work/Export.txt")

: >"$work/ours.txt"; : >"$work/shell.txt"
for _ in $(seq "$runs"); do
  timed ours
  timed shell
done
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
column() { cut -d' ' -f"$2" "$work/$1.txt" | median; }

echo "Usage export for $from-$to out of 5,000 members and 1,000,000 check-ins: $rows rows"
echo "median of $runs runs (whole process)   wall ms   cpu ms   peak KB"
printf '%-38s %7s %8s %9s\n' "vitalstep-report --format txt" "$(column ours 1)" "$(column ours 2)" "$(column ours 3)"
printf '%-38s %7s %8s %9s\n' "sqlite3 shell (.mode csv)" "$(column shell 1)" "$(column shell 2)" "$(column shell 3)"
awk -v a="$(column ours 1)" -v b="$(column shell 1)" -v c="$(column ours 2)" -v d="$(column shell 2)" \
  'BEGIN { printf "%-38s %7.2f %8.2f\n", "ratio", a / (b ? b : 1), c / (d ? d : 1) }'
