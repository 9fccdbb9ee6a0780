/*
 * Splits the word into characters and numbers each distinct character by its first occurrence,
 * filling kindOf and the per-kind position lists together in one pass.
 */
#include "characterkinds.h"

#include "textcoding.h"

#include <unordered_map>

CharacterKinds::CharacterKinds(std::u16string_view word)
    : characters(charactersOf(word)), kindOf(characters.size() + 1, 0)
{
    std::unordered_map<char32_t, int> kindOfCharacter;
    for (std::size_t position = 1; position <= characters.size(); ++position) {
        // try_emplace stores the next kind number only for a new character, and first tells when
        // to open that kind's list.
        const auto [found, first] = kindOfCharacter.try_emplace(characters[position - 1], int(positions.size()));
        if (first)
            positions.emplace_back();
        kindOf[position] = found->second;
        positions[std::size_t(found->second)].push_back(std::int32_t(position));
    }
}
