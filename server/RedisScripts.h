#pragma once
// The Lua scripts of the Redis room store, one per change (see RedisRoomStore.h
// for the keys). Each is run whole by Redis, so nodes never see half a change.
// Times are milliseconds of the wall clock; members are 'h' (host) and 'g' (guest).
namespace zserver::redisscripts {

// Shared by every script.
inline constexpr const char* kPrelude = R"lua(
local P = 'zorm:'
local function rk(code) return P .. 'room:' .. code end
local function sk(code, r) return P .. 's:' .. code .. ':' .. r end
local function other(r) if r == 'h' then return 'g' end return 'h' end
local function f(code, field) return redis.call('HGET', rk(code), field) end
-- Tells the member's node, if the member is attached to one.
local function tell(code, r, kind, arg)
  if f(code, r .. 'present') ~= '1' then return end
  redis.call('PUBLISH', P .. 'n:' .. f(code, r .. 'node'),
             kind .. '|' .. code .. '|' .. r .. '|' .. f(code, r .. 'lid') .. '|' .. (arg or ''))
end
local function touch(code, ttl)
  redis.call('PEXPIRE', rk(code), ttl)
  for _, r in ipairs({'h', 'g'}) do
    redis.call('PEXPIRE', sk(code, r), ttl)
    local t = f(code, r .. 'tok')
    if t then redis.call('PEXPIRE', P .. 't:' .. t, ttl) end
  end
end
local function live()
  return tonumber(redis.call('GET', P .. 'waiting') or '0') + tonumber(redis.call('GET', P .. 'playing') or '0')
end
local function free(code)
  return redis.call('EXISTS', rk(code)) == 0 and redis.call('EXISTS', P .. 'x:' .. code) == 0
end
local function take(code, r, name, tok, deadline, ttl)
  redis.call('HSET', rk(code), r .. 'taken', '1', r .. 'name', name, r .. 'tok', tok, r .. 'present', '0',
             r .. 'attached', '0', r .. 'deadline', deadline, r .. 'last', '0', r .. 'bytes', '0')
  redis.call('SET', P .. 't:' .. tok, code .. '|' .. r, 'PX', ttl)
  redis.call('ZADD', P .. 'deadlines', deadline, code .. '|' .. r)
end
local function open(code, name, tok, now, away, lifetime, ttl)
  redis.call('HSET', rk(code), 'ended', '0', 'created', now, 'gtaken', '0')
  take(code, 'h', name, tok, now + away, ttl)
  redis.call('ZADD', P .. 'deadlines', now + lifetime, code .. '|c')
  redis.call('INCR', P .. 'waiting')
end
local function joined(code)
  redis.call('ZREM', P .. 'deadlines', code .. '|c')
  redis.call('DECR', P .. 'waiting')
  redis.call('INCR', P .. 'playing')
end
local function away(code, r, deadline)
  redis.call('SREM', P .. 'nm:' .. f(code, r .. 'node'), code .. '|' .. r)
  redis.call('HSET', rk(code), r .. 'present', '0', r .. 'deadline', deadline)
  redis.call('ZADD', P .. 'deadlines', deadline, code .. '|' .. r)
  local p = other(r)
  if f(code, p .. 'taken') == '1' then tell(code, p, 'A', deadline) end
end
local function finish(code, reason, quiet, kept)
  if f(code, 'ended') ~= '0' then return end
  redis.call('HSET', rk(code), 'ended', '1')
  if f(code, 'gtaken') == '1' then
    redis.call('DECR', P .. 'playing')
  else
    redis.call('DECR', P .. 'waiting')
    redis.call('SET', P .. 'x:' .. code, '1', 'PX', 2 * kept)
  end
  redis.call('ZREM', P .. 'deadlines', code .. '|h', code .. '|g', code .. '|c')
  for _, r in ipairs({'h', 'g'}) do
    if f(code, r .. 'taken') == '1' and r ~= quiet then tell(code, r, 'G', reason) end
    local node = f(code, r .. 'node')
    if node then redis.call('SREM', P .. 'nm:' .. node, code .. '|' .. r) end
  end
  touch(code, kept)
end
)lua";

// code, host name, token digest, now, away, code lifetime, ttl, max rooms
inline constexpr const char* kCreate = R"lua(
if live() >= tonumber(ARGV[8]) then return 'full' end
if not free(ARGV[1]) then return 'taken' end
open(ARGV[1], ARGV[2], ARGV[3], tonumber(ARGV[4]), tonumber(ARGV[5]), tonumber(ARGV[6]), tonumber(ARGV[7]))
touch(ARGV[1], tonumber(ARGV[7]))
return 'ok'
)lua";

