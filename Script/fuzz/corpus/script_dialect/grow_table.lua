t = {}
i = 1
while 1 do
  t[i] = strrep("x", 65536) .. i
  i = i + 1
end
