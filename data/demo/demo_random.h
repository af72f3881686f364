#pragma once
// The demo's random numbers: std::mt19937 with a fixed seed (its sequence is the same on every
// standard library) and distributions of our own, because the standard ones may differ between
// library versions and the demo must come out identical on every machine.

#include <cstdint>
#include <random>

#include <QString>
#include <QStringList>

namespace demo {

class DemoRandom {
public:
    explicit DemoRandom(std::uint32_t seed) : engine_(seed) {}

    std::uint32_t Next() { return static_cast<std::uint32_t>(engine_()); }

    // A whole number in [low, high]; high < low gives low.
    int Between(int low, int high)
    {
        if (high <= low) return low;
        const std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
        return low + static_cast<int>(Next() % span);
    }

    // True `percent` times in a hundred.
    bool Chance(int percent) { return Between(1, 100) <= percent; }

    // An amount in cents in [low, high] cents.
    qint64 Cents(qint64 low, qint64 high)
    {
        if (high <= low) return low;
        const std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
        const std::uint64_t high32 = Next();  // two statements: the order of the draws is fixed
        const std::uint64_t wide = (high32 << 32) | Next();
        return low + static_cast<qint64>(wide % span);
    }

    const QString& Pick(const QStringList& list) { return list.at(Between(0, int(list.size()) - 1)); }

private:
    std::mt19937 engine_;
};

}  // namespace demo
