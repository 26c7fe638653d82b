f, e = loadstring(strchar(27) .. "Lua" .. strchar(81, 0))
print(f, e)
print(dostring(strchar(27) .. "Lua"))
