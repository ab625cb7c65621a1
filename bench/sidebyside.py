#!/usr/bin/python3
"""Times our exports against peers doing the same job, on one demo club, as whole
processes; bench/run installs what it needs and starts it.

    bench/run --only xlsx      one job (by its --format name) and its peer

Every job runs once to warm the caches, then RUNS times (three times as often when it
takes under 0.3 s), ours and the peer's runs interleaved; the table gives the medians of
CPU time (user + system, on which the goals are judged) and wall-clock time and the peak
resident memory. Our outputs are hashed on every run: they must not change from run to
run, and they are compared with the reference that the first run of the day left in the
build directory, so an optimisation that changed a byte shows up.
"""
import argparse
import csv
import datetime
import hashlib
import json
import os
import pathlib
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

BENCH = pathlib.Path(__file__).resolve().parent
PEERS = BENCH / "peers"
DAY0 = datetime.date(1899, 12, 30)

# Visits (or pages) wanted for each report; the ranges are whole days, so the counts
# come out near these and the actual ones are printed.
LARGE_VISITS = 100_000
# The worksheets hold 16,384 (XLS) and 32,768 (WK1, WQ1) rows, a page adding a few rows of
# its own to its 47 visits.
XLS_VISITS = 13_000
LOTUS_VISITS = 26_000
JPEG_PAGES = 100
VISITS_PER_PAGE = 47
# A small club's month: the text export's time is then mostly the start of the process.
SMALL_MONTH_VISITS = 5_000


def day_number(date):
    return (date - DAY0).days


def us_date(day):
    date = DAY0 + datetime.timedelta(days=day)
    return f"{date.month}/{date.day}/{date.year}"


class Measurement:
    def __init__(self, wall, cpu, rss_kb):
        self.wall, self.cpu, self.rss_kb = wall, cpu, rss_kb


def run(command, stdin=None, stdout=None, env=None, check=True):
    """Runs a command as a whole process: wall time, CPU time (user + system) and peak
    resident memory, all of the process and of the processes it waited for.

    The peak memory comes from /usr/bin/time: a process started straight from this
    script would count this script's own memory, which Linux carries into its peak
    across the fork and the exec."""
    with open(stdin or os.devnull, "rb") as given, \
            open(stdout or os.devnull, "wb") as taken, \
            tempfile.TemporaryFile() as errors, \
            tempfile.NamedTemporaryFile("r") as peak:
        start = time.perf_counter()
        process = subprocess.Popen(["/usr/bin/time", "-q", "-f", "%M", "-o", peak.name,
                                    *command], stdin=given, stdout=taken, stderr=errors,
                                   env=env)
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
        process.returncode = os.waitstatus_to_exitcode(status)
        if check and process.returncode != 0:
            errors.seek(0)
            sys.exit(f"failed ({process.returncode}): {' '.join(map(str, command))}\n"
                     + errors.read().decode(errors="replace"))
        rss_kb = int(peak.read().split()[-1])
    return Measurement(wall, usage.ru_utime + usage.ru_stime, rss_kb)


def output_hash(path):
    """sha256 of a file, or of every file of a directory in name order."""
    path = pathlib.Path(path)
    digest = hashlib.sha256()
    files = sorted(p for p in path.iterdir() if p.is_file()) if path.is_dir() else [path]
    for file in files:
        digest.update(file.name.encode() + b"\0" if path.is_dir() else b"")
        with open(file, "rb") as data:
            for block in iter(lambda: data.read(1 << 20), b""):
                digest.update(block)
    return digest.hexdigest()


def dump_workbook_cells(workbook, cells):
    """The cells of a workbook's first sheet, as xlsxwriter-xlsx.py reads them, written
    by openpyxl: row, column, kind (s, d, t), bold, size, value."""
    import openpyxl
    book = openpyxl.load_workbook(workbook, read_only=True)
    with open(cells, "w", encoding="utf-8", newline="\n") as out:
        for row in book.worksheets[0].iter_rows():
            for cell in row:
                value = cell.value
                if value is None or not hasattr(cell, "column"):
                    continue
                if isinstance(value, datetime.datetime):
                    kind, value = "d", (value.date() - DAY0).days
                elif isinstance(value, datetime.time):
                    kind, value = "t", value.hour * 3600 + value.minute * 60 + value.second
                else:
                    kind = "s"
                out.write(f"{cell.row - 1}\t{cell.column - 1}\t{kind}\t"
                          f"{int(bool(cell.font.b))}\t{cell.font.sz:g}\t{value}\n")
    book.close()


