x = strfind(strrep("a", 60000), ".-.-.-.-b")
