function f() return %x end
--[[ c
$debug
s = [[a [[b]] c]]
in = 1 for = 2
