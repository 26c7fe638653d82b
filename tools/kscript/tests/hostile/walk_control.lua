-- Not hostile: the walk over Control must be one order in every process.
local walk = ""
local k, v = next(Control, nil)
while k do
  walk = walk .. k .. "=" .. v .. " "
  k, v = next(Control, k)
end
print(walk)
