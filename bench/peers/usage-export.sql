-- The rows of the usage export as CSV, for the sqlite3 shell: the check-ins from :from_day
-- to :to_day (day counts since 12/30/1899) of the enrolled members, dates and times
-- formatted by SQLite. The member table is attached as lead by the caller.
.mode csv
SELECT l.memberno, l.blue, l.firstname, l.lastname,
       strftime('%m/%d/%Y', c.Timestamp + 2415018.5), strftime('%H:%M:%S', c.Timestamp + 2415018.5)
FROM ckusage c JOIN lead.lead l ON c.leadid = l.leadno
 AND c.Timestamp >= :from_day AND c.Timestamp <= :to_day
WHERE l.fitnessenrolled = 1
ORDER BY l.memberno;