class ServerClub:
    """The same demo club (same seed) on a private PostgreSQL server, started for the run
    with scripts/pg-test-server and stopped at the end."""

    def __init__(self, build, work, members, visits):
        self.build = build
        # A folder of its own under /tmp: the server runs as the postgres user, who may
        # not enter the work directory.
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="vitalstep-pg-"))
        started = subprocess.run([BENCH.parent / "scripts" / "pg-test-server", "start",
                                  self.folder], capture_output=True, text=True)
        if started.returncode != 0:
            sys.exit("the PostgreSQL server did not start:\n" + started.stderr)
        values = dict(item.split("=", 1) for item in started.stdout.split()[1:])
        self.host, self.port = values["VITALSTEP_TEST_PGHOST"], values["VITALSTEP_TEST_PGPORT"]
        self.user = values["VITALSTEP_TEST_PGUSER"]
        self.psql = ["psql", "-X", "-q", "-h", self.host, "-p", self.port, "-U", self.user]
        subprocess.run(self.psql + ["-d", "postgres", "-c", "CREATE DATABASE club"], check=True)
        self.env = {name: value for name, value in os.environ.items()
                    if name != "QT_QPA_PLATFORM"}
        self.env["TARVELLO_ENGINE_CFG"] = str(work / "server-engine.cfg")
        conninfo = f"host={self.host} port={self.port} user={self.user} dbname=club"
        run([build / "cli" / "clubdb", "demo", work / "server-club", "--server", conninfo,
             "--members", str(members), "--visits", str(visits), "--seed", "1"], env=self.env)
        run([build / "cli" / "clubdb", "workstation", "BENCH"], env=self.env)

    def stop(self):
        subprocess.run([BENCH.parent / "scripts" / "pg-test-server", "stop", self.folder],
                       check=False)


class Club:
    """The demo club, its day-by-day counts of report visits, and the ranges."""

    def __init__(self, build, work, members, visits):
        self.build = build
        self.work = work
        # The commands run as a user would start them: with the Qt platform they choose
        # themselves when none is set.
        self.env = {name: value for name, value in os.environ.items()
                    if name != "QT_QPA_PLATFORM"}
        self.env["TARVELLO_ENGINE_CFG"] = str(work / "engine.cfg")
        self.data = work / "club" / "Data"
        run([build / "cli" / "clubdb", "demo", work / "club", "--members", str(members),
             "--visits", str(visits), "--seed", "1"], env=self.env)
        run([build / "cli" / "clubdb", "workstation", "BENCH"], env=self.env)
        db = sqlite3.connect(f"file:{self.data / 'ckusage.db'}?mode=ro", uri=True)
        db.execute(f"ATTACH 'file:{self.data / 'lead.db'}?mode=ro' AS lead")
        # The report's visits: enrolled members, from the from-date at 00:00:00 up to
        # the to-date at 00:00:00.
        self.days, self.midnights = {}, {}
        for day, count, midnight in db.execute(
                "SELECT CAST(c.Timestamp AS INTEGER), count(*), "
                "sum(c.Timestamp = CAST(c.Timestamp AS INTEGER)) "
                "FROM ckusage c JOIN lead.lead l ON c.leadid = l.leadno "
                "WHERE l.fitnessenrolled = 1 GROUP BY 1"):
            self.days[day] = count
            self.midnights[day] = midnight
        db.close()
        self.first_day = min(self.days)
        self.last_day = max(self.days)

    def visits(self, first, last):
        return sum(self.days.get(d, 0) for d in range(first, last)) + self.midnights.get(last, 0)

    def range_for(self, wanted):
        """From a month into the data, the shortest range with at least `wanted` visits."""
        first = self.first_day + 30
        last = first
        while self.visits(first, last) < wanted and last < self.last_day:
            last += 1
        return first, last

    def last_month(self):
        today = datetime.date.today()
        first = (today.replace(day=1) - datetime.timedelta(days=1)).replace(day=1)
        last = today.replace(day=1) - datetime.timedelta(days=1)
        return day_number(first), day_number(last)

    def one_page(self):
        """A range of one day's midnight visits: a report of one page."""
        for day in sorted(self.midnights):
            if day > self.first_day + 30 and 0 < self.midnights[day] <= 40:
                return day, day
        sys.exit("no day with a one-page report found")


