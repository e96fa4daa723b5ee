#pragma once

// Remembers what the last few names looked up in a map led to.
//
// Handlers name the same few widgets at every tick of a 1 ms timer, nearly
// always by string literals: an entry is chosen by where the asked name's
// characters live, and a hit costs a short comparison with the name as the
// map stores it, where the map's lookup hashes the name, divides and walks
// a bucket. The comparison, not the address, decides a hit, so a name in a
// reused buffer never finds another name's entry.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace app {

template <class Value> // a pointer type; nullptr stands for "not remembered"
class RecentNames {
public:
    Value find(std::string_view name) const
    {
        const Entry& e = m_entries[indexOf(name)];
        return e.name == name ? e.value : nullptr;
    }

    // storedName is the map's own copy of the name, which outlives this.
    void remember(std::string_view askedAs, std::string_view storedName, Value value)
    {
        m_entries[indexOf(askedAs)] = {storedName, value};
    }

private:
    static constexpr std::size_t kEntries = 16;

    static std::size_t indexOf(std::string_view name)
    {
        const auto at = reinterpret_cast<std::uintptr_t>(name.data());
        return (at ^ (at >> 4) ^ name.size()) % kEntries;
    }

    struct Entry {
        std::string_view name;
        Value value = nullptr;
    };
    std::array<Entry, kEntries> m_entries{};
};

} // namespace app
