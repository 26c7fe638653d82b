#pragma once
// Every stored number of an object's text stream, changed one at a time
// (0 and 1 swapped, any other number one less): the changed stream is
// either refused (the loader throws the damaged-map exception), or not
// read to its end, or it loads into an object that stores exactly the
// changed stream again. A field that is saved but not loaded, loaded into
// another member or taken without its check stores back something else,
// and is named.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <istream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BaseLib/KZInvalidMapException.h"

namespace StreamFields
{
inline std::vector<std::string> Split(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> tokens;
    for (std::string t; in >> t;)
        tokens.push_back(t);
    return tokens;
}

inline std::string Join(const std::vector<std::string>& tokens)
{
    std::string text;
    for (const std::string& t : tokens)
        text += " " + t + " ";
    return text;
}

// Loads an object from the stream and answers its stored text; throws
// CKZInvalidMapException for a stream it refuses.
using TLoadAndStore = std::function<std::string(std::istream&)>;

// The fields whose changed value did not come back, as "field i: a -> b
// stored as c"; the indices in skip are left as they are: the class ids
// and versions, whose other values read other layouts, the constants read
// and dropped, and the lengths of fixed tables, which a reader takes
// shorter or longer. A field the format stores twice (copies: the index
// in use and its copy) changes with its copy, and the copy alone is not
// changed.
inline std::vector<std::string> FieldsThatDoNotComeBack(const std::string& stored, const std::set<size_t>& skip,
                                                        const TLoadAndStore& loadAndStore,
                                                        const std::map<size_t, size_t>& copies = {})
{
    std::set<size_t> copyIndices;
    for (const auto& [inUse, copy] : copies)
        copyIndices.insert(copy);
    const std::vector<std::string> tokens = Split(stored);
    std::vector<std::string> faults;
    int loaded = 0;
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        char* end = nullptr;
        const long long value = std::strtoll(tokens[i].c_str(), &end, 10);
        if (skip.count(i) || copyIndices.count(i) || *end != '\0')
            continue;
        std::vector<std::string> changed = tokens;
        changed[i] = std::to_string(value == 0 ? 1 : value == 1 ? 0 : value - 1);
        if (const auto copy = copies.find(i); copy != copies.end() && copy->second < changed.size())
            changed[copy->second] = changed[i];
        std::istringstream in(Join(changed));
        std::string again;
        try
        {
            again = loadAndStore(in);
        }
        catch (const CKZInvalidMapException&)
        {
            continue;
        }
        // A shorter list leaves numbers behind, which the next object of
        // the chunk would not read.
        in >> std::ws;
        if (!in.eof())
            continue;
        ++loaded;
        const std::vector<std::string> back = Split(again);
        if (back == changed)
            continue;
        std::string where;
        for (size_t j = 0; j < std::min(back.size(), changed.size()); ++j)
            if (back[j] != changed[j])
                where += " [" + std::to_string(j) + "] " + back[j];
        faults.push_back("field " + std::to_string(i) + ": " + tokens[i] + " -> " + changed[i] + " stored as" +
                         (where.empty() ? " a stream of another length" : where));
    }
    // A stream that loads with no field changed would make the check vacuous.
    EXPECT_GT(loaded, 0) << "no changed stream loaded at all";
    return faults;
}
}  // namespace StreamFields
