#pragma once
// The Lua scripts of the Redis room store, one per change (see RedisRoomStore.h
// for the keys). Each is run whole by Redis, so nodes never see half a change.
// Times are milliseconds of the wall clock; members are 'h' (host) and 'g' (guest).
// A relayed message costs one script for its sender (kAppend, which also tells
// the receiver's node, entry included) and one for its receiver's
// acknowledgement: both read the room's fields with one HMGET and renew the
// keys' time to live at most once a minute.
namespace zserver::redisscripts {

// Shared by every script.
inline constexpr const char* kPrelude = R"lua(
local P = 'zorm:'
-- An open room's keys outlive the time its state set gives it by this much, so
-- that the sweep still finds the room when it ends it.
local GRACE = 300000
local RENEW = 60000
local function rk(code) return P .. 'room:' .. code end
local function sk(code, r) return P .. 's:' .. code .. ':' .. r end
local function other(r) if r == 'h' then return 'g' end return 'h' end
local function f(code, field) return redis.call('HGET', rk(code), field) end
-- Tells the member's node, if the member is attached to one.
local function tell(code, r, kind, arg)
  local m = redis.call('HMGET', rk(code), r .. 'present', r .. 'node', r .. 'lid')
  if m[1] ~= '1' then return end
  redis.call('PUBLISH', P .. 'n:' .. m[2], kind .. '|' .. code .. '|' .. r .. '|' .. m[3] .. '|' .. (arg or ''))
end
local function expire(code, ttl)
  redis.call('PEXPIRE', rk(code), ttl)
  for _, r in ipairs({'h', 'g'}) do
    redis.call('PEXPIRE', sk(code, r), ttl)
    local t = f(code, r .. 'tok')
    if t then redis.call('PEXPIRE', P .. 't:' .. t, ttl) end
  end
end
-- An open room was used at `now`: it lives `keep` more, in the set of its state.
local function touch(code, now, keep)
  local set = P .. 'rooms:w'
  if f(code, 'gtaken') == '1' then set = P .. 'rooms:p' end
  redis.call('ZADD', set, now + keep, code)
  redis.call('HSET', rk(code), 'touched', now)
  expire(code, keep + GRACE)
end
local function live()
  return redis.call('ZCARD', P .. 'rooms:w') + redis.call('ZCARD', P .. 'rooms:p')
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
end
local function joined(code)
  redis.call('ZREM', P .. 'deadlines', code .. '|c')
  redis.call('ZREM', P .. 'rooms:w', code)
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
  redis.call('HSET', rk(code), 'ended', '1', 'reason', reason)
  redis.call('ZREM', P .. 'rooms:w', code)
  redis.call('ZREM', P .. 'rooms:p', code)
  if f(code, 'gtaken') ~= '1' then redis.call('SET', P .. 'x:' .. code, '1', 'PX', 2 * kept) end
  -- What an ended room kept for its members is no longer waiting for them.
  local left = redis.call('XLEN', sk(code, 'h')) + redis.call('XLEN', sk(code, 'g'))
  if left > 0 then redis.call('DECRBY', P .. 'backlog', left) end
  redis.call('ZREM', P .. 'deadlines', code .. '|h', code .. '|g', code .. '|c')
  for _, r in ipairs({'h', 'g'}) do
    if f(code, r .. 'taken') == '1' and r ~= quiet then tell(code, r, 'G', reason) end
    local node = f(code, r .. 'node')
    if node then redis.call('SREM', P .. 'nm:' .. node, code .. '|' .. r) end
  end
  expire(code, kept)
end
)lua";

// code, host name, token digest, now, away, code lifetime, keep, max rooms
inline constexpr const char* kCreate = R"lua(
if live() >= tonumber(ARGV[8]) then return 'full' end
if not free(ARGV[1]) then return 'taken' end
local now, keep = tonumber(ARGV[4]), tonumber(ARGV[7])
open(ARGV[1], ARGV[2], ARGV[3], now, tonumber(ARGV[5]), tonumber(ARGV[6]), keep + GRACE)
touch(ARGV[1], now, keep)
return 'ok'
)lua";

// code, guest name, token digest, now, away, keep
// A host not attached yet (its node has not reached Redis since it created the
// room) is told of its partner when it attaches: 'hjoined' says so.
inline constexpr const char* kJoin = R"lua(
local code = ARGV[1]
if redis.call('EXISTS', rk(code)) == 0 then
  if redis.call('EXISTS', P .. 'x:' .. code) == 1 then return {'expired'} end
  return {'unknown'}
