-- A score post from one of 1000 players, each a little better than before.
local n = 0
request = function()
  n = n + 1
  local player = n % 1000
  local score = 1000 + (n % 40000)
  local body = "table=useCorvalin&idUser=bench-" .. player .. "&name=Runner" .. player ..
    "&avatar=Null&score=" .. score .. "&scoreWeek=" .. score .. "&country=DE&win=0&lose=0&fail=0"
  return wrk.format("POST", "/Quillomat/Kestrune/PostScoreQV.php",
    {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end
