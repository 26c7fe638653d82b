-- every a? may match or not: 2^60 ways to fail
x = strfind(strrep("a", 60), strrep("a?", 60) .. strrep("a", 60))
