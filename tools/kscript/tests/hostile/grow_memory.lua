s = strrep("x", 65536)
t = {}
i = 1
while 1 do
  t[i] = s .. i
  i = i + 1
end
