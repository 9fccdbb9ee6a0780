#include "characterkinds.h"

#include <unordered_map>

CharacterKinds::CharacterKinds(const std::u16string &word) : kindOf(word.size() + 1, 0)
{
    std::unordered_map<char16_t, int> kindOfUnit;
    for (std::size_t position = 1; position <= word.size(); ++position) {
        const auto [found, first] = kindOfUnit.try_emplace(word[position - 1], int(positions.size()));
        if (first)
            positions.emplace_back();
        kindOf[position] = found->second;
        positions[std::size_t(found->second)].push_back(std::int32_t(position));
    }
}