class Job:
    def __init__(self, name, fmt, first, last, visits, peer=None, goal=None):
        self.name, self.format = name, fmt
        self.runs = 0
        self.first, self.last, self.visits = first, last, visits
        self.peer, self.goal = peer, goal
        self.club = None  # the club the job runs on; None for the file club
        self.ours, self.theirs, self.one_page = [], [], []
        self.pages = None
        self.hashes = set()


def dates(job):
    return ["--from", us_date(job.first), "--to", us_date(job.last)]


def report_command(club, job, out):
    if job.format == "query":  # the report query alone, every row fetched
        return [club.build / "bench" / "query_bench", *dates(job)]
    return [club.build / "cli" / "vitalstep-report", *dates(job), "--format", job.format,
            "-o", out]


# The month's report query as the engine sends it to a server, for psql to run.
SERVER_QUERY = (
    'SELECT l.memberno, l.blue, l.firstname, l.lastname, c."Timestamp" '
    'FROM ckusage c JOIN lead l ON c.leadid = l.leadno '
    'AND c."Timestamp" >= {first} AND c."Timestamp" <= {last} WHERE l.fitnessenrolled '
    'ORDER BY l.memberno COLLATE "C", l.blue COLLATE "C", l.firstname COLLATE "C", '
    'l.lastname COLLATE "C", c."Timestamp"')


def fresh_directory(path):
    shutil.rmtree(path, ignore_errors=True)
    path.mkdir(parents=True)
    return path


