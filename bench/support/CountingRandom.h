#pragma once

// The program's own unseeded source of targets, counted: tim1 draws exactly
// one value per tick, so the count of draws is the count of ticks delivered
// to it.

#include "game/RandomSource.h"

#include <cstdint>

namespace bench {

class CountingRandom final : public game::RandomSource {
public:
    float next() override
    {
        ++m_draws;
        return m_source.next();
    }
    std::uint64_t draws() const { return m_draws; }

private:
    game::UnseededRandom m_source;
    std::uint64_t m_draws = 0;
};

} // namespace bench