// code, guest name, token digest, now, away, ttl
inline constexpr const char* kJoin = R"lua(
local code = ARGV[1]
if redis.call('EXISTS', rk(code)) == 0 then
  if redis.call('EXISTS', P .. 'x:' .. code) == 1 then return {'expired'} end
  return {'unknown'}
end
if f(code, 'gtaken') == '1' then return {'full'} end
if f(code, 'ended') ~= '0' then return {'expired'} end
take(code, 'g', ARGV[2], ARGV[3], tonumber(ARGV[4]) + tonumber(ARGV[5]), tonumber(ARGV[6]))
joined(code)
tell(code, 'h', 'J', ARGV[2])
touch(code, tonumber(ARGV[6]))
return {'ok', f(code, 'hname')}
)lua";

// node, queue id, name, now, away, code lifetime, ttl, max rooms, code,
// host token digest, guest token digest, host token (hex, for the waiting node)
inline constexpr const char* kQueue = R"lua(
local q = P .. 'queue'
while true do
  local w = redis.call('LINDEX', q, 0)
  if not w then
    redis.call('RPUSH', q, ARGV[1] .. '|' .. ARGV[2] .. '|' .. ARGV[3])
    return {'queued'}
  end
  local node, qid, name = string.match(w, '^([^|]*)|([^|]*)|(.*)$')
  if redis.call('EXISTS', P .. 'alive:' .. node) == 1 then
    if live() >= tonumber(ARGV[8]) then return {'full'} end
    local code = ARGV[9]
    if not free(code) then return {'taken'} end
    redis.call('LPOP', q)
    local now, awayMs, ttl = tonumber(ARGV[4]), tonumber(ARGV[5]), tonumber(ARGV[7])
    open(code, name, ARGV[10], now, awayMs, tonumber(ARGV[6]), ttl)
    take(code, 'g', ARGV[3], ARGV[11], now + awayMs, ttl)
    joined(code)
    touch(code, ttl)
    redis.call('PUBLISH', P .. 'n:' .. node, 'Q|' .. code .. '|h|' .. qid .. '|' .. ARGV[12] .. '|' .. ARGV[3])
    return {'paired', name}
  end
  redis.call('LPOP', q)  -- its node is gone
end
)lua";

// token digest
inline constexpr const char* kResume = R"lua(
local m = redis.call('GET', P .. 't:' .. ARGV[1])
if not m then return {'badtoken'} end
local code, r = string.match(m, '^(.*)|(.)$')
if f(code, 'ended') ~= '0' then return {'ended'} end
local p = other(r)
local res = {'ok', code, r, f(code, r .. 'last'), '', '0', '0'}
if f(code, p .. 'taken') == '1' then
  res[5] = f(code, p .. 'name')
  local isAway = f(code, p .. 'present') ~= '1' and f(code, p .. 'attached') == '1'
  if isAway then res[6] = '2' else res[6] = '1' end
  res[7] = f(code, p .. 'deadline')
end
return res
)lua";

// code, member, node, listener, ttl
inline constexpr const char* kAttach = R"lua(
local code, r = ARGV[1], ARGV[2]
if f(code, 'ended') ~= '0' then return 'ended' end
if f(code, r .. 'present') == '1' then
  tell(code, r, 'R', '')
  redis.call('SREM', P .. 'nm:' .. f(code, r .. 'node'), code .. '|' .. r)
end
local wasAway = f(code, r .. 'attached') == '1' and f(code, r .. 'present') ~= '1'
redis.call('HSET', rk(code), r .. 'present', '1', r .. 'attached', '1', r .. 'node', ARGV[3], r .. 'lid', ARGV[4])
redis.call('ZREM', P .. 'deadlines', code .. '|' .. r)
redis.call('SADD', P .. 'nm:' .. ARGV[3], code .. '|' .. r)
local p = other(r)
if wasAway and f(code, p .. 'taken') == '1' then tell(code, p, 'B', '') end
touch(code, tonumber(ARGV[5]))
return 'ok'
)lua";

// code, member, listener, deadline
inline constexpr const char* kDetach = R"lua(
local code, r = ARGV[1], ARGV[2]
if f(code, 'ended') ~= '0' then return 0 end
if f(code, r .. 'present') ~= '1' or f(code, r .. 'lid') ~= ARGV[3] then return 0 end
away(code, r, ARGV[4])
return 1
)lua";