end
if f(code, 'gtaken') == '1' then return {'full'} end
if f(code, 'ended') ~= '0' then return {'expired'} end
local now, keep = tonumber(ARGV[4]), tonumber(ARGV[6])
take(code, 'g', ARGV[2], ARGV[3], now + tonumber(ARGV[5]), keep + GRACE)
joined(code)
if f(code, 'hpresent') == '1' then tell(code, 'h', 'J', ARGV[2]) else redis.call('HSET', rk(code), 'hjoined', '1') end
touch(code, now, keep)
return {'ok', f(code, 'hname')}
)lua";

// node, queue id, name, now, away, code lifetime, keep, max rooms, code,
// host token digest, guest token digest, host token (hex, for the waiting node)
// A place the same player held already (it is queued again) is taken out
// first: a player is never paired with itself, nor queued twice.
inline constexpr const char* kQueue = R"lua(
local q = P .. 'queue'
redis.call('LREM', q, 0, ARGV[1] .. '|' .. ARGV[2] .. '|' .. ARGV[3])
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
    local now, awayMs, keep = tonumber(ARGV[4]), tonumber(ARGV[5]), tonumber(ARGV[7])
    open(code, name, ARGV[10], now, awayMs, tonumber(ARGV[6]), keep + GRACE)
    take(code, 'g', ARGV[3], ARGV[11], now + awayMs, keep + GRACE)
    joined(code)
    touch(code, now, keep)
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
-- The member learns its partner here: it need not be told again when it attaches.
redis.call('HDEL', rk(code), r .. 'joined')
local res = {'ok', code, r, f(code, r .. 'last'), '', '0', '0'}
if f(code, p .. 'taken') == '1' then
  res[5] = f(code, p .. 'name')
  local isAway = f(code, p .. 'present') ~= '1' and f(code, p .. 'attached') == '1'
  if isAway then res[6] = '2' else res[6] = '1' end
  res[7] = f(code, p .. 'deadline')
end
return res
)lua";

// code, member, node, listener, keep, now
// Answers 'ok' and the partner's name when the partner joined before this
// member's first attach, so that it is told now.
inline constexpr const char* kAttach = R"lua(
local code, r = ARGV[1], ARGV[2]
local p = other(r)
local h = redis.call('HMGET', rk(code), 'ended', r .. 'present', r .. 'attached', r .. 'node', r .. 'joined',
                     p .. 'name', p .. 'taken')
if h[1] ~= '0' then return {'ended'} end
if h[2] == '1' then
  tell(code, r, 'R', '')
  redis.call('SREM', P .. 'nm:' .. h[4], code .. '|' .. r)
end
local wasAway = h[3] == '1' and h[2] ~= '1'
redis.call('HSET', rk(code), r .. 'present', '1', r .. 'attached', '1', r .. 'node', ARGV[3], r .. 'lid', ARGV[4])
redis.call('ZREM', P .. 'deadlines', code .. '|' .. r)
redis.call('SADD', P .. 'nm:' .. ARGV[3], code .. '|' .. r)
if wasAway and h[7] == '1' then tell(code, p, 'B', '') end
local partner = ''
if h[5] == '1' then
  redis.call('HDEL', rk(code), r .. 'joined')
  partner = h[6]
end
touch(code, tonumber(ARGV[6]), tonumber(ARGV[5]))
return {'ok', partner}
)lua";

// code, member, node, listener, keep, now
// A member of a node that the others took for gone (its heartbeat stopped while
// it was blocked or cut from Redis) but whose connection is still there: it is
// present again, unless the room ended or the member attached elsewhere meanwhile.
inline constexpr const char* kReclaim = R"lua(
local code, r = ARGV[1], ARGV[2]
local h = redis.call('HMGET', rk(code), 'ended', r .. 'lid', r .. 'present', 'reason', other(r) .. 'taken')
if h[1] ~= '0' then return {'ended', h[4] or ''} end
if h[2] ~= ARGV[4] then return {'replaced'} end
redis.call('SADD', P .. 'nm:' .. ARGV[3], code .. '|' .. r)
if h[3] == '1' then return {'ok'} end
redis.call('HSET', rk(code), r .. 'present', '1', r .. 'node', ARGV[3])
redis.call('ZREM', P .. 'deadlines', code .. '|' .. r)
if h[5] == '1' then tell(code, other(r), 'B', '') end
touch(code, tonumber(ARGV[6]), tonumber(ARGV[5]))
return {'back'}
)lua";

// code, member, listener, deadline
inline constexpr const char* kDetach = R"lua(
local code, r = ARGV[1], ARGV[2]
local h = redis.call('HMGET', rk(code), 'ended', r .. 'present', r .. 'lid')
if h[1] ~= '0' then return 0 end
if h[2] ~= '1' or h[3] ~= ARGV[3] then return 0 end
away(code, r, ARGV[4])
return 1
)lua";

