-- A map script in the older dialect: victory after 100 ticks.
gTicks = 0
function register_functions()
  reg_func(OnTick)
  reg_func(OnCheck)
end
function new_game()
  request_event(OnTick, Events.TICK)
  request_events(OnCheck, Events.VICTORY_CONDITION_CHECK, Events.FIVE_TICKS)
end
function OnTick()
  gTicks = gTicks + 1
  local names = {n = 0}
  tinsert(names, "tick " .. gTicks)
  if getn(names) ~= 1 then print("wrong size") end
end
function OnCheck()
  local limit = 100
  local done = function() return gTicks > %limit end
  if done() then print(format("won after %d ticks", gTicks)) end
end