// code, member, reason, kept
inline constexpr const char* kLeave = R"lua(
finish(ARGV[1], ARGV[3], ARGV[2], tonumber(ARGV[4]))
return 1
)lua";

// code, member, seq, payload, received (µs), max entries, max bytes, ttl, kept, overflow reason
inline constexpr const char* kAppend = R"lua(
local code, r = ARGV[1], ARGV[2]
if f(code, 'ended') ~= '0' then return {'ended', 0} end
local last = tonumber(f(code, r .. 'last'))
local p = other(r)
if f(code, p .. 'taken') ~= '1' then return {'nopartner', last} end
local seq = tonumber(ARGV[3])
if seq <= last then return {'ok', last} end
if seq ~= last + 1 then return {'gap', last} end
local s = sk(code, p)
local bytes = tonumber(f(code, p .. 'bytes'))
if redis.call('XLEN', s) >= tonumber(ARGV[6]) or bytes + string.len(ARGV[4]) > tonumber(ARGV[7]) then
  finish(code, ARGV[10], nil, tonumber(ARGV[9]))
  return {'overflow', last}
end
redis.call('XADD', s, '0-' .. ARGV[3], 'p', ARGV[4], 't', ARGV[5])
redis.call('HINCRBY', rk(code), p .. 'bytes', string.len(ARGV[4]))
redis.call('HSET', rk(code), r .. 'last', ARGV[3])
tell(code, p, 'E', '')
touch(code, tonumber(ARGV[8]))
return {'ok', seq}
)lua";

// code, member, after, max
inline constexpr const char* kRead = R"lua(
if redis.call('EXISTS', rk(ARGV[1])) == 0 then return 'ended' end
return redis.call('XRANGE', sk(ARGV[1], ARGV[2]), '0-' .. (tonumber(ARGV[3]) + 1), '+', 'COUNT', ARGV[4])
)lua";

// code, member, up to
inline constexpr const char* kAcknowledge = R"lua(
if redis.call('EXISTS', rk(ARGV[1])) == 0 then return 0 end
local s = sk(ARGV[1], ARGV[2])
local gone = redis.call('XRANGE', s, '-', '0-' .. ARGV[3])
if #gone == 0 then return 0 end
local n = 0
for _, e in ipairs(gone) do n = n + string.len(e[2][2]) end
redis.call('XTRIM', s, 'MINID', '0-' .. (tonumber(ARGV[3]) + 1))
redis.call('HINCRBY', rk(ARGV[1]), ARGV[2] .. 'bytes', -n)
return #gone
)lua";

// node, now, away, kept, heartbeat, timed-out reason
// The node's heartbeat; members of nodes whose heartbeat stopped become away;
// what ran out of time ends. Answers the rooms waiting, playing, and the queue's length.
inline constexpr const char* kSweep = R"lua(
local now = tonumber(ARGV[2])
redis.call('SET', P .. 'alive:' .. ARGV[1], '1', 'PX', ARGV[5])
redis.call('SADD', P .. 'nodes', ARGV[1])
for _, n in ipairs(redis.call('SMEMBERS', P .. 'nodes')) do
  if redis.call('EXISTS', P .. 'alive:' .. n) == 0 then
    for _, m in ipairs(redis.call('SMEMBERS', P .. 'nm:' .. n)) do
      local code, r = string.match(m, '^(.*)|(.)$')
      if f(code, 'ended') == '0' and f(code, r .. 'present') == '1' and f(code, r .. 'node') == n then
        away(code, r, now + tonumber(ARGV[3]))
      end
    end
    redis.call('DEL', P .. 'nm:' .. n)
    redis.call('SREM', P .. 'nodes', n)
  end
end
for _, d in ipairs(redis.call('ZRANGEBYSCORE', P .. 'deadlines', '-inf', now, 'LIMIT', 0, 500)) do
  redis.call('ZREM', P .. 'deadlines', d)
  local code, x = string.match(d, '^(.*)|(.)$')
  if x == 'c' then
    finish(code, ARGV[6], nil, tonumber(ARGV[4]))
  elseif f(code, 'ended') == '0' and f(code, x .. 'present') ~= '1' then
    finish(code, ARGV[6], x, tonumber(ARGV[4]))
  end
end
return {tonumber(redis.call('GET', P .. 'waiting') or '0'), tonumber(redis.call('GET', P .. 'playing') or '0'),
        redis.call('LLEN', P .. 'queue')}
)lua";

}  // namespace zserver::redisscripts
