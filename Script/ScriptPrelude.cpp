// The prelude: the older dialect's globals, written for the interpreter
// and run before any script in every state.

#include "Script/ScriptDialect.h"

namespace
{
// Lua source in a raw string literal, so its quotes and backslashes reach the interpreter as
// written. The locals at its top capture the library functions as they are when it runs: the
// loadstring that dostring is to use must be in place before, and a script that later replaces a
// global such as next leaves these functions unchanged. A list's size lives in field n once that
// is written: {5, 6} has size 2 by its keys, tinsert of 7 stores t[3] and n = 3, and a plain t[4]
// = 8 afterwards leaves getn at 3.
constexpr const char PRELUDE[] = R"lua(
local type, next, rawget, rawset, error, select, unpack, pcall, setmetatable, getmetatable, loadstring, tostring =
      type, next, rawget, rawset, error, select, unpack, pcall, setmetatable, getmetatable, loadstring, tostring
local G = _G

-- The size of a list: its field n when that is a number, else its
-- largest positive whole key.
function getn(t)
  local n = rawget(t, "n")
  if type(n) == "number" then return n end
  local max = 0
  local k = next(t, nil)
  while k ~= nil do
    if type(k) == "number" and k > max and k % 1 == 0 then max = k end
    k = next(t, k)
  end
  return max
end
local getn = getn

function tinsert(t, ...)
  local n = getn(t)
  local position, value
  if select("#", ...) >= 2 then
    position, value = ...
  else
    position, value = n + 1, ...
  end
  rawset(t, "n", n + 1)
  local i = n
  while i >= position do
    rawset(t, i + 1, rawget(t, i))
    i = i - 1
  end
  rawset(t, position, value)
end

function tremove(t, position)
  local n = getn(t)
  if n <= 0 then return nil end
  position = position or n
  local value = rawget(t, position)
  local i = position
  while i < n do
    rawset(t, i, rawget(t, i + 1))
    i = i + 1
  end
  rawset(t, n, nil)
  rawset(t, "n", n - 1)
  return value
end

-- Calls f for every key and value until it returns something.
function foreach(t, f)
  local k, v = next(t, nil)
  while k ~= nil do
    local result = f(k, v)
    if result ~= nil then return result end
    k, v = next(t, k)
  end
end

function foreachi(t, f)
  local i, n = 1, getn(t)
  while i <= n do
    local result = f(i, t[i])
    if result ~= nil then return result end
    i = i + 1
  end
end

function foreachvar(f) return foreach(G, f) end
function nextvar(name) return next(G, name) end

local function pack(...) return { n = select("#", ...), ... } end

-- call(f, args [, mode]): "p" packs the results into a list, "x" gives
-- nil instead of an error.
function call(f, args, mode)
  local results
  if mode and string.find(mode, "x", 1, true) then
    results = pack(pcall(f, unpack(args, 1, getn(args))))
    if not results[1] then return nil end
    results = pack(unpack(results, 2, results.n))
  else
    results = pack(f(unpack(args, 1, getn(args))))
  end
  if mode and string.find(mode, "p", 1, true) then return results end
  return unpack(results, 1, results.n)
end

-- Runs a text (never a binary chunk); an error goes to _ERRORMESSAGE and
-- gives nil.
function dostring(text)
  if type(text) ~= "string" then error("dostring expects a text") end
  local f, message = loadstring(text)
  if not f then
    _ERRORMESSAGE(message)
    return nil
  end
  local results = pack(pcall(f))
  if not results[1] then
    _ERRORMESSAGE(tostring(results[2]))
    return nil
  end
  return unpack(results, 2, results.n)
end

strfind, strlen, strsub, strlower, strupper, strrep, strbyte, strchar, format, gsub =
  string.find, string.len, string.sub, string.lower, string.upper, string.rep,
  string.byte, string.char, string.format, string.gsub
ascii = string.byte
rawgettable = rawget
rawsettable = rawset
function rawgetglobal(name) return rawget(G, name) end
function rawsetglobal(name, value) return rawset(G, name, value) end
function getglobal(name) return G[name] end
function setglobal(name, value) G[name] = value end
sort = table.sort
_ALERT = print

-- Tag methods over metatables. A tag is a number; tagged tables share the
-- tag's metatable. "gettable" and "settable" act for absent keys only.
local metatables = {}
local tagOfMetatable = {}
local lastTag = 0
local TAG_NIL = -1
local EVENTS = {
  index = "__index", gettable = "__index", settable = "__newindex",
  add = "__add", sub = "__sub", mul = "__mul", div = "__div", unm = "__unm",
  lt = "__lt", concat = "__concat", ["function"] = "__call",
}

function newtag()
  lastTag = lastTag + 1
  local mt = {}
  setmetatable({}, mt)  -- guards mt
  metatables[lastTag] = mt
  tagOfMetatable[mt] = lastTag
  return lastTag
end

function settag(t, tag)
  local mt = metatables[tag]
  if type(t) ~= "table" or not mt then error("settag: a table and a tag from newtag expected") end
  setmetatable(t, mt)
  return t
end

function tag(v)
  if v == nil then return TAG_NIL end
  if type(v) == "table" then
    local mt = getmetatable(v)
    if mt and tagOfMetatable[mt] then return tagOfMetatable[mt] end
  end
  return 0
end

local globalHandler
local function setGlobalHandler(f)
  local old = globalHandler
  globalHandler = f
  local mt = getmetatable(G)
  if not mt then
    mt = {}
    setmetatable(G, mt)
  end
  if f then
    mt.__index = function(_, name) return f(name, nil) end
  else
    mt.__index = nil
  end
  return old
end

function settagmethod(tagNumber, event, f)
  if tagNumber == TAG_NIL and event == "getglobal" then return setGlobalHandler(f) end
  local mt = metatables[tagNumber]
  local field = EVENTS[event]
  if not mt or not field then
    error("settagmethod: tag method '" .. tostring(event) .. "' is not supported")
  end
  local old = rawget(mt, field)
  mt[field] = f
  return old
end

function gettagmethod(tagNumber, event)
  if tagNumber == TAG_NIL and event == "getglobal" then return globalHandler end
  local mt, field = metatables[tagNumber], EVENTS[event]
  if mt and field then return rawget(mt, field) end
  return nil
end

function copytagmethods(to, from)
  local target, source = metatables[to], metatables[from]
  if not target or not source then error("copytagmethods: tags from newtag expected") end
  local k, v = next(source, nil)
  while k ~= nil do
    target[k] = v
    k, v = next(source, k)
  end
  return to
end
)lua";
}  // namespace

// The text has static storage, so the pointer stays valid and the caller must not free it. Each
// run builds its own tag tables with lastTag at 0, so the first newtag in a state gives 1, and a
// tag number has meaning only in the state that made it. The events index and gettable share the
// __index field, so settagmethod with one replaces and returns the handler set with the other. The
// getglobal event is accepted only with the nil tag, -1, and acts through a metatable on _G.
const char* CScriptDialect::GetPrelude() { return PRELUDE; }
