#pragma once
// A reading kept in a tag payload as consecutive values: its members in the
// order the reading lists them (`members(self)`, a tuple of references),
// a flag or an enumerator by its number, each read back as its own type.

#include <cstdint>
#include <tuple>
#include <type_traits>

namespace tavro::normaliser::en {

template <class Reading>
void pack_members(const Reading& reading, std::uint32_t* values)
{
    std::apply(
        [values](const auto&... member) {
            std::size_t i = 0;
            ((values[i++] = static_cast<std::uint32_t>(member)), ...);
        },
        Reading::members(reading));
}

template <class Reading>
Reading unpack_members(const std::uint32_t* values)
{
    Reading reading;
    std::apply(
        [values](auto&... member) {
            std::size_t i = 0;
            ((member = static_cast<std::remove_reference_t<decltype(member)>>(values[i++])), ...);
        },
        Reading::members(reading));
    return reading;
}

} // namespace tavro::normaliser::en