// code, member, reason, kept
inline constexpr const char* kLeave = R"lua(
finish(ARGV[1], ARGV[3], ARGV[2], tonumber(ARGV[4]))
return 1
)lua";

// code, member, seq, payload, received (µs), max entries, max bytes, keep, kept, overflow reason, now
// The receiver's node is told with the entry itself: E|CODE|MEMBER|LISTENER|SEQ|RECEIVED|PAYLOAD.
inline constexpr const char* kAppend = R"lua(
local code, r = ARGV[1], ARGV[2]
local p = other(r)
local h = redis.call('HMGET', rk(code), 'ended', r .. 'last', p .. 'taken', p .. 'bytes', p .. 'present',
                     p .. 'node', p .. 'lid', 'touched')
if h[1] ~= '0' then return {'ended', 0} end
local last = tonumber(h[2])
if h[3] ~= '1' then return {'nopartner', last} end
local seq = tonumber(ARGV[3])
if seq <= last then return {'ok', last} end
if seq ~= last + 1 then return {'gap', last} end
local s = sk(code, p)
local bytes = tonumber(h[4]) + string.len(ARGV[4])
if redis.call('XLEN', s) >= tonumber(ARGV[6]) or bytes > tonumber(ARGV[7]) then
  finish(code, ARGV[10], nil, tonumber(ARGV[9]))
  return {'overflow', last}
end
redis.call('XADD', s, '0-' .. ARGV[3], 'p', ARGV[4], 't', ARGV[5])
redis.call('HSET', rk(code), p .. 'bytes', bytes, r .. 'last', ARGV[3])
redis.call('INCR', P .. 'backlog')
if h[5] == '1' then
  redis.call('PUBLISH', P .. 'n:' .. h[6],
             'E|' .. code .. '|' .. p .. '|' .. h[7] .. '|' .. ARGV[3] .. '|' .. ARGV[5] .. '|' .. ARGV[4])
end
local now = tonumber(ARGV[11])
if now - tonumber(h[8] or '0') >= RENEW then touch(code, now, tonumber(ARGV[8])) end
return {'ok', seq}
)lua";

// code, member, after, max
inline constexpr const char* kRead = R"lua(
if redis.call('EXISTS', rk(ARGV[1])) == 0 then return 'ended' end
return redis.call('XRANGE', sk(ARGV[1], ARGV[2]), '0-' .. (tonumber(ARGV[3]) + 1), '+', 'COUNT', ARGV[4])
)lua";

// code, member, up to
inline constexpr const char* kAcknowledge = R"lua(
if f(ARGV[1], 'ended') ~= '0' then return 0 end
local s = sk(ARGV[1], ARGV[2])
local gone = redis.call('XRANGE', s, '-', '0-' .. ARGV[3])
if #gone == 0 then return 0 end
local n = 0
for _, e in ipairs(gone) do n = n + string.len(e[2][2]) end
redis.call('XTRIM', s, 'MINID', '0-' .. (tonumber(ARGV[3]) + 1))
redis.call('HINCRBY', rk(ARGV[1]), ARGV[2] .. 'bytes', -n)
redis.call('DECRBY', P .. 'backlog', #gone)
return #gone
)lua";

// node, now, away, kept, heartbeat, timed-out reason
// The node's heartbeat; members of nodes whose heartbeat stopped become away;
// what ran out of time ends, rooms nobody used for their whole keep included.
// Answers the rooms waiting, playing, the queue's length, the backlog, and
// whether the others still counted this node among the living (0: they took
// it for gone, and its members for away).
inline constexpr const char* kSweep = R"lua(
local now = tonumber(ARGV[2])
local known = redis.call('SISMEMBER', P .. 'nodes', ARGV[1])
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
for _, set in ipairs({P .. 'rooms:w', P .. 'rooms:p'}) do
  for _, code in ipairs(redis.call('ZRANGEBYSCORE', set, '-inf', now, 'LIMIT', 0, 500)) do
    redis.call('ZREM', set, code)
    if redis.call('EXISTS', rk(code)) == 1 then finish(code, ARGV[6], nil, tonumber(ARGV[4])) end
  end
end
return {redis.call('ZCARD', P .. 'rooms:w'), redis.call('ZCARD', P .. 'rooms:p'), redis.call('LLEN', P .. 'queue'),
        tonumber(redis.call('GET', P .. 'backlog') or '0'), known}
)lua";

}  // namespace zserver::redisscripts
