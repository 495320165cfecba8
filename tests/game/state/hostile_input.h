#pragma once
// Checks that damaged copies of a good save file are handled: shared by the tests of our own
// writer's files and of the golden files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "game/state/nrbf_reader.h"
#include "game/state/save_data_codec.h"

namespace game::test {

// Every prefix of the message is refused as ending too soon; the message itself, without the
// padding after it, reads as `expected`.
inline void expectEveryTruncationRefused(const std::vector<std::uint8_t>& file, const SaveData& expected,
                                         std::size_t stride = 1) {
    const DecodeResult<nrbf::Message> message = nrbf::readMessage(file);
    ASSERT_TRUE(message.ok()) << message.error().message;
    const std::size_t length = message.value().size;
    ASSERT_LE(length, file.size());

    for (std::size_t prefix = 0; prefix < length; prefix += (prefix + 64 >= length ? 1 : stride)) {
        const DecodeResult<SaveData> decoded = decodeSaveData(std::span(file).first(prefix));
        ASSERT_FALSE(decoded.ok()) << "prefix " << prefix;
        EXPECT_NE(decoded.error().message.find(" left"), std::string::npos)
            << "prefix " << prefix << ": " << decoded.error().message;
    }
    const DecodeResult<SaveData> whole = decodeSaveData(std::span(file).first(length));
    ASSERT_TRUE(whole.ok()) << whole.error().message;
    EXPECT_EQ(whole.value(), expected);
}

// Random byte flips in the message never break the reader: each copy is refused, or read as a
// record that the writer writes and reads back unchanged. Both happen.
inline void expectFlippedBytesHandled(const std::vector<std::uint8_t>& file, unsigned seed, int rounds) {
    const DecodeResult<nrbf::Message> message = nrbf::readMessage(file);
    ASSERT_TRUE(message.ok()) << message.error().message;
    const std::size_t length = std::min(file.size(), message.value().size + 16);
    const std::vector<std::uint8_t> original(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));

    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> position(0, original.size() - 1);
    std::uniform_int_distribution<int> flips(1, 4);
    std::uniform_int_distribution<int> byte(1, 255);
    int accepted = 0;
    int refused = 0;
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::uint8_t> mutated = original;
        for (int i = flips(random); i > 0; --i) mutated[position(random)] ^= static_cast<std::uint8_t>(byte(random));
        const DecodeResult<SaveData> decoded = decodeSaveData(mutated);
        if (!decoded.ok()) {
            ++refused;
            continue;
        }
        ++accepted;
        const DecodeResult<SaveData> again = decodeSaveData(encodeSaveData(decoded.value()));
        ASSERT_TRUE(again.ok()) << "round " << round << ": " << again.error().message;
        ASSERT_EQ(again.value(), decoded.value()) << "round " << round;
    }
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace game::test