class Bench:
    def __init__(self, args):
        self.args = args
        self.build = pathlib.Path(args.build).resolve()
        self.work = pathlib.Path(args.work or tempfile.mkdtemp(prefix="vitalstep-bench-"))
        self.work.mkdir(parents=True, exist_ok=True)
        self.notes = []

    # Our side: the output file, or the directory of page files for htm, css2 and jpg.
    def our_output(self, job, tag="ours"):
        directory = self.work / (f"{tag}-{job.format}-{job.first}-{job.last}"
                                 f"{'-server' if job.club else ''}")
        if job.format in ("htm", "css2", "jpg"):
            fresh_directory(directory)
        else:
            directory.mkdir(exist_ok=True)
        extension = {"css2": "htm", "query": "out"}.get(job.format, job.format)
        return directory, directory / f"report.{extension}"

    def run_ours(self, job, tag="ours"):
        directory, out = self.our_output(job, tag)
        club = job.club or self.club
        stdout = out if job.format == "query" else self.work / "ours.out"
        measurement = run(report_command(self.club, job, out), env=club.env, stdout=stdout)
        target = directory if job.format in ("htm", "css2", "jpg") else out
        return measurement, target

    def setup(self):
        print(f"Making the demo club ({self.args.members:,} members, "
              f"{self.args.visits:,} check-ins) in {self.work} ...", flush=True)
        self.club = club = Club(self.build, self.work, self.args.members, self.args.visits)
        one = club.one_page()
        month = club.last_month()
        large = club.range_for(LARGE_VISITS)
        lotus = club.range_for(LOTUS_VISITS)
        xls = club.range_for(XLS_VISITS)
        small = club.range_for(SMALL_MONTH_VISITS)
        jpeg = club.range_for(JPEG_PAGES * VISITS_PER_PAGE - 20)
        count = club.visits
        server_jobs = []
        if self.args.server:
            print("Making the same club on a private PostgreSQL server ...", flush=True)
            self.server = ServerClub(self.build, self.work, self.args.members, self.args.visits)
            server_jobs = [Job("month query, server", "query", *month, count(*month), "psql", 1.2),
                           Job("text export, server", "txt", *month, count(*month), "psql", 1.2)]
            for job in server_jobs:
                job.club = self.server
        self.jobs = [] if self.args.server_only else [
            Job("text export, one month", "txt", *month, count(*month), "sqlite3", 1.2),
            Job("text, small month", "txt", *small, count(*small), "sqlite3", 1.2),
            Job("PDF", "pdf", *large, count(*large), "reportlab", 10),
            Job("Excel (XLS)", "xls", *xls, count(*xls), "xlwt", 10),
            Job("HTML pages", "htm", *large, count(*large)),
            Job("CSS2 pages", "css2", *large, count(*large)),
            Job("RTF", "rtf", *large, count(*large)),
            Job("Lotus (WK1)", "wk1", *lotus, count(*lotus)),
            Job("Quattro (WQ1)", "wq1", *lotus, count(*lotus)),
            Job("JPEG pages", "jpg", *jpeg, count(*jpeg), "cjpeg", 1.5),
            Job("Excel Workbook (XLSX)", "xlsx", *large, count(*large), "xlsxwriter", 10),
        ]
        self.jobs += server_jobs
        if self.args.only:
            unknown = set(self.args.only) - {job.name for job in self.jobs}
            if unknown:
                sys.exit(f"--only: no job {', '.join(sorted(unknown))}; the jobs are: "
                         + ", ".join(job.name for job in self.jobs))
            self.jobs = [job for job in self.jobs if job.name in self.args.only]
        self.one_page_range = one
        for job in self.jobs:
            print(f"  {job.name:24} {' '.join(dates(job))}: {job.visits:,} visits")
        print(f"  one-page report          --from {us_date(one[0])} --to {us_date(one[1])}: "
              f"{count(*one)} visits")

    # The peers' inputs, made once, and a check that each peer does the same job.
    def prepare_peers(self):
        print("Preparing the peers' inputs and checking that they do the same job ...",
              flush=True)
        layout = self.build / "bench" / "report_layout"
        for job in self.jobs:
            measurement, target = self.run_ours(job, "check")
            stdout = "" if job.format == "query" else (self.work / "ours.out").read_text()
            job.pages = int(stdout.split(" on ")[1].split()[0]) if " on " in stdout else None
            if job.peer == "sqlite3":
                job.peer_command = (
                    ["sqlite3", "-readonly",
                     "-cmd", f"ATTACH 'file:{self.club.data / 'lead.db'}?mode=ro' AS lead",
                     "-cmd", f".parameter set :from_day {job.first}",
                     "-cmd", f".parameter set :to_day {job.last}",
                     self.club.data / "ckusage.db"],
                    PEERS / "usage-export.sql", self.work / "peer.csv")
                self.run_peer(job)
                self.check_usage_export(target, self.work / "peer.csv")
            elif job.peer == "psql":
                query = SERVER_QUERY.format(first=job.first, last=job.last)
                job.peer_command = (self.server.psql + ["-d", "club", "-c",
                                                        f"\\copy ({query}) to stdout with csv"],
                                    None, self.work / "peer.csv")
                self.run_peer(job)
                self.check_server_rows(job, target, self.work / "peer.csv")
            elif job.peer == "reportlab":
                texts = self.work / "texts.tsv"
                run([layout, *dates(job), "--texts", texts], env=self.club.env)
                job.peer_command = (["/usr/bin/python3", PEERS / "reportlab-pdf.py", texts,
                                     self.work / "peer.pdf"], None, None)
                self.run_peer(job)
                self.check_pdf(target, texts)
            elif job.peer == "xlwt":
                cells = self.work / "cells.tsv"
                run([layout, *dates(job), "--cells", cells], env=self.club.env)
                job.peer_command = (["/usr/bin/python3", PEERS / "xlwt-xls.py", cells,
                                     self.work / "peer.xls"], None, None)
                self.run_peer(job)
                self.check_xls(target, cells)
            elif job.peer == "xlsxwriter":
                cells = self.work / "sheet.tsv"
                dump_workbook_cells(target, cells)
                job.peer_command = (["/usr/bin/python3", PEERS / "xlsxwriter-xlsx.py", cells,
                                     self.work / "peer.xlsx"], None, None)
                self.run_peer(job)
                self.check_xlsx(cells, self.work / "peer.xlsx")
            elif job.peer == "cjpeg":
                pixmaps = fresh_directory(self.work / "ppm")
                run([layout, *dates(job), "--ppm", pixmaps], env=self.club.env)
                job.peer_out = self.work / "peer-jpg"
                job.peer_command = (["bash", PEERS / "cjpeg-pages.sh", pixmaps, job.peer_out],
                                    None, None)
                self.run_peer(job)
                self.check_jpeg(target, job.peer_out)

    def run_peer(self, job):
        command, stdin, stdout = job.peer_command
        if job.peer == "cjpeg":
            fresh_directory(job.peer_out)
        return run(command, stdin=stdin, stdout=stdout, env=self.club.env)

    def check_usage_export(self, ours, theirs):
        with open(ours, encoding="cp1252", newline="") as f:
            our_rows = sorted(f.read().splitlines())
        with open(theirs, encoding="utf-8", newline="") as f:
            their_rows = sorted(",".join('"' + v.replace('"', '""') + '"' for v in row)
                                for row in csv.reader(f))
        if our_rows != their_rows:
            sys.exit("the text export and the sqlite3 shell wrote different rows")
        print(f"  text export: the same {len(our_rows):,} rows as the sqlite3 shell")

    def check_server_rows(self, job, ours, theirs):
        with open(theirs, encoding="utf-8", newline="") as f:
            their_rows = sum(1 for _ in csv.reader(f))
        data = pathlib.Path(ours).read_bytes()
        our_rows = int(data.split()[1]) if job.format == "query" else data.count(b"\r\n")
        if our_rows != their_rows or our_rows != job.visits:
            sys.exit(f"{job.name}: {our_rows} rows, psql {their_rows}, expected {job.visits}")
        print(f"  {job.name}: the same {our_rows:,} rows as psql")

    def check_pdf(self, ours, texts):
        data = pathlib.Path(ours).read_bytes()
        with open(texts, encoding="utf-8") as f:
            kinds = [line.split("\t", 1)[0] for line in f]
        pages, shown = kinds.count("page"), kinds.count("text")
        if data.count(b"/Type /Page ") != pages or data.count(b") Tj") != shown:
            sys.exit("the PDF and the texts given to ReportLab differ in pages or texts")
        print(f"  PDF: ReportLab draws the same {shown:,} texts on {pages:,} pages")

    def check_xls(self, ours, cells):
        data = pathlib.Path(ours).read_bytes()
        labels, at = 0, 0
        while at + 4 <= len(data):
            kind = data[at] | data[at + 1] << 8
            length = data[at + 2] | data[at + 3] << 8
            labels += kind == 0x0204
            at += 4 + length
        with open(cells, encoding="utf-8") as f:
            given = sum(1 for _ in f)
        if labels != given:
            sys.exit(f"the Excel file has {labels} cells, xlwt was given {given}")
        print(f"  XLS: xlwt writes the same {labels:,} cells")

    def check_xlsx(self, cells, theirs):
        peer_cells = self.work / "peer-sheet.tsv"
        dump_workbook_cells(theirs, peer_cells)
        if cells.read_bytes() != peer_cells.read_bytes():
            sys.exit("the workbooks of vitalstep-report and XlsxWriter hold different cells")
        with open(cells, encoding="utf-8") as f:
            count = sum(1 for _ in f)
        print(f"  XLSX: XlsxWriter writes the same {count:,} cells")

    def check_jpeg(self, ours, theirs):
        ours_files = sorted(pathlib.Path(ours).glob("IMG*.jpg"))
        same = all((pathlib.Path(theirs) / f.name).read_bytes() == f.read_bytes()
                   for f in ours_files)
        if not same or len(ours_files) != len(list(pathlib.Path(theirs).glob("*.jpg"))):
            self.notes.append("cjpeg's JPEG files differ from ours (another libjpeg?)")
        print(f"  JPEG: cjpeg compresses the same {len(ours_files)} page images"
              + (", byte for byte the same files as ours" if same else " (files differ)"))

    def measure(self):
        runs = self.args.runs
        print(f"Timing: a warm-up, then {runs} runs of each, interleaved ({3 * runs} for jobs "
              "under 0.3 s, which the machine's other work disturbs most) ...", flush=True)
        for job in self.jobs:
            warm = self.run_ours(job)[0]
            if job.peer:
                warm = max(warm, self.run_peer(job), key=lambda m: m.wall)
            job.runs = runs * 3 if warm.wall < 0.3 else runs
            for _ in range(job.runs):
                measurement, target = self.run_ours(job)
                job.ours.append(measurement)
                job.hashes.add(output_hash(target))
                if job.peer:
                    job.theirs.append(self.run_peer(job))
            one = Job(job.name, job.format, *self.one_page_range, 0)
            for _ in range(3):
                job.one_page.append(self.run_ours(one, "one")[0])
            print(f"  {job.name} done", flush=True)

    def compare_with_reference(self):
        reference_file = self.build / "bench" / "sidebyside-reference.json"
        current = {
            "date": datetime.date.today().isoformat(),
            "club": [self.args.members, self.args.visits],
            "outputs": {f"{job.format} {' '.join(dates(job))}": sorted(job.hashes)[0]
                        for job in self.jobs},
        }
        for job in self.jobs:
            if len(job.hashes) != 1:
                self.notes.append(f"{job.name}: the output changed from run to run!")
        if self.args.server_only:  # a reference of every export is made by a whole run
            return "outputs not compared (--server-only)"
        reference = None
        if reference_file.exists() and not self.args.new_reference:
            reference = json.loads(reference_file.read_text())
        if reference and reference["date"] == current["date"] and \
                reference["club"] == current["club"]:
            changed = [key for key, value in current["outputs"].items()
                       if reference["outputs"].get(key, value) != value]
            if changed:
                return "OUTPUT CHANGED against the reference of " + reference["made"] + \
                    ": " + ", ".join(changed)
            return f"outputs identical to the reference of {reference['made']} ({reference_file})"
        if self.args.only:
            return "no reference of today to compare with; a partial run records none"
        current["made"] = time.strftime("%Y-%m-%d %H:%M:%S")
        reference_file.write_text(json.dumps(current, indent=1) + "\n")
        return f"outputs recorded as the reference for today ({reference_file})"

    def table(self, load_before, load_after):
        med = lambda values: statistics.median(values)
        lines = []
        now = time.strftime("%Y-%m-%d %H:%M %Z")
        lines.append(f"bench/run, {now}, {os.cpu_count()} cores, load average "
                     f"{load_before[0]:.2f} before and {load_after[0]:.2f} after; "
                     f"{self.args.members:,} members, {self.args.visits:,} check-ins; "
                     f"medians of {self.args.runs} runs ({3 * self.args.runs} under 0.3 s) "
                     "after a warm-up, whole processes")
        lines.append("")
        header = (f"{'job':22} {'visits':>7} {'pages':>5} {'cpu ms':>6} {'wall':>6} "
                  f"{'visits/s':>9} {'MiB':>4} {'1-page':>6} {'memory':>6}  "
                  f"{'peer':9} {'cpu ms':>6} {'wall':>6} {'MiB':>4} {'ratio':>5} {'wall':>5}  goal")
        lines.append(header)
        lines.append("-" * len(header))
        verdicts = []
        pdf_rate = None
        for job in self.jobs:
            wall = med(m.wall for m in job.ours)
            cpu = med(m.cpu for m in job.ours)
            rss = med(m.rss_kb for m in job.ours) / 1024
            one = med(m.rss_kb for m in job.one_page) / 1024
            budget = 1.5 * one + 20
            memory_ok = rss <= budget
            rate = job.visits / cpu
            if job.format == "pdf":
                pdf_rate = rate
            verdicts.append((f"{job.name}: peak memory {rss:.0f} MiB, at most {budget:.0f} "
                             f"(1.5 x {one:.0f} + 20)", memory_ok, rss / budget))
            row = (f"{job.name:22} {job.visits:>7,} {job.pages or '':>5} {cpu * 1000:>6.0f} "
                   f"{wall * 1000:>6.0f} {rate:>9,.0f} {rss:>4.0f} {one:>6.0f} "
                   f"{'ok' if memory_ok else 'OVER':>6}  ")
            if job.peer:
                peer_wall = med(m.wall for m in job.theirs)
                peer_cpu = med(m.cpu for m in job.theirs)
                peer_rss = med(m.rss_kb for m in job.theirs) / 1024
                if job.goal >= 10:  # "at least N times faster"
                    ratio, wall_ratio = peer_cpu / cpu, peer_wall / wall
                    met = ratio >= job.goal
                    goal = f">= {job.goal}x faster"
                    verdicts.append((f"{job.name}: {ratio:.2f}x faster than {job.peer}, goal "
                                     f"{job.goal}x", met, ratio / job.goal))
                else:  # "at most N times the peer's time"
                    ratio, wall_ratio = cpu / peer_cpu, wall / peer_wall
                    met = ratio <= job.goal
                    goal = f"<= {job.goal}x peer"
                    verdicts.append((f"{job.name}: {ratio:.2f}x {job.peer}'s time, goal at "
                                     f"most {job.goal}x", met, ratio / job.goal))
                row += (f"{job.peer:9} {peer_cpu * 1000:>6.0f} {peer_wall * 1000:>6.0f} "
                        f"{peer_rss:>4.0f} {ratio:>5.2f} {wall_ratio:>5.2f}  {goal}"
                        f" {'met' if met else 'MISSED'}")
            else:
                row += f"{'':9} {'':>6} {'':>6} {'':>4} {'':>5} {'':>5}  >= PDF's visits/s"
            lines.append(row.rstrip())
        for job in self.jobs:
            if job.format in ("htm", "css2", "rtf", "wk1", "wq1") and pdf_rate:
                rate = job.visits / med(m.cpu for m in job.ours)
                verdicts.append((f"{job.name}: {rate:,.0f} visits/s, PDF {pdf_rate:,.0f}",
                                 rate >= pdf_rate, rate / pdf_rate))
        lines.append("")
        lines.append("Times are CPU time (user + system) and wall-clock time; the goals are "
                     "judged on CPU time, which")
        lines.append("other work on the machine disturbs far less. ratio: the peer's time over "
                     "ours where the goal is")
        lines.append("to be faster, ours over the peer's otherwise (wall: the same in wall-clock "
                     "time). memory: our peak")
        lines.append("against 1.5 x the same export of a one-page report + 20 MiB.")
        lines.append("")
        met = [v for v in verdicts if v[1]]
        missed = [v for v in verdicts if not v[1]]
        lines.append(f"Goals met ({len(met)} of {len(verdicts)}):")
        lines += [f"  {text}" for text, _, _ in met]
        if missed:
            lines.append("Goals missed:")
            lines += [f"  {text} (at {share:.2f} of the goal)" for text, _, share in missed]
        return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build", help="the build directory")
    parser.add_argument("--runs", type=int, default=5, help="timed runs of each (default 5)")
    parser.add_argument("--members", type=int, default=5000)
    parser.add_argument("--visits", type=int, default=1_000_000)
    parser.add_argument("--work", help="keep the club and the outputs in this directory")
    parser.add_argument("--only", action="append", metavar="JOB",
                        help="time only this job (a name of the table's first column; "
                        "may be given more than once); the reference is then left alone")
    parser.add_argument("--server", action=argparse.BooleanOptionalAction, default=True,
                        help="also time the month query and the text export of the same "
                             "club on a private PostgreSQL server against psql (default on)")
    parser.add_argument("--server-only", action="store_true",
                        help="time only the server rows")
    parser.add_argument("--new-reference", action="store_true",
                        help="record today's outputs as the reference, whatever is there")
    args = parser.parse_args()
    bench = Bench(args)
    started = time.time()
    load_before = os.getloadavg()
    try:
        bench.setup()
        bench.prepare_peers()
        bench.measure()
        reference = bench.compare_with_reference()
        print()
        print(bench.table(load_before, os.getloadavg()))
        print()
        print(reference)
        for note in bench.notes:
            print("NOTE:", note)
        print(f"({time.time() - started:.0f} s in all)")
    finally:
        if getattr(bench, "server", None):
            bench.server.stop()
        if not args.work:
            shutil.rmtree(bench.work, ignore_errors=True)
    # Changed output bytes fail the run; missed goals are reported, not failed.
    unstable = any("changed from run to run" in note for note in bench.notes)
    return 1 if unstable or reference.startswith("OUTPUT CHANGED") else 0


if __name__ == "__main__":
    sys.exit(main())
