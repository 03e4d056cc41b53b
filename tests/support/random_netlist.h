// Netlist lines drawn at random for the checks of whole netlists.
#pragma once

#include <random>
#include <string>
#include <string_view>

namespace vorlan::test {

// "<letter><tag> n1 n2 [n3 n4] 1" with the letter drawn from `letters` and
// the nodes from 0..nodes-1: two nodes for the passive kinds, E and J, four
// for every other kind.
inline std::string RandomElementLine(std::mt19937& random, std::string_view letters, const std::string& tag,
                                     int nodes) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto node = [&] { return " " + std::to_string(pick(0, nodes - 1)); };
    const char letter = letters[pick(0, static_cast<int>(letters.size()) - 1)];
    const bool twoNodes = std::string_view("RrgCcLlEJ").find(letter) != std::string_view::npos;
    return letter + tag + node() + node() + (twoNodes ? "" : node() + node()) + " 1\n";
}

// Resistors R21.. that join nodes 0..nodes-1 into one tree, each node to
// one before it.
inline std::string JoiningResistors(std::mt19937& random, int nodes) {
    std::string lines;
    for (int k = 1; k < nodes; ++k)
        lines += "R" + std::to_string(20 + k) + " " +
                 std::to_string(std::uniform_int_distribution<int>(0, k - 1)(random)) + " " + std::to_string(k) +
                 " 1\n";
    return lines;
}

}  // namespace vorlan::test
