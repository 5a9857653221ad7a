-- The weekly world list the leaderboard page reads: fifteen rows.
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
wrk.body = "table=useCorvalin&limit=15&order=ScoreWeek"
wrk.path = "/Quillomat/Kestrune/GetScoreQV.php"
