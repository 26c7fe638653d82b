#pragma once
// The bundled 512 by 512 map's source and the same map at 1024 by 1024
// (every coordinate doubled), for the benchmarks that compare the two sizes.

#include <cstdio>
#include <string>

inline std::string Varied512Source()
{
    std::string text;
    std::FILE* f = std::fopen(KS_SOURCE_DIR "/data/Map/Varied512.txt", "rb");
    char buffer[4096];
    for (size_t n; f && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
        text.append(buffer, n);
    if (f)
        std::fclose(f);
    return text;
}

// The source scaled to twice its side: sizes, discs and rectangles doubled,
// comments dropped, every other line kept as it is.
inline std::string Doubled(const std::string& source)
{
    std::string out;
    size_t pos = 0;
    while (pos < source.size())
    {
        size_t end = source.find('\n', pos);
        if (end == std::string::npos)
            end = source.size();
        std::string line = source.substr(pos, end - pos);
        pos = end + 1;
        line = line.substr(0, line.find('#'));
        char command[16] = {};
        char layer[16] = {};
        int a[5] = {};
        if (std::sscanf(line.c_str(), "size %d", &a[0]) == 1)
            out += "size " + std::to_string(2 * a[0]) + "\n";
        else if (std::sscanf(line.c_str(), "disc %15s %d %d %d %d", layer, &a[0], &a[1], &a[2], &a[3]) == 5)
            out += "disc " + std::string(layer) + " " + std::to_string(2 * a[0]) + " " + std::to_string(2 * a[1]) + " " +
                   std::to_string(2 * a[2]) + " " + std::to_string(a[3]) + "\n";
        else if (std::sscanf(line.c_str(), "rect %15s %d %d %d %d %d", layer, &a[0], &a[1], &a[2], &a[3], &a[4]) == 6)
            out += "rect " + std::string(layer) + " " + std::to_string(2 * a[0]) + " " + std::to_string(2 * a[1]) + " " +
                   std::to_string(2 * a[2] + 1) + " " + std::to_string(2 * a[3] + 1) + " " + std::to_string(a[4]) + "\n";
        else if (std::sscanf(line.c_str(), "%15s", command) == 1)
            out += line + "\n";
    }
    return out;
}

// The source of the benchmark map of the given side, 512 or 1024.
inline std::string BenchMapSource(int size)
{
    return size == 512 ? Varied512Source() : Doubled(Varied512Source());
}
